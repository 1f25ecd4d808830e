// Plot branches in the frequency domain: electrochemical noise spectra and the harmonics,
// envelopes, period average and spectrum of FT AC voltammetry.
#include "platform/NumericCast.h"
#include "view/PlotDataEngine.h"
#include "view/PlotDataPrep.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

void CPlotDataPrep::NoiseBranch() { ApplyMode(); }

namespace {

// Spectrum of block b of the working data (m points), on a logarithmic frequency axis.
bool BlockSpectrum(const PlotDataState& s, int block, int m, long long len, PlotSpectrumResult& r)
{
    const long long base = (long long)block * m;
    if (m < 1 || base + m > len) return false;
    return PlotFourierSpectrum(s.m_nTechnique, s.m_pfX + base, s.m_pfY + base, m,
                               s.m_fDataSampleInterval, true, len, r);
}

// The points of one sine period, which the run keeps as its run time; 0 (none recorded) for a
// value that is no count.
int Period(const PlotDataState& s) { return vnk::TruncOr<int>(s.m_fRunTime, 0); }

// The record's planned point count, within the arrays.
long long TotalPoints(const PlotDataState& s, long long len)
{
    return vnk::TruncClamped(s.m_fTotalPoints, 0, int32_t(std::min<long long>(len, INT32_MAX)));
}

double SpectrumFrequency(const PlotSpectrumResult& r, int i)
{
    double f = r.x[size_t(i)];
    if (f == 0.0 && size_t(i + 1) < r.x.size()) f = r.x[size_t(i + 1)] / 2.0;
    return f;
}

} // namespace

void CPlotDataPrep::NoiseSpectrum(int block)
{
    const int m = int(std::clamp<long long>(s.m_nDataPoints, 0, len));
    PlotSpectrumResult r;
    if (!BlockSpectrum(s, block, m, len, r)) return;
    const int half = r.length / 2;
    s.m_nDataPoints = half;
    SetRange(0, half);
    for (int& o : s.m_anDataSpectrumOptions) o = 1;
    for (int i = 0; i < half; ++i) {
        PutX(i, std::log10(SpectrumFrequency(r, i)));
        PutY(i, r.y[size_t(i)]);
    }
}

// log |E(f)| - log |I(f)|: the impedance spectrum of the two noise records.
void CPlotDataPrep::NoiseImpedance()
{
    const int m = int(std::clamp<long long>(s.m_nDataPoints, 0, len));
    PlotSpectrumResult cur, pot;
    if (!BlockSpectrum(s, 0, m, len, cur) || !BlockSpectrum(s, 1, m, len, pot)) return;
    for (int i = 0; i < m && i < cur.length; ++i) {
        PutX(i, std::log10(SpectrumFrequency(cur, i)));
        PutY(i, cur.y[size_t(i)]);
    }
    const int half = pot.length / 2;
    s.m_nDataPoints = half;
    SetRange(0, half);
    for (int& o : s.m_anDataSpectrumOptions) o = 1;
    for (int i = 0; i < half; ++i) PutY(i, double(pot.y[size_t(i)]) - OY(i));
}

// The working current with the straight line through the means of its first and last sine
// periods taken off (points 0..N-1; later points as they are).
std::vector<float> CPlotDataPrep::FtacvBaseline() const
{
    const int p = Period(s);
    const long long total = TotalPoints(s, len);
    std::vector<float> y(s.m_pfY, s.m_pfY + std::max<long long>(total, n));
    if (p < 1 || total < p) return y;
    double a = 0.0, b = 0.0;
    for (long long i = 0; i < p; ++i) {
        a += s.m_pfY[i];
        b += s.m_pfY[total - p + i];
    }
    a /= p;
    b /= p;
    const double slope = (b - a) / double(total);
    for (long long i = 0; i < total; ++i) y[size_t(i)] = float(s.m_pfY[i] - a - double(i) * slope);
    return y;
}

// Mean absolute deviation of the values over windows of w points, against the mean X of each
// window; with two segments the reverse half is drawn negative.
void CPlotDataPrep::FtacvWindowAverage(const float* values, int w, bool runTimeX)
{
    if (w < 1) return; // no period recorded: the data as stored
    const int count = n / w;
    SetRange(0, count);
    const double xDiv = runTimeX ? double(s.m_fRunTime) : double(w);
    for (int kw = 0; kw < count; ++kw) {
        const long long base = (long long)kw * w;
        double sx = 0.0, sv = 0.0;
        for (int i = 0; i < w; ++i) {
            sx += WX(base + i);
            sv += values[base + i];
        }
        const double mean = sv / w;
        double dev = 0.0;
        for (int i = 0; i < w; ++i) dev += std::fabs(values[base + i] - mean);
        dev /= w;
        if (s.m_fSegments == 2.0f && kw > count / 2) dev = -dev;
        PutX(kw, sx / xDiv);
        PutY(kw, dev);
    }
}

void CPlotDataPrep::FtacvHarmonic(int h, bool average)
{
    const int p = Period(s);
    const int total = int(TotalPoints(s, len));
    if (p < 1 || total < 1) return;
    const std::vector<float> corrected = FtacvBaseline();
    std::vector<float> filtered;
    if (!PlotBandPass(corrected.data(), total, h * (total / p), len, filtered)) return;
    for (int i = 0; i < total; ++i) PutY(i, filtered[size_t(i)]);
    if (average) {
        const std::vector<float> values(s.m_pfDataY, s.m_pfDataY + n);
        FtacvWindowAverage(values.data(), p / h, false);
    }
}

void CPlotDataPrep::FtacvSpectrum()
{
    const double delta = 1.0 / (double(s.m_fFrequency) * double(s.m_fRunTime));
    const std::vector<float> corrected = FtacvBaseline();
    std::vector<float> x(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) x[size_t(i)] = float(i * delta);
    PlotSpectrumResult r;
    if (n < 1 || !PlotFourierSpectrum(s.m_nTechnique, x.data(), corrected.data(), n, float(delta),
                                      false, len, r))
        return;
    // The record padded to a power of two: the spectrum has that many bins, every one drawn,
    // and the data set counts them.
    const long long l = std::min<long long>(r.length, len);
    s.m_nDataPoints = int32_t(l);
    SetRange(0, l);
    s.m_anDataSpectrumOptions[0] = 1;
    s.m_anDataSpectrumOptions[1] = 0;
    s.m_anDataSpectrumOptions[2] = 0;
    for (long long i = 0; i < l; ++i) {
        PutX(i, r.x[size_t(i)]);
        PutY(i, r.y[size_t(i)]);
    }
    // The further parts (imaginary, real) follow as blocks 1 and 2 of the spectrum's length.
    if (s.m_anSpectrumOptions[2] == 0 && l == r.length && l <= 32768 &&
        (long long)r.y.size() >= 3 * l && 3 * l <= len)
        for (long long i = 0; i < l; ++i) {
            PutY(l + i, r.y[size_t(l + i)]);
            PutY(2 * l + i, r.y[size_t(2 * l + i)]);
        }
}

void CPlotDataPrep::FtacvBranch()
{
    const int mode = s.m_nDataPlotMode;
    const int total = int(TotalPoints(s, len));
    SetRange(0, n);
    if (s.m_fSegments != 2.0f) {
        if (s.m_nPlotData2 == 1) last = total / 2;
        else if (s.m_nPlotData2 == 2) SetRange(n / 2, n);
    }
    const int p = Period(s);
    if (mode == 1) {
        FtacvWindowAverage(s.m_pfY, p, true);
    } else if (mode == 2) {
        if (p < 1) return; // no period recorded: the data as stored
        const int count = n / p;
        SetRange(0, count);
        for (int kw = 0; kw < count; ++kw) {
            double sx = 0.0, sy = 0.0;
            for (int i = 0; i < p; ++i) {
                sx += WX((long long)kw * p + i);
                sy += WY((long long)kw * p + i);
            }
            PutX(kw, sx / s.m_fRunTime);
            PutY(kw, sy / s.m_fRunTime);
        }
    } else if (mode >= 3 && mode <= 14) {
        const bool average = (mode % 2) == 0;
        FtacvHarmonic(average ? (mode - 2) / 2 : (mode - 1) / 2, average);
    } else if (mode == 15) {
        FtacvSpectrum();
    }
}
