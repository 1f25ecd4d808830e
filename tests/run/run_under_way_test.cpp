// The run-under-way mark of copies of the program that share a settings folder: each copy's
// run marks its own port and process; a copy finds left under way only a mark of its port
// whose process has gone (or is its own), and clears only such marks, also where the
// settings have no room for a rewrite.
#include "link/LinkState.h"
#include "platform/LittleEndian.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "run/RunUnderWay.h"
#include "support/PrivateDisk.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using vnk::Profile;
using vnk::test::PrivateDisk;
using vnk::test::TempFolder;

// The process start as /proc gives it (field 22, after the command's name).
std::string StartOf(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream rest(line.substr(line.rfind(')') + 1));
    std::string field;
    for (int k = 3; k <= 22; ++k) rest >> field;
    return field;
}

std::string MarkOf(pid_t pid) { return std::to_string(pid) + " " + StartOf(pid); }

// Another copy of the program: a process that waits until it is killed.
struct OtherCopy {
    pid_t pid = ::fork();
    OtherCopy()
    {
        if (pid == 0) {
            ::pause();
            ::_exit(0);
        }
    }
    ~OtherCopy() { Gone(); }
    void Gone()
    {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
    }
};

class RunUnderWay : public ::testing::Test {
protected:
    void SetUp() override { g_nComPort = 3; }
    void TearDown() override { g_nComPort = 1; }
};

TEST_F(RunUnderWay, OnlyAMarkOfThisPortWhoseProcessHasGoneIsLeftUnderWay)
{
    OtherCopy live, dead;
    ASSERT_GT(live.pid, 0);
    ASSERT_GT(dead.pid, 0);
    const std::string liveMark = MarkOf(live.pid), deadMark = MarkOf(dead.pid);
    dead.Gone();
    // A process of the same id but a later start is another process.
    const std::string reused = std::to_string(live.pid) + " 1";
    const struct {
        const char* name;
        const char* key;
        std::string value;
        bool left;
    } cases[] = {
        {"another copy's run going on", "UnderWay3", liveMark, false},
        {"a killed copy's run", "UnderWay3", deadMark, true},
        {"the id of a gone process taken again", "UnderWay3", reused, true},
        {"a killed copy's run on another port", "UnderWay4", deadMark, false},
        {"cleared", "UnderWay3", "0", false},
        {"an earlier version's mark", "UnderWay", "1", true},
        {"an earlier version's cleared mark", "UnderWay", "0", false},
        {"a mark that names no process", "UnderWay3", "garbled", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        ASSERT_TRUE(Profile::WriteString("Run", c.key, c.value));
        EXPECT_EQ(RunLeftUnderWay(), c.left);
        // Ending it clears it; another copy's mark stays as it was.
        SetRunUnderWay(false);
        EXPECT_FALSE(RunLeftUnderWay());
        EXPECT_EQ(Profile::GetString("Run", c.key, ""), c.left ? std::string() : c.value);
    }
}

TEST_F(RunUnderWay, ARunMarksItsPortAndProcessBesideAnotherCopysMark)
{
    TempFolder folder;
    OtherCopy other;
    ASSERT_GT(other.pid, 0);
    const std::string theirs = MarkOf(other.pid);
    ASSERT_TRUE(Profile::WriteString("Run", "UnderWay4", theirs));
    SetRunUnderWay(true);
    EXPECT_EQ(Profile::GetString("Run", "UnderWay3", ""), MarkOf(::getpid()));
    EXPECT_TRUE(RunLeftUnderWay()); // its own, should its link be lost
    g_nComPort = 4;
    EXPECT_FALSE(RunLeftUnderWay());
    g_nComPort = 3;
    EXPECT_TRUE(SetRunUnderWay(false));
    EXPECT_FALSE(RunLeftUnderWay());
    EXPECT_EQ(Profile::GetString("Run", "UnderWay3", "none"), "none");
    EXPECT_EQ(Profile::GetString("Run", "UnderWay4", ""), theirs);
}

// A settings folder with no room for the profile's rewrite still takes the mark's clearing, in
// place; one that cannot be written at all keeps the mark, and says so, but this process does
// not end the same run twice.
TEST_F(RunUnderWay, AMarkInSettingsThatCannotBeRewrittenIsClearedInPlaceOrSaidToStay)
{
    TempFolder folder;
    PrivateDisk disk(folder.File("disk"), 64);
    if (!disk.Mounted()) GTEST_SKIP() << "needs a file system of its own (root)";
    // Both the program folder and the per-user folder on the disk.
    ::setenv("XDG_CONFIG_HOME", disk.Folder().c_str(), 1);
    vnk::SetProgramPath(disk.Folder(), "vnk");
    OtherCopy dead;
    ASSERT_GT(dead.pid, 0);
    const std::string mark = MarkOf(dead.pid);
    dead.Gone();
    ASSERT_TRUE(Profile::WriteString("CRoApp", "ProgramVersion", "100"));
    ASSERT_TRUE(Profile::WriteString("Run", "UnderWay3", mark));
    disk.Fill();
    ASSERT_FALSE(Profile::WriteString("CRoApp", "ProgramVersion", "101")); // no room
    ASSERT_TRUE(RunLeftUnderWay());
    EXPECT_TRUE(SetRunUnderWay(false));
    EXPECT_EQ(Profile::GetString("Run", "UnderWay3", ""), "0");
    EXPECT_EQ(Profile::GetString("CRoApp", "ProgramVersion", ""), "100");

    // The mark again, over the cleared value (the same length: no room taken).
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(vnk::ReadFileBytes(Profile::Path(), bytes));
    std::string text(bytes.begin(), bytes.end());
    const std::string cleared = "UnderWay3=0" + std::string(mark.size() - 1, ' ');
    ASSERT_NE(text.find(cleared), std::string::npos) << text;
    text.replace(text.find(cleared), cleared.size(), "UnderWay3=" + mark);
    {
        std::ofstream out(Profile::Path(), std::ios::binary | std::ios::in);
        out << text;
    }
    ASSERT_TRUE(disk.MakeReadOnly());
    ASSERT_TRUE(RunLeftUnderWay());
    EXPECT_FALSE(SetRunUnderWay(false)) << "the mark could not stay";
    EXPECT_EQ(Profile::GetString("Run", "UnderWay3", ""), mark);
    EXPECT_FALSE(RunLeftUnderWay()) << "the same run ended twice in one process";
}

} // namespace
