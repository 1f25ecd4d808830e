#include "platform/ui/QPainterSurface.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPolygonF>
#include <QString>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace vnk {

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

QPainterSurface::QPainterSurface(QPaintDevice* device, bool printing)
    : m_own(std::make_unique<QPainter>(device)), m_painter(m_own.get()), m_printing(printing)
{
    SetPageMapping(*this, device->width(), device->height());
}

QPainterSurface::QPainterSurface(QPainter* painter, int width, int height, bool printing,
                                 bool preview)
    : m_painter(painter), m_printing(printing), m_preview(preview)
{
    SetPageMapping(*this, width, height);
}

QPainterSurface::~QPainterSurface() { FlushLines(); }

QPointF QPainterSurface::Map(int x, int y) const
{
    return QPointF(std::floor(DeviceX(x) + 0.5), std::floor(DeviceY(y) + 0.5));
}

QRectF QPainterSurface::MapRect(int left, int top, int right, int bottom) const
{
    return QRectF(Map(left, top), Map(right, bottom)).normalized();
}

void QPainterSurface::ApplyPen()
{
    const Pen& p = CurrentPen();
    if (m_penApplied && p.style == m_appliedPen.style && p.width == m_appliedPen.width &&
        p.color == m_appliedPen.color && ScaleX() == m_appliedScale)
        return;
    FlushLines(); // the kept lines belong to the pen they were drawn with
    m_reducible = -1;
    m_penApplied = true;
    m_appliedPen = p;
    m_appliedScale = ScaleX();
    if (p.style == PS_NULL) {
        m_painter->setPen(Qt::NoPen);
        return;
    }
    double w = std::fabs(p.width * ScaleX());
    QPen pen(ToQColor(p.color));
    pen.setWidthF(p.width <= 1 || w < 1.0 ? 0.0 : w); // 0 = cosmetic, one pixel
    switch (p.style) {
    case PS_DASH: pen.setStyle(Qt::DashLine); break;
    case PS_DOT: pen.setStyle(Qt::DotLine); break;
    case PS_DASHDOT: pen.setStyle(Qt::DashDotLine); break;
    case PS_DASHDOTDOT: pen.setStyle(Qt::DashDotDotLine); break;
    default: pen.setStyle(Qt::SolidLine); break;
    }
    pen.setCapStyle(Qt::FlatCap);
    m_painter->setPen(pen);
}

void QPainterSurface::ApplyBrush()
{
    FlushLines();
    const Brush& b = CurrentBrush();
    if (m_brushApplied && b.hollow == m_appliedBrush.hollow && b.color == m_appliedBrush.color)
        return;
    m_brushApplied = true;
    m_appliedBrush = b;
    if (b.hollow) m_painter->setBrush(Qt::NoBrush);
    else m_painter->setBrush(QBrush(ToQColor(b.color)));
}

inline QPainterSurface::Pixel QPainterSurface::MapPixel(POINT p) const
{
    // Map()'s rounding, kept in integers; far outside the device the ends are held to the
    // int range.
    const double x = DeviceX(p.x) + 0.5, y = DeviceY(p.y) + 0.5;
    auto floorInt = [](double v) {
        if (!(v > -2147483648.0)) return std::numeric_limits<int>::min();
        if (!(v < 2147483647.0)) return std::numeric_limits<int>::max();
        const int i = static_cast<int>(v);
        return v < i ? i - 1 : i;
    };
    return Pixel{floorInt(x), floorInt(y)};
}

void QPainterSurface::ApplyRop(bool penOrShape)
{
    // Pixels are inverted on raster devices (the screen's picture, images, the clipboard);
    // a printer or a PDF has no pixels under the pen and draws its colour. Only a surface
    // that has inverted touches the painter's mode: a host that set its own mode on the
    // painter keeps it otherwise. Asked at every line of a curve, it looks at the engine only
    // when the operation inverts.
    const bool wanted = penOrShape && GetROP2() == R2_NOT;
    if (!wanted && !m_inverting) return;
    const QPaintEngine* engine = wanted ? m_painter->paintEngine() : nullptr;
    const bool invert = wanted && engine && engine->type() == QPaintEngine::Raster;
    if (invert == m_inverting) return;
    FlushLines();
    m_reducible = -1;
    m_inverting = invert;
    m_painter->setCompositionMode(invert ? QPainter::RasterOp_NotDestination
                                         : QPainter::CompositionMode_SourceOver);
}

void QPainterSurface::DrawLine(POINT from, POINT to)
{
    ApplyRop(true);
    ApplyPen();
    if (m_batchDepth == 0 || !Reducible()) {
        FlushLines();
        m_painter->drawLine(Map(from.x, from.y), Map(to.x, to.y));
        return;
    }
    KeepLine(from, to);
}

void QPainterSurface::LinesThrough(const POINT* pts, int count)
{
    if (count <= 0) return;
    ApplyRop(true);
    ApplyPen();
    if (m_batchDepth == 0 || !Reducible()) {
        DrawSurface::LinesThrough(pts, count);
        return;
    }
    KeepLine(GetCurrentPosition(), pts[0]);
    // Each line starts where the one before ended, which is where the kept column ends: only
    // the far end of each is mapped.
    for (int i = 1; i < count; ++i) {
        const Pixel b = MapPixel(pts[i]);
        AddColumnPoint(b.x, b.y);
    }
    m_lastEnd =
        MappedEnd{true, MappingVersion(), pts[count - 1], Pixel{m_column.x, m_column.lastY}};
    MoveTo(pts[count - 1].x, pts[count - 1].y);
}

void QPainterSurface::KeepLine(POINT from, POINT to)
{
    // A curve's lines start where the one before ended: that end is mapped already.
    const unsigned version = MappingVersion();
    const bool known = m_lastEnd.valid && m_lastEnd.version == version &&
                       m_lastEnd.logical.x == from.x && m_lastEnd.logical.y == from.y;
    const Pixel a = known ? m_lastEnd.device : MapPixel(from);
    const Pixel b = MapPixel(to);
    m_lastEnd = MappedEnd{true, version, to, b};
    if (!m_column.active || m_column.x != a.x || m_column.lastY != a.y) {
        FlushLines();
        StartColumn(a.x, a.y);
    }
    AddColumnPoint(b.x, b.y);
}

bool QPainterSurface::Reducible()
{
    // Overlapping lines leave the same pixels only when drawing twice changes nothing; a
    // dash pattern starts again with every line, so those are drawn as they come. Known
    // until the pen changes or the painter is handed out.
    if (m_reducible < 0) {
        const QPen& pen = m_painter->pen();
        m_reducible = pen.style() == Qt::SolidLine && pen.brush().isOpaque() &&
                      !m_painter->testRenderHint(QPainter::Antialiasing) &&
                      m_painter->compositionMode() == QPainter::CompositionMode_SourceOver;
    }
    return m_reducible > 0;
}

void QPainterSurface::StartColumn(int x, int y)
{
    m_column.active = true;
    m_column.x = x;
    m_column.firstY = m_column.loY = m_column.hiY = m_column.lastY = y;
    m_column.n = m_column.loAt = m_column.hiAt = 0;
    m_column.topDot = false;
}

void QPainterSurface::AddColumnPoint(int x, int y)
{
    Column& c = m_column;
    if (x != c.x) {
        // Into the next column: the lines inside this one, then the line across as given.
        DrawColumn();
        m_painter->drawLine(QPointF(c.x, c.lastY), QPointF(x, y));
        StartColumn(x, y);
        return;
    }
    ++c.n;
    // A line covers the pixels from its lower end up to, not including, its upper end; one
    // of no length covers its point, which matters only at the top of the column.
    if (y == c.lastY && y == c.hiY) c.topDot = true;
    if (y < c.loY) {
        c.loY = y;
        c.loAt = c.n;
    }
    if (y > c.hiY) {
        c.hiY = y;
        c.hiAt = c.n;
        c.topDot = false;
    }
    c.lastY = y;
}

void QPainterSurface::DrawColumn()
{
    const Column& c = m_column;
    if (c.n == 0) return;
    // The vertical lines of a column cover its lowest point up to its highest; first, the
    // extremes between and last, in their order, cover the same and start and end where
    // they did.
    struct Stop {
        long long at;
        int y;
    } stops[4] = {{0, c.firstY}, {c.loAt, c.loY}, {c.hiAt, c.hiY}, {c.n, c.lastY}};
    if (stops[1].at > stops[2].at) std::swap(stops[1], stops[2]);
    int prev = c.firstY;
    for (int i = 1; i < 4; ++i) {
        if (stops[i].at == 0 || (i < 3 && stops[i].at == c.n)) continue;
        if (stops[i].y == prev) continue;
        m_painter->drawLine(QPointF(c.x, prev), QPointF(c.x, stops[i].y));
        prev = stops[i].y;
    }
    if (c.topDot) m_painter->drawLine(QPointF(c.x, c.hiY), QPointF(c.x, c.hiY));
}

void QPainterSurface::FlushLines()
{
    if (!m_column.active) return;
    m_column.active = false;
    DrawColumn();
}

void QPainterSurface::EndLineBatch()
{
    if (m_batchDepth > 0 && --m_batchDepth == 0) FlushLines();
}

void QPainterSurface::Polyline(const POINT* pts, int count)
{
    FlushLines();
    ApplyRop(true);
    if (count < 2) return;
    ApplyPen();
    std::vector<QPointF> dev;
    dev.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) dev.push_back(Map(pts[i].x, pts[i].y));
    m_painter->drawPolyline(dev.data(), count);
}

void QPainterSurface::Polygon(const POINT* pts, int count)
{
    FlushLines();
    ApplyRop(true);
    if (count < 2) return;
    ApplyPen();
    ApplyBrush();
    QPolygonF poly;
    for (int i = 0; i < count; ++i) poly << Map(pts[i].x, pts[i].y);
    m_painter->drawPolygon(poly, GetPolyFillMode() == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
}

void QPainterSurface::Rectangle(int left, int top, int right, int bottom)
{
    FlushLines();
    ApplyRop(true);
    ApplyPen();
    ApplyBrush();
    m_painter->drawRect(MapRect(left, top, right, bottom));
}

void QPainterSurface::Ellipse(int left, int top, int right, int bottom)
{
    FlushLines();
    ApplyRop(true);
    ApplyPen();
    ApplyBrush();
    m_painter->drawEllipse(MapRect(left, top, right, bottom));
}

void QPainterSurface::Arc(int left, int top, int right, int bottom)
{
    FlushLines();
    ApplyRop(true);
    ApplyPen();
    m_painter->drawArc(MapRect(left, top, right, bottom), 0, 360 * 16);
}

void QPainterSurface::FillRect(const RECT& rc, const Brush& brush)
{
    FlushLines();
    ApplyRop(false);
    if (brush.hollow) return;
    m_painter->fillRect(MapRect(rc.left, rc.top, rc.right, rc.bottom), ToQColor(brush.color));
}

void QPainterSurface::SetPixel(int x, int y, COLORREF color)
{
    FlushLines();
    ApplyRop(false);
    QPointF p = Map(x, y);
    if (m_printing) {
        // A pixel of a printer is too small to see, and a preview that shows the page smaller
        // drops it: the dot is a 64th of an inch across.
        const QPaintDevice* device = m_painter->device();
        const int dpi = device ? device->logicalDpiX() : 0;
        QPen pen(ToQColor(color));
        pen.setWidthF(std::max(1.0, dpi / 64.0));
        m_painter->save();
        m_painter->setPen(pen);
        m_painter->drawPoint(p);
        m_painter->restore();
        return;
    }
    m_painter->fillRect(QRectF(p.x(), p.y(), 1, 1), ToQColor(color));
}

QFont QPainterSurface::CurrentQFont() const
{
    const LOGFONT& lf = CurrentFont().lf;
    QFont f(QString::fromUtf8(lf.lfFaceName[0] ? lf.lfFaceName : "Sans Serif"));
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(FontPixelHeight(lf)))));
    if (lf.lfWeight > 0) {
        // Font weights 100..900 onto Qt's 0..99 scale.
        f.setWeight(lf.lfWeight >= 700 ? QFont::Bold
                                       : (lf.lfWeight >= 600 ? QFont::DemiBold : QFont::Normal));
    }
    f.setItalic(lf.lfItalic != 0);
    f.setUnderline(lf.lfUnderline != 0);
    f.setStrikeOut(lf.lfStrikeOut != 0);
    // A narrow face ("Arial Narrow") that the system lacks falls back to a condensed one.
    QString face = QString::fromUtf8(lf.lfFaceName);
    if (lf.lfWidth == 0 && (face.contains(QLatin1String("Narrow"), Qt::CaseInsensitive) ||
                            face.contains(QLatin1String("Condensed"), Qt::CaseInsensitive)))
        f.setStretch(QFont::Condensed);
    if (lf.lfWidth != 0) {
        QFontMetricsF natural(f);
        double natAvg = natural.averageCharWidth();
        if (natAvg > 0) {
            int stretch = static_cast<int>(std::lround(100.0 * FontPixelWidth(lf) / natAvg));
            f.setStretch(std::min(4000, std::max(1, stretch)));
        }
    }
    return f;
}

void QPainterSurface::TextOut(int x, int y, const std::string& text)
{
    FlushLines();
    ApplyRop(false);
    QFont font = CurrentQFont();
    QFontMetricsF fm(font, m_painter->device());
    QString s = QString::fromUtf8(text.c_str());
    double w = fm.horizontalAdvance(s);
    unsigned align = GetTextAlign();
    double dx = 0, dy = 0; // offset of the text's top-left from the anchor, unrotated
    switch (align & TA_HORZMASK) {
    case TA_CENTER: dx = -w / 2; break;
    case TA_RIGHT: dx = -w; break;
    default: break;
    }
    switch (align & TA_VERTMASK) {
    case TA_BOTTOM: dy = -fm.height(); break;
    case TA_BASELINE: dy = -fm.ascent(); break;
    default: break;
    }
    // Escapement counts counter-clockwise in tenths of a degree; a mapping that flips Y
    // flips its sense on the device.
    double degrees = CurrentFont().lf.lfEscapement / 10.0;
    double turn = FlipsY() ? degrees : -degrees; // QPainter rotates clockwise

    m_painter->save();
    m_painter->setFont(font);
    m_painter->translate(Map(x, y));
    if (turn != 0) m_painter->rotate(turn);
    QRectF box(dx, dy, w, fm.height());
    if (GetBkMode() == OPAQUE) m_painter->fillRect(box, ToQColor(GetBkColor()));
    m_painter->setPen(ToQColor(GetTextColor()));
    m_painter->drawText(QPointF(dx, dy + fm.ascent()), s);
    m_painter->restore();
}

SIZE QPainterSurface::GetTextExtent(const std::string& text)
{
    QFontMetricsF fm(CurrentQFont(), m_painter->device());
    double w = fm.horizontalAdvance(QString::fromUtf8(text.c_str()));
    return SIZE{static_cast<int32_t>(std::lround(w / std::fabs(ScaleX()))),
                static_cast<int32_t>(std::lround(fm.height() / std::fabs(ScaleY())))};
}

TEXTMETRIC QPainterSurface::GetTextMetrics()
{
    QFontMetricsF fm(CurrentQFont(), m_painter->device());
    double sx = std::fabs(ScaleX()), sy = std::fabs(ScaleY());
    TEXTMETRIC tm;
    tm.tmHeight = static_cast<int32_t>(std::lround(fm.height() / sy));
    tm.tmAscent = static_cast<int32_t>(std::lround(fm.ascent() / sy));
    tm.tmDescent = static_cast<int32_t>(std::lround(fm.descent() / sy));
    tm.tmExternalLeading = static_cast<int32_t>(std::lround(std::max(0.0, fm.leading()) / sy));
    tm.tmAveCharWidth = static_cast<int32_t>(std::lround(fm.averageCharWidth() / sx));
    tm.tmMaxCharWidth = static_cast<int32_t>(std::lround(fm.maxWidth() / sx));
    return tm;
}

} // namespace vnk
