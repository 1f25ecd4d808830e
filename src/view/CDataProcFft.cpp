// CDataProc: the in-place Fourier transform of the split real and imaginary arrays.
//
// Decimation in frequency, two radix-2 stages fused into one radix-4 pass, so the result
// comes out in bit-reversed order and one blocked permutation restores the natural order.
// Levels larger than a cache block run as whole passes with twiddles built per chunk from
// one exact base angle; the block then finishes every smaller level while it sits in the
// cache, with twiddles from tables computed once per engine.
#include "technique/TechniqueId.h"
#include "view/CDataProc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kBlockLog = 14; // 16384 points: 128 KB of real and imaginary parts
constexpr int kBlock = 1 << kBlockLog;
// Every large level has s of at least 32768, so a quarter holds at least 8192 positions and is a
// multiple of this size. The chunk loop in FftPasses therefore needs no handling of a remainder; a
// chunk above 8192, or not a power of two, would break that.
constexpr int kChunk = 1024; // twiddles built at a time on the large levels
constexpr int kTileLog = 5;  // bit-reversal tiles of 32 x 32 points
constexpr int kTile = 1 << kTileLog;
constexpr double kTwoPi = 6.283185307179586476925286766559;

// Floats of the small-level tables for level sizes 4 .. s (six arrays of s / 4 each).
constexpr int TableOffset(int s)
{
    // The tables lie end to end, smallest level first: size 4 takes 6 floats and size 8 takes 12,
    // so the table for 16 starts at 18.
    int off = 0;
    for (int t = 4; t < s; t <<= 1) off += 6 * (t / 4);
    return off;
}
// The sum stops before its argument, so twice the block size is passed to include the table of
// kBlock itself: 6 * (1 + 2 + ... + 4096) = 49146 floats.
constexpr int kTableFloats = TableOffset(kBlock * 2);

// One radix-4 pass over count positions of a sub-block whose quarters start at r0..r3.
void Radix4(float* __restrict r0, float* __restrict i0, float* __restrict r1, float* __restrict i1,
            float* __restrict r2, float* __restrict i2, float* __restrict r3, float* __restrict i3,
            const float* __restrict w1r, const float* __restrict w1i, const float* __restrict w2r,
            const float* __restrict w2i, const float* __restrict w3r, const float* __restrict w3i,
            int count)
{
    // The quarters must not overlap, as the restrict qualifiers promise. All four inputs are read
    // before any output is stored, which makes the pass work in place.
    for (int k = 0; k < count; ++k) {
        const float a0r = r0[k], a0i = i0[k], a1r = r1[k], a1i = i1[k];
        const float a2r = r2[k], a2i = i2[k], a3r = r3[k], a3i = i3[k];
        const float b0r = a0r + a2r, b0i = a0i + a2i;
        const float b1r = a1r + a3r, b1i = a1i + a3i;
        const float tr = a0r - a2r, ti = a0i - a2i;
        const float ur = a1i - a3i, ui = a3r - a1r; // -i (a1 - a3)
        const float c1r = b0r - b1r, c1i = b0i - b1i;
        const float c2r = tr + ur, c2i = ti + ui;
        const float c3r = tr - ur, c3i = ti - ui;
        r0[k] = b0r + b1r;
        i0[k] = b0i + b1i;
        // The second quarter takes the w2 product and the third the w1 product. Two separate
        // radix-2 stages would leave the outputs in this order (frequencies 4k, 4k+2, 4k+1, 4k+3),
        // and BitReverse relies on it; storing them in natural order would scramble the spectrum.
        r1[k] = c1r * w2r[k] - c1i * w2i[k];
        i1[k] = c1r * w2i[k] + c1i * w2r[k];
        r2[k] = c2r * w1r[k] - c2i * w1i[k];
        i2[k] = c2r * w1i[k] + c2i * w1r[k];
        r3[k] = c3r * w3r[k] - c3i * w3i[k];
        i3[k] = c3r * w3i[k] + c3i * w3r[k];
    }
}

// The last radix-4 level: contiguous groups of four, all twiddles 1.
void Radix4Unit(float* __restrict re, float* __restrict im, int n)
{
    for (int g = 0; g < n; g += 4) {
        const float a0r = re[g], a0i = im[g], a1r = re[g + 1], a1i = im[g + 1];
        const float a2r = re[g + 2], a2i = im[g + 2], a3r = re[g + 3], a3i = im[g + 3];
        const float b0r = a0r + a2r, b0i = a0i + a2i, b1r = a1r + a3r, b1i = a1i + a3i;
        const float tr = a0r - a2r, ti = a0i - a2i, ur = a1i - a3i, ui = a3r - a1r;
        re[g] = b0r + b1r;
        im[g] = b0i + b1i;
        re[g + 1] = b0r - b1r;
        im[g + 1] = b0i - b1i;
        re[g + 2] = tr + ur;
        im[g + 2] = ti + ui;
        re[g + 3] = tr - ur;
        im[g + 3] = ti - ui;
    }
}

// The last radix-2 level when the length is an odd power of two.
void Radix2Unit(float* __restrict re, float* __restrict im, int n)
{
    for (int g = 0; g < n; g += 2) {
        const float ar = re[g], ai = im[g], br = re[g + 1], bi = im[g + 1];
        re[g] = ar + br;
        im[g] = ai + bi;
        re[g + 1] = ar - br;
        im[g + 1] = ai - bi;
    }
}

// Reverses the low bits of x by swapping ever larger groups across all 32 bits, then shifting the
// result down. With 3 bits, 1 becomes 4 and 3 becomes 6. Zero bits is a case of its own because a
// shift by 32 is undefined for a 32-bit value.
uint32_t Reverse(uint32_t x, int bits)
{
    x = ((x >> 1) & 0x55555555u) | ((x & 0x55555555u) << 1);
    x = ((x >> 2) & 0x33333333u) | ((x & 0x33333333u) << 2);
    x = ((x >> 4) & 0x0F0F0F0Fu) | ((x & 0x0F0F0F0Fu) << 4);
    x = ((x >> 8) & 0x00FF00FFu) | ((x & 0x00FF00FFu) << 8);
    x = (x >> 16) | (x << 16);
    return bits == 0 ? 0u : x >> (32 - bits);
}

// Gives the smallest L with 2^L >= N, which is the exact logarithm for the power-of-two lengths
// used here.
int Log2(int N)
{
    int L = 0;
    while ((1 << L) < N) ++L;
    return L;
}

} // namespace

// Builds the tables on first use and keeps them for later transforms. If the allocation fails the
// pointer stays null, TransformReady reports false, and the next operation tries again.
void CDataProc::EnsureSmallTwiddles()
{
    if (m_pfTwiddle != nullptr) return;
    float* t = static_cast<float*>(std::malloc(sizeof(float) * kTableFloats));
    if (t == nullptr) return;
    for (int s = 4; s <= kBlock; s <<= 1) {
        const int q = s / 4;
        float* w = t + TableOffset(s);
        for (int k = 0; k < q; ++k) {
            for (int p = 1; p <= 3; ++p) {
                const double a = -kTwoPi * double(p) * k / s;
                // Each level stores cosines and sines of w1, w2 and w3 as six runs of q floats.
                // FftPasses addresses them as w, w + q up to w + 5 * q, so both places must change
                // together. The negative angle makes this the forward transform.
                w[(2 * p - 2) * q + k] = static_cast<float>(std::cos(a));
                w[(2 * p - 1) * q + k] = static_cast<float>(std::sin(a));
            }
        }
    }
    m_pfTwiddle = t;
}

// Needs a power-of-two N and the small tables in place, and checks neither. The output is in
// bit-reversed order, unscaled.
void CDataProc::FftPasses(float* re, float* im, int N)
{
    int s = N;
    // Large levels: whole passes, twiddles for kChunk positions at a time.
    if (s > kBlock) {
        alignas(64) float tw[6][kChunk];
        double fr[kChunk], fi[kChunk];
        // Each pass divides the sub-block size by four until it fits a cache block: 32768 points
        // take one pass and continue as four blocks of 8192, while 65536 continue as four blocks
        // of 16384.
        for (; s > kBlock; s >>= 2) {
            const int q = s / 4;
            for (int j = 0; j < kChunk; ++j) {
                const double a = -kTwoPi * j / s;
                fr[j] = std::cos(a);
                fi[j] = std::sin(a);
            }
            for (int k0 = 0; k0 < q; k0 += kChunk) {
                const double a = -kTwoPi * double(k0) / s;
                const double br = std::cos(a), bi = std::sin(a);
                for (int j = 0; j < kChunk; ++j) {
                    // Adding angles by one complex product gives the twiddle of position k0 + j
                    // without a sine call per point. Each chunk starts from a freshly computed
                    // base, so rounding errors do not build up along the level. The products stay
                    // in double until they are stored.
                    const double w1r = br * fr[j] - bi * fi[j];
                    const double w1i = br * fi[j] + bi * fr[j];
                    const double w2r = w1r * w1r - w1i * w1i, w2i = 2.0 * w1r * w1i;
                    tw[0][j] = static_cast<float>(w1r);
                    tw[1][j] = static_cast<float>(w1i);
                    tw[2][j] = static_cast<float>(w2r);
                    tw[3][j] = static_cast<float>(w2i);
                    tw[4][j] = static_cast<float>(w1r * w2r - w1i * w2i);
                    tw[5][j] = static_cast<float>(w1r * w2i + w1i * w2r);
                }
                // The twiddles depend only on the position inside a sub-block, so one chunk serves
                // all N / s sub-blocks before the next is built.
                for (int base = 0; base < N; base += s) {
                    float* r = re + base + k0;
                    float* i = im + base + k0;
                    Radix4(r, i, r + q, i + q, r + 2 * q, i + 2 * q, r + 3 * q, i + 3 * q, tw[0],
                           tw[1], tw[2], tw[3], tw[4], tw[5], kChunk);
                }
            }
        }
    }
    // Small levels: each block of s points finishes in the cache.
    const int block = s;
    for (int b0 = 0; b0 < N; b0 += block) {
        float* rb = re + b0;
        float* ib = im + b0;
        // Dividing by four ends at 4 or at 2, depending on the parity of the exponent. A block of
        // 16384 runs 16384, 4096, 1024, 256, 64, 16 and ends with the radix-4 unit level; 8192
        // runs down to 8 and ends with the radix-2 level.
        int t = block;
        for (; t > 4; t >>= 2) {
            const int q = t / 4;
            const float* w = m_pfTwiddle + TableOffset(t);
            for (int base = 0; base < block; base += t) {
                float* r = rb + base;
                float* i = ib + base;
                Radix4(r, i, r + q, i + q, r + 2 * q, i + 2 * q, r + 3 * q, i + 3 * q, w, w + q,
                       w + 2 * q, w + 3 * q, w + 4 * q, w + 5 * q, q);
            }
        }
        if (t == 4) Radix4Unit(rb, ib, block);
        else if (t == 2) Radix2Unit(rb, ib, block);
    }
}

void CDataProc::BitReverse(float* re, float* im, int N)
{
    const int L = Log2(N);
    if (L < 2 * kTileLog + 1) {
        for (int i = 0; i < N; ++i) {
            const int j = static_cast<int>(Reverse(static_cast<uint32_t>(i), L));
            // Swapping only when i < j handles each pair once; without the test the second visit
            // would undo the first.
            if (i < j) {
                std::swap(re[i], re[j]);
                std::swap(im[i], im[j]);
            }
        }
        return;
    }
    // Index bits [h | m | l] with h and l of kTileLog bits: the 32 x 32 tile of middle
    // part m trades places with the tile of reversed m, transposed and reversed.
    const int midBits = L - 2 * kTileLog;
    // Rows of a tile lie 2^rowShift points apart, since h occupies the top five bits of the index.
    const int rowShift = L - kTileLog;
    int rev[kTile];
    for (int j = 0; j < kTile; ++j)
        rev[j] = static_cast<int>(Reverse(static_cast<uint32_t>(j), kTileLog));
    alignas(64) float ar[kTile][kTile], ai[kTile][kTile], br[kTile][kTile], bi[kTile][kTile];
    for (int m = 0; m < (1 << midBits); ++m) {
        const int m2 = static_cast<int>(Reverse(static_cast<uint32_t>(m), midBits));
        // The pair was already exchanged when the smaller middle part came up. With 12 index bits,
        // m = 1 trades with 2, and m = 2 is skipped here.
        if (m2 < m) continue;
        const size_t offA = static_cast<size_t>(m) << kTileLog;
        const size_t offB = static_cast<size_t>(m2) << kTileLog;
        for (int h = 0; h < kTile; ++h) {
            const size_t row = static_cast<size_t>(h) << rowShift;
            // Both tiles are copied out before anything is written back, because each one's
            // destination is the other's source. A tile whose middle part is its own reversal
            // needs only the one copy.
            std::copy_n(re + row + offA, kTile, ar[h]);
            std::copy_n(im + row + offA, kTile, ai[h]);
            if (m2 != m) {
                std::copy_n(re + row + offB, kTile, br[h]);
                std::copy_n(im + row + offB, kTile, bi[h]);
            }
        }
        const auto& sr = m2 != m ? br : ar;
        const auto& si = m2 != m ? bi : ai;
        for (int h = 0; h < kTile; ++h) {
            const size_t row = static_cast<size_t>(h) << rowShift;
            float* dr = re + row + offA;
            float* di = im + row + offA;
            for (int l = 0; l < kTile; ++l) {
                // The element for index [h | m | l] comes from the reversed index, whose row is
                // rev[l] and whose column is rev[h].
                dr[l] = sr[rev[l]][rev[h]];
                di[l] = si[rev[l]][rev[h]];
            }
            if (m2 != m) {
                float* er = re + row + offB;
                float* ei = im + row + offB;
                for (int l = 0; l < kTile; ++l) {
                    er[l] = ar[rev[l]][rev[h]];
                    ei[l] = ai[rev[l]][rev[h]];
                }
            }
        }
    }
}

DataProcStatus CDataProc::TransformFrame(int start, int end, int& n, int& N)
{
    if (!IsValid()) return DP_NO_MEMORY;
    if (!RangeOk(start, end)) return DP_BAD_RANGE;
    n = end - start;
    if (n < 1) return DP_SHORT_RANGE;
    N = NextPow2(n);
    // The range may fit while its padded length does not, so N needs a test of its own.
    if (N > m_nLength) return DP_BAD_RANGE;
    if (!TransformReady()) return DP_NO_MEMORY;
    return DP_OK;
}

DataProcStatus CDataProc::TransformLength(int count)
{
    if (!IsValid()) return DP_NO_MEMORY;
    // A power of two shares no bit with its predecessor: 8 & 7 is 0, but 12 & 11 is 8. Zero would
    // pass that test, so the lower bound catches it along with negative counts.
    if (count < 2 || (count & (count - 1)) != 0) return DP_BAD_PARAMETER;
    if (count > m_nLength) return DP_BAD_RANGE;
    if (!TransformReady()) return DP_NO_MEMORY;
    return DP_OK;
}

// Transforms the first n points of the work arrays in place without scaling; callers apply the
// factor 1/N themselves.
DataProcStatus CDataProc::Fft(int n)
{
    if (const DataProcStatus s = TransformLength(n); s != DP_OK) return s;
    Transform(m_pfRe, m_pfIm, n);
    return DP_OK;
}

// Takes any pair of arrays, such as the scratch arrays of SemiIntegrate, and leaves all checks to
// the caller.
void CDataProc::Transform(float* re, float* im, int N)
{
    FftPasses(re, im, N);
    BitReverse(re, im, N);
}

void CDataProc::InverseTransform(float* re, float* im, int N)
{
    // The conjugate trick: scale by 1/N, conjugate, transform; the real parts are the result.
    const float sr = static_cast<float>(1.0 / N), si = -sr;
    // The imaginary parts come out negated, which does not matter to a caller whose result is
    // real.
    for (int k = 0; k < N; ++k) {
        re[k] *= sr;
        im[k] *= si;
    }
    Transform(re, im, N);
}

// Skips the checks Fft makes, so the length must be valid and the tables built beforehand.
void CDataProc::InverseFft(int N) { InverseTransform(m_pfRe, m_pfIm, N); }

DataProcStatus CDataProc::FourierSpectrum(int start, int end)
{
    int n = 0, N = 0;
    if (const DataProcStatus s = TransformFrame(start, end, n, N); s != DP_OK) return s;
    const double interval = std::fabs(double(m_fInterval));
    double xScale = 1.0; // X[k] = k * xScale
    // The parameter checks come before any array is written, so a refused call leaves the data
    // intact.
    if (m_nFtXQuantity != 0) {
        if (interval == 0.0) return DP_BAD_PARAMETER;
        xScale = 1.0 / (N * interval);
        if (m_nFtXQuantity == 1) {
            if (m_nTechnique == TECH_CV || m_nTechnique == TECH_LSV) {
                // The interval is divided by the scan rate to become a time per point. With
                // interval 0.001, rate 0.1 and N = 1024, neighbouring bins lie about 0.0977 apart.
                xScale *= m_fScanRate;
            } else if (m_nTechnique == TECH_SCV) {
                if (m_fStepPeriod == 0.0f) return DP_BAD_PARAMETER;
                // The interval cancels here, leaving k / (N * step period).
                xScale *= interval / m_fStepPeriod;
            }
        }
    }
    std::copy_n(m_pfY + start, n, m_pfRe);
    std::fill(m_pfRe + n, m_pfRe + N, 0.0f);
    std::fill(m_pfIm, m_pfIm + N, 0.0f);
    Fft(N);
    // The spectrum replaces x and y from index 0, whatever start was. The count covers one
    // component, not the extra ones stored behind it.
    m_nPoints = N;
    float* x = m_pfX;
    float* y = m_pfY;
    const float* re = m_pfRe;
    const float* im = m_pfIm;
    // Scaling uses the padded length: a constant 1 over 768 points padded to 1024 gives 0.75 in
    // bin 0.
    const float invN = static_cast<float>(1.0 / N);
    for (int k = 0; k < N; ++k) x[k] = static_cast<float>(k * xScale);
    // The magnitude leaves room for two more blocks only if three lengths fit the arrays.
    const bool extra = m_nFtComponent == 0 && N <= 32768 && 3 * N <= m_nLength;
    switch (m_nFtComponent) {
    case 1:
        for (int k = 0; k < N; ++k) y[k] = re[k] * invN;
        break;
    case 2:
        for (int k = 0; k < N; ++k) y[k] = im[k] * invN;
        break;
    default:
        for (int k = 0; k < N; ++k) y[k] = std::sqrt(re[k] * re[k] + im[k] * im[k]) * invN;
        if (extra) {
            for (int k = 0; k < N; ++k) {
                // The layout is magnitude, then imaginary, then real parts, N values each; x is
                // filled for the first block only.
                y[N + k] = im[k] * invN;
                y[2 * N + k] = re[k] * invN;
            }
        }
        break;
    }
    if (m_bFtLog) {
        const int written = extra ? 3 * N : N;
        // Zero and negative values have no logarithm and take the floor of -38, which matches
        // log10 of the threshold. So 0.01 becomes -2, while a real part of -0.5 becomes -38.
        for (int k = 0; k < written; ++k)
            y[k] = y[k] >= 1e-38f ? static_cast<float>(std::log10(double(y[k]))) : -38.0f;
    }
    return DP_OK;
}
