/*
 * Keeps the position of three click-driven motors as a counter, a sweep direction and a click
 * count, all in process-wide state. PlanInchwormMove fixes the turning point, the step size and
 * the number of updates of a move; StepInchworm then carries out one update per call on the same
 * plan. InchwormPosition can turn the state into micrometres at any point between updates. The
 * last functions convert voltages, sensitivities and converter readings.
 */
#include "stage/InchwormMotion.h"

#include <algorithm>
#include <cmath>

int32_t g_nInchwormCountMin = 3000, g_nInchwormCountMax = 50000;
int32_t g_anInchwormEnd[2] = {50000, 50000};
int32_t g_anInchwormCount[3] = {3000, 3000, 3000};
int32_t g_abInchwormRising[3] = {1, 1, 1};
int32_t g_anInchwormClickCount[3] = {};
float g_afInchwormClicks[3] = {10000, 10000, 10000};

namespace vnk::stage {

namespace {

int32_t TruncNanOrLowToZero(double v)
{
    // Written as a negated comparison so that NaN also gives 0; casting NaN or an out-of-range
    // double to int32_t is undefined.
    if (!(v > -2147483648.0)) return 0;
    return v >= 2147483647.0 ? INT32_MAX : int32_t(v);
}

float UmPerClick(float distance, float clicks) { return clicks != 0 ? distance / clicks : 0.f; }

} // namespace

int32_t InchwormEnd(int axis) { return axis < 2 ? g_anInchwormEnd[axis] : g_nInchwormCountMax; }

float InchwormPosition(int axis, float distance, float clicks)
{
    // A reverse plan may have lowered the turning point below the counter, which would push the
    // fraction outside 0 to 1.
    if (axis < 2 && g_anInchwormCount[axis] > g_anInchwormEnd[axis])
        g_anInchwormEnd[axis] = g_anInchwormCount[axis];
    const int32_t end = InchwormEnd(axis);
    const int32_t span = end - g_nInchwormCountMin;
    const float perClick = UmPerClick(distance, clicks);
    const int32_t counter = g_anInchwormCount[axis];
    // Each sweep is measured from the end it started at, so the fraction falls back to 0 just as a
    // forward turn adds a click. Between 3000 and 50000, a rising counter at 26500 gives 0.5; with
    // 2 clicks of 5 um the position is 12.5 um.
    const float fraction =
        span > 0 ? float(g_abInchwormRising[axis] ? counter - g_nInchwormCountMin : end - counter) /
                       float(span)
                 : 0.f;
    return float(g_anInchwormClickCount[axis]) * perClick + perClick * fraction;
}

InchwormPlan PlanInchwormMove(int axis, float rate, float travel, float ratio, float distance,
                              float clicks)
{
    InchwormPlan p;
    p.forward = travel >= 0;
    const float dist = std::fabs(travel);
    if (axis < 2) {
        // In single precision, as the float ratio is kept: 3000 + 47000 x 0.95 gives 47650.
        const float turn = float(g_nInchwormCountMin) +
                           float(g_nInchwormCountMax - g_nInchwormCountMin) * ratio + 0.0001f;
        p.end = p.forward ? g_nInchwormCountMax : TruncNanOrLowToZero(double(turn));
        g_anInchwormEnd[axis] = p.end;
    } else {
        p.end = g_nInchwormCountMax;
    }
    p.span = p.end - g_nInchwormCountMin;
    const float perClick = UmPerClick(distance, clicks);
    // Forward carries on the present sweep, reverse runs it backwards.
    p.countUp = p.forward ? g_abInchwormRising[axis] != 0 : g_abInchwormRising[axis] == 0;
    // Leaves updates at 0, so the plan moves nothing; NaN in rate or click size ends here too.
    if (!(perClick > 0) || !(rate > 0) || p.span <= 0) return p;
    const double c = double(rate) / double(perClick); // clicks per second
    // The test keeps the divisor below, 1000 / c - 10, at 2 or more; faster moves take the whole
    // span in one update. At 10 clicks per second and a span of 47000 the divisor is 90 and the
    // step 522, so a travel of 2 clicks takes 180 updates.
    if (c * 12 > 1000) {
        p.stepsPerUpdate = p.span;
    } else {
        p.stepsPerUpdate = std::max(1, TruncNanOrLowToZero(double(p.span) / ((1000 - c * 10) / c)));
    }
    p.updates = TruncNanOrLowToZero(double(p.span) * (double(dist) / double(perClick)) /
                                    double(p.stepsPerUpdate));
    return p;
}

void StepInchworm(int axis, InchwormPlan& p)
{
    int32_t& counter = g_anInchwormCount[axis];
    const int32_t step = p.stepsPerUpdate;
    bool turned = false;
    if (p.countUp) {
        if (p.end < counter + step) {
            // The overshoot is mirrored at the end: with end 50000 and step 522, 49800 would reach
            // 50322 and becomes 49678. Landing exactly on the end does not turn yet.
            counter = 2 * p.end - step - counter;
            p.countUp = false;
            turned = true;
        } else {
            counter += step;
        }
    } else {
        if (counter - step < g_nInchwormCountMin || counter < step) {
            counter = step + 2 * g_nInchwormCountMin - counter;
            p.countUp = true;
            turned = true;
        } else {
            counter -= step;
        }
    }
    if (turned) {
        // A turn at either end counts as one click, and the move's direction, not the counter's,
        // gives its sign.
        g_abInchwormRising[axis] = !g_abInchwormRising[axis];
        g_anInchwormClickCount[axis] += p.forward ? 1 : -1;
    }
    --p.updates;
}

InchwormSensitivity InchwormSensitivityOf(int index)
{
    const int i = std::clamp(index, 0, 9);
    // Entries past 6 keep range code 6 and raise the extra gain: index 8 gives code 6, extra gain
    // 2 and 1e-11 A/V.
    return {std::min(i, 6), std::max(0, i - 6), float(std::pow(10.0, -3 - i))};
}

int32_t InchwormPotentialWord(float volts)
{
    // 0 V gives 32768 and 1 V gives 42768; the 0.01 keeps a product just under a whole number from
    // losing a count. The word is not held to 16 bits.
    return TruncNanOrLowToZero(double(volts) / 3.2768 * 32768.0 + 32768.0 + 0.01);
}

int32_t InchwormDriveWord(float volts)
{
    return TruncNanOrLowToZero(double(volts) / 10.0 * 65535.0 + 0.1);
}

// Mid-scale 8388608 is 0 V, and a raw 0 is -20 V.
double InchwormConverterVolts(double raw) { return (raw - 8388608.0) * 20.0 / 8388608.0; }

} // namespace vnk::stage
