/*
 * Works out range, gain, filter, sine-generator and sampling-divider settings from amplitudes,
 * frequencies and range codes, and provides a Fourier transform with a peak choice for its bins.
 * The functions are independent calculations that keep no state and send nothing. Band tables run
 * from the highest frequency down, and the first band whose lower edge lies below f is taken.
 */
#include "run/AcMath.h"

#include "run/RunConversions.h"

#include <cmath>
#include <utility>

namespace acmath {

// Tested from the widest range down with strict comparisons, so a value on an edge goes to the
// next range: 0.1 V passes first at 0.089 and gives 2.
int PotentialRangeForAmplitude(float a)
{
    // Compared in single precision: an amplitude entered as 0.045 V belongs to range 4.
    if (a > 3.2767f) return 0;
    if (a > 0.58f) return 1;
    if (a > 0.089f) return 2;
    if (a > 0.045f) return 3;
    if (a > 0.0089f) return 4;
    return 5;
}

ImpedanceGain SelectImpedanceGain(float amplitude, float f, int impMode)
{
    // Columns by x = amplitude / 0.707: <= 0.0015, <= 0.015, <= 0.15, above.
    struct Cell {
        int gain, s1, s2, s3;
    };
    static const Cell kTop[4] = {{10, 0, 1, 0}, {10, 0, 1, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}};
    static const Cell kHigh[4] = {{100, 0, 1, 1}, {10, 0, 1, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}};
    static const Cell kMid0[4] = {{100, 0, 1, 1}, {10, 0, 0, 1}, {1, 0, 0, 0}, {1, 0, 0, 0}};
    static const Cell kMid12[4] = {{100, 0, 1, 1}, {100, 0, 1, 1}, {10, 0, 0, 1}, {1, 0, 0, 0}};
    static const Cell kLow[4] = {{1000, 1, 1, 1}, {100, 0, 1, 1}, {10, 0, 0, 1}, {1, 0, 0, 0}};

    const double x = static_cast<double>(amplitude) / 0.707;
    // Smaller signals use the columns with more gain. For 0.01 V, x is 0.0141 and the column is 1;
    // at 1000 Hz that gives gain 10 in mode 0 and 100 in mode 1.
    const int col = x <= 0.0015 ? 0 : x <= 0.015 ? 1 : x <= 0.15 ? 2 : 3;
    const double fd = f;
    const Cell* row;
    // The edges lie just above the round frequencies, so exactly 100000, 10000 or 100 Hz belongs
    // to the band below.
    if (fd > 100000.1) row = kTop;
    else if (fd > 10000.1) row = kHigh;
    else if (fd > 100.00001 && impMode == 0) row = kMid0;
    else if (fd > 100.00001 && (impMode == 1 || impMode == 2)) row = kMid12;
    else row = kLow;
    const Cell& c = row[col];
    return ImpedanceGain{c.gain, c.s1, c.s2, c.s3};
}

namespace {

// Replaces code t by range c with stage words a, b and cc. In every row t - c equals the number of
// stages switched on, as in 7 = 5 + 2, so the total sensitivity is kept; a new row must keep that
// balance.
struct Split {
    int t, c, a, b, cc;
};
struct Band {
    // The last band's edge of -1e300 makes it the catch-all for low frequencies.
    double above; // the band holds f > above
    int direct;   // codes 0..direct are used unchanged
    Split splits[6];
    int nSplits;
    bool threeAbove; // codes past the splits: t - 3 with A, B, C (else t, no stages)
};

// clang-format off
const Band kBands[] = {
    {99999, 2, {{3, 2, 0, 1, 0}, {4, 3, 0, 1, 0}, {5, 3, 1, 1, 0}}, 3, true},
    {9999, 3, {{4, 3, 0, 1, 0}, {5, 3, 0, 1, 1}, {6, 4, 0, 1, 1}}, 3, true},
    {999, 4, {{5, 4, 0, 0, 1}, {6, 5, 0, 0, 1}, {7, 5, 0, 1, 1}}, 3, true},
    {99.9, 6, {{7, 6, 0, 0, 1}, {8, 6, 0, 1, 1}}, 2, true},
    {9.99, 6,
     {{7, 6, 0, 0, 1}, {8, 6, 0, 1, 1}, {9, 7, 0, 1, 1}, {10, 8, 0, 1, 1}, {11, 9, 0, 1, 1},
      {12, 9, 1, 1, 1}},
     6, false},
    {0.999, 7,
     {{8, 7, 0, 0, 1}, {9, 7, 0, 1, 1}, {10, 8, 0, 1, 1}, {11, 9, 0, 1, 1}, {12, 9, 1, 1, 1}},
     5, false},
    {-1e300, 9, {{10, 9, 0, 0, 1}, {11, 9, 0, 1, 1}, {12, 9, 1, 1, 1}}, 3, false},
};
// clang-format on

} // namespace

// Code 7 at 5000 Hz falls in the band above 999, is past its direct limit of 4 and matches the
// split to range 5 with b and c on. Code 9 there has no split and becomes range 6 with all three
// stages. Codes of 0 and below skip the table.
SensitivityStages ComputeSensitivityStages(int t, float f, int accessory)
{
    SensitivityStages s;
    s.scale = runconv::SensitivityToScale(t, accessory);
    s.range = t;
    if (t > 0) {
        const double fd = f;
        const Band* band = &kBands[0];
        for (const Band& b : kBands) {
            band = &b;
            if (fd > b.above) break;
        }
        bool found = t <= band->direct;
        for (int i = 0; !found && i < band->nSplits; ++i) {
            const Split& sp = band->splits[i];
            if (sp.t == t) {
                s.range = sp.c;
                s.a = sp.a;
                s.b = sp.b;
                s.c = sp.cc;
                found = true;
            }
        }
        if (!found && band->threeAbove) {
            s.range = t - 3;
            s.a = s.b = s.c = 1;
        }
    }
    // Counted before the accessory adjustments, so the stage that accessory 3 sets for code 1 is
    // not included.
    s.stageCount = s.a + s.b + s.c;

    if (accessory == 22) {
        // Ranges 8 and 9 are handed to the accessory while the instrument itself stays on 3. The
        // test uses the range after the splits, so code 8 at 500 Hz, split to range 6, is not
        // handed over.
        if (s.range == 8 || s.range == 9) {
            s.accessoryAction = 1;
            s.accRange0 = s.range == 8 ? 0 : 1;
            s.accRange1 = 0;
            s.range = 3;
        }
        if (t < 8) s.accessoryAction = -1;
    } else if (accessory == 3) {
        // Codes 0 and 1 share range 0 and are told apart by stage c; higher codes move down one
        // range.
        if (t == 0) {
            s.scale = 0.2f;
            s.range = 0;
            s.c = 0;
        } else if (t == 1) {
            s.scale = 0.02f;
            s.range = 0;
            s.c = 1;
        } else {
            s.range -= 1;
        }
    }
    return s;
}

int IEFilterForFrequency(float f, int c)
{
    const double fd = f;
    static const double kEdges[] = {100000, 10000, 1000,  100,    10,     1,
                                    0.1,    0.01,  0.001, 0.0001, 0.00001};
    int k = 0;
    for (int band = 0; band < 11; ++band) {
        if (fd > kEdges[band]) {
            // k runs from 3 above 100000 Hz to 13 above 0.00001 Hz. At 50 Hz k is 7, so range code
            // 3 gives filter 4.
            k = band + 3;
            break;
        }
    }
    int i = k - c;
    if (i > 6) i = 6;
    if (i < 1) i = 0;
    return i;
}

SettleWait IEFilterSettleWait(int n)
{
    // The wait is in milliseconds and reaches 3000 seconds at 15; codes outside 0 to 15 do not
    // wait.
    if (n >= 0 && n <= 9) return {5, false};
    switch (n) {
    case 10: return {30, false};
    case 11: return {300, true};
    case 12: return {3000, true};
    case 13: return {30000, true};
    case 14: return {300000, true};
    case 15: return {3000000, true};
    default: return {0, false};
    }
}

int ClampGainShift(int a, int b)
{
    // With a = 3 and b = 9 the sum is -1 and becomes 0.
    const int v = a + 5 - b;
    return v < 0 ? 0 : v > 6 ? 6 : v;
}

// A radix-2 transform: reorder, combine spans of 2, 4, 8 up to n, then reverse the direction. If n
// is not a power of two, the butterflies index past the end of the arrays.
void FFT(float* re, float* im, int n)
{
    if (n < 2) return;
    // Bit-reversal reordering.
    for (int i = 0, j = 0; i < n; ++i) {
        // Exchanging only when j is greater swaps each pair once; a second swap would undo the
        // first.
        if (j > i) {
            std::swap(re[i], re[j]);
            std::swap(im[i], im[j]);
        }
        // Adds one to j with the carry running from the top bit down. For n = 8, j goes through 0,
        // 4, 2, 6, 1, 5, 3, 7.
        int m = n >> 1;
        while (m >= 1 && (j & m)) {
            j ^= m;
            m >>= 1;
        }
        j |= m;
    }
    // Butterflies with the twiddle recurrence w <- w + w (cos theta - 1) + i w sin theta.
    for (int span = 2; span <= n; span <<= 1) {
        const double theta = 2.0 * 3.14159265358979323846 / span;
        const double h = std::sin(0.5 * theta);
        // Equals cos theta - 1 but avoids subtracting two nearly equal numbers at small angles.
        const double wpr = -2.0 * h * h;
        const double wpi = std::sin(theta);
        double wr = 1.0, wi = 0.0;
        const int half = span >> 1;
        for (int m = 0; m < half; ++m) {
            for (int i = m; i < n; i += span) {
                const int j = i + half;
                const double tr = wr * re[j] - wi * im[j];
                const double ti = wr * im[j] + wi * re[j];
                // The j element is written first because both results need the old i element.
                re[j] = static_cast<float>(re[i] - tr);
                im[j] = static_cast<float>(im[i] - ti);
                re[i] = static_cast<float>(re[i] + tr);
                im[i] = static_cast<float>(im[i] + ti);
            }
            const double wtemp = wr;
            wr = wr * wpr - wi * wpi + wr;
            wi = wi * wpr + wtemp * wpi + wi;
        }
    }
    // The passes above give the transform with e^(+i...); exchanging bin k with n - k
    // turns it into the forward transform.
    for (int k = 1; k < n / 2; ++k) {
        std::swap(re[k], re[n - k]);
        std::swap(im[k], im[n - k]);
    }
}

bool PickPeakBin(const float* re, const float* im, int n, int k, float& peakRe, float& peakIm)
{
    int best = -1;
    double bestPower = -1;
    bool tie = false;
    for (int b = k - 1; b <= k + 1; ++b) {
        if (b < 0 || b >= n) continue;
        const double p = static_cast<double>(re[b]) * re[b] + static_cast<double>(im[b]) * im[b];
        if (p > bestPower) {
            bestPower = p;
            best = b;
            // A tie counts only at the top: powers 4, 4, 9 choose the third bin, while 9, 9, 4 are
            // refused. Three silent bins tie at 0 and are refused too.
            tie = false;
        } else if (p == bestPower) {
            tie = true;
        }
    }
    if (best < 0 || tie) return false;
    peakRe = re[best];
    peakIm = im[best];
    return true;
}

SineWords ComputeSineWords(float amplitude, float f)
{
    SineWords w;
    const double fd = f;
    double a = amplitude;
    if (amplitude < 0.1f && fd < 10000) {
        // For 0.05 V at 1000 Hz, a becomes 0.5 and the code 2895, where the unscaled value would
        // leave only 289 steps.
        a = 10.0 * amplitude;
        w.fullRange = 0;
    }
    w.amplitude = static_cast<int32_t>(a * 1.414 * 4095);

    // Bands by frequency, each an open lower and a closed upper bound; the three lowest
    // pass the 250-prescaled clock through the second divider (50 MHz / 250 / (256 - reload)).
    struct Band {
        double above;
        int prescaler, divider2;
        double clock;
    };
    // Slower clocks keep the phase increment large at low frequencies: 0.5 Hz would give an
    // increment of 2 at 5e7 but gives 2684 at 5e4.
    static const Band kBands[] = {{100, 1, 0, 5e7},      {10, 10, 0, 5e6},
                                  {1, 100, 0, 5e5},      {0.1, 250, 252, 5e4},
                                  {0.01, 250, 216, 5e3}, {-1e300, 250, 56, 1e3}};
    const Band* band = &kBands[0];
    for (const Band& b : kBands) {
        band = &b;
        if (fd > b.above) break;
    }
    w.prescaler = band->prescaler;
    w.divider2 = band->divider2;
    w.divider2On = band->divider2 != 0 ? 1 : 0;

    const double unit = band->clock / 268435456.0;
    // The 0.001 keeps an exact multiple from being cut to one less. At 1000 Hz the unit is 0.18626
    // Hz, k is 5368 and the frequency produced is about 999.87 Hz.
    const int32_t k = static_cast<int32_t>(fd / unit + 0.001);
    w.phaseLow = k % 16384;
    w.phaseHigh = k / 16384;
    w.frequency = static_cast<float>(unit * k);
    return w;
}

DividerSearch SearchFrequencyDivider(float f, int bStart)
{
    // Single precision throughout, as the instrument's record length is fitted.
    DividerSearch best;
    float bestRatio = 100;
    for (int b = bStart; b <= 254; ++b) {
        const float rate = 5e7f / static_cast<float>(b);
        // The number of periods of f in one record. For 1000 Hz and b = 122 it is 4.997; against 4
        // the ratio is 1.249 and against 5 it is 0.9994, so 5 is taken.
        const float x = 1.0f / rate * 2048.0f * f;
        const int k = static_cast<int>(x);
        const float r1 = k > 0 ? x / static_cast<float>(k) : HUGE_VALF; // below one period
        const float r2 = x / static_cast<float>(k + 1);
        const bool next = std::fabs(r2 - 1.0f) <= std::fabs(r1 - 1.0f);
        const float r = next ? r2 : r1;
        // Only a strictly closer ratio replaces the best, so among equal ones the smallest divider
        // stays.
        if (std::fabs(bestRatio - 1.0f) > std::fabs(r - 1.0f)) {
            bestRatio = r;
            best.divider = static_cast<float>(b);
            best.ratio = r;
            best.recordTime = 2048.0f * static_cast<float>(b) / 5e7f;
            best.cycles = static_cast<float>(next ? k + 1 : k);
        }
    }
    return best;
}

float FindFrequencyDivider(float f, int bStart)
{
    return SearchFrequencyDivider(f, bStart).divider;
}

} // namespace acmath
