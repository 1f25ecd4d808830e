/*
 * Works out the fixed numbers of an AC voltammetry point in two stages: the table length first,
 * since the sample timer and the frequency it really gives depend on it, then divisor, samples and
 * cycles.
 */
#include "run/ac/AcvPlan.h"

#include <algorithm>
#include <cmath>

namespace acv {

AcvPlan PlanTable(bool secondHarmonic, float frequency, int biasMode)
{
    AcvPlan p;
    const double f = frequency;
    p.biasDC = biasMode == 3 || (biasMode == 1 && f < 1) || (biasMode == 2 && f < 100);
    const bool fast = f > 10;
    p.tableLength = secondHarmonic ? (fast ? 1000 : 10000) : (fast ? 500 : 5000);
    return p;
}

float AdjustedFrequency(float t, int c, float f)
{
    const int32_t k = static_cast<int32_t>(double(t) * 1e8);
    if (k <= 0) return f;
    const double actual = 1e8 / k / c;
    if (std::fabs(actual - f) / f > 0.015) return static_cast<float>(static_cast<int32_t>(actual));
    return f;
}

bool PlanSampling(AcvPlan& p, bool secondHarmonic, float frequency, float pulsePeriod)
{
    const double f = frequency;
    if (!(f > 0) || f >= 10000.001) return false;
    p.divisor = f < 5.001 ? 2 : 5;
    p.word34 = f < 5.001 ? 256 * 1 + 2 : 256 * 2 + 5;
    p.samples = p.tableLength / p.divisor;
    p.quarter = p.tableLength / (secondHarmonic ? 8 : 4);
    int g = static_cast<int32_t>((double(pulsePeriod) - double(0.05f)) * f);
    g = std::max(g, 1);
    // Keeps samples times cycles within 65536: at 2 Hz the 5000-point table gives 2500 samples, so
    // at most 26 cycles are summed.
    g = std::min(g, 65536 / p.samples);
    p.cycles = g;
    p.skip = g > 20 ? 1 : 0;
    // A step too short for one cycle is lengthened: 0.2 s at 2 Hz becomes 0.55 s.
    const float needed = static_cast<float>(g / f + double(0.05f));
    p.pulsePeriod = needed > pulsePeriod ? needed : pulsePeriod;
    return true;
}

} // namespace acv
