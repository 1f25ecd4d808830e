// The sampling scheme as a person runs it on vnk-instrument: with the Oriental windows option
// the chooser's last row selects it, its dialog follows, Control > Run Experiment acquires the
// points, and they become the present data, drawn in the view.
#include "GuiSession.h"
#include "MenuPath.h"
#include "ModalScript.h"

#include "app/CMainFrame.h"

#include "document/CRoDoc.h"
#include "document/CommandIds.h"
#include "document/TechniqueId.h"
#include "document/ui/CTechniqueDlg.h"
#include "settings/SettingsGlobals.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <gtest/gtest.h>

namespace {

using vnk::test::Control;
using vnk::test::GuiSession;
using vnk::test::InkedPixels;
using vnk::test::ModalScript;
using vnk::test::Select;

// The number of points typed in the dialog, 1024, is followed all the way through: into the
// document's parameters, into the start command the instrument receives, and into the count of
// points acquired.
TEST(SamplingSchemeByMenu, ChosenSetRunAndShown)
{
    GuiSession s({"--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    // Set before the chooser opens, since the sampling scheme's row is there only with this
    // option.
    g_bOrientalWindows = 1;
    g_bRunNow = 0;
    {
        ModalScript script;
        // The chooser is recognised by its list, control 1120, rather than by its title.
        script.Expect(
            "chooser", [](QWidget& w) { return Control<QListWidget>(w, 1120) != nullptr; },
            [](QWidget& w) {
                Control<QListWidget>(w, 1120)->setCurrentRow(
                    CTechniqueDlg::RowOfTechnique(TECH_SMPL));
                Control<QAbstractButton>(w, 1)->click();
            });
        // Both dialogs are expected before the menu item is triggered, because accepting the
        // chooser brings up this one within the same command.
        script.Expect("sampling scheme", ModalScript::TitleIs("Sampling Scheme Parameters"),
                      [](QWidget& w) {
                          Control<QLineEdit>(w, 1530)->setText("1024");
                          Control<QLineEdit>(w, 138)->setText("1e-05");
                          Control<QLineEdit>(w, 1529)->setText("1000");
                          Control<QLineEdit>(w, 154)->setText("0.05");
                          Control<QCheckBox>(w, 1531)->setChecked(false);
                          Control<QAbstractButton>(w, 1)->click();
                      });
        QAction* technique = vnk::test::MenuAction(s.Frame(), "&Setup", "&Technique...");
        ASSERT_TRUE(technique);
        technique->trigger();
        ASSERT_TRUE(script.Done()) << script.Report();
    }
    CRoDoc& doc = s.Doc();
    ASSERT_EQ(doc.m_nTechnique, TECH_SMPL);
    EXPECT_EQ(doc.m_nFirstStepPoints, 1024);

    ASSERT_TRUE(s.RunExperiment(nullptr, 20000));
    EXPECT_EQ(doc.m_nPoints, 1024);
    EXPECT_GT(InkedPixels(s.ViewImage()), 0);
    // Exactly one start command may appear in the trace; a second would mean that the run was
    // started twice.
    const auto starts = Select(s.Instrument().Trace(), "CMD", 99);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].Words()[7], 1024);
    EXPECT_EQ(starts[0].Words()[9], 64792);
    // The option is a global that outlives this session, so it is put back for whatever runs next
    // in the process.
    g_bOrientalWindows = 0;
}

} // namespace
