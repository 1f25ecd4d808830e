// CRoDoc::PreparePlotData: the display words and counts copied into the data twins, then the
// present data prepared by the plot core over this document's arrays.
#include "document/CRoDoc.h"
#include "document/CRoDocPlotState.h"
#include "document/TechniqueId.h"
#include "view/GraphGlobals.h"

#include <algorithm>
#include <iterator>

// The document members the plot core reads or writes under the same names.
// clang-format off
#define VNK_PLOT_SCALARS(X) \
    X(m_nTechnique) \
    X(m_nDataPlotMode) \
    X(m_nDataPlotChannel) \
    X(m_nDataImageQuantity) \
    X(m_nImageMode) \
    X(m_nDataSegmentFrom) \
    X(m_nDataSegmentTo) \
    X(m_nPlotData2) \
    X(m_nDataNoiseSignal) \
    X(m_nPoints) \
    X(m_nDataPoints) \
    X(m_nAuxPoints) \
    X(m_nDataAuxPoints) \
    X(m_nPoints2) \
    X(m_nPoints3) \
    X(m_nFirstStepPoints) \
    X(m_bDataSecondChannel) \
    X(m_bDataAuxRecording) \
    X(m_bDataQcmRecording) \
    X(m_bDataCurrentDensity) \
    X(m_bSecondChannel) \
    X(m_bAuxRecording) \
    X(m_bQcmRecording) \
    X(m_bCurrentRecording) \
    X(m_bHasY2) \
    X(m_bFitAppended) \
    X(m_bDpaPulseCurrents) \
    X(m_bDdpaPulseCurrents) \
    X(m_bXLongDirection) \
    X(m_fElectrodeArea) \
    X(m_fDataElectrodeArea) \
    X(m_fCrystalFrequency) \
    X(m_fSampleInterval) \
    X(m_fDataSampleInterval) \
    X(m_fScanRate) \
    X(m_fInitE) \
    X(m_fHighE) \
    X(m_fLowE) \
    X(m_fInitPN) \
    X(m_fCurrent) \
    X(m_fAnodicCurrent) \
    X(m_fAmplitude) \
    X(m_fFrequency) \
    X(m_fPhase) \
    X(m_fRunTime) \
    X(m_fTotalPoints) \
    X(m_fSegments) \
    X(m_fDataSegments) \
    X(m_nProbeMode) \
    X(m_fXDist) \
    X(m_fYDist) \
    X(m_fIncrDist) \
    X(m_fTipRadius) \
    X(m_fInfiniteDistCurrent) \
    X(m_nFirstPoint) \
    X(m_nLastPoint) \
    X(m_nDataFirstPoint) \
    X(m_nDataLastPoint) \
    X(m_nPlotType) \
    X(m_fImageXFrom) \
    X(m_fImageXTo) \
    X(m_fImageYFrom) \
    X(m_fImageYTo)
// clang-format on
// clang-format off
#define VNK_PLOT_ARRAYS(X) \
    X(m_anSpectrumOptions) \
    X(m_anDataSpectrumOptions) \
    X(m_anDataSegmentEnd) \
    X(m_afDataSweepStartE) \
    X(m_afDataSweepRate)
// clang-format on

// What the plot core writes back.
// clang-format off
#define VNK_PLOT_OUTPUTS(X) \
    X(m_nFirstPoint) \
    X(m_nLastPoint) \
    X(m_nDataFirstPoint) \
    X(m_nDataLastPoint) \
    X(m_nPlotType) \
    X(m_nDataPoints) \
    X(m_fImageXFrom) \
    X(m_fImageXTo) \
    X(m_fImageYFrom) \
    X(m_fImageYTo)
// clang-format on

PlotDataState PlotStateOf(CRoDoc& d)
{
    PlotDataState s;
    s.m_pfX = d.m_pfX;
    s.m_pfY = d.m_pfY;
    s.m_pfY2 = d.m_pfY2;
    s.m_pfDataX = d.m_pfDataX;
    s.m_pfDataY = d.m_pfDataY;
    s.dataLength = d.m_nArrayLength;
    s.m_pfImage = d.m_pfImage;
    s.m_pfImage2 = d.m_pfImage2;
    s.m_pfDataImage = d.m_pfDataImage;
    s.m_pfDataImage2 = d.m_pfDataImage2;
    s.m_pnPointPhase = d.m_pnPointPhase;
    s.phaseLength = d.m_pnPointPhase ? d.m_nPointPhaseLength : 0;
    s.g_bCvTimeDisplay = g_bCvTimeDisplay != 0;
    s.g_bCathodicPositive = g_bCathodicPositive != 0;

#define VNK_PLOT_TO_STATE(f) s.f = d.f;
#define VNK_PLOT_ARRAY_TO_STATE(f) std::copy(std::begin(d.f), std::end(d.f), s.f);
    VNK_PLOT_SCALARS(VNK_PLOT_TO_STATE)
    VNK_PLOT_ARRAYS(VNK_PLOT_ARRAY_TO_STATE)
#undef VNK_PLOT_TO_STATE
#undef VNK_PLOT_ARRAY_TO_STATE
    s.m_bSpectrumData = d.m_abProcessed[15] != 0; // the Fourier spectrum flag
    // A sweep reversed by hand has no regular segments: all its points are shown.
    s.m_bNoSegments = d.m_bDataScanReversed != 0;
    return s;
}

void CRoDoc::PreparePlotData()
{
    // The setup display words, options and counts describe the present data from now on.
    if (m_bSpectrumLent) {
        // The working data were never the spectrum shown.
        m_bSpectrumLent = 0;
        m_abProcessed[15] = 0;
    }
    if (m_nShownHistory >= 0) {
        // The present data are built again from the working data, which the shown transform
        // left as they were.
        m_abDataProcessed[m_nShownHistory] = m_abProcessed[m_nShownHistory];
        m_nShownHistory = -1;
    }
    m_nBaselineCurveStart = 0;
    m_nDataBaselineCorrSegments = m_nBaselineCorrSegments;
    m_nDataTechnique = m_nTechnique;
    m_nDataPlotMode = m_nPlotMode;
    std::copy(m_anZoomState, m_anZoomState + 4, m_anDataZoomState);
    m_nDataImageMode = m_nImageMode;
    m_nDataImageQuantity = m_nImageQuantity;
    m_nDataPlotChannel = m_nPlotChannel;
    m_bDataCurrentDensity = m_bCurrentDensity;
    std::copy(m_anPeakSettings, m_anPeakSettings + 2, m_anDataPeakSettings);
    std::copy(m_afPeakSettings, m_afPeakSettings + 3, m_afDataPeakSettings);
    m_fDataElectrodeArea = m_fElectrodeArea;
    m_fDataDepositionCharge = m_fDepositionCharge;
    m_fDataPhase = m_fPhase;
    m_nDataSegmentFrom = m_nSegmentFrom;
    m_nDataSegmentTo = m_nSegmentTo;
    m_nDataPoints = m_nPoints;
    m_nDataAuxPoints = m_nAuxPoints;
    m_nDataPoints2 = m_nPoints2;
    m_nDataPoints3 = m_nPoints3;
    m_nDataFirstStepPoints = m_nFirstStepPoints;

    PlotDataState s = PlotStateOf(*this);
    PreparePlotArrays(s);

#define VNK_PLOT_FROM_STATE(f) f = s.f;
    VNK_PLOT_OUTPUTS(VNK_PLOT_FROM_STATE)
#undef VNK_PLOT_FROM_STATE
    std::copy(std::begin(s.m_anDataSpectrumOptions), std::end(s.m_anDataSpectrumOptions),
              m_anDataSpectrumOptions);
    TakeSweepFormResult(s, true, true);
}

void CRoDoc::TakeSweepFormResult(const PlotDataState& s, bool bPresent, bool bShowMessage)
{
    if (s.m_nTechnique != TECH_LSV) return;
    m_nDataPlotMode = s.m_nDataPlotMode;
    m_fZeroCurrentE = s.m_fZeroCurrentE;
    if (!s.m_nSweepMessage) return;
    // The window failed: the plain current is shown from now on.
    m_nDataPlotChannel = 0;
    if (bPresent) m_nPlotChannel = 0;
    if (bShowMessage) ShowError(s.m_nSweepMessage);
}
