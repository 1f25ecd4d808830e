// The macro named on the command line: loaded by its type, kept as the macro text, run once.
#include "control/RunRequests.h"
#include "document/CRoDoc.h"
#include "platform/LittleEndian.h"
#include "settings/SettingsGlobals.h"
#include "support/FreshSettings.h"
#include "support/OddNames.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace vnk::test;

TEST(StartupMacro, FileIsLoadedByItsTypeAndBecomesTheMacroText)
{
    TempFolder folder;
    FreshSettings();
    PromptRecorder boxes;
    CRoDoc doc;
    const std::string text = "tech: cv\r\nmacrotest\r\nrun\r\n";
    std::ofstream(folder.File("start.txt"), std::ios::binary) << text;
    vnk::LeWriter w;
    w.I32(10);
    w.Bytes(text.data(), text.size());
    ASSERT_TRUE(vnk::WriteFileBytes(folder.File("start.mcr"), w.Data()));

    g_bStopRequest = 1;
    doc.m_bRunFailed = 1;
    doc.RunStartupMacro(folder.File("start.txt"));
    EXPECT_EQ(g_strMacroText, text);
    EXPECT_EQ(g_bStopRequest, 0);
    EXPECT_EQ(doc.m_bRunFailed, 0);
    EXPECT_EQ(doc.m_bMacroActive, 0); // the macro has ended
    doc.RunStartupMacro(folder.File("start.mcr"));
    EXPECT_EQ(g_strMacroText, text.substr(0, 10));

    // A file that cannot be read is reported by its name and the reason, and changes nothing.
    // A pipe or a device is refused, never read until a writer comes or memory runs out.
    std::vector<OddName> unreadable = MakeOddNames(folder);
    unreadable.push_back({folder.File("none.mcr"), "The file does not exist."});
    for (const auto& c : unreadable) {
        SCOPED_TRACE(c.path);
        boxes.Clear();
        doc.RunStartupMacro(c.path);
        EXPECT_EQ(boxes.Texts(),
                  (std::vector<std::string>{"Can not read " + c.path + ".\n" + c.reason}));
        EXPECT_EQ(g_strMacroText, text.substr(0, 10));
    }
}

} // namespace
