// CRoDoc::PrepareFilePlotData: the data set of a data file (read by the overlay and parallel
// plots and by Print Multiple Files) prepared for plotting by the same plot core and plot-form
// tables as the present data. The core reads the stored values from a scratch copy and writes
// the plotted forms back into the data arrays; every parameter comes from the data set.
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "view/GraphGlobals.h"
#include "view/PlotDataState.h"

#include <algorithm>
#include <iterator>

// Plot-core field <- data-set field.
// clang-format off
#define VNK_FILE_PLOT_SCALARS(X) \
    X(m_nTechnique, m_nDataTechnique) \
    X(m_nDataPlotMode, m_nDataPlotMode) \
    X(m_nDataPlotChannel, m_nDataPlotChannel) \
    X(m_nDataImageQuantity, m_nDataImageQuantity) \
    X(m_nImageMode, m_nDataImageMode) \
    X(m_nDataSegmentFrom, m_nDataSegmentFrom) \
    X(m_nDataSegmentTo, m_nDataSegmentTo) \
    X(m_nPlotData2, m_nData2Select) \
    X(m_nDataNoiseSignal, m_nDataNoiseSignal) \
    X(m_nPoints, m_nDataPoints) \
    X(m_nDataPoints, m_nDataPoints) \
    X(m_nAuxPoints, m_nDataAuxPoints) \
    X(m_nDataAuxPoints, m_nDataAuxPoints) \
    X(m_nPoints2, m_nDataPoints2) \
    X(m_nPoints3, m_nDataPoints3) \
    X(m_nFirstStepPoints, m_nDataFirstStepPoints) \
    X(m_bDataSecondChannel, m_bDataSecondChannel) \
    X(m_bDataAuxRecording, m_bDataAuxRecording) \
    X(m_bDataQcmRecording, m_bDataQcmRecording) \
    X(m_bDataCurrentDensity, m_bDataCurrentDensity) \
    X(m_bSecondChannel, m_bDataSecondChannel) \
    X(m_bAuxRecording, m_bDataAuxRecording) \
    X(m_bQcmRecording, m_bDataQcmRecording) \
    X(m_bCurrentRecording, m_bDataCurrentRecording) \
    X(m_bHasY2, m_bDataHasY2) \
    X(m_bFitAppended, m_bDataFitAppended) \
    X(m_bDpaPulseCurrents, m_bDataDpaPulseCurrents) \
    X(m_bDdpaPulseCurrents, m_bDataDdpaPulseCurrents) \
    X(m_bXLongDirection, m_bDataXLongDirection) \
    X(m_bNoSegments, m_bDataScanReversed) \
    X(m_fElectrodeArea, m_fDataElectrodeArea) \
    X(m_fDataElectrodeArea, m_fDataElectrodeArea) \
    X(m_fCrystalFrequency, m_fDataCrystalFrequency) \
    X(m_fSampleInterval, m_fDataSampleInterval) \
    X(m_fDataSampleInterval, m_fDataSampleInterval) \
    X(m_fScanRate, m_fDataScanRate) \
    X(m_fInitE, m_fDataInitE) \
    X(m_fHighE, m_fDataHighE) \
    X(m_fLowE, m_fDataLowE) \
    X(m_fInitPN, m_fDataInitPN) \
    X(m_fCurrent, m_fDataCurrent) \
    X(m_fAnodicCurrent, m_fDataAnodicCurrent) \
    X(m_fAmplitude, m_fDataAmplitude) \
    X(m_fFrequency, m_fDataFrequency) \
    X(m_fPhase, m_fDataPhase) \
    X(m_fRunTime, m_fDataRunTime) \
    X(m_fTotalPoints, m_fDataTotalPoints) \
    X(m_fSegments, m_fDataSegments) \
    X(m_fDataSegments, m_fDataSegments) \
    X(m_nProbeMode, m_nDataProbeMode) \
    X(m_fXDist, m_fDataXDist) \
    X(m_fYDist, m_fDataYDist) \
    X(m_fIncrDist, m_fDataIncrDist) \
    X(m_fTipRadius, m_fDataTipRadius) \
    X(m_fInfiniteDistCurrent, m_fDataInfiniteDistCurrent)
// clang-format on
// clang-format off
#define VNK_FILE_PLOT_ARRAYS(X) \
    X(m_anSpectrumOptions, m_anDataSpectrumOptions) \
    X(m_anDataSpectrumOptions, m_anDataSpectrumOptions) \
    X(m_anDataSegmentEnd, m_anDataSegmentEnd) \
    X(m_afDataSweepStartE, m_afDataSweepStartE) \
    X(m_afDataSweepRate, m_afDataSweepRate)
// clang-format on

void CRoDoc::PrepareFilePlotData(bool bShowMessages)
{
    m_nDataBaselineCorrSegments = 0; // a file's data, as it holds them
    PlotDataState s;
#define VNK_FILE_TO_STATE(f, d) s.f = d;
#define VNK_FILE_ARRAY_TO_STATE(f, d) std::copy(std::begin(d), std::end(d), s.f);
    VNK_FILE_PLOT_SCALARS(VNK_FILE_TO_STATE)
    VNK_FILE_PLOT_ARRAYS(VNK_FILE_ARRAY_TO_STATE)
#undef VNK_FILE_TO_STATE
#undef VNK_FILE_ARRAY_TO_STATE
    s.m_bSpectrumData = m_abDataProcessed[15] != 0;
    s.g_bCvTimeDisplay = g_bCvTimeDisplay != 0;
    s.g_bCathodicPositive = g_bCathodicPositive != 0;
    s.m_nPlotType = m_nPlotLayout;
    s.m_bFileData = true;

    // The stored values, as far as the widest form reads them (four blocks, a fitted curve or
    // a second run after the first n points).
    const long long len = std::max(0, m_nArrayLength);
    const long long n = std::clamp<long long>(m_nDataPoints, 0, len);
    const long long extent = std::min(len, 5 * n + std::max(0, m_nDataAuxPoints));
    std::vector<float> storedX(m_pfDataX, m_pfDataX + extent);
    std::vector<float> storedY(m_pfDataY, m_pfDataY + extent);
    s.m_pfX = storedX.data();
    s.m_pfY = storedY.data();
    s.m_pfY2 = m_bDataHasY2 ? m_pfDataY2 : nullptr;
    s.m_pfDataX = m_pfDataX;
    s.m_pfDataY = m_pfDataY;
    s.dataLength = extent;

    std::vector<float> storedImages;
    const bool image = m_nDataTechnique == TECH_SECM || m_nDataTechnique == TECH_SPC;
    if (image && m_pfDataImage && m_pfDataImage2) {
        storedImages.assign(m_pfDataImage, m_pfDataImage + kImageSize);
        storedImages.insert(storedImages.end(), m_pfDataImage2, m_pfDataImage2 + kImageSize);
        s.m_pfImage = storedImages.data();
        s.m_pfImage2 = storedImages.data() + kImageSize;
        s.m_pfDataImage = m_pfDataImage;
        s.m_pfDataImage2 = m_pfDataImage2;
    }

    PreparePlotArrays(s);

    m_nDataFirstPoint = s.m_nDataFirstPoint;
    m_nDataLastPoint = s.m_nDataLastPoint;
    m_nDataPoints = s.m_nDataPoints;
    m_nPlotLayout = s.m_nPlotType;
    TakeSweepFormResult(s, false, bShowMessages);
    std::copy(std::begin(s.m_anDataSpectrumOptions), std::end(s.m_anDataSpectrumOptions),
              m_anDataSpectrumOptions);
    if (image && m_nDataProbeMode == 0 && m_nDataImageMode == 1) {
        m_fDataPlotXMin = s.m_fImageXFrom;
        m_fDataPlotXMax = s.m_fImageXTo;
        m_fDataPlotYMin = s.m_fImageYFrom;
        m_fDataPlotYMax = s.m_fImageYTo;
    }
}
