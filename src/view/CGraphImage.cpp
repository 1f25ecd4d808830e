// CGraph: scanning-probe image plots: the six colour palettes, the colour map with its
// colour bar, and the oblique wire plot with its box, ticks and titles.
#include "view/CGraph.h"

#include "view/GraphGlobals.h"

#include <cmath>
#include <cstdio>
#include <utility>

using namespace vnk;

namespace {

// NaN and infinity give 0 because converting them to int is undefined; a finite v must fit an int.
int TruncFiniteOrZero(double v) { return std::isfinite(v) ? static_cast<int>(std::trunc(v)) : 0; }

// Five ramps of 256 levels, the full range of palette 0. The colour bar and the cells share it, so
// their colours match.
constexpr int kLevels = 1280;

// Fraction of v along low..high; 0 for an empty range.
double Along(double v, double low, double high)
{
    // Not clamped, and low may exceed high on a reversed axis: 2 along 10..0 gives -8 / -10 = 0.8.
    return high != low ? (v - low) / (high - low) : 0.0;
}

} // namespace

std::string CGraph::Micrometres(const char* number) const
{
    // The formatters reuse one buffer, so the number is copied into a string before the next one
    // is formatted. The escaped bytes are the UTF-8 micro sign.
    return std::string(number) + (g_bOrientalWindows ? " um" : " \xC2\xB5m");
}

// Turns a level of 0..1279 into m_crFill; callers then use SetFillBrush before filling. An unknown
// palette, or a level out of range in palette 0, leaves the previous colour in place.
void CGraph::SetPaletteColour(int a)
{
    auto rgb = [this](int r, int g, int b) { m_crFill = RGB(r & 0xFF, g & 0xFF, b & 0xFF); };
    // Compresses the levels to 0..399, the scale on which the breakpoints of palettes 1, 3, 4 and
    // 5 are set.
    int d = TruncFiniteOrZero(a / 3.2);
    // clang-format off
    switch (m_nPalette) {
    case 0:
        // Each ramp moves one channel and starts at the colour where the last one ended: levels
        // 255 and 256 both give (255, 255, 0).
        if (a >= 0 && a <= 255) rgb(255, a, 0);
        else if (a >= 256 && a <= 511) rgb(511 - a, 255, 0);
        else if (a >= 512 && a <= 767) rgb(0, 255, a - 512);
        else if (a >= 768 && a <= 1023) rgb(0, 1023 - a, 255);
        else if (a >= 1024 && a <= 1279) rgb(a - 1024, 0, 255);
        break;
    case 1:
        // The pieces meet without a jump: red and blue reach 150 at d = 170, and red reaches 204
        // at d = 220. Multiplying before dividing matters, since 11 / 30 alone would truncate to
        // 0.
        if (d <= 120) rgb(0, d + 135, 0);
        else if (d <= 170) rgb(3 * (d - 120), 255, 3 * (d - 120));
        else if (d <= 220) rgb((d - 170) * 54 / 50 + 150, 255, 150);
        else if (d <= 260) rgb(d - 220 + 204, 255, 150);
        else if (d <= 290) rgb((d - 260) * 11 / 30 + 244, 255 - (d - 260) * 18 / 30, 150);
        else
            rgb(255 - (d - 290) * 64 / 110, 237 - (d - 290) * 88 / 110, 150 - (d - 290) * 150 / 110);
        break;
    case 2: {
        int g = TruncFiniteOrZero(a / 6.395) + 55;
        rgb(g, g, g);
        break;
    }
    // Red climbs from 110 to 255 at d = 145, then the other two channels rise together to 254 at d
    // = 399, close to white.
    case 3: d <= 145 ? rgb(d + 110, 0, 0) : rgb(255, d - 145, d - 145); break;
    case 4: d <= 145 ? rgb(0, d + 110, 0) : rgb(d - 145, 255, d - 145); break;
    case 5: d <= 145 ? rgb(0, 0, d + 110) : rgb(d - 145, d - 145, 255); break;
    default: break;
    }
    // clang-format on
}

// Fits the plot rectangle to the data and stores it in m_rcPlot. DrawImageLabels and DrawImageCell
// read it, so this must run before any cell is drawn.
void CGraph::DrawImageAxes(DC& dc)
{
    dc.SelectPen(m_penTick);
    for (int s = 0; s <= 4; ++s) {
        dc.MoveTo(1300, 2000 + s * 7000 / 4);
        dc.LineTo(1400, 2000 + s * 7000 / 4);
    }
    // Height over width of the data, corrected for the two aspect values. With equal aspects, X
    // 0..10 and Y 0..20 give a = 2 and a rectangle 3500 wide and 7000 high; Y 0..5 gives 0.5 and a
    // height of 3500 centred on 5500.
    float a = static_cast<float>(
        std::fabs((static_cast<double>(m_nAspectX) * (static_cast<double>(m_fYMax) - m_fYMin)) /
                  ((static_cast<double>(m_fXMax) - m_fXMin) * m_nAspectY)));
    // Two empty spans give 0 / 0. An empty X span alone gives infinity, which passes on and yields
    // a rectangle of zero width.
    if (std::isnan(a)) a = 1;
    GraphRect& r = m_rcPlot;
    if (a > 1) {
        r = GraphRect{2000, 2000 + TruncFiniteOrZero(7000.0 / a), 2000, 9000};
    } else {
        int half = TruncFiniteOrZero(7000.0 * a) / 2;
        r = GraphRect{2000, 9000, 5500 - half, 5500 + half};
    }
    // The aspect values act as pixels per 10000 units, so this makes the vertical ticks as long in
    // pixels as the horizontal ones: with 600 and 400, 150 units down and 100 across are both 6
    // pixels.
    int down = m_nAspectY != 0 ? m_nAspectX * 100 / m_nAspectY : 100;
    dc.MoveTo(r.left, r.bottom);
    dc.LineTo(r.left, r.bottom - down);
    dc.MoveTo(r.right, r.bottom);
    dc.LineTo(r.right, r.bottom - down);
    dc.MoveTo(r.right, r.bottom);
    dc.LineTo(r.right + 100, r.bottom);
    dc.MoveTo(r.right, r.top);
    dc.LineTo(r.right + 100, r.top);

    DrawImageLabels(dc);

    m_crFill = 0x0000FF;
    SetFillPen(dc);
    // 10000 / aspect is one pixel, so the frame lies about one and a half pixels outside the plot
    // rectangle.
    int dx = m_nAspectX != 0 ? 15000 / m_nAspectX : 0;
    int dy = m_nAspectY != 0 ? 15000 / m_nAspectY : 0;
    dc.MoveTo(r.left - dx, r.bottom - dy);
    dc.LineTo(r.left - dx, r.top + dy);
    dc.LineTo(r.right + dx, r.top + dy);
    dc.LineTo(r.right + dx, r.bottom - dy);
    dc.LineTo(r.left - dx, r.bottom - dy);

    for (int s = 0; s < kLevels; ++s) {
        SetPaletteColour(s);
        SetFillBrush(dc);
        // The end of one strip and the start of the next come from the same truncated formula, so
        // no gaps appear. Y grows upwards, hence the larger value goes into the top field.
        dc.FillRect(RECT{1400, 2000 + 7000 * (s + 1) / 1275, 1700, 2000 + 7000 * s / 1275},
                    m_brushCurve);
    }
    FinishText(dc, false);
}

void CGraph::DrawImageLabels(DC& dc)
{
    const GraphRect& r = m_rcPlot;
    dc.SetTextColor(m_crText);
    dc.SelectFont(m_fontLabel);
    TEXTMETRIC tm = dc.GetTextMetrics();
    int h = tm.tmHeight + tm.tmExternalLeading;
    dc.SetTextAlign(TA_CENTER | TA_TOP);
    dc.TextOut(r.left, r.bottom - 220, Micrometres(FormatNumber(m_fXMin)));
    dc.TextOut(r.right, r.bottom - 220, Micrometres(FormatNumber(m_fXMax)));
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    // Text hangs down from its reference point, so raising it by half a line centres it on the
    // edge. Y values run down the plot: the maximum is at the bottom, the minimum at the top.
    dc.TextOut(r.right + 240, r.bottom + h / 2, Micrometres(FormatNumber(m_fYMax)));
    dc.TextOut(r.right + 240, r.top + h / 2, Micrometres(FormatNumber(m_fYMin)));

    dc.SetTextAlign(TA_RIGHT | TA_TOP);
    for (int s = 0; s <= 4; ++s) {
        float v = static_cast<float>(m_fZMin + (static_cast<double>(m_fZMax) - m_fZMin) * s / 4);
        std::string text;
        char buf[64];
        switch (m_nProbeQuantity) {
        case 0:
            // Negation changes only the printed number; the colours still follow the stored
            // values.
            if (m_nProbeSubQuantity == 0)
                text = std::string(FormatExponent(m_bNegateCurrent ? -v : v, 2)) + " A";
            else if (m_nProbeSubQuantity == 1) text = Micrometres(FormatNumber(v));
            break;
        case 1:
            // The largest float has 39 digits before the point, so the text fits the buffer.
            std::snprintf(buf, sizeof buf, "%.4f V", static_cast<double>(v));
            text = buf;
            break;
        case 2: text = Micrometres(FormatNumber(v)); break;
        case 3:
            if (m_nImpedanceQuantity == 0) text = std::string(FormatExponent(v, 3)) + " Log Z";
            else if (m_nImpedanceQuantity == 1) text = std::string(FormatFixed(v, 2)) + " deg";
            else if (m_nImpedanceQuantity >= 2 && m_nImpedanceQuantity <= 4)
                text = std::string(FormatExponent(v, 3)) + " ohm";
            break;
        default: break;
        }
        // A quantity without a label format leaves text empty, and its ticks stay unlabelled.
        if (!text.empty()) dc.TextOut(1200, 2000 + s * 7000 / 4 + h / 2, text);
    }
}

// Fills the cell of grid indices i and j with the palette colour of z. Indices count steps away
// from zero in the direction given by the signs of m_fImageX and m_fImageY.
void CGraph::DrawImageCell(DC& dc, int i, int j, float z)
{
    double step = m_fImageStep;
    const GraphRect& r = m_rcPlot;
    if (step == 0 || m_nAspectX == 0 || m_nAspectY == 0) return;
    int nx = TruncFiniteOrZero((static_cast<double>(m_fXMax) - m_fXMin) / step);
    int ny = TruncFiniteOrZero((static_cast<double>(m_fYMax) - m_fYMin) / step);
    // A span shorter than one step holds no cells, and the counts are divisors below.
    if (nx == 0 || ny == 0) return;
    // Cell size in pixels, rounded up so that neighbours overlap instead of leaving gaps. For a
    // width of 7000, aspect 600 and 20 cells, cw = 22 and ux = 17, so a cell covers 374 units at a
    // pitch of 350.
    int cw = (r.right - r.left) * m_nAspectX / 10000 / nx + 1;
    int ch = (r.top - r.bottom) * m_nAspectY / 10000 / ny + 1;
    int x, y, ux, uy;
    if (m_fImageX > 0) {
        // Subtracting the index of the axis minimum puts the first visible cell on the edge: with
        // a minimum of 2 and a step of 0.5, index 4 starts at r.left.
        x = r.left + (r.right - r.left) * (i - TruncFiniteOrZero(m_fXMin / step)) / nx;
        ux = 10000 / m_nAspectX + 1;
    } else {
        // A negative scan counts away from zero, so it starts at the right edge and each cell
        // extends to the left.
        x = r.right - (r.right - r.left) * (i - TruncFiniteOrZero(-m_fXMax / step)) / nx;
        ux = -(10000 / m_nAspectX + 1);
    }
    if (m_fImageY > 0) {
        y = r.top - (r.top - r.bottom) * (j - TruncFiniteOrZero(m_fYMin / step)) / ny;
        uy = -(10000 / m_nAspectY + 1);
    } else {
        y = r.bottom + (r.top - r.bottom) * (j - TruncFiniteOrZero(-m_fYMax / step)) / ny;
        uy = 10000 / m_nAspectY + 1;
    }
    // The top of the value range is the last level of the palette, not one past it; an
    // empty value range draws the first level.
    double range = static_cast<double>(m_fZMax) - m_fZMin;
    // With a range of 0..8, z = 2 gives level 320. A NaN or infinite z gives level 0.
    int level =
        range != 0 ? TruncFiniteOrZero((z - static_cast<double>(m_fZMin)) / range * kLevels) : 0;
    // Without the clamp, palette 0 would keep the colour of the cell drawn before.
    if (level < 0) level = 0;
    if (level > kLevels - 1) level = kLevels - 1;
    SetPaletteColour(level);
    SetFillBrush(dc);
    int x2 = x + cw * ux, y2 = y + ch * uy;
    // ux and uy may be negative, so the corners are sorted first.
    dc.FillRect(RECT{std::min(x, x2), std::max(y, y2), std::max(x, x2), std::min(y, y2)},
                m_brushCurve);
}

// Assigns the titles to the horizontal, depth and vertical directions. The mode groups must agree
// with the box in DrawObliqueAxes and the argument order in DrawObliqueLine.
void CGraph::ObliqueTitles(std::string& hTitle, std::string& dTitle, std::string& vTitle,
                           const std::string& xTitle, const std::string& yTitle,
                           const std::string& zTitle)
{
    switch (m_nPlotMode) {
    case 4:
    case 5: hTitle = yTitle, dTitle = xTitle, vTitle = zTitle; break;
    case 6:
    case 7: hTitle = xTitle, dTitle = zTitle, vTitle = yTitle; break;
    default: hTitle = xTitle, dTitle = yTitle, vTitle = zTitle; break;
    }
}

// Sets m_rcPlot, m_rcBack and m_afBox, from which ProjectObliquePoint works, so it must run before
// DrawObliqueLine. It can also widen the stored X or Y range.
void CGraph::DrawObliqueAxes(DC& dc)
{
    dc.SelectPen(m_penAxis);
    float ratio =
        m_nAspectY != 0 ? static_cast<float>(static_cast<double>(m_nAspectX) / m_nAspectY) : 1.0f;
    GraphRect& f = m_rcPlot;
    GraphRect& b = m_rcBack;
    // Both branches make the front face square in pixels and shift the back face by half a side
    // right and up. A ratio of 2 gives a face 2500 by 5000 and a shift of 1250 by 2500.
    if (ratio > 1) {
        int w = TruncFiniteOrZero(5000.0 / ratio);
        f = GraphRect{2000, 2000 + w, 2000, 7000};
        b = GraphRect{f.left + w / 2, f.right + w / 2, f.bottom + 2500, f.top + 2500};
    } else {
        int half = TruncFiniteOrZero(5000.0 * ratio) / 2;
        f = GraphRect{2000, 7000, 4500 - half, 4500 + half};
        b = GraphRect{f.left + 2500, f.right + 2500, f.bottom + half, f.top + half};
    }
    for (const GraphRect* face : {&f, &b}) {
        dc.MoveTo(face->left, face->bottom);
        dc.LineTo(face->left, face->top);
        dc.LineTo(face->right, face->top);
        dc.LineTo(face->right, face->bottom);
        dc.LineTo(face->left, face->bottom);
    }
    const int edges[4][4] = {{f.left, f.bottom, b.left, b.bottom},
                             {f.left, f.top, b.left, b.top},
                             {f.right, f.top, b.right, b.top},
                             {f.right, f.bottom, b.right, b.bottom}};
    for (const auto& e : edges) {
        dc.MoveTo(e[0], e[1]);
        dc.LineTo(e[2], e[3]);
    }

    // Titles of the three quantities.
    const std::string um = g_bOrientalWindows ? "um" : "\xC2\xB5m";
    std::string xT = "X", xU = um, yT = "Y", yU = um, zT, zU;
    switch (m_nProbeQuantity) {
    case 0:
        if (m_nProbeSubQuantity == 0) zT = "Current", zU = "A";
        else if (m_nProbeSubQuantity == 1) zT = "Distance", zU = um;
        else if (m_nProbeSubQuantity == 2) zT = "Impedance", zU = "Ohm";
        break;
    case 1: zT = "Potential", zU = "V"; break;
    case 2: zT = "Height", zU = um; break;
    case 3: {
        static const char* const kTitles[] = {"Log Z", "Phase", "Z", "Z'", "Z\""};
        static const char* const kUnits[] = {"Ohm", "deg", "Ohm", "Ohm", "Ohm"};
        // Guards the five-entry tables; other values leave title and unit empty.
        if (m_nImpedanceQuantity >= 0 && m_nImpedanceQuantity <= 4)
            zT = kTitles[m_nImpedanceQuantity], zU = kUnits[m_nImpedanceQuantity];
        break;
    }
    default: break;
    }
    if (m_bUserXTitle) xT = m_strUserXTitle, xU = m_strUserXUnit;
    if (m_bUserYTitle) yT = m_strUserYTitle, yU = m_strUserYUnit;
    if (m_bUserZTitle) zT = m_strUserZTitle, zU = m_strUserZUnit;
    m_strZTitle = zT;
    m_strZUnit = zU;

    // The shorter axis is stretched from zero to the longer one's width.
    double wx = static_cast<double>(m_fXMax) - m_fXMin, wy = static_cast<double>(m_fYMax) - m_fYMin;
    // Only a range that touches zero is stretched: with X 0..10, Y 0..4 becomes 0..10 and Y -4..0
    // becomes -10..0, but Y 1..4 stays.
    if (wx > wy) {
        if (m_fYMin == 0) m_fYMax = static_cast<float>(wx);
        if (m_fYMax == 0) m_fYMin = static_cast<float>(-wx);
    } else if (wy > wx) {
        if (m_fXMin == 0) m_fXMax = static_cast<float>(wy);
        if (m_fXMax == 0) m_fXMin = static_cast<float>(-wy);
    }
    float zLo = m_fZMin, zHi = m_fZMax;
    // Swaps local copies only, so m_fZMin and m_fZMax keep their order.
    if (m_bReverseZ) std::swap(zLo, zHi);
    const float x0 = m_fXMin, x1 = m_fXMax, y0 = m_fYMin, y1 = m_fYMax;
    float box[6];
    switch (m_nPlotMode) {
    // The pairs hold the values at left and right, back and front, bottom and top. Mode 3 reverses
    // X and Y, which shows the surface from the opposite side.
    case 3: box[0] = x1, box[1] = x0, box[2] = y1, box[3] = y0, box[4] = zLo, box[5] = zHi; break;
    case 4: box[0] = y0, box[1] = y1, box[2] = x1, box[3] = x0, box[4] = zLo, box[5] = zHi; break;
    case 5: box[0] = y1, box[1] = y0, box[2] = x0, box[3] = x1, box[4] = zLo, box[5] = zHi; break;
    case 6: box[0] = x0, box[1] = x1, box[2] = zLo, box[3] = zHi, box[4] = y1, box[5] = y0; break;
    case 7: box[0] = x0, box[1] = x1, box[2] = zHi, box[3] = zLo, box[4] = y0, box[5] = y1; break;
    default: box[0] = x0, box[1] = x1, box[2] = y0, box[3] = y1, box[4] = zLo, box[5] = zHi; break;
    }
    for (int k = 0; k < 6; ++k) m_afBox[k] = box[k];
    std::string hT, dT, vT;
    ObliqueTitles(hT, dT, vT, xT + m_strSeparator + xU, yT + m_strSeparator + yU,
                  zT + m_strSeparator + zU);

    // Ticks and labels along the three axes.
    dc.SelectPen(m_penTick);
    dc.SetTextColor(m_crText);
    dc.SelectFont(m_fontLabel);
    TEXTMETRIC tm = dc.GetTextMetrics();
    int h = tm.tmHeight + tm.tmExternalLeading;
    // The label font's width places the vertical and depth titles clear of the labels.
    if (tm.tmAveCharWidth >= 11) m_nLabelCharWidth = tm.tmAveCharWidth;
    if (tm.tmHeight >= 11) m_nLabelHeight = tm.tmHeight;
    auto value = [&](int axis, int i) {
        double lo = m_afBox[2 * axis], hi = m_afBox[2 * axis + 1];
        return static_cast<float>(lo + i * (hi - lo) / 20);
    };
    for (int i = 0; i <= 20; ++i) {
        // Every fourth of the 21 ticks is long and labelled, giving six labels per axis.
        bool major = i % 4 == 0;
        int len = major ? 100 : 50;
        int x = f.left + (f.right - f.left) * i / 20;
        dc.MoveTo(x, f.bottom);
        dc.LineTo(x, f.bottom - len);
        if (major) {
            dc.SetTextAlign(TA_CENTER | TA_TOP);
            dc.TextOut(x, f.bottom - 200, FormatNumber(value(0, i)));
        }
        // The depth ticks run from the back right corner at i = 0 to the front right corner at i =
        // 20, matching the back-to-front order of the box.
        x = b.right - (b.left - f.left) * i / 20;
        int y = b.bottom - (b.bottom - f.bottom) * i / 20;
        dc.MoveTo(x, y);
        dc.LineTo(x + len, y);
        if (major) {
            dc.SetTextAlign(TA_LEFT | TA_TOP);
            dc.TextOut(x + 2 * len, y + h / 2, FormatNumber(value(1, i)));
        }
        y = f.bottom + (f.top - f.bottom) * i / 20;
        dc.MoveTo(f.left - len, y);
        dc.LineTo(f.left, y);
        if (major) {
            float v = value(2, i);
            dc.SetTextAlign(TA_RIGHT | TA_TOP);
            dc.TextOut(f.left - 2 * len, y + h / 2, FormatNumber(m_bNegateCurrent ? -v : v));
        }
    }

    // Titles.
    dc.SetTextColor(m_crTitle);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.SelectFont(m_fontTitleRotated);
    DrawVerticalTitle(dc, vT, m_nProbeSubQuantity == 1 ? 6 : 9);
    int cw2, th2; // the depth title sits half a title height above the depth edge
    RotatedTitleMetrics(dc, cw2, th2);
    dc.SelectPen(m_penTitle);
    dc.SetTextAlign(TA_CENTER | TA_TOP);
    dc.SelectFont(m_fontTitle);
    dc.TextOut((f.left + f.right) / 2, f.bottom - 1000, hT);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    // Starts at the middle of the lower right depth edge and moves 15 label characters to the
    // right.
    dc.TextOut(b.right + 15 * m_nLabelCharWidth - (b.left - f.left) / 2,
               b.bottom + th2 / 2 - (b.bottom - f.bottom) / 2, dT);

    m_nSymbol = 0;
    m_nSymbolSize = 0;
    SelectSymbol(dc);
    FinishText(dc, false);
}

// Places a point by its fractions along the box, where t = 0 is the back face and t = 1 the front.
// With a front face of 2000..7000 both ways and a back face of 4500..9500, h and d halfway and v
// at the bottom give (5750, 3250).
void CGraph::ProjectObliquePoint(float h, float d, float v)
{
    const GraphRect& f = m_rcPlot;
    const GraphRect& b = m_rcBack;
    double t = Along(d, m_afBox[2], m_afBox[3]);
    double x =
        b.left + Along(h, m_afBox[0], m_afBox[1]) * (b.right - b.left) - t * (b.left - f.left);
    double y = Along(v, m_afBox[4], m_afBox[5]) * (f.top - f.bottom) + b.bottom -
               t * (b.bottom - f.bottom);
    m_ptProjected = POINT{TruncFiniteOrZero(x), TruncFiniteOrZero(y)};
}

// Draws one profile from m_afLine. With direction 0 the points advance along X and index fixes Y;
// otherwise the roles are exchanged.
void CGraph::DrawObliqueLine(DC& dc, int index, int direction, int count)
{
    if (m_nPlotMode < 2 || m_nPlotMode > 7) return;
    if (count > 512) count = 512;
    // Coordinates start at zero and take the sign of the scan: step 0.5 with a negative m_fImageX
    // puts point 3 at -1.5.
    float sx = m_fImageX > 0 ? m_fImageStep : -m_fImageStep;
    float sy = m_fImageY > 0 ? m_fImageStep : -m_fImageStep;
    for (int p = 0; p < count; ++p) {
        float X = direction == 0 ? static_cast<float>(p) * sx : static_cast<float>(index) * sx;
        float Y = direction == 0 ? static_cast<float>(index) * sy : static_cast<float>(p) * sy;
        float v = m_afLine[p];
        // The data value goes to the vertical direction in modes 2 to 5 and to the depth in modes
        // 6 and 7, as the box expects.
        if (m_nPlotMode <= 3) ProjectObliquePoint(X, Y, v);
        else if (m_nPlotMode <= 5) ProjectObliquePoint(Y, X, v);
        else ProjectObliquePoint(X, v, Y);
        if (p == 0) dc.MoveTo(m_ptProjected.x, m_ptProjected.y);
        else dc.LineTo(m_ptProjected.x, m_ptProjected.y);
    }
}
