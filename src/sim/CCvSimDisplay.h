#pragma once
// The live display of a CV simulation: the voltammogram grows point by point on the paint
// surface, the current axis widens along the series 2, 5, 10 as the current grows, and a
// status line shows the segment, the potential and the current. With the concentration
// profile on, the voltammogram takes the left half of the client area, the profile of every
// species (in its curve colour) the right half, and a legend of the species colours stands
// under it. It is also the simulator's link to the run-control requests (stop, pause,
// reverse) and the message pump.
#include "platform/GdiTypes.h"
#include "sim/CCvSimulator.h"
#include "view/CGraph.h"

// What the display takes from the document and the process-wide settings.
struct CvSimDisplaySettings {
    // The document's graph options and the System Setup axis directions.
    int bReverseX = 0, bReverseY = 0;
    int bPotentialPositiveLeft = 1, bCurrentPositiveUp = 1;
    // Curve 0 the voltammogram and the legend title, curve s species s.
    vnk::COLORREF acrCurve[10] = {};
    vnk::COLORREF crBackground = 0xFFFFFF, crGrid = 0, crAxis = 0, crText = 0, crTitle = 0;
    vnk::COLORREF crReadout = 0;           // the colour of the view's cursor read-out line
    vnk::LOGFONT lfLabel, lfTitle, lfText; // tick labels, axis titles, texts
    int nGridStyle = 0, bGridX = 1, bGridY = 1;
    int nAxisWidth = 1, nLabelHeight = 200, nTitleHeight = 200;
    // The set-up's profile options.
    int bShowProfile = 0;
    float fConcRange = 1.0f, fDistRange = 1.0f;

    // The colours, fonts, grid, axis and axis-direction settings of this process (the
    // document's values keep their defaults).
    static CvSimDisplaySettings FromSettings();
};

class CCvSimDisplay : public CCvSimulator::Observer {
public:
    CCvSimDisplay(CCvSimulator& sim, vnk::DrawSurface* dc, const CvSimDisplaySettings& settings);

    int PollRunControl() override;
    bool TakeReverseRequest() override;
    void OnProfileDue() override;
    void OnPoint(int k, float e, float i, int seg) override;

    // Prepares the plot (axis titles, background, the axes of each panel, the legend);
    // call before Run, once the limits are known to be good.
    void Begin();
    void End();

    bool IsXAxisReversed() const;
    bool IsYAxisReversed() const;

    CGraph m_graph;
    float m_fHalfRange = 1e-15f; // current half-range of the Y axis
    int m_nRedraws = 0;          // full redraws so far (axis growth or a repaint request)
    int m_nProfileDraws = 0;     // concentration profiles drawn so far
    int m_nStatusY = 0;          // top edge of the status line and the legend, logical

private:
    struct Ranges {
        float xMin = 0, xMax = 1, yMin = 0, yMax = 1;
    };
    CCvSimulator& m_sim;
    vnk::DrawSurface* m_dc;
    CvSimDisplaySettings m_set;
    int m_nWidth = 600, m_nHeight = 400;
    vnk::Font m_font; // the text font, for the status line and the legend
    Ranges m_cvRanges, m_profileRanges;

    void TakeClientSize();
    void SetWholeArea();
    void SetCvViewport();
    void SelectCvPanel();
    void SelectProfilePanel();
    void SetRanges(const Ranges& r);
    Ranges GetRanges() const;
    void DrawAxes();
    void DrawLegend();
    void Autoscale(float i);
    void RedrawAll();
    void ReplotAll();
    void PlotInRange(float e, float i);
};
