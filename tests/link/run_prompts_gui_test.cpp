// The run-time prompt dialogs: their fields and buttons, closing on the countdown, the step
// countdown, and the trigger wait against the in-process instrument.
#include "link/InstrumentProtocol.h"
#include "link/ui/RunPrompts.h"
#include "platform/Ticks.h"
#include "support/LoopbackInstrument.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using vnk::test::Select;

// Finds a control by its numeric ID through the object name "ctl_<id>". An ID the dialog lacks
// gives nullptr, and the callers dereference the result unchecked.
QPushButton* ButtonOf(QWidget& dlg, int id)
{
    return dlg.findChild<QPushButton*>(QString("ctl_%1").arg(id));
}

TEST(RunPrompts, DelayPromptCountsDownAndClosesWithOk)
{
    CDelayPromptDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), "Delay Prompt");
    EXPECT_EQ(ButtonOf(dlg, 2)->text(), "&End Delay");
    EXPECT_EQ(ButtonOf(dlg, 307)->text(), "&Pause/Resume");
    EXPECT_TRUE(ButtonOf(dlg, 1)->isHidden());
    uint32_t now = 1000;
    // The dialog reads the test's variable by reference, so each assignment to now moves its
    // clock. Press takes no time of its own, which is why now must be set before it.
    dlg.SetClock([&] { return now; });
    dlg.m_nTime = dlg.m_nRemaining = 3;
    dlg.Begin();
    EXPECT_EQ(dlg.FieldText(349), "3");
    EXPECT_TRUE(dlg.FieldEdit(350)->isReadOnly());
    dlg.Tick(now = 2100);
    EXPECT_EQ(dlg.FieldText(350), "2");
    dlg.Press(307); // pause
    dlg.Tick(now = 60000);
    EXPECT_EQ(dlg.FieldText(350), "2");
    dlg.Press(307); // resume
    // Two seconds after the resume at 60000 take the remaining 2 to 0. The dialog then ends with
    // 1, the OK result, although its OK button is hidden.
    dlg.Tick(now = 62000);
    EXPECT_EQ(dlg.result(), 1);
    EXPECT_EQ(dlg.m_nRemaining, 0);
}

TEST(RunPrompts, ButtonsAndCaptionsOfEachPrompt)
{
    CStirPromptDlg stir;
    CRepetitiveRunPromptDlg repetitive;
    CRunPromptDlg run;
    CTriggerWaitDlg trigger;
    CStepPromptDlg step;
    struct Case {
        QWidget* dlg;
        const char* caption;
        const char* ok; // nullptr: no OK button
        const char* cancel;
    };
    const Case cases[] = {
        {&stir, "Stir Prompt", nullptr, "&End Stir"},
        {&repetitive, "Repetitive Run Prompt", "&Next Run", "&End Run"},
        {&run, "Run Prompt", "&Ready", "&End Run"},
        {&trigger, "Run External Trigger Waiting", "&Resume", "&End Run"},
        {&step, "Step Prompt", nullptr, "&Stop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(c.dlg->windowTitle(), c.caption);
        // isHidden tells a button that was hidden on purpose; isVisible would also be false for a
        // button whose dialog is not on screen.
        EXPECT_EQ(ButtonOf(*c.dlg, 1)->isHidden(), c.ok == nullptr);
        if (c.ok) {
            EXPECT_EQ(ButtonOf(*c.dlg, 1)->text(), c.ok);
        }
        EXPECT_EQ(ButtonOf(*c.dlg, 2)->text(), c.cancel);
    }
    // Cancel ends with 2, so a caller can tell it from 0, a dialog still open, and from 1.
    ButtonOf(run, 2)->click();
    EXPECT_EQ(run.result(), 2);
}

TEST(RunPrompts, StepPromptShowsTotalAndClosesAfterTheLastStep)
{
    CStepPromptDlg dlg;
    uint32_t now = 0;
    dlg.SetClock([&] { return now; });
    dlg.m_nSteps = 3;
    dlg.m_fT1 = 1, dlg.m_fT2 = 2, dlg.m_fT3 = 3;
    dlg.Begin();
    EXPECT_EQ(dlg.FieldText(353), "8.0");
    EXPECT_EQ(dlg.FieldText(350), "3");
    // At 3.5 s the first step is over, as it ended at 1 + 2 = 3 s. That leaves two steps and 8.0 -
    // 3.5 = 4.5 s.
    dlg.Tick(now = 3500);
    EXPECT_EQ(dlg.FieldText(349), "1");
    EXPECT_EQ(dlg.FieldText(350), "2");
    EXPECT_EQ(dlg.FieldText(353), "4.5");
    dlg.Tick(now = 8100);
    EXPECT_EQ(dlg.result(), 1);
}

TEST(RunPrompts, TriggerWaitEndsOnTheInstrumentsZeroByte)
{
    vnk::test::LoopbackInstrument instrument;
    CTriggerWaitDlg dlg;
    dlg.m_nModel = vnk::protocol::kModelClosedLoopProbe;
    dlg.SendCommand(101);
    ASSERT_EQ(dlg.m_bLinked, 1);
    dlg.Begin();
    // The STREAM entry shows that the instrument has taken the command and is waiting, so the
    // frame can be looked up in the trace without racing it.
    ASSERT_TRUE(instrument.WaitFor(
        [](const vnk::test::TraceEntry& e) { return e.kind == "STREAM"; }, 30000))
        << "the trigger wait did not start within 30 s";
    const auto frames = Select(instrument.Trace(), "CMD", 101);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].Int("count"), 0);
    // With no trigger given yet, a tick must find no byte and return with the dialog open.
    dlg.Tick(dlg.Now());
    EXPECT_EQ(dlg.result(), 0) << "still waiting";
    ASSERT_TRUE(instrument.Control("trigger"));
    const uint32_t t0 = vnk::GetTickCount();
    // The test drives the ticks itself until the zero byte is read. The 30 s limit turns a lost
    // byte into a failed check instead of a hang.
    while (dlg.result() == 0 && vnk::GetTickCount() - t0 < 30000) {
        vnk::Sleep(10);
        dlg.Tick(dlg.Now());
    }
    EXPECT_EQ(dlg.result(), 1);
}

TEST(RunPrompts, TriggerWaitResumeSendsTheAbortByte)
{
    vnk::test::LoopbackInstrument instrument;
    CTriggerWaitDlg dlg;
    dlg.m_nModel = vnk::protocol::kModelClosedLoopProbe;
    dlg.SendCommand(101);
    dlg.Begin();
    ButtonOf(dlg, 1)->click();
    EXPECT_EQ(dlg.result(), 1);
    // Resume and a real trigger both end with 1, so the result alone does not show that the
    // instrument was released. The trace must also hold the abort byte, 1B hex, received during
    // the wait.
    EXPECT_TRUE(instrument.WaitFor(
        [](const vnk::test::TraceEntry& e) { return e.kind == "STREAM" && e.Field("rx") == "1B"; },
        30000))
        << "no abort byte reached the trigger wait within 30 s";
}

} // namespace
