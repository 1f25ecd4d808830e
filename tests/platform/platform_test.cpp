/*
 * Three independent checks: message boxes answered from a script, tick differences across a wrap,
 * and stored paths mapped under a temporary folder. The recorder or folder is created before the
 * calls that depend on it.
 */
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "platform/Ticks.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace vnk {
namespace {

TEST(Prompt, RecorderAnswersFromScriptThenDefaultButton)
{
    test::PromptRecorder boxes;
    boxes.Answer(IDNO);
    EXPECT_EQ(Prompt::BeepAndShow("first", MB_YESNO), IDNO);
    // The single scripted answer is used up, so the default button decides: the second of Yes/No
    // here, the first of OK/Cancel next.
    EXPECT_EQ(Prompt::MessageBox("second", "VNK", MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(Prompt::MessageBox("third", "VNK", MB_OKCANCEL), IDOK);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(boxes.Beeps(), 1);
}

TEST(Ticks, UnsignedDifferenceSurvivesWrapAround)
{
    const uint32_t start = 0xFFFFFFF0u;
    const uint32_t now = 0x00000010u;
    // 16 ticks up to the wrap and 16 after it: 0x10 + 0x10 = 0x20 modulo 2^32.
    EXPECT_EQ(now - start, 0x20u);
    const uint32_t t0 = GetTickCount();
    Sleep(20);
    EXPECT_GE(GetTickCount() - t0, 19u);
}

TEST(Paths, StoredDriveFolderMapsToUserFolder)
{
    test::TempFolder folder;
    EXPECT_EQ(MapStoredPath("c:\\vnk\\secm.cfg"), folder.Path() + "/user/vnk/secm.cfg");
    EXPECT_EQ(MapStoredPath("C:/VNK/Data/a.bin"), folder.Path() + "/user/vnk/Data/a.bin");
    // The folder must match as a whole name: vnkdata only begins with vnk, so it keeps its drive
    // and just gets forward slashes.
    EXPECT_EQ(MapStoredPath("c:\\vnkdata\\a.bin"), "c:/vnkdata/a.bin");
    EXPECT_EQ(SettingsFile(".ini"), folder.Path() + "/vnk.ini");
}

} // namespace
} // namespace vnk
