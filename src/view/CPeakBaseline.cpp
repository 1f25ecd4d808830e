/*
 * Measures a peak, a wave or a straight segment of the curve in m_x and m_y, guided by up to four
 * picked points, and can also subtract a line or an offset from the curve in place. Measure turns
 * the picks into indexes, puts them in order, checks that enough points lie between them and then
 * calls the routine for the technique or peak shape. Those routines share the range indexes and
 * picks, and leave their results in members. Height and peak index must be found before the
 * half-height search, which reads both.
 */
#include "view/CPeakBaseline.h"

#include "platform/Prompt.h"
#include "technique/TechniqueTraits.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

bool IsAmperometric(int t, float incrE) { return IsTimeTrace(t, incrE); }
} // namespace

// A negative length gives empty arrays. m_y is built as a copy of m_x, so m_x has to be declared
// first in the class.
CPeakBaseline::CPeakBaseline(int length) : m_x(size_t(std::max(length, 0)), 0.0f), m_y(m_x) {}

void CPeakBaseline::TooFew(const char* text)
{
    vnk::Prompt::BeepAndShow(text, vnk::MB_OK | vnk::MB_ICONEXCLAMATION, "Error");
}

// Scans first up to but not including last, cut to the array. On a tie the lower index wins, and
// an empty range returns first unchanged.
int CPeakBaseline::NearestIndex(float v, int first, int last) const
{
    int best = first;
    double dmin = 1e20;
    last = std::min(last, int(m_x.size()));
    for (int b = std::max(first, 0); b < last; ++b) {
        const double d = std::fabs(double(v) - m_x[size_t(b)]);
        if (d < dmin) {
            best = b;
            dmin = d;
        }
    }
    return best;
}

// Least-squares line over s to e - 1. Points (0,1), (1,3), (2,5) give means 1 and 3, sxx = 2, sxy
// = 4, hence slope 2, intercept 1 and correlation 1. With fewer than three points or a single x
// value, all three results stay 0.
void CPeakBaseline::FitLine(int s, int e)
{
    const int n = e - s;
    m_fSlope = m_fIntercept = m_fCorrelation = 0;
    if (n < 3) return;
    float sx = 0, sy = 0;
    for (int i = s; i < e; ++i) {
        sx += m_x[size_t(i)];
        sy += m_y[size_t(i)];
    }
    const double mx = double(sx) / n, my = double(sy) / n;
    double sxx = 0, syy = 0, sxy = 0;
    for (int i = s; i < e; ++i) {
        const double dx = m_x[size_t(i)] - mx, dy = m_y[size_t(i)] - my;
        sxx += dx * dx;
        syy += dy * dy;
        sxy += dx * dy;
    }
    if (sxx == 0) return;
    m_fSlope = float(sxy / sxx);
    m_fIntercept = float(my - mx * m_fSlope);
    const double d = std::sqrt(sxx * syy);
    // A flat segment has syy = 0, so the division is skipped and the correlation is 0.
    m_fCorrelation = d == 0 ? 0.0f : float(sxy / d);
}

// The line through picks 0 and 1, extended beyond them. Their x values must differ; OrderRange1
// reports whether they do.
float CPeakBaseline::Base1(float x) const
{
    const double X1 = m_afPickX[0], Y1 = m_afPickY[0], X2 = m_afPickX[1], Y2 = m_afPickY[1];
    return float(Y1 + (Y2 - Y1) * (x - X1) / (X2 - X1));
}

float CPeakBaseline::Base2(float x) const
{
    const double X3 = m_afPickX[2], Y3 = m_afPickY[2], X4 = m_afPickX[3], Y4 = m_afPickY[3];
    return float(Y4 - (Y4 - Y3) * (X4 - x) / (X4 - X3));
}

// Swaps the picks along with the indexes so that pick 0 still belongs to the range start. Returns
// false when the picks share one x and no baseline can be drawn.
bool CPeakBaseline::OrderRange1()
{
    if (m_nRange1Start > m_nRange1End) {
        std::swap(m_nRange1Start, m_nRange1End);
        std::swap(m_afPickX[0], m_afPickX[1]);
        std::swap(m_afPickY[0], m_afPickY[1]);
    }
    return m_afPickX[0] != m_afPickX[1];
}

bool CPeakBaseline::Measure()
{
    const int t = m_nTechnique;
    if (IsAmperometric(t, m_fIncrE)) m_fScanPolarity = float(m_nPeakPolarity);
    // The small addition keeps a float just below 1 from being cut to 0: 0.9995 becomes 1.0005 and
    // gives 1. Values of k other than 0 and 1 leave m_bInverted alone.
    const int k = int(double(m_fScanPolarity) + 0.001);
    if (k == 0) m_bInverted = m_bCathodicPositive == 0 ? 1 : 0;
    else if (k == 1) m_bInverted = m_bCathodicPositive != 0 ? 1 : 0;

    if (t == TECH_TAFEL || t == TECH_CA || t == TECH_CC) {
        int first = m_nFirst, last = m_nLast;
        if (t != TECH_TAFEL) {
            // With m_nStepPoints = 100, step 2 searches indexes 100 to 199 and other steps 0 to
            // 99.
            first = m_nStep == 2 ? m_nStepPoints : 0;
            last = first + m_nStepPoints;
        }
        m_nRange1Start = NearestIndex(m_afPickX[0], first, last);
        m_nRange1End = NearestIndex(m_afPickX[1], first, last);
        if (t == TECH_TAFEL) m_nRange2End = NearestIndex(m_afPickX[3], first, last);
        if (m_nRange1Start > m_nRange1End) std::swap(m_nRange1Start, m_nRange1End);
        // The end index is not fitted, so a difference of 3 means exactly three points.
        if (m_nRange1End - m_nRange1Start < 3) {
            TooFew("At least 3 points for curve fitting.");
            return false;
        }
        FitLine(m_nRange1Start, m_nRange1End);
        return true;
    }

    m_nRange1Start = NearestIndex(m_afPickX[0], m_nFirst, m_nLast);
    m_nRange1End = NearestIndex(m_afPickX[1], m_nFirst, m_nLast);
    switch (m_nPeakShape) {
    case 0:
    case 1: {
        const bool sloped = OrderRange1();
        const int need = m_nPeakShape == 0 ? 10 : 5;
        // The minimum span also guarantees that PeakAndArea has a neighbour on each side of its
        // range ends to take widths from.
        if (m_nRange1End - m_nRange1Start < need || !sloped) {
            TooFew(m_nPeakShape == 0 ? "At least 10 points to define a Gaussian peak."
                                     : "At least 5 points to define a diffusive peak.");
            return false;
        }
        if (m_nPeakShape == 0) MeasureGaussianPeak();
        else MeasureDiffusivePeak();
        break;
    }
    case 2: {
        m_nRange2Start = NearestIndex(m_afPickX[2], m_nFirst, m_nLast);
        m_nRange2End = NearestIndex(m_afPickX[3], m_nFirst, m_nLast);
        bool sloped = OrderRange1();
        if (m_nRange2Start > m_nRange2End) {
            std::swap(m_nRange2Start, m_nRange2End);
            std::swap(m_afPickX[2], m_afPickX[3]);
            std::swap(m_afPickY[2], m_afPickY[3]);
        }
        sloped = sloped && m_afPickX[2] != m_afPickX[3];
        // Exchanges the two baselines so that the wave runs from pick 0 up to pick 3, or down when
        // inverted. Indexes and picks move together, because Base1 and Base2 read the picks.
        if ((m_bInverted == 0 && m_afPickY[3] < m_afPickY[0]) ||
            (m_bInverted == 1 && m_afPickY[3] > m_afPickY[0])) {
            std::swap(m_nRange1Start, m_nRange2Start);
            std::swap(m_nRange1End, m_nRange2End);
            for (int i = 0; i < 2; ++i) {
                std::swap(m_afPickX[i], m_afPickX[i + 2]);
                std::swap(m_afPickY[i], m_afPickY[i + 2]);
            }
        }
        if (m_nRange2End - m_nRange1Start < 10 || !sloped) {
            vnk::Prompt::Beep();
            return false;
        }
        MeasureSigmoidalWave();
        break;
    }
    default: break;
    }
    return true;
}

// The sign of the summed deviations from the baseline decides m_bInverted, replacing the value set
// in Measure. Height and area keep that sign: a deviation of -2 over a width of 0.1 adds -0.2.
// Points on the other side of the baseline add nothing, and without wholeRange the area ends at
// the peak.
void CPeakBaseline::PeakAndArea(bool wholeRange)
{
    const int s = m_nRange1Start, e = m_nRange1End;
    auto d = [&](int i) { return double(m_y[size_t(i)]) - Base1(m_x[size_t(i)]); };
    double sum = 0;
    for (int i = s; i <= e; ++i) sum += d(i);
    m_bInverted = sum > 0 ? 0 : 1;
    m_nPeakIndex = s;
    double height = 0;
    for (int i = s; i <= e; ++i) {
        const double v = d(i);
        if ((!m_bInverted && v > height) || (m_bInverted && v < height)) {
            m_nPeakIndex = i;
            height = v;
        }
    }
    m_fHeight = float(height);
    double area = 0;
    const int areaEnd = wholeRange ? e : m_nPeakIndex;
    for (int i = s; i <= areaEnd; ++i) {
        const double w = i < e ? std::fabs(double(m_x[size_t(i + 1)]) - m_x[size_t(i)])
                               : std::fabs(double(m_x[size_t(i)]) - m_x[size_t(i - 1)]);
        const double v = d(i);
        if ((!m_bInverted && v > 0) || (m_bInverted && v < 0)) area += v * w;
    }
    m_fArea = float(area);
}

// Finds the point whose deviation is nearest to half of m_fHeight. An empty range leaves index at
// startIndex and m_fHalfValue as it was; otherwise a second call overwrites m_fHalfValue.
void CPeakBaseline::HalfHeight(int from, int to, int startIndex, int& index)
{
    const double h2 = double(m_fHeight) / 2;
    double c = 1e20;
    index = startIndex;
    for (int i = from; i <= to; ++i) {
        const double v = double(m_y[size_t(i)]) - Base1(m_x[size_t(i)]);
        if (std::fabs(v - h2) < std::fabs(c)) {
            c = v - h2;
            index = i;
            m_fHalfValue = float(v);
        }
    }
}

void CPeakBaseline::MeasureGaussianPeak()
{
    PeakAndArea(true);
    HalfHeight(m_nRange1Start, m_nPeakIndex, m_nRange1Start, m_nHalfBefore);
    HalfHeight(m_nPeakIndex, m_nRange1End - 1, m_nPeakIndex, m_nHalfAfter);
}

void CPeakBaseline::MeasureDiffusivePeak()
{
    PeakAndArea(false);
    HalfHeight(m_nRange1Start, m_nPeakIndex, m_nRange1Start, m_nHalfBefore);
}

// Looks for the sample nearest in magnitude to the midpoint of the two baselines. With baselines
// at 1 and 5, the sample closest to 3 wins, giving height 4 and wave base 1. If no sample lies
// strictly between the outer picks' y values, the height stays 0.
void CPeakBaseline::MeasureSigmoidalWave()
{
    const int s1 = m_nRange1Start, e2 = m_nRange2End;
    m_nPeakIndex = s1;
    m_fHeight = 0;
    m_fWaveBase = m_afPickY[0];
    const float hi = std::max(m_afPickY[0], m_afPickY[3]);
    const float lo = std::min(m_afPickY[0], m_afPickY[3]);
    double c = 1e20;
    for (int i = s1; i <= e2; ++i) {
        const float y = m_y[size_t(i)], x = m_x[size_t(i)];
        if (!(lo < y && y < hi)) continue;
        const double m = std::fabs((double(Base1(x)) + Base2(x)) / 2);
        const double r = std::fabs(m - std::fabs(double(y)));
        if (r < c) {
            c = r;
            m_nPeakIndex = i;
            m_fHeight = float(double(Base2(x)) - Base1(x));
            m_fWaveBase = Base1(x);
        }
    }
}

// Removes the tilt relative to pick 0, then a constant beyond pick 1 so the curve has no jump. For
// picks (0,1) and (2,5) the slope is 2: 2 is subtracted at x = 1, and 4 from x = 2 on. If the
// picks run backwards in index, the constant goes to the points before them and m_dBeyondLast
// stays 0.
void CPeakBaseline::SubtractLine()
{
    const int s = NearestIndex(m_afPickX[0], m_nFirst, m_nLast);
    const int e = NearestIndex(m_afPickX[1], m_nFirst, m_nLast);
    m_nRange1Start = s;
    m_nRange1End = e;
    m_dBeyondLast = 0;
    if (s == e || m_afPickX[1] == m_afPickX[0]) return;
    const double X1 = m_afPickX[0];
    const double m = (double(m_afPickY[1]) - m_afPickY[0]) / (double(m_afPickX[1]) - X1);
    const double endCorrection = m * (m_x[size_t(e)] - X1);
    if (s < e) m_dBeyondLast = endCorrection;
    const int last = std::min(m_nLast, int(m_y.size()));
    if (s < e) {
        for (int i = s; i < e; ++i)
            m_y[size_t(i)] = float(m_y[size_t(i)] - m * (m_x[size_t(i)] - X1));
        for (int i = e; i < last; ++i) m_y[size_t(i)] = float(m_y[size_t(i)] - endCorrection);
    } else {
        for (int i = s; i > e; --i)
            m_y[size_t(i)] = float(m_y[size_t(i)] - m * (m_x[size_t(i)] - X1));
        for (int i = e; i >= m_nFirst; --i) m_y[size_t(i)] = float(m_y[size_t(i)] - endCorrection);
    }
}

// Works on m_y in place, so a second call subtracts the offset again. The same amount is left in
// m_dBeyondLast.
void CPeakBaseline::SubtractOffset()
{
    m_dBeyondLast = m_afPickY[0];
    const int last = std::min(m_nLast, int(m_y.size()));
    for (int i = std::max(m_nFirst, 0); i < last; ++i) m_y[size_t(i)] -= m_afPickY[0];
}
