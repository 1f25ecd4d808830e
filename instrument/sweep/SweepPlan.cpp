/*
 * Turns the start block, together with converter settings and earlier command words kept in the
 * instrument state, into the plan a sweep stream follows. The mode word first selects a table row
 * that fixes channels and report form, and one of three branches then sets the size and duration
 * of a unit, the units per point and the length of a sum. The state is only read, so set-up
 * commands must come before planning.
 */
#include "SweepPlan.h"

#include "InstrumentState.h"
#include "cells/CellResistor.h"
#include "cells/SecondElectrode.h"
#include "link/InstrumentProtocol.h"

#include <algorithm>
#include <cmath>

using namespace vnk::protocol;

// A larger reload gives a shorter interval: 15536 leaves 50000 counts, 0.5 ms in mode 0 and 6 ms
// in mode 1. A divider of 0 counts as 1, and a mode above 2 applies both factors.
double TimerInterval(uint16_t reload, uint16_t mode, uint32_t divider)
{
    const double base = 65536.0 - reload;
    const double d = divider ? double(divider) : 1.0;
    const double counts = mode == 0   ? base
                          : mode == 1 ? 12 * base
                          : mode == 2 ? d * base
                                      : 12 * d * base;
    return counts / 1e8;
}

namespace {

struct ModeRow {
    int mode;
    int channels;
    bool stored, perPoint;
    SweepValue value;
};
// clang-format off
constexpr ModeRow kModes[] = {
    {0, 1, true, true, SweepValue::Word},       {1, 1, true, true, SweepValue::Word},
    {2, 1, false, false, SweepValue::Word},     {3, 1, false, true, SweepValue::Word},
    {4, 1, false, false, SweepValue::Sum32},    {5, 1, false, false, SweepValue::Sum40},
    {14, 1, false, false, SweepValue::CodeWord},
    {40, 2, true, true, SweepValue::Word},      {41, 2, true, true, SweepValue::Word},
    {42, 2, false, false, SweepValue::Word},    {44, 2, false, false, SweepValue::Sum32},
    {45, 2, false, false, SweepValue::Sum40},   {54, 2, false, false, SweepValue::CodeSum32},
    {60, 2, true, true, SweepValue::Word},      {61, 2, true, true, SweepValue::Word},
    {62, 2, false, true, SweepValue::Word},     {64, 2, false, true, SweepValue::Sum32},
    {65, 2, false, true, SweepValue::Sum40},    {74, 2, false, true, SweepValue::CodeSum32},
};
// clang-format on

} // namespace

SweepPlan PlanSweep(const InstrumentState& st, const CommandFrame& f)
{
    SweepPlan p;
    // Takes the one-based word numbers of the header, while f.Word and f.Long count from zero:
    // f.Long(15) starts at word 16.
    auto w = [&](int k) { return f.Word(size_t(k - 1)); };
    const double eStep = ScanStepVolts(st);
    const double bias =
        (w(2) + w(3) / 65536.0 - 32768.0) * kDacFullScaleVolts * kDacOutputGain / 32767.0;
    p.mode = w(20);
    // A mode without a row keeps the plan's defaults: one channel, real time, a word per unit. The
    // lines below depend on the channels and stored flag set here.
    for (const ModeRow& r : kModes)
        if (r.mode == p.mode) {
            p.channels = r.channels;
            p.stored = r.stored;
            p.perPoint = r.perPoint;
            p.value = r.value;
        }
    p.swapped = p.mode >= 60;
    p.secondInput = p.channels == 2 ? std::max<int>(1, w(35)) : 0;
    p.eStart = p.swapped ? SecondElectrodeDacPotential(st) : (w(1) - 32768.0) * eStep + bias;
    p.first = w(18);
    p.segment = w(19);
    p.direction = w(26) ? 1 : -1;
    p.points = f.Long(15);
    if (p.mode == 40) p.points /= 2;
    // The count is unsigned, so 0 must not be decremented: it would wrap to about 4 billion
    // points.
    if (p.swapped && p.stored && p.points > 0) p.points -= 1;
    const double interval = TimerInterval(w(10), w(11), f.Long(11));
    const int stepRatio = std::max<int>(1, w(21));
    const uint64_t count = uint64_t(w(23)) * 65536 + w(22);

    if (p.mode == 0 || p.mode == 40) { // fast sweep: units are clock ticks of command 14
        // At least one step, or the potential would never move.
        p.unit = std::max<int>(1, LastWord(st, 14, 1, 1)) * eStep;
        p.unitTime = interval;
        p.unitsPerPoint = stepRatio;
        return p;
    }
    if (p.swapped) { // the timer gives the millivolt; lengths count points
        p.unit = 0.001;
        p.unitTime = interval;
        p.unitsPerPoint = std::max<int>(1, w(30));
        // Vertices are compared with a position in units, so 50 points of 4 mV become 200 units.
        p.first *= p.unitsPerPoint;
        p.segment *= p.unitsPerPoint;
        p.sumCount = p.mode == 74 ? w(22) : count;
        return p;
    }
    // Volts per second; a 1 mV unit over 0.1 mV steps thus lasts ten timer intervals.
    const double rate = eStep / std::max(interval, 1e-9);
    p.unitsPerPoint = std::max<int>(1, w(22));
    if ((p.mode == 1 || p.mode == 41) && w(23) == 0) { // lengths in DAC steps
        p.unit = eStep;
        if (p.mode == 1) {
            p.unitsPerPoint = stepRatio;
        } else if (p.points > 0) {
            // Spread the announced pairs evenly over the sweep's DAC steps.
            const double cycles = std::max<int>(1, w(25));
            const double units = p.first + p.segment * (cycles - 1);
            // With first 1000, segment 2000 and 3 cycles the sweep has 5000 units; 500 points then
            // take 10 units each.
            p.unitsPerPoint = std::max(1, int(std::lround(units / p.points)));
        }
    }
    p.unitTime = p.unit / rate;
    if (p.mode == 4 || p.mode == 5) p.sumCount = count * uint64_t(stepRatio);
    if (p.mode == 44 || p.mode == 45) p.sumCount = count * (stepRatio == 10 ? 8 : 4);
    if (p.mode == 54) p.sumCount = uint64_t(w(22)) * (stepRatio == 10 ? 8 : 4);
    return p;
}
