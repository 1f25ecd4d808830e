// CViewMouse: the press, release and double-click handlers, the drawn baseline and the overlay.
#include "view/mouse/CViewMouse.h"

#include "document/CRoDoc.h"
#include "settings/SettingsGlobals.h"
#include "technique/TechniqueId.h"
#include "view/CPeakBaseline.h"
#include "view/ViewGlobals.h"
#include "view/ViewMessages.h"

#include <algorithm>
#include <cmath>

int32_t g_bPatternOn = 0;

namespace {
} // namespace

// Takes over the drawn geometry, which later presses and releases use to convert points.
// m_bTracking and the stored start points are not touched, so a button held through a paint still
// counts as a drag on release.
void CViewMouse::OnPaint(const ViewGeometry& geometry, float textLine, int lineStep, float aspect)
{
    m_geom = geometry;
    m_fTextLine = textLine;
    if (lineStep > 0) m_nLineStep = lineStep;
    m_fAspect = aspect;
    m_picks.count = 0;
    m_nCirclePicks = 0;
    m_bMeasureDone = 0;
    m_bCrossDrawn = 0;
    m_nMovesSincePaint = 0;
    m_szReadout.clear(); // a new picture: the read-out of the last one is gone
    m_resultTexts.clear();
    m_circlePoints.clear();
    m_circleBreaks.clear();
}

bool CViewMouse::Ignored() const
{
    const CRoDoc* d = m_pDoc;
    return !d || d->m_bRunning || !d->m_bPlotEnabled || d->m_nDataPoints < 1 ||
           d->m_nPlotLayout == 2 || d->m_nPlotLayout == 3;
}

bool CViewMouse::IsModeOn() const
{
    const CRoDoc* d = m_pDoc;
    return d->m_bZoomMode || d->m_bBaselineCorrMode || d->m_bPointModifyMode ||
           d->m_bManualResultsMode;
}

// Starts a gesture: it records where the button went down and sets m_bTracking, and OnLButtonUp
// does the work.
void CViewMouse::OnLButtonDown(vnk::POINT p)
{
    CRoDoc* d = m_pDoc;
    if (!d || d->m_bFitRunning) return;
    if (d->m_nTechnique == TECH_SPC) {
        g_bPatternOn = 1;
        return;
    }
    if (g_bCircuitView || Ignored()) return;
    const float xd = LogicalToDataX(m_geom, p.x);
    if (!d->m_bPointModifyMode) m_picks.down = p;
    // Axis drags have to start ahead of the InPlot test, which ends the handler for a press in the
    // margin beside an axis.
    if (m_bOverXAxis) {
        m_bTracking = 1;
        m_nDragStartX = p.x;
    }
    if (m_bOverYAxis) {
        m_bTracking = 1;
        m_nDragStartY = p.y;
    }
    if (!m_geom.InPlot(p.x, p.y)) return;
    if (g_bCursorLock && !d->m_bPointModifyMode && !d->m_bZoomMode) return;
    if (!(d->m_bManualResultsMode && !m_bMeasureDone)) {
        m_picks.count = 0;
        m_resultTexts.clear();
        m_circlePoints.clear();
        m_circleBreaks.clear();
    }
    if (d->m_bZoomMode || d->m_bBaselineCorrMode) {
        m_bTracking = 1;
        m_picks.lineStart = p;
    }
    if (d->m_bPointModifyMode) {
        m_bTracking = 1;
        m_picks.lineStart = p;
        m_nPickIndex = LockIndex(xd);
    }
    if (d->m_bManualResultsMode) {
        m_bTracking = 1;
        m_bMeasureDone = 0;
        if (m_picks.count == 0) m_picks.lineStart = p;
        else if (m_picks.count == 1) m_picks.line2Start = p;
    }
}

// The displayed point that the data cross at x: the first crossing from the first point, the
// earlier of the two around it on a tie, the last point when there is none.
int CViewMouse::LockIndex(float x) const
{
    const CRoDoc* d = m_pDoc;
    const float* X = d->m_pfDataX;
    const int first = d->m_nDataFirstPoint, last = d->m_nDataLastPoint;
    if (last <= first) return first;
    // The side of the first point on which x lies sets the direction of the walk. With X of 0.5,
    // 0.4, 0.3, 0.2 and x = 0.37, the walk stops at 0.3, index 2; 0.4 is nearer, so index 1 is
    // returned.
    const bool falling = double(X[first]) - x >= 0;
    int i = first;
    while (i < last && (falling ? double(X[i]) - x >= 0 : double(X[i]) - x <= 0)) ++i;
    if (i >= last) return last - 1;
    if (i > first && std::fabs(double(X[i - 1]) - x) <= std::fabs(double(X[i]) - x)) --i;
    return i;
}

void CViewMouse::SetDivisionsAutomatic()
{
    // The axis division and tick counts of the data set go back to automatic: the graph
    // chooses them at every paint while they are 0.
    CRoDoc* d = m_pDoc;
    d->m_nLongDivX = d->m_nShortTicksX = d->m_nLongDivY = d->m_nShortTicksY = 0;
}

// Finishes the gesture the press began. Each finishing step clears m_bTracking, so one release
// completes one gesture even if several mode flags are set: the axes come first, then point, zoom,
// baseline and manual results.
void CViewMouse::OnLButtonUp(vnk::POINT p, bool inClient)
{
    CRoDoc* d = m_pDoc;
    if (!d || d->m_bFitRunning) return;
    if (d->m_nTechnique == TECH_SPC) {
        g_bPatternOn = 0;
        return;
    }
    if (g_bCircuitView || Ignored() || !m_bTracking) return;
    if (m_bOverXAxis && m_bTracking) {
        m_bTracking = 0;
        FinishAxisDrag(true, p.x, inClient);
        return;
    }
    if (m_bOverYAxis && m_bTracking) {
        m_bTracking = 0;
        FinishAxisDrag(false, p.y, inClient);
        return;
    }
    // The point drag needs the release before it is clamped, because it uses the distance moved.
    // Pressed at 5000 and released at 10200, a point at 3000 goes to 8200; a release clamped to
    // 9500 would give 7500.
    if (d->m_bPointModifyMode && m_bTracking) FinishPointDrag(p);
    p.x = std::clamp(p.x, m_geom.left, m_geom.right);
    p.y = std::clamp(p.y, m_geom.bottom, m_geom.top);
    if (d->m_bZoomMode && m_bTracking) FinishZoom(p);
    if (d->m_bBaselineCorrMode && m_bTracking) FinishBaseline(p);
    if (d->m_bManualResultsMode && m_bTracking) {
        m_bTracking = 0;
        FinishManualLine(p);
    }
}

// RescaleAxis works on copies of the range, so a refused or unchanged drag leaves m_geom as it
// was. The new range, the division counts and m_bZoomed are set before the views are updated.
void CViewMouse::FinishAxisDrag(bool xAxis, int q, bool inClient)
{
    CRoDoc* d = m_pDoc;
    if (!inClient) return;
    float v0 = xAxis ? m_geom.xMin : m_geom.yMin, v1 = xAxis ? m_geom.xMax : m_geom.yMax;
    const AxisDrag r =
        xAxis ? RescaleAxis(m_nDragStartX, q, m_geom.left, m_geom.right, m_geom.xReversed, v0, v1)
              : RescaleAxis(m_nDragStartY, q, m_geom.bottom, m_geom.top, m_geom.yReversed, v0, v1);
    if (r == AxisDrag::Refused) {
        ShowViewError(4);
        return;
    }
    if (r == AxisDrag::Unchanged) return;
    (xAxis ? m_geom.xMin : m_geom.yMin) = v0;
    (xAxis ? m_geom.xMax : m_geom.yMax) = v1;
    SetDivisionsAutomatic();
    d->m_bZoomed = 1;
    d->UpdateAllViews();
}

// Moves the picked point by the vertical distance between press and release, not to the cursor,
// and leaves its X alone. A point drawn at 3000, pressed at 5000 and released at 5400, goes to
// 3400.
void CViewMouse::FinishPointDrag(vnk::POINT p)
{
    CRoDoc* d = m_pDoc;
    m_bTracking = 0;
    const int i = m_nPickIndex;
    vnk::POINT np{DataToLogicalX(m_geom, d->m_pfDataX[i]),
                  DataToLogicalY(m_geom, d->m_pfDataY[i]) + (p.y - m_picks.lineStart.y)};
    np.y = std::clamp(np.y, m_geom.bottom, m_geom.top);
    m_picks.line2End = np;
    d->m_pfDataY[i] = LogicalToDataY(m_geom, np.y);
    if (d->m_bOverridePointModify) {
        d->m_abProcessed[12] = 1; // processing history: "Modifying; "
        d->StoreModifiedPoint(i);
    }
    d->UpdateAllViews();
}

void CViewMouse::FinishZoom(vnk::POINT p)
{
    CRoDoc* d = m_pDoc;
    m_bTracking = 0;
    m_fPickX1 = LogicalToDataX(m_geom, m_picks.lineStart.x);
    m_fPickY1 = LogicalToDataY(m_geom, m_picks.lineStart.y);
    m_fPickX2 = LogicalToDataX(m_geom, p.x);
    m_fPickY2 = LogicalToDataY(m_geom, p.y);
    SetDivisionsAutomatic();
    float x0, x1, y0, y1;
    // A click makes both corners equal; ZoomBox then returns false, and the ranges and m_bZoomed
    // stay as they are.
    if (!ZoomBox(m_fPickX1, m_fPickY1, m_fPickX2, m_fPickY2, x0, x1, y0, y1)) return;
    m_geom.xMin = x0;
    m_geom.xMax = x1;
    m_geom.yMin = y0;
    m_geom.yMax = y1;
    d->m_bZoomed = 1;
    d->UpdateAllViews();
}

void CViewMouse::FinishBaseline(vnk::POINT p)
{
    CRoDoc* d = m_pDoc;
    m_bTracking = 0;
    m_fPickX1 = LogicalToDataX(m_geom, m_picks.lineStart.x);
    m_fPickY1 = LogicalToDataY(m_geom, m_picks.lineStart.y);
    m_fPickX2 = LogicalToDataX(m_geom, p.x);
    m_fPickY2 = LogicalToDataY(m_geom, p.y);
    if (m_fPickX1 == m_fPickX2) {
        // A click, or a line with no width: nothing to subtract, and the mode stays for the
        // line still to be drawn.
        d->UpdateAllViews(); // the rubber line goes
        return;
    }
    d->m_bBaselineCorrMode = 0; // the mode serves one line
    // Both heights come from whole logical units through the same conversion, so a line level on
    // screen compares exactly equal and takes the offset path.
    SubtractDrawnBaseline(m_fPickY1 != m_fPickY2);
    d->UpdateAllViews();
}

// CPeakBaseline works on a copy that keeps the document's indices. The result goes back to the
// displayed Y values, and also to m_pfY when the override option is set.
void CViewMouse::SubtractDrawnBaseline(bool sloped)
{
    CRoDoc* d = m_pDoc;
    const int first = d->m_nDataFirstPoint, last = d->m_nDataLastPoint;
    CPeakBaseline pb(d->m_nArrayLength);
    pb.m_nTechnique = d->m_nDataTechnique;
    pb.m_nPoints = d->m_nDataPoints;
    pb.m_nFirst = first;
    pb.m_nLast = last;
    pb.m_fScanPolarity = d->m_fDataInitPN;
    pb.m_fSampleInterval = d->m_fDataSampleInterval;
    pb.m_afPickX[0] = m_fPickX1;
    pb.m_afPickY[0] = m_fPickY1;
    pb.m_afPickX[1] = m_fPickX2;
    pb.m_afPickY[1] = m_fPickY2;
    std::copy(d->m_pfDataX + first, d->m_pfDataX + last, pb.m_x.begin() + first);
    std::copy(d->m_pfDataY + first, d->m_pfDataY + last, pb.m_y.begin() + first);
    if (sloped) pb.SubtractLine();
    else pb.SubtractOffset();
    std::copy(pb.m_y.begin() + first, pb.m_y.begin() + last, d->m_pfDataY + first);
    // A sweep is corrected on the segment shown, through its last point: the vertex it shares
    // with the next segment, stored as that segment's first point, when the sweep reaches it
    // there. It loses what the segment's far end lost; the other segments stay as measured.
    const int t = d->m_nDataTechnique;
    const bool segments = t == TECH_CV || t == TECH_SCV || t == TECH_TAFEL;
    // End of the block of m_nDataPoints values that holds first: with 1000 points and first = 1200
    // it is 2000, so a point at 2000 or beyond is not taken as the vertex. Zero points give 0,
    // which rules a vertex out and avoids a division by zero.
    const int64_t blockEnd =
        d->m_nDataPoints > 0 ? (int64_t(first) / d->m_nDataPoints + 1) * d->m_nDataPoints : 0;
    const float* X = d->m_pfDataX;
    // The point at last belongs to the sweep if the step into it keeps the sweep's direction. From
    // 0.0 to 0.49, a next X of 0.50 gives a positive product and counts; 0.48 gives a negative
    // one. The length tests come before X[last] is read.
    const bool vertex = segments && last - first >= 2 && last < blockEnd &&
                        last < d->m_nArrayLength &&
                        (X[last] - X[last - 1]) * (X[last - 1] - X[first]) > 0;
    const auto correctVertex = [&](float* y) {
        if (vertex) y[last] = float(y[last] - pb.m_dBeyondLast);
    };
    correctVertex(d->m_pfDataY);
    if (segments) {
        const int segment = d->m_nDataSegmentFrom;
        // One bit per segment: segment 1 sets bit 0, segment 3 sets bit 2 (value 4). The limit of
        // 31 keeps the shift off the sign bit.
        if (segment >= 1 && segment <= 31) d->m_nDataBaselineCorrSegments |= 1 << (segment - 1);
    }
    if (d->m_bOverrideBaselineCorr) {
        std::copy(pb.m_y.begin() + first, pb.m_y.begin() + last, d->m_pfY + first);
        correctVertex(d->m_pfY);
        d->m_nBaselineCorrSegments |= d->m_nDataBaselineCorrSegments;
        d->m_strDataTitle = "Baseline Corr Unsaved";
        d->m_abProcessed[10] = 1; // processing history: "Baseline; "
    }
}

void CViewMouse::OnLButtonDblClk(vnk::POINT p)
{
    CRoDoc* d = m_pDoc;
    if (g_nCvFitActive > 0) return;
    g_bAltLiveView = 1;
    if (g_bCircuitView || !d) return;
    if (d->m_bRunning || !d->m_bPlotEnabled || d->m_nDataPoints < 1 || d->m_nPlotLayout >= 2)
        return;
    const ViewGeometry& g = m_geom;
    // A band under the X axis: with the bottom at 2000, y from 1501 to 1998. The band for the Y
    // axis lies left of the box in the same way.
    if (g.left < p.x && p.x < g.right && g.bottom - 500 < p.y && p.y < g.bottom - 1) {
        if (onAxisOptions) onAxisOptions(1);
        return;
    }
    if (g.bottom < p.y && p.y < g.top && g.left - 500 < p.x && p.x < g.left - 1) {
        if (onAxisOptions) onAxisOptions(2);
        return;
    }
    if (g.InPlot(p.x, p.y) && onEditAtPoint) onEditAtPoint(p.x, p.y);
}

MouseOverlay CViewMouse::Overlay() const
{
    MouseOverlay o;
    const CRoDoc* d = m_pDoc;
    const PickedLines& k = m_picks;
    if (k.count >= 1) o.lines.push_back({k.lineStart, k.lineEnd});
    if (k.count >= 2) o.lines.push_back({k.line2Start, k.line2End});
    if (k.count >= 3) o.lines.push_back({k.line3Start, k.line3End});
    auto cross = [&o, this](vnk::POINT c, int w, int h) {
        o.lines.push_back({{c.x - w, c.y}, {c.x + w, c.y}});
        o.lines.push_back({{c.x, c.y - h}, {c.x, c.y + h}});
    };
    // The band runs between the press point s and the moving point a. Axis drags show none, nor do
    // impedance picks and Tafel's second line.
    if (d && m_bTracking && !m_bOverXAxis && !m_bOverYAxis) {
        const vnk::POINT a = k.down, s = k.lineStart;
        if (d->m_bZoomMode) {
            o.lines.push_back({a, {a.x, s.y}});
            o.lines.push_back({{a.x, s.y}, s});
            o.lines.push_back({s, {s.x, a.y}});
            o.lines.push_back({{s.x, a.y}, a});
        } else if (d->m_bBaselineCorrMode) {
            o.lines.push_back({a, s});
        } else if (d->m_bManualResultsMode && d->m_nDataTechnique != TECH_IMP &&
                   !(d->m_nDataTechnique == TECH_TAFEL && k.count == 1)) {
            if (k.count == 0) o.lines.push_back({a, s});
            else if (k.count == 1) o.lines.push_back({a, k.line2Start});
        }
    }
    const int h = int(100 * m_fAspect);
    if (m_bCrossDrawn || (d && d->m_bPointModifyMode && m_bTracking)) cross(k.down, 100, h);
    // Circle picks so far, then the fitted circle.
    const vnk::POINT picks[3] = {k.line2End, k.line3Start, k.line3End};
    for (int i = 0; i < m_nCirclePicks && i < 3; ++i) cross(picks[i], 100, 100);
    // A point whose index is in m_circleBreaks starts a new run and gets no line back to the point
    // before it.
    for (size_t i = 1; i < m_circlePoints.size(); ++i)
        if (std::find(m_circleBreaks.begin(), m_circleBreaks.end(), int(i)) == m_circleBreaks.end())
            o.lines.push_back({m_circlePoints[i - 1], m_circlePoints[i]});
    o.texts = m_resultTexts;
    o.readout = m_szReadout;
    return o;
}
