// CDataProc: least-squares convolution (Savitzky-Golay weights from Gram polynomials),
// smoothing, Fourier smoothing, notch and band pass.
#include "technique/TechniqueId.h"
#include "view/CDataProc.h"

#include <algorithm>
#include <cmath>

namespace {

// Smooths and differentiates curves with sliding polynomial fits, and filters them in the
// frequency domain. The convolution path fills the shared weight table, then runs the interior and
// the edges from m_pfY into m_pfRe; the smoothing methods copy the result back. The Fourier
// methods load m_pfRe and m_pfIm, transform, zero bins, transform back and write m_pfY. Since both
// paths use m_pfRe as working space, a derivative left there by Convolve lasts only until the next
// operation.
constexpr int kConvChunk = 2048; // outputs accumulated at a time while they sit in the cache

// out[p] = sum over j = -m..m of w[j] * y[p + j], for p in [0, count).
void ConvolveChunked(const float* __restrict y, float* __restrict out, const float* __restrict w,
                     int m, int count)
{
    // The weights are the outer loop and the points the inner one, which gives simple loops over
    // adjacent floats. __restrict requires that y and out do not overlap.
    for (int p0 = 0; p0 < count; p0 += kConvChunk) {
        const int len = std::min(kConvChunk, count - p0);
        float* __restrict o = out + p0;
        const float* __restrict src = y + p0;
        const float w0 = w[-m];
        // The first weight assigns instead of adding, so out needs no clearing.
        for (int p = 0; p < len; ++p) o[p] = w0 * src[p - m];
        for (int j = -m + 1; j <= m; ++j) {
            const float wj = w[j];
            for (int p = 0; p < len; ++p) o[p] += wj * src[p + j];
        }
    }
}

} // namespace

// Product of the b factors ending at a: GenFact(6, 2) = 5 * 6 = 30. With b = 0 it is 1, and with b
// > a >= 0 a factor of zero makes it 0.
double CDataProc::GenFact(int a, int b)
{
    double f = 1.0;
    for (int j = a - b + 1; j <= a; ++j) f *= j;
    return f;
}

// The s-th derivative at i of the Gram polynomial of degree k on the points -m..m, scaled so that
// the polynomial is 1 at i = m. SgWeight keeps k within 2m, which keeps the divisors here from
// being zero.
double CDataProc::GramPoly(int i, int m, int k, int s)
{
    if (s < 0 || s > k) return 0.0;
    const double di = i, dm = m;
    if (k <= 4) {
        const double d3 = dm * (dm - 1) * (2 * dm - 1);
        const double d4 = dm * (2 * dm - 1) * (2 * dm - 3) * (dm - 1);
        const double i2 = di * di;
        // The key holds the derivative in the tens and the degree in the units: 23 is the second
        // derivative of degree 3.
        switch (s * 10 + k) {
        case 0: return 1.0;
        case 1: return di / dm;
        case 2: return (3 * i2 - dm * (dm + 1)) / (dm * (2 * dm - 1));
        case 3: return di * (5 * i2 - (3 * dm * dm + 3 * dm - 1)) / d3;
        case 4:
            return (3 * dm * (dm * dm - 1) * (dm + 2) -
                    5 * i2 * (6 * dm * dm + 6 * dm - 5 - 7 * i2)) /
                   (2 * d4);
        case 11: return 1.0 / dm;
        case 12: return 6 * di / (dm * (2 * dm - 1));
        case 13: return (15 * i2 - (3 * dm * dm + 3 * dm - 1)) / d3;
        case 14: return 5 * di * (14 * i2 - (6 * dm * dm + 6 * dm - 5)) / d4;
        case 22: return 6 / (dm * (2 * dm - 1));
        case 23: return 30 * di / d3;
        case 24: return 5 * (42 * i2 - (6 * dm * dm + 6 * dm - 5)) / d4;
        case 33: return 30 / d3;
        case 34: return 420 * di / d4;
        case 44: return 420 / d4;
        default: return 0.0;
        }
    }
    const double dk = k;
    const double den = dk * (2 * dm - dk + 1);
    double g = di * GramPoly(i, m, k - 1, s);
    // Differentiating i * P s times gives i * P^(s) + s * P^(s-1); this is the second term.
    if (s > 0) g += s * GramPoly(i, m, k - 1, s - 1);
    return (4 * dk - 2) / den * g - ((dk - 1) * (2 * dm + dk)) / den * GramPoly(i, m, k - 2, s);
}

double CDataProc::SgWeight(int i, int t, int m, int n, int s)
{
    // Gram polynomials exist up to order 2m; beyond it the factor GenFact(2m, k) is zero.
    const int top = std::min(n, 2 * m);
    // Weight of point i in the s-th derivative at t of the fitted polynomial. For m = 2, n = 2, s
    // = 0 and i = t = 0 the terms are 1/5, 0 and 5 * 12/210, together 17/35.
    double sum = 0.0;
    for (int k = 0; k <= top; ++k) {
        sum += (2 * k + 1) * GenFact(2 * m, k) / GenFact(2 * m + k + 1, k + 1) *
               GramPoly(i, m, k, 0) * GramPoly(t, m, k, s);
    }
    return sum;
}

// Row t holds the weights for reading the fit at offset t from the window's centre: row 0 serves
// the interior, the others the edges. Derivatives come out per point, so callers divide by the x
// step where they need a slope.
void CDataProc::ComputeWeights(int m, int n, int s)
{
    m = std::clamp(m, 0, int(kWeightCentre));
    for (int t = -m; t <= m; ++t)
        for (int i = -m; i <= m; ++i) Weight(t, i) = static_cast<float>(SgWeight(i, t, m, n, s));
}

int CDataProc::ConvolveHalfWidth(int window, int n) const
{
    int m = window / 2;
    // A range shorter than the window narrows it: 6 points with a window of 9 give m = 2, hence 5
    // points.
    if (n < window) m = (n - 1) / 2;
    return std::clamp(m, 0, int(kWeightCentre));
}

void CDataProc::ConvolveRows(const float* y, float* out, int start, int end, int m)
{
    const int first = start + m, count = end - m - first;
    // Weight(0, 0) is the middle of its row, so the convolution can index it from -m to m.
    if (count > 0) ConvolveChunked(y + first, out + first, &Weight(0, 0), m, count);
}

void CDataProc::ConvolveEdges(const float* y, float* out, int start, int end, int m, bool first,
                              bool last)
{
    // Near an end the window stops moving and its polynomial is read off-centre. With m = 2, the
    // first two outputs use the window centred on start + 2 at t = -2 and -1; the last two use t =
    // 1 and 2.
    for (int q = 0; q < m; ++q) {
        if (first) {
            const float* w = &Weight(q - m, 0);
            const float* src = y + start + m;
            float acc = 0.0f;
            for (int j = -m; j <= m; ++j) acc += w[j] * src[j];
            out[start + q] = acc;
        }
        if (last) {
            const float* w = &Weight(q + 1, 0);
            const float* src = y + end - m - 1;
            float acc = 0.0f;
            for (int j = -m; j <= m; ++j) acc += w[j] * src[j];
            out[end - m + q] = acc;
        }
    }
}

DataProcStatus CDataProc::Convolve(int start, int end)
{
    if (!IsValid()) return DP_NO_MEMORY;
    if (!RangeOk(start, end)) return DP_BAD_RANGE;
    if (end - start < 1) return DP_SHORT_RANGE;
    if (m_nOrder < 0 || m_nOrder >= kMaxCoeff) return DP_BAD_PARAMETER;
    const int m = ConvolveHalfWidth(m_nWindow, end - start);
    // Here m_nOrder is the derivative, not the degree as in the polynomial fits. The degree is at
    // least 2, so values and first derivatives both come from a quadratic.
    ComputeWeights(m, m_nOrder > 2 ? m_nOrder : 2, m_nOrder);
    ConvolveRows(m_pfY, m_pfRe, start, end, m);
    ConvolveEdges(m_pfY, m_pfRe, start, end, m, true, true);
    return DP_OK;
}

DataProcStatus CDataProc::Smooth(int start, int end)
{
    if (!IsValid()) return DP_NO_MEMORY;
    if (!RangeOk(start, end)) return DP_BAD_RANGE;
    if (m_nSmoothMode == 1) return FftSmooth(start, end);
    if (m_nSmoothMode != 0) return DP_BAD_PARAMETER;
    if (end - start <= 4) return DP_SHORT_RANGE;
    m_nOrder = 0;
    m_nWindow = m_nSmoothPoints;
    const DataProcStatus st = Convolve(start, end);
    // Copied back only once the convolution is complete, because neighbouring windows still need
    // the unsmoothed points.
    if (st == DP_OK) std::copy(m_pfRe + start, m_pfRe + end, m_pfY + start);
    return st;
}

DataProcStatus CDataProc::SmoothEnd(int start, int end) { return SmoothEdges(start, end, false); }

DataProcStatus CDataProc::SmoothEnds(int start, int end) { return SmoothEdges(start, end, true); }

// Replaces only the last m points, and with head also the first m; the points between keep their
// values.
DataProcStatus CDataProc::SmoothEdges(int start, int end, bool head)
{
    if (!IsValid()) return DP_NO_MEMORY;
    if (!RangeOk(start, end)) return DP_BAD_RANGE;
    if (end - start < 1) return DP_SHORT_RANGE;
    m_nOrder = 0;
    const int m = ConvolveHalfWidth(m_nSmoothPoints, end - start);
    ComputeWeights(m, 2, 0);
    ConvolveEdges(m_pfY, m_pfRe, start, end, m, head, true);
    if (head) std::copy(m_pfRe + start, m_pfRe + start + m, m_pfY + start);
    std::copy(m_pfRe + end - m, m_pfRe + end, m_pfY + end - m);
    return DP_OK;
}

CDataProc::Trend CDataProc::DetrendedFrame(int start, int end, int N)
{
    // Trend means of 8 points each, the first from the range's start on and the last up to
    // its end, reaching past a short range into the neighbouring points; only the ends of
    // the arrays cut a window short.
    const int n = end - start;
    const int firstEnd = std::min(start + 8, m_nLength);
    const int lastStart = std::max(end - 8, 0);
    double first = 0.0, last = 0.0;
    for (int k = start; k < firstEnd; ++k) first += m_pfY[k];
    for (int k = lastStart; k < end; ++k) last += m_pfY[k];
    const float b = static_cast<float>(first / std::max(firstEnd - start, 1));
    // Slope per point, with k counted from start: means of 2 and 12 over 100 points give 0.1. The
    // callers add this same line back after filtering.
    const float c = static_cast<float>((last / std::max(end - lastStart, 1) - b) / n);
    const float* y = m_pfY + start;
    float* re = m_pfRe;
    // The transform treats the frame as periodic, so a difference in level between its ends would
    // act as a step. The data move to index 0 here, unlike in Convolve, and the padding zeros lie
    // on the trend.
    for (int k = 0; k < n; ++k) re[k] = static_cast<float>(double(y[k]) - b - double(c) * k);
    std::fill(m_pfRe + n, m_pfRe + N, 0.0f);
    std::fill(m_pfIm, m_pfIm + N, 0.0f);
    return Trend{b, c};
}

double CDataProc::PerPointTime() const
{
    if (m_nTechnique == TECH_CV || m_nTechnique == TECH_LSV || m_nTechnique == TECH_TAFEL)
        return m_fScanRate == 0.0f ? 0.0 : double(m_fInterval) / m_fScanRate;
    return m_fInterval;
}

// Only the lower bound is raised here, so callers keep to below the transform length. An empty
// range does nothing.
void CDataProc::ZeroBins(int from, int to)
{
    // Bins from..to inclusive, clipped to the transform.
    if (from < 0) from = 0;
    if (to < from) return;
    std::fill(m_pfRe + from, m_pfRe + to + 1, 0.0f);
    std::fill(m_pfIm + from, m_pfIm + to + 1, 0.0f);
}

DataProcStatus CDataProc::FftSmooth(int start, int end)
{
    int n = 0, N = 0;
    if (const DataProcStatus s = TransformFrame(start, end, n, N); s != DP_OK) return s;
    const bool sweep =
        m_nTechnique == TECH_CV || m_nTechnique == TECH_LSV || m_nTechnique == TECH_TAFEL;
    if ((sweep && m_fScanRate == 0.0f) || m_fCutoff < 0.0f) return DP_BAD_PARAMETER;
    const float delta = static_cast<float>(PerPointTime());
    const Trend tr = DetrendedFrame(start, end, N);
    Fft(N);
    // Bin k stands for the frequency k / (N * delta): with delta 0.01, N 1024 and a cutoff of 5, g
    // is 51. A cutoff of 0 removes everything but the trend line.
    const double gd = std::fabs(double(delta)) * N * m_fCutoff;
    const int g = gd >= N / 2 ? N / 2 - 1 : static_cast<int>(gd);
    ZeroBins(g, N - g - 1);
    InverseFft(N);
    float* y = m_pfY + start;
    for (int k = 0; k < n; ++k) y[k] = static_cast<float>(tr.b + double(m_pfRe[k]) + tr.c * k);
    return DP_OK;
}

DataProcStatus CDataProc::NotchFilter(int start, int end)
{
    int n = 0, N = 0;
    if (const DataProcStatus s = TransformFrame(start, end, n, N); s != DP_OK) return s;
    const bool sweep =
        m_nTechnique == TECH_CV || m_nTechnique == TECH_LSV || m_nTechnique == TECH_TAFEL;
    if (sweep && m_fScanRate == 0.0f) return DP_BAD_PARAMETER;
    const double delta = std::fabs(double(static_cast<float>(PerPointTime())));
    const Trend tr = DetrendedFrame(start, end, N);
    Fft(N);
    const double w = m_fNotchHalfWidth;
    for (int hNo = 1; hNo <= 3; ++hNo) {
        if ((hNo == 2 && !m_bNotch2ndHarmonic) || (hNo == 3 && !m_bNotch3rdHarmonic)) continue;
        const double f0 = double(m_nLineFrequency) * hNo;
        const double lo = delta * (f0 - w) * N;
        // Written as a negated test so that a value that is not a number also ends the loop.
        if (!(lo < N / 2 - 1)) break; // this harmonic (and so the next) lies beyond the spectrum
        const int g = std::max(0, static_cast<int>(lo));
        const double hi = delta * N * (f0 + w);
        const int top = hi >= N / 2 - 1 ? N / 2 - 1 : static_cast<int>(hi);
        // With delta 0.001, N 1024, a line at 50 and a half width of 2, bins 49 to 53 are cleared,
        // then their mirror images 971 to 975. Both halves must go, or the result would not stay
        // real.
        ZeroBins(g, top);
        // Bin 0 has no mirror image; with g = 0 the limit N - 1 stops the range from running past
        // the end.
        ZeroBins(N - top, std::min(N - g, N - 1));
    }
    m_bNotchApplied = 1;
    InverseFft(N);
    float* y = m_pfY + start;
    for (int k = 0; k < n; ++k) y[k] = static_cast<float>(tr.b + double(m_pfRe[k]) + tr.c * k);
    return DP_OK;
}

DataProcStatus CDataProc::FftBandPass(int count, int harmonic)
{
    if (const DataProcStatus s = TransformLength(count); s != DP_OK) return s;
    const int h = harmonic;
    std::copy_n(m_pfY, count, m_pfRe);
    std::fill(m_pfIm, m_pfIm + count, 0.0f);
    Fft(count);
    const int last = count - 1;
    // For h below 21 this range is empty and the low bins stay. From 21 on, bin 0 is cleared and
    // the curve loses its mean, as no trend is put back.
    ZeroBins(0, std::min(h - 21, last));
    ZeroBins(h + 20, std::min(count - h - 21, last));
    ZeroBins(count - h + 20, last);
    InverseFft(count);
    std::copy_n(m_pfRe, count, m_pfY);
    return DP_OK;
}
