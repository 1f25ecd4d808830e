/*
 * Provides the timed cell-on prompt and the drop collection prompt. The latter counts elapsed
 * intervals in OnTick, sends a knock for each drop and closes with OK once none remain.
 */
#include "hardware/CellPrompts.h"

#include "link/CInstrumentCommand.h"

using namespace vnk::ui;

CCellOnPromptDlg::CCellOnPromptDlg(QWidget* parent)
    : CTimedPromptDlg(132, "Cell On Prompt", "Cell On Time (sec)", "&Cell Off", parent)
{
}

CDropCollectionDlg::CDropCollectionDlg(QWidget* parent)
    : CRunPromptBase(
          149, "Drop Collection Prompt",
          {{IDC_PROMPT_TIME, "Drops to be collected"}, {IDC_PROMPT_REMAINING, "Drops Remaining"}},
          {{IDC_PROMPT_PAUSE, "&Pause/Resume"}, {IDC_CANCEL, "&End Collection"}}, parent)
{
    CInstrumentCommand defaults;
    m_nModel = defaults.m_nModel;
    SetTimerInterval(kTimerMs);
}

void CDropCollectionDlg::OnStart(uint32_t now)
{
    SetField(IDC_PROMPT_TIME, long(m_nTotal));
    SetField(IDC_PROMPT_REMAINING, long(m_nRemaining));
    m_bPaused = false;
    m_nIntervalsSeen = 0;
    m_dwStart = now;
}

void CDropCollectionDlg::OnTick(uint32_t now)
{
    if (m_bPaused || m_bKnocking) return;
    const uint32_t intervalMs = uint32_t(double(m_fInterval) * 1000);
    if (intervalMs == 0) return;
    // With 1.5 s the interval is 1500 ms, so 3200 ms after the start n is 2. The unsigned
    // difference stays right when the tick count wraps.
    const uint32_t n = (now - m_dwStart) / intervalMs;
    if (n <= m_nIntervalsSeen) return;
    // One drop per tick, however many intervals have passed.
    m_bKnocking = true;
    CInstrumentCommand command;
    command.m_nModel = m_nModel;
    command.Knock();
    m_bKnocking = false;
    --m_nRemaining;
    m_nIntervalsSeen = n;
    if (m_nRemaining <= 0) {
        CloseWith(IDC_OK);
        return;
    }
    SetField(IDC_PROMPT_REMAINING, long(m_nRemaining));
}

void CDropCollectionDlg::OnButton(int id)
{
    if (id != IDC_PROMPT_PAUSE) return;
    m_bPaused = !m_bPaused;
    if (!m_bPaused) {
        // Resuming starts the count afresh, so paused time is not counted and the next drop comes
        // a full interval later. m_nRemaining is kept.
        m_dwStart = Now();
        m_nIntervalsSeen = 0;
    }
}
