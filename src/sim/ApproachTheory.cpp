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
    // The table ends at RG 10; past it ApproachCurrent takes the any-RG form below, and the
    // coefficients here are those of the table's edge.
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

float WideConductorApproachCurrent(float L, float rg)
{
    // Positive feedback of a disk tip of any RG over a conductor at the diffusion limit, the
    // analytical approximation that holds for every RG (within about 1 % of the computed
    // currents): I = alpha + pi / (4 beta atan L) + (1 - alpha - 1 / (2 beta)) 2 / pi atan L.
    const double pi = 3.14159265358979, ln2 = 0.69314718055994;
    const double t = 2 / pi * std::acos(1.0 / double(rg));
    const double alpha = ln2 + ln2 * (1 - t) - ln2 * (1 - t * t);
    const double beta = 1 + 0.639 * (1 - t) - 0.186 * (1 - t * t);
    const double at = std::atan(double(L));
    return float(alpha + pi / (4 * beta * at) + (1 - alpha - 1 / (2 * beta)) * 2 / pi * at);
}

float ConductorApproachCurrent(float L, const ConductorCoefficients& k)
{
    return k.k1 + k.k2 / L + k.k3 * std::exp(k.k4 / L);
}

float ApproachCurrent(int substrate, float L, float rg)
{
    if (substrate == kInsulator) return InsulatorApproachCurrent(L, rg, ApproachAlpha(rg));
    if (substrate == kConductor)
        return rg > 10.0f ? WideConductorApproachCurrent(L, rg)
                          : ConductorApproachCurrent(L, ConductorCoefficientsFor(rg));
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

namespace {

// The fit's error with the distances shifted so that the first lies at first: the measured
// currents scaled at the reference point idx onto the theory, then the squared differences
// before it (theory at no less than lmin). Infinite where the theory gives no reference.
struct FitError {
    int substrate;
    float rg, lmin;
    const std::vector<float>& L;
    const std::vector<float>& reference;
    int idx;

    double operator()(double first, ApproachFit* fit = nullptr) const
    {
        const float shift = float(first - double(L[0]));
        const float iref = ApproachCurrent(substrate, L[idx] + shift, rg);
        const float yref = reference[idx];
        if (fit) fit->iref = iref, fit->yref = yref, ++fit->passes;
        if (iref == 0 || !std::isfinite(iref)) return HUGE_VAL;
        const float factor = iref / yref;
        double error = 0;
        for (int i = 0; i < idx; ++i) {
            const float t = ApproachCurrent(substrate, std::max(L[i] + shift, lmin), rg);
            const double d = double(t) - double(reference[i] * factor);
            error += d * d;
        }
        return error;
    }
};

} // namespace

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
    if (reference[idx] == 0) {
        fit.refused = true;
        return fit;
    }
    const float lmin = substrate == kConductor ? 0.01f : 0.001f;
    const FitError error{substrate, rg, lmin, L, reference, idx};
    // Where the first distance ends up: the conductor's theory starts at L 0.01.
    double first = substrate == kConductor ? std::max(double(L[0]), 0.01) : double(L[0]);
    if (measured) {
        // The least error over the theory's range of the first distance: a grid fine enough
        // in L (4 % steps) to catch a narrow minimum near the substrate brackets it, a
        // golden-section search refines it. A least error at the far end of the range is no
        // minimum: the curve is left where it was and the fit says so.
        const double lo = lmin, hi = 10.0;
        const int steps = 240;
        const double ratio = std::pow(hi / lo, 1.0 / steps);
        std::vector<double> grid(steps + 1), value(steps + 1);
        int best = 0;
        for (int j = 0; j <= steps; ++j) {
            grid[j] = lo * std::pow(ratio, j);
            value[j] = error(grid[j], &fit);
            if (value[j] < value[best]) best = j;
        }
        if (best == steps || !std::isfinite(value[best])) {
            fit.found = false;
        } else {
            double a = grid[std::max(best - 1, 0)], b = grid[best + 1];
            const double g = 0.6180339887498949;
            double c = b - g * (b - a), d = a + g * (b - a);
            double fc = error(c, &fit), fd = error(d, &fit);
            while (b - a > std::max(1e-6, 1e-5 * a)) {
                if (fc < fd) {
                    b = d, d = c, fd = fc;
                    c = b - g * (b - a);
                    fc = error(c, &fit);
                } else {
                    a = c, c = d, fc = fd;
                    d = a + g * (b - a);
                    fd = error(d, &fit);
                }
            }
            first = 0.5 * (a + b);
            if (value[best] < std::min(fc, fd)) first = grid[best];
        }
    }
    const float shift = float(first - double(L[0]));
    for (float& l : L) l += shift;
    error(L[0], &fit); // the reference currents of the distances kept
    if (fit.iref == 0 || !std::isfinite(fit.iref)) fit.refused = true;
    for (int i = 0; i < n; ++i)
        theory[i] =
            ApproachCurrent(substrate, substrate == kConductor ? std::max(L[i], 0.001f) : L[i], rg);
    return fit;
}

} // namespace vnk::sim
