// The data-file dialogs on Qt: the "Override" box of the open dialog, its place, and the
// channel assignment dialog.
#include "datafile/DataFileDialogs.h"
#include "datafile/ui/CDataFileDialog.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(DataFileDialogs, OverrideBoxSitsInTheLowerRightByTheDialogSize)
{
    struct Case {
        bool multi;
        vnk::RECT expected;
    };
    const Case cases[] = {{false, {936, 190, 1152, 205}}, {true, {936, 187, 1152, 202}}};
    for (const Case& c : cases) {
        const vnk::RECT r = OverrideBoxRect(1200, 250, c.multi);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
    }
}

TEST(DataFileDialogs, OverrideBoxShowsTheCallersChoiceAndTogglesWithEachClick)
{
    CDataFileDialog dlg;
    dlg.m_bOverride = 1;
    dlg.resize(800, 500);
    dlg.show();
    auto* box = dlg.findChild<QCheckBox*>("ctl_172");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Override");
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(box->geometry().left(), dlg.width() * 78 / 100);
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(dlg.m_bOverride, 0);
    EXPECT_FALSE(box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(dlg.m_bOverride, 1);
    EXPECT_TRUE(box->isChecked());
    dlg.reject();
}

TEST(DataFileDialogs, ChannelAssignmentShowsTheChosenChannel)
{
    CChannelAssignDlg dlg;
    dlg.m_nChannel = 3;
    dlg.InitDialog();
    EXPECT_EQ(dlg.windowTitle(), "Data File Channel Assignment");
    EXPECT_EQ(dlg.ItemValue(201), 3);
    auto radios = dlg.findChildren<QRadioButton*>();
    ASSERT_EQ(radios.size(), 8);
    auto* fourth = dlg.findChild<QRadioButton*>("ctl_204");
    ASSERT_NE(fourth, nullptr);
    EXPECT_TRUE(fourth->isChecked());
    EXPECT_EQ(fourth->text(), "Channel 4");
}

} // namespace
