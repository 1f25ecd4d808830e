#pragma once
// What a sweep start (command 13) asks of the instrument, read from its 37-word block and
// the set-up commands before it: where the sweep starts and turns, how long one sweep unit
// takes, what each point or unit reports and in which form.
//
// Acquisition modes (word 20):
//   one channel:  0 fast stored, 1 stored, 2 words per mV, 3 word per point, 4/5 32/40-bit
//                 sums per mV, 14 sensitivity code and word per mV;
//   two channels: 40 fast stored, 41 stored, 42 word pairs per mV, 44/45 sum pairs per mV,
//                 54 (code, 32-bit sum) pairs per mV; word 35 says what channel 2 is (1 the
//                 current of working electrode 2, 2 the auxiliary voltage input);
//   swapped electrodes: 60/61 stored, 62 word pair per point, 64/65 sum pairs per point,
//                 74 (code, 32-bit sum) pairs per point. Electrode 2 sweeps from the
//                 potential of its converter (command 5) in 1 mV units while electrode 1
//                 holds the potential of the scan and bias converters; words 18 and 19 count
//                 points of word 30 millivolts, and the first value of each pair is
//                 electrode 1's.
// A stored sweep sends its values in one burst after the sweep: words 16/17 points (mode 40
// announces twice the pairs, the swap modes one point more than they send).
#include "CommandRegistry.h"

#include <cstddef>
#include <cstdint>

struct InstrumentState;

// The interval (s) of a timer group: reload, mode (0 direct, 1 by 12, 2 by the divider,
// 3 by both) and divider, in 10 ns counts.
double TimerInterval(uint16_t reload, uint16_t mode, uint32_t divider);

enum class SweepValue { Word, Sum32, Sum40, CodeWord, CodeSum32 };

struct SweepPlan {
    int mode = 2;
    double eStart = 0;          // V, of the sweeping electrode
    double unit = 0.001;        // potential of one sweep unit (V)
    double unitTime = 0.01;     // s per unit
    int first = 0, segment = 0; // segment lengths in units
    int direction = 1;          // +1 positive-going
    int unitsPerPoint = 1;      // stored and per-point modes
    uint32_t points = 0;        // stored modes: points (pairs) to send
    uint64_t sumCount = 1;      // readings in one sum
    int channels = 1;           // values per report
    int secondInput = 0;        // word 35: 1 second current, 2 auxiliary voltage
    bool swapped = false;       // modes 60 to 74
    bool stored = false;
    bool perPoint = false; // real time: one report per point instead of per unit
    SweepValue value = SweepValue::Word;
};

SweepPlan PlanSweep(const InstrumentState& st, const CommandFrame& f);

// The interval (s) of the sample timer's words: reload, mode (0 direct, 1 /12 prescale,
// 2 with the divider, 3 both) and divider; also the rows of the segment table.
double TimerInterval(uint16_t reload, uint16_t mode, uint32_t divider);
