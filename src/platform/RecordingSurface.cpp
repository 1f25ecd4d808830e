/*
 * Appends one DrawOp to a list for each drawing call, in call order, with the drawing state of
 * that moment. The drawing methods go through Add() and then fill in their own points, text or
 * colour. Text sizes are computed from the font's pixel size and the current scale, so no glyphs
 * are measured.
 */
#include "platform/RecordingSurface.h"

#include <cmath>

namespace vnk {

RecordingSurface::RecordingSurface(int width, int height) { SetPageMapping(*this, width, height); }

// The state is stored by value, so later pen or font changes leave recorded entries as they were.
// The returned reference points into m_ops and holds only until the next Add() or Clear(), because
// growth can move the elements.
DrawOp& RecordingSurface::Add(DrawOp::Kind kind)
{
    DrawOp op;
    op.kind = kind;
    op.pen = CurrentPen();
    op.brush = CurrentBrush();
    op.font = CurrentFont();
    op.color = GetTextColor();
    op.align = GetTextAlign();
    op.fillMode = GetPolyFillMode();
    op.rop2 = GetROP2();
    m_ops.push_back(std::move(op));
    return m_ops.back();
}

void RecordingSurface::DrawLine(POINT from, POINT to) { Add(DrawOp::Line).pts = {from, to}; }

void RecordingSurface::Polyline(const POINT* pts, int count)
{
    // An empty point list leaves no entry at all.
    if (count > 0) Add(DrawOp::Polyline).pts.assign(pts, pts + count);
}

void RecordingSurface::Polygon(const POINT* pts, int count)
{
    if (count > 0) Add(DrawOp::Polygon).pts.assign(pts, pts + count);
}

void RecordingSurface::Rectangle(int left, int top, int right, int bottom)
{
    // Corners are kept as passed, without swapping, so a reversed rectangle shows up reversed in
    // the list.
    Add(DrawOp::Rectangle).pts = {POINT{left, top}, POINT{right, bottom}};
}

void RecordingSurface::Ellipse(int left, int top, int right, int bottom)
{
    Add(DrawOp::Ellipse).pts = {POINT{left, top}, POINT{right, bottom}};
}

void RecordingSurface::Arc(int left, int top, int right, int bottom)
{
    Add(DrawOp::Arc).pts = {POINT{left, top}, POINT{right, bottom}};
}

void RecordingSurface::FillRect(const RECT& rc, const Brush& brush)
{
    DrawOp& op = Add(DrawOp::Fill);
    op.pts = {POINT{rc.left, rc.top}, POINT{rc.right, rc.bottom}};
    // Replaces the selected brush that Add() recorded, as a fill uses the one passed in.
    op.brush = brush;
}

void RecordingSurface::SetPixel(int x, int y, COLORREF color)
{
    DrawOp& op = Add(DrawOp::Pixel);
    op.pts = {POINT{x, y}};
    op.color = color;
}

void RecordingSurface::TextOut(int x, int y, const std::string& text)
{
    DrawOp& op = Add(DrawOp::Text);
    op.pts = {POINT{x, y}};
    op.text = text;
}

SIZE RecordingSurface::GetTextExtent(const std::string& text)
{
    const LOGFONT& lf = CurrentFont().lf;
    // Width counts bytes, so a character encoded in several bytes is as wide as that many letters.
    // Dividing by the scale turns pixels into logical units: 5 bytes at 8 pixels with a scale of
    // 0.5 give 80. The absolute value keeps sizes positive when an axis is flipped.
    double w = FontPixelWidth(lf) * static_cast<double>(text.size());
    double h = FontPixelHeight(lf) * 1.2;
    return SIZE{static_cast<int32_t>(std::lround(w / std::fabs(ScaleX()))),
                static_cast<int32_t>(std::lround(h / std::fabs(ScaleY())))};
}

TEXTMETRIC RecordingSurface::GetTextMetrics()
{
    const LOGFONT& lf = CurrentFont().lf;
    double h = FontPixelHeight(lf);
    double sy = std::fabs(ScaleY());
    TEXTMETRIC tm;
    tm.tmHeight = static_cast<int32_t>(std::lround(h * 1.2 / sy));
    tm.tmAscent = static_cast<int32_t>(std::lround(h * 0.95 / sy));
    // Taken as a difference so that ascent and descent add up to the height despite rounding: a
    // pixel height of 20 at scale 1 gives 24, 19 and 5.
    tm.tmDescent = tm.tmHeight - tm.tmAscent;
    tm.tmExternalLeading = 0;
    tm.tmAveCharWidth = static_cast<int32_t>(std::lround(FontPixelWidth(lf) / std::fabs(ScaleX())));
    // The widest glyph ("W", "M") of a proportional face: about twice the average.
    tm.tmMaxCharWidth =
        static_cast<int32_t>(std::lround(2 * FontPixelWidth(lf) / std::fabs(ScaleX())));
    return tm;
}

// Returns copies in drawing order, which outlive Clear(), unlike the reference from Ops().
std::vector<DrawOp> RecordingSurface::OpsOf(DrawOp::Kind kind) const
{
    std::vector<DrawOp> out;
    for (const DrawOp& op : m_ops)
        if (op.kind == kind) out.push_back(op);
    return out;
}

std::vector<std::string> RecordingSurface::Texts() const
{
    std::vector<std::string> out;
    for (const DrawOp& op : m_ops)
        if (op.kind == DrawOp::Text) out.push_back(op.text);
    return out;
}

} // namespace vnk
