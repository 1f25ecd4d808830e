// Dialog 172 "Repetitive Runs" and the Multiplexer dialog: their values in and out, Browse's
// base name and folder, and the buttons that close them to start a series.
#include "document/ui/CMultiplexerDlg514.h"
#include "document/ui/CRepetitiveRunsDlg.h"

#include "support/PromptRecorder.h"

#include <QAbstractButton>
#include <QComboBox>

#include <gtest/gtest.h>

namespace {

using namespace vnk::test;

TEST(RepetitiveRunsDialog, ShowsTheStoredValuesAndRepetitiveRunClosesItWithTheRunFlag)
{
    PromptRecorder boxes;
    CRepetitiveRunsDlg dlg;
    dlg.m_values.m_nRepRuns = 3;
    dlg.m_values.m_nRepPromptMode = 1;
    dlg.m_values.m_nRepPeakShape = 2;
    dlg.m_values.m_strBaseFileName = "/data/cv";
    dlg.InitDialog();
    EXPECT_EQ(dlg.ItemText(IDC_REP_RUNS), "3");
    EXPECT_EQ(dlg.ItemValue(IDC_REP_PROMPT_NONE), 1);
    auto* shapes = dlg.findChild<QComboBox*>("ctl_1161");
    ASSERT_NE(shapes, nullptr);
    EXPECT_EQ(shapes->count(), 4);
    EXPECT_EQ(shapes->currentText().toStdString(), "Diffusive");
    EXPECT_EQ(dlg.ItemText(IDC_REP_BASE_FILE), "/data/cv");

    // A bad count keeps the dialog open and the series off.
    auto* run = dlg.findChild<QAbstractButton*>("ctl_1309");
    ASSERT_NE(run, nullptr);
    dlg.SetItemText(IDC_REP_RUNS, "0");
    run->click();
    EXPECT_EQ(boxes.Texts(),
              (std::vector<std::string>{"Please enter an integer between 1 and 999999."}));
    EXPECT_EQ(dlg.m_values.m_bRunNow, 0);
    EXPECT_EQ(dlg.result(), 0);
    dlg.SetItemText(IDC_REP_RUNS, "10");
    run->click();
    EXPECT_EQ(dlg.m_values.m_bRunNow, 1);
    EXPECT_EQ(dlg.m_values.m_nRepRuns, 10);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST(RepetitiveRunsDialog, BrowsedPathGivesTheBaseNameAndTheDataFolder)
{
    CRepetitiveRunsDlg dlg;
    dlg.InitDialog();
    dlg.TakeBrowsedPath("/home/lab/run.v2/ferro.bin");
    EXPECT_EQ(dlg.m_values.m_strBaseFileName, "/home/lab/run.v2/ferro");
    EXPECT_EQ(dlg.m_values.m_strDataFolder, "/home/lab/run.v2");
    EXPECT_EQ(dlg.ItemText(IDC_REP_BASE_FILE), "/home/lab/run.v2/ferro");
}

TEST(MultiplexerDialog, CheckedChannelsAndModeComeBackWithRunMultiplexer)
{
    vnk::test::PromptRecorder boxes;
    CMultiplexerDlg514 dlg;
    dlg.m_values.m_anChannels[0] = 1;
    dlg.m_values.m_nCounterRef = 1;
    dlg.InitDialog();
    auto* first = dlg.findChild<QAbstractButton*>("ctl_1401");
    auto* third = dlg.findChild<QAbstractButton*>("ctl_1403");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(third, nullptr);
    EXPECT_TRUE(first->isChecked());
    EXPECT_EQ(dlg.ItemValue(IDC_MUX_INDIVIDUAL), 1); // "Common"
    first->click();
    third->click();
    dlg.findChild<QAbstractButton*>("ctl_1310")->click();
    EXPECT_EQ(dlg.m_values.m_bRun, 1);
    EXPECT_EQ(dlg.m_values.m_anChannels[0], 0);
    EXPECT_EQ(dlg.m_values.m_anChannels[2], 1);
    EXPECT_EQ(dlg.m_values.m_nCounterRef, 1);
    // No instrument: the wiring sent first fails, the series is asked for all the same.
    EXPECT_EQ(boxes.Texts().back(), "Link Failed.");
}

} // namespace
