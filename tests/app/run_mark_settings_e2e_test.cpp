// The mark of a run under way where the settings are not as the last run left them: a program
// folder turned read-only after a crash, whose run the next start still ends and takes up; a
// settings disk too full even for a mark written in place, where the run says at its start
// that a crash could not be ended, and goes on; a disk full before the first start, and a
// settings file too large to be one, each said once at start-up.
#include "GuiSession.h"

#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "link/InstrumentProtocol.h"
#include "link/LinkState.h"
#include "platform/Paths.h"
#include "run/CRunEngine.h"
#include "settings/SettingsGlobals.h"
#include "support/KilledRun.h"
#include "support/PrivateDisk.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using vnk::test::GuiSession;
using vnk::test::PrivateDisk;
using vnk::test::TraceEntry;

size_t CountStarting(const std::vector<std::string>& texts, const std::string& start)
{
    size_t n = 0;
    for (const std::string& t : texts) n += t.rfind(start, 0) == 0;
    return n;
}

// The retrieve file of a CV killed after twenty points, in the settings folder.
bool WriteKilledCvsFile()
{
    CRunEngine e;
    e.m_nTechnique = TECH_CV;
    e.m_nRecordFloats = 2;
    e.m_fileLog = std::fopen(vnk::SettingsFile(".tmp").c_str(), "wb");
    if (!e.m_fileLog) return false;
    e.m_bLogOpen = 1;
    e.WriteRetrieveHeader();
    for (int k = 0; k < 20; ++k) {
        const float rec[2] = {0.01f * float(k), 1e-6f * float(k)};
        std::fwrite(rec, 4, 2, e.m_fileLog);
    }
    const bool closed = std::fclose(e.m_fileLog) == 0;
    e.m_fileLog = nullptr;
    e.m_bLogOpen = 0;
    return closed;
}

const char* const kUnended = "The last run did not reach its end";

// The program folder and the per-user folder on a small disk of the test's own; false where
// none can be made.
bool SettingsOnADisk(std::unique_ptr<PrivateDisk>& disk)
{
    disk = std::make_unique<PrivateDisk>(vnk::ProgramFolder() + "/disk", 256);
    if (!disk->Mounted()) return false;
    ::setenv("XDG_CONFIG_HOME", disk->Folder().c_str(), 1);
    vnk::SetProgramPath(disk->Folder(), vnk::ProgramName());
    return true;
}

} // namespace

// Killed mid-run while the program folder could be written; the folder read-only at the next
// start, whose settings move to the per-user folder: that start still switches the cell off,
// says so, and takes the run up from the program folder's retrieve file.
TEST(RunMarkSettings, ARunKilledBeforeTheProgramFolderTurnedReadOnlyIsEndedAndTakenUp)
{
    std::unique_ptr<PrivateDisk> disk;
    bool readOnly = false;
    GuiSession s({"--redox", "--speed", "20"}, {}, [&] {
        disk = std::make_unique<PrivateDisk>(vnk::ProgramFolder() + "/disk", 256);
        if (!disk->Mounted()) return;
        vnk::SetProgramPath(disk->Folder(), vnk::ProgramName()); // the per-user folder apart
        g_nComPort = 3;
        g_bRetrieveEnabled = 1;
        if (!WriteKilledCvsFile()) return;
        vnk::test::LeaveRunUnderWay();
        readOnly = disk->MakeReadOnly();
    });
    if (disk && !disk->Mounted()) GTEST_SKIP() << "needs a file system of its own (root)";
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(readOnly);
    ASSERT_EQ(vnk::SettingsFolder(), vnk::UserFolder());
    EXPECT_TRUE(s.Instrument().WaitFor(
        [](const TraceEntry& e) { return e.kind == "CMD" && e.Int("code") == kCmdCellOffDirect; },
        10000))
        << "the killed run's cell was left connected";
    const auto said = s.Boxes().Texts();
    EXPECT_EQ(CountStarting(said, kUnended), 1u) << testing::PrintToString(said);
    // Its end is kept in the per-user settings: not said to stay under way.
    for (const std::string& t : said)
        EXPECT_EQ(t.find("still hold that run as under way"), std::string::npos) << t;
    EXPECT_EQ(s.Doc().m_nPoints, 20) << "the killed run was not taken up";
}

// The settings file fills its last block of a disk with no byte left: the mark cannot go in,
// not even in place. The run says so at its start in a box it does not wait for, and runs to
// its end.
TEST(RunMarkSettings, ARunWhoseMarkTheSettingsCannotTakeSaysSoAndGoesOn)
{
    std::unique_ptr<PrivateDisk> disk;
    GuiSession s({"--redox", "--speed", "20"}, {}, [&] {
        if (!SettingsOnADisk(disk)) return;
        // A tmpfs block is a page of 4096 bytes.
        const std::string full = "[Padding]\nPad=" + std::string(4096 - 15, 'x') + "\n";
        if (full.size() != 4096) return;
        std::ofstream(vnk::SettingsFile(".ini"), std::ios::binary) << full;
        disk->Fill();
    });
    if (disk && !disk->Mounted()) GTEST_SKIP() << "needs a file system of its own (root)";
    ASSERT_TRUE(s.Started()) << s.Error();
    s.Boxes().Clear();
    ASSERT_EQ(s.RunShortCv(), "");
    const std::string notKept = "The settings file " + vnk::SettingsFile(".ini") +
                                " cannot be written.\n\nThe run goes on, but should the program "
                                "stop before the run's end, its next start cannot end the "
                                "instrument's run and switch its cell off.";
    size_t said = 0;
    for (const auto& r : s.Boxes().Requests()) {
        if (r.text != notKept) continue;
        ++said;
        EXPECT_TRUE(r.modeless) << "the run waited for the box";
    }
    EXPECT_EQ(said, 1u) << testing::PrintToString(s.Boxes().Texts());
    EXPECT_GT(s.Doc().m_nPoints, 0);
}

// A settings disk full before the first start: no settings file, and no room for one, so the
// mark of a run has no room even in place. Start-up says so, once.
TEST(RunMarkSettings, ADiskFullBeforeTheFirstStartIsSaidAtStartUp)
{
    std::unique_ptr<PrivateDisk> disk;
    GuiSession s({"--redox", "--speed", "20"}, {}, [&] {
        if (!SettingsOnADisk(disk)) return;
        disk->Fill();
    });
    if (disk && !disk->Mounted()) GTEST_SKIP() << "needs a file system of its own (root)";
    ASSERT_TRUE(s.Started()) << s.Error();
    const std::string noRoom = "The settings file " + vnk::SettingsFile(".ini") +
                               " has no room for the mark of a run under way: the disk is "
                               "full.\n\nShould the program stop during a run, its next start "
                               "cannot end the instrument's run and switch its cell off. Make "
                               "room on the disk and start the program again.";
    EXPECT_EQ(CountStarting(s.Boxes().Texts(), noRoom), 1u)
        << testing::PrintToString(s.Boxes().Texts());
}

// A settings file past the size of any: start-up says once what it is and what follows; a
// run's start does not call it a file that cannot be written.
TEST(RunMarkSettings, ASettingsFileTooLargeToBeOneIsSaidForWhatItIsOnceAtStartUp)
{
    GuiSession s({"--redox", "--speed", "20"}, {}, [&] {
        std::ofstream(vnk::SettingsFile(".ini"), std::ios::binary)
            << "[CRoApp]\nPad=" << std::string(size_t(1) << 20, 'x') << "\n";
    });
    ASSERT_TRUE(s.Started()) << s.Error();
    const std::string tooLarge =
        "The settings file " + vnk::SettingsFile(".ini") +
        " is larger than 1 MB: it is no settings file of this program, and is neither read nor "
        "written.\n\nIts settings take their defaults and none is kept. Should the program stop "
        "during a run, its next start cannot end the instrument's run and switch its cell off.";
    EXPECT_EQ(CountStarting(s.Boxes().Texts(), tooLarge), 1u)
        << testing::PrintToString(s.Boxes().Texts());
    s.Boxes().Clear();
    ASSERT_EQ(s.RunShortCv(), "");
    EXPECT_EQ(CountStarting(s.Boxes().Texts(), "The settings file"), 0u)
        << testing::PrintToString(s.Boxes().Texts());
    EXPECT_GT(s.Doc().m_nPoints, 0);
}
