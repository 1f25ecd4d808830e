// Electrochemical noise: the cell left to itself, its current (through the zero-resistance
// ammeter), its potential (the open-circuit potential cancelled by an offset and the rest
// amplified by the Potential Gain) or both, read as sums over the whole sample interval
// until the run time has passed. The host ends the instrument's stream with the abort byte.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/InstrumentProtocol.h"
#include "platform/DrawSurface.h"
#include "run/EngineShared.h"
#include "run/LiveDisplay.h"
#include "run/ReadingEnd.h"
#include "run/timebase/TimeBase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Stage words of the Potential Gain x1, x10, x100, x1000 and the gain.
struct PotentialGain {
    int words[3];
    float gain;
};
// Each word set to 1 stands for one more x10 stage, filled from the last word forward: {0, 1, 1}
// is two stages, so x100. The gain must match its words, because the run divides the readings by
// it.
constexpr PotentialGain kGains[4] = {
    {{0, 0, 0}, 1}, {{0, 0, 1}, 10}, {{0, 1, 1}, 100}, {{1, 1, 1}, 1000}};

// An index outside 0 to 3 is brought to the nearest end, so the table is not read out of bounds.
const PotentialGain& GainOf(int index) { return kGains[std::min(std::max(index, 0), 3)]; }

} // namespace

// Prepares both noise runs: mode 0 reads the current, 1 the potential, 2 both. It sets the sample
// timer, the axes and the read limit, then passes the quiet time. The result is 0 when the quiet
// time was broken off or the link failed, and the callers then return without starting a stream.
int CRunEngine::PlanNoiseRun(DC* dc, int mode)
{
    m_wAcqParam5 = mode; // start-block word 21: what the instrument reads
    m_fSampleInterval = m_fSampleIntervalParam;
    SetSampleTimer(m_fSampleInterval);
    m_graph.m_fXMin = 0;
    // The axis starts with at most 500 intervals: at 0.1 s and a run time of 600 s it shows 50 s,
    // while a run of 20 s is shown whole.
    m_graph.m_fXMax = static_cast<float>(std::min(double(m_fRunTime), 500.0 * m_fSampleInterval));
    m_graph.m_nNoiseMode = mode;
    m_graph.m_bPenUp = 1;
    if (mode == 2) {
        for (int plot = 1; plot <= 2; ++plot) {
            if (plot == 1) SetLeftPlotArea(dc);
            else SetRightPlotArea(dc);
            // The left half (current) takes the range already set; the right half (potential)
            // starts at 10 microvolts either way, and the assignment also leaves that value in
            // m_fYRange2.
            const float range = plot == 1 ? m_fYRange : (m_fYRange2 = 1e-5f);
            m_graph.m_fXMin = 0;
            m_graph.m_fXMax =
                static_cast<float>(std::min(double(m_fRunTime), 500.0 * m_fSampleInterval));
            m_graph.m_fYMin = -range;
            m_graph.m_fYMax = range;
            m_graph.m_nPlotMode = plot - 1;
            m_graph.SetAxisTitles();
            if (dc) {
                m_graph.DrawXAxis(*dc);
                m_graph.DrawYAxis(*dc);
            }
            // Stored inside the loop, because the second pass overwrites the limits m_graph holds
            // for the first half.
            StorePlotRanges(plot);
        }
        SetFullView(dc);
    } else {
        // The potential alone starts at 1 microvolt either way, replacing the range set before;
        // the current keeps it.
        if (mode == 1) m_fYRange = 1e-6f;
        m_graph.m_fYMin = -m_fYRange;
        m_graph.m_fYMax = m_fYRange;
        m_graph.m_nPlotMode = 0;
        m_graph.SetAxisTitles();
        if (dc) {
            m_graph.DrawXAxis(*dc);
            m_graph.DrawYAxis(*dc);
        }
        StorePlotRanges(1);
    }
    // The readings' silence limit: far longer than a reading, so a vanished instrument ends
    // the run instead of holding it.
    engine::SetReadLimit(*this, m_fSampleInterval, 0);

    Knock();
    SetSwitch93(0);
    SetSwitch91(1);
    SetSwitch92(1);
    if (RunQuietTime(dc) || !m_bLinkOk) return 0;
    // All stage words zero is the x1 entry of kGains, so the rest potential is measured
    // unamplified. For the same reason the callers send gain words only for an index above 0.
    if (mode == 2) SendCmd123(0, 0, 0);
    else SendCmd8(0, 0, 0);
    return 1;
}

// Reads means over 0.1 s until two in a row differ by at most 0.1 mV, then keeps the last as the
// open-circuit potential. A drifting cell is read on until it settles, the user stops or the link
// fails; the last two give 0 and leave m_fOcpMeasured as it was.
int CRunEngine::MeasureNoiseRest(DC* dc)
{
    float previous = 0;
    for (;;) {
        // As many conversions as fit in 0.1 s; the sum is divided by this count below to give the
        // mean.
        m_wSampleCount = static_cast<int32_t>(0.1 / m_fAdcConvTime);
        m_wAdcChannel = 9;
        SendCommand(kCmdAdcSum);
        const double sum = ReadSum32(dc);
        if (m_bStopped || !m_bLinkOk) return 0;
        const float v = engine::Volts(*this, sum / (m_wSampleCount & 0xFFFF), 1);
        const bool settled = std::fabs(double(v) - previous) <= 0.0001;
        previous = v;
        if (settled) break;
    }
    // The potential input reads -E: the open-circuit potential is the negated reading.
    m_fOcpMeasured = -previous;
    return 1;
}

// The offset that cancels the measured rest potential: for 0.25 V it is 0.25 V up to gain x100 and
// 2.5 V at x1000.
float CRunEngine::NoiseOffsetVolts() const
{
    // The offset joins after the first x10 stage: with the gain x1000 it cancels ten times
    // the potential.
    const double e = m_nPotentialGainIndex == 3 ? 10.0 * m_fOcpMeasured : m_fOcpMeasured;
    // Held just inside 10 V: a rest potential of 1.2 V at x1000 would need 12 V and gets 9.999 V,
    // so part of it stays uncancelled.
    return static_cast<float>(std::min(std::max(e, -9.999), 9.999));
}

// Turns a summing time into a conversion count, cut at 2^24 conversions; longer intervals are then
// summed over only part of their length.
void CRunEngine::SetNoiseSumWords(double seconds)
{
    m_wAcqMode = kAcqSum40;
    timebase::SetSumWords(*this, std::min(seconds / m_fAdcConvTime, 16777216.0));
}

// Runs the single-quantity modes, 0 and 1. In mode 1 the channel is switched to the potential
// first, so the exits after that switch must put it back to the current.
void CRunEngine::RunECN(DC* dc)
{
    const int mode = m_nNoiseMode;
    if (mode != 0 && mode != 1) return; // no such measurement: nothing runs
    if (!PlanNoiseRun(dc, mode)) return;
    const bool potential = mode == 1;
    float g = 1;
    if (potential) {
        SendCommand(kCmdChannelPotential);
        SleepMs(100);
        if (!MeasureNoiseRest(dc)) {
            SendCommand(kCmdChannelCurrent);
            return;
        }
        // The offset goes out before the gain is raised: 0.25 V of uncancelled rest potential at
        // x100 would amount to 25 V.
        SetAuxPotential(NoiseOffsetVolts());
        const PotentialGain& pg = GainOf(m_nPotentialGainIndex);
        if (m_nPotentialGainIndex > 0) SendCmd8(pg.words[0], pg.words[1], pg.words[2]);
        g = pg.gain;
    }
    // The sum must end before the interval does; the eight transfer times and 0.3 ms are left for
    // sending the value.
    SetNoiseSumWords(double(m_fSampleInterval) - 8.0 * m_fValueXferTime - 0.0003);
    SendCommand(kCmdStartNoise);
    if (m_bLinkOk) {
        WaitForTriggerAfterStart(dc);
        m_nPoints = 0;
        timebase::Clock clock(*this);
        timebase::PointStore points(*this, 1);
        while (clock.Next(dc, false)) {
            const double value = timebase::ReadValue(*this, dc, timebase::Width::Sum40);
            if (m_bStopped) break;
            const float v = static_cast<float>(-engine::Volts(*this, value, 1));
            engine::CheckOverflow(*this, dc, v, 1);
            const float t = static_cast<float>(clock.T());
            float reading;
            if (potential) {
                // Divided by the gain, this is the deviation from the rest potential, not the full
                // potential: 0.02 V at x100 is 0.0002 V.
                reading = static_cast<float>(double(v) / g);
            } else {
                reading = static_cast<float>(-double(v) * m_fSensInUse);
                m_fCharge = static_cast<float>(m_fCharge + double(reading) * clock.Dt());
            }
            WriteLogField(&t);
            WriteLogField(&reading);
            // Add returns true once a point is complete. Its value in m_pfY can still be changed
            // until Commit, so the sign is turned first and the status line, plot and abort test
            // all use the final value.
            if (points.Add(clock.T(), reading)) {
                const int N = points.Index();
                if (!potential && !m_bCathodicPositive) m_pfY[N] = -m_pfY[N];
                const float y = m_pfY[N];
                SetFullView(dc);
                if (potential)
                    std::snprintf(m_szStatus, sizeof m_szStatus,
                                  "t = %+.3fs  Eoc = %.4fV  V = %.6fV    ", clock.T(),
                                  double(m_fOcpMeasured), double(y));
                else
                    std::snprintf(m_szStatus, sizeof m_szStatus, "t = %+.3fs  i = %+.3eA    ",
                                  clock.T(), double(y));
                StatusLine(dc, m_nStatusY, m_szStatus);
                CheckYRange(dc, y);
                PlotLivePoint(dc, m_pfX[N], y);
                points.Commit();
                // Tested after Commit, so the point that reached the level is kept.
                if (CheckAbortLevel(y)) break;
            }
            engine::EndOfReading(*this, dc, engine::kClockPaced, clock.T(), clock.Dt());
            LiveTick();
        }
    }
    m_nReadLimitMs = 0;
    if (potential) SendCommand(kCmdChannelCurrent);
}

// Measures current and potential together: two sums per interval, current first, stored in the
// lower and upper half of m_pfY and drawn in the left and right plots.
void CRunEngine::RunECNBoth(DC* dc)
{
    if (!PlanNoiseRun(dc, 2)) return;
    float g = 1;
    const bool rest = MeasureNoiseRest(dc) != 0;
    if (rest) {
        SetSecondPotentialDirect(NoiseOffsetVolts());
        const PotentialGain& pg = GainOf(m_nPotentialGainIndex);
        if (m_nPotentialGainIndex > 0) SendCmd123(pg.words[0], pg.words[1], pg.words[2]);
        g = pg.gain;
        // Both sums share the interval, so each gets half of it less five transfer times.
        SetNoiseSumWords(double(m_fSampleInterval) / 2 - 5.0 * m_fValueXferTime);
        SendCommand(kCmdStartNoise);
    }
    if (rest && m_bLinkOk) {
        WaitForTriggerAfterStart(dc);
        m_nPoints = 0;
        // Index N belongs to the current and half + N to the potential of the same point.
        const int half = m_nDataLength / 2;
        timebase::Clock clock(*this);
        timebase::PointStore points(*this, 2);
        engine::HalfPens c;
        while (clock.Next(dc, false)) {
            const double s1 = timebase::ReadValue(*this, dc, timebase::Width::Sum40);
            if (m_bStopped) break;
            const double s2 = timebase::ReadValue(*this, dc, timebase::Width::Sum40);
            // A stop between the two sums drops the pair, so no point is stored with only one of
            // its values.
            if (m_bStopped) break;
            const float u = engine::Volts(*this, s1, 1);
            const float w = static_cast<float>(-engine::Volts(*this, s2, 2));
            SetFullView(dc);
            // Each channel has its own overflow flag and its own place for the message, so one
            // does not hide the other.
            if (std::fabs(u) > m_fOverflowLevel) {
                engine::NoteOverflow(*this, m_bOverflow, 1);
                if (dc) dc->TextOut(100, m_nStatusY2, "Current Overflow!");
            }
            if (std::fabs(w) > m_fOverflowLevel) {
                engine::NoteOverflow(*this, m_bOverflow2, 2);
                if (dc) dc->TextOut(5100, m_nStatusY2, "Potential Overflow!");
            }
            const float t = static_cast<float>(clock.T());
            const float i = static_cast<float>(-double(u) * m_fSensInUse);
            const float E = static_cast<float>(double(w) / g);
            m_fCharge = static_cast<float>(m_fCharge + double(i) * clock.Dt());
            WriteLogField(&t);
            WriteLogField(&i);
            WriteLogField(&E);
            if (points.Add(clock.T(), i, E)) {
                const int N = points.Index();
                if (!m_bCathodicPositive) m_pfY[N] = -m_pfY[N];
                m_pfY[half + N] = E; // the potential of the point is its last reading
                std::snprintf(m_szStatus, sizeof m_szStatus,
                              "t = %+.3fs  Eoc = %.4fV i = %+.3eA  V = %.6fV    ", clock.T(),
                              double(m_fOcpMeasured), double(m_pfY[N]), double(E));
                StatusLine(dc, m_nStatusY, m_szStatus);
                const float y = m_pfY[N], x = m_pfX[N];
                // The plot mode must be set before each call, with the values PlanNoiseRun gave
                // the halves: 0 for the current, 1 for the potential.
                m_graph.m_nPlotMode = 0;
                engine::PlotOnHalf(*this, dc, c, 1, x, y);
                m_graph.m_nPlotMode = 1;
                engine::PlotOnHalf(*this, dc, c, 2, x, E);
                SetFullView(dc);
                points.Commit();
                // Only the current is tested against the abort levels here.
                if (CheckAbortLevel(y)) break;
            }
            if (engine::EndOfReading(*this, dc, engine::kClockPacedHalves, clock.T(), clock.Dt()))
                c.penUp[0] = c.penUp[1] = 1;
            LiveTick();
        }
    }
    m_nReadLimitMs = 0;
    SendCommand(kCmdChannelCurrent);
    SleepMs(3);
    // Done only after the loop, since the points are written to fixed halves while the run lasts.
    engine::ArrangeChannels(*this);
}
