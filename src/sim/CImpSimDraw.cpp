// CImpSim: drawing the circuit on a surface: terminals, element symbols with their labels,
// wires with junction dots, the wire being drawn, canvas messages and the fit status lines.
// The surface maps the circuit square explicitly (y up); text stays upright.
#include "sim/CImpSim.h"

#include "platform/DrawSurface.h"
#include "platform/NumericCast.h"
#include "platform/Ticks.h"
#include "sim/CircuitElements.h"
#include "sim/CircuitFit.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Thin black pen for symbols, wires and the wire being drawn; the heavier kPenBold is for
// terminals, connector marks and junction dots, and kPenSelect for the selected element or wire.
const vnk::Pen kPenDraw = vnk::MakePen(vnk::PS_SOLID, 1, vnk::RGB(0, 0, 0));
const vnk::Pen kPenBold = vnk::MakePen(vnk::PS_SOLID, 32, vnk::RGB(0, 0, 0));
const vnk::Pen kPenSelect = vnk::MakePen(vnk::PS_SOLID, 16, vnk::RGB(255, 0, 0));
constexpr vnk::COLORREF kBlue = vnk::RGB(0, 0, 255);
constexpr vnk::COLORREF kRed = vnk::RGB(255, 0, 0);
constexpr vnk::COLORREF kFixedValue = vnk::RGB(127, 0, 0);
constexpr vnk::COLORREF kDarkRed = vnk::RGB(190, 0, 0);

void Line(vnk::DrawSurface& dc, int x0, int y0, int x1, int y1)
{
    dc.MoveTo(x0, y0);
    dc.LineTo(x1, y1);
}

// Draws only the closed body, from x + 50 to x + 350 and c units above and below the axis; the
// leads out to the connectors are the caller's.
void Box(vnk::DrawSurface& dc, int x, int y, int c)
{
    dc.MoveTo(x + 50, y + c);
    dc.LineTo(x + 350, y + c);
    dc.LineTo(x + 350, y - c);
    dc.LineTo(x + 50, y - c);
    dc.LineTo(x + 50, y + c);
}

// Draws with whatever pen and text colour are selected, so the caller sets both first. (x, y) is
// the left connector and s stretches heights only: widths stay the same at any aspect. A type
// without a case of its own gets the box, with an empty label unless the inner switch names one.
void DrawSymbol(vnk::DrawSurface& dc, int type, int x, int y, double s)
{
    using namespace circuit;
    // clang-format off
    switch (type) {
    case CET_RESISTOR: {
        dc.MoveTo(x, y);
        dc.LineTo(x + 102, y);
        int c = vnk::TruncUnchecked(64 * s);
        // Six peaks 32 units apart, from x + 120 to x + 280, flip sides by negating c; with s = 1
        // they lie 64 units above and below the axis in turn.
        for (int i = 0; i < 6; ++i) {
            dc.LineTo(x + 120 + 32 * i, y + c);
            c = -c;
        }
        dc.LineTo(x + 300, y);
        dc.LineTo(x + 402, y);
        break;
    }
    case CET_CAPACITOR: {
        Line(dc, x, y, x + 170, y);
        Line(dc, x + 230, y, x + 400, y);
        const int c = vnk::TruncUnchecked(64 * s + 1);
        // Each plate is three vertical strokes five units apart, which makes it look thick while
        // keeping the thin or selection pen.
        for (int px : {165, 170, 175, 225, 230, 235}) Line(dc, x + px, y - c, x + px, y + c);
        break;
    }
    case CET_INDUCTOR: {
        const int top = y - vnk::TruncUnchecked(48 * s), bottom = y + vnk::TruncUnchecked(48 * s);
        Line(dc, x, y, x + 70, y);
        Line(dc, x + 70, y, x + 70, y + vnk::TruncUnchecked(20 * s));
        // Three loops as upper half arcs.
        for (int xi : {x + 70, x + 166, x + 262}) {
            const int steps = 12;
            // Each arc is twelve chords drawn right to left, from angle 0 at xi + 96 to pi at xi.
            // The loops start 96 units apart, so they meet, and the last ends at x + 358 where the
            // right lead begins. The height is half of bottom - top, about 48 * s.
            dc.MoveTo(xi + 96, y);
            for (int k = 1; k <= steps; ++k) {
                const double a = 3.14159265358979 * k / steps;
                dc.LineTo(xi + 48 + vnk::TruncUnchecked(48 * std::cos(a)), y + vnk::TruncUnchecked((bottom - top) / 2.0 * std::sin(a)));
            }
        }
        Line(dc, x + 358, y, x + 422, y);
        break;
    }
    default: {
        const int c = vnk::TruncUnchecked(80 * s);
        Box(dc, x, y, c);
        Line(dc, x, y, x + 50, y);
        const bool plainBox = type == CET_WARBURG || type == CET_CPE;
        Line(dc, x + (plainBox ? 350 : 360), y, x + 400, y);
        const char* label = "";
        int lx = x + 120;
        // Text hangs down from its y (TA_TOP) and y grows upwards, so the label starts just under
        // the box's upper edge: with s = 1, c is 80 and ly is y + 70.
        int ly = y + c - c / 8;
        switch (type) {
        case CET_WARBURG: label = "W", lx = x + 160, ly = y + c - vnk::TruncUnchecked(10 * s); break;
        case CET_CPE: label = "Q", lx = x + 160; break;
        case CET_COLE_COLE: label = "C C"; break;
        case CET_COLE_DAVIDSON: label = "C D"; break;
        case CET_OPEN_FLD: label = "OFD", lx = x + 100; break;
        case CET_FLD: label = "F D"; break;
        case CET_GERISCHER: label = "G I"; break;
        default: break;
        }
        dc.TextOut(lx, ly, label);
        break;
    }
    }
    // clang-format on
}

// Two concentric rings of radius 40 and 20; the vertical radius is multiplied by asp to match the
// stretched symbols. The bold pen stays selected afterwards.
void DrawMarker(vnk::DrawSurface& dc, int x, int y, double asp)
{
    dc.SelectPen(kPenBold);
    dc.Ellipse(x - 40, y + vnk::TruncUnchecked(40 * asp), x + 40,
               y - vnk::TruncUnchecked(40 * asp));
    dc.Ellipse(x - 20, y + vnk::TruncUnchecked(20 * asp), x + 20,
               y - vnk::TruncUnchecked(20 * asp));
}

} // namespace

// Four significant digits without the padding of the fixed-width format. The limits go by
// magnitude, so a huge negative value also reads "Great", without its sign.
std::string CImpSim::FormatValue(float v)
{
    const double a = std::fabs(double(v));
    if (a < 9e-21) return "0";
    if (a > 9e21) return "Great";
    char text[40];
    std::snprintf(text, sizeof text, "%10.4g", double(v));
    const char* p = text;
    while (*p == ' ') ++p;
    return p;
}

// Shortens the exponent in place: "1e+06" becomes "1e6" and "1.5e-05" becomes "1.5e-5", while the
// zero in "e10" stays because it follows a digit. The result is the new length, except for short
// texts: 1 for an empty one and 2 for a single character, so that half of it, as the label width
// uses it, still counts a one-digit value.
int CImpSim::TrimExponent(std::string& text)
{
    if (text.empty()) return 1;
    if (text.size() == 1) return 2;
    std::string out = text.substr(0, 2);
    for (size_t i = 2; i < text.size(); ++i) {
        const char c = text[i];
        const char prev = out.back();
        if (c == '+' && prev == 'e') continue;
        if (c == '0' &&
            (prev == 'e' || (prev == '-' && out.size() >= 2 && out[out.size() - 2] == 'e')))
            continue;
        out.push_back(c);
    }
    text = out;
    return static_cast<int>(text.size());
}

// Has to run before anything is drawn: the mapping, font, character sizes and terminal positions
// used by the other drawing methods are set here.
void CImpSim::PrepareView(vnk::DrawSurface& dc)
{
    // On paper the circuit fills the printable width, at the page's proportions.
    if (m_bPrinting && m_nPrintResolution > 0 && m_nPrintWidthMm > 0 && m_nPrintHeightMm > 0) {
        vnk::RECT& rc = m_rcWindow;
        const int R = m_nPrintResolution;
        // The page height in pixels follows from its width and the paper's proportions: 4800
        // pixels on 210 x 297 mm give 6788. The product is formed in 64 bits so that it cannot
        // overflow.
        const int V = static_cast<int>(int64_t(R) * m_nPrintHeightMm / m_nPrintWidthMm);
        const double sx = double(R) / std::max(1, rc.right - rc.left);
        const double sy = double(V) / std::max(1, rc.bottom - rc.top);
        // The rectangle is overwritten with its size on paper, so the view must set it again
        // before the next screen paint.
        rc.left = vnk::TruncUnchecked(rc.left * sx);
        rc.right = vnk::TruncUnchecked(rc.right * sx);
        rc.top = vnk::TruncUnchecked(rc.top * sy);
        rc.bottom = vnk::TruncUnchecked(rc.bottom * sy);
    }
    PrepareScales();
    // At least 1, so that an empty window never gives the mapping a zero extent.
    const int width = std::max(1, m_rcWindow.right - m_rcWindow.left);
    const int height = std::max(1, m_rcWindow.bottom - m_rcWindow.top);
    vnk::LOGFONT lf;
    // A negative height asks for the character height rather than the cell height. It moves in
    // steps of ten: an aspect of 1.27 gives -120.
    lf.lfHeight = -10 * vnk::TruncUnchecked(m_fAspect * 10.0);
    lf.lfWeight = 400;
    std::strncpy(lf.lfFaceName, "Arial Narrow", vnk::LF_FACESIZE - 1);
    vnk::SetPageMapping(dc, width, height);
    vnk::SelectFontIntoDC(dc, vnk::MakeFont(lf));
    dc.SetTextColor(kBlue);
    dc.SetTextAlign(vnk::TA_LEFT | vnk::TA_TOP);
    // Read only after the font is selected, since the metrics are those of the current font.
    const vnk::TEXTMETRIC tm = dc.GetTextMetrics();
    m_nCharWidth = std::max(1, tm.tmMaxCharWidth); // labels are centred on the widest glyph
    const int fontHeight = std::abs(lf.lfHeight);
    m_nLineHeight = fontHeight * 5 / 4 + vnk::TruncUnchecked(m_fAspect * 64.0);
    PlaceTerminals();
}

// Later steps paint over earlier ones: elements, wires, connector marks, the wire being drawn, the
// symbol to insert, the message, the status. Painting also touches the object's state: terminals
// are placed again, shorted flags refreshed, redundant wires removed and an expired message
// cleared. The result is 1 even without a surface.
int CImpSim::Draw(vnk::DrawSurface* pDC)
{
    if (!pDC) return 1;
    vnk::DrawSurface& dc = *pDC;
    PrepareView(dc);
    DrawElements(dc);
    DrawWires(dc);
    const double asp = m_fAspect;
    // Connector marks under the mouse and the wire being drawn.
    auto mark = [&](int from, int to) {
        if (from == 1) DrawMarker(dc, m_elements[1].x + 108, m_elements[1].y, asp);
        else if (from >= 3 && from <= m_nNodes)
            DrawMarker(dc, m_elements[from].x + 408, m_elements[from].y, asp);
        if (to == 2) DrawMarker(dc, m_elements[2].x - 200, m_elements[2].y, asp);
        else if (to >= 3 && to <= m_nNodes)
            DrawMarker(dc, m_elements[to].x - 8, m_elements[to].y, asp);
    };
    mark(m_nHoverFrom, m_nHoverTo);
    // The new wire leaves its connector with a horizontal stub of 150 units, to the right from an
    // output and to the left from an input, then runs straight to the mouse. If both ends are set,
    // m_nLinkFrom decides.
    if (m_nLinkFrom || m_nLinkTo) {
        dc.SelectPen(kPenDraw);
        int sx = 0, sy = 0;
        if (m_nLinkFrom) {
            const Element& e = m_elements[m_nLinkFrom];
            sx = m_nLinkFrom == 1 ? e.x + 50 : e.x + 400;
            sy = e.y;
            Line(dc, sx, sy, sx + 150, sy);
            sx += 150;
        } else {
            const Element& e = m_elements[m_nLinkTo];
            sx = e.x;
            sy = e.y;
            Line(dc, sx, sy, sx - 150, sy);
            sx -= 150;
        }
        Line(dc, sx, sy, m_ptMouse.x, m_ptMouse.y);
    }
    // The element about to be inserted follows the mouse.
    if (circuit::IsInsertCode(m_nCommand)) {
        dc.SelectPen(kPenDraw);
        // Symbols are 400 units wide, so the offset of 200 centres this one on the mouse
        // horizontally.
        DrawSymbol(dc, circuit::TypeOfInsertCode(m_nCommand), m_ptMouse.x - 200, m_ptMouse.y - 100,
                   asp);
    }
    if (!m_strCanvasMessage.empty()) {
        // The signed difference keeps working when the tick counter wraps: now 0xFFFFFFF0 and a
        // limit of 0x10 give -32, so the message still shows. Expiry is noticed only during a
        // paint.
        if (int32_t(vnk::GetTickCount() - m_dwCanvasMessageUntil) < 0) {
            dc.SetTextColor(m_crCanvasMessage);
            dc.TextOut(m_ptCanvasMessage.x, m_ptCanvasMessage.y, m_strCanvasMessage);
        } else {
            m_strCanvasMessage.clear();
        }
    }
    DrawStatus(dc);
    dc.SelectPen(kPenDraw);
    return 1;
}

void CImpSim::DrawElements(vnk::DrawSurface& dc)
{
    // While a fit runs, the flags of the last detection stay in use, here and in DrawStatus.
    if (!IsFitRunning()) DetectShortedElements();
    const double asp = m_fAspect;
    dc.SelectPen(kPenBold);
    // The left terminal's x (300) is the centre of its ellipse, whereas the right one's (9600) is
    // its left edge, where wires arrive.
    dc.Ellipse(250, 5000 + vnk::TruncUnchecked(50 * asp), 350,
               5000 - vnk::TruncUnchecked(50 * asp));
    dc.Ellipse(9600, 5000 + vnk::TruncUnchecked(50 * asp), 9700,
               5000 - vnk::TruncUnchecked(50 * asp));
    for (int i = 3; i <= m_nNodes; ++i) {
        const Element& e = m_elements[i];
        // The element being dragged is drawn where the mouse has it; it settles on release.
        const vnk::POINT at = i == m_nDragElement ? m_ptDragNow : vnk::POINT{e.x, e.y};
        if (m_abShorted[i]) {
            dc.SetTextColor(kRed);
            dc.TextOut(at.x, at.y - m_nLineHeight / 4, "shorted!");
        }
        const bool selected = i == m_nSelElement;
        dc.SelectPen(selected ? kPenSelect : kPenDraw);
        // Set before DrawSymbol because the letters inside a box take the current text colour.
        dc.SetTextColor(selected ? kRed : vnk::RGB(0, 0, 0));
        DrawSymbol(dc, e.nType, at.x, at.y, asp);
        // The label: name and values above the symbol.
        const std::string name(e.szName, strnlen(e.szName, sizeof e.szName));
        std::vector<std::string> values;
        // The label's width is estimated in widest glyphs: a full one per name character, half a
        // one per value character. "R1" with "100" gives 2 + 3 / 2 = 3, so the text starts one and
        // a half glyphs left of the symbol's middle.
        int length = static_cast<int>(name.size());
        for (int k = 0; k < e.nParams && k < circuit::kMaxParams; ++k) {
            std::string v = FormatValue(e.fParam[k]);
            length += TrimExponent(v) / 2;
            values.push_back(v);
        }
        int X = at.x + 200 - length * m_nCharWidth / 2;
        const int Y = at.y + m_nLineHeight +
                      vnk::TruncUnchecked(asp * (m_nLineHeight * (m_bPrinting ? 0.2 : 0.05)));
        // Opaque text blanks what lies behind it; the wires are drawn later and so stay visible
        // across a label.
        dc.SetBkMode(vnk::OPAQUE);
        dc.SetTextColor(kBlue);
        dc.TextOut(X, Y, name);
        X += m_nCharWidth / 2 + static_cast<int>(name.size()) * (m_nCharWidth * 3 / 5);
        for (size_t k = 0; k < values.size(); ++k) {
            dc.SetTextColor(e.bFixed[k] ? kFixedValue : kBlue);
            dc.TextOut(X, Y, values[k]);
            X += (m_nCharWidth / 2) * static_cast<int>(values[k].size() + 1);
        }
    }
    dc.SelectPen(kPenDraw);
}

void CImpSim::DrawWires(vnk::DrawSurface& dc)
{
    // Comes before the loop so that a wire it drops is not drawn.
    RemoveRedundantWires();
    for (int w = 1; w <= m_nWires; ++w) {
        const Wire& r = m_wires[w];
        dc.SelectPen(w == m_nSelWire ? kPenSelect : kPenDraw);
        // A wire runs from pt[0] through corners pt[1] to pt[nCorners] and ends in the fixed slot
        // pt[20]; without corners it is one straight line.
        dc.MoveTo(r.pt[0].x, r.pt[0].y);
        for (int k = 1; k <= std::min(r.nCorners, circuit::kMaxCorners); ++k)
            dc.LineTo(r.pt[k].x, r.pt[k].y);
        dc.LineTo(r.pt[20].x, r.pt[20].y);
    }
    DrawJunctionDots(dc);
}

// Compares the corners of each ordered pair of wires. Both orders are needed because a corner of
// wire i is tested against the runs of wire j, not the reverse. The ends pt[0] and pt[20] take no
// part.
void CImpSim::DrawJunctionDots(vnk::DrawSurface& dc)
{
    const int d = vnk::TruncUnchecked(1.5 * m_fScaleX), e = vnk::TruncUnchecked(1.5 * m_fScaleY),
              grid = vnk::TruncUnchecked(m_fScaleX);
    // Strictly inside, in either direction: a point level with an end of the run does not count.
    auto between = [](int v, int p, int q) { return (v > p && v < q) || (v < p && v > q); };
    auto dot = [&](int x, int y) {
        dc.SelectPen(kPenBold);
        dc.Ellipse(x - d, y + e, x + d, y - e);
    };
    for (int i = 1; i <= m_nWires; ++i) {
        const Wire& wi = m_wires[i];
        const int ni = std::min(wi.nCorners, circuit::kMaxCorners);
        for (int j = 1; j <= m_nWires; ++j) {
            const Wire& wj = m_wires[j];
            if (i == j) continue;
            // Wires that share no end merely cross, and a dot there would show a connection that
            // does not exist.
            if (wi.nEndA != wj.nEndA && wi.nEndA != wj.nEndB && wi.nEndB != wj.nEndA &&
                wi.nEndB != wj.nEndB)
                continue;
            const int nj = std::min(wj.nCorners, circuit::kMaxCorners);
            for (int k = 1; k <= ni; ++k) {
                const int px = wi.pt[k].x, py = wi.pt[k].y;
                for (int l = 1; l <= nj; ++l) {
                    const int qx = wj.pt[l].x, qy = wj.pt[l].y;
                    const bool sameX = std::abs(px - qx) < 15, sameY = std::abs(py - qy) < 15;
                    if (sameX && sameY) {
                        // Coinciding corners: a dot where one wire turns off the other's line.
                        circuit::CircuitPoint a{0, 0}, b{0, 0};
                        // a and b are the corners next to the shared one, taken only at the first
                        // or last corner of each wire. Zero means no neighbour, so an inner corner
                        // or a wire with a single corner is skipped below.
                        if (k == 1 && ni >= 2) a = wi.pt[2];
                        if (k == ni && k >= 2) a = wi.pt[k - 1];
                        if (l == nj && l >= 2) b = wj.pt[l - 1];
                        if (l == 1 && nj >= 2) b = wj.pt[2];
                        if (!a.x || !a.y || !b.x || !b.y) continue;
                        // Dots appear in two arrangements: the neighbours lie on opposite sides of
                        // one vertical, or one lies level with the corner and more than a grid
                        // step away while the other is straight above or below. For a corner at
                        // (3000, 4000), neighbours (3000, 5000) and (3000, 3000) fit the first.
                        if ((a.x == b.x && between(py, a.y, b.y)) ||
                            (py != b.y && std::abs(px - a.x) > grid && py == a.y && px == b.x) ||
                            (py != a.y && std::abs(px - b.x) > grid && py == b.y && px == a.x))
                            dot(px, py);
                    } else if (l >= 2 && sameX) {
                        // A corner lying on the other wire's vertical run.
                        const auto& prev = wj.pt[l - 1];
                        // The run must be exactly vertical, but the corner may be up to 14 units
                        // beside it: (3010, 4000) gets a dot on a run from (3000, 3000) to (3000,
                        // 5000).
                        if (prev.x == qx && between(py, prev.y, qy)) dot(px, py);
                    } else if (l >= 2 && sameY) {
                        const auto& prev = wj.pt[l - 1];
                        if (prev.y == qy && between(px, prev.x, qx)) dot(px, py);
                    }
                }
            }
        }
    }
    dc.SelectPen(kPenDraw);
}

void CImpSim::DrawStatus(vnk::DrawSurface& dc)
{
    if (!m_bShowFitStatus) return;
    // Starts at 2 for the terminals, which have nothing to fit. With four nodes, one element
    // without free values and one shorted, the count reaches 4 and the notice below appears; it
    // also does for a circuit with no elements.
    int fixedNodes = 2;
    for (int i = 3; i <= m_nNodes; ++i)
        if (m_elements[i].nFree < 1 || m_abShorted[i]) ++fixedNodes;
    dc.SetTextColor(kRed);
    char text[80];
    std::snprintf(text, sizeof text, "Error = %10.4g     ", double(m_fFitError));
    std::string s = text;
    TrimExponent(s);
    dc.TextOut(1000, 9500, s);
    // The time is kept in milliseconds: 2500 shows as 2.5 sec.
    std::snprintf(text, sizeof text, "Time = %.1f sec     ", m_dwFitTime / 1000.0);
    dc.TextOut(3500, 9500, text);
    if (fixedNodes >= m_nNodes) {
        dc.SetTextColor(kDarkRed);
        dc.TextOut(3000, 9500, "All parameter be fixed .....");
    }
    dc.SetTextColor(kBlue);
}
