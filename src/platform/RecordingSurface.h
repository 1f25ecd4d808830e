#pragma once
// A drawing surface that draws nothing and lists every primitive in logical units, with
// the pen, brush, font, text colour and alignment in force. Tests read the list to see
// what a drawing routine drew and where. Text metrics follow the font's mapped size: the
// character height from lfHeight, an average width of half of it and a widest character
// of twice the average.
#include "platform/DrawSurface.h"

#include <string>
#include <vector>

namespace vnk {

struct DrawOp {
    enum Kind { Line, Polyline, Polygon, Rectangle, Ellipse, Arc, Fill, Pixel, Text };
    Kind kind = Line;
    std::vector<POINT> pts; // Line: from, to; Rectangle/Ellipse/Arc/Fill: (l, t), (r, b)
    Pen pen;
    Brush brush;
    Font font;
    COLORREF color = 0; // Pixel: its colour; Text: the text colour
    unsigned align = 0;
    int fillMode = ALTERNATE;
    int rop2 = R2_COPYPEN;
    std::string text;
};

class RecordingSurface : public DrawSurface {
public:
    // width x height device units; the page mapping is set for that size.
    RecordingSurface(int width = 1000, int height = 1000);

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
    bool IsPrinting() const override { return m_printing; }
    bool IsPreview() const override { return m_preview; }

    void SetPrinting(bool on) { m_printing = on; }
    void SetPreview(bool on) { m_preview = on; }

    const std::vector<DrawOp>& Ops() const { return m_ops; }
    std::vector<DrawOp> OpsOf(DrawOp::Kind kind) const;
    std::vector<std::string> Texts() const;
    void Clear() { m_ops.clear(); }

protected:
    void DrawLine(POINT from, POINT to) override;

private:
    DrawOp& Add(DrawOp::Kind kind);
    std::vector<DrawOp> m_ops;
    bool m_printing = false;
    bool m_preview = false;
};

} // namespace vnk
