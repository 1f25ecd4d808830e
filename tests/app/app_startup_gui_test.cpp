#include "app/CMainFrame.h"
#include "app/CRoApp.h"
#include "datafile/CDataFile.h"
#include "platform/LittleEndian.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/SystemMemory.h"
#include "settings/SettingsGlobals.h"
#include "support/FreshSettings.h"
#include "support/OddNames.h"
#include "support/PrivateDisk.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

using vnk::test::FreshSettings;
using vnk::test::TempFolder;

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// A small data file of four i-t points (file commands: a file the Open can read).
void WriteDataFile(const std::string& path)
{
    CDataFile f(16);
    f.m_bReading = 0;
    f.m_nFileId = kDataFileId;
    f.m_nTechnique = 11;
    f.m_nPoints = f.m_nLastPoint = 4;
    f.m_fSampleInterval = 0.1f;
    f.OpenForWriteAndSave(path);
}

std::vector<uint8_t> Bytes(const std::string& path)
{
    std::vector<uint8_t> b;
    vnk::ReadFileBytes(path, b);
    return b;
}

// One start and exit of the program in the test's folder.
struct Start {
    explicit Start(std::vector<std::string> args) : app(std::move(args))
    {
        FreshSettings();
        ok = app.InitInstance();
    }
    ~Start()
    {
        app.CloseAllDocuments();
        app.ExitInstance();
    }
    CRoApp app;
    bool ok = false;
};

const char kMacro[] = "beep\r\n";

std::string Replace(std::string s, const std::string& from, const std::string& to)
{
    const auto p = s.find(from);
    if (p != std::string::npos) s.replace(p, from.size(), to);
    return s;
}

TEST(AppStartup, CommandLineOpensTheFileOrRunsTheMacro)
{
    struct Case {
        std::vector<std::string> args;
        std::string file; // the document opened from the command line
        bool macroRan;
    };
    TempFolder names; // the paths are the same in every case's folder
    const std::string data = names.File("a.bin");
    const std::string macro = names.File("m.txt");
    const Case cases[] = {
        {{data}, data, false},
        {{"/runmacro:" + macro}, "", true},
        {{"-runmacro:" + macro}, "", true},
        {{"/RunMacro:" + macro}, "", false},
        {{"-RUNMACRO:" + macro}, "", false},
        {{data, "/runmacro:" + macro}, data, false},
        {{"/runmacro:" + macro, data}, data, false},
        {{}, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.empty() ? std::string("(none)") : c.args[0]);
        // A fresh folder: the settings file keeps the last macro text.
        TempFolder folder;
        const std::string d = folder.File("a.bin"), m = folder.File("m.txt");
        WriteDataFile(d);
        WriteText(m, kMacro);
        std::vector<std::string> args;
        for (const auto& a : c.args) args.push_back(Replace(Replace(a, data, d), macro, m));
        const std::string file = Replace(c.file, data, d);
        Start s(args);
        ASSERT_TRUE(s.ok);
        ASSERT_EQ(s.app.Documents().size(), 1u);
        EXPECT_EQ(s.app.GetActiveRoDoc()->GetPathName(), file);
        EXPECT_EQ(s.app.CommandLine().m_strFileName, file);
        EXPECT_EQ(g_strMacroText == kMacro, c.macroRan);
        EXPECT_EQ(s.app.m_bStarted, 1);
        EXPECT_TRUE(s.app.MainFrame()->isVisible());
    }
}

// A file on the command line that cannot be shown gives its message, and the program goes on
// with an empty document.
TEST(AppStartup, RefusedCommandLineFileLeavesTheProgramRunningWithAnEmptyDocument)
{
    TempFolder folder;
    const std::string empty = folder.File("empty.bin"), damaged = folder.File("damaged.bin");
    {
        CDataFile f(16);
        f.m_bReading = 0;
        f.m_nFileId = kDataFileId;
        f.m_nTechnique = 11;
        f.OpenForWriteAndSave(empty); // a valid file of no point
    }
    WriteText(damaged, "not a data file");
    struct Case {
        std::string path, message;
    };
    std::vector<Case> cases = {
        {folder.File("missing.bin"),
         "Can not read " + folder.File("missing.bin") + ".\nThe file does not exist."},
        // The switch without its slash names a data file.
        {"runmacro:" + folder.File("m.txt"),
         "Can not read runmacro:" + folder.File("m.txt") + ".\nThe file does not exist."},
        {empty, "No data available."},
        {damaged, ""}, // the reader's own message
    };
    // A name that is no file says what it is, as a data file and as the macro to run: a pipe
    // or a device is not read until a writer comes or memory runs out.
    for (const vnk::test::OddName& odd : vnk::test::MakeOddNames(folder)) {
        cases.push_back({odd.path, "Can not read " + odd.path + ".\n" + odd.reason});
        cases.push_back({"/runmacro:" + odd.path, "Can not read " + odd.path + ".\n" + odd.reason});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        vnk::test::PromptRecorder boxes;
        Start s({c.path});
        ASSERT_TRUE(s.ok);
        ASSERT_EQ(boxes.Texts().size(), 1u);
        if (!c.message.empty()) {
            EXPECT_EQ(boxes.Texts()[0], c.message);
        }
        ASSERT_EQ(s.app.Documents().size(), 1u);
        EXPECT_EQ(s.app.GetActiveRoDoc()->GetPathName(), "");
        EXPECT_EQ(s.app.GetActiveRoDoc()->m_nPoints, 0);
        EXPECT_EQ(s.app.m_bStarted, 1);
        EXPECT_TRUE(s.app.MainFrame()->isVisible());
    }
}

TEST(AppStartup, DefaultMacroTextIsInstalledAndKeptInTheSettingsFile)
{
    TempFolder folder;
    {
        Start s({});
        ASSERT_TRUE(s.ok);
        const std::string& t = g_strMacroText;
        EXPECT_EQ(t.rfind("# Welcome to Macro Command!\r\n#\r\n", 0), 0u);
        EXPECT_NE(t.find("\r\n\r\n# Beep three times.\r\nfor: 3       ; comments following ';' "
                         "are also ignored\r\n  beep\r\n"),
                  std::string::npos);
        EXPECT_EQ(t.substr(t.size() - 15), "run\r\ndummyoff\r\n");
        size_t lines = 0;
        for (size_t p = 0; (p = t.find("\r\n", p)) != std::string::npos; p += 2) ++lines;
        EXPECT_EQ(lines, 22u);
    }
    const auto first = Bytes(folder.File("vnk.cfg"));
    const auto secm = Bytes(folder.Path() + "/user/vnk/secm.cfg");
    EXPECT_EQ(secm.size(), 228u);
    {
        Start again({});
        ASSERT_TRUE(again.ok);
    }
    EXPECT_EQ(Bytes(folder.File("vnk.cfg")), first);
    EXPECT_EQ(Bytes(folder.Path() + "/user/vnk/secm.cfg"), secm);
}

TEST(AppStartup, ProfileKeysModelTestAndRecentFiles)
{
    TempFolder folder;
    const std::string data = folder.File("b.bin");
    WriteDataFile(data);
    {
        Start s({data});
        ASSERT_TRUE(s.ok);
        EXPECT_EQ(s.app.m_bModelChanged, 1); // no "InstrumentModel" yet
        s.app.DisableAutoscan();
    }
    EXPECT_EQ(vnk::Profile::GetInt("CRoApp", "ProgramVersion", -1), CRoApp::kProgramVersion);
    EXPECT_EQ(vnk::Profile::GetInt("CRoApp", "UseOldHelp", -1), 0);
    EXPECT_EQ(vnk::Profile::GetInt("CRoApp", "HideWin8PinTipOnStartup", -1), 0);
    EXPECT_EQ(vnk::Profile::GetInt("CRoApp", "AutoscanDisabledOnStartup", -1), 1);
    EXPECT_EQ(vnk::Profile::GetInt("CMacro", "RunOnOK", -1), 0);
    EXPECT_EQ(vnk::Profile::GetString("Recent File List", "File1", ""), data);
    {
        Start s({});
        EXPECT_EQ(s.app.m_bModelChanged, 0);
        EXPECT_FALSE(s.app.IsAutoscanEnabled());
        EXPECT_EQ(s.app.RecentFiles().Items(), (std::vector<std::string>{data}));
    }
    vnk::Profile::WriteInt("CRoApp", "InstrumentModel", 30359);
    {
        Start s({});
        EXPECT_EQ(s.app.m_bModelChanged, 1);
    }
}

// Settings files whose names stand for no file (a link to a device that never ends, a pipe
// nobody writes) do not hold the start: the program starts on the defaults and leaves the
// names as they were.
TEST(AppStartup, SettingsNamesThatAreNoFilesLetTheProgramStartOnTheDefaults)
{
    TempFolder folder;
    const std::string profile = folder.File("vnk.ini"), config = folder.File("vnk.cfg"),
                      secm = folder.Path() + "/user/vnk/secm.cfg";
    std::filesystem::create_directories(folder.Path() + "/user/vnk");
    // A device of the folder's own that reads as zeros for ever: a writer that replaced what
    // the links point at would replace this one, not the system's.
    const std::string zero = folder.File("zero");
    if (::mknod(zero.c_str(), S_IFCHR | 0666, ::makedev(1, 5)) != 0)
        GTEST_SKIP() << "needs a device node of its own (root)";
    ASSERT_EQ(::symlink(zero.c_str(), profile.c_str()), 0);
    ASSERT_EQ(::mkfifo(config.c_str(), 0644), 0);
    ASSERT_EQ(::symlink(zero.c_str(), secm.c_str()), 0);
    {
        vnk::test::PromptRecorder boxes;
        Start s({});
        ASSERT_TRUE(s.ok);
        EXPECT_NE(s.app.GetActiveRoDoc(), nullptr);
        EXPECT_EQ(g_strMacroText.rfind("# Welcome to Macro Command!\r\n", 0), 0u);
        EXPECT_EQ(s.app.m_bModelChanged, 1); // no profile read
    }
    struct stat st {};
    ASSERT_EQ(::lstat(profile.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::lstat(config.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(::lstat(secm.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::lstat(zero.c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    // The scanning-probe settings went to the program folder instead.
    EXPECT_EQ(Bytes(folder.File("secm.cfg")).size(), 228u);
}

// With neither the program folder nor the per-user folder writable the program says once
// that settings will not be kept, and runs on those beside the program.
TEST(AppStartup, WithNoFolderToKeepSettingsTheProgramSaysSoOnceAndReadsItsOwn)
{
    TempFolder folder;
    vnk::test::PrivateDisk disk(folder.File("disk"), 256);
    if (!disk.Mounted()) GTEST_SKIP() << "needs a file system of its own (root)";
    const std::string program = disk.File("program"), user = disk.File("user");
    std::filesystem::create_directories(program);
    std::filesystem::create_directories(user);
    vnk::SetProgramPath(program, "vnk");
    ::setenv("XDG_CONFIG_HOME", user.c_str(), 1);
    {
        Start s({});
        ASSERT_TRUE(s.ok);
        g_strMacroText = kMacro;
    } // the macro text kept in the program folder's settings file
    ASSERT_TRUE(vnk::FileExists(program + "/vnk.cfg"));
    std::filesystem::remove_all(user + "/vnk");
    ASSERT_TRUE(disk.MakeReadOnly());
    vnk::test::PromptRecorder boxes;
    {
        Start s({});
        ASSERT_TRUE(s.ok);
        EXPECT_EQ(g_strMacroText, kMacro);
        CRoDoc* second = s.app.CreateNewDocument();
        EXPECT_NE(second, nullptr);
    }
    const std::string said = "Settings will not be kept: neither " + program + " nor " + user +
                             "/vnk can be written.\n\nThe program runs on the settings found in " +
                             program + ", or on the defaults.";
    const std::vector<std::string> texts = boxes.Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), said), 1) << ::testing::PrintToString(texts);
}

// A program killed while it rewrote its settings leaves the new file under its temporary name
// beside the old one; the next start takes away those of the settings files that no write
// going on holds, and none that a write may have just made.
TEST(AppStartup, AStartRemovesWhatAKilledRewriteOfTheSettingsLeft)
{
    TempFolder folder;
    const auto make = [&](const std::string& name, bool old) {
        const std::string path = folder.File(name);
        WriteText(path, "[CRoApp]\n");
        if (old) {
            const timespec times[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
            ::utimensat(AT_FDCWD, path.c_str(), times, 0);
        }
        return path;
    };
    const struct {
        const char* name;
        bool old;
        bool held; // a write going on has it open and locked
        bool stays;
    } cases[] = {
        {".vnk.ini.Ab3dE9", true, false, false},  {".vnk.cfg.x0Y1z2", true, false, false},
        {".vnk.ini.Qr5tU7", false, false, true},  {".vnk.ini.Mn8pL4", true, true, true},
        {".vnk.ini.toolong1", true, false, true}, {".other.ini.Ab3dE9", true, false, true},
        {"vnk.ini.Ab3dE9", true, false, true},
    };
    std::vector<int> held;
    for (const auto& c : cases) {
        const std::string path = make(c.name, c.old);
        if (c.held) {
            held.push_back(::open(path.c_str(), O_RDONLY));
            ASSERT_EQ(::flock(held.back(), LOCK_EX), 0);
        }
    }
    {
        Start s({});
        ASSERT_TRUE(s.ok);
    }
    for (const auto& c : cases) EXPECT_EQ(vnk::FileExists(folder.File(c.name)), c.stays) << c.name;
    for (int fd : held) ::close(fd);
}

// A start whose first window finds no memory for its arrays ends there: the shortest Data
// Length it offers is the next start's, as its box says.
TEST(AppStartup, AStartWithoutMemoryForItsWindowOffersTheShortestLengthForTheNextStart)
{
    TempFolder folder;
    {
        Start writer({});
        ASSERT_TRUE(writer.ok);
        g_nDataLengthSetting = 2; // 1024K, kept in the settings file
    }
    vnk::test::PromptRecorder boxes;
    boxes.Answer(vnk::IDYES);
    vnk::SetAvailableMemoryForTest((6 * int64_t(0x100000) + 4 * CRoDoc::kImageSize) * 4 - 1);
    bool started = true;
    {
        CRoApp app;
        FreshSettings();
        started = app.InitInstance();
        vnk::SetAvailableMemoryForTest(-1);
        app.CloseAllDocuments();
    }
    EXPECT_FALSE(started);
    const std::vector<std::string> texts = boxes.Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        "Not enough memory for the data arrays of a new document at the Data "
                        "Length 1024K.\nUse the shortest Data Length, 256K, when the program is "
                        "started again?"),
              texts.end())
        << ::testing::PrintToString(texts);
    Start next({});
    ASSERT_TRUE(next.ok);
    EXPECT_EQ(next.app.GetActiveRoDoc()->m_nArrayLength, 0x40000);
}

TEST(AppStartup, RecentFileListKeepsEightNewestFirst)
{
    CRecentFileList list;
    for (int i = 0; i < 10; ++i) list.Add("f" + std::to_string(i));
    list.Add("f5");
    ASSERT_EQ(list.Items().size(), 8u);
    EXPECT_EQ(list.Items()[0], "f5");
    EXPECT_EQ(list.Items()[1], "f9");
    EXPECT_EQ(list.Items()[7], "f2");
}

TEST(AppStartup, HelpRequestsWithoutHelpFilesShowTheMessage)
{
    TempFolder folder;
    Start s({});
    vnk::test::PromptRecorder boxes;
    s.app.WinHelp(737, HELP_CONTEXT);
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_EQ(boxes.Requests()[0].text, "Cannot find the " + folder.File("vnk.chm") +
                                            " Help file. Check to see that the file exists on "
                                            "your disk. If it doesn't, you need to reinstall it.");
    EXPECT_EQ(boxes.Requests()[0].caption, "Help");
    s.app.OnOldHelp();
    EXPECT_EQ(s.app.m_bUseOldHelp, 0);
    EXPECT_EQ(boxes.Requests().back().text, folder.File("vnk.hlp"));
    EXPECT_EQ(boxes.Requests().back().caption, "Error: File Not Found");
    EXPECT_EQ(CRoApp::VersionLine(), "VNK Version 01.00 revised on 12/15/2026");
}

} // namespace
