#pragma once
// The sampling plan of an AC voltammetry point: the sine table's length, the converter's
// divisor and samples per period, the quarter-period boundaries, the cycles summed per point
// (one left out when there are many) and the step time they need; the frequency the sample
// timer really gives.
#include <cstdint>

namespace acv {

struct AcvPlan {
    bool biasDC = false;   // the DC current is compensated on the auxiliary output
    int tableLength = 0;   // C: table points per period
    int divisor = 0;       // d: converter readings every d-th table point
    int samples = 0;       // S = C / d per period
    int word34 = 0;        // 256 x code + d
    int quarter = 0;       // Q: C / 4, or C / 8 for the second harmonic
    int cycles = 0;        // G: cycles per point
    int skip = 0;          // 1 when G > 20: the first cycle is not summed
    float pulsePeriod = 0; // the step time, raised to hold G cycles
};

// Table length and the DC compensation for the entered frequency (biasMode: 0 off, 1 below
// 1 Hz, 2 below 100 Hz, 3 on).
AcvPlan PlanTable(bool secondHarmonic, float frequency, int biasMode);
// The frequency of the sample timer for t per table point of a table of length c: the timer
// counts 10 ns, so f' = 1e8 / trunc(t x 1e8) / c; whole hertz of f' when it lies more than
// 1.5 % from f, else f.
float AdjustedFrequency(float t, int c, float f);
// The rest of the plan at the (adjusted) frequency and the entered step time; false above
// 10 kHz, where the converter has no divisor.
bool PlanSampling(AcvPlan& plan, bool secondHarmonic, float frequency, float pulsePeriod);

} // namespace acv
