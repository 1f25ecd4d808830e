// The CV simulation set-up across File > Open on the X server's screen: a mechanism typed in
// Sim > Mechanism... and simulated stays the set-up of the window a measured CV file opens
// in, as the Digital Simulation dialog of that window shows it.
#include "GuiSession.h"
#include "ModalScript.h"
#include "ScreenHelpers.h"

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "platform/ui/CTableDialog.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

using vnk::test::Control;
using vnk::test::CvSettings;
using vnk::test::GuiSession;
using vnk::test::ModalScript;

class SimSetupOnScreen : public vnk::test::ScreenTest {};

TEST_F(SimSetupOnScreen, AMeasuredFileOpenedAfterASimulationKeepsTheSetUp)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    const QString measured = files.path() + "/v01_cv.bin"; // a run's CV, no simulation in it
    ASSERT_TRUE(QFile::copy(QStringLiteral(VNK_FIXTURES_DIR "/datafile/v01_cv.bin"), measured));

    GuiSession s({"--redox"});
    ASSERT_TRUE(s.Started()) << s.Error();
    CMainFrame& frame = s.Frame();
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    CvSettings cv;
    cv.initE = cv.highE = "0.4";
    cv.lowE = "-0.4";
    cv.polarity = 0;
    ASSERT_EQ(s.ChooseCv(cv), "");
    CRoDoc& sim = s.Doc();
    // The species and rate values the Conc and Kinetics dialogs would hold (their own tests
    // type them); the mechanism is typed.
    sim.m_afSpeciesConc[1] = 2e-3f;
    sim.m_afSpeciesDiff[1] = sim.m_afSpeciesDiff[2] = 7e-6f;
    sim.m_afReactionK1[1] = 0.3f;
    sim.m_afReactionK2[1] = 0.05f;
    sim.m_afReactionAlpha[1] = 0.4f;
    {
        ModalScript script;
        script.Expect("mechanism", ModalScript::TitleIs("Digital Simulation"), [](QWidget& w) {
            Control<QPlainTextEdit>(w, 349)->setPlainText("A + e = B");
            static_cast<vnk::ui::CTableDialog&>(w).OnOK();
        });
        // The dialog comes from the view's next paint, which a busy machine may hold back
        // past the command's return: held here for certain.
        vnk::test::HeldPaints held(*s.DocumentWindow()->View(), 500);
        ASSERT_TRUE(vnk::test::ChooseSimAndWait(s, "Mechanism...", 30000));
        EXPECT_TRUE(script.Done()) << script.Report();
    }
    ASSERT_TRUE(vnk::test::ChooseSimAndWait(s, "CV Simulate", 60000));
    ASSERT_EQ(sim.m_strDataTitle, "Sim Unsaved");

    {
        ModalScript script;
        script.Expect("open", vnk::test::IsFileDialog, vnk::test::TypeFileName(measured));
        ASSERT_TRUE(s.ChooseMenu("File", "Open..."));
        EXPECT_TRUE(script.Done()) << script.Report();
    }
    vnk::test::Settle(300);
    CRoDoc& opened = s.Doc();
    ASSERT_NE(&opened, &sim) << "the file has a window of its own";
    ASSERT_EQ(opened.m_nDataTechnique, TECH_CV);
    EXPECT_EQ(opened.m_strMechanism, "A + e = B");
    EXPECT_FLOAT_EQ(opened.m_afSpeciesConc[1], 2e-3f);
    EXPECT_FLOAT_EQ(opened.m_afSpeciesDiff[2], 7e-6f);
    EXPECT_FLOAT_EQ(opened.m_afReactionK1[1], 0.3f);
    EXPECT_FLOAT_EQ(opened.m_afReactionK2[1], 0.05f);
    EXPECT_FLOAT_EQ(opened.m_afReactionAlpha[1], 0.4f);

    // The Digital Simulation dialog of the file's window shows the mechanism.
    std::string shown;
    {
        ModalScript script;
        script.Expect("shown", ModalScript::TitleIs("Digital Simulation"), [&](QWidget& w) {
            shown = Control<QPlainTextEdit>(w, 349)->toPlainText().toStdString();
            static_cast<vnk::ui::CTableDialog&>(w).OnCancel();
        });
        ASSERT_TRUE(vnk::test::ChooseSimAndWait(s, "Mechanism...", 30000));
        EXPECT_TRUE(script.Done()) << script.Report();
    }
    EXPECT_EQ(shown, "A + e = B");
    EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts().front();
}

} // namespace
