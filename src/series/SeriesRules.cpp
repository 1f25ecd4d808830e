/*
 * Implements the technique set and the factories that build the validation rules. Each factory
 * returns a name, a set of techniques and a function object that holds its parameters by value, so
 * nothing touches a record until that function is applied. The functions themselves do not check
 * the technique set; whoever runs a list has to ask Has first. Rules communicate through the
 * record and through the context, where CountElectrodes leaves the number that the multichannel
 * rules read. The arithmetic and the limit logic are delegated to seriesnum and potlimits.
 */
#include "series/SeriesRules.h"

#include "document/TechniqueId.h"
#include "series/SeriesNumerics.h"
#include "technique/PotentialLimits.h"

#include <cmath>
#include <utility>

// Ids outside 0..63 have no bit and are dropped without notice. Except therefore cannot exclude
// them: Except({70}).Has(70) is still true.
TechSet::TechSet(std::initializer_list<int32_t> ids)
{
    for (int32_t id : ids)
        if (id >= 0 && id < 64) m_bits |= uint64_t(1) << id;
}

TechSet TechSet::All() { return Except({}); }

TechSet TechSet::Except(std::initializer_list<int32_t> ids)
{
    TechSet t(ids);
    // Flipping all 64 bits also admits ids that have no technique; m_outside extends the
    // complement to ids beyond the mask.
    t.m_bits = ~t.m_bits;
    t.m_outside = true;
    return t;
}

// Both ends are included, a range with hi below lo is empty, and ids outside the mask are skipped
// rather than setting m_outside.
TechSet TechSet::Range(int32_t lo, int32_t hi)
{
    TechSet t;
    for (int32_t id = lo; id <= hi; ++id)
        if (id >= 0 && id < 64) t.m_bits |= uint64_t(1) << id;
    return t;
}

bool TechSet::Has(int32_t id) const
{
    // The range test has to come before the shift, since shifting by a negative amount or by 64
    // and more is undefined.
    if (id < 0 || id >= 64) return m_outside;
    return (m_bits >> id) & 1;
}

namespace rules {
namespace {

using seriesnum::TruncToStep;

using potlimits::kNegative;
using potlimits::kPositive;

// Gives a rule a reference it can read and write without a null check. When FloatAt finds no float
// for the field, the caller gets a shared dummy, reset to 0 on each such call, so the rule reads 0
// and its write is lost.
float& F(SeriesParams& p, SeriesField field, int element = 0)
{
    static float none;
    float* v = seriesfield::FloatAt(p, field, element);
    return v ? *v : (none = 0);
}

// The same fallback for integer fields, which the option flags use: a flag that IntAt does not
// find reads as not set.
int32_t& I(SeriesParams& p, SeriesField field, int element = 0)
{
    static int32_t none;
    int32_t* v = seriesfield::IntAt(p, field, element);
    return v ? *v : (none = 0);
}

// Calls fn on each element of the range by reference, so fn can change the record. Elements
// without a float are skipped, and a count of 0 visits nothing.
template <class Fn> void ForRange(SeriesParams& p, const FieldRange& r, Fn fn)
{
    for (int i = r.first; i < r.first + r.count; ++i)
        if (float* v = seriesfield::FloatAt(p, r.field, i)) fn(*v);
}

std::string Named(const char* what, SeriesField field)
{
    return std::string(what) + " " + seriesfield::Describe(field).name;
}

using potlimits::PolarityFromInit;
using potlimits::SwapIfInverted;

} // namespace

Rule Millivolts(std::vector<FieldRange> fields)
{
    // The list is captured by value because the rule outlives this call.
    return {"potentials to 1 mV", TechSet::All(), [fields](SeriesParams& p, RuleContext&) {
                for (const FieldRange& r : fields)
                    ForRange(p, r, [](float& v) { v = seriesnum::RoundToStep(v, 0.001f); });
            }};
}

Rule QuietTimeTenths()
{
    return {"quiet time to 0.1 s", TechSet::All(), [](SeriesParams& p, RuleContext&) {
                // The bias of 0.1 lifts a value just short of a tenth but otherwise cuts: 2.37
                // gives trunc(23.8) = 23, so 2.3 s, while 2.395 gives trunc(24.05) = 24, so 2.4 s.
                p.m_fQuietTime = TruncToStep(p.m_fQuietTime, 0.1f, 0.1f);
            }};
}

// The bias decides between cutting and near rounding. With step 0.001, a value of 0.0027 becomes
// 0.002 under bias 0.1 (trunc 2.8) and 0.003 under bias 0.49 (trunc 3.19). Some bias is needed
// because a stored 0.003 may divide to slightly less than 3.
Rule Grid(TechSet t, FieldRange field, float step, float bias)
{
    return {Named("grid", field.field), t, [field, step, bias](SeriesParams& p, RuleContext&) {
                ForRange(p, field, [&](float& v) { v = TruncToStep(v, step, bias); });
            }};
}

Rule GridMagnitude(TechSet t, SeriesField field, float step)
{
    return {Named("grid of the magnitude of", field), t,
            [field, step](SeriesParams& p, RuleContext&) {
                float& v = F(p, field);
                // Working on the magnitude makes the bias act the same way for both signs:
                // -0.00295 gives trunc(3.05) = 3 and so -0.003, where adding 0.1 to -2.95 would
                // have cut it to -2.
                const float m = TruncToStep(v > 0 ? v : -v, step, 0.1f);
                v = v > 0 ? m : -m;
            }};
}

Rule Whole(TechSet t, SeriesField field, float bias)
{
    return {Named("whole units of", field), t, [field, bias](SeriesParams& p, RuleContext&) {
                // With bias 0.49, 2.6 becomes 3 but 2.5 becomes 2, so an exact half goes down.
                F(p, field) = seriesnum::TruncWhole(F(p, field), bias);
            }};
}

Rule SweepIntervalLadder(TechSet t, SeriesField field)
{
    return {Named("sweep interval ladder of", field), t, [field](SeriesParams& p, RuleContext&) {
                seriesnum::SweepIntervalLadder(F(p, field));
            }};
}

Rule PulseWidthCascade(TechSet t, SeriesField field)
{
    return {Named("pulse width cascade of", field), t,
            [field](SeriesParams& p, RuleContext&) { seriesnum::PulseWidthCascade(F(p, field)); }};
}

Rule StaircaseIncrement(TechSet t, SeriesField field)
{
    return {Named("staircase increment of", field), t,
            [field](SeriesParams& p, RuleContext&) { seriesnum::StaircaseIncrement(F(p, field)); }};
}

Rule AcFrequencyOneTwoFive(TechSet t, bool raiseBelowOne)
{
    return {"AC frequency onto 1-2-5", t, [raiseBelowOne](SeriesParams& p, RuleContext&) {
                // The raise comes before the 1-2-5 step, so that step sees 1 Hz instead of a
                // fraction.
                if (raiseBelowOne && p.m_fFrequency < 1.0f) p.m_fFrequency = 1;
                seriesnum::FrequencyOneTwoFive(p.m_fFrequency);
                // Tests the frequency after it was moved, so it concerns the 2 Hz step and those
                // below; 2.1 leaves room for float error around 2.
                if (double(p.m_fFrequency) < 2.1 && p.m_fPulsePeriod < 2.0f) p.m_fPulsePeriod = 2;
            }};
}

Rule SwapLimits(TechSet t)
{
    return {"limits in order", t, [](SeriesParams& p, RuleContext&) { SwapIfInverted(p); }};
}

Rule LimitsFollowInit(TechSet t)
{
    return {"limits follow Init E", t, [](SeriesParams& p, RuleContext&) {
                // Swapping first guarantees that High is not below Low, so at most one of the two
                // moves below can apply. With limits 0.5 and 0 and Init E 0.8, High becomes 0.8
                // and the sweep starts negative.
                SwapIfInverted(p);
                if (p.m_fInitE > p.m_fHighE) {
                    p.m_fHighE = p.m_fInitE;
                    p.m_fInitPolarity = kNegative;
                }
                if (p.m_fInitE < p.m_fLowE) {
                    p.m_fLowE = p.m_fInitE;
                    p.m_fInitPolarity = kPositive;
                }
                PolarityFromInit(p);
            }};
}

Rule LimitsFromFinal(TechSet t)
{
    return {"limits from Init and Final E", t,
            [](SeriesParams& p, RuleContext&) { potlimits::FromInitAndFinal(p); }};
}

Rule CvFinalE(TechSet t, SeriesField cyclesField, bool dropCycles, bool orderSetsPolarity)
{
    return {"cyclic limits with Final E", t, [=](SeriesParams& p, RuleContext&) {
                // With a single segment there is no separate last one to end at Final E; clearing
                // the flag also makes the rule stop after the limits and polarity are settled.
                if (p.m_fSegments == 1) p.m_bFinalEEnabled = 0;
                potlimits::OpenEqualLimitsToInit(p);
                // Has to read the order before SwapIfInverted, which destroys it. PolarityFromInit
                // runs later and may still override the direction chosen here.
                if (orderSetsPolarity && p.m_fHighE > p.m_fLowE) p.m_fInitPolarity = kPositive;
                if (orderSetsPolarity && p.m_fHighE < p.m_fLowE) p.m_fInitPolarity = kNegative;
                SwapIfInverted(p);
                PolarityFromInit(p);
                if (!p.m_bFinalEEnabled) return;
                // Clamping relies on the swap above: with High below Low the two tests would work
                // against each other.
                if (p.m_fFinalE > p.m_fHighE) p.m_fFinalE = p.m_fHighE;
                if (p.m_fFinalE < p.m_fLowE) p.m_fFinalE = p.m_fLowE;
                double k;
                // The added 0.001 lets a count stored as 2.9999 pass as 3. If TruncInt reports
                // failure, the segments, cycles and flag stay as they are.
                if (!seriesnum::TruncInt(double(F(p, cyclesField)) + double(0.001f), k)) return;
                const int64_t r = int64_t(k) % 2;
                // The remainder of a negative odd count is -1 in C++, so -3 leaves here, while an
                // even negative count goes on.
                if (r != 0 && r != 1) return;
                if (!potlimits::LastSegmentShort(p, r == 0)) return;
                // Changes the cycles only after their parity was read, as cyclesField may be this
                // same field. Four cycles and four segments become three and three.
                if (dropCycles) p.m_fCycles = float(double(p.m_fCycles) - 1);
                p.m_fSegments = float(double(p.m_fSegments) - 1);
                // Also keeps a second pass from dropping another segment, because it then returns
                // at the flag test.
                p.m_bFinalEEnabled = 0;
            }};
}

Rule CaEqualLimits(TechSet t)
{
    return {"step limits with equal limits", t,
            [](SeriesParams& p, RuleContext&) { potlimits::StepLimits(p); }};
}

Rule SegmentTimesHoldInterval(TechSet t, float factor)
{
    return {"segment times hold two intervals", t, [factor](SeriesParams& p, RuleContext&) {
                for (int i = 0; i < 2; ++i) {
                    const double time = p.m_fStepTime[i];
                    // The second pass sees the interval left by the first. With times 1 and 0.4,
                    // interval 0.6 and factor 0.5, the interval goes to 0.5 and then to 0.2. A
                    // zero interval divides to infinity or NaN and is left alone.
                    if (time / double(p.m_fSampleInterval) < 2)
                        p.m_fSampleInterval = float(time * double(factor));
                }
            }};
}

Rule CapAbove(TechSet t, SeriesField field, double above, float to, int warning)
{
    return {Named("ceiling of", field), t, [=](SeriesParams& p, RuleContext& c) {
                // The comparison is made in double: a stored 0.1f widens to about 0.1000000015 and
                // so counts as above a bound of 0.1. NaN passes unchanged.
                if (!(double(F(p, field)) > above)) return;
                F(p, field) = to;
                if (warning >= 0) c.Warn(warning);
            }};
}

Rule RaiseBelow(TechSet t, SeriesField field, double below, float to, int warning)
{
    return {Named("floor of", field), t, [=](SeriesParams& p, RuleContext& c) {
                // Strict, so a value equal to the bound stays and raises no warning; a negative
                // warning code makes the change silent.
                if (!(double(F(p, field)) < below)) return;
                F(p, field) = to;
                if (warning >= 0) c.Warn(warning);
            }};
}

Rule AtMostField(TechSet t, SeriesField field, SeriesField other)
{
    // The rule name carries the bounding field, not the one that is changed.
    return {Named("at most", other), t, [=](SeriesParams& p, RuleContext&) {
                if (F(p, field) > F(p, other)) F(p, field) = F(p, other);
            }};
}

Rule Copy(TechSet t, SeriesField to, SeriesField from)
{
    return {Named("copy into", to), t, [=](SeriesParams& p, RuleContext&) {
                // Only element 0 is copied, even when the fields are arrays.
                seriesfield::Set(p, to, 0, seriesfield::Get(p, from, 0));
            }};
}

Rule SetValue(TechSet t, SeriesField field, double value)
{
    return {Named("set", field), t,
            [=](SeriesParams& p, RuleContext&) { seriesfield::Set(p, field, 0, value); }};
}

Rule Absolute(TechSet t, SeriesField field)
{
    return {Named("magnitude of", field), t, [=](SeriesParams& p, RuleContext&) {
                if (F(p, field) < 0) F(p, field) = -F(p, field);
            }};
}

Rule ZeroBelow(TechSet t, FieldRange range, double below)
{
    return {Named("zero below", range.field), t, [=](SeriesParams& p, RuleContext&) {
                ForRange(p, range, [below](float& v) {
                    // Compares the signed value, so with a positive bound negative elements are
                    // zeroed too: for 0.001 both 0.0005 and -3 become 0.
                    if (double(v) < below) v = 0;
                });
            }};
}

Rule ClearIfAbove(TechSet t, SeriesField flag, SeriesField field, double above)
{
    return {Named("clear", flag), t, [=](SeriesParams& p, RuleContext&) {
                if (double(F(p, field)) > above) I(p, flag) = 0;
            }};
}

Rule ClearIfBelow(TechSet t, SeriesField flag, SeriesField field, double below)
{
    return {Named("clear", flag), t, [=](SeriesParams& p, RuleContext&) {
                if (double(F(p, field)) < below) I(p, flag) = 0;
            }};
}

Rule ClearIfRatioAbove(TechSet t, SeriesField flag, SeriesField num, SeriesField den, double above)
{
    return {Named("clear", flag), t, [=](SeriesParams& p, RuleContext&) {
                // The quotient is narrowed to float before the test, so a ratio very near the
                // bound may land on either side. A positive number over zero is infinite and
                // clears the flag; zero over zero is NaN and leaves it.
                const float ratio = float(double(F(p, num)) / double(F(p, den)));
                if (double(ratio) > above) I(p, flag) = 0;
            }};
}

Rule ClearIfAnyAbove(TechSet t, SeriesField flag, FieldRange range, double above)
{
    return {Named("clear", flag), t, [=](SeriesParams& p, RuleContext&) {
                ForRange(p, range, [&](float& v) {
                    if (double(v) > above) I(p, flag) = 0;
                });
            }};
}

// The first field is the one cleared and the second the one tested. Both have the same type, so
// swapped arguments still compile.
Rule ClearIfSet(TechSet t, SeriesField other, SeriesField flag)
{
    return {Named("clear", other), t, [=](SeriesParams& p, RuleContext&) {
                if (I(p, flag)) I(p, other) = 0;
            }};
}

Rule RaiseIfSet(TechSet t, SeriesField flag, SeriesField field, float to)
{
    return {Named("raise", field), t, [=](SeriesParams& p, RuleContext&) {
                if (I(p, flag) && F(p, field) < to) F(p, field) = to;
            }};
}

Rule RunTimeHoldsInterval(TechSet t, bool holdsInterval)
{
    return {"run time holds ten intervals", t, [holdsInterval](SeriesParams& p, RuleContext&) {
                // Near the bound neighbouring floats are 0.0625 s apart, so a 1 ms grid could not
                // be met there anyway.
                if (p.m_fRunTime <= 1000000.0f)
                    p.m_fRunTime = TruncToStep(p.m_fRunTime, 0.001f, 0.1f);
                if (!holdsInterval) return;
                // Uses the run time just cut to the grid. A run of 5 s with a 1 s interval gives
                // 0.5 < 1, so the interval becomes 0.5 s.
                if (double(p.m_fRunTime) / 10 < double(p.m_fSampleInterval))
                    p.m_fSampleInterval = float(double(p.m_fRunTime) / 10);
            }};
}

Rule StaircaseSampleWidth(TechSet t)
{
    return {"staircase sampling width", t, [](SeriesParams& p, RuleContext&) {
                // The 0.1 ms margin also catches a width that is only barely shorter than the
                // period. Period 0.02 with width 0.02 gives 0.01.
                if (double(p.m_fPulsePeriod) - 0.0001 <= double(p.m_fSampleWidth))
                    p.m_fSampleWidth = float(double(p.m_fPulsePeriod) / 2);
            }};
}

Rule PulseTiming(TechSet t, PulseFit fit)
{
    return {"pulse timing", t, [fit](SeriesParams& p, RuleContext&) {
                // This fit always rewrites the sampling width from the pulse, whereas the other
                // two change it only when it is too long for the pulse.
                if (fit == PulseFit::ThirdOfPulse) {
                    if (2.0 * p.m_fPulseWidth > double(p.m_fPulsePeriod))
                        p.m_fPulseWidth = float(double(p.m_fPulsePeriod) / 2);
                    p.m_fSampleWidth = float(double(p.m_fPulseWidth) / 3);
                    // A pulse under 0.5 ms leaves no sampling time: none rather than a negative
                    // one.
                    const double shorter = double(p.m_fPulseWidth) - double(0.0005f);
                    // Takes effect for pulses under 0.75 ms: a 0.6 ms pulse has a third of 0.2 ms
                    // but only 0.1 ms to spare, so 0.1 ms is used.
                    if (shorter < double(p.m_fSampleWidth))
                        p.m_fSampleWidth = float(shorter > 0 ? shorter : 0);
                } else if (2.0 * p.m_fPulseWidth > double(p.m_fPulsePeriod)) {
                    // For pulse 0.08 and period 0.1, CutPulse shortens the pulse to 0.05, while
                    // GrowPeriod lengthens the period to 0.16.
                    if (fit == PulseFit::CutPulse)
                        p.m_fPulseWidth = float(double(p.m_fPulsePeriod) / 2);
                    else p.m_fPulsePeriod = float(2.0 * p.m_fPulseWidth);
                }
                // Only a sampling width at least as long as the pulse is replaced: 0.04 beside a
                // 0.05 pulse stays, 0.05 becomes 0.025.
                if (fit != PulseFit::ThirdOfPulse && p.m_fPulseWidth <= p.m_fSampleWidth)
                    p.m_fSampleWidth = float(double(p.m_fPulseWidth) / 2);
                // Comes last because it needs the final widths. The period can grow even under
                // CutPulse: pulse 0.05, sampling 0.049 and period 0.1 add up to 0.1015, which
                // becomes the period.
                const double sum =
                    double(p.m_fPulseWidth) + double(p.m_fSampleWidth) + double(0.0025f);
                if (sum > double(p.m_fPulsePeriod)) p.m_fPulsePeriod = float(sum);
            }};
}

Rule DoublePulseTiming(TechSet t)
{
    return {"double pulse timing", t, [](SeriesParams& p, RuleContext&) {
                // The 0.01 reserves 10 ms beside the two pulses. Widths of 0.03 each need 0.07, so
                // with a period of 0.06 both become 0.02; a first width that differed from the
                // second is lost.
                if (double(p.m_fPulseWidth) + double(p.m_fPulseWidth2) + 0.01 >
                    double(p.m_fPulsePeriod))
                    p.m_fPulseWidth = p.m_fPulseWidth2 = float(double(p.m_fPulsePeriod) / 3);
                if (p.m_fPulseWidth <= p.m_fSampleWidth)
                    p.m_fSampleWidth = float(double(p.m_fPulseWidth) / 2);
                // Tested after the first pulse because it may have to shorten the sampling width
                // again; for positive widths the result is shorter than both pulses.
                if (p.m_fPulseWidth2 <= p.m_fSampleWidth)
                    p.m_fSampleWidth = float(double(p.m_fPulseWidth2) / 2);
            }};
}

Rule TriplePulsePolarity(TechSet t)
{
    return {"triple pulse polarity", t, [](SeriesParams& p, RuleContext&) {
                // A zero increment keeps the polarity as entered. When the third potential equals
                // Final E the polarity is positive.
                if (p.m_fIncrE != 0)
                    p.m_fInitPolarity = p.m_fStepE[2] > p.m_fFinalE ? kNegative : kPositive;
            }};
}

Rule SpecialSteps(TechSet t)
{
    return {"special steps", t, [](SeriesParams& p, RuleContext& c) {
                // The data length comes from the context, where it starts at 0 and none of these
                // rules sets it, so it has to be filled in before the list runs.
                seriesnum::SpecialSteps(p.m_fStepTime, p.m_fStepRate, p.m_fCycles, c.dataLength);
            }};
}

Rule FrequenciesInOrder(TechSet t)
{
    return {"frequencies in order", t, [](SeriesParams& p, RuleContext&) {
                if (p.m_fLowFreq > p.m_fHighFreq) std::swap(p.m_fLowFreq, p.m_fHighFreq);
                // Runs after the swap, which leaves equal values alone: 50 and 50 become 50 and
                // 500. Two zeros stay equal, since ten times zero is zero.
                if (p.m_fLowFreq == p.m_fHighFreq) p.m_fHighFreq = float(10.0 * p.m_fLowFreq);
            }};
}

Rule FrequencyDecades(TechSet t, bool wide)
{
    return {"frequency decades", t, [wide](SeriesParams& p, RuleContext&) {
                float& h = p.m_fHighFreq;
                if (wide) {
                    // High goes up to the next decade, with a small tolerance above each one: 5000
                    // becomes 10000, while 100500 fits no branch and stays. Anything above 101000
                    // becomes 1000000, larger values included.
                    if (double(h) > 101000) h = 1000000;
                    else if (h <= 100000 && double(h) > 10010) h = 100000;
                    else if (h <= 10000 && double(h) > 1001) h = 10000;
                    else if (h <= 1000 && double(h) > 100.1) h = 1000;
                    else if (h <= 100 && double(h) > 10.01) h = 100;
                } else {
                    // These tests are not chained with else, yet one value cannot pass through two
                    // of them: the decade each assigns fails the strict upper bound of those
                    // below. 500 becomes 1000 and stops there.
                    if (double(h) > 10100) h = 100000;
                    if (h < 10000 && double(h) > 1010) h = 10000;
                    if (h < 1000 && double(h) > 101) h = 1000;
                    if (h < 100 && double(h) > 10.1) h = 100;
                }
                float& l = p.m_fLowFreq;
                // Low goes down to its decade, with a tolerance just below it: 500 becomes 100,
                // but 995 becomes 1000. Values up to 9.9 and from 10000 on are left alone.
                if (l < 10000 && double(l) > 990) l = 1000;
                if (l < 1000 && double(l) > 99) l = 100;
                if (l < 100 && double(l) > 9.9) l = 10;
            }};
}

Rule ImpedanceTimeInterval(TechSet t, float minAbove10Hz, FieldRange cycles, bool withRunTime)
{
    return {"impedance-time interval", t, [=](SeriesParams& p, RuleContext&) {
                float shortest = minAbove10Hz;
                bool known = true;
                // Negated so that NaN takes the cycle branch, where it is recognised as unknown
                // and sets no shortest interval.
                if (!(double(p.m_fFrequency) > 10.01)) {
                    // No frequency, no cycle time to wait for.
                    const float w =
                        float(double(F(p, cycles.field, cycles.first)) / double(p.m_fFrequency));
                    known = p.m_fFrequency > 0 && std::isfinite(w);
                    shortest = w;
                }
                if (known && p.m_fSampleInterval < shortest) p.m_fSampleInterval = shortest;
                // Applied even when no shortest interval is known. The bias of 0.4 takes 2.7 to 3
                // and 2.5 to 2.
                p.m_fSampleInterval = seriesnum::TruncWhole(p.m_fSampleInterval, 0.4f);
                if (!withRunTime) return;
                // The run time is counted in intervals: a whole second at least.
                if (p.m_fSampleInterval < 1.0f) p.m_fSampleInterval = 1;
                // Needs the interval to be at least 1 by now, which also rules out dividing by
                // zero. A 25 s run with a 3 s interval holds only 8.3 of them and becomes 30 s.
                if (double(p.m_fRunTime) / double(p.m_fSampleInterval) < 10)
                    p.m_fRunTime = float(10.0 * p.m_fSampleInterval);
                p.m_fRunTime = seriesnum::TruncWhole(p.m_fRunTime, 0.4f);
            }};
}

Rule CountElectrodes(int followers, int warning)
{
    return {"count the active electrodes", TechSet::All(), [=](SeriesParams& p, RuleContext& c) {
                int32_t n = p.m_bE1On ? 1 : 0;
                for (int k = 0; k < 7; ++k) {
                    // An electrode that is both on and following counts once. From index followers
                    // on, the scan flag is ignored.
                    const bool follows = k < followers && p.m_bElectrodeScan[k];
                    if (p.m_bElectrodeOn[k] || follows) ++n;
                }
                if (n == 0) {
                    p.m_bE1On = 1;
                    n = 1;
                    c.Warn(warning);
                }
                // Must run before the per-electrode rules, which otherwise see the context's
                // initial count of 1.
                c.electrodes = n;
            }};
}

Rule WhenSimultaneous(Rule rule)
{
    RuleFn inner = rule.apply;
    return {rule.name + " (electrodes at the same time)", rule.techniques,
            [inner](SeriesParams& p, RuleContext& c) {
                // Tested when the rule is applied, not when it is built, so it sees the count that
                // an earlier rule in the same list has stored.
                if (c.electrodes > 1 && p.m_nScanMode == 0) inner(p, c);
            }};
}

Rule PerElectrodeFloor(TechSet t, SeriesField field, double perElectrode, int warning)
{
    return {Named("per-electrode floor of", field), t, [=](SeriesParams& p, RuleContext& c) {
                const double n = c.electrodes;
                // With a floor of 0.001 and four electrodes, 0.003 gives 0.00075 each and is
                // raised to 0.004. The count is at least 1 once CountElectrodes has run.
                if (!(double(F(p, field)) / n < perElectrode)) return;
                c.Warn(warning);
                F(p, field) = float(perElectrode * n);
            }};
}

Rule SharedCeiling(TechSet t, SeriesField field, double total, bool whole, int warning)
{
    return {Named("shared ceiling of", field), t, [=](SeriesParams& p, RuleContext& c) {
                const double n = c.electrodes;
                if (!(n * double(F(p, field)) > total)) return;
                c.Warn(warning);
                double v = total / n;
                // For a total of 10 and three electrodes, a value of 4 asks for 12 and becomes
                // trunc(3.33) = 3. If the truncation fails the field keeps its value, although the
                // warning has already gone out.
                if (whole && !seriesnum::TruncInt(v, v)) return;
                F(p, field) = float(v);
            }};
}

Rule AcPointTime(TechSet t, double minPoint, int warning)
{
    return {"AC point time", t, [=](SeriesParams& p, RuleContext& c) {
                const double n = c.electrodes;
                const float period = float(1e6 / double(p.m_fFrequency));
                const float point = float(double(period) / (10 * n));
                // Two electrodes at 1000 Hz share 1000 us over 20 points, 50 us each or 45.5 after
                // the 1.1 margin. With minPoint 50 the frequency drops to trunc(909.09) = 909;
                // truncating downwards keeps the point time above the minimum.
                if (!(double(point) / 1.1 < minPoint)) return;
                c.Warn(warning);
                double f;
                if (seriesnum::TruncInt(1e6 / (10 * n * minPoint) / 1.1, f))
                    p.m_fFrequency = float(f);
            }};
}

Rule SecondElectrodeExclusions(bool allModes)
{
    return {"second electrode exclusions",
            {TECH_CV, TECH_LSV, TECH_CA, TECH_IT, TECH_SSF, TECH_STEP},
            [allModes](SeriesParams& p, RuleContext&) {
                // One rule serves several techniques, so it branches on the technique itself. The
                // default branch stands for CV, LSV and CA; an id added to the set without its own
                // case would be treated like them.
                switch (p.m_nTechnique) {
                case TECH_IT:
                    if (p.m_bAuxRecording) p.m_bI2On = 0;
                    break;
                case TECH_SSF:
                    if (!p.m_bE2On) break;
                    for (float& rate : p.m_fStepRate)
                        if (rate > 5.0f) rate = 5;
                    if (double(p.m_fRunTime) < 0.0002) p.m_fRunTime = 0.0002f;
                    break;
                case TECH_STEP:
                    // Unlike SSF, this floor applies whether or not electrode 2 is on.
                    if (double(p.m_fSampleInterval) < 0.0002) p.m_fSampleInterval = 0.0002f;
                    break;
                default:
                    if (!p.m_bAuxRecording) break;
                    p.m_bE2On = 0;
                    if (allModes) p.m_bE2Scan = p.m_bE2DiffScan = 0;
                    break;
                }
            }};
}

Rule Custom(std::string name, TechSet t, RuleFn fn) { return {std::move(name), t, std::move(fn)}; }

} // namespace rules
