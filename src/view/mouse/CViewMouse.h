#pragma once
// The mouse on the plot: the gestures of the interaction modes (zoom box, axis drag, point
// drag, drawn baseline, manual results), the cursor read-out and the cursor shape. Fed with
// points in the plot's logical units by the view, which only translates its window events
// and paints the overlay this object describes over the picture of the last paint. A full
// paint wipes the overlay and restarts a gesture in progress (OnPaint).
#include "platform/CursorShape.h"
#include "platform/GdiTypes.h"
#include "view/ViewMapping.h"

#include <functional>
#include <string>
#include <vector>

class CRoDoc;

using vnk::CursorShape;

// What is drawn over the picture: lines in plot logical units, texts in the text column's
// mapping (the whole client area as 10000 by 10000, y up) or, for the read-out, in client
// pixels from the bottom-left corner.
struct MouseOverlay {
    struct Line {
        vnk::POINT a, b;
    };
    std::vector<Line> lines;
    struct Text {
        int x, y;
        std::string text;
    };
    std::vector<Text> texts; // result lines of the text column
    std::string readout;
};

class CViewMouse {
public:
    explicit CViewMouse(CRoDoc* pDoc) : m_pDoc(pDoc) {}
    void SetDocument(CRoDoc* pDoc) { m_pDoc = pDoc; }

    // After every full paint: the geometry drawn, the next free line of the text column and
    // its step (logical units of the text mapping); clears the lines and the gesture counts.
    void OnPaint(const ViewGeometry& geometry, float textLine, int lineStep, float aspect);
    // Button and move messages with the point in plot logical units. inClient: the release
    // happened over the window (a drag released outside it changes no axis).
    void OnLButtonDown(vnk::POINT p);
    void OnLButtonUp(vnk::POINT p, bool inClient = true);
    void OnMouseMove(vnk::POINT p);
    void OnLButtonDblClk(vnk::POINT p);
    // The overlay of the present state.
    MouseOverlay Overlay() const;

    // Where a double click asks for the axis options (1 X, 2 Y) or an edit at a point.
    std::function<void(int)> onAxisOptions;
    std::function<void(int, int)> onEditAtPoint;

    // ---- State (Parts of the view that read it) ----
    ViewGeometry m_geom;
    PickedLines m_picks;
    CursorShape m_cursor = CursorShape::Arrow;
    int m_bCaptured = 0;
    int m_bOverXAxis = 0, m_bOverYAxis = 0;
    int m_bTracking = 0;
    int m_nDragStartX = 0, m_nDragStartY = 0;
    int m_nPickIndex = 0;
    int m_bMeasureDone = 0;
    int m_nCirclePicks = 0;
    int m_bCrossDrawn = 0;
    int m_nMovesSincePaint = 0;
    int m_bInPlot = 0;
    float m_fAspect = 1.0f;
    float m_fPickX1 = 0, m_fPickY1 = 0, m_fPickX2 = 0, m_fPickY2 = 0;
    // Results of the last measurement.
    float m_fFitSlope = 0, m_fFitIntercept = 0, m_fFitCorrelation = 0;
    float m_fPeakX = 0, m_fPeakHalfX = 0, m_fPeakHalfWidth = 0, m_fPeakHeight = 0, m_fPeakArea = 0;
    CircleFit m_circle;
    // The text column: next line, line step, the result lines written since the paint.
    float m_fTextLine = 0;
    int m_nLineStep = 250;
    std::vector<MouseOverlay::Text> m_resultTexts;
    std::vector<vnk::POINT> m_circlePoints; // the fitted circle, consecutive visible points
    std::vector<int> m_circleBreaks;        // indices in m_circlePoints that start a new run
    std::string m_szReadout;
    // A move painted a cell of a patterned-conditioning image (the plot needs a full paint).
    int m_bPatternPainted = 0;

private:
    bool Ignored() const;
    bool IsModeOn() const;
    int LockIndex(float x) const;
    void SetDivisionsAutomatic();
    // The release actions.
    void FinishAxisDrag(bool xAxis, int q, bool inClient);
    void FinishPointDrag(vnk::POINT p);
    void FinishZoom(vnk::POINT p);
    void FinishBaseline(vnk::POINT p);
    void SubtractDrawnBaseline(bool sloped);
    // Manual results (CViewMouseManual.cpp).
    void FinishManualLine(vnk::POINT p);
    void FinishCircle(vnk::POINT p);
    bool MeasureManualResult();
    bool RoomForLines() const;
    void WriteLine(const std::string& text, float step = 1.0f);
    // The read-out of a move (CViewMouseMove.cpp).
    std::string ReadoutAt(float x, float y, float f) const;
    // Switches the image cell under (x, y) on while the left button is held, off while the
    // right one is (off wins).
    void PaintPatternCell(float x, float y);

    CRoDoc* m_pDoc = nullptr;
};

// The left button is held over a surface patterned conditioning image.
extern int32_t g_bPatternOn;
