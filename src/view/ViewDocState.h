#pragma once
// What the view keeps in its document: the plot ranges with their freezes, the plot layout,
// the derived-plot and fit flags the paint reads, and the list of views that show the
// document (UpdateAllViews). Plain values; the document inherits them under these names.
#include <cstdint>
#include <vector>

// A view of a document: asked to repaint when the document changes.
class CDocView {
public:
    virtual ~CDocView() = default;
    virtual void OnUpdate() = 0;
    // The document is going away; the view must not use it any more.
    virtual void OnDocumentClosed() = 0;
};

struct CDocViewState {
    CDocViewState() = default;
    CDocViewState(const CDocViewState&) = delete;
    CDocViewState& operator=(const CDocViewState&) = delete;
    ~CDocViewState()
    {
        const std::vector<CDocView*> views = m_apViews;
        for (CDocView* v : views) v->OnDocumentClosed();
    }

    // Axis ranges of the present data (setup) and of a data set read from a file (data twin),
    // with the Graph Options freezes that protect them.
    float m_fPlotXMin = -0.1f, m_fPlotXMax = 0.1f, m_fPlotYMin = -1e-6f, m_fPlotYMax = 1e-6f;
    int32_t m_bXFreeze = 0, m_bYFreeze = 0;
    float m_fDataPlotXMin = -0.1f, m_fDataPlotXMax = 0.1f;
    float m_fDataPlotYMin = -1e-6f, m_fDataPlotYMax = 1e-6f;
    int32_t m_bDataXFreeze = 0, m_bDataYFreeze = 0;
    // Axis Options "Long Divisions:" and "Short Ticks:" per axis: 0 automatic, else the count.
    int32_t m_nLongDivX = 0, m_nShortTicksX = 0, m_nLongDivY = 0, m_nShortTicksY = 0;
    // 0 present data, 1 overlay, 2 parallel, 3 two-curve display, 4 all channels.
    int32_t m_nPlotLayout = 0;
    int32_t m_bZoomed = 0;
    int32_t m_nData2Select = 0;
    // Simulated data or data with an appended fit curve.
    int32_t m_bSimulated = 0, m_bFitCurve = 0;
    int32_t m_nSimulationType = 0;
    // Derived plots of the analysis commands and their result texts.
    int32_t m_bParamPlot = 0, m_bParamPlotResults = 0;
    int32_t m_bPeakParamPlot = 0, m_bPeakPlotResults = 0, m_nPeakParamKind = 0;
    int32_t m_nPeakParamSegment = 0; // the segment its peaks came from (PeakParamSegmentText)
    int32_t m_bSemilogPlot = 0, m_bSemilogResults = 0;
    int32_t m_bSpecialPlot = 0;
    int32_t m_bCalibrationPlot = 0, m_bStdAdditionPlot = 0;
    int32_t m_bPointModifyMode = 0;
    // Left-button modes of the plot besides zoom and point modifying (at most one of the
    // four is on), and the data set a dragged impedance point belongs to (1: negated).
    int32_t m_bManualResultsMode = 0;
    int32_t m_bBaselineCorrMode = 0;
    // Where Baseline Fitting's view put the fitted baseline behind the present data (0:
    // none): a curve of its own, not joined to the data it was fitted to.
    int32_t m_nBaselineCurveStart = 0;
    int32_t m_nModifySelection = 0;
    // The Peak Definition's "Peak Current Threshold (A)" list position (no data copy).
    int32_t m_nPeakThresholdIndex = 18;
    // Paint dispatch.
    int32_t m_bPrintAccepted = 1;
    int32_t m_bRedrawRequested = 0;
    // CV fit state and the values the view leaves for the fitter.
    int32_t m_bFitPending = 0, m_bFitStopped = 0, m_bFitRunning = 0;
    float m_fFitWindowE1 = 0, m_fFitWindowE2 = 0;
    int32_t m_bFitHeaderShown = 0;
    float m_fFitXScale = 0, m_fFitYScale = 0, m_fFitPlotXStart = 0, m_fFitPlotXEnd = 0;
    int32_t m_nFitPlotWidth = 0, m_nFitPlotHeight = 0;
    // Tafel analysis results drawn as tangents.
    int32_t m_bTafelResults = 0;
    int32_t m_nTafelOriginIndex = 0;
    int32_t m_anTafelUpperRange[2] = {0, 0}, m_anTafelLowerRange[2] = {0, 0};
    float m_fTafelUpperSlope = 0, m_fTafelUpperIntercept = 0;
    float m_fTafelLowerSlope = 0, m_fTafelLowerIntercept = 0;
    // A spectrum shown without taking the working data's place: the working set's spectrum
    // flag is lent to it until the present data are made from the working data again.
    int32_t m_bSpectrumLent = 0;
    // Step points of chronoamperometry and chronocoulometry data.
    int32_t m_nStepPoints = 0;
    // Colour of the result texts.
    uint32_t m_crResultText = 0x000000;
    // Image plots: the colour range with its freeze, "Z &Invert", the negated channels and
    // the pause between the images of a listed slide show ("Overlay Delay (ms):").
    float m_fPlotZMin = 0, m_fPlotZMax = 1e-9f;
    int32_t m_bZFreeze = 0;
    int32_t m_bReverseZ = 0;
    int32_t m_bNegateChannel1 = 0, m_bNegateChannel2 = 0;
    float m_fDisplayDelay = 0;

    // Views of this document; each registers itself for its life.
    std::vector<CDocView*> m_apViews;
    void AddView(CDocView* v) { m_apViews.push_back(v); }
    void RemoveView(CDocView* v)
    {
        for (auto it = m_apViews.begin(); it != m_apViews.end(); ++it)
            if (*it == v) {
                m_apViews.erase(it);
                return;
            }
    }
    // Asks every view but the sender to repaint.
    void UpdateAllViews(CDocView* sender = nullptr)
    {
        const std::vector<CDocView*> views = m_apViews;
        for (CDocView* v : views)
            if (v != sender) v->OnUpdate();
    }
};
