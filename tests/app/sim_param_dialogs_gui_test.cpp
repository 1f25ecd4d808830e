// The parameter dialogs of "Digital Simulation", reached through Sim > Mechanism and the
// dialog's buttons: the scan, the concentrations, the rate constants, the equilibrium and the
// simulation variables, their rows laid out from the mechanism and their edits stored.
#include "DocumentWindow.h"
#include "MenuPath.h"
#include "ModalScript.h"

#include "app/CMainFrame.h"
#include "app/CommandRouter.h"
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "platform/ui/CTableDialog.h"
#include "settings/SettingsGlobals.h"
#include "support/FreshSettings.h"
#include "support/PromptRecorder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using vnk::test::Control;
using vnk::test::FreshSettings;
using vnk::test::MenuAction;
using vnk::test::ModalScript;
using vnk::test::PromptRecorder;

namespace {

using Dialog = vnk::ui::CTableDialog;

// Drives two modal dialogs nested in one another. SetUp puts the document into a known CV state,
// EditMechanism opens dialog 239 from the menu and a parameter dialog from one of its buttons, and
// TearDown puts the set-up back. Inside the callback a test only reads controls into locals and
// types edits; it checks them against the document after both dialogs have closed, when the edits
// have been stored.
class SimParamDialogs : public vnk::test::DocumentWindowTest {
protected:
    void SetUp() override
    {
        OpenWindow([] { g_nDataLengthSetting = 0; }, 800, 600);
        // Taken before anything below changes the document, so that TearDown gives back the set-up
        // the window opened with.
        stored = doc->SimSetupFromDocument();
        storedTechnique = doc->m_nTechnique;
        doc->m_nTechnique = TECH_CV;
        // Values the tests can tell from their own edits: the cyclic voltammetry test expects
        // limits of 0.2 and 0.8, which neither -0.3 nor 0.3 could satisfy.
        doc->m_fInitE = 0.3f, doc->m_fHighE = 0.3f, doc->m_fLowE = -0.3f;
        doc->m_fScanRate = 0.1f;
        doc->m_fSampleInterval2 = 0.001f;
        // Messages recorded while the window opened must not count as the range message that a
        // test looks for later.
        boxes.Clear();
    }
    void TearDown() override
    {
        // The document writes its set-up into the settings file other tests start from.
        doc->TakeSimSetup(stored);
        doc->m_nTechnique = storedTechnique;
        // Comes last because the lines above still use the document.
        DocumentWindowTest::TearDown();
    }

    // Sim > Mechanism with the editor holding `text`; the button `button` of dialog 239 opens
    // the dialog titled `title`, which `act` answers; then dialog 239 is closed with OK.
    void EditMechanism(const char* text, int button, const char* title,
                       const std::function<void(QWidget&)>& act)
    {
        // The inner script lives only inside the step below, so its outcome is copied out here.
        // Should the step never run, innerDone stays false and the last check fails.
        bool innerDone = false;
        std::string innerReport;
        script.Expect("mechanism", ModalScript::TitleIs("Digital Simulation"), [&](QWidget& w) {
            Control<QPlainTextEdit>(w, 349)->setPlainText(text);
            ModalScript inner; // a script's own timer does not fire inside its step
            // Dialog 239 stays open beneath the parameter dialog, so the inner script is told to
            // pass over it.
            inner.Ignore(&w);
            inner.Expect(title, ModalScript::TitleIs(title), [&](QWidget& c) {
                act(c);
                // An OK that the dialog refused leaves it open, and click() below would then never
                // return. ADD_FAILURE records the failure without leaving the function, so the
                // cancel still runs.
                if (c.isVisible()) {
                    ADD_FAILURE() << title << " was left open";
                    static_cast<Dialog&>(c).OnCancel();
                }
            });
            // Blocks until the parameter dialog has closed, which is why the inner script is set
            // up before it and asked for its result after it.
            Control<QPushButton>(w, button)->click();
            innerDone = inner.Done();
            innerReport = inner.Report();
            static_cast<Dialog&>(w).OnOK();
        });
        // Refreshes the enabled state of the menu items, which is checked before the item is
        // triggered.
        frame.Router().UpdateAll();
        QAction* a = MenuAction(frame, "S&im", "&Mechanism...");
        // A failed ASSERT in a helper leaves only the helper, and the calling test goes on. The
        // tests therefore start most of their locals at the value their checks reject.
        ASSERT_TRUE(a && a->isEnabled());
        a->trigger();
        // The dialog may come up after trigger() has returned, so events are processed for up to
        // 50 rounds, ending as soon as the script is done.
        for (int k = 0; k < 50 && !script.Done(); ++k) QApplication::processEvents();
        EXPECT_TRUE(script.Done()) << script.Report();
        EXPECT_TRUE(innerDone) << innerReport;
    }

    vnk::sim::SimSetup stored;
    int32_t storedTechnique = 0;
    // A member, so one test can call EditMechanism more than once, each call adding its own
    // expectation.
    ModalScript script;
};

// Uses isHidden() because it tells whether the control itself was hidden, whereas isVisible() also
// depends on its parents. A control that does not exist counts as not shown.
bool Shown(QWidget& w, int id)
{
    QWidget* c = Control<QWidget>(w, id);
    return c && !c->isHidden();
}

} // namespace

TEST_F(SimParamDialogs, ConcShowsOneRowPerSpeciesAndStoresTheEdits)
{
    std::vector<std::string> labels;
    // Starts as true, so the check for false passes only if the callback has run.
    bool thirdShown = true;
    std::string reaction;
    EditMechanism("A + e = B", 382, "Concentration and Diffusion Coefficients", [&](QWidget& c) {
        labels = {Control<QLabel>(c, 432)->text().toStdString(),
                  Control<QLabel>(c, 431)->text().toStdString()};
        thirdShown = Shown(c, 353);
        reaction = Control<QLabel>(c, 434)->text().toStdString();
        // Fields 350 and 361 belong to the second species, B. Species are counted from 1 in the
        // document's arrays, so the edits are expected at index 2.
        Control<QLineEdit>(c, 350)->setText("0.002");
        Control<QLineEdit>(c, 361)->setText("7e-6");
        static_cast<Dialog&>(c).OnOK();
    });
    EXPECT_EQ(labels, (std::vector<std::string>{"A:", "B:"}));
    EXPECT_FALSE(thirdShown);
    EXPECT_EQ(reaction, "A + e = B ");
    EXPECT_FLOAT_EQ(doc->m_afSpeciesConc[2], 0.002f);
    EXPECT_FLOAT_EQ(doc->m_afSpeciesDiff[2], 7e-6f);
}

TEST_F(SimParamDialogs, ExpParamPutsTheInitialPotentialInsideTheLimits)
{
    std::string segments;
    // A fraction separates cutting off from rounding: 2.9 has to be shown as 2, where rounding
    // would give 3.
    doc->m_fSweepSegments = 2.9f;
    EditMechanism("A + e = B", 379, "Cyclic Voltammetry Simulator Parameters", [&](QWidget& c) {
        segments = Control<QLineEdit>(c, 128)->text().toStdString();
        // Of the three potentials typed, 0.5 lies between the other two, so the limits have to
        // come out as 0.2 and 0.8.
        Control<QLineEdit>(c, 149)->setText("0.5");
        Control<QLineEdit>(c, 150)->setText("0.8");
        Control<QLineEdit>(c, 134)->setText("0.2");
        static_cast<Dialog&>(c).OnOK();
    });
    EXPECT_EQ(segments, "2");
    EXPECT_FLOAT_EQ(doc->m_fLowE, 0.2f);
    EXPECT_FLOAT_EQ(doc->m_fHighE, 0.8f);
    EXPECT_FLOAT_EQ(doc->m_fInitPN, 1.0f);
}

TEST_F(SimParamDialogs, KineticsShowsTheSquareSchemeLinesByKind)
{
    std::vector<std::string> captions;
    bool alphaOnChemical = true, fifthShown = false, sixthShown = true, determinedShown = false;
    EditMechanism("A + e = B\r\nC + e = D\r\nA = C\r\nB = D", 383, "Potentials and Rate Constants",
                  [&](QWidget& c) {
                      captions = {Control<QLabel>(c, 432)->text().toStdString(),
                                  Control<QLabel>(c, 418)->text().toStdString(),
                                  Control<QLabel>(c, 430)->text().toStdString(),
                                  Control<QLabel>(c, 416)->text().toStdString()};
                      alphaOnChemical = Shown(c, 378);
                      fifthShown = Shown(c, 354) || Shown(c, 437);
                      sixthShown = Shown(c, 355);
                      // One visible control of the four is enough. Around the square, the two Eo
                      // values and the equilibrium constant of A = C settle that of B = D, so not
                      // all four lines can be chosen freely.
                      for (int id = 448; id <= 451; ++id) determinedShown |= Shown(c, id);
                      Control<QLineEdit>(c, 349)->setText("0.02");
                      static_cast<Dialog&>(c).OnOK();
                  });
    EXPECT_EQ(captions, (std::vector<std::string>{"ko", "Eo", "kf", "kb"}));
    EXPECT_FALSE(alphaOnChemical);
    EXPECT_TRUE(fifthShown);
    EXPECT_FALSE(sixthShown);
    EXPECT_TRUE(determinedShown); // the cycle fixes one of the four lines
    EXPECT_FLOAT_EQ(doc->m_afReactionK1[1], 0.02f);
}

// The dialog takes the size of the lines it shows: one mechanism line, one row of constants.
TEST_F(SimParamDialogs, KineticsDialogIsSizedToTheLinesItShows)
{
    // A default QSize is invalid, so the ASSERT below stops the test if either dialog was never
    // measured.
    QSize one, four;
    EditMechanism("A + e = B", 383, "Potentials and Rate Constants", [&](QWidget& c) {
        one = c.size();
        static_cast<Dialog&>(c).OnOK();
    });
    EditMechanism("A + e = B\r\nC + e = D\r\nA = C\r\nB = D", 383, "Potentials and Rate Constants",
                  [&](QWidget& c) {
                      four = c.size();
                      static_cast<Dialog&>(c).OnOK();
                  });
    ASSERT_TRUE(one.isValid() && four.isValid());
    // Three more rows of an edit box each make the dialog taller by more than two boxes.
    const int row = QLineEdit().sizeHint().height();
    // Asks for two box heights where three rows were added, which leaves room for style
    // differences: with boxes 25 high, the dialog has to grow by at least 50.
    EXPECT_GE(four.height() - one.height(), 2 * row) << one.height() << " " << four.height();
    EXPECT_LE(four.width(), 1280);
    EXPECT_LE(four.height(), 800);
}

TEST_F(SimParamDialogs, VariablesRefuseATemperatureBelowAbsoluteZero)
{
    bool stayedOpen = false;
    bool resistanceEnabled = true;
    EditMechanism("A + e = B", 442, "Simulation Variables", [&](QWidget& c) {
        resistanceEnabled = Control<QLineEdit>(c, 351)->isEnabled();
        Control<QLineEdit>(c, 438)->setText("-300");
        // OnOK returns false when it refuses the input. -300 is below -273.15 degrees Celsius, so
        // the dialog has to stay open, and the same dialog then takes 30 and closes.
        stayedOpen = !static_cast<Dialog&>(c).OnOK();
        Control<QLineEdit>(c, 438)->setText("30");
        Control<QLineEdit>(c, 352)->setText("2.5");
        static_cast<Dialog&>(c).OnOK();
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_FALSE(resistanceEnabled);
    EXPECT_FALSE(boxes.Texts().empty()); // the range message
    EXPECT_FLOAT_EQ(doc->m_fSimTemperature, 30.0f);
    EXPECT_FLOAT_EQ(doc->m_fSimCapacitance, 2.5f);
}

TEST_F(SimParamDialogs, EquilibriumShowsTheComputedConcentrationsReadOnly)
{
    // Gives A, species 1, a concentration for the equilibrium to start from.
    doc->m_afSpeciesConc[1] = 1e-3f;
    bool editable = true;
    std::string shownA;
    EditMechanism("A + e = B", 439, "Concentration at Equilibrium", [&](QWidget& c) {
        // Read-only means disabled here, so isEnabled() is what is asked. Of the concentration,
        // only that some text is shown is checked, not its value.
        editable = Control<QLineEdit>(c, 349)->isEnabled();
        shownA = Control<QLineEdit>(c, 349)->text().toStdString();
        static_cast<Dialog&>(c).OnOK();
    });
    EXPECT_FALSE(editable);
    EXPECT_FALSE(shownA.empty());
}

// The probe approach curve: CV Simulate computes the theory, CV Fitting fits it, both after
// dialog 827.
TEST_F(SimParamDialogs, ApproachTheoryAndItsFitThroughTheSimMenu)
{
    doc->m_nTechnique = TECH_PAC;
    auto trigger = [&](const char* item) {
        frame.Router().UpdateAll();
        QAction* a = MenuAction(frame, "S&im", item);
        ASSERT_TRUE(a && a->isEnabled()) << item;
        a->trigger();
        for (int k = 0; k < 20; ++k) QApplication::processEvents();
    };
    script.Expect("theory", ModalScript::TitleIs("Probe Approach Curve Simulation and Fitting"),
                  [](QWidget& w) {
                      Control<QCheckBox>(w, 438)->setChecked(true);
                      Control<QLineEdit>(w, 1047)->setText("10");
                      static_cast<Dialog&>(w).OnOK();
                  });
    trigger("CV &Simulate");
    EXPECT_TRUE(script.Done()) << script.Report();
    ASSERT_EQ(doc->m_nPoints, 1000);
    EXPECT_EQ(doc->m_strDataTitle, "Sim Unsaved");
    EXPECT_EQ(doc->m_pfX[0], 0.0f);
    EXPECT_FLOAT_EQ(doc->m_pfX[999], 9.99f);
    EXPECT_NEAR(doc->m_pfY[100], 0.4983, 1e-4); // L = 1 over an insulator, RG 10
    EXPECT_EQ(doc->m_anDataInfo[4], 1);

    script.Expect("fit", ModalScript::TitleIs("Probe Approach Curve Simulation and Fitting"),
                  [](QWidget& w) { static_cast<Dialog&>(w).OnOK(); });
    trigger("CV &Fitting");
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_EQ(doc->m_anDataInfo[5], 1);
    EXPECT_EQ(doc->m_nPoints, 1000);
    EXPECT_NEAR(doc->m_pfY[1100], doc->m_pfY[100], 1e-5); // the theory fits its own curve
    EXPECT_TRUE(boxes.Texts().empty());

    trigger("CV &Fitting"); // a fit result is not fitted again
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Can not fit fitted data."});
}
