// CRoView: the window side of the mouse on the plot. Mouse messages become logical points for
// the controller (m_mouse); what it leaves (rubber bands, picked lines, cross-hairs, circles,
// result lines and the read-out) is painted over the picture of the last paint, lines in
// inverted colours, and wiped by the next full paint.
#include "view/ui/CRoView.h"

#include "document/CRoDoc.h"
#include "platform/ui/CursorService.h"
#include "platform/ui/QPainterSurface.h"
#include "settings/SettingsGlobals.h"
#include "technique/TechniqueId.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRect>
#include <QRegion>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <utility>

namespace {

// The X-axis title's box in the plot's logical units.
struct TitleBox {
    int left, right, bottom, top;
};

// The read-out's line goes in the lower left corner; where it would run into the X-axis title
// (a large title font, a narrow or short view) it goes where nothing else is drawn: right of
// the title, else below it. The place of its top left corner in the plot's logical units, or
// none when the view has no such room.
std::optional<vnk::POINT> ReadoutPlace(const std::function<QPoint(vnk::POINT)>& toDevice,
                                       TitleBox t, vnk::POINT corner, vnk::SIZE ext, QSize image)
{
    if (!(t.right > t.left && t.top > t.bottom)) return corner;
    const auto box = [&](vnk::POINT p) {
        return QRect(toDevice(p), toDevice({p.x + std::abs(ext.cx), p.y - std::abs(ext.cy)}))
            .normalized();
    };
    const QRect title = QRect(toDevice({t.left, t.top}), toDevice({t.right, t.bottom}))
                            .normalized()
                            .adjusted(-2, -2, 2, 2);
    // The view's pixels, with the rounding of the mapping at its edges.
    const QRect room(-2, -2, image.width() + 4, image.height() + 4);
    const int gap = std::max(1, corner.x);
    const vnk::POINT places[] = {corner, {t.right + gap, corner.y}, {corner.x, t.bottom - gap}};
    for (const vnk::POINT& p : places) {
        const QRect r = box(p);
        if (room.contains(r) && !r.intersects(title)) return p;
    }
    return std::nullopt;
}

} // namespace

vnk::Font CRoView::ScaledFontOf(int slot, int factor)
{
    vnk::LOGFONT lf = g_aLogFont[slot];
    lf.lfHeight *= factor;
    lf.lfWidth *= factor;
    return vnk::MakeFont(lf);
}

vnk::POINT CRoView::DeviceToLogical(int x, int y) const
{
    const int* vp = m_anPlotViewport;
    if (vp[2] == 0 || vp[3] == 0) return {0, 0};
    return {int(double(x - vp[0]) * 10000 / vp[2]), int(double(vp[1] - y) * 10000 / vp[3])};
}

QPoint CRoView::PlotToDevice(vnk::POINT p) const
{
    const int* vp = m_anPlotViewport;
    return QPoint(int(vp[0] + double(p.x) * vp[2] / 10000),
                  int(vp[1] - double(p.y) * vp[3] / 10000));
}

QPoint CRoView::TextToDevice(int x, int y) const
{
    const int* vp = m_anTextViewport;
    return QPoint(int(vp[0] + double(x) * vp[2] / 10000), int(vp[1] - double(y) * vp[3] / 10000));
}

ViewGeometry CRoView::PlotGeometry() const
{
    ViewGeometry g;
    g.left = m_rcPlotBox.left;
    g.right = m_rcPlotBox.right;
    g.bottom = m_rcPlotBox.bottom;
    g.top = m_rcPlotBox.top;
    g.xMin = m_fXMin;
    g.xMax = m_fXMax;
    g.yMin = m_fYMin;
    g.yMax = m_fYMax;
    if (m_pDoc) {
        g.xReversed = IsXAxisReversed(m_pDoc);
        g.yReversed = IsYAxisReversed(m_pDoc);
    }
    return g;
}

void CRoView::TakeMouseGeometry()
{
    if (!m_pDoc || m_bPrinting) return;
    ViewGeometry g = PlotGeometry();
    if (g.right <= g.left || g.top <= g.bottom) {
        const ViewGeometry ranges = g;
        g = ViewGeometry{};
        g.xMin = ranges.xMin, g.xMax = ranges.xMax, g.yMin = ranges.yMin, g.yMax = ranges.yMax;
        g.xReversed = ranges.xReversed, g.yReversed = ranges.yReversed;
    }
    const int t = m_pDoc->m_nDataTechnique;
    g.image = t == TECH_SECM || t == TECH_SPC;
    g.incrDist = m_pDoc->m_fDataIncrDist;
    g.xDist = m_pDoc->m_fDataXDist;
    g.yDist = m_pDoc->m_fDataYDist;
    m_mouse.OnPaint(g, m_fTextLine, m_nLineStep, m_fAspect);
}

void CRoView::AfterMouse()
{
    if (!m_pDoc) return;
    // A zoom box or an axis drag leaves its ranges for the next paint of this view.
    if (m_pDoc->m_bZoomed) {
        m_fXMin = m_mouse.m_geom.xMin;
        m_fXMax = m_mouse.m_geom.xMax;
        m_fYMin = m_mouse.m_geom.yMin;
        m_fYMax = m_mouse.m_geom.yMax;
    }
    vnk::SetWidgetCursor(this, m_mouse.m_cursor);
    if (!m_bHostedRunning) {
        if (!m_bFullPaintAsked) m_bOverlayPaint = true;
        update();
    }
}

void CRoView::mouseMoveEvent(QMouseEvent* event)
{
    m_mouse.OnMouseMove(DeviceToLogical(event->pos().x(), event->pos().y()));
    // A painted pattern cell shows through a full paint of the image.
    if (std::exchange(m_mouse.m_bPatternPainted, 0)) m_bFullPaintAsked = true;
    AfterMouse();
    QWidget::mouseMoveEvent(event);
}

void CRoView::keyPressEvent(QKeyEvent* event)
{
    // Esc stops a running experiment or CV fit, as Stop Run does.
    if (event->key() == Qt::Key_Escape && m_pDoc && (m_pDoc->m_bRunning || m_pDoc->m_bFitRunning)) {
        m_pDoc->OnStopRun();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CRoView::PaintOverlay(QImage& image)
{
    if (!m_pDoc) return;
    const MouseOverlay o = m_mouse.Overlay();
    if (o.lines.empty() && o.texts.empty() && o.readout.empty()) return;
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(Qt::white, 0));
    for (const MouseOverlay::Line& l : o.lines)
        painter.drawLine(PlotToDevice(l.a), PlotToDevice(l.b));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    vnk::QPainterSurface dc(&painter, image.width(), image.height());
    dc.SetMapMode(vnk::MM_ANISOTROPIC);
    dc.SetWindowExt(10000, 10000);
    if (!o.texts.empty()) {
        dc.SelectFont(ScaledFontOf(3, m_nFontFactor));
        dc.SetViewportOrg(m_anTextViewport[0], m_anTextViewport[1]);
        dc.SetViewportExt(m_anTextViewport[2], -m_anTextViewport[3]);
        dc.SetTextColor(g_crResults);
        dc.SetTextAlign(vnk::TA_LEFT | vnk::TA_TOP);
        dc.SetBkMode(vnk::TRANSPARENT);
        for (const MouseOverlay::Text& t : o.texts) dc.TextOut(t.x, t.y, t.text);
    }
    if (!o.readout.empty()) {
        dc.SelectFont(ScaledFontOf(1, m_nFontFactor));
        dc.SetViewportOrg(m_anPlotViewport[0], m_anPlotViewport[1]);
        dc.SetViewportExt(m_anPlotViewport[2], -m_anPlotViewport[3]);
        const vnk::TEXTMETRIC tm = dc.GetTextMetrics();
        const vnk::SIZE ext = dc.GetTextExtent(o.readout);
        const vnk::POINT corner{100, tm.tmHeight + 3 * tm.tmExternalLeading};
        const std::optional<vnk::POINT> place =
            ReadoutPlace([this](vnk::POINT p) { return PlotToDevice(p); },
                         {m_rcXTitle.left, m_rcXTitle.right, m_rcXTitle.bottom, m_rcXTitle.top},
                         corner, ext, image.size());
        if (!place) {
            // No free room at all: in its corner, the title kept whole over it.
            const QRect title(PlotToDevice({m_rcXTitle.left, m_rcXTitle.top}),
                              PlotToDevice({m_rcXTitle.right, m_rcXTitle.bottom}));
            painter.setClipRegion(QRegion(image.rect()).subtracted(title.adjusted(-1, -1, 1, 1)));
        }
        const vnk::POINT at = place.value_or(corner);
        dc.SetTextColor(g_crNumerical);
        dc.SetBkColor(g_crBackground);
        dc.SetBkMode(vnk::OPAQUE);
        dc.SetTextAlign(vnk::TA_LEFT | vnk::TA_TOP);
        dc.TextOut(at.x, at.y, o.readout);
    }
}
