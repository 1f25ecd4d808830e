// CDataProc: derivatives, the cumulative integral, semi-integrals and semi-derivatives,
// and Fourier interpolation.
#include "view/CDataProc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kDirectSemiLimit = 2048; // longer ranges convolve through the transform

// Weights of the G1 algorithm: semi-integral (1 - z)^-1/2, semi-derivative (1 - z)^1/2.
void SemiWeights(float* w, int n, bool integral)
{
    double v = 1.0;
    w[0] = 1.0f;
    for (int i = 1; i < n; ++i) {
        v = double(w[i - 1]) * (integral ? (2.0 * i - 1) / (2.0 * i) : (2.0 * i - 3) / (2.0 * i));
        w[i] = static_cast<float>(v);
    }
}

} // namespace

DataProcStatus CDataProc::Derivative(int start, int end)
{
    if (!IsValid()) return DP_NO_MEMORY;
    if (!RangeOk(start, end)) return DP_BAD_RANGE;
    if (end - start <= 6) return DP_SHORT_RANGE;
    if (m_nDerivOrder < 0 || m_nDerivOrder >= kMaxCoeff) return DP_BAD_PARAMETER;
    m_fInterval = std::fabs(m_fInterval);
    if (m_fInterval == 0.0f) return DP_BAD_PARAMETER;
    m_nOrder = m_nDerivOrder;
    m_nWindow = m_nDerivPoints;
    const DataProcStatus st = Convolve(start, end);
    if (st != DP_OK) return st;
    double scale = 1.0;
    for (int o = 0; o < m_nDerivOrder; ++o) scale /= m_fInterval;
    const float* re = m_pfRe;
    float* y = m_pfY;
    for (int p = start; p < end; ++p) y[p] = static_cast<float>(re[p] * scale);
    return DP_OK;
}

DataProcStatus CDataProc::Integrate(int start, int end)
{
    if (!IsValid()) return DP_NO_MEMORY;
    if (!RangeOk(start, end)) return DP_BAD_RANGE;
    if (end - start < 2) return DP_SHORT_RANGE;
    m_fInterval = std::fabs(m_fInterval);
    const double delta = m_fInterval;
    float* y = m_pfY;
    // Running trapezoid sum in single precision: half the first value, every inner value,
    // half the newest one.
    float run = static_cast<float>(0.5 * y[start]);
    y[start] = 0.0f;
    for (int k = start + 1; k < end; ++k) {
        const float v = y[k];
        y[k] = static_cast<float>(delta * (double(run) + 0.5 * v));
        run = run + v;
    }
    return DP_OK;
}

DataProcStatus CDataProc::SemiIntegrate(int start, int end)
{
    if (!IsValid()) return DP_NO_MEMORY;
    if (!RangeOk(start, end)) return DP_BAD_RANGE;
    const int n = end - start;
    if (n < 1) return DP_SHORT_RANGE;
    if (n > kDirectSemiLimit) {
        // The sums as one transform: in the work arrays when twice the length fits them,
        // else in scratch arrays of this call; the direct sums only when neither can be had.
        const int M = 2 * NextPow2(n);
        if (M <= m_nLength && SemiConvolve(start, end, true, m_pfRe, m_pfIm, M) == DP_OK)
            return DP_OK;
        if (M > m_nLength) {
            float* re = static_cast<float*>(std::malloc(sizeof(float) * size_t(M)));
            float* im = re ? static_cast<float*>(std::malloc(sizeof(float) * size_t(M))) : nullptr;
            const DataProcStatus st = im ? SemiConvolve(start, end, true, re, im, M) : DP_NO_MEMORY;
            std::free(re);
            std::free(im);
            if (st == DP_OK) return st;
        }
    }
    const double a = std::sqrt(std::fabs(double(m_fInterval)));
    float* w = m_pfRe;
    SemiWeights(w, n, true);
    const float* y = m_pfY + start;
    float* out = m_pfIm + start;
    for (int i = 0; i < n; ++i) {
        // sum over j of w[i - j] y[j], kept in single precision in eight partial sums
        float acc[8] = {};
        int j = 0;
        for (; j + 8 <= i + 1; j += 8)
            for (int u = 0; u < 8; ++u) acc[u] += w[i - j - u] * y[j + u];
        float sum =
            ((acc[0] + acc[1]) + (acc[2] + acc[3])) + ((acc[4] + acc[5]) + (acc[6] + acc[7]));
        for (; j <= i; ++j) sum += w[i - j] * y[j];
        out[i] = static_cast<float>(a * sum);
    }
    std::copy(out, out + n, m_pfY + start);
    return DP_OK;
}

DataProcStatus CDataProc::SemiIntegrateFft(int start, int end)
{
    if (!IsValid()) return DP_NO_MEMORY;
    if (!RangeOk(start, end)) return DP_BAD_RANGE;
    const int n = end - start;
    if (n < 14) return DP_SHORT_RANGE;
    const int M = 2 * NextPow2(n);
    if (M > m_nLength) return DP_BAD_RANGE;
    if (m_fInterval == 0.0f && !m_bSemiIntegral) return DP_BAD_PARAMETER;
    return SemiConvolve(start, end, m_bSemiIntegral != 0, m_pfRe, m_pfIm, M);
}

DataProcStatus CDataProc::SemiConvolve(int start, int end, bool integral, float* re, float* im,
                                       int M)
{
    // Signal in the real part, weights in the imaginary part, one transform for both;
    // zero padding to twice the length keeps the circular product a plain convolution.
    if (!TransformReady()) return DP_NO_MEMORY;
    const int n = end - start;
    const double interval = std::fabs(double(m_fInterval));
    std::copy_n(m_pfY + start, n, re);
    std::fill(re + n, re + M, 0.0f);
    SemiWeights(im, n, integral);
    std::fill(im + n, im + M, 0.0f);
    Transform(re, im, M);
    for (int j = 0; j <= M / 2; ++j) {
        const int jj = (M - j) & (M - 1);
        const double fr = re[j], fi = im[j], gr = re[jj], gi = -im[jj];
        const double sr = 0.5 * (fr + gr), si = 0.5 * (fi + gi);  // signal spectrum
        const double kr = 0.5 * (fi - gi), ki = -0.5 * (fr - gr); // weight spectrum
        const double pr = sr * kr - si * ki, pi = sr * ki + si * kr;
        re[j] = static_cast<float>(pr);
        im[j] = static_cast<float>(pi);
        re[jj] = static_cast<float>(pr);
        im[jj] = static_cast<float>(-pi);
    }
    InverseTransform(re, im, M);
    const double scale = integral ? std::sqrt(interval) : 1.0 / std::sqrt(interval);
    float* y = m_pfY + start;
    for (int k = 0; k < n; ++k) y[k] = static_cast<float>(scale * re[k]);
    return DP_OK;
}

DataProcStatus CDataProc::SemiDerivative(int start, int end)
{
    if (!IsValid()) return DP_NO_MEMORY;
    if (!RangeOk(start, end)) return DP_BAD_RANGE;
    if (end - start < 5) return DP_SHORT_RANGE;
    m_fInterval = std::fabs(m_fInterval);
    if (!m_bSemiIntegral) {
        if (m_fInterval == 0.0f) return DP_BAD_PARAMETER;
        m_nOrder = 1;
        m_nWindow = 7;
        const DataProcStatus st = Convolve(start, end);
        if (st != DP_OK) return st;
        for (int p = start; p < end; ++p)
            m_pfY[p] = static_cast<float>(double(m_pfRe[p]) / m_fInterval);
    }
    return SemiIntegrate(start, end);
}

DataProcStatus CDataProc::Interpolate(int start, int end, int factor)
{
    if (!IsValid()) return DP_NO_MEMORY;
    if (!RangeOk(start, end)) return DP_BAD_RANGE;
    const int n = end - start;
    if (n < 2) return DP_SHORT_RANGE;
    if (factor < 1) return DP_BAD_PARAMETER;
    const int N = NextPow2(n);
    // The resampled points are written from start on: n * factor of them.
    if (static_cast<long long>(N) * factor > m_nLength ||
        start + static_cast<long long>(n) * factor > m_nLength)
        return DP_BAD_RANGE;
    if (!TransformReady()) return DP_NO_MEMORY;
    const int F = N * factor;
    const Trend tr = DetrendedFrame(start, end, N);
    Fft(N);
    float* re = m_pfRe;
    float* im = m_pfIm;
    if (factor > 1) {
        // The negative frequencies move to the top of the longer spectrum.
        for (int q = N / 2 - 1; q >= 0; --q) {
            re[F - N / 2 + q] = re[N / 2 + q];
            im[F - N / 2 + q] = im[N / 2 + q];
        }
        std::fill(re + N / 2, re + F - N / 2, 0.0f);
        std::fill(im + N / 2, im + F - N / 2, 0.0f);
    }
    const float sr = static_cast<float>(1.0 / N), si = -sr;
    for (int k = 0; k < F; ++k) {
        re[k] *= sr;
        im[k] *= si;
    }
    Fft(F);
    const double c = tr.c / factor;
    float* y = m_pfY + start;
    for (int k = 0; k < n * factor; ++k) y[k] = static_cast<float>(tr.b + double(re[k]) + k * c);
    return DP_OK;
}
