#pragma once
// The potential steps of chronoamperometry and chronocoulometry as their 37-word start block
// gives them: the electrode rests at the start potential (words 1 to 3) until the first
// step; then every step of word 18 readings holds one of the two levels (words 6 and 7,
// scan-converter words on the block's bias), the first level first, the two alternating;
// word 25 steps in all, words 16/17 readings. The sampling mode (word 20) gives each value's
// width: 0, 1 a 16-bit code, 3, 4, 5 a 24-, 32- or 40-bit sum of word23 x 65536 + word22
// conversions; the two-channel modes 20 to 25 the same, two values per reading, channel 2 by
// word 35 (1 the second working electrode's current, 2 the auxiliary voltage input).
#include "CommandRegistry.h"
#include "timebase/TimedStream.h"

#include <cstdint>

struct InstrumentState;

struct StepWaveform {
    double rest = 0;       // V before the first step
    double levels[2] = {}; // V of the first and second step
    uint64_t perStep = 1;  // readings per step
    int secondInput = 0;   // 0 one channel, 1 second current, 2 auxiliary voltage

    // The potential the electrode holds during reading k (from 1).
    double PotentialOfReading(uint64_t k) const { return levels[((k - 1) / perStep) % 2]; }
};

StepWaveform PlanSteps(const InstrumentState& st, const CommandFrame& f);
// The time base of a step block: the timer, the reading count, the value width of the mode.
TimedPlan PlanStepTimeBase(const CommandFrame& f);
