#pragma once
// CGraph: the two-dimensional drawing object through which every plot is drawn. It owns
// the pens, brushes and fonts of a plot, the axis ranges, the plot box and the axis titles;
// it draws the page background, the axis frame with ticks, labels and titles, curve points
// with symbols and the pen-up rule, and the colour-map and oblique image plots. It draws
// only on the surface each operation receives, in logical units of a 10000 x 10000 page
// (origin bottom-left, y up).
//
// Calling order: construct; set the surface mapping (vnk::SetPageMapping) and fill the
// settings; SetAxisTitles; CreateTools; PaintBackground; DrawXAxis then DrawYAxis (or the
// image operations); per curve set m_crCurve, m_nSymbol, m_nSymbolSize, then SetCurvePen,
// SelectSymbol and PlotPoint for each point; ReleaseTools.
#include "platform/DrawSurface.h"

#include <string>

// Rectangle of the plot box and the oblique back face, in logical units.
struct GraphRect {
    int left = 0;
    int right = 0;
    int bottom = 0;
    int top = 0;
};

class CGraph {
public:
    using DC = vnk::DrawSurface;
    using COLORREF = vnk::COLORREF;

    CGraph();
    ~CGraph();
    CGraph(const CGraph&) = delete;
    CGraph& operator=(const CGraph&) = delete;

    // Tools (CGraph.cpp)
    void CreateTools(DC& dc);
    void ReleaseTools(DC& dc);
    void SetCurvePen(DC& dc);
    void SetFillPen(DC& dc);
    void SetFillBrush(DC& dc);
    void PaintBackground(DC& dc);
    void ClearPlotArea(DC& dc);
    void SelectSymbol(DC& dc);
    void PlotPoint(DC& dc, float x, float y);
    // PlotPoint for each of `count` points in turn; a line curve gives the surface its lines
    // in runs, at a cost per point of a few operations.
    void PlotPoints(DC& dc, const float* x, const float* y, int count);
    void DrawPointAt(DC& dc, int x, int y);
    // A curve drawn as a line whose points all fall on one spot draws no line at all: after
    // BeginLineCurve, MarkStillCurve puts a dot on that spot.
    void BeginLineCurve();
    void MarkStillCurve(DC& dc);

    // Axes (CGraphAxes.cpp)
    void DrawXAxis(DC& dc);
    void DrawYAxis(DC& dc);
    void RecreateTickFont();

    // Numbers (CGraphNumbers.cpp)
    float DecadeOf(float value, int engineering);
    void SetEngineeringPrefix(float a, float b);
    int ChooseMajorDivisions(float span);
    int CeilDivisions(float value, float step);
    float RoundUpStep(float step);
    const char* FormatNumber(float value);
    const char* FormatFixed(float value, int decimals);
    const char* FormatExponent(float value, int decimals);

    // Titles (CGraphTitles.cpp)
    void SetAxisTitles();

    // Image plots (CGraphImage.cpp)
    void DrawImageAxes(DC& dc);
    void DrawImageCell(DC& dc, int i, int j, float z);
    void SetPaletteColour(int level);
    void DrawObliqueAxes(DC& dc);
    void DrawObliqueLine(DC& dc, int index, int direction, int count);
    void ProjectObliquePoint(float h, float d, float v);

    // Data.
    char m_szNumber[64];
    int m_bPenUp = 1;
    int m_nLinePoints = 0;
    int m_bLineMoved = 0;
    vnk::POINT m_ptLineStart{0, 0};
    int m_bSimulation = 0;
    int m_bPrinting = 0;
    int m_bDrawFrame = 1;
    int m_bReverseX = 0, m_bReverseY = 0;
    int m_bReverseZ = 0;
    int m_bGridX = 1, m_bGridY = 1;
    int m_bUserXTitle = 0, m_bUserYTitle = 0, m_bUserZTitle = 0;
    int m_bFourierSpectrum = 0;
    int m_bAnalysisPlot = 0;
    int m_bConcentrationProfile = 0;
    int m_bDimensionless = 0;
    int m_bRefElectrode = 0;
    int m_bCurrentDensity = 0;
    int m_bSecondElectrode = 0;
    int m_bAuxVoltage = 0;
    int m_bQcmData = 0;
    // 1st..5th derivative, integral, semi-integral, semi-derivative.
    int m_abProcessed[8] = {};
    int m_bNegateCurrent = 0;
    int m_nTechnique = 0;
    int m_nAspectX = 100, m_nAspectY = 100;
    // Left edge of what PaintBackground clears, in the area's units: below 0 when the area
    // leaves a margin of its own on the left, where its Y title stands.
    int m_nBackgroundLeft = 0;
    int m_nPlotMode = 0;
    int m_bSsfVoltage = 0;
    int m_nTitleSet = 0;
    int m_nFontScale = 25;
    int m_nGridStyle = 0;
    int m_nSymbol = 0;
    int m_nSymbolSize = 1;
    int m_nAxisWidth = 10;
    int m_nPrintTitleRotation = 1;
    int m_nFtXQuantity = 1, m_nFtYScale = 1, m_nFtComponent = 0;
    int m_nPalette = 1;
    int m_nProbeQuantity = 0, m_nProbeSubQuantity = 0, m_nImpedanceQuantity = 0, m_nNoiseMode = 0;
    int m_nLabelHeight = 200, m_nTitleHeight = 200;
    int m_nLabelCharWidth = 500, m_nTitleCharWidth = 500;
    float m_fXMin = 0, m_fXMax = 1;
    float m_fYMin = -1e-6f, m_fYMax = 1e-6f;
    float m_fZMin = 0, m_fZMax = 1e-9f;
    float m_afBox[6] = {};
    float m_fImageX = 500, m_fImageY = 500, m_fImageStep = 1;
    float m_afLine[512] = {};
    COLORREF m_crCurve = 0x0000FF;
    COLORREF m_crFill = 0;
    COLORREF m_crBackground = 0xFFFFFF;
    COLORREF m_crGrid = 0x329696;
    COLORREF m_crAxis = 0x690096;
    COLORREF m_crText = 0x690096;
    COLORREF m_crTitle = 0x005F00;
    vnk::LOGFONT m_lfWork;
    vnk::LOGFONT m_lfLabel, m_lfTitle, m_lfText;
    std::string m_strUserXTitle, m_strUserXUnit, m_strUserYTitle, m_strUserYUnit, m_strUserZTitle,
        m_strUserZUnit;
    std::string m_strXTitle, m_strXUnit, m_strYTitle, m_strYUnit, m_strZTitle, m_strZUnit;
    std::string m_strRefElectrode;
    std::string m_strSeparator = " / ";
    GraphRect m_rcPlot{2000, 9500, 2000, 9500};
    // Where DrawXAxis wrote the X-axis title (logical units; empty before it has).
    GraphRect m_rcXTitle;
    int m_nXTicks = 10, m_nXTicksPerMajor = 2;
    int m_nSymbolHalfX = 15, m_nSymbolHalfY = 15;
    int m_nXLongDivisions = 0, m_nXShortTicks = 0, m_nYLongDivisions = 0, m_nYShortTicks = 0;
    GraphRect m_rcBack{4000, 8000, 4000, 8000};
    vnk::POINT m_ptProjected{0, 0};
    float m_fXStep = 1, m_fXTickSpacing = 1;
    std::string m_strPrefix;
    vnk::RECT m_rcWork;
    vnk::POINT m_aptSymbol[10];
    // Fonts, pens and brushes, held by value; `created` tells whether the handle exists.
    vnk::Font m_fontLabel, m_fontTitle, m_fontTitleRotated, m_fontText;
    vnk::Pen m_penBackground, m_penAxis, m_penTitle, m_penTick, m_penCurve, m_penFill, m_penSymbol,
        m_penGrid;
    vnk::Pen m_penOld;
    vnk::Brush m_brushBackground, m_brushCurve;
    vnk::Brush m_brushOld;

private:
    struct AxisLayout;
    // The range rounding shared by both axes: rounds *min/*max, fills the layout.
    void RoundAxis(float& fMin, float& fMax, int longDivisions, int straddleLimit, int style,
                   bool potentialRule, AxisLayout& out);
    int MajorDivisions(float span, float& step) const;
    int TicksPerMajor(float step, int shortTicks) const;
    std::string AxisTitle(const std::string& title, const std::string& unit, float factor,
                          int style) const;
    void BuildAxisTitle(int user, const std::string& userTitle, const std::string& userUnit,
                        std::string& title, std::string& unit, float factor, int style);
    void RotatedTitleMetrics(DC& dc, int& cw2, int& th2);
    // The rotated title left of the plot box, clear of labels of labelChars characters.
    void DrawVerticalTitle(DC& dc, const std::string& title, int labelChars);
    vnk::Font ScaledFont(const vnk::LOGFONT& lf, int escapement) const;
    void SymbolPolygon(int style, int w, int h);
    std::string Micrometres(const char* number) const;
    void DrawImageLabels(DC& dc);
    void ObliqueTitles(std::string& hTitle, std::string& dTitle, std::string& vTitle,
                       const std::string& xTitle, const std::string& yTitle,
                       const std::string& zTitle);
    void FinishText(DC& dc, bool throughDC);
    int m_nSymbolPoints = 0;

    // What PlotPoint derives from the ranges and the plot box, kept until either changes.
    struct PointMapping {
        struct Key {
            float xmin, xmax, ymin, ymax;
            GraphRect box;
        } key{};
        bool valid = false;
        double loX = 0, hiX = 0, loY = 0, hiY = 0; // the ranges with their slack
        double width = 0, height = 0;              // the plot box, y up
    };
    const PointMapping& CurrentPointMapping();
    static bool Inside(const PointMapping& m, float x, float y);
    // Where a point inside the ranges lands in the plot box.
    vnk::POINT MapPoint(const PointMapping& m, float x, float y) const;
    // A point of a line curve for the still-curve rule; true when it starts a line (the pen
    // was up), which puts the pen down.
    bool TakeLinePoint(vnk::POINT p);
    PointMapping m_pointMapping;
};
