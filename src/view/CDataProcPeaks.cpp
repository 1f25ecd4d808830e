// CDataProc: automatic peak search of voltammetric and of amperometric data.
#include "technique/TechniqueId.h"
#include "view/BaseSearchWindow.h"
#include "view/CDataProc.h"
#include "view/LineMeasures.h"

#include <algorithm>
#include <cmath>

namespace {

// A double count truncated into an int without overflow.
int TruncCount(double v)
{
    if (!(v > -1e9)) return -1000000000;
    if (v > 1e9) return 1000000000;
    return static_cast<int>(v);
}

// A wave is read from the tangents at its foot and at its top: both must lie where the curve
// has levelled off onto its background. A curve that ends while it still rises (a run stopped
// before the plateau, or begun on the wave) has no top to measure: its slope at the tangent
// point still runs with the wave, by a fair share of the steepest slope between the two. The
// levelling is read after the background's slope is taken out (a charging or resistive
// current slopes foot and top alike): the flatter end's slope is the background's, and the
// other end may not run on with the wave beyond a tenth of the wave's steepest slope above
// it. An end that falls back against the wave (a peak's fall past its top) has passed its
// top.
bool WaveLevelsOff(const float* d1, int L, int R, const peakline::PointBlocks* blocks,
                   int64_t* steps)
{
    constexpr double kLevelled = 0.1;
    const double background = std::fabs(d1[L]) <= std::fabs(d1[R]) ? d1[L] : d1[R];
    const peakline::Steepest s = peakline::SteepestOff(d1, L, R, background, blocks, steps);
    const auto runsOn = [&](int i) {
        return s.direction * (d1[i] - background) > kLevelled * s.size;
    };
    return !runsOn(L) && !runsOn(R);
}

} // namespace

void CDataProc::SetPolarity(int direction)
{
    if ((direction == 0 && m_bCathodicPositive) || (direction == 1 && !m_bCathodicPositive))
        m_bNegativePeaks = 0;
    else if (direction == 0 || direction == 1) m_bNegativePeaks = 1;
}

bool CDataProc::IsPeakCandidate(const float* d, int i, int h) const
{
    for (int j = 1; j <= h; ++j) {
        const float before = d[i - j], after = d[i + j];
        if (m_bNegativePeaks ? (before > 0.0f || after < 0.0f) : (before < 0.0f || after > 0.0f))
            return false;
    }
    return true;
}

int CDataProc::FindLeftBase(int from, int limit, int rising) const
{
    const float* d1 = m_pfRe;
    from = std::clamp(from, 0, m_nLength - 1);
    limit = std::max(limit, 0);
    int best = from;
    for (int i = from; i >= limit; --i) {
        ++m_nSearchSteps;
        if (rising ? d1[i] < 0.0f : d1[i] > 0.0f) return std::min(i + 1, m_nLength - 1);
        if (rising ? d1[i] < d1[best] : d1[i] > d1[best]) best = i;
    }
    return best;
}

int CDataProc::FindRightBase(int from, int limit, int rising) const
{
    const float* d1 = m_pfRe;
    from = std::clamp(from, 0, m_nLength - 1);
    limit = std::min(limit, m_nLength);
    int best = from;
    for (int i = from; i < limit; ++i) {
        ++m_nSearchSteps;
        if (rising ? d1[i] < 0.0f : d1[i] > 0.0f) return std::max(i - 1, 0);
        if (rising ? d1[i] < d1[best] : d1[i] > d1[best]) best = i;
    }
    return best;
}

namespace {

// The x step of point i in an area sum over [lo, hi]: forward, backward at the last point.
double StepAt(const float* X, int i, int lo, int hi)
{
    if (i < hi) return double(X[i + 1]) - X[i];
    return i > lo ? double(X[i]) - X[i - 1] : 0.0;
}

using peakline::Line;

// Whether the curve between the baseline's ends lies on the far side of the straight baseline
// from (X[L], Y[L]) to (X[R], Y[R]) by more than a tenth of the peak's height somewhere: a
// base taken where the data end, on the peak's own flank (a run stopped just past its peak),
// runs across the peak it would measure.
bool BaselineCrossesCurve(const float* X, const float* Y, int L, int R, double height)
{
    if (R <= L || X[R] == X[L] || height == 0.0) return false;
    const Line line{X[L], Y[L], X[R], Y[R]};
    for (int i = L; i <= R; ++i)
        if ((double(Y[i]) - line.At(X[i])) / height < -0.1) return true;
    return false;
}

using peakline::NearestHeight;

// Whether a peak's base at index base, sought towards the data's end over a window the end
// cut short, lies where the curve has come back to its base: the derivative turned there (the
// point beyond it, within the window, has the other sign), or the curve has levelled off onto
// the baseline: its slope there, less the baseline's, is at most a tenth of the steepest slope
// of the peak's flank between the base and the peak. A curve cut on the flank still falls
// there (a Gaussian cut 2.5 sigma past its top at 18 % of the steepest slope, the height from
// a line to it 4 % low), and a baseline to it cuts into the height; on a sloping background
// the curve and the baseline slope alike. step: the signed x step of a point (the derivative
// is per point).
bool CutBaseMeasured(const float* d1, int base, int beyond, bool inWindow, bool rising, double step,
                     double lineSlope, int peak)
{
    constexpr double kLevelled = 0.1;
    if (inWindow && (rising ? d1[beyond] < 0.0f : d1[beyond] > 0.0f)) return true;
    const auto off = [&](int j) { return std::fabs(double(d1[j]) / step - lineSlope); };
    double steepest = 0;
    for (int j = std::min(base, peak), last = std::max(base, peak); j <= last; ++j)
        steepest = std::max(steepest, off(j));
    return off(base) <= kLevelled * steepest;
}

} // namespace

bool CDataProc::MeasurePeak() { return MeasureOverLine(false); }

bool CDataProc::MeasureDiffusivePeak() { return MeasureOverLine(true); }

bool CDataProc::MeasureOverLine(bool risingSideOnly)
{
    if (!LocateOverLine(nullptr)) return false;
    FinishOverLine(risingSideOnly);
    return true;
}

bool CDataProc::LocateOverLine(const peakline::PointBlocks* blocks)
{
    const float* X = m_pfX;
    const float* Y = m_pfY;
    const Line line{m_afBaseX[0], m_afBaseY[0], m_afBaseX[1], m_afBaseY[1]};
    const int lo = m_iBaseLeft, hi = m_iBaseRight;
    if (line.x2 == line.x1 || lo < 0 || hi >= m_nLength || lo > hi) return false;
    // The peak: the most extreme Y of the sought sign above (below) the line.
    double height = 0.0;
    m_iPeak = peakline::PeakOverLine(X, Y, line, lo, hi, m_bNegativePeaks != 0, blocks, &height,
                                     &m_nSearchSteps);
    m_fPeakHeight = static_cast<float>(height);
    m_iHalfLeft = NearestHeight(X, Y, line, lo, m_iPeak, 0.5 * m_fPeakHeight, &m_fHalfValue, blocks,
                                &m_nSearchSteps);
    return true;
}

void CDataProc::FinishOverLine(bool risingSideOnly)
{
    const float* X = m_pfX;
    const float* Y = m_pfY;
    const Line line{m_afBaseX[0], m_afBaseY[0], m_afBaseX[1], m_afBaseY[1]};
    const int lo = m_iBaseLeft, hi = m_iBaseRight;
    const bool minima = m_bNegativePeaks != 0;
    double area = 0.0;
    for (int i = lo, last = risingSideOnly ? m_iPeak : hi; i <= last; ++i) {
        const double h = Y[i] - line.At(X[i]);
        if (minima ? h < 0.0 : h > 0.0) area += h * std::fabs(StepAt(X, i, lo, hi));
    }
    m_fPeakArea = static_cast<float>(area);
    m_iHalfRight = risingSideOnly
                       ? m_iPeak
                       : NearestHeight(X, Y, line, m_iPeak, hi - 1, 0.5 * m_fPeakHeight, nullptr);
    m_nSearchSteps += (risingSideOnly ? m_iPeak - lo + 1 : 2 * (hi - lo) + 1);
}

bool CDataProc::MeasureWave() { return MeasureWaveOver(nullptr); }

bool CDataProc::MeasureWaveOver(const peakline::PointBlocks* blocks)
{
    const float* X = m_pfX;
    const float* Y = m_pfY;
    // The tangent at the foot (first line) and at the top (second line) of the wave.
    const Line first{m_afBaseX[0], m_afBaseY[0], m_afBaseX[1], m_afBaseY[1]};
    const Line second{m_afBaseX[2], m_afBaseY[2], m_afBaseX[3], m_afBaseY[3]};
    const int lo = m_iTangentLeft, hi = m_iTangentRight;
    if (first.x2 == first.x1 || second.x2 == second.x1 || lo < 0 || hi >= m_nLength || lo > hi)
        return false;
    const double ylo = std::min(first.y1, second.y2), yhi = std::max(first.y1, second.y2);
    // The curve's distance from the midline, sign and all: compared as magnitudes, a wave on a
    // background that crosses zero meets the midline's mirror image on its foot.
    const int nearest =
        peakline::NearestMidline(X, Y, first, second, lo, hi, ylo, yhi, blocks, &m_nSearchSteps);
    m_iPeak = nearest >= 0 ? nearest : lo;
    const double f = first.At(X[m_iPeak]), g = second.At(X[m_iPeak]);
    m_fPeakHeight = nearest >= 0 ? static_cast<float>(g - f) : 0.0f;
    m_fTangentAtPeak = static_cast<float>(f);
    m_iHalfLeft = NearestHeight(X, Y, first, lo, m_iPeak, 0.25 * m_fPeakHeight, &m_fHalfValue,
                                blocks, &m_nSearchSteps);
    m_iHalfRight = m_iPeak;
    return true;
}

void CDataProc::RecordPeakRow(int shape)
{
    const int r = m_nPeaks;
    const float* X = m_pfX;
    const float* Y = m_pfY;
    auto put = [&](int col, double v) { m_afPeakTable[col][r] = static_cast<float>(v); };
    const double xp = X[m_iPeak];
    put(0, xp);
    put(1, m_fPeakHeight);
    put(2, X[m_iHalfLeft]);
    if (shape == 2) {
        const double lowerAt = m_fTangentAtPeak;
        const double upperAt = double(m_fTangentAtPeak) + m_fPeakHeight;
        put(5, X[m_iTangentLeft]);
        put(6, Y[m_iTangentLeft]);
        put(7, xp);
        put(8, lowerAt);
        put(9, xp);
        put(10, lowerAt);
        put(11, xp);
        put(12, upperAt);
        put(13, xp);
        put(14, upperAt);
        put(15, X[m_iTangentRight]);
        put(16, Y[m_iTangentRight]);
        m_aiPeakStart[r] = m_iTangentLeft;
        m_aiPeakEnd[r] = m_iTangentRight;
    } else {
        const double under = double(Y[m_iPeak]) - m_fPeakHeight;
        put(4, m_fPeakArea);
        put(5, m_afBaseX[0]);
        put(6, m_afBaseY[0]);
        if (shape == 0) {
            put(3, std::fabs(double(X[m_iHalfRight]) - X[m_iHalfLeft]));
            put(7, m_afBaseX[1]);
            put(8, m_afBaseY[1]);
        } else {
            put(7, xp);
            put(8, under);
        }
        put(9, xp);
        put(10, Y[m_iPeak]);
        put(11, xp);
        put(12, under);
    }
    ++m_nPeaks;
}

DataProcStatus CDataProc::FindPeaks(int start, int end)
{
    if (!IsValid()) return DP_NO_MEMORY;
    if (!RangeOk(start, end)) return DP_BAD_RANGE;
    m_nPeaks = 0;
    m_nSearchSteps = 0;
    if (end - start < 2) return DP_SHORT_RANGE;
    const int savedFlag = m_bNegativePeaks;
    int direction = TruncCount(m_fScanPolarity);
    if (m_nTechnique == TECH_PSA) {
        m_fInterval = static_cast<float>(
            std::fabs((double(m_pfX[end - 1]) - m_pfX[start]) / (end - start) / 1.25));
        direction = -1; // maxima
    }
    if (m_fInterval == 0.0f) return DP_BAD_PARAMETER;
    SetPolarity(direction);
    const bool keepFlag = direction != 0 && direction != 1;
    if (keepFlag) m_bNegativePeaks = 0;
    const double interval = std::fabs(double(m_fInterval));
    const int b = std::max(1, std::abs(TruncCount(m_fSearchRange / double(m_fInterval)) / 2));
    int w = TruncCount(0.04 / interval);
    w = std::clamp(w / 2 * 2 + 1, 5, int(kWeightSize));
    const int h = w / 2;
    const int shape = m_nPeakShape;
    m_nWindow = w;
    if (shape == 2) {
        m_nOrder = 2;
        Convolve(start, end);
        std::copy(m_pfRe + start, m_pfRe + end, m_pfIm + start);
    }
    m_nOrder = 1;
    Convolve(start, end);
    const float* d1 = m_pfRe;
    const float* test = shape == 2 ? m_pfIm : m_pfRe;
    const float* X = m_pfX;
    const float* Y = m_pfY;
    peakline::PointBlocks blocks, slopes;
    blocks.Build(X, Y, start, end);
    if (shape == 2) slopes.Build(X, d1, start, end);
    // The candidates' base windows only move forward: both searches keep their windows
    // instead of walking them (a derivative that is not a number leaves the walks to it).
    const bool windows = std::none_of(d1 + start, d1 + end, [](float v) { return v != v; });
    BaseSearchWindow leftWindow(d1, true), rightWindow(d1, false);
    const auto leftBase = [&](int from, int limit, bool rising) {
        from = std::clamp(from, 0, m_nLength - 1);
        limit = std::max(limit, 0);
        if (from < limit) return from;
        if (!windows || !leftWindow.MoveTo(limit, from)) return FindLeftBase(from, limit, rising);
        const int j = leftWindow.FirstOfSign(rising);
        return j >= 0 ? std::min(j + 1, m_nLength - 1) : leftWindow.Extreme(rising);
    };
    const auto rightBase = [&](int from, int limit, bool rising) {
        from = std::clamp(from, 0, m_nLength - 1);
        limit = std::min(limit, m_nLength);
        if (limit <= from) return from;
        if (!windows || !rightWindow.MoveTo(from, limit - 1))
            return FindRightBase(from, limit, rising);
        const int j = rightWindow.FirstOfSign(rising);
        return j >= 0 ? std::max(j - 1, 0) : rightWindow.Extreme(rising);
    };
    for (int i = start + h; i < end - h - 1 && m_nPeaks < kMaxPeaks;) {
        if (!IsPeakCandidate(test, i, h)) {
            ++i;
            continue;
        }
        const bool leftRising = d1[i - 1] > 0.0f, rightRising = d1[i + 1] > 0.0f;
        const int leftLimit = std::max(start, i - b), rightLimit = std::min(end, i + b);
        const int L =
            std::max(start, leftBase(std::max(start, i - b / 4 - 1), leftLimit, leftRising));
        const int R =
            std::min(end - 1, rightBase(std::min(end - 1, i + b / 4 + 1), rightLimit, rightRising));
        // Both ends of a straight baseline are the curve's base: where the data begin or end
        // within the search range, the base found there must be one the curve came back to.
        const double s = X[L + 1] >= X[L] ? 1.0 : -1.0;
        const auto basesMeasured = [&]() {
            const Line line{X[L], Y[L], X[R], Y[R]};
            const double lineSlope = (line.y2 - line.y1) / (line.x2 - line.x1);
            const auto measured = [&](int base, int beyond, bool inWindow, bool rising) {
                m_nSearchSteps += std::abs(m_iPeak - base) + 1;
                return CutBaseMeasured(d1, base, beyond, inWindow, rising, s * interval, lineSlope,
                                       m_iPeak);
            };
            return (i - b >= start || measured(L, L - 1, L - 1 >= leftLimit, leftRising)) &&
                   (i + b <= end || measured(R, R + 1, R + 1 < rightLimit, rightRising));
        };
        bool ok = false;
        const double span = double(X[R]) - X[L];
        if (shape == 0) {
            m_iBaseLeft = L;
            m_iBaseRight = R;
            m_afBaseX[0] = X[L];
            m_afBaseY[0] = Y[L];
            m_afBaseX[1] = X[R];
            m_afBaseY[1] = Y[R];
            ok = 3 * (R - L) >= 2 * b && LocateOverLine(&blocks) &&
                 (m_iPeak - L) >= 2 * (m_iPeak - m_iHalfLeft) && basesMeasured() &&
                 !(i + b > end && BaselineCrossesCurve(X, Y, L, R, m_fPeakHeight));
        } else if (shape == 1) {
            m_iBaseLeft = L;
            m_iBaseRight = R;
            m_afBaseX[0] = X[L];
            m_afBaseY[0] = Y[L];
            m_afBaseX[1] = X[R];
            m_afBaseY[1] = static_cast<float>(Y[L] + span * s * d1[L] / interval);
            ok = 3 * (i - L) >= b && LocateOverLine(&blocks) &&
                 (m_iPeak - L) >= 2 * (m_iPeak - m_iHalfLeft) &&
                 !(m_bNegativePeaks ? m_fPeakHeight > 0.0f : m_fPeakHeight < 0.0f);
        } else {
            m_iTangentLeft = L;
            m_iTangentRight = R;
            m_afBaseX[0] = X[L];
            m_afBaseY[0] = Y[L];
            m_afBaseX[1] = X[R];
            m_afBaseY[1] = static_cast<float>(Y[L] + span * s * d1[L] / interval);
            m_afBaseX[2] = X[L];
            m_afBaseY[2] = static_cast<float>(Y[R] - span * s * d1[R] / interval);
            m_afBaseX[3] = X[R];
            m_afBaseY[3] = Y[R];
            ok = 3 * (R - L) >= 2 * b && WaveLevelsOff(d1, L, R, &slopes, &m_nSearchSteps) &&
                 MeasureWaveOver(&blocks) && (m_iPeak - L) >= 2 * (m_iPeak - m_iHalfLeft) &&
                 !(m_bNegativePeaks ? m_fPeakHeight > 0.0f : m_fPeakHeight < 0.0f);
        }
        if (ok) {
            if (shape != 2) FinishOverLine(shape == 1);
            RecordPeakRow(shape);
            i += b + 1;
        } else {
            ++i;
        }
    }
    if (keepFlag) m_bNegativePeaks = savedFlag;
    m_nSearchSteps += leftWindow.Pushed() + rightWindow.Pushed();
    return DP_OK;
}

DataProcStatus CDataProc::FindCurrentPeaks(int start, int end)
{
    if (!IsValid()) return DP_NO_MEMORY;
    if (!RangeOk(start, end)) return DP_BAD_RANGE;
    m_nPeaks = 0;
    m_nSearchSteps = 0;
    if (end - start < 2) return DP_SHORT_RANGE;
    const double interval = std::fabs(double(m_fInterval));
    if (interval == 0.0) return DP_BAD_PARAMETER;
    const int wmin = std::max(1, TruncCount(m_fSearchRange / interval * 2.5));
    const int wmax = std::max(1, TruncCount(m_fMaxHalfWidth / interval * 2.5));
    m_nOrder = 1;
    m_nWindow = 7;
    Convolve(start, end);
    const int savedFlag = m_bNegativePeaks;
    SetPolarity(m_nCurrentPeakPolarity);
    const bool keepFlag = m_nCurrentPeakPolarity != 0 && m_nCurrentPeakPolarity != 1;
    if (keepFlag) m_bNegativePeaks = 0;
    const float* d1 = m_pfRe;
    const float* X = m_pfX;
    const float* Y = m_pfY;
    for (int i = start + 7; i < end - 8 && m_nPeaks < kMaxCurrentPeaks;) {
        if (!IsPeakCandidate(d1, i, 7)) {
            ++i;
            continue;
        }
        const int lo = std::max(start, i - wmax), hi = std::min(end, i + wmax);
        const bool leftRising = d1[i - 1] > 0.0f, rightRising = d1[i + 1] > 0.0f;
        int o = 2;
        while (o < i - lo && (leftRising ? d1[i - o] > d1[i - o + 1] : d1[i - o] < d1[i - o + 1]))
            ++o;
        int v = 2;
        while (v < hi - i && (rightRising ? d1[i + v] > d1[i + v - 1] : d1[i + v] < d1[i + v - 1]))
            ++v;
        const int M = std::max(o, v);
        int L = std::max(start, FindLeftBase(i - o, std::max(lo, i - o - 3 * M), leftRising));
        int R = std::min(end - 1, FindRightBase(i + v, std::min(hi, i + v + 3 * M), rightRising));
        double A = std::fabs(double(Y[i]) - Y[L]), B = std::fabs(double(Y[i]) - Y[R]);
        if (!(3 * A >= B && A <= 3 * B)) {
            L = std::max(start, FindLeftBase(L, std::max(lo, L - 10 * M), leftRising));
            R = std::min(end - 1, FindRightBase(R, std::min(hi, R + 10 * M), rightRising));
            A = std::fabs(double(Y[i]) - Y[L]);
            B = std::fabs(double(Y[i]) - Y[R]);
        }
        bool ok = false;
        if (10 * A >= B && A <= 10 * B && R - L >= wmin && R - L <= wmax) {
            m_iBaseLeft = L;
            m_iBaseRight = R;
            m_afBaseX[0] = X[L];
            m_afBaseY[0] = Y[L];
            m_afBaseX[1] = X[R];
            m_afBaseY[1] = Y[R];
            ok = MeasurePeak() && std::fabs(m_fPeakHeight) >= m_fMinHeight;
        }
        if (ok) {
            RecordPeakRow(0);
            i = R + 1;
        } else {
            ++i;
        }
    }
    if (keepFlag) m_bNegativePeaks = savedFlag;
    return DP_OK;
}
