// Control > Macro Command... with a macro of 20 short CVs, each saved, against vnk-instrument,
// the unsaved-data warning on as a new installation has it: when a run's data cannot be kept
// (the data folder's disk full after run 6, the instrument silent in the middle of run 9) the
// macro ends there with that one box, asks nothing about present data, and every file it saved
// is whole.
#include "GuiSession.h"
#include "ModalScript.h"

#include "datafile/CDataFile.h"
#include "document/CRoDoc.h"
#include "document/MacroServices.h"
#include "macro/ui/MacroDialogs.h"
#include "platform/LittleEndian.h"
#include "platform/Paths.h"
#include "platform/Ticks.h"
#include "run/CRunEngine.h"
#include "settings/SettingsGlobals.h"
#include "support/LinkFailedText.h"
#include "support/PrivateDisk.h"
#include "support/TempFolder.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using vnk::test::Control;
using vnk::test::GuiSession;
using vnk::test::ModalScript;

// 0 V up to 0.2 V and back at 0.5 V/s, a point each 2 mV: 100 points each way.
constexpr int kPointsPerRun = 200;

std::string TwentyRuns(const std::string& folder)
{
    return "tech: cv\r\nei: 0\r\neh: 0.2\r\nel: 0\r\nef: 0\r\nv: 0.5\r\nsi: 0.002\r\ncl: 2\r\n"
           "pn: p\r\nsens: 1e-5\r\nqt: 0\r\nfolder: " +
           folder + "\r\nfor: 20\r\nrun\r\nsave: cv\r\nnext\r\n";
}

// Calls before(k) as run k (from 1) starts and during(k, engine) at each pump of its run.
class CountedRuns {
public:
    CountedRuns(std::function<void(int)> before, std::function<void(int, CRunEngine&)> during)
    {
        m_previous = CRoDoc::SetRunProcedure([=](CRunEngine& e, vnk::DrawSurface* dc) {
            const int k = ++m_runs;
            if (before) before(k);
            std::function<void()> pump;
            pump = vnk::SetMessagePump([&] {
                if (pump) pump();
                if (during) during(k, e);
            });
            const int r = e.Run(dc);
            vnk::SetMessagePump(pump);
            return r;
        });
    }
    ~CountedRuns() { CRoDoc::SetRunProcedure(m_previous); }
    int Runs() const { return m_runs; }

private:
    int m_runs = 0;
    CRoDoc::RunProcedure m_previous;
};

struct MacroDialogsInstalled {
    MacroDialogsInstalled() : old(CMacroServices::Install(nullptr)) { InstallMacroDialogs(); }
    ~MacroDialogsInstalled() { CMacroServices::Install(old); }
    CMacroServices* old;
};

void RunMacroFromTheMenu(GuiSession& s, const std::string& text)
{
    MacroDialogsInstalled windows;
    ModalScript script;
    script.Expect("macro command", ModalScript::TitleIs("Macro Command"), [&](QWidget& w) {
        Control<QPlainTextEdit>(w, 308)->setPlainText(
            QString::fromStdString(text).replace("\r\n", "\n"));
        Control<QPushButton>(w, 312)->click(); // Run Macro
    });
    ASSERT_TRUE(s.ChooseMenu("Control", "Macro Command..."));
    EXPECT_TRUE(script.Done()) << script.Report();
}

// Files cv1.bin .. cv<n>.bin in folder, each a whole run; none after them.
void ExpectWholeRunsSaved(const std::string& folder, int n)
{
    for (int k = 1; k <= 20; ++k) {
        SCOPED_TRACE(k);
        const std::string path = folder + "/cv" + std::to_string(k) + ".bin";
        if (k > n) {
            EXPECT_FALSE(vnk::FileExists(path));
            continue;
        }
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(vnk::ReadFileBytes(path, bytes));
        CDataFile file(4096);
        file.m_nFileId = kDataFileId;
        file.m_bShowMessages = false;
        ASSERT_EQ(file.ReadBytes(bytes), 1);
        EXPECT_EQ(file.m_nPoints, kPointsPerRun);
    }
}

TEST(MacroDataKept, ADiskFullAfterRunSixEndsTheMacroAtItsFirstFailedSave)
{
    vnk::test::TempFolder folder;
    vnk::test::PrivateDisk disk(folder.File("disk"), 256);
    if (!disk.Mounted()) GTEST_SKIP() << "needs a file system of its own (root)";
    GuiSession s({"--redox", "--cdl", "0", "--speed", "25"});
    ASSERT_TRUE(s.Started()) << s.Error();
    CountedRuns runs(
        [&](int k) {
            if (k == 7) disk.Fill(); // run 6 saved, nothing more fits
        },
        {});
    g_bWarnUnsavedData = 1;
    RunMacroFromTheMenu(s, TwentyRuns(disk.Folder()));
    g_bWarnUnsavedData = 0;

    EXPECT_EQ(runs.Runs(), 7);
    EXPECT_EQ(s.Boxes().Texts(),
              (std::vector<std::string>{"Can not open file for write.\n" + disk.File("cv7.bin") +
                                        ": The disk is full."}));
    ExpectWholeRunsSaved(disk.Folder(), 6);
    // Nothing is left beside the files saved, and run 7 stays unsaved under its own title.
    for (const std::string& name : disk.Names())
        EXPECT_TRUE(name.rfind("filler", 0) == 0 || name == "tail" ||
                    (name.size() == 7 && name.rfind("cv", 0) == 0))
            << name;
    EXPECT_EQ(s.Doc().m_nPoints, kPointsPerRun);
    EXPECT_EQ(s.Doc().m_strDataTitle, "Run Unsaved");
    EXPECT_EQ(s.Doc().m_bMacroActive, 0);
}

TEST(MacroDataKept, AnInstrumentSilentInRunNineEndsTheMacroThere)
{
    vnk::test::TempFolder folder;
    GuiSession s({"--redox", "--cdl", "0", "--speed", "25"});
    ASSERT_TRUE(s.Started()) << s.Error();
    // Run 9's sweep is held at 0.15 V (0.3 s of its clock at 0.5 V/s, 75 points in): the
    // instrument falls silent after the program has read 50 points, however late a loaded
    // machine reads them, and before the sweep's last point has left it.
    bool held = false, muted = false;
    CountedRuns runs(
        [&](int k) {
            if (k == 9) held = s.Instrument().Control("hold 0.3");
        },
        [&](int k, CRunEngine& e) {
            if (k == 9 && !muted && e.m_nPoints > 50) muted = s.Instrument().Control("mute");
        });
    g_bWarnUnsavedData = 1;
    RunMacroFromTheMenu(s, TwentyRuns(folder.Path()));
    g_bWarnUnsavedData = 0;
    ASSERT_TRUE(held);
    ASSERT_TRUE(muted);
    ASSERT_TRUE(s.Instrument().Control("unmute"));

    EXPECT_EQ(runs.Runs(), 9);
    const auto texts = s.Boxes().Texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0], vnk::test::kRunLinkFailed);
    for (const std::string& t : texts) EXPECT_NE(t, "Present data will be overridden!");
    ExpectWholeRunsSaved(folder.Path(), 8);
    // The points of run 9 up to the silence stay the present data, unsaved.
    EXPECT_GT(s.Doc().m_nPoints, 50);
    EXPECT_LT(s.Doc().m_nPoints, kPointsPerRun);
    EXPECT_EQ(s.Doc().m_strDataTitle, "Run Unsaved");
    EXPECT_EQ(s.Doc().m_bMacroActive, 0);
}

} // namespace
