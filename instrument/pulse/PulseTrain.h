#pragma once
// The stream of the pulse and staircase techniques: a train of equal points, each holding
// the working electrode at a few potentials in turn and sampling the cell current over the
// end of some of them. After each point the samples go out in the technique's order, one
// value per sample and channel (electrode 1 first), as a converter word or a sum of
// conversions. Paced by the instrument clock; the host's pause (19) holds the train and
// the cell, resume (17) goes on, abort (27) ends it; it also ends by itself after the last
// point.
#include "InstrumentStream.h"
#include "ReadingFormat.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct InstrumentState;
struct CommandFrame;

struct TrainPhase {
    double e = 0;        // working-electrode potential (V)
    double seconds = 0;  // how long it is held
    bool sample = false; // the current is sampled over the end of the hold
};

struct TrainPoint {
    std::vector<TrainPhase> phases;
    bool report = true; // false: the point runs but sends nothing
};

struct TrainPlan {
    uint64_t points = 0;
    int channels = 1;
    int bytes = 2; // 2: converter word; 3, 4, 5: sum of sumCount conversions
    uint64_t sumCount = 1;
    double sampleSeconds = 0;     // sampling window at the end of a sampled phase
    bool lastSampleFirst = false; // samples go out latest first
    std::function<void(uint64_t k, TrainPoint& point)> pointOf;
};

// Acquisition-mode helpers: value bytes of a mode (0, 1, 20, 21 words; 3, 4, 5 and 23,
// 24, 25 sums), the conversion count of words 22 and 23, the applied start potential of a
// scan word and a bias word pair, and a step value (two words, low first) in volts.
int ModeBytes(int mode);
uint64_t ConversionCount(const CommandFrame& f);
double StartPotential(const InstrumentState& st, uint16_t scanWord, uint16_t biasHigh,
                      uint16_t biasLow);
double StepVolts(const InstrumentState& st, const CommandFrame& f, int lowWord);

// A train's acquisition for the block's mode word: one channel, or two from mode 20 on, the
// mode's value bytes and the block's conversion count (the points and phases are the
// technique's).
TrainPlan AcquisitionPlan(const CommandFrame& f, int mode);

std::unique_ptr<InstrumentStream> MakePulseTrain(InstrumentState& st, TrainPlan plan,
                                                 const char* name);
