// CGraph: the X and Y axes. Both round their range outward to whole tick steps and write it
// back, then draw the frame, the ticks, the tick labels, the title with its scale or prefix
// and (the Y axis) both grids.
#include "view/CGraph.h"

#include "platform/NumericCast.h"
#include "technique/TechniqueId.h"
#include "view/GraphGlobals.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

using namespace vnk;

namespace {

// Rounds the axis ranges to readable steps and draws the axes from the result. RoundAxis writes
// the rounded limits back into the range members, so points plotted afterwards map to the same
// scale as the labels, and fills an AxisLayout from which the ticks, labels and title scale
// follow. DrawXAxis must run before DrawYAxis, which draws both grids and takes the X tick counts
// and spacing left by the first. DrawYAxis ends by selecting the curve symbol and the plain text
// font. The arithmetic runs in double, and F narrows each stored result to float.
float F(double v) { return static_cast<float>(v); }

// Techniques with potential on X: their labels stay in data units with scientific style.
bool HasPotentialX(int technique)
{
    static const int kIds[] = {0, 1, 2, 3, 6, 7, 8, 9, 10, 13, 22, 27, 28, 39};
    for (int id : kIds)
        if (id == technique) return true;
    return false;
}

// Characters (not bytes) of a UTF-8 text.
int TextLength(const std::string& s)
{
    int n = 0;
    // UTF-8 continuation bytes have the top bits 10 and are skipped, so a two-byte letter followed
    // by a plain one counts as 2, not 3.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

} // namespace

struct CGraph::AxisLayout {
    float hi = 1, lo = 0, step = 1; // label units
    float factor = 1;               // label factor F: data = label x F
    int count = 1;                  // major divisions
    int decimals = 1;
};

void CGraph::RoundAxis(float& fMin, float& fMax, int longDivisions, int straddleLimit, int style,
                       bool potentialRule, AxisLayout& out)
{
    bool eng = style == 1;
    float span = F(std::fabs(static_cast<double>(fMax) - fMin));
    // Both limits are pulled in by a hundred-thousandth of the span, so that limits already
    // rounded by an earlier draw do not grow by another step through float noise. The floor below
    // keeps this amount above zero for an empty range.
    float e = F(span * 1e-5);
    if (e < 1e-30f) e = 1e-30f;
    float hi = F(static_cast<double>(fMax) - e);
    float lo = F(static_cast<double>(fMin) + e);
    float rng = F(static_cast<double>(hi) - lo);
    float S = 1, D = 1, step = 1;
    int count = 0;

    // A range on one side of zero is rounded at both ends; one that straddles zero is counted
    // outwards from zero, which puts a major tick on zero itself.
    if (fMax <= 0 || fMin >= 0) {
        D = DecadeOf(rng, eng);
        rng = F(static_cast<double>(rng) / D);
        hi = F(static_cast<double>(hi) / D);
        lo = F(static_cast<double>(lo) / D);
        count = MajorDivisions(rng, step);
        // With a fixed number of long divisions the lower limit stays where the data put it, and
        // the upper one is set a whole number of steps above it.
        if (longDivisions > 0) {
            step = RoundUpStep(F(static_cast<double>(rng) / longDivisions));
            count =
                vnk::TruncSaturatedNanLow(std::fabs((static_cast<double>(hi) - lo) / step + 0.9));
            hi = F(static_cast<double>(count) * step + lo);
        } else {
            double qlo = std::fabs(static_cast<double>(lo) / step);
            double qhi = std::fabs(static_cast<double>(hi) / step);
            // The limits are counted in whole steps by magnitude; the small addition keeps a
            // quotient such as 4.999995 from dropping to 4.
            int k1 = vnk::TruncSaturatedNanLow(qlo + 1e-5),
                k2 = vnk::TruncSaturatedNanLow(qhi + 1e-5);
            // Down for the lower limit and up for the upper: limits at 1.3 and 4.2 steps become 1
            // and 5, which gives 4 divisions.
            if (fMin >= 0) {
                lo = F(static_cast<double>(k1) * step);
                if (!(std::fabs(qhi - k2) < 1e-5)) ++k2;
                hi = F(static_cast<double>(k2) * step);
            } else {
                // Below zero the lower limit has the larger magnitude, so it is the one rounded up
                // in size: -4.2 and -1.3 steps become -5 and -1.
                if (!(std::fabs(qlo - k1) < 1e-5)) ++k1;
                lo = F(-static_cast<double>(k1) * step);
                hi = F(-static_cast<double>(k2) * step);
            }
            count = std::abs(k2 - k1);
            if (count == 0) { // a zero-width range grows by one step
                hi = F(static_cast<double>(lo) + step);
                count = 1;
            }
        }
        // D came from the width of the range, while S comes from the end farther from zero, so
        // that labels fit the size of the values. The full scale is therefore D * S.
        if (hi > 0) S = DecadeOf(hi, eng);
        if (lo < 0) S = DecadeOf(lo, eng);
        hi = F(static_cast<double>(hi) / S);
        lo = F(static_cast<double>(lo) / S);
        step = F(static_cast<double>(step) / S);
    } else {
        // The side that reaches farther from zero sets the decade and the step, and the shorter
        // side then takes as many of those steps as it needs.
        float m = -lo, big, small;
        if (hi > m) {
            D = DecadeOf(hi, eng);
            big = F(static_cast<double>(hi) / D);
            small = F(static_cast<double>(m) / D);
        } else {
            D = DecadeOf(m, eng);
            big = F(static_cast<double>(m) / D);
            small = F(static_cast<double>(hi) / D);
        }
        int nBig = MajorDivisions(big, step);
        int nSmall = CeilDivisions(small, step);
        if (nBig + nSmall > straddleLimit) {
            // An odd count is made even before halving so that the doubled step still covers the
            // data: 7 steps become 4 double steps, which reach 8 of the old ones.
            nBig = (nBig + (nBig & 1)) / 2;
            nSmall = (nSmall + (nSmall & 1)) / 2;
            step = F(static_cast<double>(step) * 2);
        }
        if (longDivisions > 0) {
            step = RoundUpStep(F(static_cast<double>(rng) / D / longDivisions));
            hi = F(static_cast<double>(hi) / D);
            lo = F(-(static_cast<double>(m) / D));
            count = longDivisions;
        } else {
            if (hi > m) {
                hi = F(static_cast<double>(nBig) * step);
                lo = F(-static_cast<double>(nSmall) * step);
            } else {
                hi = F(static_cast<double>(nSmall) * step);
                lo = F(-static_cast<double>(nBig) * step);
            }
            count = nBig + nSmall;
        }
    }

    float ds = F(static_cast<double>(D) * S);
    float factor = 1;
    bool dataUnits;
    // A potential axis in style 0 keeps plain data units whatever its size.
    if (potentialRule && style == 0) {
        dataUnits = true;
    } else {
        double a = std::fabs(static_cast<double>(hi) * D * S);
        double b = std::fabs(static_cast<double>(lo) * D * S);
        // Plain labels need style 0, both limits within 10000 and at least one of 0.01 or more. A
        // range of -0.5 to 0.5 is labelled as it is; -5e-6 to 5e-6 takes a factor, which AxisTitle
        // then shows.
        dataUnits = !(a > 10000 || b > 10000 || (a < 0.01 && b < 0.01) || style != 0);
    }
    if (dataUnits) {
        hi = F(static_cast<double>(hi) * D * S);
        lo = F(static_cast<double>(lo) * D * S);
        step = F(static_cast<double>(step) * D * S);
    } else {
        factor = ds;
    }
    // The limits go back in data units in both cases, because factor is 1 when the labels already
    // use them.
    fMax = F(static_cast<double>(hi) * factor);
    fMin = F(static_cast<double>(lo) * factor);
    if (eng) SetEngineeringPrefix(fMax, fMin);

    float diff = F(static_cast<double>(hi) - lo);
    // One decimal is added for each tenfold step needed to bring the span to 1 or more: a span of
    // 0.05 goes to 0.5 and then 5, giving 3 decimals. The tests for zero and for 16 make sure the
    // loop ends.
    int decimals = diff < 100 ? 1 : 0;
    while (diff < 1 && diff > 0 && decimals < 16) {
        diff = F(static_cast<double>(diff) * 10);
        ++decimals;
    }
    out.hi = hi;
    out.lo = lo;
    // The callers divide the plot box by a number of ticks built on this count, so it must not be
    // 0.
    if (count < 1) count = 1;
    out.step = step;
    out.factor = factor;
    out.count = count;
    out.decimals = decimals;
}

int CGraph::TicksPerMajor(float step, int shortTicks) const
{
    // shortTicks counts the ticks between two major ones, so 4 of them make 5 intervals.
    if (shortTicks > 0) return shortTicks + 1;
    double t = step;
    // Scaling a zero step by ten would never bring it above 1, and an infinite one would never
    // come down, so such values leave before the loops.
    if (!(t > 0) || !std::isfinite(t)) return 5;
    while (t <= 1) t = F(t * 10);
    while (t > 10.000001) t = F(t / 10);
    // The step has been scaled to lie above 1 and up to 10. A step of 0.2 becomes 2 and gets 4
    // intervals of 0.05; a step of 1 becomes 10 and gets 5 intervals of 0.2.
    static const int kTicks[] = {5, 5, 4, 3, 4, 5, 6, 7, 4, 3, 5}; // by integer part 0..10
    int j = vnk::TruncSaturatedNanLow(t);
    return (j >= 0 && j <= 10) ? kTicks[j] : 5;
}

void CGraph::BuildAxisTitle(int user, const std::string& userTitle, const std::string& userUnit,
                            std::string& title, std::string& unit, float factor, int style)
{
    if (user) {
        title = userTitle;
        unit = userUnit;
    }
    // The text with its scale and unit replaces the stored title. Unless a user title is copied in
    // above, the stored title must be set afresh before the next draw, or the unit is added a
    // second time.
    title = AxisTitle(title, unit, factor, style);
}

std::string CGraph::AxisTitle(const std::string& title, const std::string& unit, float factor,
                              int style) const
{
    std::string s = title;
    if (style == 0) {
        // A factor within a thousandth of 1 counts as no scale, which absorbs float rounding.
        bool scaled = !(factor >= 0.999f && factor <= 1.001f);
        std::string scale;
        if (scaled) scale = const_cast<CGraph*>(this)->FormatExponent(factor, 0);
        if (scaled || !unit.empty()) s += m_strSeparator;
        s += scale;
    } else {
        // In the other styles the prefix set by RoundAxis carries the scale, so the factor is not
        // written out. The separator appears only when a prefix or unit follows it.
        if (!m_strPrefix.empty() || !unit.empty()) s += m_strSeparator;
        s += m_strPrefix;
    }
    return s + unit;
}

void CGraph::RecreateTickFont() { m_fontLabel = ScaledFont(m_lfLabel, -1); }

void CGraph::DrawXAxis(DC& dc)
{
    const GraphRect& r = m_rcPlot;
    if (m_bDrawFrame) {
        dc.SelectPen(m_penAxis);
        dc.MoveTo(r.left, r.bottom);
        dc.LineTo(r.left, r.top);
        dc.LineTo(r.right, r.top);
        dc.LineTo(r.right, r.bottom);
        dc.LineTo(r.left, r.bottom);
    }
    // A limit that is not finite would spread through the rounding into every position, so the
    // whole range is replaced.
    if (!std::isfinite(m_fXMin) || !std::isfinite(m_fXMax)) {
        m_fXMin = 0;
        m_fXMax = 1;
    }
    AxisLayout L;
    // 14 is not in the list of potential techniques, so an analysis plot does not get the rule for
    // potential axes.
    int technique = m_bAnalysisPlot ? 14 : m_nTechnique;
    RoundAxis(m_fXMin, m_fXMax, m_nXLongDivisions, 12, g_nXLabelStyle, HasPotentialX(technique), L);
    // The range is rounded even without a frame, because points are mapped with it; the tick
    // counts keep their former values.
    if (!m_bDrawFrame) return;

    m_nXTicksPerMajor = TicksPerMajor(L.step, m_nXShortTicks);
    float step = F(static_cast<double>(L.step) / m_nXTicksPerMajor);
    m_nXTicks = L.count * m_nXTicksPerMajor;
    m_fXStep = step;

    dc.SelectPen(m_penTick);
    // With 5 major divisions of 5 intervals there are 25 ticks, and a box 7500 wide gives a
    // spacing of 300. The spacing stays a float, and each position is cut to a whole unit only
    // after multiplying, so the error does not add up along the axis.
    m_fXTickSpacing = F(static_cast<double>(r.right - r.left) / m_nXTicks);
    auto tickX = [&](int i) {
        return r.left + vnk::TruncSaturatedNanLow(i * static_cast<double>(m_fXTickSpacing));
    };
    // Starting one short of a full cycle makes the tick at i = 0 a major one.
    int phase = m_nXTicksPerMajor - 1;
    for (int i = 0; i <= m_nXTicks; ++i) {
        int len = (++phase == m_nXTicksPerMajor) ? (phase = 0, 150) : 80;
        dc.MoveTo(tickX(i), r.top);
        dc.LineTo(tickX(i), r.top + len);
    }
    RecreateTickFont();
    SelectFontIntoDC(dc, m_fontLabel);
    dc.SetTextColor(m_crText);
    dc.SetTextAlign(TA_CENTER | TA_TOP);
    size_t longest = 0;
    int labels = 0;
    phase = m_nXTicksPerMajor - 1;
    for (int i = 0; i <= m_nXTicks; ++i) {
        bool major = ++phase == m_nXTicksPerMajor;
        if (major) phase = 0;
        int x = tickX(i);
        dc.MoveTo(x, r.bottom);
        dc.LineTo(x, r.bottom - (major ? 150 : 80));
        if (!major) continue;
        // The value is worked out from the index rather than by adding up steps. When reversed it
        // starts from the upper limit, in agreement with MapPoint, which puts the largest x on the
        // left.
        double v = m_bReverseX ? L.hi - i * static_cast<double>(step)
                               : L.lo + i * static_cast<double>(step);
        std::string text = FormatFixed(F(v), L.decimals);
        if (text.size() > longest) longest = text.size();
        if (text.size() > 7 && text.back() == '0') text.pop_back();
        ++labels;
        // Once a label longer than 7 characters has turned up, every second label is left out to
        // keep neighbours apart. The count includes the omitted ones, so the odd-numbered labels
        // stay.
        if (longest > 7 && labels % 2 == 0) continue;
        dc.TextOut(x, r.bottom - 200, text);
    }

    dc.SelectPen(m_penTitle);
    BuildAxisTitle(m_bUserXTitle, m_strUserXTitle, m_strUserXUnit, m_strXTitle, m_strXUnit,
                   L.factor, g_nXLabelStyle);
    dc.SetTextColor(m_crTitle);
    dc.SetTextAlign(TA_CENTER | TA_TOP);
    SelectFontIntoDC(dc, m_fontTitle);
    const int cx = (r.left + r.right) / 2, top = r.bottom - 1000;
    dc.TextOut(cx, top, m_strXTitle);
    // The extent is measured while the title font is still selected. Its sign is dropped before
    // use, and an odd width gives its extra unit to the right: 101 becomes 50 and 51.
    const vnk::SIZE ext = dc.GetTextExtent(m_strXTitle);
    m_rcXTitle = {cx - std::abs(ext.cx) / 2, cx + (std::abs(ext.cx) + 1) / 2,
                  top - std::abs(ext.cy), top};
}

void CGraph::DrawYAxis(DC& dc)
{
    if (m_nTechnique == TECH_SWG) { // the generator's plot has no Y axis
        FinishText(dc, true);
        return;
    }
    const GraphRect& r = m_rcPlot;
    if (!std::isfinite(m_fYMin) || !std::isfinite(m_fYMax)) {
        m_fYMin = -1e-6f;
        m_fYMax = 1e-6f;
    }
    AxisLayout L;
    RoundAxis(m_fYMin, m_fYMax, m_nYLongDivisions, 16, g_nYLabelStyle, false, L);
    // Even without a frame, the surface is left with the symbol and text settings that a full draw
    // would leave.
    if (!m_bDrawFrame) {
        SelectSymbol(dc);
        FinishText(dc, true);
        return;
    }

    int perMajor = TicksPerMajor(L.step, m_nYShortTicks);
    float step = F(static_cast<double>(L.step) / perMajor);
    int ticks = L.count * perMajor;
    float spacing = F(static_cast<double>(r.top - r.bottom) / ticks);
    auto offset = [&](int i) {
        return vnk::TruncSaturatedNanLow(i * static_cast<double>(spacing));
    };

    dc.SelectPen(m_penTick);
    int phase = perMajor - 1;
    for (int i = 0; i <= ticks; ++i) {
        int len = (++phase == perMajor) ? (phase = 0, 80) : 50;
        int y = r.bottom + offset(i);
        dc.MoveTo(r.right, y);
        dc.LineTo(r.right + len, y);
    }
    RecreateTickFont();
    SelectFontIntoDC(dc, m_fontLabel);
    dc.SetTextColor(m_crText);
    dc.SetTextAlign(TA_RIGHT | TA_TOP);
    size_t longest = 1;
    phase = perMajor - 1;
    for (int i = 0; i <= ticks; ++i) {
        bool major = ++phase == perMajor;
        if (major) phase = 0;
        // The labelled ticks run from the top down, so the first value is the upper limit unless
        // the axis is reversed.
        int y = r.top - offset(i);
        dc.MoveTo(r.left, y);
        dc.LineTo(r.left - (major ? 80 : 50), y);
        if (!major) continue;
        double v = m_bReverseY ? L.lo + i * static_cast<double>(step)
                               : L.hi - i * static_cast<double>(step);
        std::string text = FormatFixed(F(v), L.decimals);
        TEXTMETRIC tm = dc.GetTextMetrics();
        // A height below 11 units is not used; the last usable one, or the initial setting, takes
        // its place. The character width is treated the same way, and DrawVerticalTitle later uses
        // it to keep clear of the labels.
        if (tm.tmHeight < 11) tm.tmHeight = m_nLabelHeight;
        else m_nLabelHeight = tm.tmHeight;
        if (tm.tmAveCharWidth < 11) tm.tmAveCharWidth = m_nLabelCharWidth;
        else m_nLabelCharWidth = tm.tmAveCharWidth;
        int h = tm.tmHeight + tm.tmExternalLeading;
        if (text.size() > longest) longest = text.size();
        // Text hangs down from its top edge, so half a line is added to centre it on the tick.
        dc.TextOut(r.left - 150, y + h / 2, text);
    }

    dc.SelectPen(m_penTitle);
    BuildAxisTitle(m_bUserYTitle, m_strUserYTitle, m_strUserYUnit, m_strYTitle, m_strYUnit,
                   L.factor, g_nYLabelStyle);
    dc.SetTextColor(m_crTitle);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    SelectFontIntoDC(dc, m_fontTitleRotated);
    DrawVerticalTitle(dc, m_strYTitle, static_cast<int>(longest));

    dc.SelectPen(m_penGrid);
    if (m_bGridX && m_nXTicksPerMajor > 0) {
        int majors = m_nXTicks / m_nXTicksPerMajor;
        // The first and last major positions lie on the frame, so only the ones between get a grid
        // line.
        for (int c = 1; c < majors; ++c) {
            int x0 = r.left + vnk::TruncSaturatedNanLow(c * static_cast<double>(m_fXTickSpacing)) *
                                  m_nXTicksPerMajor;
            // Style 0 uses no pen: it sets one dot at each inner Y tick along the vertical line.
            // The horizontal lines do the same at the X ticks.
            if (m_nGridStyle == 0) {
                for (int k = 1; k < ticks; ++k) dc.SetPixel(x0, r.top - offset(k), m_crGrid);
            } else if (c % 2 == 1) {
                dc.MoveTo(x0, r.bottom);
                dc.LineTo(x0, r.top);
            } else {
                dc.MoveTo(x0, r.top);
                dc.LineTo(x0, r.bottom);
            }
        }
    }
    if (m_bGridY) {
        int majors = ticks / perMajor;
        for (int c = 1; c < majors; ++c) {
            int y0 = r.bottom + offset(c) * perMajor;
            if (m_nGridStyle == 0) {
                for (int k = 1; k < m_nXTicks; ++k)
                    dc.SetPixel(r.left + vnk::TruncSaturatedNanLow(
                                             k * static_cast<double>(m_fXTickSpacing)),
                                y0, m_crGrid);
            } else if (c % 2 == 1) {
                dc.MoveTo(r.left, y0);
                dc.LineTo(r.right, y0);
            } else {
                dc.MoveTo(r.right, y0);
                dc.LineTo(r.left, y0);
            }
        }
    }
    // This replaces the grid pen, so that the curve is not drawn with it.
    SelectSymbol(dc);
    FinishText(dc, true);
}

void CGraph::DrawVerticalTitle(DC& dc, const std::string& title, int labelChars)
{
    const GraphRect& r = m_rcPlot;
    int cw2, th2;
    RotatedTitleMetrics(dc, cw2, th2);
    // Going left from the plot box, the title leaves room for the labels, its own height and a gap
    // of 600. With the box at 2000, a height of 200 and 5 label characters 100 wide, x is 2000 -
    // 200 - 450 - 600 = 750.
    int x = r.left - th2 - vnk::TruncSaturatedNanLow(labelChars * 0.9 * m_nLabelCharWidth) - 600;
    int y = r.bottom + (r.top - r.bottom) / 2 - (TextLength(title) * cw2) / 2 - 200;
    dc.TextOut(x, y, title);
}

void CGraph::RotatedTitleMetrics(DC& dc, int& cw2, int& th2)
{
    // The metrics are those of the selected font, so the rotated title font must be selected
    // before the call.
    TEXTMETRIC tm = dc.GetTextMetrics();
    int cw = tm.tmAveCharWidth, th = tm.tmHeight;
    if (cw < 11) cw = m_nTitleCharWidth;
    else m_nTitleCharWidth = cw;
    if (th < 11) th = m_nTitleHeight;
    else m_nTitleHeight = th;
    th += tm.tmExternalLeading;
    // Character width along the page's Y, text height along its X.
    cw2 = m_nAspectY != 0
              ? vnk::TruncSaturatedNanLow(static_cast<double>(cw) * m_nAspectX / m_nAspectY)
              : cw;
    // A unit along X and one along Y differ in length when the aspect is not square, and the
    // turned text swaps the two. With aspect 100 by 200, a character width of 100 takes 50 units
    // along Y and a height of 200 takes 400 along X.
    th2 = m_nAspectX != 0
              ? vnk::TruncSaturatedNanLow(static_cast<double>(th) * m_nAspectY / m_nAspectX)
              : th;
}

void CGraph::FinishText(DC& dc, bool throughDC)
{
    // Colour, alignment and background mode are reset here so that later text does not inherit
    // those of the axis title.
    dc.SetBkMode(OPAQUE);
    dc.SetTextColor(0);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    // A preview too: the texts drawn after the axes would otherwise keep the turned Y title's
    // font.
    if (throughDC) SelectFontIntoDC(dc, m_fontText);
    else dc.SelectFont(m_fontText);
}
