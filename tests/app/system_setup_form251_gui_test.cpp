// The other form of System Setup: no speed group, an "ADC Calibration" button that does
// nothing, "&Set Com Port" that compares only the port and a Cancel that restores only the
// port number.
#include "app/ShellDialogs.h"
#include "link/LinkState.h"
#include "support/PromptRecorder.h"

#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

template <class W> W* Ctl(QWidget& w, int id)
{
    return w.findChild<W*>(QStringLiteral("ctl_%1").arg(id));
}

struct PortGuard {
    int32_t port = g_nComPort, fast = g_bFastBaud, link = g_bLinkOk;
    ~PortGuard() { g_nComPort = port, g_bFastBaud = fast, g_bLinkOk = link; }
};

} // namespace

TEST(SystemSetupForm251, NoSpeedGroupAndOnlyThePortCounts)
{
    PortGuard guard;
    vnk::test::PromptRecorder boxes;
    g_nComPort = 5, g_bFastBaud = 1, g_bLinkOk = 1;
    SSystemSetupValues v;
    v.nComPortIndex = 0; // the dialog checks the port in use itself
    v.bAutoDetect = 0;
    std::vector<std::pair<int, int>> opened;
    v.openPort = [&](int32_t port, int32_t fast) {
        opened.emplace_back(port, fast);
        return true;
    };
    {
        CSystemSetupDlg251 dlg(v);
        dlg.InitDialog();
        EXPECT_EQ(dlg.TemplateId(), 251);
        EXPECT_EQ(Ctl<QWidget>(dlg, 211), nullptr);
        EXPECT_EQ(Ctl<QWidget>(dlg, 1198), nullptr);
        EXPECT_TRUE(Ctl<QRadioButton>(dlg, 1226)->isChecked()); // "Com 5"
        Ctl<QPushButton>(dlg, CSystemSetupDlg701::kAdcCalibration)->click();
        EXPECT_TRUE(boxes.Texts().empty());
        // The same port with the link up: closed without reopening, whatever the speed.
        Ctl<QPushButton>(dlg, CSystemSetupDlg701::kSetComPort)->click();
        EXPECT_TRUE(opened.empty());
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
    {
        CSystemSetupDlg251 dlg(v);
        dlg.InitDialog();
        Ctl<QRadioButton>(dlg, 1223)->click(); // "Com 2": opened at the speed in use
        Ctl<QPushButton>(dlg, CSystemSetupDlg701::kSetComPort)->click();
        EXPECT_EQ(opened, (std::vector<std::pair<int, int>>{{1, 1}}));
    }
    {
        g_bFastBaud = 0;
        CSystemSetupDlg251 dlg(v);
        dlg.InitDialog();
        g_nComPort = 7, g_bFastBaud = 1; // changed while the dialog was open
        Ctl<QPushButton>(dlg, vnk::ui::IDC_CANCEL)->click();
        EXPECT_EQ(g_nComPort, 5);
        EXPECT_EQ(g_bFastBaud, 1); // the speed is not this form's
    }
}
