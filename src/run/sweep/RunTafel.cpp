// The Tafel plot: a slow sweep from Init E to Final E read once per millivolt (summed, or
// with the automatic sensitivity), shown live as log10 |i| against the potential; then an
// optional hold at Final E read through single converter sums, and an optional sweep back.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/InstrumentProtocol.h"
#include "link/LinkState.h"
#include "platform/Ticks.h"
#include "run/LiveDisplay.h"
#include "run/sweep/SweepShared.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Log of the current as the Tafel plot shows it; a zero current counts as 1e-12 A.
float LogCurrent(float i)
{
    return static_cast<float>(std::log10(i != 0 ? std::fabs(double(i)) : 1e-12));
}

} // namespace

// TafelPass sweeps, ApplyTafelFinalE sets the potential between passes and TafelHold waits there.
// The loop makes at most two passes, and the points of the second follow those of the first in the
// same arrays.
void CRunEngine::RunTafel(DC* dc)
{
    const double H = m_fHighE, L = m_fLowE;
    float E = m_fInitE;
    m_nScanDirection = vnk::TruncUnchecked(m_fInitPN);

    // Potential step of a point: 1 mV, more when the sweeps would outgrow the arrays.
    m_fSampleInterval = 0.001f;
    // Whole volts that fit in the arrays at 1 mV per point; below 1000 elements this is 0 and the
    // step is not widened. With 2500 elements and a 3 V span, perMv is 2, 3 / 2 truncates to 1,
    // and the step becomes 0.002 V.
    const int perMv = m_nDataLength / 1000;
    const double sweepSpan = (H - L) * double(m_fCycles);
    if (perMv > 0 && perMv - 0.001 < sweepSpan) {
        const float wider =
            static_cast<float>(vnk::TruncUnchecked(sweepSpan / perMv) / 1000.0 + 0.001);
        if (wider > m_fSampleInterval) m_fSampleInterval = wider;
    }
    if (m_fSampleInterval < m_fSampleIntervalParam) m_fSampleInterval = m_fSampleIntervalParam;
    const float SI = m_fSampleInterval;

    const double v = m_fScanRate;
    SetSampleTimer(static_cast<float>(m_fEStep / v));
    // Points of one pass, not of the whole run. The added 0.001 keeps a quotient that falls a hair
    // short of a whole number from losing a point when truncated.
    const int32_t points = vnk::TruncUnchecked((H - L) / 0.001 + 0.001);
    m_dwPointCount = static_cast<uint32_t>(points);
    m_wAcqParam3 = m_wAcqParam4 = points;
    const int stepRatio = sweep::StepRatio(*this);
    m_wAcqParam5 = stepRatio;
    // Mode 14 delivers a sensitivity code with each averaged word. Without the automatic
    // sensitivity, SummingWords picks 4 or 5 by the conversions per millivolt: at 0.001 V/s and 10
    // us per conversion that is 100000, above 65535, hence mode 5.
    int mode = 14;
    if (m_bAutoSens) sweep::SlowRateWords(v, m_wAverageCount, m_wAverageExp);
    else mode = sweep::SummingWords(*this, v, stepRatio);
    m_wAcqMode = mode;

    // The first point fixes the logarithmic axis; until then 0 to 2.
    m_graph.m_fYMin = 0;
    m_graph.m_fYMax = 2;
    m_graph.m_bPenUp = 1;
    if (dc) {
        m_graph.DrawXAxis(*dc);
        m_graph.DrawYAxis(*dc);
    }

    KnockDrops();
    CellOn();
    if (RunPreconditioning(dc) || RunQuietTime(dc)) return;
    if (m_bAutoSens) SetFilters(m_nPotentialFilter, 4, 5);
    if (m_bRdeDuringRun) RdeOn();
    else RdeOff();

    // Cleared once for the run, not per pass, so the sweep back keeps the axis that the first
    // sweep has set and widened.
    m_bFirstPointDrawn = 0;
    m_nPoints = 0;
    m_fCharge = 0;
    bool stoppedInHold = false;
    int base = 0;
    for (int pass = 1;; ++pass) {
        SendCommand(kCmdStartSweep);
        if (!m_bLinkOk) break;
        // Only the first pass waits for the trigger and sets the start tick; the sweep back keeps
        // the same time origin.
        if (pass == 1) {
            WaitForTriggerAfterStart(dc);
            m_dwStartTick = vnk::GetTickCount();
        }
        engine::SetReadLimit(*this, 0.001 / v, 0);
        if (TafelPass(dc, base, points, mode, E, SI)) break; // stop or abort level
        m_link.WriteAbort();
        Wait(m_nEscSpacingMs);
        m_link.WriteAbort();
        Wait(100);
        // Readings the instrument sent before it took the abort are not this pass's: the
        // hold reads replies and the next pass reads its own points.
        if (g_hComPort) g_hComPort->Purge();

        // A hold time keeps a single-cycle run going past this line: it holds, then leaves at the
        // cycle test below. Two cycles without a hold go straight on to the sweep back.
        if (pass == 2 || (m_fPreelecTime == 0 && vnk::TruncUnchecked(m_fCycles) <= 1)) break;
        ApplyTafelFinalE();
        if (m_fPreelecTime > 0 && TafelHold(dc)) {
            stoppedInHold = true;
            break;
        }
        if (vnk::TruncUnchecked(m_fCycles) <= pass) break;
        // The sweep back is stored behind the points already taken and starts from Final E itself,
        // not from the potential that repeated stepping has accumulated.
        base = m_nPoints;
        E = m_fFinalE;
        m_fInitPN = static_cast<float>(1.0 - m_fInitPN);
        m_nScanDirection = vnk::TruncUnchecked(m_fInitPN);
    }
    m_nReadLimitMs = 0;
    // The sweep back has flipped the direction, so it is derived again from the two potentials. A
    // stop in the hold comes before the flip and leaves it alone.
    if (!stoppedInHold) m_fInitPN = m_fFinalE > m_fInitE ? 1.0f : 0.0f;
}

// Returns 1 when the run must end and 0 when the pass is over. E comes back one step past the last
// potential stored.
int CRunEngine::TafelPass(DC* dc, int base, int points, int mode, float& E, float si)
{
    for (int k = 0; k < points; ++k) {
        const int index = base + k;
        if (index >= m_nDataLength) return 0; // the arrays are full: the pass ends here
        m_pfX[index] = E;
        E = static_cast<float>(m_nScanDirection ? double(E) + si : double(E) - si);

        float w = 0;
        int code = 0;
        // Dividing by the conversions summed gives a mean on the scale of a single word, so the
        // conversion to current below serves all modes.
        if (mode == 4) w = static_cast<float>(ReadSum32(dc) / double(m_fSumCount));
        else if (mode == 5) w = static_cast<float>(ReadSum40(dc) / double(m_fSumCount));
        else {
            code = ReadByte(dc);
            if (!m_bStopped) w = ReadWord(dc);
        }
        if (m_bStopped) return 1;
        if (mode == 14) engine::ApplySensitivityCode(*this, code);
        const float current = engine::ChannelOneCurrent(*this, dc, w);
        m_pfY[index] = current;
        WriteLogField(&m_pfX[index]);
        WriteLogField(&m_pfY[index]);

        const float logI = LogCurrent(current);
        std::snprintf(m_szStatus, sizeof m_szStatus,
                      m_bAutoSens ? "E = %+.3fV  i = %+.3eA  Log i/A = %+.3f  AutoSens = %.1e "
                                  : "E = %+.3fV  i = %+.3eA  Log i/A = %+.3f  ManuSens = %.1e ",
                      double(m_pfX[index]), double(current), double(logI), double(m_fSensInUse));
        StatusLine(dc, m_nStatusY, m_szStatus);

        if (!m_bFirstPointDrawn) {
            m_bFirstPointDrawn = 1;
            m_graph.SetAxisTitles();
            // The first point sets a window of 0.2 decades: a log of -6.27 truncates to -6.2, and
            // the axis runs from -6.3 to -6.1.
            const double centre = vnk::TruncUnchecked(10.0 * logI) / 10.0;
            m_graph.m_fYMin = static_cast<float>(centre - 0.1);
            m_graph.m_fYMax = static_cast<float>(centre + 0.1);
            m_graph.m_bPenUp = 1;
            if (dc) {
                m_graph.PaintBackground(*dc);
                m_graph.DrawXAxis(*dc);
                m_graph.DrawYAxis(*dc);
            }
        }
        ExpandYRangeByTenths(dc, logI);
        PlotLivePoint(dc, m_pfX[index], logI);
        // Counted before the stop and abort checks, so the point that ends the run is kept.
        m_nPoints = index + 1;

        if (PollRunControl(dc)) return 1;
        if (g_bRepaintWanted) RedrawRunPlot(dc);
        if (CheckAbortLevel(current)) return 1;
    }
    return 0;
}

// Splits Final E into a scan part and a bias that add up to it. The bias follows from the sweep's
// limits, not from Final E: with a half range of 3 V, High E 5 V and Final E 4 V, the bias is 2 V
// and the scan part 2 V.
void CRunEngine::ApplyTafelFinalE()
{
    const double limit = m_fDacHalfRange, F = m_fFinalE;
    double scan = F, bias = 0;
    if (m_fHighE > limit) {
        const double excess = m_fHighE - limit;
        scan = F - excess;
        bias = excess;
    }
    if (m_fLowE < -limit) {
        const double shortfall = -limit - m_fLowE;
        scan = F + shortfall;
        bias = -shortfall;
    }
    m_fStartScanE = static_cast<float>(scan);
    m_fStartBiasE = static_cast<float>(bias);
    SetPotentials(m_fStartScanE, m_fStartBiasE);
}

// Returns 1 only for a stop request; the time running out, a skip or a missing reply give 0. The
// readings are shown but not stored.
int CRunEngine::TafelHold(DC* dc)
{
    const uint32_t start = vnk::GetTickCount();
    const uint32_t length =
        static_cast<uint32_t>(vnk::TruncUnchecked(double(m_fPreelecTime) * 1000));
    uint32_t last = start;
    bool first = true;
    const SkippableWait wait;
    while (vnk::GetTickCount() - start < length) {
        const uint32_t now = vnk::GetTickCount();
        // At most one reading per clock tick.
        if (!first && now == last) {
            vnk::Sleep(1);
            continue;
        }
        first = false;
        last = now;
        m_wAdcChannel = 0;
        m_wSampleCount = 50000;
        SendCommand(kCmdAdcSum);
        double sum = 0;
        if (!ReadAdcSumReply(sum))
            break; // no answer: the hold ends, the next start finds the link down
        // The divisor must match the sample count requested above. A mean of 32768 is zero volts
        // before the offset; a gain of zero counts as 1 to avoid dividing by it.
        const float volts =
            static_cast<float>(((sum / 50000 - 32768) * m_fAdcRange1 / 32768 - m_fAdcOffset1) /
                               (m_fAdcGain1 != 0 ? m_fAdcGain1 : 1.0f));
        const float current = engine::Signed(*this, volts, m_fSensInUse);
        PumpMessages();
        // The request is cleared here so that it cannot cut short a later wait. It is looked at
        // before the stop request, which stays raised if both are set.
        if (g_bSkipWaitRequest) {
            g_bSkipWaitRequest = 0;
            break;
        }
        if (g_bStopRequest) {
            m_bStopped = 1;
            return 1;
        }
        std::snprintf(m_szStatus, sizeof m_szStatus,
                      "Hold Time = %.1fs  i = %+.3eA                    ",
                      (vnk::GetTickCount() - start) / 1000.0, double(current));
        StatusLine(dc, m_nStatusY, m_szStatus);
    }
    StatusLine(dc, m_nStatusY, std::string(60, ' ').c_str());
    return 0;
}
