#pragma once
// Named, parameterised rules over the series record: the validation plan of a series is an
// ordered list of them, each with the techniques it applies to; the rules a technique's dialog
// case runs before and after the dialog are lists of the same kind. A rule reads and writes
// the record and may raise a numbered warning through its context.
#include "series/SeriesParams.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

// A set of technique ids; ids outside 0..63 belong to it when it is a complement.
class TechSet {
public:
    TechSet() = default;
    TechSet(std::initializer_list<int32_t> ids);
    static TechSet All();
    // Every id except these (ids without a dialog and ids out of range included).
    static TechSet Except(std::initializer_list<int32_t> ids);
    // The ids lo..hi.
    static TechSet Range(int32_t lo, int32_t hi);
    bool Has(int32_t id) const;

private:
    uint64_t m_bits = 0;
    bool m_outside = false;
};

struct RuleContext {
    std::function<void(int code)> warn;
    int32_t electrodes = 1; // active electrodes, set by the electrode count
    int32_t dataLength = 0;
    void Warn(int code) const
    {
        if (warn) warn(code);
    }
};

using RuleFn = std::function<void(SeriesParams&, RuleContext&)>;

struct Rule {
    std::string name;
    TechSet techniques;
    RuleFn apply;
};

using RulePlan = std::vector<Rule>;

// One element range of a field: field[first .. first + count - 1].
struct FieldRange {
    SeriesField field;
    int first = 0;
    int count = 1;
};

namespace rules {

// --- rounding ---------------------------------------------------------------------------
// Each element to 1 mV, halves away from zero.
Rule Millivolts(std::vector<FieldRange> fields);
// Quiet time cut to tenths of a second (bias 0.1).
Rule QuietTimeTenths();
// field = step * trunc(field / step + bias).
Rule Grid(TechSet t, FieldRange field, float step, float bias = 0.1f);
// The magnitude to the grid; a positive value stays positive, any other becomes negative.
Rule GridMagnitude(TechSet t, SeriesField field, float step);
// Whole units, trunc(field + bias).
Rule Whole(TechSet t, SeriesField field, float bias);
Rule SweepIntervalLadder(TechSet t, SeriesField field);
Rule PulseWidthCascade(TechSet t, SeriesField field);
Rule StaircaseIncrement(TechSet t, SeriesField field);
// The frequency onto 1-2-5 (a frequency under 1 Hz first raised to 1 when raiseBelowOne); then
// below 2.1 Hz a sample period under 2 s becomes 2 s.
Rule AcFrequencyOneTwoFive(TechSet t, bool raiseBelowOne = false);

// --- limits and polarity ----------------------------------------------------------------
Rule SwapLimits(TechSet t);
// Swap reversed limits, move a limit out to Init E with its polarity, polarity at a limit.
Rule LimitsFollowInit(TechSet t);
// High and Low from Init and Final E with the polarity of the sweep.
Rule LimitsFromFinal(TechSet t);
// Cyclic voltammetry with Final E: equal limits opened to Init E, swap, polarity from Init E,
// then a last segment that would end within 10 mV of its vertex is dropped. k counts
// trunc(cyclesField + 0.001) and its remainder keeps the sign (a negative odd count drops
// nothing); the drop lowers segments (and cycles when dropCycles). With orderSetsPolarity the
// order the limits were entered in sets the first direction before the swap.
Rule CvFinalE(TechSet t, SeriesField cyclesField, bool dropCycles, bool orderSetsPolarity = false);
// Chronoamperometry: swap, polarity from Init E, equal limits moved out to Init E.
Rule CaEqualLimits(TechSet t);
// Chronopotentiometry: the sample interval at most half of each segment time.
Rule SegmentTimesHoldInterval(TechSet t, float factor);

// --- clamps and copies --------------------------------------------------------------------
// field above (strictly) `above` becomes `to`; warning code when >= 0, after the change.
Rule CapAbove(TechSet t, SeriesField field, double above, float to, int warning = -1);
Rule RaiseBelow(TechSet t, SeriesField field, double below, float to, int warning = -1);
// field at most other (field = other when field > other).
Rule AtMostField(TechSet t, SeriesField field, SeriesField other);
Rule Copy(TechSet t, SeriesField to, SeriesField from);
Rule SetValue(TechSet t, SeriesField field, double value);
Rule Absolute(TechSet t, SeriesField field);
// Each element of the range below `below` becomes 0.
Rule ZeroBelow(TechSet t, FieldRange range, double below);

// --- option flags ------------------------------------------------------------------------
// flag = 0 when field > above / field < below / field / den > above.
Rule ClearIfAbove(TechSet t, SeriesField flag, SeriesField field, double above);
Rule ClearIfBelow(TechSet t, SeriesField flag, SeriesField field, double below);
Rule ClearIfRatioAbove(TechSet t, SeriesField flag, SeriesField num, SeriesField den, double above);
// flag = 0 when any element of the range is above `above`.
Rule ClearIfAnyAbove(TechSet t, SeriesField flag, FieldRange range, double above);
// other = 0 when flag is set.
Rule ClearIfSet(TechSet t, SeriesField other, SeriesField flag);
// field raised to `to` when flag is set and field < to.
Rule RaiseIfSet(TechSet t, SeriesField flag, SeriesField field, float to);

// --- timing ------------------------------------------------------------------------------
// Run time to the 1 ms grid up to 1e6 s, then (when holdsInterval) the sample interval at most a
// tenth of it.
Rule RunTimeHoldsInterval(TechSet t, bool holdsInterval = true);
// Staircase: a sampling width at or above period - 0.1 ms becomes half the period.
Rule StaircaseSampleWidth(TechSet t);
// Pulse voltammetry: a pulse wider than half the period is cut to it (or the period grows to
// twice the pulse), the sampling width at most half the pulse, the period fits both + 2.5 ms.
// ThirdOfPulse: the pulse cut to half the period, the sampling width a third of the pulse and
// at most 0.5 ms short of it (never below 0), the period fits both + 2.5 ms.
enum class PulseFit { CutPulse, GrowPeriod, ThirdOfPulse };
Rule PulseTiming(TechSet t, PulseFit fit);
// Differential normal pulse: both widths a third of the period when they do not fit.
Rule DoublePulseTiming(TechSet t);
// Triple pulse: a nonzero increment sets the polarity from the third potential.
Rule TriplePulsePolarity(TechSet t);
// Special step functions against the data length.
Rule SpecialSteps(TechSet t);

// --- impedance ---------------------------------------------------------------------------
// Low and High frequency in order; equal ones a decade apart.
Rule FrequenciesInOrder(TechSet t);
// The decade buckets of High (up to 100 kHz, or up to 1 MHz when wide) and Low frequency.
Rule FrequencyDecades(TechSet t, bool wide = false);
// Impedance-time: the shortest interval (minAbove10Hz above 10.01 Hz, else the cycles below
// 10 Hz over the frequency) in whole seconds; with a run time, at least ten intervals.
Rule ImpedanceTimeInterval(TechSet t, float minAbove10Hz, FieldRange cyclesBelow10Hz,
                           bool withRunTime);

// --- multichannel ------------------------------------------------------------------------
// Counts the active electrodes into the context: electrode 1 when on, electrodes 2 .. 1 +
// followers when on or following, the rest when on. None: electrode 1 on again, warning.
Rule CountElectrodes(int followers, int warning);
// The rule only when more than one electrode runs at the same time.
Rule WhenSimultaneous(Rule rule);
// field / n below perElectrode: warning, field = perElectrode * n.
Rule PerElectrodeFloor(TechSet t, SeriesField field, double perElectrode, int warning);
// n * field above total: warning, field = total / n (truncated when whole).
Rule SharedCeiling(TechSet t, SeriesField field, double total, bool whole, int warning);
// AC voltammetry point time: with the period in microseconds over 10 n points, a point time
// over 1.1 below minPoint lowers the frequency to trunc(1e6 / (10 n minPoint) / 1.1).
Rule AcPointTime(TechSet t, double minPoint, int warning);

// What the second electrode rules out: auxiliary recording switches off electrode 2 (its "On",
// or all three mode flags when allModes) in CV, LSV and CA and the second current in i-t; SSF
// with electrode 2 on sweeps at most 5 V/s and steps at 0.2 ms at least; STEP samples at 0.2 ms
// at least.
Rule SecondElectrodeExclusions(bool allModes);

// --- two channels and the scanning probe ----------------------------------------------------
// With electrode 2 on or following: pulse voltammetry pulses 0.1 s wide at least (the period
// then 0.2 s at least), square waves at most 20 Hz; each announced before it is changed.
Rule TwoChannelPulseLimits(int widthWarning, int frequencyWarning);
// Probe travel: the increment doubled until neither distance spans more than 512 of it, then a
// warning for each direction with fewer than 2 points. An increment that is not a positive
// number gives no points at all: both warnings, nothing doubled.
Rule ProbeTravel(TechSet t, int xWarning, int yWarning);
// A travel distance of 0 becomes 1 (um), announced.
Rule NonZeroTravel(TechSet t, int warning);

// A rule of a series' own.
Rule Custom(std::string name, TechSet t, RuleFn fn);

} // namespace rules
