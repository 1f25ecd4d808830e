/*
 * Fits a step run's interval, step length and step count to the point capacity, then chooses how
 * many conversions make one value and how wide that value is. ChooseSamplingMode has to run before
 * ReadValue, which divides sums by the m_fSumCount left on the engine. PrepareStepRun separately
 * sets the direction, the level words and the plot axes.
 */
#include "run/step/StepSampling.h"
#include "run/EngineShared.h"
#include "technique/TechniqueId.h"

#include <algorithm>
#include <cmath>

namespace steprun {

namespace {

// I on a timer grid g: up to the next grid step unless within a thousandth of one below.
float OnGrid(float I, double g)
{
    // On a 10 us grid, 0.1234 ms gives q = 12.34 and moves up to 0.13 ms, while q = 12.0005 stays
    // at 12.
    const double q = I / g;
    int32_t k = vnk::TruncUnchecked(q + 1e-6);
    if (q - k > 0.001) ++k;
    return static_cast<float>(k * g);
}

// Words 22 and 23 of a converter count n, and the divisor of its sums.
void SetSumWords(CRunEngine& e, double n)
{
    // 70000 conversions split into low word 4464 and high word 1. The floor of 1 keeps the divisor
    // above zero when the transfers leave no time to convert.
    const int32_t c = std::max<int32_t>(1, vnk::TruncUnchecked(n));
    e.m_wAverageCount = c & 0xFFFF;
    e.m_wAverageExp = c >> 16;
    e.m_fSumCount = static_cast<float>(double(e.m_wAverageExp) * 65536 + e.m_wAverageCount);
}

} // namespace

StepFit FitStepInterval(Form form, const StepInputs& in)
{
    StepFit f;
    float I = std::max(1e-6f, in.requested);
    float W = in.pulseWidth;
    float n = in.cycles;
    // One or two steps get at least 100 points each (with a current range), every step 5.
    if ((form != Form::Charge || in.currentRange) && n <= 2.01f && double(W) / I < 100)
        I = static_cast<float>(W / 100.0);
    if (double(W) / I < 5) I = static_cast<float>(W / 5.0);
    const float paced = form == Form::Dual ? static_cast<float>(2.0 * I) : I;
    const int32_t C = paced < in.minSumInterval ? in.instrumentMemory : in.dataLength;
    if (double(W) / I > 65500)
        I = std::max(I, CRunEngine::RoundUpOneDigit(static_cast<float>(W / 65500.0)));
    const int32_t widenLimit = form == Form::Single ? C : C / 2;
    if (double(W) * n / I > widenLimit)
        I = std::max(I,
                     CRunEngine::RoundUpOneDigit(static_cast<float>(double(W) * n / widenLimit)));
    // The grid coarsens with the interval: 1 us up to 0.1 ms, 10 us up to 1 ms, 100 us up to 10
    // ms, and none above that.
    if (I <= 0.0001f) I = std::max(OnGrid(I, 1e-6), 1e-6f);
    else if (I <= 0.001f) I = OnGrid(I, 1e-5);
    else if (I <= 0.01f) I = OnGrid(I, 1e-4);
    // W shrinks to whole intervals: 0.1 s at 1.3 ms holds 76.9 of them, so W becomes 0.0988 s. The
    // 0.001 rescues a quotient that rounding left just under a whole number.
    W = static_cast<float>(vnk::TruncUnchecked(double(W) / I + 0.001) * double(I));
    const int32_t p = std::max<int32_t>(1, vnk::TruncUnchecked(double(W) / I + 0.001));
    const int32_t pointLimit = form == Form::Dual ? C / 2 : C;
    // The integer division keeps complete steps only: a limit of 1000 with 300 points per step
    // leaves 3.
    if (double(p) * n > pointLimit) n = static_cast<float>(pointLimit / p);
    f.interval = I;
    f.pulseWidth = W;
    f.cycles = n;
    f.perStep = p;
    f.total = vnk::TruncUnchecked(n + 0.001) * p;
    f.capacity = C;
    return f;
}

int ChooseSamplingMode(CRunEngine& e, float I, bool dual)
{
    const double T = e.m_fValueXferTime, Tc = e.m_fAdcConvTime;
    e.m_wAverageCount = 1;
    e.m_wAverageExp = 0;
    e.m_fSumCount = 1;
    const int base = dual ? 20 : 0;
    if (I < (dual ? 1e-5f : 8e-6f)) return base;
    if ((dual ? I / 2.0 : double(I)) < e.m_fMinPointTime) {
        e.SetAverageCount(static_cast<float>(I - (dual ? 2e-6 : 4e-6)));
        return base + 1;
    }
    // The factor on T equals the bytes sent per point, 3 here and twice that for two channels; the
    // time left over, divided by Tc, is the number of conversions. Fewer than 255 words of 16 bits
    // sum within 3 bytes. Wider sums take longer to send, so n is worked out again for 4 and 5
    // bytes.
    double n = (I - (dual ? 6 : 3) * T) / Tc;
    if (n < 255) {
        SetSumWords(e, n);
        return base + 3;
    }
    int mode = base + 4;
    n = (I - (dual ? 8 : 4) * T) / Tc;
    if (n > 65536) {
        mode = base + 5;
        n = std::min((I - (dual ? 10 : 5) * T) / Tc, dual ? 16776960.0 : 16777216.0);
    }
    SetSumWords(e, n);
    return mode;
}

int ValueBytes(int mode)
{
    switch (mode % 10) {
    case 3: return 3;
    case 4: return 4;
    case 5: return 5;
    default: return 2;
    }
}

double ReadValue(CRunEngine& e, CRunEngine::DC* dc, int mode)
{
    switch (ValueBytes(mode)) {
    case 3: return e.ReadUInt24(dc) / double(e.m_fSumCount);
    case 4: return e.ReadSum32(dc) / double(e.m_fSumCount);
    case 5: return e.ReadSum40(dc) / double(e.m_fSumCount);
    default: return e.ReadWord(dc);
    }
}

void SetStepLevelWords(CRunEngine& e)
{
    const double H = e.m_fHighE, L = e.m_fLowE, limit = e.m_fDacHalfRange;
    double high = H, low = L;
    if (H > limit) {
        // Both levels move by the same amount, which keeps H - L: with a limit of 3.2767, levels 4
        // and 1 become 3.2767 and 0.2767.
        high = limit;
        low = L - (H - limit);
    }
    if (L < -limit) {
        high = -limit - L + H;
        low = -limit;
    }
    int32_t first = static_cast<int32_t>(e.PotentialToDacWord(static_cast<float>(high)));
    int32_t second = static_cast<int32_t>(e.PotentialToDacWord(static_cast<float>(low)));
    if (e.m_nScanDirection == 0) std::swap(first, second);
    e.m_wLevel[0] = first;
    e.m_wLevel[1] = second;
}

} // namespace steprun

// The dispatcher's part of a step run: the first step's direction, the step words, and the
// live plot's time axis over all steps (and for the charge its expected scale).
void CRunEngine::PrepareStepRun()
{
    m_nScanDirection = static_cast<int32_t>(m_fInitPN);
    // Needs m_nScanDirection from the line above, since direction 0 puts the low level first.
    steprun::SetStepLevelWords(*this);
    m_graph.m_fXMin = 0;
    m_graph.m_fXMax = static_cast<float>(double(m_fPulseWidth) * m_fCycles);
    if (m_nTechnique == TECH_CC) {
        m_fPlotYRange = static_cast<float>(double(m_fSensitivity) * m_fPulseWidth / 1000);
        m_fYRange = m_fPlotYRange;
        m_graph.m_fYMin = -m_fPlotYRange;
        m_graph.m_fYMax = m_fPlotYRange;
    }
}
