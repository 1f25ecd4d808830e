// Dialog 474: Browse's extension check and Update through the dialog's file edit.
#include "FirmwareImages.h"
#include "link/LinkState.h"
#include "link/ui/CFlashUpdateDlg.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"

#include <QLineEdit>
#include <QProgressBar>
#include <gtest/gtest.h>

namespace {

using namespace vnk::test;

TEST(FlashUpdateDialog, BrowseTakesHexInAnyCaseAndUpdateChecksTheEditsFile)
{
    TempFolder folder;
    PromptRecorder boxes;
    CloseComPort();
    CFlashUpdateDlg dlg;
    dlg.InitDialog();
    ASSERT_NE(dlg.Progress(), nullptr);
    EXPECT_EQ(dlg.Progress()->objectName(), "ctl_1229");

    EXPECT_FALSE(dlg.TakeBrowsedFile(folder.File("prog.txt")));
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Not a hex file."}));
    EXPECT_TRUE(dlg.TakeBrowsedFile(folder.File("PROG.HEX")));
    EXPECT_EQ(dlg.ItemText(IDC_FLASH_FILE), folder.File("PROG.HEX"));

    // Browse took the capitals, but the upload wants ".hex" exactly.
    boxes.Clear();
    dlg.OnUpdate();
    EXPECT_EQ(dlg.m_nLastResult, kFwNeedHexExtension);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"File must have a .hex extension."}));

    WriteTextFile(folder.File("prog.hex"), HexImage(2).substr(0, 30));
    dlg.SetItemText(IDC_FLASH_FILE, folder.File("prog.hex"));
    boxes.Clear();
    dlg.OnUpdate();
    EXPECT_EQ(dlg.m_nLastResult, kFwNotProper);
}

} // namespace
