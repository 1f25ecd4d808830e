// View > Clock... as a person opens it: the date once, the time in two-digit fields.
#include "app/CMainFrame.h"
#include "app/ShellDialogs.h"

#include <QDate>
#include <QLineEdit>
#include <QRegularExpression>
#include <gtest/gtest.h>

// A one-digit day stays unpadded in the date, while each time field is padded to two digits.
TEST(ClockTexts, DayWithoutLeadingZeroAndTwoDigitFields)
{
    struct Case {
        int day, month, year;
        const char* date;
    };
    const Case dates[] = {
        {1, 1, 2027, "1-Jan-2027"}, {5, 12, 2026, "5-Dec-2026"}, {31, 5, 2030, "31-May-2030"}};
    for (const Case& c : dates) EXPECT_EQ(CClockDlg::DateText(c.day, c.month, c.year), c.date);
    EXPECT_EQ(CClockDlg::TimeText(9, 5, 7), "09 : 05 : 07");
    EXPECT_EQ(CClockDlg::TimeText(0, 0, 0), "00 : 00 : 00");
    EXPECT_EQ(CClockDlg::TimeText(23, 59, 59), "23 : 59 : 59");
}

TEST(ClockTexts, DialogShowsTodayAndARunningTime)
{
    CClockDlg dlg;
    dlg.InitDialog();
    const QDate today = QDate::currentDate();
    // The expected text comes from DateText too, so this checks which day is shown; the format
    // itself is pinned by the fixed dates above.
    EXPECT_EQ(dlg.ItemText(277), CClockDlg::DateText(today.day(), today.month(), today.year()));
    // The time moves on while the test runs, so only its shape is matched, anchored at both ends
    // to rule out extra text.
    EXPECT_TRUE(QRegularExpression("^\\d\\d : \\d\\d : \\d\\d$")
                    .match(QString::fromStdString(dlg.ItemText(278)))
                    .hasMatch())
        << dlg.ItemText(278);
    EXPECT_FALSE(dlg.Item(277)->isEnabled());
    EXPECT_FALSE(dlg.Item(278)->isEnabled());
}
