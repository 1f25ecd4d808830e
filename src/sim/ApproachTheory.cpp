#include "sim/ApproachTheory.h"

#include <algorithm>
#include <cmath>

namespace vnk::sim {

namespace {

constexpr float kPi = 3.14159265f;

struct Band {
    float low, width;
    ConductorCoefficients base, increment;
};

// The conductor coefficients are piecewise linear in RG.
// clang-format off
constexpr Band kBands[] = {
    {1.1f, 0.4f, {0.5882629f, 0.6007009f, 0.3872741f, -0.869822f},
     {0.048573077f, 0.067037165f, -0.029090494f, -0.627043f}},
    {1.5f, 0.5f, {0.636836f, 0.6677381f, 0.3581836f, -1.496865f},
     {0.03182441f, 0.029660344f, -0.036366493f, -0.24782598f}},
    {2.0f, 3.1f, {0.6686604f, 0.6973984f, 0.3218171f, -1.744691f},
     {0.051689625f, 0.053881586f, -0.05530709f, 0.123780966f}},
    {5.1f, 4.9f, {0.72035f, 0.75128f, 0.26651f, -1.62091f},
     {0.024643183f, 0.0070142746f, -0.031205803f, -0.062176943f}},
};
// clang-format on

} // namespace

float ApproachAlpha(float rg) { return 2.08f / std::pow(rg, 0.358f); }

float InsulatorApproachCurrent(float L, float rg, float alpha)
{
    // At L = 0 the denominator is infinite; a tip shifted past the substrate draws nothing.
    if (!(L > 0)) return 0.0f;
    const float num = (L - 0.145f / rg) * alpha + 1.585f;
    const float den = (L + 0.0023f * rg) * alpha + 1.57f + std::log(rg) / L +
                      (2.0f / (kPi * rg)) * std::log(kPi * rg / (2.0f * L) + 1.0f);
    return num / den;
}

ConductorCoefficients ConductorCoefficientsFor(float rg)
{
    // The table ends at RG 10; a larger ratio (from a macro or a file) takes the coefficients
    // of that edge rather than none, which would make every current 0.
    if (rg > 10.0f) rg = 10.0f;
    int band = -1;
    if (rg <= 1.5f) band = 0;
    if (rg > 1.5f && rg <= 2.0f) band = 1;
    if (rg > 2.0f && rg <= 5.1f) band = 2;
    if (rg > 5.1f && rg <= 10.0f) band = 3;
    ConductorCoefficients k;
    if (band < 0) return k;
    const Band& b = kBands[band];
    const float f = (rg - b.low) / b.width;
    k.k1 = b.base.k1 + f * b.increment.k1;
    k.k2 = b.base.k2 + f * b.increment.k2;
    k.k3 = b.base.k3 + f * b.increment.k3;
    k.k4 = b.base.k4 + f * b.increment.k4;
    return k;
}

float ConductorApproachCurrent(float L, const ConductorCoefficients& k)
{
    return k.k1 + k.k2 / L + k.k3 * std::exp(k.k4 / L);
}

float ApproachCurrent(int substrate, float L, float rg)
{
    if (substrate == kInsulator) return InsulatorApproachCurrent(L, rg, ApproachAlpha(rg));
    if (substrate == kConductor) return ConductorApproachCurrent(L, ConductorCoefficientsFor(rg));
    return 0.0f;
}

void SimulateApproachCurve(int substrate, float rg, std::vector<float>& L, std::vector<float>& I)
{
    L.assign(1000, 0.0f);
    I.assign(1000, 0.0f);
    for (int i = 0; i < 1000; ++i) {
        L[i] = (substrate == kConductor ? float(i + 1) : float(i)) * 0.01f;
        I[i] = ApproachCurrent(substrate, L[i], rg);
    }
}

ApproachFit FitApproachCurve(int substrate, float rg, bool measured, std::vector<float>& L,
                             const std::vector<float>& reference, std::vector<float>& theory)
{
    ApproachFit fit;
    const int n = static_cast<int>(std::min(L.size(), reference.size()));
    theory.assign(n, 0.0f);
    if (n < 1) return fit;
    int idx = n - 1;
    for (int i = 0; i < n; ++i)
        if (L[i] >= 5.0f) {
            idx = i;
            break;
        }
    const float lmin = substrate == kConductor ? 0.01f : 0.001f;
    float step = 1.0f, direction = 1.0f;
    double previous = 1e20;
    std::vector<float> scaled(n);
    // The step halves whenever the error does not fall; a run of falling errors ends at
    // the far side of the minimum, so the passes are bounded.
    for (int pass = 0; pass < 10000; ++pass) {
        fit.passes = pass + 1;
        fit.iref = ApproachCurrent(substrate, L[idx], rg);
        fit.yref = reference[idx];
        if (fit.yref == 0 || fit.iref == 0 || !std::isfinite(fit.iref)) {
            fit.refused = true;
            return fit;
        }
        const float factor = fit.iref / fit.yref;
        for (int i = 0; i < n; ++i) scaled[i] = reference[i] * factor;
        double error = 0;
        for (int i = 0; i < idx; ++i) {
            const float t = ApproachCurrent(substrate, std::max(L[i], lmin), rg);
            error += double(t - scaled[i]) * double(t - scaled[i]);
        }
        if (!(error < previous)) {
            direction = -direction;
            step /= 2;
        }
        if (step < 0.0001f) break;
        if (measured)
            for (float& l : L) l += direction * step;
        if (substrate == kConductor && L[0] < 0.01f) {
            const float shift = 0.01f - L[0];
            for (float& l : L) l += shift;
        }
        previous = error;
        if (substrate == kConductor && L[0] > 10.0f) break;
    }
    for (int i = 0; i < n; ++i)
        theory[i] =
            ApproachCurrent(substrate, substrate == kConductor ? std::max(L[i], 0.001f) : L[i], rg);
    return fit;
}

} // namespace vnk::sim
