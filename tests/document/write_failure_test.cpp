// Every file the program writes over an older one on a full disk: the write fails, the older
// file stays byte for byte, nothing is left beside it, and the message (where the writer has
// one) names the reason. The new text is longer than a page of the disk, so a write in place
// would have cut the older file and kept part of the new one.
#include "analysis/ui/SettingsFileIo.h"
#include "datafile/DataFileDialogs.h"
#include "document/CRoDoc.h"
#include "macro/CMacro.h"
#include "platform/LittleEndian.h"
#include "platform/SafeWrite.h"
#include "sim/CImpSim.h"
#include "stage/StageMacro.h"
#include "support/FreshSettings.h"
#include "support/PrivateDisk.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using vnk::test::FreshSettings;
using vnk::test::PrivateDisk;
using vnk::test::PromptRecorder;
using vnk::test::TempFolder;

const std::string kLongText(6000, 'x');

TEST(WriteFailure, EveryWriterKeepsTheOlderFileOnAFullDiskAndSaysWhy)
{
    TempFolder folder;
    PrivateDisk disk(folder.File("disk"), 64);
    if (!disk.Mounted()) GTEST_SKIP() << "needs a file system of its own (root)";
    FreshSettings();
    std::unique_ptr<CRoDoc> doc;
    {
        PromptRecorder startUp; // the missing instrument
        doc = std::make_unique<CRoDoc>();
    }
    const std::string full = "Can not open file for write.\nThe disk is full.";
    struct Case {
        const char* name;
        const char* file;
        // Writes over `path`; false when the writer itself said it failed.
        std::function<bool(const std::string& path)> write;
        std::vector<std::string> boxes;
    };
    std::string answer;
    const DataFileDialogs::Responder oldDialogs =
        DataFileDialogs::SetResponder([&answer](const SFileDialogRequest&) {
            SFileDialogResult a;
            a.bOk = true;
            a.paths = {answer};
            return a;
        });
    const std::vector<Case> cases = {
        {"macro",
         "m.mcr",
         [](const std::string& path) {
             CMacro macro;
             return macro.SaveMacro(path, 0, "run\r\n" + kLongText);
         },
         {full}},
        {"stage macro",
         "s.mcr",
         [](const std::string& path) {
             int error = 0;
             const int r = SaveStageMacroFile(path, kLongText, &error);
             EXPECT_EQ(error, ENOSPC);
             return r == 0;
         },
         {}},
        {"analysis settings",
         "a.cal",
         [&answer](const std::string& path) {
             answer = path;
             analysis_ui::SaveSettingsFile("cal", "", std::vector<uint8_t>(6000, 1),
                                           [](int code) { ADD_FAILURE() << "code " << code; });
             return false;
         },
         {full}},
        {"circuit",
         "c.imp",
         [](const std::string& path) {
             CImpSim sim;
             sim.m_strFileName = path;
             return sim.WriteFile();
         },
         {"Cannot write the file " + disk.File("c.imp") + ".\nThe disk is full."}},
        {"settings file",
         "vnk.cfg",
         [&doc](const std::string& path) {
             doc->m_szConfigPath = path;
             doc->WriteConfig(false);
             return false;
         },
         {}},
    };
    const std::vector<uint8_t> old{'o', 'l', 'd', '\n'};
    for (const Case& c : cases) ASSERT_TRUE(vnk::WriteFileBytes(disk.File(c.file), old));
    disk.Fill();
    const std::vector<std::string> names = disk.Names();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PromptRecorder boxes;
        EXPECT_FALSE(c.write(disk.File(c.file)));
        EXPECT_EQ(boxes.Texts(), c.boxes);
        std::vector<uint8_t> now;
        EXPECT_TRUE(vnk::ReadFileBytes(disk.File(c.file), now));
        EXPECT_EQ(now, old);
        EXPECT_EQ(disk.Names(), names);
    }
    DataFileDialogs::SetResponder(oldDialogs);
}

} // namespace
