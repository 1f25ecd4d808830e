// The waiting side of a run: preconditioning, deposition, quiet time and the trigger waits
// before a start command, the stop and pause/resume answers on the wire, and the abort
// levels checked for every new value.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/InstrumentProtocol.h"
#include "link/LinkFrame.h"
#include "link/LinkState.h"
#include "platform/DrawSurface.h"
#include "platform/Prompt.h"
#include "platform/Ticks.h"
#include "run/LinkLoss.h"
#include "run/QuietTimePlot.h"
#include "run/RunErrors.h"
#include "run/TimedPhase.h"
#include "settings/SettingsGlobals.h"
#include "technique/TechniqueId.h"

#include <cmath>
#include <cstdio>
#include <functional>

// While this is nonzero, CheckAbortLevel still ends a run but shows no message box.
int32_t g_bMacroRunning = 0;

namespace {

const char kBlankLine[] =
    "                                                                                ";

// A timed phase asks the instrument this often whether it is there (kAnsweringRetries).
constexpr uint32_t kAliveCheckMs = 500;

} // namespace

// The timed phase loop: per tick work, the instrument asked now and then whether it is still
// there, then the skip and stop requests. 1 when stopped or the link is lost.
int TimedPhase(CRunEngine& e, float seconds, const std::function<bool(float elapsed)>& tick)
{
    // A read that has already timed out ends the phase at once, with the same answer as a stop.
    if (e.m_bReadTimedOut) return 1;
    const SkippableWait wait;
    const uint32_t start = vnk::GetTickCount();
    const uint32_t end = start + static_cast<uint32_t>(double(seconds) * 1000);
    uint32_t last = start, asked = start;
    for (;;) {
        const uint32_t t = vnk::GetTickCount();
        // The signed difference keeps the test right when the 32-bit tick count wraps: an end of
        // 0x10 reached from 0xFFFFFFF0 is still 32 ms ahead. A phase of 2.5 s ends at the first
        // tick past start + 2500.
        if (int32_t(t - end) > 0) return 0;
        // A closed line is seen as soon as it closes, as a run's read sees it mid-stream: the
        // next question would find a port that may be gone by then (an adapter unplugged takes
        // its device name along), and time out through its retries.
        if (e.m_link.DeviceGone()) {
            NoteLinkLost(e);
            return 1;
        }
        // The instrument waits idle through the phase and answers a bare handshake: one that
        // answers none of them for about a second is mute, hung or unplugged, and the run
        // ends with its link lost rather than find it out at the next command.
        if (t - asked >= kAliveCheckMs) {
            if (!HandshakeWithRetries(e.m_link, e.m_nModel, kAnsweringRetries)) {
                NoteLinkLost(e);
                return 1;
            }
            // The clock is read again because the handshake itself takes time; the next question
            // comes 500 ms after this answer, not after the question.
            asked = vnk::GetTickCount();
        }
        vnk::Sleep(1);
        // The work runs at most once per change of the tick count, however often the loop wakes.
        if (t == last) continue;
        // The elapsed time is that of the previous tick, so the first call gets 0: with start 1000
        // and ticks at 1016 and 1032, the work sees 0 and then 0.016 s.
        const float elapsed = static_cast<float>((last - start) / 1000.0);
        last = t;
        const bool over = tick ? tick(elapsed) : false;
        e.PumpMessages();
        // A stop that cut the tick's read short is a stop, not the phase's end.
        if (g_bStopRequest) {
            e.m_bStopped = 1;
            return 1;
        }
        // A phase ended by its own work returns 0, just as one that ran its full time, so the
        // caller goes on to its next step.
        if (over) return 0;
        if (g_bSkipWaitRequest) {
            // The request is used up here; left set, it would skip the next timed phase as well.
            g_bSkipWaitRequest = 0;
            return 0;
        }
    }
}

// Sends the potentials a scan starts from, according to which electrode is on which channel.
// skipSecond matters only with the electrodes unswapped; the swapped cases always set both
// channels.
void CRunEngine::ApplyStartPotentials(bool skipSecond)
{
    if (!m_bSwapElectrodes) {
        SetPotentials(m_fStartScanE, m_fStartBiasE);
        if (!skipSecond) SetSecondPotential(m_fSecondE);
    } else if (m_bSecondElectrode) {
        // With no scan on the second electrode, the main channel holds its fixed potential and the
        // second channel takes the initial potential.
        if (!m_bE2Scan && !m_bE2DiffScan) {
            SetPotentials(0, m_fSecondE);
            SetSecondPotential(m_fInitE);
        }
        if (m_bE2Scan) {
            SetPotentials(m_fStartScanE, m_fStartBiasE);
            SetSecondPotential(0);
        }
        // The difference is added to the bias and set negated on the second channel: a bias of 0.2
        // V and a difference of 0.05 V give 0.25 V and -0.05 V. This test follows the one above,
        // so with both flags set these values are the last sent.
        if (m_bE2DiffScan) {
            SetPotentials(m_fStartScanE, static_cast<float>(double(m_fStartBiasE) + m_fDiffE));
            SetSecondPotential(-m_fDiffE);
        }
    } else {
        SetPotentials(m_fStartScanE, m_fStartBiasE);
        SetSecondPotential(0);
    }
}

// Called repeatedly from wait loops; a result of 1 means the run is stopped and the caller must
// leave. Stop is tested before pause, so it wins when both are requested.
int CRunEngine::PollRunControl(DC* dc)
{
    LiveTick();
    if (g_bStopRequest) {
        // The abort goes out twice, m_nEscSpacingMs apart, and the stopped flag is set only after
        // the closing wait.
        m_link.WriteAbort();
        Wait(m_nEscSpacingMs);
        m_link.WriteAbort();
        Wait(100);
        m_bStopped = 1;
        return 1;
    }
    if (g_bPauseRequest) return PauseRun(dc);
    return 0;
}

// Holds the run in a loop of its own until the pause request is cleared, a CV reversal is asked
// for, or Stop is pressed. Messages must be pumped inside the loop, as the requests that end it
// are looked at after each pump.
int CRunEngine::PauseRun(DC* dc)
{
    const uint32_t a = vnk::GetTickCount();
    m_link.WriteByte(vnk::protocol::kPause);
    Wait(100);
    auto blank = [&] {
        if (dc) dc->TextOut(8000, m_nStatusY, "                              ");
    };
    for (;;) {
        const uint32_t b = vnk::GetTickCount();
        PumpMessages();
        // A reversal ends the pause as well: the pause request is cleared here, the reverse
        // request stays set, and no resume byte is sent.
        if (m_nTechnique == TECH_CV && g_bReverseRequest) {
            g_bPauseRequest = 0;
            blank();
            return 0;
        }
        if (!g_bPauseRequest) {
            m_link.WriteByte(vnk::protocol::kResume);
            Wait(100);
            // The start tick moves on by the time paused, so elapsed time leaves the pause out:
            // paused at 5000 and resumed at 8000, the run's start becomes 3000 ms later.
            m_dwStartTick += b - a;
            blank();
            return 0;
        }
        if (g_bStopRequest) {
            m_link.WriteAbort();
            blank();
            Wait(100);
            m_bStopped = 1;
            return 1;
        }
        vnk::Sleep(1); // the wait keeps one processor free; the answer comes within 1 ms
    }
}

namespace {

void IrNotice(CRunEngine& e, CRunEngine::DC* dc)
{
    if (dc && e.m_fIRCompOhm >= 1) {
        char t[64];
        std::snprintf(t, sizeof t, "iR Comp = %.1f ohm", double(e.m_fIRCompOhm));
        dc->TextOut(100, e.m_nStatusY2, t);
    }
}

} // namespace

// Holds up to three potentials in turn, each for its own time, at sensitivity 1, then puts back
// the start state and the range. Returns 1 when a step was stopped, and 0 when all are done or
// none has a time.
int CRunEngine::RunPreconditioning(DC* dc)
{
    if (!m_bPrecondition || (m_fPrecondT[0] == 0 && m_fPrecondT[1] == 0 && m_fPrecondT[2] == 0))
        return 0;
    IrNotice(*this, dc);
    if (m_bPurgeDuringPrecond) PurgeOn();
    else PurgeOff();
    if (m_bStirDuringPrecond) StirOn();
    else StirOff();
    const int saved = m_wSensitivity;
    SetSensitivity(1);
    for (int k = 0; k < 3; ++k) {
        // A step without a time is passed over but the others keep their numbers: times of 5, 0
        // and 3 s show as Precond 1 and Precond 3.
        if (m_fPrecondT[k] == 0) continue;
        // The potential is changed between SetSwitch91(0) and SetSwitch91(1), an order that
        // deposition and quiet time keep too.
        SetSwitch91(0);
        SetPotentials(0, m_fPrecondE[k]);
        SetSwitch91(1);
        const float ek = m_fPrecondE[k];
        if (TimedPhase(*this, m_fPrecondT[k], [&](float el) {
                char t[80];
                std::snprintf(t, sizeof t, "Precond %d: %.3fV  %.1fs           ", k + 1, double(ek),
                              double(el));
                StatusLine(dc, m_nStatusY, t);
                return false;
            }))
            return 1;
    }
    StatusLine(dc, m_nStatusY, kBlankLine);
    const int t = m_nTechnique;
    // These techniques get the cell turned off after preconditioning; the others go to their start
    // potentials.
    if (t == TECH_CP || t == TECH_CPCR || t == TECH_OCPT || t == TECH_ISTEP) {
        CellOff();
    } else {
        SetSwitch91(0);
        if (t == TECH_CV || t == TECH_LSV) ApplyStartPotentials(false);
        else SetPotentials(m_fStartScanE, m_fStartBiasE);
        SetSwitch91(1);
    }
    // With swapped electrodes the ranges trade places: channel 1 takes m_wAmpSetting, and the
    // range saved above goes to channel 2.
    if ((t == TECH_CV || t == TECH_LSV) && m_bSwapElectrodes) {
        const int32_t g[3] = {m_wGainSwitch[0], m_wGainSwitch[1], m_wGainSwitch[2]};
        SetSensitivity(m_wAmpSetting);
        SendCmd8(m_wWords122[0], m_wWords122[1], m_wWords122[2]);
        SendCmd121(saved); // channel 2 takes channel 1's remembered range
        SendCmd122(g[0], g[1], g[2]);
    } else {
        SetSensitivity(saved);
    }
    SleepMs(5);
    PurgeOff();
    StirOff();
    return 0;
}

namespace {

// One mains-period reading of the current channel; false when the instrument is silent. An
// instrument that took the request and never answered it is a lost link (unless Stop ended
// the wait), so the run says so at once rather than at its next command.
bool ReadPhaseCurrent(CRunEngine& e, float& current, const std::function<bool(double&)>& readSum)
{
    e.m_wAdcChannel = 0;
    e.SendCommand(kCmdAdcSum);
    double sum = 0;
    if (!readSum(sum)) {
        if (!g_bStopRequest) NoteLinkLost(e);
        return false;
    }
    // The count is taken as 16 bits, and a count of zero gives 0 V rather than a division by zero.
    const int n = e.m_wSampleCount & 0xFFFF;
    // Code 32768 is zero volts. With a range of 10, no offset and a gain of 1, a mean code of
    // 49152 is 16384 above it and reads 5 V.
    const double v =
        n ? ((sum / n - 32768) * e.m_fAdcRange1 / 32768 - e.m_fAdcOffset1) / e.m_fAdcGain1 : 0;
    double i = -double(e.m_fCurrentScale) * v;
    // The current is already negated above, so this second negation gives it the sign of the
    // voltage; with cathodic positive it stays opposite.
    if (!e.m_bCathodicPositive) i = -i;
    current = static_cast<float>(i);
    return true;
}

// Averaging over one mains period cancels the hum. At 10 us per sample this gives 2000 samples for
// 50 Hz and 1666 for 60 Hz, the fraction dropped; any setting other than 60 counts as 50.
int32_t MainsSamples(const CRunEngine& e)
{
    const double period = e.m_nLineFrequency == 60 ? 0.0166667 : 0.02;
    return static_cast<int32_t>(period / e.m_fAdcPeriod);
}

} // namespace

// Holds the deposition potential, or the start potentials when none is set apart, while reading
// the current and keeping a running charge. Only stripping runs with a deposition time do this.
int CRunEngine::RunDeposition(DC* dc)
{
    if (!m_bStrippingMode || m_fDepositionTime == 0) return 0;
    IrNotice(*this, dc);
    m_fCharge = 0;
    if (m_bDepositAtDepositionE) {
        SetSwitch91(0);
        SetPotentials(0, m_fDepositionE);
        SetSwitch91(1);
    } else {
        ApplyStartPotentials(false);
    }
    if (m_bPurgeDuringDeposition) PurgeOn();
    else PurgeOff();
    if (m_bStirDuringDeposition) StirOn();
    else StirOff();
    if (m_bRdeDuringDeposition) RdeOn();
    else RdeOff();
    SetFilters(m_nPotentialFilter, m_nIEFilter, 5);
    // Set before the phase starts, because each reading asks for and divides by this count.
    m_wSampleCount = MainsSamples(*this);
    const uint32_t start = vnk::GetTickCount();
    float sum = 0;
    int count = 0;
    auto readSum = [this](double& s) { return ReadAdcSumReply(s); };
    if (TimedPhase(*this, m_fDepositionTime, [&](float el) {
            float i = 0;
            if (!ReadPhaseCurrent(*this, i, readSum)) return true; // silent: the phase ends
            ++count;
            sum = static_cast<float>(double(sum) + i);
            // The charge is the mean current so far times the time since the start, so uneven gaps
            // between readings don't need their own widths: four readings summing to 8e-6 A after
            // 1500 ms give 2e-6 x 1.5 = 3e-6 C.
            m_fCharge =
                static_cast<float>(double(sum) / count * (vnk::GetTickCount() - start) / 1000.0);
            m_fDepositionCharge = m_fCharge;
            char t[120];
            std::snprintf(t, sizeof t,
                          "Deposition Time = %.1fs  i = %+.3eA  Q = %+.3eC             ",
                          double(el), double(i), double(m_fCharge));
            StatusLine(dc, m_nStatusY, t);
            return false;
        }))
        return 1;
    StatusLine(dc, m_nStatusY, kBlankLine);
    const int t = m_nTechnique;
    // PSA stays at the deposition potential. Without a separate deposition potential nothing needs
    // sending, as the start potentials were applied before the phase.
    if (m_bDepositAtDepositionE && t != TECH_PSA) {
        SetSwitch91(0);
        if (t == TECH_CV || t == TECH_LSV) ApplyStartPotentials(false);
        else SetPotentials(m_fStartScanE, m_fStartBiasE);
        SetSwitch91(1);
    }
    return 0;
}

// Waits for the trigger if one is used, then holds the cell at the quiet or start potentials, with
// the current optionally read, plotted and tested against an abort level. Returns 1 only when
// stopped; a quiet time cut short by Skip or by its level lets the run go on.
int CRunEngine::RunQuietTime(DC* dc)
{
    if (m_bExtTrigger) WaitForTriggerBeforeStart(dc);
    // A stop during the trigger wait shows only in this flag, since that wait returns nothing.
    if (m_bStopped) return 1;
    const int t = m_nTechnique;
    if (t == TECH_CP || t == TECH_CPCR || t == TECH_ISTEP) return 0;
    PurgeOff();
    StirOff();
    IrNotice(*this, dc);
    SetFilters(m_nPotentialFilter, m_nIEFilter, m_nSignalFilter);
    const int savedDisplay = m_nQuietDisplay;
    QuietPlotFrame plotFrame;
    bool plotted = false;
    if (m_fQuietTime != 0) {
        if (m_bStrippingMode && m_bQuietAtQuietE) {
            SetSwitch91(0);
            SetPotentials(0, m_fQuietE);
            SetSwitch91(1);
        } else {
            ApplyStartPotentials(false);
        }
        if (m_bRdeDuringQuiet) RdeOn();
        else RdeOff();
        // The abort level needs a current to test, and display 0 reads none, so the display is
        // raised to 1 for this phase. The saved setting is put back on both ways out.
        if (m_nQuietAbortMode > 0 && m_nQuietDisplay == 0) m_nQuietDisplay = 1;
        if (m_nQuietDisplay >= 1) SetFilters(m_nPotentialFilter, m_nIEFilter, 5);
        const bool graphical = m_nQuietDisplay == 2;
        if (graphical) {
            plotFrame = BeginQuietPlot(*this, dc);
            plotted = true;
        }
        m_wSampleCount = MainsSamples(*this);
        m_nQuietPoints = 0;
        auto readSum = [this](double& s) { return ReadAdcSumReply(s); };
        const uint32_t start = vnk::GetTickCount();
        const int stopped = TimedPhase(*this, m_fQuietTime, [&](float el) {
            char text[80];
            if (m_nQuietDisplay == 0) {
                std::snprintf(text, sizeof text, "Quiet Time = %.1fs         ", double(el));
                StatusLine(dc, m_nStatusY, text);
                return false;
            }
            float i = 0;
            if (!ReadPhaseCurrent(*this, i, readSum)) return true;
            // Readings are kept while they fit the point arrays (display 2 advances); a
            // quiet time longer than the arrays goes on drawing without storing.
            const int k = graphical ? m_nQuietPoints : 0;
            const float seconds = static_cast<float>((vnk::GetTickCount() - start) / 1000.0);
            if (k < m_nDataLength) {
                m_pfX[k] = seconds;
                m_pfY[k] = i;
                if (graphical) ++m_nQuietPoints;
            }
            if (graphical) PlotQuietReading(*this, dc, seconds, i);
            std::snprintf(text, sizeof text, "Quiet Time = %.1fs  i= %.3eA        ", double(el),
                          double(i));
            StatusLine(dc, m_nStatusY, text);
            // The magnitude is tested, so with a level of 1e-6 A a reading of -2e-6 A ends mode 1.
            // Mode 2 ends when the current has fallen below the level.
            if (m_nQuietAbortMode == 1 && std::fabs(i) > m_fQuietAbortLevel) return true;
            if (m_nQuietAbortMode == 2 && std::fabs(i) < m_fQuietAbortLevel) return true;
            return false;
        });
        if (stopped) {
            m_nQuietDisplay = savedDisplay;
            return 1;
        }
    }
    StatusLine(dc, m_nStatusY, kBlankLine);
    m_nQuietDisplay = savedDisplay;
    if (plotted) EndQuietPlot(*this, dc, plotFrame);
    // CV with iR compensation runs with both filters one step lower, but not below 0 and 1:
    // settings 3 and 2 become 2 and 1, while 0 and 1 stay.
    if (t == TECH_CV && m_fIRCompOhm != 0)
        SetFilters(m_nPotentialFilter, std::max(m_nIEFilter - 1, 0),
                   std::max(m_nSignalFilter - 1, 1));
    if (m_bStrippingMode && m_bQuietAtQuietE && t != TECH_PSA) {
        SetSwitch91(0);
        if (t == TECH_CV || t == TECH_LSV) ApplyStartPotentials(m_bE2DiffScan != 0);
        else SetPotentials(m_fStartScanE, m_fStartBiasE);
        SetSwitch91(1);
    }
    // Averages about 0.1 s of readings and sets the resulting voltage as the auxiliary potential.
    // If no sum arrives, that potential is left as it was.
    if (m_nCurrentBiasMode == 2) {
        m_wSampleCount = static_cast<int32_t>(0.1 / m_fAdcPeriod);
        m_wAdcChannel = 0;
        SendCommand(kCmdAdcSum);
        double sum = 0;
        if (ReadAdcSumReply(sum)) {
            double v =
                ((sum / (m_wSampleCount & 0xFFFF) - 32768) * m_fAdcRange1 / 32768 - m_fAdcOffset1) /
                m_fAdcGain1;
            // Each of these two gain switches stands for a factor of ten, so 2 V read with both on
            // is set as 0.02 V.
            if (m_wGainSwitch[1] == 1) v /= 10;
            if (m_wGainSwitch[2] == 1) v /= 10;
            SetAuxPotential(static_cast<float>(v));
        }
    }
    return 0;
}

void CRunEngine::WaitForTriggerBeforeStart(DC* dc)
{
    if (!m_bExtTrigger) return;
    // In mode 1 the wait belongs after the start command, in WaitForTriggerAfterStart; here only
    // the trigger mode is noted. Mode 0 waits here, and other values do not wait at all.
    if (g_nTriggerMode == 1) {
        m_wTriggerMode = 2;
        return;
    }
    if (g_nTriggerMode != 0) return;
    StatusLine(dc, m_nStatusY, "Waiting for trigger...");
    SendCommand(kCmdWaitTrigger);
    for (;;) {
        const int b = m_link.ReadByteNoWait();
        if (b == vnk::protocol::kTriggerArrived) break;
        vnk::Sleep(1);
        // Polling keeps Stop and Pause working during the wait. After a stop it has already set
        // m_bStopped, which RunQuietTime tests on return.
        if (PollRunControl(dc)) {
            m_link.WriteAbort();
            Wait(55);
            break;
        }
    }
    StatusLine(dc, m_nStatusY, kBlankLine);
}

void CRunEngine::WaitForTriggerAfterStart(DC* dc)
{
    if (!m_bExtTrigger || g_nTriggerMode != 1) return;
    StatusLine(dc, m_nStatusY, "Waiting for trigger...");
    // The first byte queued from the instrument ends the wait. It is only counted, not read, so it
    // stays for the run's own reading.
    while (!g_hComPort || g_hComPort->QueuedCount() == 0) {
        if (PollRunControl(dc)) {
            m_link.WriteAbort();
            Wait(55);
            break;
        }
    }
    StatusLine(dc, m_nStatusY, kBlankLine);
}

// Tests the newest value against the chosen abort condition; on a hit it stops the instrument,
// marks the run stopped and returns 1.
int CRunEngine::CheckAbortLevel(float v)
{
    const int mode = m_nAbortMode;
    bool hit = false;
    // clang-format off
    switch (mode) {
    case 0: break;
    case 1: hit = m_bOverflow != 0; break;
    case 2: hit = std::fabs(v) >= m_fAbortHighCurrent; break;
    case 3: hit = std::fabs(v) <= m_fAbortLowCurrent; break;
    case 4: hit = std::fabs(m_fCharge) >= m_fAbortCharge; break;
    case 5: {
        const int t = m_nTechnique;
        if (!(t == TECH_CA || t == TECH_IT || t == TECH_CP || t == TECH_IMPT || t == TECH_DPA || t == TECH_TPA || t == TECH_DDPA || t == TECH_IPAD)) break;
        const int n = m_nPoints;
        // Two points are needed for a spacing, and equal times would divide by zero.
        if (n < 1 || m_pfX[1] == m_pfX[0]) break;
        // Looks back just over the set time, taking the first spacing for the whole run: 2 s at
        // 0.5 s per point gives d = 5, so point n is compared with n - 5. The run ends when the
        // change is small enough, and d <= n keeps the index from going below 0.
        const int d = static_cast<int>(m_fAbortChangeTime / (m_pfX[1] - m_pfX[0])) + 1;
        hit = d <= n && std::fabs(m_pfY[n] - m_pfY[n - d]) <= m_fAbortChange;
        break;
    }
    default: hit = true; break;
    }
    // clang-format on
    if (!hit) return 0;
    m_link.WriteAbort();
    Wait(m_nEscSpacingMs);
    m_link.WriteAbort();
    Wait(100);
    m_bStopped = 1;
    if (!g_bMacroRunning) vnk::Prompt::BeepAndShow(AbortLevelText(mode), vnk::MB_OK, "Information");
    return 1;
}
