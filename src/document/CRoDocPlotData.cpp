// CRoDoc::PreparePlotData: the display words and counts copied into the data twins, then the
// present data prepared by the plot core over this document's arrays.
#include "document/CRoDoc.h"
#include "document/CRoDocPlotState.h"
#include "view/GraphGlobals.h"

#include <algorithm>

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

    s.m_nTechnique = d.m_nTechnique;
    s.m_nDataPlotMode = d.m_nDataPlotMode;
    s.m_nDataPlotChannel = d.m_nDataPlotChannel;
    s.m_nDataImageQuantity = d.m_nDataImageQuantity;
    s.m_nImageMode = d.m_nImageMode;
    s.m_nDataSegmentFrom = d.m_nDataSegmentFrom;
    s.m_nDataSegmentTo = d.m_nDataSegmentTo;
    s.m_nPlotData2 = d.m_nPlotData2;
    s.m_nDataNoiseSignal = d.m_nDataNoiseSignal;
    std::copy(d.m_anSpectrumOptions, d.m_anSpectrumOptions + 3, s.m_anSpectrumOptions);
    std::copy(d.m_anDataSpectrumOptions, d.m_anDataSpectrumOptions + 3, s.m_anDataSpectrumOptions);

    s.m_nPoints = d.m_nPoints;
    s.m_nDataPoints = d.m_nDataPoints;
    s.m_nAuxPoints = d.m_nAuxPoints;
    s.m_nDataAuxPoints = d.m_nDataAuxPoints;
    s.m_nPoints2 = d.m_nPoints2;
    s.m_nPoints3 = d.m_nPoints3;
    s.m_nFirstStepPoints = d.m_nFirstStepPoints;

    s.m_bDataSecondChannel = d.m_bDataSecondChannel != 0;
    s.m_bDataAuxRecording = d.m_bDataAuxRecording != 0;
    s.m_bDataQcmRecording = d.m_bDataQcmRecording != 0;
    s.m_bDataCurrentDensity = d.m_bDataCurrentDensity != 0;
    s.m_bSecondChannel = d.m_bSecondChannel != 0;
    s.m_bAuxRecording = d.m_bAuxRecording != 0;
    s.m_bQcmRecording = d.m_bQcmRecording != 0;
    s.m_bCurrentRecording = d.m_bCurrentRecording != 0;
    s.m_bHasY2 = d.m_bHasY2 != 0;
    s.m_bSpectrumData = d.m_abProcessed[15] != 0;  // the Fourier spectrum flag
    s.m_bFitAppended = d.m_bFitAppended != 0;
    s.m_bDpaPulseCurrents = d.m_bDpaPulseCurrents != 0;
    s.m_bDdpaPulseCurrents = d.m_bDdpaPulseCurrents != 0;
    s.m_bXLongDirection = d.m_bXLongDirection != 0;

    s.m_fElectrodeArea = d.m_fElectrodeArea;
    s.m_fDataElectrodeArea = d.m_fDataElectrodeArea;
    s.m_fCrystalFrequency = d.m_fCrystalFrequency;
    s.m_fSampleInterval = d.m_fSampleInterval;
    s.m_fDataSampleInterval = d.m_fDataSampleInterval;
    s.m_fScanRate = d.m_fScanRate;
    s.m_fInitE = d.m_fInitE;
    s.m_fHighE = d.m_fHighE;
    s.m_fLowE = d.m_fLowE;
    s.m_fInitPN = d.m_fInitPN;
    s.m_fCurrent = d.m_fCurrent;
    s.m_fAnodicCurrent = d.m_fAnodicCurrent;
    s.m_fAmplitude = d.m_fAmplitude;
    s.m_fFrequency = d.m_fFrequency;
    s.m_fPhase = d.m_fPhase;
    s.m_fRunTime = d.m_fRunTime;
    s.m_fTotalPoints = d.m_fTotalPoints;
    s.m_fSegments = d.m_fSegments;
    s.m_fDataSegments = d.m_fDataSegments;
    s.m_nProbeMode = d.m_nProbeMode;
    s.m_fXDist = d.m_fXDist;
    s.m_fYDist = d.m_fYDist;
    s.m_fIncrDist = d.m_fIncrDist;
    s.m_fTipRadius = d.m_fTipRadius;
    s.m_fInfiniteDistCurrent = d.m_fInfiniteDistCurrent;
    std::copy(d.m_anDataSegmentEnd, d.m_anDataSegmentEnd + 12, s.m_anDataSegmentEnd);
    std::copy(d.m_afDataSweepStartE, d.m_afDataSweepStartE + 6, s.m_afDataSweepStartE);
    std::copy(d.m_afDataSweepRate, d.m_afDataSweepRate + 6, s.m_afDataSweepRate);

    s.m_nFirstPoint = d.m_nFirstPoint;
    s.m_nLastPoint = d.m_nLastPoint;
    s.m_nDataFirstPoint = d.m_nDataFirstPoint;
    s.m_nDataLastPoint = d.m_nDataLastPoint;
    s.m_nPlotType = d.m_nPlotType;
    s.m_fImageXFrom = d.m_fImageXFrom;
    s.m_fImageXTo = d.m_fImageXTo;
    s.m_fImageYFrom = d.m_fImageYFrom;
    s.m_fImageYTo = d.m_fImageYTo;
    return s;
}

void CRoDoc::PreparePlotData()
{
    // The setup display words, options and counts describe the present data from now on.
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

    m_nFirstPoint = s.m_nFirstPoint;
    m_nLastPoint = s.m_nLastPoint;
    m_nDataFirstPoint = s.m_nDataFirstPoint;
    m_nDataLastPoint = s.m_nDataLastPoint;
    m_nPlotType = s.m_nPlotType;
    m_nDataPoints = s.m_nDataPoints;
    std::copy(s.m_anDataSpectrumOptions, s.m_anDataSpectrumOptions + 3, m_anDataSpectrumOptions);
    m_fImageXFrom = s.m_fImageXFrom;
    m_fImageXTo = s.m_fImageXTo;
    m_fImageYFrom = s.m_fImageYFrom;
    m_fImageYTo = s.m_fImageYTo;
}
