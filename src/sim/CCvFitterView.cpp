// The CV fit drawn in the view while it runs: the measured curve, the fitted curve of the best
// vector so far, the fit window as marks with their potentials, the error and the elapsed
// time; and the compaction of the number texts the fit and the view show.
#include "sim/CCvFitter.h"

#include "platform/DrawSurface.h"
#include "platform/Ticks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Draws from stored copies, not from the running search. MapMeasuredCurve must come first, as it
// turns the curve into device coordinates, and ShowCurrentState copies the simulated current, its
// error and its point stride. DrawFitError then decides whether the error has fallen enough to
// redraw, and if so writes the texts and calls DrawFitCurves. The rows of the fitted curve last
// drawn stay in m_anFitY, so that the next drawing can paint over exactly those strokes. Vertical
// coordinates grow upwards, with m_nPlotTop above m_nPlotBottom.
constexpr vnk::COLORREF kMeasured = vnk::RGB(255, 0, 0);
constexpr vnk::COLORREF kWindow = vnk::RGB(127, 127, 255);
constexpr vnk::COLORREF kWhite = vnk::RGB(255, 255, 255);
// Marks a point of m_anFitY that has no drawn row. Drawn rows are at least m_nPlotBottom + 10, so
// they cannot equal it while m_nPlotBottom is above -20.
constexpr int kNone = -10;

// NaN becomes 0, and the limit of 1e9 keeps the cast within int and leaves room to add the plot
// offsets.
int Clamp(double v)
{
    if (!(v == v)) return 0;
    return static_cast<int>(std::clamp(v, -1e9, 1e9));
}

// Three decimals with the trailing zeros dropped: 0.5 gives "0.5V" and -1 gives "-1V".
std::string WindowLabel(float e)
{
    char num[64];
    std::snprintf(num, sizeof num, "%.3f", double(e));
    CCvFitter::TrimZeros(num);
    return std::string(num) + "V";
}

} // namespace

// A null potential selects m_adPotential; otherwise the array must hold m_nPoints values. Clearing
// m_anFitY keeps the next drawing from erasing rows that belong to an older mapping.
void CCvFitter::MapMeasuredCurve(const float* potential)
{
    const int n = m_nPoints;
    m_anCurveX.assign(n, 0);
    m_anCurveY.assign(n, 0);
    m_anFitY.assign(n, kNone);
    for (int i = 0; i < n; ++i) {
        const double x = potential ? double(potential[i]) : m_adPotential[i];
        m_anCurveX[i] = Clamp((x - m_fPlotXStart) * m_fXScale) + m_nPlotLeft;
        m_anCurveY[i] = Clamp((double(m_afCurrent[i]) - m_fPlotYStart) * m_fYScale) + m_nPlotBottom;
    }
}

void CCvFitter::ShowCurrentState()
{
    m_afShownCurrent = m_afSimCurrent;
    m_dShownError = m_dError;
    // Used as a loop increment when drawing, so it must not be 0.
    m_nShownSkip = std::max(1, m_nSkip);
}

bool CCvFitter::WindowEndShown(float e) const
{
    // An end within two sample intervals of the plot edge gets no mark: on an axis from 0 to 1
    // with interval 0.01, 0.5 is shown and 0.01 is not. The axis may run either way, hence min and
    // max.
    const double margin = 2.0 * m_fSampleInterval;
    const double lo = std::min(m_fPlotXStart, m_fPlotXEnd),
                 hi = std::max(m_fPlotXStart, m_fPlotXEnd);
    return e > lo + margin && e < hi - margin;
}

// Draws with the pen, text colour and alignment that the caller has selected.
void CCvFitter::DrawWindowEnd(vnk::DrawSurface* pDC, float e, bool label)
{
    const int x = Clamp((double(e) - m_fPlotXStart) * m_fXScale) + m_nPlotLeft;
    if (label) pDC->TextOut(x, m_nPlotTop + 550, WindowLabel(e));
    for (int dx : {0, 4, 12}) {
        pDC->MoveTo(x + dx, m_nPlotBottom);
        pDC->LineTo(x + dx, m_nPlotTop - 100);
    }
}

void CCvFitter::DrawFitWindow(vnk::DrawSurface* pDC)
{
    if (!pDC) return;
    pDC->SelectPen(vnk::MakePen(vnk::PS_DASHDOTDOT, 4, kWindow));
    for (float e : {m_fShownLowE, m_fShownHighE})
        if (WindowEndShown(e)) DrawWindowEnd(pDC, e, false);
}

// Goes over the previous window ends in white, with the same pen width and the same strokes as
// DrawFitWindow, so the old marks are covered; the labels sit where DrawFitCurves writes them.
void CCvFitter::DrawWindowChange(vnk::DrawSurface* pDC)
{
    if (!pDC) return;
    pDC->SelectPen(vnk::MakePen(vnk::PS_DASHDOTDOT, 4, kWhite));
    pDC->SetTextColor(kWhite);
    pDC->SetTextAlign(vnk::TA_CENTER | vnk::TA_TOP);
    for (float e : {m_fPrevLowE, m_fPrevHighE})
        if (WindowEndShown(e)) DrawWindowEnd(pDC, e, true);
    pDC->SetTextAlign(vnk::TA_LEFT | vnk::TA_TOP);
}

void CCvFitter::DrawFitCurves(vnk::DrawSurface* pDC)
{
    if (!pDC) return;
    const int n = std::min<int>(m_nPoints, static_cast<int>(m_anCurveX.size()));
    if (n < 1) return;
    if (static_cast<int>(m_anFitY.size()) < n) m_anFitY.assign(n, kNone);
    const int skip = std::max(1, m_nShownSkip);
    const int bandLow = m_nPlotBottom + 10, bandHigh = m_nPlotTop - 10;
    const bool haveFit = static_cast<int>(m_afShownCurrent.size()) >= n &&
                         static_cast<int>(m_afSweepSign.size()) >= n;
    auto fitY = [&](int i) {
        const double y = (double(m_afShownCurrent[i]) - m_fPlotYStart) * m_fYScale + m_nPlotBottom;
        return std::clamp(Clamp(y), bandLow, bandHigh);
    };
    bool drawFit = haveFit;
    if (haveFit) {
        // The fit is left out if over a quarter of the points looked at lie beyond one side of the
        // plot. With 400 points and a stride of 2 the limit is 50. A current of exactly 0 counts
        // on both sides, so a curve that is mostly zeros is not drawn.
        int above = 0, below = 0;
        for (int i = skip; i < n; i += skip) {
            const float v = m_afShownCurrent[i];
            const double y = (double(v) - m_fPlotYStart) * m_fYScale + m_nPlotBottom;
            if (v == 0 || y > bandHigh) ++above;
            if (v == 0 || y < bandLow) ++below;
        }
        const int limit = (n / 4) / skip;
        drawFit = above <= limit && below <= limit;
    }
    // False if both ends lie on or beyond the same band edge. Since fitY clamps to the band, this
    // stops a line from running along its edge.
    auto touches = [&](int a, int b) {
        return (a < bandHigh || b < bandHigh) && (a > bandLow || b > bandLow);
    };
    if (drawFit && m_anFitY[0] != kNone) {
        // The fitted curve drawn last goes in the background colour first.
        pDC->SelectPen(vnk::MakePen(vnk::PS_SOLID, 2, pDC->GetBkColor()));
        vnk::LineBatch batch(*pDC);
        pDC->MoveTo(m_anCurveX[0], m_anFitY[0]);
        // The earlier drawing may have used another stride, so the erasing joins each stored row
        // to the last one found and not to i - skip.
        int prev = 0;
        for (int i = skip; i < n; i += skip) {
            if (m_anFitY[i] == kNone) continue;
            if (m_afSweepSign[i] == m_afSweepSign[prev] && touches(m_anFitY[prev], m_anFitY[i]))
                pDC->LineTo(m_anCurveX[i], m_anFitY[i]);
            else pDC->MoveTo(m_anCurveX[i], m_anFitY[i]);
            prev = i;
        }
    }
    {
        // Drawn after the erasing, which may have cut through it, and before the new fit, which
        // lies on top. Where the sweep sign changes the pen only moves, so no line joins two
        // sweeps.
        pDC->SelectPen(vnk::MakePen(vnk::PS_SOLID, 2, kMeasured));
        vnk::LineBatch batch(*pDC);
        pDC->MoveTo(m_anCurveX[0], m_anCurveY[0]);
        for (int i = skip; i < n; i += skip) {
            const bool sameSweep =
                m_afSweepSign.size() < size_t(n) || m_afSweepSign[i] == m_afSweepSign[i - skip];
            if (sameSweep) pDC->LineTo(m_anCurveX[i], m_anCurveY[i]);
            else pDC->MoveTo(m_anCurveX[i], m_anCurveY[i]);
        }
    }
    if (drawFit) {
        pDC->SelectPen(vnk::MakePen(vnk::PS_SOLID, 2, m_crFit));
        vnk::LineBatch batch(*pDC);
        // Points that this stride passes over must not keep rows from an earlier drawing, or the
        // next erasing would follow them.
        std::fill(m_anFitY.begin(), m_anFitY.end(), kNone);
        m_anFitY[0] = fitY(0);
        pDC->MoveTo(m_anCurveX[0], m_anFitY[0]);
        for (int i = skip; i < n; i += skip) {
            m_anFitY[i] = fitY(i);
            const int a = m_anFitY[i - skip], b = m_anFitY[i];
            if (m_afSweepSign[i] == m_afSweepSign[i - skip] && touches(a, b))
                pDC->LineTo(m_anCurveX[i], b);
            else pDC->MoveTo(m_anCurveX[i], b);
        }
    }
    DrawFitWindow(pDC);
    pDC->SetTextAlign(vnk::TA_CENTER | vnk::TA_TOP);
    pDC->SetTextColor(kWindow);
    for (float e : {m_fShownLowE, m_fShownHighE})
        if (WindowEndShown(e)) {
            const int x = Clamp((double(e) - m_fPlotXStart) * m_fXScale) + m_nPlotLeft;
            pDC->TextOut(x, m_nPlotTop + 550, WindowLabel(e));
        }
    pDC->SetTextAlign(vnk::TA_LEFT | vnk::TA_TOP);
}

void CCvFitter::DrawFitError(vnk::DrawSurface* pDC, int iteration)
{
    // At 1e20 the 1e-9 below is lost in double rounding, so a capped error still counts as fallen
    // and is drawn. Resetting the ceiling as well lets any smaller error after it count too.
    if (m_dShownError > 1e20) m_dErrorCeiling = m_dShownError = 1e20;
    const bool fell = m_dShownError < 1e25 && m_dShownError <= m_dErrorCeiling - 1e-9;
    // An error that has not fallen by at least 1e-9 is drawn only from iteration m_nMaxIterations
    // on; IterateFit's last progress call passes one more than that.
    if (!(iteration > 0 && (iteration >= m_nMaxIterations || fell))) return;
    // Set before the surface is tested, so the ceiling follows the error even with nothing to draw
    // on.
    if (fell) m_dErrorCeiling = m_dShownError;
    if (!pDC) return;
    char text[64];
    std::snprintf(text, sizeof text, "FitError=%6.4g   ", m_dShownError);
    TrimExponent(text);
    pDC->SetTextAlign(vnk::TA_LEFT | vnk::TA_TOP);
    pDC->SetTextColor(m_crFit);
    pDC->SetBkMode(vnk::OPAQUE);
    pDC->TextOut(0, 1350, text);
    DrawElapsedTime(pDC, true);
    DrawFitCurves(pDC);
}

// With update false the stored time is drawn again unchanged. 3725000 ms gives 3725 s and the text
// 01:02:05.
void CCvFitter::DrawElapsedTime(vnk::DrawSurface* pDC, bool update)
{
    if (update) m_dwElapsed = vnk::GetTickCount() - m_dwStartTick;
    if (!pDC) return;
    const uint32_t s = m_dwElapsed / 1000;
    char text[64];
    std::snprintf(text, sizeof text, "Time = %2.2u:%2.2u:%2.2u    ", unsigned(s / 3600),
                  unsigned((s % 3600) / 60), unsigned(s % 60));
    pDC->SetTextAlign(vnk::TA_LEFT | vnk::TA_TOP);
    pDC->SetTextColor(m_crFit);
    pDC->TextOut(10, 2 * 450, text);
    // While the search runs, the pass it is in, on the line below.
    if (!SearchDone()) {
        std::snprintf(text, sizeof text, "Pass = %d    ", m_nPass.load());
        pDC->TextOut(10, 450, text);
    }
}

// Cuts the text in place. Returns 0 for null, 1 for an empty text, 2 for a single character and
// otherwise the remaining length. Texts without a point or with an exponent are left alone, since
// "100" or "1e-10" would lose digits that count.
int CCvFitter::TrimZeros(char* text)
{
    if (!text) return 0;
    size_t n = std::strlen(text);
    if (n == 0) return 1;
    if (n == 1) return 2;
    // One pass per call would leave "2.00"; the texts shown drop every trailing zero.
    if (!std::memchr(text, '.', std::min<size_t>(n, 30)) || std::strpbrk(text, "eE"))
        return static_cast<int>(n);
    for (int pass = 0; pass < 8 && n > 2 && text[n - 1] == '0'; ++pass) text[--n] = '\0';
    if (n > 1 && text[n - 1] == '.') text[--n] = '\0';
    return static_cast<int>(n);
}

// Shortens an exponent in place: "1e+05" becomes "1e5", "1e-05" becomes "1e-5" and "2e+00" becomes
// "2". The result is 0 for null, 100 if no end is found within the first 100 characters, and
// otherwise one more than the length before a last dangling sign or e is cut.
int CCvFitter::TrimExponent(char* text)
{
    if (!text) return 0;
    const size_t n0 = std::strlen(text);
    if (n0 == 0) return 1;
    if (n0 == 1) return 2;
    for (size_t i = 2; i < 100; ++i) {
        const char c = text[i];
        if (c == '\0') {
            const char last = text[i - 1];
            if (last == 'e' || last == '-' || last == '+') {
                text[i - 1] = '\0';
                return static_cast<int>(i);
            }
            return static_cast<int>(i + 1);
        }
        if (c == 'e' || c == '-') continue;
        const char p1 = text[i - 1], p2 = text[i - 2];
        if ((c == '0' && p1 == '-' && p2 == 'e') || ((c == '+' || c == '0') && p1 == 'e')) {
            // The count includes the terminator. Stepping i back makes the loop look at the same
            // place again, where the next character now stands, so several zeros in a row all go.
            std::memmove(text + i, text + i + 1, std::strlen(text + i));
            --i;
        }
    }
    return 100;
}
