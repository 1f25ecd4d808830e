// Chronopotentiometry with a current ramp: the instrument sweeps the current from the
// initial to the final value by a fixed increment per reading (start command 68) and reports
// one potential per reading; the run ends at the last expected reading or when the potential
// leaves the limits.
#include "run/CRunEngine.h"

#include "link/InstrumentProtocol.h"
#include "link/LinkState.h"
#include "platform/Prompt.h"
#include "platform/Ticks.h"
#include "run/LiveDisplay.h"
#include "run/current/CurrentControl.h"
#include "run/timebase/TimeBase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Intervals below this are read as plain words without the remaining-time display.
float ShortInterval() { return g_bFastBaud == 1 ? 0.00020831666f : 0.0012499f; }

} // namespace

void CRunEngine::RunCPCR(DC* dc)
{
    // Both control voltages on the larger current's range.
    const float initial = m_fCathodicCurrent, final = m_fAnodicCurrent;
    const float a = std::fabs(initial), b = std::fabs(final);
    float va, vb;
    if (a <= b) {
        vb = SelectCurrentRange(b);
        va = b > 0 ? static_cast<float>(double(a) / b * vb) : 0.0f;
    } else {
        va = SelectCurrentRange(a);
        vb = static_cast<float>(double(b) / a * va);
    }
    va = initial > 0 ? -std::fabs(va) : std::fabs(va);
    vb = final > 0 ? -std::fabs(vb) : std::fabs(vb);
    if (!m_bCathodicPositive) va = -va, vb = -vb;
    m_fInitPN = initial > final ? 0.0f : 1.0f; // word 26: the ramp's direction

    // Interval and reading count of the ramp.
    const double T = std::fabs((double(initial) - final) / m_fScanRate);
    m_fSampleInterval = m_fSampleIntervalParam;
    auto count = [&] { return static_cast<uint32_t>(T / m_fSampleInterval + 0.001); };
    uint32_t n = count();
    while (n < 10 && m_fSampleInterval > 0.0001) {
        m_fSampleInterval = static_cast<float>(double(m_fSampleInterval) / 2);
        n = count();
    }
    while (n > 65535) {
        m_fSampleInterval = static_cast<float>(double(m_fSampleInterval) * 2);
        n = count();
    }
    // Equal currents leave nothing to ramp: nothing is sent and no data are made.
    if (n == 0) return;
    m_dwPointCount = n;
    const float interval = m_fSampleInterval;

    // The control-voltage increment per reading.
    SetStepWords(static_cast<float>((double(vb) - va) / n));

    // Sample mode.
    int mode;
    if (interval < ShortInterval()) mode = 1, m_wAverageCount = 1;
    else if (interval < galv::StreamThreshold(*this)) mode = 2, m_wAverageCount = 1;
    else mode = galv::SummedMode(*this, interval);
    m_wAcqMode = mode;

    // Live plot.
    galv::DrawPlot(*this, dc, 1, static_cast<float>(T), m_fLowE, m_fHighE);

    // Pre-run, gain and limits, the initial current, the start.
    KnockDrops();
    if (!galv::Precondition(*this, dc)) return;
    SendCommand(kCmdChannelPotential);
    m_fSumCount = static_cast<float>(m_wAverageCount);
    const int gain = galv::SetPotentialGain(*this, true);
    SetFilters(m_nPotentialFilter, m_nIEFilter, m_nSignalFilter);
    m_wAcqOption[3] = m_bFourElectrode ? 1 : 0;
    RunQuietTime(dc);
    SendCommand(kCmdSensitivityWord);
    if (m_bRdeDuringRun) RdeOn();
    else RdeOff();
    m_wScanDac = int32_t(PotentialToDacWord(va));
    SetPotentials(va, 0);
    galv::StartReadings(*this, dc, interval, kCmdStartCurrentRamp);

    // Acquisition.
    m_nPoints = 0;
    m_dwStartTick = vnk::GetTickCount();
    galv::PointAverager points(*this, 0, m_nDataLength, &m_fSampleInterval);
    galv::Pen pen;
    const int bytes = mode <= 2 ? 2 : mode;
    uint32_t remaining = n;
    long r = 0;
    float beyond = 0; // the potential that passed a limit, when one did
    for (;;) {
        const float value = galv::ReadReading(*this, dc, bytes, mode != 1);
        if (m_bStopped) break;
        float t = static_cast<float>(++r * double(interval));
        float E = galv::Potential(*this, value, m_fSumCount, gain);
        WriteLogField(&t);
        WriteLogField(&E);
        if (PollRunControl(dc) == 1) break;
        if (--remaining == 0 || E > m_fHighE || E < m_fLowE) {
            if (E > m_fHighE || E < m_fLowE) beyond = E;
            timebase::SendAbortTwice(*this);
            break;
        }
        std::snprintf(m_szStatus, sizeof m_szStatus, "t = %+.2fs  E = %+.4f ", double(t),
                      double(E));
        galv::EndOfReading(*this, dc, galv::kRampEnd, pen, &points, t, E);
    }

    // End.
    galv::EndReadings(*this);
    SendCommand(kCmdChannelCurrent);
    galv::SpaceTimes(*this);
    // A limit ends the run without a word; at the first reading it leaves no point, which is
    // said (a current the solution cannot carry takes the potential there at once).
    if (r == 1 && m_nPoints == 0 && (beyond > m_fHighE || beyond < m_fLowE)) {
        const bool high = beyond > m_fHighE;
        char text[200];
        std::snprintf(text, sizeof text,
                      "The run ended at its first reading: the potential, %.3f V, was beyond the "
                      "%s E Limit (%g V), so no point was stored.",
                      double(beyond), high ? "High" : "Low", double(high ? m_fHighE : m_fLowE));
        vnk::Prompt::BeepAndShow(text, vnk::MB_OK | vnk::MB_ICONEXCLAMATION, "Information");
    }
}
