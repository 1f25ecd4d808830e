/*
 * Drives each prompt by one pattern: the constructor hands the base class a template id, a
 * caption, the fields and the buttons; OnStart fills the fields from the public values and starts
 * a clock; OnTick advances that clock and rewrites what changed. The values must be set before the
 * start, because OnStart passes them on to the clock. Timed and repetitive prompts count down and
 * can pause, series prompts count up, and the step prompt closes itself when its clock finishes.
 * The trigger wait adds serial traffic to the series prompt and can also be closed by the
 * instrument.
 */
#include "link/ui/RunPrompts.h"

#include "link/InstrumentCommand.h"
#include "link/InstrumentProtocol.h"
#include "link/LinkFrame.h"

#include <cstdio>

using namespace vnk::ui;

namespace {
// Rounds to one decimal for display, so 12.34 becomes "12.3". snprintf is bounded by the buffer,
// so a huge value is cut short instead of overrunning it.
std::string OneDecimal(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}
} // namespace

// ---- delay and stir ----

CTimedPromptDlg::CTimedPromptDlg(int templateId, const char* caption, const char* timeLabel,
                                 const char* endText, QWidget* parent)
    : CRunPromptBase(templateId, caption,
                     {{IDC_PROMPT_TIME, timeLabel}, {IDC_PROMPT_REMAINING, "Remaining Time (s):"}},
                     {{IDC_PROMPT_PAUSE, "&Pause/Resume"}, {IDC_CANCEL, endText}}, parent)
{
}

// The clock starts from m_nRemaining, not m_nTime, so the two may differ: with 60 and 20 the
// prompt shows a time of 60 and counts down from 20. A caller that sets only m_nTime starts at 0
// remaining.
void CTimedPromptDlg::OnStart(uint32_t now)
{
    SetField(IDC_PROMPT_TIME, m_nTime);
    SetField(IDC_PROMPT_REMAINING, m_nRemaining);
    m_clock.Start(m_nRemaining, now);
}

void CTimedPromptDlg::OnTick(uint32_t now)
{
    TickCountdown(m_clock, m_nRemaining, IDC_PROMPT_REMAINING, now);
}

// A button handler receives no time, so the moment of the pause comes from Now(). Other ids are
// ignored here.
void CTimedPromptDlg::OnButton(int id)
{
    if (id == IDC_PROMPT_PAUSE) m_clock.TogglePause(Now());
}

CDelayPromptDlg::CDelayPromptDlg(QWidget* parent)
    : CTimedPromptDlg(146, "Delay Prompt", "Delay Time (s):", "&End Delay", parent)
{
}

CStirPromptDlg::CStirPromptDlg(QWidget* parent)
    : CTimedPromptDlg(248, "Stir Prompt", "Stir Time (s):", "&End Stir", parent)
{
}

CPurgePromptDlg::CPurgePromptDlg(QWidget* parent)
    : CTimedPromptDlg(226, "Purge Prompt", "Purge Time (sec)", "&End Purge", parent)
{
}

// ---- repetitive runs ----

CRepetitiveRunPromptDlg::CRepetitiveRunPromptDlg(QWidget* parent)
    : CRunPromptBase(
          170, "Repetitive Run Prompt",
          {{IDC_PROMPT_RUN_NEXT, "Next Run Number:"},
           {IDC_PROMPT_RUN_TOTAL, "Total Run Number:"},
           {IDC_PROMPT_BASE_FILE, "Base Filename:"},
           {IDC_PROMPT_INTERVAL, "Time Interval (s):"},
           {IDC_PROMPT_REMAINING_RUN, "Remaining Time (s):"}},
          {{IDC_PROMPT_PAUSE, "&Pause/Resume"}, {IDC_OK, "&Next Run"}, {IDC_CANCEL, "&End Run"}},
          parent)
{
}

// As in the timed prompts, the countdown begins at m_nRemaining; m_nInterval is only displayed.
void CRepetitiveRunPromptDlg::OnStart(uint32_t now)
{
    SetField(IDC_PROMPT_RUN_NEXT, m_nNextRun);
    SetField(IDC_PROMPT_RUN_TOTAL, m_nTotalRuns);
    SetField(IDC_PROMPT_BASE_FILE, m_strBaseFile);
    SetField(IDC_PROMPT_INTERVAL, m_nInterval);
    SetField(IDC_PROMPT_REMAINING_RUN, m_nRemaining);
    m_clock.Start(m_nRemaining, now);
}

void CRepetitiveRunPromptDlg::OnTick(uint32_t now)
{
    TickCountdown(m_clock, m_nRemaining, IDC_PROMPT_REMAINING_RUN, now);
}

void CRepetitiveRunPromptDlg::OnButton(int id)
{
    if (id == IDC_PROMPT_PAUSE) m_clock.TogglePause(Now());
}

// ---- run prompt and trigger wait ----

CSeriesWaitDlg::CSeriesWaitDlg(int templateId, const char* caption, const char* okText,
                               QWidget* parent)
    : CRunPromptBase(templateId, caption,
                     {{IDC_PROMPT_RUN_NEXT, "Next Run Number:"},
                      {IDC_PROMPT_RUN_TOTAL, "Total Run Number:"},
                      {IDC_PROMPT_BASE_FILE, "Base Filename:"},
                      {IDC_PROMPT_INTERVAL, "Time Elapsed (s):"}},
                     {{IDC_OK, okText}, {IDC_CANCEL, "&End Run"}}, parent)
{
}

void CSeriesWaitDlg::OnStart(uint32_t now)
{
    SetField(IDC_PROMPT_RUN_NEXT, m_nNextRun);
    SetField(IDC_PROMPT_RUN_TOTAL, m_nTotalRuns);
    SetField(IDC_PROMPT_BASE_FILE, m_strBaseFile);
    SetField(IDC_PROMPT_INTERVAL, 0L);
    m_clock.Start(now);
}

// The field is rewritten only when Tick reports a change, and the number shown is the one
// Elapsed() returns.
void CSeriesWaitDlg::OnTick(uint32_t now)
{
    if (m_clock.Tick(now)) SetField(IDC_PROMPT_INTERVAL, long(m_clock.Shown()));
}

CRunPromptDlg::CRunPromptDlg(QWidget* parent) : CSeriesWaitDlg(171, "Run Prompt", "&Ready", parent)
{
}

// m_nModel is copied from m_link, which works because m_link is declared before it in the class.
// Swapping the two declarations would read the link before it is constructed.
CTriggerWaitDlg::CTriggerWaitDlg(QWidget* parent)
    : CSeriesWaitDlg(330, "Run External Trigger Waiting", "&Resume", parent),
      m_nModel(m_link.m_nModel)
{
}

// The leading :: reaches the free function; without it the name would resolve to this one-argument
// member.
void CTriggerWaitDlg::SendWord(int32_t word) { ::SendWord(m_link, word); }

void CTriggerWaitDlg::SendCommand(unsigned code)
{
    // The outcome is left in m_bLinked, the only sign of a failed handshake, since nothing is
    // returned. No word goes out without an answer.
    m_bLinked = HandshakeRetrying(m_link, m_nModel);
    if (!m_bLinked) return;
    SendWord(int32_t(code));
    if (code == kCmdWaitTrigger) SendWord(0);
}

void CTriggerWaitDlg::OnTick(uint32_t now)
{
    // Every byte queued is taken; the instrument's trigger report is a 0.
    for (int b = m_link.ReadByteNoWait(); b >= 0; b = m_link.ReadByteNoWait()) {
        // The report is itself 0, so the loop tests for b >= 0 and takes only a negative result as
        // an empty queue. Bytes with other values are dropped.
        if (b == vnk::protocol::kTriggerArrived) {
            CloseWith(IDC_OK);
            return;
        }
    }
    CSeriesWaitDlg::OnTick(now);
}

void CTriggerWaitDlg::OnOK()
{
    // The abort goes out only on this path. A trigger closes the prompt with the same IDC_OK, so
    // the result alone does not tell the two apart.
    m_link.WriteAbort();
    CloseWith(IDC_OK);
}

// ---- step functions ----

CStepPromptDlg::CStepPromptDlg(QWidget* parent)
    : CRunPromptBase(247, "Step Prompt",
                     {{IDC_PROMPT_TIME, "Steps Done:"},
                      {IDC_PROMPT_REMAINING, "Remaining Steps:"},
                      {IDC_PROMPT_STEP_TIME, "Remaining Time (s):"}},
                     {{IDC_CANCEL, "&Stop"}}, parent)
{
}

void CStepPromptDlg::OnStart(uint32_t now)
{
    // The clock must start before the fields are filled, because TotalTime() is read from it
    // below.
    m_clock.Start(m_nSteps, m_fT1, m_fT2, m_fT3, now);
    SetField(IDC_PROMPT_TIME, 0L);
    SetField(IDC_PROMPT_REMAINING, long(m_nSteps));
    SetField(IDC_PROMPT_STEP_TIME, OneDecimal(m_clock.TotalTime()));
}

void CStepPromptDlg::OnTick(uint32_t now)
{
    // The finishing tick closes the prompt at once and leaves the fields at their previous values.
    if (m_clock.Tick(now)) {
        CloseWith(IDC_OK);
        return;
    }
    SetField(IDC_PROMPT_STEP_TIME, OneDecimal(m_clock.RemainingTime()));
    if (m_clock.StepsChanged()) {
        SetField(IDC_PROMPT_TIME, long(m_clock.StepsDone()));
        SetField(IDC_PROMPT_REMAINING, long(m_clock.RemainingSteps()));
    }
}
