/*
 * Turns fixed tables and a few run parameters into what an impedance run needs: waveform words,
 * range and gain stages, filters, averaging, a time estimate and corrections. The component index
 * i links the parts: the harmonics and phases at i build the multi-sine, while below 100 Hz the
 * ratio at i divides a band's base frequency. Low-band lookups clamp the band to 4 .. 10 and
 * subtract 4 to find their row. Nothing is kept between calls, so they may come in any order.
 */
#include "run/ImpedanceFT.h"

#include "run/RunConversions.h"

#include <algorithm>
#include <cmath>

namespace impft {

// Each harmonic is a whole number of cycles in the 5120-point period, so the summed waveform
// repeats without a jump.
const int kHarmonic[kComponents] = {99, 83, 68, 56, 47, 38, 32, 26, 22, 18, 15, 12};
const int kPhaseDeg[kComponents] = {75, 282, 145, 211, 47, 345, 184, 258, 310, 106, 324, 12};
const float kRatio[kComponents] = {1,     1.21f, 1.47f, 1.78f, 2.15f, 2.61f,
                                   3.16f, 3.83f, 4.64f, 5.62f, 6.81f, 8.25f};

namespace {

// Limits the value to a 16-bit word and truncates it; the 0.001 the callers add keeps a result
// just under a whole number from losing a step.
int32_t TableWord(double v) { return static_cast<int32_t>(std::clamp(v, 0.0, 65535.0)); }

TablePart Constant(int32_t address, int count, int32_t word)
{
    return TablePart{address, std::vector<int32_t>(static_cast<size_t>(count), word)};
}

// The sine is subtracted, so a positive value lies below mid-scale: at a quarter period with peak
// / eStep = 15710.9 the word is 17057. A count above the period repeats its start.
TablePart SinePeriod(int32_t address, int period, int count, float peak, float eStep)
{
    TablePart t{address, {}};
    for (int i = 0; i < count; ++i)
        t.words.push_back(
            TableWord(32768 - std::sin(2 * 3.1415927 * i / period) * peak / eStep + 0.001));
    return t;
}

} // namespace

std::vector<TablePart> FTTables(float peak, float eStep)
{
    std::vector<TablePart> t(4);
    t[0].address = 0;
    // One table step in radians, 2 pi / 5120; word 5121 therefore repeats word 1.
    const double toRad = 0.0012271845f, deg = 0.017453292f;
    for (int j = 1; j <= 5121; ++j) {
        double s = 0;
        // The peak is that of one component, not of the sum; TableWord cuts off a sum that leaves
        // the word range.
        for (int i = 0; i < kComponents; ++i)
            s += peak * std::sin(j * kHarmonic[i] * toRad + deg * kPhaseDeg[i]);
        t[0].words.push_back(TableWord(32768 - s / eStep + 0.001));
    }
    t[1].address = 23232;
    for (int j = 1; j <= 5220; ++j)
        t[1].words.push_back(
            TableWord(32768 - peak * std::sin(j / 5120.0 * 2 * 3.1415927) / eStep + 0.001));
    t[2] = Constant(65534, 2, 0x8000);
    t[3] = Constant(32766, 4, 0x8000);
    return t;
}

std::vector<TablePart> GalvanostaticTables(float eStep)
{
    const float peak = 1.5710919f;
    // The parts overlap: the first covers 0 to 4099 and the second starts at 4000, likewise at
    // 33168, so their order matters when they are stored.
    return {SinePeriod(0, 4000, 4100, peak, eStep), Constant(4000, 4000, 32767),
            SinePeriod(32768, 400, 500, peak, eStep), Constant(33168, 400, 32767)};
}

// Looks up the split of the index by frequency, then lets the accessory override it. The scale
// comes from the whole index, not from the reduced range.
acmath::SensitivityStages StagesFT(int index, float f, int accessory)
{
    acmath::SensitivityStages s;
    s.scale = runconv::SensitivityToScale(index, accessory);
    s.range = std::max(index, 0);
    int& g1 = s.a;
    int& g2 = s.b;
    int& g3 = s.c;
    auto set = [&](int c, int a1, int a2, int a3) { s.range = c, g1 = a1, g2 = a2, g3 = a3; };
    const double fd = f;
    // Per frequency row: the highest index taken as it is, then the indices that move decades
    // into stages (range, G1, G2, G3), then index - 3 with all three stages from `allFrom`.
    struct Row {
        double above;
        int direct;
        int first;
        int moves[6][4];
        int allFrom;
    };
    // Range plus the number of stages equals the index throughout: at 500 Hz index 7 is range 5
    // with G2 and G3. A row's first must be direct + 1, and its moves must reach up to allFrom, or
    // the lookup would hit zero filler.
    static const Row kRows[6] = {
        {10000.1, 1, 2, {{1, 0, 1, 0}, {2, 0, 1, 0}, {3, 0, 1, 0}, {3, 1, 1, 0}, {4, 1, 1, 0}}, 7},
        {1000.1, 2, 3, {{2, 0, 0, 1}, {3, 0, 0, 1}, {4, 0, 0, 1}, {4, 0, 1, 1}, {5, 0, 1, 1}}, 8},
        {100.1, 4, 5, {{4, 0, 0, 1}, {5, 0, 0, 1}, {5, 0, 1, 1}, {6, 0, 1, 1}}, 9},
        {10.01, 4, 5, {{4, 0, 0, 1}, {5, 0, 0, 1}, {6, 0, 0, 1}, {6, 0, 1, 1}, {7, 0, 1, 1}}, 10},
        {1.01, 5, 6, {{5, 0, 0, 1}, {6, 0, 0, 1}, {7, 0, 0, 1}, {7, 0, 1, 1}, {8, 0, 1, 1}}, 11},
        {-1e30, 7, 8, {{7, 0, 0, 1}, {8, 0, 0, 1}, {8, 0, 1, 1}, {9, 0, 1, 1}, {9, 1, 1, 1}}, 13},
    };
    if (index > 1) {
        // Rows run from the highest frequency down and the first match wins; this default also
        // serves a NaN frequency.
        const Row* row = &kRows[5];
        for (const Row& r : kRows)
            if (fd > r.above) {
                row = &r;
                break;
            }
        if (index <= row->direct) {
            set(index, 0, 0, 0);
        } else if (index < row->allFrom) {
            const int* m = row->moves[index - row->first];
            set(m[0], m[1], m[2], m[3]);
        } else if (row != &kRows[5]) {
            set(index - 3, 1, 1, 1);
        } else {
            set(index, 0, 0, 0); // 13 and above below 1 Hz: no stage
        }
    } else {
        set(std::max(index, 0), 0, 0, 0);
    }
    s.stageCount = g1 + g2 + g3;
    if (accessory == 22) {
        // The looked-up range and stages are replaced here: index 9 gives the words 1 and 0, index
        // 11 gives 1 and 1 with G3 on.
        if (index >= 8) {
            set(3, 0, 0, 0);
            s.accessoryAction = 1;
            s.accRange1 = 1, s.accRange0 = 0; // the first and second word of command 64
            if (index == 8) s.accRange1 = 0;
            if (index >= 10) g3 = 1;
            if (index == 11) s.accRange0 = 1;
            if (index == 12) s.accRange0 = 2;
        } else {
            s.accessoryAction = -1;
        }
    } else if (accessory == 3) {
        // Indices 0 and 1 share range and scale and differ only in G3.
        if (index == 0) s.scale = 0.2f, s.range = 0, g3 = 0;
        else if (index == 1) s.scale = 0.2f, s.range = 0, g3 = 1;
        else s.range -= 1;
    }
    return s;
}

// The factor follows from the point interval: 5120 points of 2e-7 s last 1.024 ms, so harmonic 1
// is 1000 / 1.024 = 976.6 Hz and harmonic 99 about 96680 Hz.
const Decade kDecades[3] = {
    {1, 2e-7f, 10, 1, 0, 1, -1, 100000, 3, 9.6f, 0.2f, 6, 127, 1000, 1000, "10-100K Hz"},
    {2, 2e-6f, 5, 1, 0, 2, 0, 10000, 2, 9.0f, 0.2f, 6, 64, 100, 100, "1-10K Hz"},
    {3, 2e-5f, 5, 16, 4, 3, 1, 1000, 2, 9.8f, 2.0f, 7, 16, 10, 10, "100-1000 Hz"},
};

bool DecadeEntered(int d, float high, float low)
{
    switch (d) {
    case 0: return high > 10000.01f;
    case 1: return high > 1000 && low < 10000;
    default: return high > 100 && low < 1000;
    }
}

namespace {

// Base and interval must change together, as base = 1 / (5120 x interval): 2e-6 s gives 97.656 Hz.
// Multiplying the interval by a component's ratio lowers the frequency by the same ratio.
const LowBand kLow[7] = {
    {10.01f, 99.9f, 97.656242f, 2e-6f, 4, 3, 100, 3, 4, 8, 1},
    {1.01f, 9.99f, 9.765625f, 2e-5f, 1, 3, 10, 3, 2, 11, 2},
    {0.101f, 0.99f, 0.97656244f, 2e-4f, 1, 2, 1, 4, 2, 11, 3},
    {0.0101f, 0.099f, 0.09765625f, 0.002f, 1, 2, 0.1f, 5, 2, 11, 4},
    {0.00101f, 0.0099f, 0.0097656241f, 0.02f, 1, 1, 0.01f, 6, 2, 11, 5},
    {0.000101f, 0.00099f, 0.0009765625f, 0.2f, 1, 1, 0.001f, 7, 2, 11, 6},
    {0.0000101f, 0.000099f, 0.000097656244f, 2, 1, 1, 0.0001f, 8, 2, 11, 6},
};

} // namespace

const LowBand& LowBandOf(int b) { return kLow[std::clamp(b, 4, 10) - 4]; }

// Four points per decade give step 3, components 0, 3, 6 and 9; five and six both give step 2,
// which is six components. Counts outside 1 .. 6 take all twelve.
int ComponentStep(int b, int n)
{
    if (b < 6) return 1;
    static const int kStep[7] = {0, 12, 6, 4, 3, 2, 2};
    return n >= 1 && n <= 6 ? kStep[n] : 1;
}

void LowBandFilters(int b, int i, int& potential, int& signal)
{
    static const int kFilter[7][2][2] = {{{3, 3}, {3, 3}}, {{3, 3}, {3, 4}}, {{5, 3}, {5, 4}},
                                         {{5, 4}, {6, 5}}, {{6, 5}, {7, 6}}, {{7, 6}, {8, 7}},
                                         {{8, 8}, {8, 8}}};
    const int row = std::clamp(b, 4, 10) - 4;
    // The second filter pair serves the slower components, from i = 6 in band 5 and from i = 4 in
    // the others.
    const int part = (b == 5 ? i > 5 : i > 3) ? 1 : 0;
    potential = kFilter[row][part][0];
    signal = kFilter[row][part][1];
}

// Slower components never average fewer conversions: band 6 takes 64, 128 and 256 for its three
// groups of four.
void LowBandAverage(int b, int i, int& count, int& exponent)
{
    static const int kExp[7][3] = {{0, 0, 0},    {3, 3, 3},    {6, 7, 8},   {9, 10, 11},
                                   {13, 14, 15}, {16, 16, 16}, {16, 16, 16}};
    exponent = kExp[std::clamp(b, 4, 10) - 4][i <= 3 ? 0 : i <= 7 ? 1 : 2];
    count = exponent >= 16 ? 0 : 1 << exponent; // 65536 goes out as the word 0
}

float RunEstimate(float high, float low, const int points[11], const float cycles[11], bool fast)
{
    double t = fast ? 4 : 5;
    if (high > 10000 && low < 100000) t += fast ? 19 : 22;
    if (high > 1000 && low < 10000) t += fast ? 12 : 14;
    if (high > 100 && low < 1000) t += fast ? 24 : 27;
    if (high > 10 && low < 100) t += ((cycles[4] - 1) * (fast ? 12.2 : 12.5) + 16) / 12 * points[4];
    if (high > 1 && low < 10) t += ((cycles[5] - 1) * 11.9 + 14) / 12 * points[5];
    for (int b = 6; b <= 10; ++b) {
        const LowBand& l = LowBandOf(b);
        if (!(high > l.high && low < l.low)) continue;
        for (int i = 0; i < kComponents; ++i) {
            // Each component strictly inside the scan's limits adds its cycles plus 0.3 s: one
            // cycle at 0.977 Hz adds about 1.32 s.
            const double f = l.base / kRatio[i];
            if (f > low && f < high) t += cycles[b] / f + 0.3;
        }
    }
    return static_cast<float>(t);
}

// Thresholds fall from row to row and the first one below f wins, so the order must be kept. In
// band 2 at 5000 Hz the 4700 row applies: code 3 adds 4.5 degrees, code 7 adds -3.8 and divides by
// 1.025. Where no row matches, the neutral 0 and 1 remain.
void GalvanostaticCorrection(int band, float f, int code, float& phaseAdded, float& magDivisor)
{
    phaseAdded = 0;
    magDivisor = 1;
    if (band == 2) {
        struct Row {
            float above, low, high, divisor;
        };
        // clang-format off
        static const Row kBand2[12] = {
            {8300, 6.3f, -7.6f, 1.051f}, {6900, 5.6f, -6.2f, 1.04f}, {5600, 5, -4.8f, 1.03f},
            {4700, 4.5f, -3.8f, 1.025f}, {3800, 4.1f, -2.8f, 1.018f}, {3100, 3.8f, -2, 1.015f},
            {2600, 3.5f, -1.4f, 1.01f}, {2100, 3.3f, -0.7f, 1.005f}, {1700, 3.1f, 0, 1.003f},
            {1400, 3, 0.5f, 1.002f}, {1200, 2.9f, 0.9f, 1.001f}, {999, 2.8f, 1.4f, 1},
        };
        // clang-format on
        for (const Row& r : kBand2)
            if (f > r.above) {
                phaseAdded = code <= 5 ? r.low : r.high;
                magDivisor = code <= 5 ? 1 : r.divisor;
                return;
            }
        return;
    }
    if (band == 3 && code <= 5) {
        static const float kAbove[12] = {830, 690, 560, 470, 380, 310, 260, 210, 170, 140, 120, 99};
        static const float kAdded[12] = {0.7f, 0.6f, 0.6f, 0.5f, 0.5f, 0.4f,
                                         0.4f, 0.4f, 0.3f, 0.3f, 0.3f, 0.2f};
        for (int i = 0; i < 12; ++i)
            if (f > kAbove[i]) {
                phaseAdded = kAdded[i];
                return;
            }
    }
}

} // namespace impft
