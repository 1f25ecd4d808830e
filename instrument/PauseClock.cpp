/*
 * Steps a pausable stream on a clock that leaves out the time it spent paused or held.
 */
#include "PauseClock.h"

#include "link/InstrumentProtocol.h"

using namespace vnk::protocol;

void PauseClock::OnHostByte(uint8_t byte)
{
    if (byte == kPause) m_paused = true;
    if (byte == kResume) m_paused = false;
}

bool PausableStream::OnHostByte(InstrumentSession&, uint8_t byte)
{
    if (byte == kAbort) return false;
    m_clock.OnHostByte(byte);
    return true;
}

bool PausableStream::Step(InstrumentSession& s, double clockS)
{
    double t = 0;
    // While paused this returns true without calling StepAt, so the stream stays alive.
    return !m_clock.Running(clockS, t) || StepAt(s, t);
}

bool PauseClock::Running(double clockS, double& t, bool held)
{
    if (m_paused || held) {
        if (m_holdStart < 0) m_holdStart = clockS;
        return false;
    }
    if (m_holdStart >= 0) {
        // Held from 3 s to 5 s, m_held becomes 2, so clockS 6 gives t = 4.
        m_held += clockS - m_holdStart;
        m_holdStart = -1;
    }
    t = clockS - m_held;
    return true;
}
