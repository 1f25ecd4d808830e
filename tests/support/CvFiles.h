#pragma once
// Data files for the analysis tests: cyclic voltammograms of the emulated instrument's
// redox couple, and files of any technique with given points and recording time.
#include <cstdint>
#include <string>
#include <vector>

namespace vnk::test {

struct SFileSpec {
    int32_t technique = 0;
    std::vector<float> x, y;
    float initE = 0, highE = 0, lowE = 0, initPN = 1, interval = 0.001f, scanRate = 0.1f;
    float finalE = 0, incrE = 0.004f; // the potentials of a step scan: Init E + k Incr E
    // Curves of x.size() points each, one behind the other in y (a square wave's three).
    int32_t curves = 1;
    float segments = 1, rdeRate = 0;
    int32_t when[6] = {2024, 5, 17, 10, 0, 0}; // year, month, day, hour, minute, second
    int32_t peakShape = 1;
    int32_t firstSegment = 1; // the first displayed segment
};

// One sweep segment of the couple (E0 0.2 V) from -0.1 V up to 0.5 V (or two segments,
// back to -0.1 V) at scanRate V/s, 1 mV a point, cathodic currents positive.
SFileSpec CoupleCv(double scanRate, int segments = 1);

// The program's default cyclic voltammogram of the couple, started at rest: from 0 V down
// to -0.5 V (no peak), then up to 0.5 V (the oxidation peak), 1 mV a point, two segments.
SFileSpec RestCv(double scanRate);

// A square-wave scan from initE to finalE through a peak at e0, 4 mV a step, as a run stores
// it: the difference (first half minus second half of each step), the first half and the
// second half. Up the difference peaks at 3e-6 A, cathodic; down its sign turns.
SFileSpec SquareWaveScan(float initE, float finalE, float initPN, double e0 = 0.2);

// An i-t file of `points` readings 0.1 s apart, each `value`, recorded at `minute` past the
// hour: one of the numbered files Time Dependence's "Combine" joins.
SFileSpec FlatIt(float value, int points, int minute);

// Writes the spec as a data file; false when it cannot be written.
bool WriteDataFile(const std::string& path, const SFileSpec& spec);

} // namespace vnk::test
