/*
 * Turns readings of a millisecond tick counter into whole seconds or completed steps for the
 * prompts. Start must come before the first Tick, which then works from the time elapsed since the
 * start, not from the number of calls.
 */
#include "link/PromptClock.h"

#include <algorithm>

void CPromptCountdown::Start(int32_t remaining, uint32_t now)
{
    m_nRemaining = remaining;
    m_bPaused = false;
    m_nCounted = 0;
    m_dwStart = m_dwLatest = now;
}

bool CPromptCountdown::Tick(uint32_t now)
{
    if (m_bPaused) return false;
    m_dwLatest = now;
    // Unsigned subtraction stays right when the tick counter wraps past zero.
    const uint32_t s = (m_dwLatest - m_dwStart) / 1000;
    if (s <= m_nCounted) return false;
    // A late tick takes off several seconds at once: with 1 counted and 3400 ms elapsed, s is 3
    // and 2 are subtracted, so the remainder can fall below zero.
    m_nRemaining -= int32_t(s - m_nCounted);
    m_nCounted = s;
    return m_nRemaining <= 0;
}

void CPromptCountdown::TogglePause(uint32_t now)
{
    m_bPaused = !m_bPaused;
    if (!m_bPaused) {
        // The part of a second run before the pause is dropped.
        m_dwStart = now;
        m_nCounted = 0;
    }
}

void CPromptCountUp::Start(uint32_t now)
{
    m_nShown = 0;
    m_dwStart = m_dwLatest = now;
}

bool CPromptCountUp::Tick(uint32_t now)
{
    m_dwLatest = now;
    const uint32_t s = (m_dwLatest - m_dwStart) / 1000;
    if (s <= m_nShown) return false;
    m_nShown = s;
    return true;
}

void CStepCountdown::Start(int32_t steps, float t1, float t2, float t3, uint32_t now)
{
    m_nSteps = steps;
    m_fT1 = t1, m_fT2 = t2, m_fT3 = t3;
    const int32_t half = steps / 2;
    // Odd counts end on a T2 step: 5 steps last T1 + 3*T2 + 2*T3.
    if (steps % 2 == 0) m_dTotal = double(t1) + (double(t2) + double(t3)) * steps / 2;
    else m_dTotal = double(t1) + (half + 1) * double(t2) + half * double(t3);
    m_dwStart = m_dwLatest = now;
    m_dwElapsed = 0;
    m_nRemainingSteps = steps;
    m_bStepsChanged = false;
}

bool CStepCountdown::Tick(uint32_t now)
{
    m_dwLatest = now;
    m_dwElapsed = m_dwLatest - m_dwStart;
    const double cycle = 1000.0 * m_fT2 + 1000.0 * m_fT3;
    const double c = std::max(double(m_dwElapsed) - 1000.0 * m_fT1, 0.0);
    const int32_t k = cycle > 0 ? int32_t(c / cycle) : 0;
    const double r = c - k * cycle;
    // With T1=1, T2=2, T3=3 and 4000 ms elapsed, c is 3000, k is 0 and r is 3000, past T2's 2000,
    // so one step is done.
    const int32_t done = 1000.0 * m_fT2 >= r ? 2 * k : 2 * k + 1;
    const int32_t remaining = m_nSteps - done;
    m_bStepsChanged = remaining != m_nRemainingSteps;
    m_nRemainingSteps = remaining;
    return remaining < 1;
}

double CStepCountdown::RemainingTime() const { return m_dTotal - m_dwElapsed / 1000.0; }
