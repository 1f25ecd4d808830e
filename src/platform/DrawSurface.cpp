/*
 * Keeps the state of a drawing context and derives from it the scale that maps logical to device
 * units. Changes of mode or extent go through UpdateScale, while origin changes only advance the
 * mapping version. The setters return the old value, so a caller can restore it after drawing.
 */
#include "platform/DrawSurface.h"

#include <cmath>
#include <utility>

namespace vnk {

DrawSurface::~DrawSurface() = default;

int DrawSurface::SetMapMode(int mode)
{
    const int old = std::exchange(m_mapMode, mode);
    UpdateScale();
    return old;
}

SIZE DrawSurface::SetWindowExt(int cx, int cy)
{
    const SIZE old = std::exchange(m_winExt, SIZE{cx, cy});
    UpdateScale();
    return old;
}

POINT DrawSurface::SetWindowOrg(int x, int y)
{
    // The scale does not depend on the origin, but points already mapped do, so the version must
    // still advance.
    ++m_mappingVersion;
    return std::exchange(m_winOrg, POINT{x, y});
}

SIZE DrawSurface::SetViewportExt(int cx, int cy)
{
    const SIZE old = std::exchange(m_vpExt, SIZE{cx, cy});
    UpdateScale();
    return old;
}

POINT DrawSurface::SetViewportOrg(int x, int y)
{
    ++m_mappingVersion;
    return std::exchange(m_vpOrg, POINT{x, y});
}

void DrawSurface::LinesThrough(const POINT* pts, int count)
{
    for (int i = 0; i < count; ++i) LineTo(pts[i].x, pts[i].y);
}

void DrawSurface::UpdateScale()
{
    ++m_mappingVersion;
    const bool scaled = m_mapMode == MM_ANISOTROPIC;
    // A zero window extent gives scale 1 instead of a division by zero. The cast keeps the
    // fraction: 600 / 10000 would be 0 in integers.
    m_scaleX = scaled && m_winExt.cx != 0 ? static_cast<double>(m_vpExt.cx) / m_winExt.cx : 1.0;
    m_scaleY = scaled && m_winExt.cy != 0 ? static_cast<double>(m_vpExt.cy) / m_winExt.cy : 1.0;
}

Pen DrawSurface::SelectPen(const Pen& pen)
{
    Pen old = m_pen;
    if (pen.created) m_pen = pen;
    return old;
}

Brush DrawSurface::SelectBrush(const Brush& brush)
{
    Brush old = m_brush;
    if (brush.created) m_brush = brush;
    return old;
}

Font DrawSurface::SelectFont(const Font& font)
{
    Font old = m_font;
    if (font.created) m_font = font;
    return old;
}

COLORREF DrawSurface::SetTextColor(COLORREF c) { return std::exchange(m_textColor, c); }
COLORREF DrawSurface::SetBkColor(COLORREF c) { return std::exchange(m_bkColor, c); }
int DrawSurface::SetBkMode(int mode) { return std::exchange(m_bkMode, mode); }
unsigned DrawSurface::SetTextAlign(unsigned align) { return std::exchange(m_textAlign, align); }
int DrawSurface::SetPolyFillMode(int mode) { return std::exchange(m_fillMode, mode); }

int DrawSurface::SetROP2(int mode) { return std::exchange(m_rop2, mode); }

double DrawSurface::FontPixelHeight(const LOGFONT& lf) const
{
    // The absolute value is needed because the y scale is negative under the page mapping. With a
    // scale of -0.06, height -200 gives 12 pixels and height 200 gives 9.6.
    double h = std::fabs(lf.lfHeight * ScaleY());
    if (h < 1.0) h = 12.0; // height 0: the default size
    // A positive height is the cell height, internal leading included.
    if (lf.lfHeight > 0) h *= 0.8;
    return h;
}

double DrawSurface::FontPixelWidth(const LOGFONT& lf) const
{
    if (lf.lfWidth != 0) return std::fabs(lf.lfWidth * ScaleX());
    return FontPixelHeight(lf) * 0.5;
}

// On an 800 x 600 surface the scales are 0.08 and -0.06, so logical (5000, 2500) lands on device
// (400, 450).
void SetPageMapping(DrawSurface& dc, int width, int height)
{
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowOrg(0, 0);
    dc.SetWindowExt(10000, 10000);
    dc.SetViewportOrg(0, height);
    dc.SetViewportExt(width, -height);
}

Font SelectFontIntoDC(DrawSurface& dc, const Font& font) { return dc.SelectFont(font); }

} // namespace vnk
