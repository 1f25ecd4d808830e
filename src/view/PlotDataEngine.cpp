// The engine jobs of the plot preparation.
#include "view/PlotDataEngine.h"

#include "view/CDataProc.h"

#include <algorithm>

namespace {

// Runs the derivative, Fourier spectrum and band pass jobs, each on a CDataProc that lives for one
// call. A job sizes the engine from the plot arrays' length, refuses a count that does not fit,
// copies settings and points in, runs the transform and copies the result out. The length is
// clamped to 0 to 2^30 so that narrowing a larger value to int cannot turn it negative.
int EngineLength(long long dataLength)
{
    return int(std::clamp<long long>(dataLength, 0, 1LL << 30));
}

} // namespace

bool PlotDerivative(const float* y, int n, long long dataLength, float interval,
                    std::vector<float>& out)
{
    out.clear();
    CDataProc dp(EngineLength(dataLength));
    if (!dp.IsValid() || n < 0 || n > dp.Length()) return false;
    dp.m_nDerivOrder = 1;
    dp.m_nDerivPoints = 27;
    dp.m_fInterval = interval;
    dp.m_nPoints = n;
    std::copy(y, y + n, dp.m_pfY);
    const DataProcStatus st = dp.Derivative(0, n);
    // A short range still counts as success: the engine's y is handed back as it stands.
    if (st != DP_OK && st != DP_SHORT_RANGE) return false;
    out.assign(dp.m_pfY, dp.m_pfY + n);
    return true;
}

bool PlotFourierSpectrum(int technique, const float* x, const float* y, int count, float interval,
                         bool logarithm, long long dataLength, PlotSpectrumResult& out)
{
    out = PlotSpectrumResult();
    CDataProc dp(EngineLength(dataLength));
    if (!dp.IsValid() || count < 1 || count > dp.Length()) return false;
    dp.m_nTechnique = technique;
    dp.m_nPoints = count;
    dp.m_fInterval = interval;
    dp.m_nFtXQuantity = 1;
    dp.m_bFtLog = logarithm ? 1 : 0;
    dp.m_nFtComponent = 0;
    std::copy(x, x + count, dp.m_pfX);
    std::copy(y, y + count, dp.m_pfY);
    if (dp.FourierSpectrum(0, count) != DP_OK) return false;
    const int l = dp.m_nPoints;
    out.length = l;
    out.x.assign(dp.m_pfX, dp.m_pfX + l);
    // y may hold up to three parts of l values, cut at the array end: with length 4096 and l =
    // 2048, 4096 values are kept, not 6144.
    const int ys = std::min(dp.Length(), 3 * l);
    out.y.assign(dp.m_pfY, dp.m_pfY + ys);
    return true;
}

bool PlotBandPass(const float* y, int count, int harmonic, long long dataLength,
                  std::vector<float>& out)
{
    out.clear();
    CDataProc dp(EngineLength(dataLength));
    if (!dp.IsValid() || count < 1 || count > dp.Length()) return false;
    std::copy(y, y + count, dp.m_pfY);
    dp.m_nPoints = count;
    if (dp.FftBandPass(count, harmonic) != DP_OK) return false;
    out.assign(dp.m_pfY, dp.m_pfY + count);
    return true;
}
