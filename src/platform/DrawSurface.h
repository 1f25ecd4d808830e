#pragma once
// The drawing surface: the device context every plot is drawn on. It keeps the mapping
// (window and viewport origin and extents), the selected pen, brush and font, the text
// colour, background mode, text alignment, fill mode and current position; concrete
// surfaces draw the primitives (a QPainter surface for screen, printer, PDF and images, a
// recording surface for tests). All coordinates given to it are logical units.
#include "platform/GdiTypes.h"

#include <string>

namespace vnk {

class DrawSurface {
public:
    virtual ~DrawSurface();

    // Mapping. Device = viewport origin + (logical - window origin) x viewport / window
    // extent; MM_TEXT maps one logical unit to one device pixel.
    int SetMapMode(int mode);
    SIZE SetWindowExt(int cx, int cy);
    POINT SetWindowOrg(int x, int y);
    SIZE SetViewportExt(int cx, int cy);
    POINT SetViewportOrg(int x, int y);
    int GetMapMode() const { return m_mapMode; }
    // Logical -> device, unrounded.
    double DeviceX(double x) const { return m_vpOrg.x + (x - m_winOrg.x) * m_scaleX; }
    double DeviceY(double y) const { return m_vpOrg.y + (y - m_winOrg.y) * m_scaleY; }
    double ScaleX() const { return m_scaleX; } // device units per logical unit, signed
    double ScaleY() const { return m_scaleY; }
    // Counts the changes of the mapping, so that a surface may keep points it has mapped.
    unsigned MappingVersion() const { return m_mappingVersion; }
    // The rotation sense of text escapement flips when the mapping flips Y.
    bool FlipsY() const { return ScaleY() < 0; }

    // Objects and attributes; each returns the previous one. Selecting an object that was
    // not created keeps the current one (and returns it).
    Pen SelectPen(const Pen& pen);
    Brush SelectBrush(const Brush& brush);
    Font SelectFont(const Font& font);
    const Pen& CurrentPen() const { return m_pen; }
    const Brush& CurrentBrush() const { return m_brush; }
    const Font& CurrentFont() const { return m_font; }
    COLORREF SetTextColor(COLORREF c);
    COLORREF SetBkColor(COLORREF c);
    int SetBkMode(int mode);
    unsigned SetTextAlign(unsigned align);
    int SetPolyFillMode(int mode);
    // The raster operation of lines and shape outlines and fills; text, FillRect and
    // SetPixel always draw their colours.
    int SetROP2(int mode);
    COLORREF GetTextColor() const { return m_textColor; }
    COLORREF GetBkColor() const { return m_bkColor; }
    int GetBkMode() const { return m_bkMode; }
    unsigned GetTextAlign() const { return m_textAlign; }
    int GetPolyFillMode() const { return m_fillMode; }
    int GetROP2() const { return m_rop2; }

    // Lines with the current pen from the current position.
    POINT MoveTo(int x, int y)
    {
        const POINT old = m_pos;
        m_pos = POINT{x, y};
        return old;
    }
    void LineTo(int x, int y)
    {
        const POINT to{x, y};
        DrawLine(m_pos, to);
        m_pos = to;
    }
    POINT GetCurrentPosition() const { return m_pos; }
    // LineTo each point in turn.
    virtual void LinesThrough(const POINT* pts, int count);

    // Primitives. Closed shapes are outlined with the pen and filled with the brush.
    virtual void Polyline(const POINT* pts, int count) = 0;
    virtual void Polygon(const POINT* pts, int count) = 0;
    virtual void Rectangle(int left, int top, int right, int bottom) = 0;
    virtual void Ellipse(int left, int top, int right, int bottom) = 0;
    // Outline of the ellipse in the rectangle, no fill (a full arc).
    virtual void Arc(int left, int top, int right, int bottom) = 0;
    // Fills with the given brush, no outline.
    virtual void FillRect(const RECT& rc, const Brush& brush) = 0;
    virtual void SetPixel(int x, int y, COLORREF color) = 0;
    // Text at the anchor with the current font, alignment and text colour; drawn upright in
    // device space, rotated by the font's escapement.
    virtual void TextOut(int x, int y, const std::string& text) = 0;
    // Extent and metrics of the current font in logical units (x for widths, y for heights).
    virtual SIZE GetTextExtent(const std::string& text) = 0;
    virtual TEXTMETRIC GetTextMetrics() = 0;

    // A batch of lines: between Begin and End a surface may merge the connected lines it is
    // given before drawing them, as long as the result is the same picture (see LineBatch).
    virtual void BeginLineBatch() {}
    virtual void EndLineBatch() {}

    virtual bool IsPrinting() const { return false; }
    // A print-preview context, whose fonts the graph object does not reselect at the end.
    virtual bool IsPreview() const { return false; }

protected:
    virtual void DrawLine(POINT from, POINT to) = 0;
    // Pixel size of a font on this mapping: character height and average width in device
    // units (the height from lfHeight through the y scale; width 0 means half the height).
    double FontPixelHeight(const LOGFONT& lf) const;
    double FontPixelWidth(const LOGFONT& lf) const;

private:
    void UpdateScale();

    int m_mapMode = MM_TEXT;
    SIZE m_winExt{1, 1};
    POINT m_winOrg{0, 0};
    SIZE m_vpExt{1, 1};
    POINT m_vpOrg{0, 0};
    double m_scaleX = 1.0, m_scaleY = 1.0; // follow the mode and the extents
    unsigned m_mappingVersion = 0;
    Pen m_pen = MakePen(PS_SOLID, 1, 0);
    Brush m_brush = MakeBrush(0xFFFFFF);
    Font m_font;
    COLORREF m_textColor = 0;
    COLORREF m_bkColor = 0xFFFFFF;
    int m_bkMode = OPAQUE;
    unsigned m_textAlign = TA_LEFT | TA_TOP;
    int m_fillMode = ALTERNATE;
    int m_rop2 = R2_COPYPEN;
    POINT m_pos{0, 0};
};

// Marks the lines drawn while it lives as one batch: a curve of many points, drawn with
// LineTo from point to point, that the surface may reduce to what shows on its pixels.
class LineBatch {
public:
    explicit LineBatch(DrawSurface& dc) : m_dc(dc) { m_dc.BeginLineBatch(); }
    ~LineBatch() { m_dc.EndLineBatch(); }
    LineBatch(const LineBatch&) = delete;
    LineBatch& operator=(const LineBatch&) = delete;

private:
    DrawSurface& m_dc;
};

// The page mapping of every plot: anisotropic, window 10000 x 10000, viewport origin at the
// bottom-left corner of a width x height surface and extent (width, -height): logical
// 0..10000 in both directions with y up.
void SetPageMapping(DrawSurface& dc, int width, int height);

// Selects a font so that print-preview contexts show it too; returns the previous font.
Font SelectFontIntoDC(DrawSurface& dc, const Font& font);

} // namespace vnk
