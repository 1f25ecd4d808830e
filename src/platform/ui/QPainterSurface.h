#pragma once
// The drawing surface on a QPainter: screen (a widget's paint event), printer, PDF and
// images. Logical coordinates are mapped to device pixels here; text is laid out upright
// in device space at the mapped anchor and rotated about it by the font's escapement.
// Pens of width 0 or 1 are cosmetic (one device pixel).
#include "platform/DrawSurface.h"

#include <QFont>
#include <QPainter>
#include <memory>

class QPaintDevice;

namespace vnk {

class QPainterSurface : public DrawSurface {
public:
    // Paints on a device (a QImage, QWidget, QPrinter, QPdfWriter); the page mapping is set
    // for the device's size. `printing` marks printer and PDF output.
    explicit QPainterSurface(QPaintDevice* device, bool printing = false);
    // Paints with a painter the caller has begun (print preview and other hosts).
    QPainterSurface(QPainter* painter, int width, int height, bool printing = false,
                    bool preview = false);
    ~QPainterSurface() override;

    void Polyline(const POINT* pts, int count) override;
    void Polygon(const POINT* pts, int count) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    void Ellipse(int left, int top, int right, int bottom) override;
    void Arc(int left, int top, int right, int bottom) override;
    void FillRect(const RECT& rc, const Brush& brush) override;
    void SetPixel(int x, int y, COLORREF color) override;
    void TextOut(int x, int y, const std::string& text) override;
    SIZE GetTextExtent(const std::string& text) override;
    TEXTMETRIC GetTextMetrics() override;
    // In a batch, connected lines on a solid pen without antialiasing are kept per device
    // pixel column and drawn as the column's first point, its lowest and highest points
    // (in the order they came) and its last point: the same pixels as drawing every line,
    // at a cost that follows the columns. Any other drawing, a pen change, the end of the
    // batch or of the surface draws what is kept first.
    void LinesThrough(const POINT* pts, int count) override;
    void BeginLineBatch() override { ++m_batchDepth; }
    void EndLineBatch() override;
    bool IsPrinting() const override { return m_printing; }
    bool IsPreview() const override { return m_preview; }

    // The painter for a host's own drawing. The host may set its pen and brush, or end it and
    // begin it again on another picture (a view resized while a run draws), which leaves it
    // none of the surface's: the surface sets its own again at its next drawing.
    QPainter& Painter()
    {
        FlushLines();
        ApplyRop(false);
        m_reducible = -1;
        m_penApplied = false;
        m_brushApplied = false;
        return *m_painter;
    }

protected:
    void DrawLine(POINT from, POINT to) override;

private:
    struct Pixel {
        int x, y;
    };
    QPointF Map(int x, int y) const;
    Pixel MapPixel(POINT p) const;
    QRectF MapRect(int left, int top, int right, int bottom) const;
    void ApplyPen();
    // The painter's mode for the surface's raster operation: pens and shapes invert under
    // R2_NOT on a raster device (a printer draws the pen), the rest draws its colours.
    void ApplyRop(bool penOrShape);
    void ApplyBrush();
    QFont CurrentQFont() const;
    bool Reducible();
    // A line of a batch into the kept column.
    void KeepLine(POINT from, POINT to);
    void StartColumn(int x, int y);
    void AddColumnPoint(int x, int y);
    void DrawColumn();
    void FlushLines();

    // The column being kept: device points, and when (the how-manieth point of the column)
    // the lowest, highest and last came.
    struct Column {
        bool active = false;
        int x = 0;
        int firstY = 0, loY = 0, hiY = 0, lastY = 0;
        long long n = 0, loAt = 0, hiAt = 0;
        bool topDot = false; // a line of no length at the highest point
    };
    Column m_column;
    // The end of the last line kept, in logical and device units.
    struct MappedEnd {
        bool valid = false;
        unsigned version = 0;
        POINT logical{0, 0};
        Pixel device{0, 0};
    };
    MappedEnd m_lastEnd;
    int m_batchDepth = 0;
    int m_reducible = -1; // -1 not known yet

    // The pen and brush last set on the painter: the painter's own pen and brush belong to
    // this surface while it draws, so they are set only when they change.
    bool m_penApplied = false;
    Pen m_appliedPen;
    double m_appliedScale = 0;
    bool m_inverting = false;
    bool m_brushApplied = false;
    Brush m_appliedBrush;

    std::unique_ptr<QPainter> m_own;
    QPainter* m_painter = nullptr;
    bool m_printing = false;
    bool m_preview = false;
};

QColor ToQColor(COLORREF c);

} // namespace vnk
