// A run the program refuses before it starts, the way a person meets it on the X server's
// screen: with a cyclic voltammogram shown (a file opened through File > Open..., or a run
// not yet saved), Setup > Parameters... with every potential at 0 V and Control > Run
// Experiment say that High E and Low E are too close; after that the voltammogram is still
// the present data, drawn as before, under its title, with Save As, Print and the listing at
// hand. An SECM image that cannot start leaves the window as it was too: without a run where
// it had none, with the voltammogram where it had one.
#include "DialogInput.h"
#include "GuiSession.h"
#include "ModalScript.h"
#include "ProbeSetup.h"
#include "ScreenHelpers.h"

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "document/CRoDoc.h"
#include "document/CommandIds.h"
#include "document/TechniqueId.h"
#include "settings/SettingsGlobals.h"
#include "stage/StageGlobals.h"
#include "support/CvFiles.h"
#include "view/ui/CRoView.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

using vnk::test::CvSettings;
using vnk::test::DifferingPixels;
using vnk::test::GuiSession;
using vnk::test::InkedPixels;
using vnk::test::IsFileDialog;
using vnk::test::ModalScript;
using vnk::test::Settle;
using vnk::test::TypeFileName;

class RefusedRunOnScreen : public vnk::test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(m_files.isValid());
    }
    std::string File(const char* name) const { return (m_files.path() + "/" + name).toStdString(); }

    QTemporaryDir m_files;
};

TEST_F(RefusedRunOnScreen, LeavesTheDataTheirPlotAndTheirCommandsAsTheyWere)
{
    struct Case {
        const char* name;
        bool fromFile; // cv1.bin opened, else a run left unsaved
    };
    for (const Case c : {Case{"a file", true}, Case{"an unsaved run", false}}) {
        SCOPED_TRACE(c.name);
        GuiSession s({"--redox", "--speed", "20"});
        ASSERT_TRUE(s.Started()) << s.Error();
        ASSERT_TRUE(vnk::test::ShowMainWindow(s));
        if (c.fromFile) {
            const std::string cv1 = File("cv1.bin");
            ASSERT_TRUE(vnk::test::WriteDataFile(cv1, vnk::test::CoupleCv(0.1, 2)));
            ModalScript script;
            script.Expect("open", IsFileDialog, TypeFileName(QString::fromStdString(cv1)));
            ASSERT_TRUE(s.ChooseMenu("File", "Open..."));
            ASSERT_TRUE(script.Done()) << script.Report();
        } else {
            ASSERT_EQ(s.ChooseCv(CvSettings{}), "");
            ASSERT_TRUE(s.RunExperiment(nullptr, 60000));
        }
        CRoDoc& doc = s.Doc(); // (a file opens in a window of its own)
        {
            // Setup > Parameters...: every potential at 0 V, a window of no width.
            ModalScript script;
            script.Expect("cyclic voltammetry parameters",
                          ModalScript::TitleIs("Cyclic Voltammetry Parameters"), [](QWidget& w) {
                              for (int id : {149, 134, 150, 135}) vnk::test::Type(w, id, "0");
                              vnk::test::Click(w, 1);
                          });
            ASSERT_TRUE(s.ChooseMenu("Setup", "Parameters..."));
            ASSERT_TRUE(script.Done()) << script.Report();
        }
        auto* view = dynamic_cast<CRoView*>(s.DocumentWindow()->View());
        ASSERT_NE(view, nullptr);
        const int points = doc.m_nPoints;
        ASSERT_GT(points, 500);
        const std::string title = doc.m_strDataTitle;
        const QString windowTitle = s.DocumentWindow()->windowTitle();
        Settle(300); // the repaint the new parameters ask for
        const auto drawn = [](const QImage& shown) { return InkedPixels(shown) > 2000; };
        const QImage before = vnk::test::WaitForScreen(*view, drawn);
        ASSERT_TRUE(drawn(before)) << "the voltammogram is not on the screen";
        ASSERT_TRUE(s.Enabled(ID_FILE_SAVE_AS));

        s.Boxes().Clear();
        ASSERT_TRUE(s.ChooseMenu("Control", "Run Experiment"));
        QElapsedTimer clock;
        clock.start();
        while ((doc.m_bRunning || s.Boxes().Texts().empty()) && clock.elapsed() < 20000) Settle(50);
        ASSERT_FALSE(doc.m_bRunning) << "the refused run still runs after 20 s";
        ASSERT_EQ(s.Boxes().Texts().size(), 1u);
        EXPECT_EQ(s.Boxes().Texts()[0], "High E and Low E should be at least 0.010V apart.");

        EXPECT_EQ(doc.m_nPoints, points);
        EXPECT_EQ(doc.m_strDataTitle, title);
        EXPECT_EQ(s.DocumentWindow()->windowTitle(), windowTitle);
        const auto asBefore = [&](const QImage& shown) { return DifferingPixels(before, shown); };
        EXPECT_EQ(asBefore(vnk::test::WaitForScreen(
                      *view, [&](const QImage& shown) { return asBefore(shown) == 0; })),
                  0)
            << "pixels of the plot changed";
        EXPECT_TRUE(s.Enabled(ID_FILE_SAVE_AS));
        EXPECT_TRUE(s.Enabled(ID_FILE_PRINT));
        EXPECT_TRUE(s.Enabled(ID_DATA_LISTING));
    }
}

// Control > Run Experiment of an SECM image while the stepper positions are not known (no
// probe panel opened since the program started): the run is refused before anything moves. In
// a window without data the window stays without a run, so a second Run Experiment asks
// nothing about present data; after an image not yet saved, the image stays the present data,
// under its title and on the screen.
TEST_F(RefusedRunOnScreen, SecmImageThatCannotStartLeavesTheWindowAsItWas)
{
    const std::string reset = "Stepper motor needs reset.\nPlease use the SECM Probe command "
                              "under the Control menu to reset the motors.";
    const std::string overridden = "Present data will be overridden!";
    for (const bool unsavedRun : {false, true}) {
        SCOPED_TRACE(unsavedRun ? "an unsaved image" : "a window without data");
        GuiSession s(vnk::test::DiskProbe());
        ASSERT_TRUE(s.Started()) << s.Error();
        ASSERT_TRUE(vnk::test::ShowMainWindow(s));
        if (unsavedRun) {
            ASSERT_NO_FATAL_FAILURE(vnk::test::ChooseSecm(s, vnk::test::DiskImage));
            ASSERT_TRUE(s.RunExperiment(nullptr, 60000));
            ASSERT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts().front();
            // The stage as a fresh program has it, the piezo where the image fits its travel.
            g_bStepperReset = 0;
            g_fPiezoX = g_fPiezoY = 0;
        } else {
            ASSERT_NO_FATAL_FAILURE(vnk::test::ChooseSecmAsStarted(s, vnk::test::DiskImage));
        }
        g_bWarnUnsavedData = 1;
        CRoDoc& doc = s.Doc();
        auto* view = dynamic_cast<CRoView*>(s.DocumentWindow()->View());
        ASSERT_NE(view, nullptr);
        const int points = doc.m_nPoints;
        ASSERT_EQ(points > 0, unsavedRun);
        const std::string title = doc.m_strDataTitle;
        Settle(300); // the title and the repaint the run's end asks for
        const QString windowTitle = s.DocumentWindow()->windowTitle();
        const QImage before = vnk::test::WaitForScreen(*view, [](const QImage&) { return true; });
        const auto runRefused = [&] {
            s.Boxes().Clear();
            if (!s.ChooseMenu("Control", "Run Experiment")) return std::vector<std::string>{"?"};
            QElapsedTimer clock;
            clock.start();
            const auto ended = [&] {
                const auto texts = s.Boxes().Texts();
                return !doc.m_bRunning && !texts.empty() && texts.back() == reset;
            };
            while (!ended() && clock.elapsed() < 20000) Settle(50);
            return s.Boxes().Texts();
        };
        const std::vector<std::string> asked = unsavedRun
                                                   ? std::vector<std::string>{overridden, reset}
                                                   : std::vector<std::string>{reset};
        EXPECT_EQ(runRefused(), asked);
        EXPECT_EQ(doc.m_nPoints, points);
        EXPECT_EQ(doc.m_strDataTitle, title);
        EXPECT_EQ(s.DocumentWindow()->windowTitle(), windowTitle);
        const auto asBefore = [&](const QImage& shown) { return DifferingPixels(before, shown); };
        EXPECT_EQ(asBefore(vnk::test::WaitForScreen(
                      *view, [&](const QImage& shown) { return asBefore(shown) == 0; })),
                  0)
            << "pixels of the window changed";
        if (!unsavedRun) { // nothing to override the second time either
            EXPECT_EQ(runRefused(), std::vector<std::string>{reset});
        }
        g_bWarnUnsavedData = 0;
    }
}

} // namespace
