// The Control menu's cell tools against vnk-instrument: Cell with its immediate actions and
// prompts, Open Circuit Potential, Filter Setting, Preconditioning, Rotating Disk Electrode
// and Other, each reached from the menu bar and filled by control id.
#include "DialogInput.h"
#include "GuiSession.h"
#include "MenuPath.h"
#include "ModalScript.h"
#include "platform/Ticks.h"

#include "app/CMainFrame.h"
#include "document/CRoDoc.h"
#include "document/DocCellState.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using vnk::test::Click;
using vnk::test::Codes;
using vnk::test::Control;
using vnk::test::Frames;
using vnk::test::FramesSince;
using vnk::test::GuiSession;
using vnk::test::MenuAction;
using vnk::test::ModalScript;
using vnk::test::Select;
using vnk::test::SetCheck;
using vnk::test::Text;
using vnk::test::TraceEntry;
using vnk::test::Type;

// Picks entry k of a list as the user does.
void Pick(QWidget& w, int id, int k)
{
    // Control can come back null when the id is absent or is not a list. The failure is then
    // recorded and the call returns, so the rest of the test still runs.
    auto* list = Control<QComboBox>(w, id);
    if (!list) {
        ADD_FAILURE() << "no list " << id;
        return;
    }
    list->setCurrentIndex(k);
    // Qt sends activated only when a user chooses an entry, not from setCurrentIndex, so it is
    // emitted by hand for handlers that listen to it.
    Q_EMIT list->activated(k);
}

// gtest builds a new fixture for each test, so each starts with its own session, and no document
// or trace carries over from the test before.
class CellTools : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test touches a frame or
    // instrument that did not start.
    void SetUp() override { ASSERT_TRUE(s.Started()) << s.Error(); }

    // Opens a Control menu item and answers the dialog it shows with act; "" when that
    // dialog came and went, else what went wrong.
    std::string Answer(const char* item, const char* caption,
                       const std::function<void(QWidget&)>& act)
    {
        ModalScript script;
        // The script has to be armed before the trigger: the dialog is modal, so trigger returns
        // only after act has run and closed it.
        script.Expect(caption, ModalScript::TitleIs(caption), act);
        QAction* a = MenuAction(s.Frame(), "&Control", item);
        if (!a || !a->isEnabled()) return std::string("no enabled item ") + item;
        a->trigger();
        return script.Done() ? std::string() : script.Report();
    }

    // Mark notes how far the instrument's trace has come and Since returns the frames after it.
    // Take the mark directly before the click under test, or earlier frames are counted with it.
    size_t Mark() { return vnk::test::TraceMark(s.Instrument()); }
    Frames Since(size_t mark) { return FramesSince(s.Instrument(), mark); }

    // The potential has seven decimals on purpose: the open circuit test reads it back rounded to
    // five, -0.12346.
    GuiSession s{{"--speed", "20", "--resistor", "10000", "--ocp", "-0.1234567"}};
};

const char* const kCell = "&Cell...";

} // namespace

TEST_F(CellTools, CellOnHoldsThePotentialUntilTheCountdownEnds)
{
    size_t mark = 0;
    // Filled inside the dialog's callback before Cancel, so frames that closing the dialog might
    // send are not counted.
    Frames sent;
    EXPECT_EQ(Answer(kCell, "Cell Control",
                     [&](QWidget& w) {
                         // Time 0: nothing happens.
                         Type(w, 351, "0");
                         mark = Mark();
                         Click(w, 352);
                         EXPECT_TRUE(Since(mark).empty());

                         Type(w, 351, "1");
                         Type(w, 326, "0.5");
                         ModalScript prompt;
                         // The Cell Control dialog is still open beneath the prompt. Without this
                         // the inner script would meet a dialog it does not expect.
                         prompt.Ignore(&w);
                         prompt.Expect("cell on prompt", ModalScript::TitleIs("Cell On Prompt"),
                                       [&](QWidget& p) {
                                           EXPECT_EQ(Text(p, 349), "1");
                                           EXPECT_EQ(Text(p, 350), "1");
                                       });
                         mark = Mark();
                         Click(w, 352); // returns when the countdown has closed the prompt
                         EXPECT_TRUE(prompt.Done()) << prompt.Report();
                         sent = Since(mark);
                         Click(w, 2);
                     }),
              "");
    // The cell, whose switch the program just started does not know, goes off, and the scan
    // converter, whose word it does not know either, to 0 V first: the direct cell-on command
    // sets the offset alone.
    ASSERT_EQ(Codes(sent), (std::vector<int>{1, 3, 36, 37, 4}));
    // Entry 1 is the frame with code 3 and entry 4 the one with code 4. Both carry 32768, the
    // middle of the 16-bit range, which stands for 0 V. The code list asserted just before makes
    // these indexes valid.
    EXPECT_EQ(sent[1].second, std::vector<int>{32768});
    EXPECT_EQ(sent[4].second, std::vector<int>{32768});
    // Cancel keeps the document's values.
    EXPECT_EQ(s.Doc().m_nCellOnTime, 10);
}

TEST_F(CellTools, PurgeWithStirTogetherAndTheDropCollection)
{
    size_t mark = 0;
    // Kept apart because each action has its own mark. Both are compared only after the dialog has
    // closed.
    Frames purge, drops;
    EXPECT_EQ(Answer(kCell, "Cell Control",
                     [&](QWidget& w) {
                         Type(w, 324, "1");
                         // Couples stirring to the purge: the one click on 325 then gives 31 and
                         // 33 at the start and 32 and 34 at the end.
                         SetCheck(w, 1205, true);
                         Control<QRadioButton>(w, 201)->click(); // stir line active high
                         {
                             // The block ends this script before the drop script below is set up,
                             // so each prompt is answered by its own script.
                             ModalScript prompt;
                             prompt.Ignore(&w);
                             prompt.Expect("purge prompt", ModalScript::TitleIs("Purge Prompt"),
                                           [](QWidget&) {});
                             mark = Mark();
                             Click(w, 325);
                             EXPECT_TRUE(prompt.Done()) << prompt.Report();
                             purge = Since(mark);
                         }

                         // One drop: one knock, no prompt.
                         Type(w, 335, "1");
                         mark = Mark();
                         Click(w, 337);
                         EXPECT_EQ(Codes(Since(mark)), std::vector<int>{35});

                         // Five drops with an interval of 1 bring up the prompt that a single drop
                         // does not. The knocks are spaced by that interval, which the trace times
                         // check below.
                         Type(w, 335, "5");
                         Type(w, 278, "1");
                         ModalScript dropPrompt;
                         dropPrompt.Ignore(&w);
                         dropPrompt.Expect("drop prompt",
                                           ModalScript::TitleIs("Drop Collection Prompt"),
                                           [](QWidget& p) {
                                               EXPECT_EQ(Text(p, 349), "5");
                                               EXPECT_EQ(Text(p, 350), "4");
                                           });
                         mark = Mark();
                         Click(w, 337);
                         EXPECT_TRUE(dropPrompt.Done()) << dropPrompt.Report();
                         drops = Since(mark);
                         Click(w, 2);
                     }),
              "");
    ASSERT_EQ(Codes(purge), (std::vector<int>{31, 33, 32, 34}));
    // Radio button 201 chose active high, so the stir frame, code 33, carries 1.
    EXPECT_EQ(purge[1].second, std::vector<int>{1}); // the stir level
    EXPECT_EQ(Codes(drops), (std::vector<int>{35, 35, 35, 35, 35}));
    const auto trace = s.Instrument().Trace();
    // This searches the whole trace, so the single knock comes first and the five of the series
    // follow. The last two entries therefore belong to the series, and the size check keeps the
    // index size - 2 in range.
    const auto knocks = Select(trace, "CMD", 35);
    ASSERT_GE(knocks.size(), 5u);
    const double gap = knocks.back().ms - knocks[knocks.size() - 2].ms;
    // The interval typed was 1 s, so the gap should be near 1000 ms. The wide window allows for
    // timer and machine delays.
    EXPECT_GT(gap, 700);
    EXPECT_LT(gap, 1500);
}

TEST_F(CellTools, CellOnWithTheInstrumentSilentSaysLinkFailed)
{
    ASSERT_TRUE(s.Instrument().Control("mute"));
    size_t mark = 0;
    EXPECT_EQ(Answer(kCell, "Cell Control",
                     [&](QWidget& w) {
                         Type(w, 351, "5");
                         // Cleared so that the comparison below sees only the message of this
                         // click.
                         s.Boxes().Clear();
                         mark = Mark();
                         Click(w, 352); // a prompt would be an unexpected dialog of this script
                         EXPECT_EQ(s.Boxes().Texts(), std::vector<std::string>{"Link Failed."});
                         Click(w, 2);
                     }),
              "");
    // The whole trace is searched, not just the part after the click. A working cell-on sends code
    // 37 after 36, so its absence shows the sequence was not carried out.
    EXPECT_TRUE(Select(s.Instrument().Trace(), "CMD", 37).empty());
}

TEST_F(CellTools, CellOkKeepsTheOptionsAndLeavesTheCellInItsBetweenRunsState)
{
    CRoDoc& doc = s.Doc();
    size_t mark = 0;
    EXPECT_EQ(Answer(kCell, "Cell Control",
                     [&](QWidget& w) {
                         SetCheck(w, 1205, true);
                         SetCheck(w, 329, true);
                         SetCheck(w, 322, false);
                         Type(w, 327, "7");
                         // 21 is one past the upper limit. OK must refuse it and leave the dialog
                         // open, since the steps below correct the field and press OK again.
                         Type(w, 334, "21");
                         s.Boxes().Clear();
                         Click(w, 1);
                         EXPECT_EQ(
                             s.Boxes().Texts(),
                             std::vector<std::string>{"Please enter an integer between 0 and 20."});
                         Type(w, 334, "3");
                         // Marked after the refused OK, so only the frames of the accepted one are
                         // compared.
                         mark = Mark();
                         Click(w, 1);
                     }),
              "");
    // Unlike Cancel in the first test, OK writes the typed values to the document.
    EXPECT_EQ(doc.m_nStirTime, 7);
    EXPECT_EQ(doc.m_nDropsBeforeRun, 3);
    // Stir and purge go together: both between-runs options, both switched on.
    EXPECT_EQ(g_bStirBetweenRuns, 1);
    EXPECT_EQ(g_bPurgeBetweenRuns, 1);
    // Stirring, 33, goes out before the purge, 31. The Purge button's own sequence has them the
    // other way round.
    EXPECT_EQ(Codes(Since(mark)), (std::vector<int>{33, 31}));
}

TEST_F(CellTools, StabilizingCapacitorFollowsTheTechniqueInAutomaticMode)
{
    // The three flags are the expected state of radio button 203 after clicking 203, after
    // clicking 204, and after ticking the automatic box 332 again.
    struct Case {
        int technique;
        bool on, off, automatic;
    };
    // Technique 23 obeys both clicks and automatic mode then turns 203 off. Technique 15 keeps 203
    // on even after 204 is clicked. Technique 0 keeps it off even after 203 itself is clicked.
    const Case cases[] = {
        {23, true, false, false}, {15, true, true, true}, {0, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.technique);
        s.Doc().m_nTechnique = c.technique;
        s.Doc().m_bStabCapAuto = 1;
        bool on = false, off = false, automatic = false;
        EXPECT_EQ(Answer(kCell, "Cell Control",
                         [&](QWidget& w) {
                             Control<QRadioButton>(w, 203)->click();
                             on = Control<QRadioButton>(w, 203)->isChecked();
                             Control<QRadioButton>(w, 204)->click();
                             // Reads 203, not the button just clicked: false means that 204 took
                             // effect.
                             off = Control<QRadioButton>(w, 203)->isChecked();
                             // Unticking first makes the next line a real change whatever state
                             // the clicks left the box in, so automatic mode chooses again.
                             SetCheck(w, 332, false);
                             SetCheck(w, 332, true);
                             automatic = Control<QRadioButton>(w, 203)->isChecked();
                             Click(w, 2);
                         }),
                  "");
        EXPECT_EQ(on, c.on);
        EXPECT_EQ(off, c.off);
        EXPECT_EQ(automatic, c.automatic);
    }
}

// The application's cursor as the pump sees it while the command talks to the instrument.
struct CursorWatch {
    bool waited = false, other = false;
    // Installs the watching pump as the object is built and keeps the one it replaces. The lambda
    // holds this, so the object must stay where it is for as long as the pump is installed.
    std::function<void()> previous = vnk::SetMessagePump([this] {
        // overrideCursor is null when no override is set, and that counts as other. Each pump call
        // sets exactly one of the two flags.
        const QCursor* c = QGuiApplication::overrideCursor();
        (c && c->shape() == Qt::WaitCursor ? waited : other) = true;
        // The earlier pump is not called, so this one has to process the events itself, or the
        // window would stand still during the command.
        QCoreApplication::processEvents();
    });
    // Puts the earlier pump back, since the lambda would otherwise be called with a destroyed
    // object.
    ~CursorWatch() { vnk::SetMessagePump(previous); }
};

TEST_F(CellTools, OpenCircuitPotentialShowsFiveDecimals)
{
    std::string shown;
    // Starts as true so that the check below fails if the dialog's callback never runs.
    bool waitAtDialog = true;
    // Created just before the command, so that pump calls made while the session started do not
    // set its flags.
    CursorWatch cursor;
    EXPECT_EQ(Answer("&Open Circuit Potential", "Open Circuit Potential Measurement",
                     [&](QWidget& w) {
                         shown = Text(w, 359);
                         waitAtDialog = QGuiApplication::overrideCursor() != nullptr;
                         Click(w, 1);
                     }),
              "");
    // The wait cursor while the potential is measured, the arrow again for its dialog.
    EXPECT_TRUE(cursor.waited);
    EXPECT_FALSE(cursor.other);
    EXPECT_FALSE(waitAtDialog);
    // The tolerance of 1 mV allows for measuring error. The number of decimals is checked
    // separately.
    EXPECT_NEAR(std::atof(shown.c_str()), -0.1234567, 1e-3);
    // Sign, digit, point and five decimals make eight characters. The fatal check also keeps the
    // index 2 below in range.
    ASSERT_EQ(shown.size(), 8u) << shown; // "-0.12346": five decimals
    EXPECT_EQ(shown[2], '.');

    // Without a link: error 12 and no dialog.
    ASSERT_TRUE(s.Instrument().Control("mute"));
    s.Boxes().Clear();
    // A script with no expectations: a dialog that appeared would be unexpected and keep Done from
    // being true. Answer cannot be used here because it requires a dialog.
    ModalScript none;
    QAction* a = MenuAction(s.Frame(), "&Control", "&Open Circuit Potential");
    ASSERT_TRUE(a);
    a->trigger();
    EXPECT_TRUE(none.Done()) << none.Report();
    EXPECT_EQ(s.Boxes().Texts(), std::vector<std::string>{
                                     "rodoc: Link failed.\n\nCheck that the instrument is switched "
                                     "on and that its cable is connected, then try again. The "
                                     "data shown are kept."});
    // The failed command must take its wait cursor down too, or the application would go on
    // showing it.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(CellTools, FilterSelectionShowsAndCouplesTheConverterFilter)
{
    CRoDoc& doc = s.Doc();
    // The technique, scan rate and sensitivity are fixed before the dialog opens, so that the
    // frequencies shown for the automatic filters are known.
    doc.m_nTechnique = 0;
    doc.m_fScanRate = 0.1f;
    doc.m_nSensitivityIndex = 5;
    for (int& f : doc.m_anFilter) f = 0;
    EXPECT_EQ(Answer("&Filter Setting...", "Filter Selection",
                     [&](QWidget& w) {
                         EXPECT_EQ(Text(w, 314), "150 Hz");
                         EXPECT_EQ(Text(w, 315), "32 Hz");
                         EXPECT_EQ(Text(w, 316), "150 Hz");
                         Pick(w, 317, 4); // fixed potential filter: stored as picked
                         Pick(w, 319, 7);
                         // Pick 4 in list 317 changes the text of 314 from 150 Hz to 1500 Hz at
                         // once, before OK is pressed.
                         EXPECT_EQ(Text(w, 314), "1500 Hz");
                         Click(w, 2);
                     }),
              "");
    EXPECT_EQ(doc.m_anFilter[0], 0) << "Cancel keeps the selections";

    struct Case {
        int sens, pick;
        const char* shown;
        int stored;
    };
    // The converter filter's pick is not stored as it stands: at sensitivity index 8, pick 2 shows
    // None and stores 1, while at index 0, pick 8 shows 32K Hz and stores 2. Pick 4 of the
    // potential filter is stored as 4 in both cases.
    const Case cases[] = {{8, 2, "None", 1}, {0, 8, "32K Hz", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pick);
        doc.m_nSensitivityIndex = c.sens;
        EXPECT_EQ(Answer("&Filter Setting...", "Filter Selection",
                         [&](QWidget& w) {
                             Pick(w, 318, c.pick);
                             EXPECT_EQ(Text(w, 315), c.shown);
                             Pick(w, 317, 4);
                             Click(w, 1);
                         }),
                  "");
        EXPECT_EQ(doc.m_anFilter[1], c.stored);
        EXPECT_EQ(doc.m_anFilter[0], 4);
    }
    // Automatic again stores 0.
    EXPECT_EQ(Answer("&Filter Setting...", "Filter Selection",
                     [&](QWidget& w) {
                         // The last case left 2 stored, so the 0 checked below can only come from
                         // this pick.
                         Pick(w, 318, 0);
                         Click(w, 1);
                     }),
              "");
    EXPECT_EQ(doc.m_anFilter[1], 0);
}

TEST_F(CellTools, PreconditioningRotationAndOtherControls)
{
    CRoDoc& doc = s.Doc();
    // Set beforehand so that the 0 checked at the end shows a change and not merely the starting
    // value.
    doc.m_bPrecond2On = 1;
    EXPECT_EQ(Answer("Preco&nditioning...", "Preconditioning before Run",
                     [&](QWidget& w) {
                         EXPECT_FALSE(Control<QCheckBox>(w, 452)->isEnabled());
                         SetCheck(w, 450, false);
                         // Cleared once for both refusals. Each refused OK adds one message, so
                         // the list also shows the order in which they came.
                         s.Boxes().Clear();
                         Type(w, 487, "6400.5");
                         Click(w, 1);
                         Type(w, 487, "6400");
                         Type(w, 485, "10.5");
                         Click(w, 1);
                         EXPECT_EQ(s.Boxes().Texts(),
                                   (std::vector<std::string>{
                                       "Please enter a number between 0 and 6400.",
                                       "Please enter a number between -10 and 10."}));
                         // Both limits are inclusive: 6400.5 and 10.5 are refused, while exactly
                         // 6400 and 10 are accepted. A float holds these two exactly, so the
                         // stored values can be compared for equality.
                         Type(w, 485, "10");
                         Click(w, 1);
                     }),
              "");
    EXPECT_EQ(doc.m_fPrecondT[0], 6400.0f);
    EXPECT_EQ(doc.m_fPrecondE[0], 10.0f);
    EXPECT_EQ(doc.m_bPrecond2On, 0) << "disabled preconditioning clears electrode 2";

    size_t mark = 0;
    EXPECT_EQ(Answer("Rotating Dis&k Electrode...", "Rotating Disk Electrode Control",
                     [&](QWidget& w) {
                         s.Boxes().Clear();
                         Type(w, 451, "10001");
                         Click(w, 1);
                         EXPECT_EQ(s.Boxes().Texts(),
                                   std::vector<std::string>{
                                       "Please enter a number between 0 and 10000."});
                         Type(w, 451, "2500");
                         SetCheck(w, 454, true);
                         // Marked after the refused 10001, so the single frame found below belongs
                         // to the accepted 2500.
                         mark = Mark();
                         Click(w, 1);
                     }),
              "");
    EXPECT_EQ(doc.m_fRdeRate, 2500.0f);
    EXPECT_EQ(g_bRdeBetweenRuns, 1);
    const Frames rde = Since(mark);
    ASSERT_EQ(Codes(rde), std::vector<int>{84});
    // 32768 is the middle of the word's range, so a set speed must lie above it. The check on the
    // codes ensures that the frame exists.
    EXPECT_GT(rde[0].second.at(0), 32768); // rotating

    EXPECT_EQ(Answer("Other...", "Other Controls",
                     [&](QWidget& w) {
                         // Control ids count only within their own dialog: 450 and 452 here are
                         // the fan options, not the preconditioning boxes used above.
                         SetCheck(w, 450, false);
                         SetCheck(w, 452, true);
                         Control<QRadioButton>(w, 202)->click();
                         Click(w, 1);
                     }),
              "");
    // These settings are process globals and not part of the document, so they are read directly
    // after OK.
    EXPECT_EQ(g_bFanDuringRun, 0);
    EXPECT_EQ(g_bFanBetweenRuns, 1);
    EXPECT_EQ(g_nStaticProtection, 1);
}
