// CViewMouse: the mouse-move handler: axis zones and cursor shapes, the cursor lock, the
// read-out line and the rubber bands of the gestures.
#include "view/mouse/CViewMouse.h"

#include "document/CRoDoc.h"
#include "settings/SettingsGlobals.h"
#include "technique/TechniqueId.h"
#include "view/ReadoutText.h"
#include "view/ViewGlobals.h"

#include <algorithm>

// Packs the document's state and one plot position into a ReadoutInput and lets ReadoutText word
// it. f is passed on as given; OnMouseMove gives a value other than 0 only when the cursor lock
// has snapped to a data point.
std::string CViewMouse::ReadoutAt(float x, float y, float f) const
{
    const CRoDoc* d = m_pDoc;
    ReadoutInput in;
    in.technique = d->m_nDataTechnique;
    in.mode = d->m_nDataPlotMode;
    in.genericXY = d->m_bXYPlotShown || d->m_bPeakParameterPlotShown || d->m_bSemilogPlotShown ||
                   d->m_bPeakParamPlot || d->m_bSemilogPlot;
    in.secondCurve = d->m_bSecondChannel != 0;
    in.auxRecording = d->m_bDataAuxRecording != 0;
    in.qcmData = d->m_bDataQcmRecording != 0;
    in.dataSelect = d->m_nDataPlotChannel;
    in.noiseMode = d->m_nDataNoiseSignal;
    in.imageDataSelect = d->m_nDataImageQuantity;
    in.incrE = d->m_fDataIncrE;
    in.secondCurveSetup = d->m_bSecondChannel != 0;
    in.qcmDataSetup = d->m_bQcmRecording != 0;
    in.probeMode = d->m_nProbeMode;
    in.scanDirection = d->m_nScanDirection;
    in.dataSelectSetup = d->m_nPlotChannel;
    in.imageDataSelectSetup = d->m_nImageQuantity;
    in.plotType = d->m_nPlotType;
    in.plotType2 = d->m_nPlotData2;
    in.cursorLock = g_bCursorLock != 0;
    in.x = x;
    in.y = y;
    in.f = f;
    if (in.technique == TECH_SECM || in.technique == TECH_SPC) {
        // Truncation turns a position into a cell, and cells are stored row by row: x 3.7, y 2.2
        // is column 3, row 2, index 2 * 512 + 3 = 1027. A missing image array leaves its value at
        // the default.
        const int c = int(x), r = int(y);
        // Cells outside the grid (axes zoomed or frozen beyond the scan) read as 0.
        if (c >= 0 && c < CRoDoc::kImageSide && r >= 0 && r < CRoDoc::kImageSide) {
            const size_t k = size_t(r) * CRoDoc::kImageSide + size_t(c);
            if (d->m_pfDataImage) in.v1 = d->m_pfDataImage[k];
            if (d->m_pfDataImage2) in.v2 = d->m_pfDataImage2[k];
        }
        // Cell positions become distances, negated when the scan ran in the negative direction: x
        // 10 with an increment of 2 and a negative X distance gives -20.
        in.xu = double(x) * d->m_fDataIncrDist * (d->m_fDataXDist < 0 ? -1 : 1);
        in.yu = double(y) * d->m_fDataIncrDist * (d->m_fDataYDist < 0 ? -1 : 1);
    }
    return ReadoutText(in);
}

// Sets the image cell under the pointer to 1, or to 0 while g_bSpcButtonDown is set. The shown and
// the set-up image are written together, so both arrays must exist.
void CViewMouse::PaintPatternCell(float x, float y)
{
    CRoDoc* d = m_pDoc;
    if (!d->m_pfDataImage || !d->m_pfImage) return;
    // Cells outside the 512 by 512 grid (axes zoomed or frozen beyond the scan) are ignored.
    if (!(x >= 0 && x < CRoDoc::kImageSide && y >= 0 && y < CRoDoc::kImageSide)) return;
    const size_t k = size_t(y) * CRoDoc::kImageSide + size_t(x);
    const float value = g_bSpcButtonDown ? 0.0f : 1.0f;
    // A cell that already holds the value in both arrays returns here, so m_bPatternPainted is
    // raised only by a real change.
    if (d->m_pfDataImage[k] == value && d->m_pfImage[k] == value) return;
    d->m_pfDataImage[k] = d->m_pfImage[k] = value;
    m_bPatternPainted = 1;
}

// Takes p in logical units, where y grows upwards (bottom is less than top). The early returns
// come first because the rest needs a finished 2D plot with at least one point; later steps index
// the data arrays.
void CViewMouse::OnMouseMove(vnk::POINT p)
{
    CRoDoc* d = m_pDoc;
    if (!d) return;
    if (d->m_bFitRunning || d->m_bSimPending) {
        m_cursor = CursorShape::Wait;
        return;
    }
    if (g_bCircuitView) return;
    if (d->m_bRunning || !d->m_bPlotEnabled) {
        m_bCaptured = 0;
        m_cursor = CursorShape::Arrow;
        return;
    }
    if (d->m_nDataPoints < 1 || d->m_nPlotLayout == 2 || d->m_nPlotLayout == 3) return;
    // Both channels' images side by side: no one plot box to read a position in.
    if (d->m_nDataImageQuantity == 2 && d->m_nProbeMode != 3) return;
    const ViewGeometry& g = m_geom;
    const bool image = d->m_nTechnique == TECH_SECM || d->m_nTechnique == TECH_SPC;
    const bool mode = IsModeOn();
    // Axis zones: the Y zone wins where both meet.
    const bool inY = g.left - 500 < p.x && p.x < g.left - 1;
    const bool inX = g.bottom - 500 < p.y && p.y < g.bottom - 1 && !inY;
    // The zone flags hold still during a drag, so a gesture begun on one axis keeps it wherever
    // the pointer goes.
    if (!m_bTracking) {
        if (!mode && inY) {
            if (!image) {
                m_bOverYAxis = 1;
                m_cursor = CursorShape::SizeNS;
            }
        } else {
            m_bOverYAxis = 0;
        }
        if (!mode && inX) {
            if (!image) {
                m_bOverXAxis = 1;
                m_cursor = CursorShape::SizeWE;
            }
        } else {
            m_bOverXAxis = 0;
        }
    }
    m_bInPlot = g.InPlot(p.x, p.y) ? 1 : 0;
    if (!m_bInPlot) {
        if (!m_bTracking) {
            m_bCrossDrawn = 0;
            m_bCaptured = 0;
        }
        // Outside the box the arrow is set only when no axis is flagged; otherwise it would
        // overwrite the resize shape chosen above.
        if (!m_bOverXAxis && !m_bOverYAxis) m_cursor = CursorShape::Arrow;
        m_szReadout.clear();
    } else if ((d->m_nDataTechnique != TECH_SECM && d->m_nTechnique != TECH_SPC) ||
               d->m_nPlotType <= 0) {
        m_bCaptured = 1;
        m_cursor = mode            ? CursorShape::UpArrow
                   : g_bCursorLock ? CursorShape::Hidden
                                   : CursorShape::Cross;
        float x = LogicalToDataX(g, p.x), y = LogicalToDataY(g, p.y), f = 0;
        bool draw = true;
        if ((g_bCursorLock || d->m_bPointModifyMode) && !m_bTracking) {
            // From a count of 0, two moves only raise the counter and leave the old read-out
            // standing; the third one snaps.
            if (m_nMovesSincePaint < 2) {
                ++m_nMovesSincePaint;
                draw = false;
            } else {
                const int i = LockIndex(x);
                const vnk::POINT lp{DataToLogicalX(g, d->m_pfDataX[i]),
                                    DataToLogicalY(g, d->m_pfDataY[i])};
                m_picks.line2End = lp;
                m_picks.down = lp;
                m_bCrossDrawn = 1;
                // Under the lock the read-out shows the stored values of the snapped point. In
                // point modifying without the lock, the marker snaps but the read-out still
                // follows the pointer.
                if (g_bCursorLock) {
                    x = d->m_pfDataX[i];
                    y = d->m_pfDataY[i];
                    f = d->m_pfX[i];
                }
            }
        }
        if (draw) m_szReadout = ReadoutAt(x, y, f);
        // Painting uses the pointer's own position, since x and y may have been replaced by a
        // snapped point.
        if (d->m_nDataTechnique == TECH_SPC && (g_bPatternOn || g_bSpcButtonDown))
            PaintPatternCell(LogicalToDataX(g, p.x), LogicalToDataY(g, p.y));
    }
    // Rubber bands.
    const int cursorY = p.y;
    if (d->m_bPointModifyMode && m_bTracking) {
        const int k = m_nPickIndex;
        // The dragged point keeps its X and moves by the pointer's vertical travel: drawn at 4000,
        // gripped at 4100 and pulled to 4600, it shows at 4500. Only the band moves here;
        // m_pfDataY is not written.
        vnk::POINT np{DataToLogicalX(g, d->m_pfDataX[k]),
                      DataToLogicalY(g, d->m_pfDataY[k]) + (cursorY - m_picks.lineStart.y)};
        np.y = std::clamp(np.y, g.bottom, g.top);
        m_picks.down = np;
        m_picks.line2End = np;
    }
    // p is this method's own copy, so clamping it pins the bands to the box edge when the pointer
    // is dragged outside.
    p.x = std::clamp(p.x, g.left, g.right);
    p.y = std::clamp(p.y, g.bottom, g.top);
    if (d->m_bZoomMode && m_bTracking) m_picks.down = p;
    if (d->m_bBaselineCorrMode && m_bTracking) m_picks.down = p;
    // With one pick made on a Tafel plot, returning here keeps m_picks.down from following the
    // pointer in manual results mode.
    if (d->m_nDataTechnique == TECH_TAFEL && m_picks.count == 1) return;
    if (d->m_bManualResultsMode && m_bTracking && d->m_nDataTechnique != TECH_IMP) m_picks.down = p;
}
