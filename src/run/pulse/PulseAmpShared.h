#pragma once
// What the pulse amperometry procedures share (differential, double differential and triple
// pulse amperometry, and the integrated pulsed detection): the potential split between the
// scan and the bias converter with the level words, the phase timers and the conversion
// counts of the pulse block, the conversion of a pulse sum, the pre-run phases and the start,
// the end of an open-ended run, and the point buffers that hold one, two or four series of
// cycle values, averaged and halved in place when they fill.
#include "run/CRunEngine.h"
#include "run/PointSeries.h"

#include <cstdint>

namespace pulseamp {

using DC = CRunEngine::DC;

// The largest conversion count a pulse sum may ask for.
constexpr double kMaxPulseCount = 16776960;

// The start potential and the levels against the scan converter's reach (+-m_fDacHalfRange):
// when the window [low, high] leaves it, the bias converter carries the shift and every level
// word is computed from the level less the shift. Sets m_fStartScanE and m_fStartBiasE,
// writes the n level words, then sets the potential range (rangeCode < 0 keeps it) and both
// converters.
void ShiftPotentials(CRunEngine& e, float rest, double high, double low, const float* levels, int n,
                     int32_t* words, int rangeCode = -1);

// Timer row `row` of the pulse block (and of the segment table) from an interval.
void PhaseTimer(CRunEngine& e, int row, float seconds);

// Conversions summed over a third of a pulse, into the pulse words at and at + 1 (low 16
// bits, high bits); the count as the divisor of that pulse's sums. A pulse too short for one
// conversion asks for one, so no sum is ever divided by zero.
float PulseCount(CRunEngine& e, float pulseTime, int at);

// Volts of a sum of `count` conversions on converter channel 1 or 2 (its calibration).
float SumVolts(const CRunEngine& e, double sum, double count, int channel);

// The stored current of a channel voltage: -v x scale under "Cathodic Positive", +v x scale
// under "Anodic Positive".
float Current(const CRunEngine& e, double volts, double scale);

// Drops, cell on, conditioning and quiet time; false when the procedure must return before
// its start command (a stop, or the link lost).
bool PreStart(CRunEngine& e, DC* dc);

// The start command, the trigger wait after it and the read limit of a run whose readings
// come every `cycle` seconds; false when the link failed at the start.
bool Start(CRunEngine& e, DC* dc, unsigned code, double cycle);

// The end of an open-ended run, as a Stop ends it: 27, the spacing, 27, 100 ms.
void EndByAbort(CRunEngine& e);

// The clock of a run of cycles of `period` seconds: the time at the end of each cycle counted
// as a whole number of microseconds per cycle times the cycles, so a long run neither drifts
// from its cycles nor meets its end a cycle early, as a running sum in single precision does
// (1.6 ms over 10,000 cycles of 3 ms, one cycle lost).
class CycleClock {
public:
    CycleClock(float period, double end);
    // The cycles Next() moves through before the end; kEndless when a cycle rounds to no time
    // (the end is never passed).
    static constexpr int64_t kEndless = -1;
    int64_t Cycles() const;
    // Moves to the end of the next cycle; false when that runs past the end of the run.
    bool Next();
    // The time at the end of the present cycle.
    float Time() const { return m_time; }

private:
    double m_periodUs;
    double m_end;
    int64_t m_cycles = 0;
    float m_time = 0;
};

// The cycle of a pulse amperometry: the sum of its n phase times.
float CyclePeriod(const float* times, int n);

// The run time of e's cycles of `period`: Number of Cycles of them; a triple pulse run with an
// increment runs the cycles that take Potential 3 to Final E, whatever its cycle count.
float CycleRunTime(const CRunEngine& e, float period);

// The time the cycle clock runs to: half a cycle past the run time.
double CycleRunEnd(float runTime, float period);

// The cycles e's run takes (its clock's Cycles()), as the procedure will count them.
int64_t RunCycles(const CRunEngine& e);

// After the loop: the read limit lifted again.
void Finish(CRunEngine& e);

// Shows an overflow of `readings` readings: the beep once per run (per latch), the text at
// (x, y), the latch set.
void Overflow(CRunEngine& e, DC* dc, int32_t& latch, int x, int y, const char* text,
              int readings = 1);

// How many of the n readings (in volts) lie beyond the converter's overflow level.
int ClippedReadings(const CRunEngine& e, const float* volts, int n);

// Series of cycle values in m_pfY: `count` (1, 2 or 4) series of L / count places each, L =
// m_nDataLength, point N of series s at s x L / count + N. Readings are averaged n at a time
// into points (CPointSeries); when a series fills, every series is halved in place (pairs
// averaged, the later time kept), n and m_fSampleInterval double and the run goes on.
class PointSeries {
public:
    PointSeries(CRunEngine& e, int count);
    int Count() const { return m_count; }
    int Offset(int series) const { return static_cast<int>(m_offset[series]); }
    // Adds one cycle's values (one per series); true when this cycle completed a point,
    // which is then stored at time t and counted in m_nPoints.
    bool Add(float t, const float* values);
    // Moves the series behind one another: series s at s x N, the times repeated in each
    // block (m_nPoints stays the points per series).
    void Pack();

private:
    CRunEngine& m_e;
    int m_count;
    int64_t m_offset[4] = {};
    CPointSeries m_series;
};

} // namespace pulseamp
