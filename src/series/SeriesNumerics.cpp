#include "series/SeriesNumerics.h"

#include <cmath>

namespace seriesnum {

bool TruncInt(double q, double& out)
{
    if (!std::isfinite(q) || std::fabs(q) >= 2147483648.0) return false;
    out = std::trunc(q);
    return true;
}

float RoundToStep(float x, float step)
{
    const double q = double(x) / double(step);
    double n;
    if (!TruncInt(x >= 0 ? q + 0.5 : q - 0.5, n)) return x;
    return float(n * double(step));
}

float TruncToStep(float x, float step, float bias)
{
    double n;
    if (!TruncInt(double(x) / double(step) + double(bias), n)) return x;
    return float(n * double(step));
}

double TruncToStepD(double x, float step, float bias)
{
    double n;
    if (!TruncInt(x / double(step) + double(bias), n)) return x;
    return n * double(step);
}

float TruncWhole(float x, float bias)
{
    double n;
    if (!TruncInt(double(x) + double(bias), n)) return x;
    return float(n);
}

void SweepIntervalLadder(float& si)
{
    if (double(si) > 0.0009999) {
        si = TruncToStep(si, 0.001f, 0.49f);
        return;
    }
    struct Rung {
        double above;
        float to;
    };
    static const Rung rungs[] = {
        {0.0005001, 0.001f}, {0.0002001, 0.0005f}, {0.0001001, 0.0002f}, {5.001e-05, 0.0001f},
        {2.001e-05, 5e-05f}, {1.001e-05, 2e-05f},  {5.001e-06, 1e-05f},  {2.001e-06, 5e-06f},
        {1.001e-06, 2e-06f}, {5.001e-07, 1e-06f},
    };
    for (const Rung& r : rungs) {
        if (double(si) > r.above) {
            si = r.to;
            return;
        }
    }
}

void PulseWidthCascade(float& w)
{
    w = TruncToStep(w, 0.0001f, 0.1f);
    if (double(w) > 0.003) w = TruncToStep(w, 0.0005f, 0.1f);
    if (double(w) > 0.1) w = TruncToStep(w, 0.001f, 0.1f);
    if (w > 1.0f) w = TruncToStep(w, 0.01f, 0.1f);
    if (w > 10.0f) w = TruncToStep(w, 0.1f, 0.1f);
    if (w > 100.0f) w = TruncWhole(w, 0);
}

void StaircaseIncrement(float& e)
{
    e = TruncToStep(e, 0.0001f, 0.1f);
    if (double(e) > 0.00011 && double(e) < 0.00049) e = 0.0002f;
    else if (double(e) > 0.00051 && double(e) < 0.00099) e = 0.0005f;
    else if (double(e) > 0.00101) e = TruncToStep(e, 0.001f, 0.1f);
}

void FrequencyOneTwoFive(float& f)
{
    // An infinite frequency would never fall below 10.
    if (!std::isfinite(f) || f < 1.0f) return;
    double m = f;
    double scale = 1;
    while (m >= 10) {
        m /= 10;
        scale *= 10;
    }
    const double mantissa = m >= 5 ? 5 : m >= 2 ? 2 : 1;
    f = float(mantissa * scale);
}

void SpecialSteps(float time[6], float sample[6], float& cycles, int32_t dataLength)
{
    for (int i = 0; i < 6; ++i) {
        if (time[i] > 0 && double(time[i]) < 0.009999) time[i] = 0;
        if (sample[i] > 0 && double(sample[i]) < 0.004999) sample[i] = 0.005f;
        if (i % 2 == 1) {
            if (time[i] == 0) sample[i] = 0;
            else if (time[i] > 0 && double(time[i]) - double(sample[i]) < 0.005)
                sample[i] = float(double(time[i]) - 0.005);
        }
    }
    int32_t count = 0;
    for (int i = 1; i < 6; i += 2)
        if (sample[i] > 0) ++count;
    // No sampled step: nothing to divide the data among, the cycles stay.
    if (count <= 0) return;
    const int32_t perStep = dataLength / count;
    if (float(perStep) < cycles) cycles = float(perStep);
}

int SnapWalk(double value, const double* thresholds, int count, bool floorToLast)
{
    for (int i = 0; i < count; ++i)
        if (value > thresholds[i]) return i;
    return floorToLast ? count : -1;
}

} // namespace seriesnum
