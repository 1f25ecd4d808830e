#include "run/ImpedanceBands.h"

#include <cmath>
#include <initializer_list>
#include <limits>

namespace impband {

namespace {

constexpr double kBase[kBands] = {100000, 10000, 1000,  100,    10,     1,
                                  0.1,    0.01,  0.001, 0.0001, 0.00001};
constexpr double kEnterAbove[kBands] = {100000, 10000,  1000.0001, 100.0001, 10.01,    1.01,
                                        0.101,  0.0101, 0.00101,   0.000101, 0.0000101};
constexpr double kEnterBelow[kBands] = {std::numeric_limits<double>::infinity(),
                                        100000,
                                        10000,
                                        999.9999,
                                        99.9,
                                        9.99,
                                        0.999,
                                        0.0999,
                                        0.00999,
                                        0.000999,
                                        0.0000999};
constexpr int kTop[kBands] = {4, 5, 6, 7, 8, 9, 10, 11, 12, 12, 12};

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// Value of a three-tier threshold: index 2 and up, index 1, index 0.
float Tier(int idx, float two, float one, float zero)
{
    return idx >= 2 ? two : idx == 1 ? one : zero;
}

} // namespace

double Base(int b) { return b >= 0 && b < kBands ? kBase[b] : 0; }

bool Entered(int b, float highFreq, float lowFreq, int pointsPerDecade)
{
    if (b < 0 || b >= kBands || pointsPerDecade <= 0) return false;
    return highFreq > kEnterAbove[b] && lowFreq < kEnterBelow[b];
}

float GridFrequency(int b, int i, int pointsPerDecade)
{
    if (pointsPerDecade <= 0) return static_cast<float>(Base(b));
    return static_cast<float>(Base(b) * std::pow(10.0, double(i) / pointsPerDecade));
}

int StartIndex(int b, float highFreq, int pointsPerDecade)
{
    const double target = b == 0 ? double(highFreq) : std::fmin(double(highFreq), 10 * Base(b));
    int best = 0;
    double bestGap = std::numeric_limits<double>::infinity();
    for (int i = 0; i < pointsPerDecade; ++i) {
        const double gap = std::fabs(double(GridFrequency(b, i, pointsPerDecade)) - target);
        if (gap < bestGap) bestGap = gap, best = i;
    }
    return best;
}

Snap SnapToBin(int b, float f)
{
    struct Grid {
        double step;
        int last, skipped;
    };
    static const Grid kGrid[4] = {{976.5625, 1023, 537},
                                  {48.828125, 2047, 2001},
                                  {4.8828125, 2047, 1003},
                                  {5000.0 / 1024, 1023, -1}};
    const Grid& g = kGrid[Clamp(b, 0, 3)];
    const double x = double(f) / g.step;
    int k = Clamp(static_cast<int>(std::floor(x)), 0, g.last);
    if (k < g.last && std::fabs((k + 1) - x) < std::fabs(k - x)) ++k;
    if (k == g.skipped) ++k;
    Snap s;
    s.bin = k;
    s.frequency = static_cast<float>(k * g.step);
    return s;
}

ExpectedBin ExpectBin(float f, float dt, int n)
{
    ExpectedBin out;
    if (!(dt > 0) || n <= 0 || !(f > 0)) return out;
    double t = 1.0 / dt;
    int m = 1;
    while (t < f && m < (1 << 20)) t *= 2, m *= 2;
    const double width = t / n;
    if (f < t / 2) {
        out.bin = static_cast<int>(f / width + 0.5) * m;
    } else {
        out.bin = static_cast<int>((t - f) / width + 0.5) * m;
        out.folded = true;
    }
    return out;
}

Thresholds ThresholdsFor(int b, int idx)
{
    b = Clamp(b, 0, kBands - 1);
    Thresholds t;
    t.top = kTop[b];
    const bool low = b >= 2;
    t.overload = low ? Tier(idx, 4.75f, 2.4f, 0.24f) : Tier(idx, 2.49f, 2.49f, 0.249f);
    if (b <= 5) {
        const float one = b == 0 ? 0.8f : 1.6f, zero = b <= 1 ? 0.15f : 0.4f;
        t.spanTooLarge = idx >= 1 ? one : zero;
    }
    if (b == 4 || b == 5) t.window = Tier(idx, 0.125f, 0.125f, 0.032f);
    if (b >= 6) t.window = Tier(idx, 0.625f, 0.32f, 0.032f);
    if (b == 0) t.spanTooSmall = Tier(idx, 0.05f, 0.05f, 0.01f);
    else if (b == 1) t.spanTooSmall = Tier(idx, 0.1f, 0.1f, 0.01f);
    else if (b <= 5) t.spanTooSmall = Tier(idx, 0.1f, 0.1f, 0.025f);
    else t.spanTooSmall = Tier(idx, 0.5f, 0.25f, 0.025f);
    if (b <= 1) t.finalOverload = 2.0f;
    else if (b <= 3) t.finalOverload = idx >= 2 ? 8.0f : 2.0f;
    else t.finalOverload = 9.5f;
    return t;
}

float AmplitudeFactor(float f)
{
    static const float kAbove[9] = {900000, 800000, 700000, 600000, 500000,
                                    400000, 300000, 200000, 100000};
    static const float kFactor[9] = {1.92f, 1.79f, 1.61f, 1.52f, 1.39f, 1.25f, 1.19f, 1.11f, 1.04f};
    for (int i = 0; i < 9; ++i)
        if (f > kAbove[i]) return kFactor[i];
    return 1.0f;
}

float MagnitudeCorrection(float f)
{
    static const float kAbove[8] = {900000, 800000, 700000, 600000, 500000, 400000, 300000, 200000};
    static const float kC[8] = {0.045f, 0.038f, 0.028f, 0.021f, 0.006f, 0.004f, 0.002f, 0.001f};
    for (int i = 0; i < 8; ++i)
        if (f > kAbove[i]) return kC[i];
    return 0.0f;
}

int IndexFromEstimate(float zEst, float amplitude, int top, int cap, bool lowered, int indexNow,
                      double offset)
{
    int idx = 0;
    if (zEst > 0 && std::isfinite(zEst))
        idx = static_cast<int>(std::log(double(zEst)) / 2.30259 + offset);
    if (amplitude > 0.15f) --idx;
    idx = Clamp(idx, 0, top);
    if (cap > 0 && idx > cap) idx = cap;
    if (lowered && idx > indexNow) idx = indexNow;
    return idx < 0 ? 0 : idx;
}

bool ZFromPhasors(double reI, double imI, double reE, double imE, bool folded, Point& out)
{
    out = Point{};
    const double i = std::hypot(reI, imI), e = std::hypot(reE, imE);
    const double z = e / i;
    if (!(i > 0) || !std::isfinite(z)) return false;
    const double phI = std::atan2(imI, reI) * 180 / 3.1415927,
                 phE = std::atan2(imE, reE) * 180 / 3.1415927;
    double ph = folded ? phI - phE : phE - phI;
    if (ph > 180) ph -= 360;
    if (ph < -180) ph += 360;
    out.zMag = static_cast<float>(z);
    out.phase = static_cast<float>(ph);
    return true;
}

void FromPolar(float mag, float phase, Point& out)
{
    const double a = double(phase) * 3.1415927 / 180;
    out.zRe = static_cast<float>(mag * std::cos(a));
    out.zIm = static_cast<float>(mag * std::sin(a));
    out.zMag = static_cast<float>(std::hypot(double(out.zRe), double(out.zIm)));
    out.phase = phase;
}

void PickPeak(const float* re, const float* im, int n, int k, float& peakRe, float& peakIm)
{
    if (n <= 0) return;
    k %= n;
    if (k < 0) k += n;
    auto power = [&](int b) { return double(re[b]) * re[b] + double(im[b]) * im[b]; };
    int best = k;
    double most = power(k);
    for (int b : {k - 1, k + 1}) {
        if (b < 0 || b >= n) continue;
        if (power(b) > most) most = power(b), best = b;
    }
    peakRe = re[best];
    peakIm = im[best];
}

} // namespace impband
