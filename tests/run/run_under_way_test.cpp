// The run-under-way mark of copies of the program that share a settings folder (computers on
// one network home folder): each copy's run marks its own device, computer and process; a copy
// finds left under way only a mark of its device on its computer whose process has provably
// gone (or is its own), and clears only such marks, also where the settings have no room for a
// rewrite. A program folder turned read-only since the last run still has its mark found.
#include "link/LinkState.h"
#include "platform/LittleEndian.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/SerialPort.h"
#include "run/RunUnderWay.h"
#include "support/PrivateDisk.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sched.h>
#include <sstream>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using vnk::Profile;
using vnk::test::PrivateDisk;
using vnk::test::TempFolder;

std::string FirstWord(const std::string& path)
{
    std::ifstream in(path);
    std::string word;
    return in >> word ? word : "-";
}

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

// This computer as the mark names it: its machine id, its boot and the process namespace.
struct Here {
    std::string machine = FirstWord("/etc/machine-id");
    std::string boot = FirstWord("/proc/sys/kernel/random/boot_id");
    std::string space = [] {
        char link[64] = {};
        const ssize_t n = ::readlink("/proc/self/ns/pid", link, sizeof link - 1);
        const std::string s = n > 0 ? std::string(link, size_t(n)) : "";
        return s.substr(s.find('[') + 1, s.find(']') - s.find('[') - 1);
    }();
    std::string name = [] {
        char host[256] = {};
        ::gethostname(host, sizeof host - 1);
        return std::string(host);
    }();
};

// The mark of a process of this computer: "<id> <start> <machine> <boot> <namespace>".
std::string MarkOf(pid_t pid, const Here& h = Here())
{
    return std::to_string(pid) + " " + StartOf(pid) + " " + h.machine + " " + h.boot + " " +
           h.space;
}

// Another copy of the program: a process that does `first` (its answer, one byte, comes back
// through Answer()) and then waits until it is killed.
struct OtherCopy {
    int answer[2] = {-1, -1};
    pid_t pid = -1;
    explicit OtherCopy(const std::function<char()>& first = nullptr)
    {
        if (::pipe(answer) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            const char c = first ? first() : '.';
            if (::write(answer[1], &c, 1) != 1) ::_exit(1);
            for (;;) ::pause();
        }
        ::close(answer[1]); // a copy that ends without an answer gives none
        answer[1] = -1;
    }
    ~OtherCopy()
    {
        Gone();
        for (int fd : answer)
            if (fd >= 0) ::close(fd);
    }
    char Answer() const
    {
        char c = 0;
        return ::read(answer[0], &c, 1) == 1 ? c : 0;
    }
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
    void SetUp() override
    {
        g_nComPort = 3; // /dev/ttyS2 unless the environment points it elsewhere
        ::unsetenv("VNK_COM3");
    }
    void TearDown() override { g_nComPort = 1; }
};

TEST_F(RunUnderWay, OnlyAMarkOfThisDeviceOnThisComputerWhoseProcessHasGoneIsLeftUnderWay)
{
    const Here here;
    OtherCopy live, dead;
    ASSERT_GT(live.pid, 0);
    ASSERT_GT(dead.pid, 0);
    Here otherMachine = here, otherBoot = here, otherSpace = here;
    otherMachine.machine = "0123456789abcdef0123456789abcdef";
    otherBoot.boot = "00000000-1111-2222-3333-444444444444";
    otherSpace.space = "4026530000";
    const std::string liveMark = MarkOf(live.pid), deadMark = MarkOf(dead.pid);
    const std::string deadElsewhere = MarkOf(dead.pid, otherMachine);
    const std::string deadUnseen = MarkOf(dead.pid, otherSpace);
    const std::string old = std::to_string(live.pid) + " " + StartOf(live.pid);
    const std::string oldDead = std::to_string(dead.pid) + " " + StartOf(dead.pid);
    dead.Gone();
    const std::string own = "UnderWay@" + here.name + ":/dev/ttyS2";
    const struct {
        const char* name;
        std::string key;
        std::string value;
        bool left;
    } cases[] = {
        {"another copy's run going on", own, liveMark, false},
        {"a killed copy's run", own, deadMark, true},
        {"taken up since", own, deadMark + " taken", true},
        {"the id of a gone process taken again", own,
         std::to_string(live.pid) + " 1 " + here.machine + " " + here.boot + " " + here.space,
         true},
        {"this computer before it started again", own, MarkOf(live.pid, otherBoot), true},
        {"another computer of the same name", own, deadElsewhere, false},
        {"a process namespace this one cannot see", own, deadUnseen, false},
        {"another computer's run on the same port", "UnderWay@labpc-b:/dev/ttyS2", deadMark, false},
        {"a killed copy's run on another device", "UnderWay@" + here.name + ":/dev/ttyUSB0",
         deadMark, false},
        {"cleared", own, "0", false},
        {"a mark that names no process", own, "garbled", true},
        {"an earlier version's run going on", "UnderWay3", old, false},
        {"an earlier version's killed run", "UnderWay3", oldDead, true},
        {"an earlier version's killed run on another port", "UnderWay4", oldDead, false},
        {"the first version's mark", "UnderWay", "1", true},
        {"the first version's cleared mark", "UnderWay", "0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        ASSERT_TRUE(Profile::WriteString("Run", c.key, c.value));
        EXPECT_EQ(RunLeftUnderWay(), c.left);
        // Ending it clears it; another copy's mark stays as it was.
        SetRunUnderWay(false);
        EXPECT_FALSE(RunLeftUnderWay());
        const std::string after = Profile::GetString("Run", c.key, "");
        if (c.left) EXPECT_TRUE(after.empty() || after == "0") << after;
        else EXPECT_EQ(after, c.value);
    }
}

// The device is the port's device path: a COM number pointed at another device is another
// instrument.
TEST_F(RunUnderWay, AMarkIsOfTheDeviceThePortNames)
{
    TempFolder folder;
    ::setenv("VNK_COM3", "/dev/ttyUSB0", 1);
    OtherCopy copy([] { return SetRunUnderWay(true) ? 'y' : 'n'; });
    ASSERT_EQ(copy.Answer(), 'y');
    copy.Gone();
    EXPECT_TRUE(RunLeftUnderWay());
    ::setenv("VNK_COM3", "/dev/ttyUSB1", 1);
    EXPECT_FALSE(RunLeftUnderWay());
    ::setenv("VNK_COM3", "/dev/ttyUSB0", 1);
    EXPECT_TRUE(SetRunUnderWay(false));
    EXPECT_FALSE(RunLeftUnderWay());
    ::unsetenv("VNK_COM3");
}

// Another computer on the same settings folder: a process in namespaces of its own (its own
// process ids and /proc, and its own host name where one is given) that runs copies of the
// program there on command.
class OtherComputer {
public:
    explicit OtherComputer(const std::string& hostName)
    {
        if (::pipe(m_ask) != 0 || ::pipe(m_answer) != 0) return;
        m_child = ::fork();
        if (m_child < 0) return;
        if (m_child > 0) {
            ::close(m_ask[0]);
            ::close(m_answer[1]);
            m_ask[0] = m_answer[1] = -1;
            m_ready = Read() == 'o';
            return;
        }
        ::close(m_ask[1]);
        ::close(m_answer[0]);
        const int flags = CLONE_NEWPID | CLONE_NEWNS | (hostName.empty() ? 0 : CLONE_NEWUTS);
        const pid_t first = ::unshare(flags) == 0 ? ::fork() : -1;
        if (first != 0) {
            // Only one of the two says how the namespaces came out.
            if (first < 0) Say('x');
            else ::waitpid(first, nullptr, 0);
            ::_exit(0);
        }
        // The first process of the namespace, with /proc of its own. It ends, and every copy
        // of the namespace with it, when the test stops asking.
        const bool made =
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
            ::mount("proc", "/proc", "proc", 0, nullptr) == 0 &&
            (hostName.empty() || ::sethostname(hostName.c_str(), hostName.size()) == 0);
        Say(made ? 'o' : 'x');
        if (made) Serve();
        ::_exit(0);
    }
    ~OtherComputer()
    {
        for (int fd : {m_ask[0], m_ask[1], m_answer[0], m_answer[1]})
            if (fd >= 0) ::close(fd);
        if (m_child > 0) ::waitpid(m_child, nullptr, 0);
    }
    bool Ready() const { return m_ready; }
    // 'r': a copy starts a run there (y: marked); 'k': that copy is killed; 'l': a copy there
    // finds a run left under way (y/n); 't': ... left to take up; 'e': ends it (y: cleared).
    char Ask(char command)
    {
        if (::write(m_ask[1], &command, 1) != 1) return 0;
        return Read();
    }

private:
    char Read()
    {
        char c = 0;
        return ::read(m_answer[0], &c, 1) == 1 ? c : 0;
    }
    void Say(char c)
    {
        if (::write(m_answer[1], &c, 1) != 1) ::_exit(1);
    }
    void Serve()
    {
        pid_t copy = -1;
        for (char c = 0; ::read(m_ask[0], &c, 1) == 1;) {
            switch (c) {
            case 'r':
                copy = ::fork();
                if (copy == 0) {
                    Say(SetRunUnderWay(true) ? 'y' : 'n');
                    for (;;) ::pause();
                }
                break;
            case 'k':
                if (copy > 0 && ::kill(copy, SIGKILL) == 0) ::waitpid(copy, nullptr, 0);
                copy = -1;
                Say('k');
                break;
            case 'l': Say(RunLeftUnderWay() ? 'y' : 'n'); break;
            case 't': Say(RunLeftToTakeUp() ? 'y' : 'n'); break;
            case 'e': Say(SetRunUnderWay(false) ? 'y' : 'n'); break;
            default: return;
            }
        }
    }

    int m_ask[2] = {-1, -1}, m_answer[2] = {-1, -1};
    pid_t m_child = -1;
    bool m_ready = false;
};

// Two computers whose instruments sit on the same COM number: neither ends the other's run,
// going on or killed, nor loses its mark; the computer of the killed copy finds it at its next
// start and ends it.
TEST_F(RunUnderWay, AnotherComputersRunOnTheSameComNumberIsLeftToThatComputer)
{
    TempFolder folder;
    OtherComputer other("labpc-b");
    if (!other.Ready()) GTEST_SKIP() << "needs namespaces of its own (root)";
    ASSERT_EQ(other.Ask('r'), 'y');
    EXPECT_FALSE(RunLeftUnderWay()) << "another computer's run going on";
    // This computer's own run starts and ends beside it.
    EXPECT_TRUE(SetRunUnderWay(true));
    EXPECT_TRUE(RunLeftUnderWay());
    EXPECT_TRUE(SetRunUnderWay(false));
    EXPECT_FALSE(RunLeftUnderWay());

    ASSERT_EQ(other.Ask('k'), 'k');
    EXPECT_FALSE(RunLeftUnderWay()) << "another computer's killed run";
    EXPECT_TRUE(SetRunUnderWay(false));
    // That computer's next start finds it, takes it up and ends it.
    EXPECT_EQ(other.Ask('l'), 'y');
    EXPECT_EQ(other.Ask('t'), 'y');
    EXPECT_EQ(other.Ask('e'), 'y');
    EXPECT_EQ(other.Ask('l'), 'n');
}

// A pseudo-terminal standing for the instrument's device: the name of its far end.
struct Device {
    int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    std::string path = master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0
                           ? std::string(::ptsname(master))
                           : std::string();
    ~Device()
    {
        if (master >= 0) ::close(master);
    }
};

// A copy of this computer's name in a process namespace of its own (a container sharing the
// host name): its process cannot be seen from here, so its run is not provably over while the
// device may be that copy's. Once this copy holds the device (its lock holds across
// namespaces), no process that could still run that run has the instrument: the run is this
// copy's to end. Another computer's mark stays, held device or not.
TEST_F(RunUnderWay, ARunOfAnotherProcessNamespaceIsEndedOnceThisCopyHoldsItsDevice)
{
    TempFolder folder;
    Device device;
    ASSERT_FALSE(device.path.empty());
    ::setenv("VNK_COM3", device.path.c_str(), 1);
    OtherComputer other("");
    if (!other.Ready()) GTEST_SKIP() << "needs namespaces of its own (root)";
    ASSERT_EQ(other.Ask('r'), 'y');
    EXPECT_FALSE(RunLeftUnderWay());
    ASSERT_EQ(other.Ask('k'), 'k');
    EXPECT_FALSE(RunLeftUnderWay()) << "the device may still be that copy's";
    EXPECT_EQ(other.Ask('l'), 'y'); // seen from its own namespace, it has gone

    g_hComPort = vnk::OpenComPort(3);
    ASSERT_TRUE(g_hComPort);
    EXPECT_TRUE(RunLeftUnderWay());
    EXPECT_TRUE(RunLeftToTakeUp());
    EXPECT_NE(LeftRunId(), 0u) << "the mark names its run";
    EXPECT_TRUE(SetRunUnderWay(false));
    EXPECT_FALSE(RunLeftUnderWay());
    EXPECT_EQ(other.Ask('l'), 'n');

    const Here here;
    const std::string key = "UnderWay@" + here.name + ":" + device.path;
    const std::string otherComputers =
        "4242 1 0123456789abcdef0123456789abcdef " + here.boot + " 4026530000";
    ASSERT_TRUE(Profile::WriteString("Run", key, otherComputers));
    EXPECT_FALSE(RunLeftUnderWay()) << "another computer's mark";
    CloseComPort();
    ::unsetenv("VNK_COM3");
}

// A disk with no byte left: the mark still goes into the settings (in place), the killed
// copy's next start finds it, takes it up and ends it, and the other settings stay. Where the
// settings cannot be written at all, marking the run says so.
TEST_F(RunUnderWay, AMarkOnAFullSettingsDiskIsWrittenInPlaceOrSaidNotToBeKept)
{
    TempFolder folder;
    PrivateDisk disk(folder.File("disk"), 64);
    if (!disk.Mounted()) GTEST_SKIP() << "needs a file system of its own (root)";
    ::setenv("XDG_CONFIG_HOME", disk.Folder().c_str(), 1);
    vnk::SetProgramPath(disk.Folder(), "vnk");
    ASSERT_TRUE(Profile::WriteString("CRoApp", "ProgramVersion", "100"));
    ASSERT_TRUE(Profile::WriteString("Recent File List", "File1", "/data/a.bin"));
    disk.Fill();
    ASSERT_FALSE(Profile::WriteString("CRoApp", "ProgramVersion", "101")); // no room

    OtherCopy killed([] { return SetRunUnderWay(true) ? 'y' : 'n'; });
    EXPECT_EQ(killed.Answer(), 'y');
    killed.Gone();
    EXPECT_TRUE(RunLeftUnderWay());
    EXPECT_TRUE(RunLeftToTakeUp());
    SetRunTakenUp();
    EXPECT_FALSE(RunLeftToTakeUp());
    EXPECT_TRUE(SetRunUnderWay(false));
    EXPECT_FALSE(RunLeftUnderWay());
    EXPECT_EQ(Profile::GetString("CRoApp", "ProgramVersion", ""), "100");
    EXPECT_EQ(Profile::GetString("Recent File List", "File1", ""), "/data/a.bin");

    ASSERT_TRUE(disk.MakeReadOnly());
    EXPECT_FALSE(SetRunUnderWay(true)) << "a mark that could not be kept";
    EXPECT_NE(RunMarkNotKeptText().find(Profile::Path()), std::string::npos);
    EXPECT_TRUE(RunLeftUnderWay()); // its own, should its link be lost
    EXPECT_TRUE(SetRunUnderWay(false));
    EXPECT_FALSE(RunLeftUnderWay());
}

// A settings disk that fills up after the start: the room kept for the mark at start-up takes
// the mark in place, run after run (its clearing keeps the room). One that was full before the
// first start has no settings file to write into even in place: start-up says so.
TEST_F(RunUnderWay, RoomKeptAtStartUpTakesTheMarkOnceTheDiskIsFullOrStartUpSaysThereIsNone)
{
    TempFolder folder;
    for (const bool fullBeforeStart : {true, false}) {
        SCOPED_TRACE(fullBeforeStart ? "full before the first start" : "full after it");
        PrivateDisk disk(folder.File(fullBeforeStart ? "full" : "room"), 64);
        if (!disk.Mounted()) GTEST_SKIP() << "needs a file system of its own (root)";
        ::setenv("XDG_CONFIG_HOME", disk.Folder().c_str(), 1);
        vnk::SetProgramPath(disk.Folder(), "vnk");
        if (fullBeforeStart) disk.Fill();
        const std::string said = KeepRunMarkSlot();
        if (fullBeforeStart) {
            EXPECT_EQ(said, "The settings file " + Profile::Path() +
                                " has no room for the mark of a run under way: the disk is "
                                "full.\n\nShould the program stop during a run, its next start "
                                "cannot end the instrument's run and switch its cell off. Make "
                                "room on the disk and start the program again.");
            EXPECT_FALSE(SetRunUnderWay(true));
            EXPECT_TRUE(SetRunUnderWay(false));
            continue;
        }
        EXPECT_EQ(said, "");
        disk.Fill();
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(run);
            OtherCopy killed([] { return SetRunUnderWay(true) ? 'y' : 'n'; });
            EXPECT_EQ(killed.Answer(), 'y') << "the mark was not kept";
            killed.Gone();
            EXPECT_TRUE(RunLeftUnderWay());
            EXPECT_TRUE(SetRunUnderWay(false));
            EXPECT_FALSE(RunLeftUnderWay());
        }
    }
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
    const std::string mark = std::to_string(dead.pid) + " " + StartOf(dead.pid);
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

// Killed while the program folder could be written, started again after it turned read-only:
// the settings move to the per-user folder, and the mark of the program folder is still found,
// taken up from that folder and ended, the per-user settings keeping that it was; so it stays
// when the program folder is in use again.
TEST_F(RunUnderWay, AMarkOfAProgramFolderTurnedReadOnlyIsFoundTakenUpAndEnded)
{
    TempFolder folder;
    PrivateDisk disk(folder.File("program"), 64);
    if (!disk.Mounted()) GTEST_SKIP() << "needs a file system of its own (root)";
    vnk::SetProgramPath(disk.Folder(), "vnk");
    OtherCopy killed([] { return SetRunUnderWay(true) ? 'y' : 'n'; });
    EXPECT_EQ(killed.Answer(), 'y');
    killed.Gone();
    ASSERT_TRUE(disk.MakeReadOnly());
    ASSERT_EQ(vnk::SettingsFolder(), vnk::UserFolder());

    EXPECT_TRUE(RunLeftUnderWay());
    EXPECT_TRUE(RunLeftToTakeUp());
    EXPECT_EQ(LeftRunFolder(), disk.Folder());
    SetRunTakenUp();
    EXPECT_FALSE(RunLeftToTakeUp());
    EXPECT_TRUE(SetRunUnderWay(false)) << "the per-user settings keep that it ended";
    EXPECT_FALSE(RunLeftUnderWay());
    // The program folder in use again: the per-user settings still say the run has ended.
    ASSERT_TRUE(disk.MakeWritable());
    ASSERT_EQ(vnk::SettingsFolder(), disk.Folder());
    EXPECT_FALSE(RunLeftUnderWay());
    // With no mark left, a retrieve into a new window reads the settings in use, not a folder
    // of no mark.
    EXPECT_FALSE(RunLeftToTakeUp());
    EXPECT_EQ(LeftRunFolder(), vnk::SettingsFolder());
}

} // namespace
