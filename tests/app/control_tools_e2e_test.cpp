// The Control menu's Step Functions tool against vnk-instrument, and Stripping Control: both
// reached from the menu bar, their dialogs filled by control id.
#include "DialogInput.h"
#include "GuiSession.h"
#include "MenuPath.h"
#include "ModalScript.h"

#include "app/CMainFrame.h"
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "platform/ui/CTableDialog.h"
#include "settings/ProcessGlobals.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using vnk::test::Click;
using vnk::test::Codes;
using vnk::test::Control;
using vnk::test::FramesSince;
using vnk::test::GuiSession;
using vnk::test::MenuAction;
using vnk::test::ModalScript;
using vnk::test::Select;
using vnk::test::TraceEntry;
using vnk::test::Type;

class ControlTools : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(s.Started()) << s.Error(); }

    void Menu(const char* item)
    {
        QAction* a = MenuAction(s.Frame(), "&Control", item);
        ASSERT_TRUE(a) << item;
        ASSERT_TRUE(a->isEnabled()) << item;
        a->trigger();
    }

    // Opens a Control menu item and answers the dialog it shows with act; "" when that
    // dialog came and went, else what went wrong.
    std::string Answer(const char* item, const char* caption,
                       const std::function<void(QWidget&)>& act)
    {
        ModalScript script;
        script.Expect(caption, ModalScript::TitleIs(caption), act);
        Menu(item);
        return script.Done() ? std::string() : script.Report();
    }

    GuiSession s{{"--speed", "20"}};
};

const char* const kStepFunctions = "S&tep Functions...";

} // namespace

TEST_F(ControlTools, StepFunctionsRefusesAWideWindowThenRunsAndStops)
{
    CRoDoc& doc = s.Doc();
    const float oldLevel1 = doc.m_fStepFnLevel1;
    size_t mark = 0;
    std::vector<std::pair<int, std::vector<int>>> refused, run;
    EXPECT_EQ(
        Answer(
            kStepFunctions, "Step Functions",
            [&](QWidget& w) {
                Type(w, 535, "0");
                Type(w, 531, "6.5");
                Type(w, 522, "-6.6");
                Type(w, 536, "0");
                Type(w, 524, "0.5");
                Type(w, 525, "0.5");
                Type(w, 465, "1000");
                s.Boxes().Clear();
                mark = vnk::test::TraceMark(s.Instrument());
                Click(w, 361);
                refused = FramesSince(s.Instrument(), mark);
                EXPECT_EQ(s.Boxes().Texts(),
                          std::vector<std::string>{"Potential window should be less than 13.1 V."});

                // 13.0 V is inside: the sequence goes out and the prompt counts down.
                Type(w, 522, "-6.5");
                mark = vnk::test::TraceMark(s.Instrument());
                // The prompt runs inside the click: a script of its own answers it.
                ModalScript prompt;
                prompt.Ignore(&w); // the dialog stays the active window until the prompt comes up
                prompt.Expect("step prompt", ModalScript::TitleIs("Step Prompt"), [&](QWidget& p) {
                    EXPECT_EQ(Control<QLineEdit>(p, 350)->text().toStdString(), "1000");
                    Click(p, 2); // "&Stop" long before the count is reached
                });
                Click(w, 361); // returns when the prompt has been stopped
                EXPECT_TRUE(prompt.Done()) << prompt.Report();
                run = FramesSince(s.Instrument(), mark);
                EXPECT_TRUE(w.isVisible()) << "the dialog stays open after a run";
                Click(w, 2); // Cancel: the document keeps its values
            }),
        "");
    EXPECT_TRUE(refused.empty()) << "nothing is sent for a refused window";
    // The cell goes off first: the program just started does not know its switch.
    EXPECT_EQ(Codes(run), (std::vector<int>{1, 74, 4, 3, 66, 3, 4}));
    if (run.size() == 7) {
        EXPECT_EQ(run[4].second.size(), 20u);
        EXPECT_EQ(run[4].second[5], 1000); // the step count, low word
        EXPECT_EQ(run[5].second, std::vector<int>{0x8000});
        EXPECT_EQ(run[6].second, std::vector<int>{32768});
    }
    // The abort byte ended the instrument's output between the start and the stop frames.
    bool aborted = false;
    const auto trace = s.Instrument().Trace();
    for (size_t i = mark; i < trace.size(); ++i)
        if (trace[i].kind == "STREAM" || trace[i].kind == "BYTE") aborted = true;
    EXPECT_TRUE(aborted);
    EXPECT_EQ(doc.m_fStepFnLevel1, oldLevel1);

    // OK keeps the values for the next time.
    EXPECT_EQ(Answer(kStepFunctions, "Step Functions",
                     [&](QWidget& w) {
                         EXPECT_EQ(Control<QLineEdit>(w, 531)->text().toStdString(), "0");
                         Type(w, 531, "0.25");
                         Type(w, 465, "7");
                         Click(w, 1);
                     }),
              "");
    EXPECT_EQ(doc.m_fStepFnLevel1, 0.25f);
    EXPECT_EQ(doc.m_fStepFnSegments, 7.0f);
}

TEST_F(ControlTools, StepFunctionsWithTheInstrumentSilentSaysLinkFailed)
{
    ASSERT_TRUE(s.Instrument().Control("mute"));
    size_t mark = 0;
    bool stayed = false;
    EXPECT_EQ(Answer(kStepFunctions, "Step Functions",
                     [&](QWidget& w) {
                         s.Boxes().Clear();
                         mark = vnk::test::TraceMark(s.Instrument());
                         Click(w, 361);
                         EXPECT_EQ(s.Boxes().Texts(), std::vector<std::string>{"Link Failed."});
                         if (!s.Boxes().Requests().empty()) {
                             EXPECT_EQ(s.Boxes().Requests()[0].type & vnk::MB_ICONMASK,
                                       vnk::MB_ICONWARNING);
                         }
                         stayed = w.isVisible();
                         Click(w, 2);
                     }),
              "");
    EXPECT_TRUE(stayed);
    // No prompt came (the script would have seen it), and nothing was started.
    EXPECT_TRUE(Select(s.Instrument().Trace(), "CMD", 66).empty());
    EXPECT_TRUE(FramesSince(s.Instrument(), mark).empty());
}

TEST_F(ControlTools, StepFunctionsGalvanostaticMode)
{
    CRoDoc& doc = s.Doc();
    // Without a galvanostat the box cannot be ticked.
    doc.m_bGalvanostatOption = 0;
    EXPECT_EQ(Answer(kStepFunctions, "Step Functions",
                     [&](QWidget& w) {
                         Click(w, 450);
                         EXPECT_FALSE(Control<QCheckBox>(w, 450)->isChecked());
                         Click(w, 1);
                     }),
              "");
    EXPECT_EQ(doc.m_bStepFnGalvanostatic, 0);

    doc.m_bGalvanostatOption = 1;
    EXPECT_EQ(Answer(kStepFunctions, "Step Functions",
                     [&](QWidget& w) {
                         Type(w, 531, "2.01");
                         s.Boxes().Clear();
                         Click(w, 450); // ticking warns and keeps the tick
                         EXPECT_TRUE(Control<QCheckBox>(w, 450)->isChecked());
                         Click(w, 1); // OK refuses the current and stays open
                         EXPECT_TRUE(w.isVisible());
                         EXPECT_EQ(s.Boxes().Texts(),
                                   (std::vector<std::string>{"Current 1 should be less than 2A.",
                                                             "Current 1 should be less than 2A."}));
                         Type(w, 531, "2");
                         Click(w, 1);
                     }),
              "");
    EXPECT_EQ(doc.m_bStepFnGalvanostatic, 1);
    EXPECT_EQ(doc.m_fStepFnLevel1, 2.0f);

    // The edits' own checks come first.
    EXPECT_EQ(Answer(kStepFunctions, "Step Functions",
                     [&](QWidget& w) {
                         s.Boxes().Clear();
                         Type(w, 524, "0");
                         Click(w, 1);
                         Type(w, 524, "0.0001");
                         Type(w, 465, "0");
                         Click(w, 1);
                         Type(w, 465, "2147483647");
                         Type(w, 536, "0");
                         Click(w, 1);
                     }),
              "");
    EXPECT_EQ(s.Boxes().Texts(),
              (std::vector<std::string>{"Please enter a number between 0.0001 and 100000.",
                                        "Please enter an integer between 1 and 2147483647."}));
    EXPECT_EQ(doc.m_fStepFnSegments, 2147483647.0f);
}

TEST_F(ControlTools, StrippingControlSwitchesTheStrippingForm)
{
    CRoDoc& doc = s.Doc();
    doc.m_nTechnique = TECH_DPV;
    doc.ResetDataState();
    doc.m_nPoints = 100;
    doc.m_strDataTitle = "Run Unsaved";

    // OK without touching the box keeps the data.
    EXPECT_EQ(Answer("Stripping Mo&de...", "Stripping Control",
                     [&](QWidget& w) {
                         EXPECT_EQ(Control<QCheckBox>(w, 322)->text().toStdString(),
                                   "&Purge During Deposition");
                         Type(w, 342, "0");
                         Click(w, 1);
                     }),
              "");
    EXPECT_EQ(doc.m_nPoints, 100);

    EXPECT_EQ(Answer("Stripping Mo&de...", "Stripping Control",
                     [&](QWidget& w) {
                         s.Boxes().Clear();
                         Type(w, 341, "10.01");
                         Click(w, 1);
                         EXPECT_EQ(
                             s.Boxes().Texts(),
                             std::vector<std::string>{"Please enter a number between -10 and 10."});
                         Type(w, 341, "-0.8");
                         Type(w, 342, "30");
                         Click(w, 344);
                         Control<QRadioButton>(w, 202)->click();
                         Control<QRadioButton>(w, 204)->click();
                         Type(w, 1191, "-0.1");
                         Click(w, 1);
                     }),
              "");
    EXPECT_EQ(doc.m_bStripping, 1);
    EXPECT_EQ(doc.m_fDepositionE, -0.8f);
    EXPECT_EQ(doc.m_fDepositionTime, 30.0f);
    EXPECT_EQ(doc.m_bDepositionEOn, 1);
    EXPECT_EQ(doc.m_bQuietEOn, 1);
    EXPECT_EQ(doc.m_fQuietE, -0.1f);
    EXPECT_EQ(doc.m_nPoints, 0);
    EXPECT_EQ(doc.m_strDataTitle, "Empty");
    EXPECT_EQ(doc.m_strTechName, "Differential Pulse Stripping Voltammetry");

    // Potentiometric stripping stays a stripping run from the deposition potential.
    doc.m_nTechnique = TECH_PSA;
    EXPECT_EQ(Answer("Stripping Mo&de...", "Stripping Control",
                     [&](QWidget& w) {
                         Click(w, 344);
                         Control<QRadioButton>(w, 201)->click();
                         Click(w, 1);
                     }),
              "");
    EXPECT_EQ(doc.m_bStripping, 1);
    EXPECT_EQ(doc.m_bDepositionEOn, 1);

    // Cancel changes nothing.
    EXPECT_EQ(Answer("Stripping Mo&de...", "Stripping Control",
                     [&](QWidget& w) {
                         Type(w, 341, "0.5");
                         Click(w, 2);
                     }),
              "");
    EXPECT_EQ(doc.m_fDepositionE, -0.8f);
}
