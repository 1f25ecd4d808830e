#include "PauseClock.h"

#include "link/InstrumentProtocol.h"

using namespace vnk::protocol;

void PauseClock::OnHostByte(uint8_t byte)
{
    if (byte == kPause) m_paused = true;
    if (byte == kResume) m_paused = false;
}

bool PauseClock::Running(double clockS, double& t, bool held)
{
    if (m_paused || held) {
        if (m_holdStart < 0) m_holdStart = clockS;
        return false;
    }
    if (m_holdStart >= 0) {
        m_held += clockS - m_holdStart;
        m_holdStart = -1;
    }
    t = clockS - m_held;
    return true;
}
