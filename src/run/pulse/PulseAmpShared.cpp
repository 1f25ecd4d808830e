/*
 * Prepares, starts and stores a run of repeated pulse cycles, with the engine object holding the
 * state that passes between the steps. The level words, phase timers and conversion counts have to
 * be in place before PreStart and Start, because Start sends the command that uses them. In the
 * loop CycleClock decides whether another cycle is due, SumVolts and Current turn each pulse sum
 * into a current, and PointSeries averages the currents into the engine's X and Y buffers. Pack
 * and Finish come after the last cycle.
 */
#include "run/pulse/PulseAmpShared.h"

#include "link/InstrumentProtocol.h"
#include "platform/DrawSurface.h"
#include "platform/Ticks.h"
#include "run/EngineShared.h"
#include "technique/TechniqueId.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace pulseamp {

void ShiftPotentials(CRunEngine& e, float rest, double high, double low, const float* levels, int n,
                     int32_t* words, int rangeCode)
{
    // Scan and bias always add up to rest, since the shift leaves one and enters the other. With a
    // reach of 2 V, a high of 3 V and a low of 0 V, s is 1, so the 3 V level is written as 2 V; a
    // low of -3 V gives s = -1 and a word for -2 V.
    const double reach = e.m_fDacHalfRange;
    double s = 0;
    if (high > reach) s = high - reach;
    if (-reach > low) s = -(-reach - low); // replaces the first shift when both apply
    e.m_fStartScanE = static_cast<float>(rest - s);
    e.m_fStartBiasE = static_cast<float>(s);
    for (int k = 0; k < n; ++k)
        words[k] =
            static_cast<int32_t>(e.PotentialToDacWord(static_cast<float>(double(levels[k]) - s)));
    e.SetRangeAndPotentials(rangeCode, e.m_fStartScanE, e.m_fStartBiasE);
}

void PhaseTimer(CRunEngine& e, int row, float seconds)
{
    // SetSampleTimer leaves its result in three engine members that the next call overwrites, so
    // they are copied into the row at once.
    e.SetSampleTimer(seconds);
    e.m_awStepTable1[row] = e.m_wTimerReload;
    e.m_awStepTable2[row] = e.m_wTimerMode;
    e.m_awStepTable3[row] = e.m_dwTimerDivider;
}

float PulseCount(CRunEngine& e, float pulseTime, int at)
{
    double c = static_cast<float>(double(pulseTime) / 3 / e.m_fAdcConvTime);
    c = std::min(c, kMaxPulseCount);
    // The words and the returned divisor come from the same truncated count, so the mean matches
    // what was summed. 100000 conversions become 34464 in the low word and 1 in the high one. The
    // cap lies below 2^24, so the float holds the count exactly.
    const uint32_t n = std::max<uint32_t>(1, static_cast<uint32_t>(c));
    e.m_wPulseTable[at] = static_cast<int32_t>(n & 0xFFFF);
    e.m_wPulseTable[at + 1] = static_cast<int32_t>(n >> 16);
    return static_cast<float>(n);
}

float SumVolts(const CRunEngine& e, double sum, double count, int channel)
{
    return engine::Volts(e, count > 0 ? sum / count : 0.0, channel);
}

float Current(const CRunEngine& e, double volts, double scale)
{
    return engine::Signed(e, volts, scale);
}

bool PreStart(CRunEngine& e, DC* dc)
{
    for (int k = 0; k < e.m_nDropsBeforeRun; ++k) {
        e.Knock();
        e.Wait(k + 1 < e.m_nDropsBeforeRun ? 600 : 100);
    }
    e.CellOn();
    if (e.RunPreconditioning(dc)) return false;
    if (e.RunQuietTime(dc)) return false;
    return e.m_bLinkOk != 0;
}

bool Start(CRunEngine& e, DC* dc, unsigned code, double cycle)
{
    e.SendCommand(code);
    if (!e.m_bLinkOk) return false;
    // The limit derived from the cycle is set only after the trigger wait, so it does not govern
    // that wait; the start tick is taken later still.
    e.WaitForTriggerAfterStart(dc);
    // A cycle's readings come within the cycle: a silence of many cycles is a lost link.
    engine::SetReadLimit(e, cycle, 0);
    e.m_nPoints = 0;
    e.m_fCharge = 0;
    e.m_dwStartTick = vnk::GetTickCount();
    return true;
}

void EndByAbort(CRunEngine& e)
{
    e.m_link.WriteAbort();
    e.Wait(e.m_nEscSpacingMs);
    e.m_link.WriteAbort();
    e.Wait(100);
}

CycleClock::CycleClock(float period, double end)
    : m_periodUs(std::round(double(period) * 1e6)), m_end(end)
{
}

bool CycleClock::Next()
{
    // The time is tested before anything is stored, so a refused cycle leaves both the count and
    // Time() at the last one that fitted.
    const double t = double(m_cycles + 1) * m_periodUs / 1e6;
    if (t > m_end) return false;
    ++m_cycles;
    m_time = static_cast<float>(t);
    return true;
}

int64_t CycleClock::Cycles() const
{
    // A period that rounds to zero keeps the time at 0, which passes only a negative end.
    if (!(m_periodUs > 0)) return m_end >= 0 ? kEndless : 0;
    // Next()'s own test, from an estimate near the count.
    const double guess = std::floor(m_end * 1e6 / m_periodUs);
    if (!(guess < 1e15)) return guess > 0 ? int64_t(1e15) : 0;
    // The estimate may be off by one through rounding, so the count starts one lower and is
    // settled with the same expression Next() uses. With 3 ms cycles and an end of 10.5 ms the
    // guess is 3, the search starts at 2 and stops at 3, as the fourth cycle would end at 12 ms.
    int64_t n = std::max<int64_t>(0, int64_t(guess) - 1);
    while (!(double(n + 1) * m_periodUs / 1e6 > m_end)) ++n;
    while (n > 0 && double(n) * m_periodUs / 1e6 > m_end) --n;
    return n;
}

float CyclePeriod(const float* times, int n)
{
    double sum = 0;
    for (int k = 0; k < n; ++k) sum += times[k];
    return static_cast<float>(sum);
}

float CycleRunTime(const CRunEngine& e, float period)
{
    if (e.m_nTechnique == TECH_TPA && e.m_fIncrE != 0)
        return static_cast<float>(std::fabs((double(e.m_fFinalE) - e.m_fStepE[2]) / e.m_fIncrE) *
                                  period);
    return static_cast<float>(double(period) * e.m_fCycles);
}

// The half cycle keeps rounding from dropping the last cycle and takes a fractional run to the
// nearest whole one: 2.7 periods end at 3.2, which admits three cycles.
double CycleRunEnd(float runTime, float period) { return double(runTime) + period / 2.0; }

int64_t RunCycles(const CRunEngine& e)
{
    const float P = CyclePeriod(e.m_fStepTime, e.m_nTechnique == TECH_DDPA ? 6 : 3);
    return CycleClock(P, CycleRunEnd(CycleRunTime(e, P), P)).Cycles();
}

void Finish(CRunEngine& e) { e.m_nReadLimitMs = 0; }

void Overflow(CRunEngine& e, DC* dc, int32_t& latch, int x, int y, const char* text, int readings)
{
    // The channel is recognised by the latch's address, so the engine's own member must be passed;
    // a copy of m_bOverflow2 would count as channel 1.
    for (int k = 0; k < readings; ++k)
        engine::NoteOverflow(e, latch, &latch == &e.m_bOverflow2 ? 2 : 1);
    std::snprintf(e.m_szStatus, sizeof e.m_szStatus, "%s", text);
    if (dc) dc->TextOut(x, y, e.m_szStatus);
}

int ClippedReadings(const CRunEngine& e, const float* volts, int n)
{
    int clipped = 0;
    for (int k = 0; k < n; ++k) clipped += std::fabs(volts[k]) > e.m_fOverflowLevel ? 1 : 0;
    return clipped;
}

// ---- Series of cycle values ----

namespace {

int SeriesCount(int count) { return std::max(1, std::min(4, count)); }

const int64_t* SeriesOffsets(CRunEngine& e, int count, int64_t* offsets)
{
    // The product is formed in 64 bits and divided last. For a length of 10 and four series the
    // offsets are 0, 2, 5 and 7, with room for 2 points each, so the series never overlap.
    for (int s = 0; s < count; ++s) offsets[s] = int64_t(s) * e.m_nDataLength / count;
    return offsets;
}

} // namespace

// m_offset is filled while m_series is being initialised, so it must stay declared ahead of
// m_series; declared later, its own zero initialiser would wipe the offsets.
PointSeries::PointSeries(CRunEngine& e, int count)
    : m_e(e), m_count(SeriesCount(count)), m_series(e.m_pfX, e.m_pfY, e.m_nDataLength / m_count,
                                                    SeriesOffsets(e, m_count, m_offset), m_count)
{
}

bool PointSeries::Add(float t, const float* values)
{
    if (!m_series.Add(t, values)) return false;
    if (m_series.Commit()) m_e.m_fSampleInterval = static_cast<float>(2.0 * m_e.m_fSampleInterval);
    // Read after Commit, so the count already reflects a halving.
    m_e.m_nPoints = m_series.Points();
    return true;
}

void PointSeries::Pack()
{
    const int N = m_e.m_nPoints;
    float* X = m_e.m_pfX;
    float* Y = m_e.m_pfY;
    // Each block moves down or stays put, so copying upwards never overwrites values still to be
    // read. With offsets 0, 3, 6, 9 and N = 2, series 1 goes from 3 and 4 to 2 and 3. Afterwards
    // the series no longer start at m_offset, so this must follow the last Add.
    for (int s = 1; s < m_count; ++s)
        for (int j = 0; j < N; ++j) {
            X[s * N + j] = X[j];
            Y[s * N + j] = Y[m_offset[s] + j];
        }
}

} // namespace pulseamp
