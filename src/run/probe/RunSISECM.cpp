// Surface-interrogation SECM: a substrate phase, a wait (a delay, the user's Run, or the
// open-circuit potential reaching a level), then a probe phase; each phase a sweep or a
// step sequence of its own (SisecmPhase.cpp). The substrate's points wait in the upper half
// of the arrays while the probe runs, and both sets end up one behind the other: the
// substrate's m_nPoints, then the probe's m_nAuxPoints (the data set's second count).
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/InstrumentProtocol.h"
#include "link/LinkState.h"
#include "platform/DrawSurface.h"
#include "platform/Prompt.h"
#include "platform/Ticks.h"
#include "run/TimedPhase.h"
#include "run/probe/SisecmPhase.h"
#include "settings/SettingsGlobals.h"

#include <algorithm>
#include <cstdio>
#include <vector>

using sisecm::End;

// The open-circuit potential read on the substrate's potential input (50000 readings).
bool CRunEngine::ReadSubstrateOcp(float& volts)
{
    m_wAdcChannel = 3;
    m_wSampleCount = 50000;
    SendCommand(kCmdAdcSum);
    double sum = 0;
    if (!ReadAdcSumReply(sum)) return false;
    volts = static_cast<float>(
        -(((sum / 50000 - 32768) * m_fAdcRange1 / 32768 - m_fAdcOffset1) / m_fAdcGain1));
    return true;
}

// The wait between the phases; false when a stop (or a silent instrument) ends the run.
bool CRunEngine::WaitBetweenSisecmPhases(DC* dc, int action)
{
    char text[160];
    if (action == sisecm::kDelay) {
        if (m_fDelayTime == 0) return true;
        const float delay = m_fDelayTime;
        return TimedPhase(*this, delay, [&](float elapsed) {
                   std::snprintf(text, sizeof text,
                                 "Delay Time = %.1fs   Remaining Time = %.1fs        ",
                                 double(delay), double(delay) - elapsed);
                   StatusLine(dc, m_nStatusY2, text);
                   return false;
               }) == 0;
    }
    if (action == sisecm::kManual) {
        StatusLine(dc, m_nStatusY2, "Click Run to Start the Next Run ...        ");
        const SkippableWait wait;
        for (;;) {
            PumpMessages();
            if (g_bSkipWaitRequest) {
                g_bSkipWaitRequest = 0;
                return true;
            }
            if (g_bStopRequest) {
                m_bStopped = 1;
                return false;
            }
            vnk::Sleep(1);
        }
    }
    // The open-circuit potential: the first reading sets the side the level is crossed from.
    float first = 0, now = 0;
    if (!ReadSubstrateOcp(first)) return false;
    SetSwitch93(0);
    const uint32_t start = vnk::GetTickCount();
    const float level = m_fTolerance;
    const SkippableWait wait;
    for (;;) {
        if (!ReadSubstrateOcp(now)) return false;
        // A first reading right at the level starts the probe at once.
        const bool reached =
            first == level || (first > level && now <= level) || (first < level && now >= level);
        if (reached) break;
        std::snprintf(
            text, sizeof text,
            "Start when OCP reaches %.3fV.  Time elapsed = %.1fs,  OCP Reading = %.3fV        ",
            double(level), (vnk::GetTickCount() - start) / 1000.0, double(now));
        StatusLine(dc, m_nStatusY2, text);
        vnk::Sleep(1);
        PumpMessages();
        if (g_bSkipWaitRequest) {
            g_bSkipWaitRequest = 0;
            break;
        }
        if (g_bStopRequest) {
            m_bStopped = 1;
            return false;
        }
    }
    SetSwitch94(0);
    return true;
}

// Substrate points at 0 .. N1 - 1, probe points (when there are any) right behind them.
void CRunEngine::ArrangeSisecmData(int substratePoints, int probePoints)
{
    const int half = m_nDataLength / 2, n1 = substratePoints;
    // The substrate's set goes through a copy: behind it the probe's may reach into the upper
    // half where the substrate's waited.
    const std::vector<float> x(m_pfX + half, m_pfX + half + n1), y(m_pfY + half, m_pfY + half + n1);
    if (probePoints > 0) {
        std::copy_backward(m_pfX, m_pfX + probePoints, m_pfX + n1 + probePoints);
        std::copy_backward(m_pfY, m_pfY + probePoints, m_pfY + n1 + probePoints);
    }
    std::copy(x.begin(), x.end(), m_pfX);
    std::copy(y.begin(), y.end(), m_pfY);
    m_nPoints = n1;
    m_nAuxPoints = probePoints;
}

void CRunEngine::RunSISECM(DC* dc)
{
    const int action = m_nPositioner;
    const float cycles = m_fCycles;
    m_fValueXferTime = g_bFastBaud == 1 ? 0.0001f : 0.0006f;
    m_nAuxPoints = 0;
    if (g_nTriggerMode == 1 && m_bExtTrigger) m_wTriggerMode = 2;
    // Refused before anything is measured: the last run stays as it was.
    if ((m_fSweepRate[0] > 0.5 || m_fSweepRate[1] > 0.5) && g_bFastBaud == 0) {
        m_bRunRefused = 1;
        vnk::Prompt::MessageBox("Fast Com Port Speed is required for scan rate > 0.5V/s.", "Error",
                                vnk::MB_OK);
        return;
    }
    // The substrate's sweep or step choice: m_nScanDirection becomes each phase's direction.
    const sisecm::Phase substrate = sisecm::SubstratePhase(*this, m_nScanDirection);
    const End first = sisecm::RunPhase(*this, dc, substrate, action, cycles);
    m_fCycles = cycles;
    if (first != End::Done) return;

    if (action == sisecm::kDelay || action == sisecm::kManual) SetSwitch94(0);
    const int n1 = m_nPoints, half = m_nDataLength / 2;
    std::copy(m_pfX, m_pfX + n1, m_pfX + half);
    std::copy(m_pfY, m_pfY + n1, m_pfY + half);
    m_nAuxPoints = n1; // the live redraw shows them beside the probe curve
    const bool waited = WaitBetweenSisecmPhases(dc, action);
    int n2 = 0;
    if (waited) {
        m_nPoints = 0;
        const End second = sisecm::RunPhase(*this, dc, sisecm::ProbePhase(*this), action, cycles);
        m_fCycles = cycles;
        if (second == End::Done) CellOff();
        n2 = m_nPoints;
    }
    // Every end after the substrate phase (a stop, a refusal or a lost link in the probe
    // phase too) keeps the substrate's set, with the probe's points behind it.
    ArrangeSisecmData(n1, n2);
}
