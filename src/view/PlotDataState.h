#pragma once
// What the plot-array preparation reads and writes of a document, as one plain record. The
// field names are those of the document's members, so the document fills it one to one
// (setup names for setup values, "Data" names for the data twins).
#include <cstdint>

struct PlotDataState {
    // Working arrays (input; m_pfY is changed only by the FT AC voltammetry baseline) and
    // present-data arrays (output), each dataLength floats.
    float* m_pfX = nullptr;
    float* m_pfY = nullptr;
    const float* m_pfY2 = nullptr;
    float* m_pfDataX = nullptr;
    float* m_pfDataY = nullptr;
    long long dataLength = 0; // g_nDataLength
    // Probe images, 512 x 512 floats each, row after row.
    const float* m_pfImage = nullptr;
    const float* m_pfImage2 = nullptr;
    float* m_pfDataImage = nullptr;
    float* m_pfDataImage2 = nullptr;
    // Point phases of galvanostatic charge-discharge (one per point; may be null).
    const int32_t* m_pnPointPhase = nullptr;
    long long phaseLength = 0;

    // Process-wide settings.
    bool g_bCvTimeDisplay = false;
    bool g_bCathodicPositive = false;

    // Technique and display words (after the copy into the data twins).
    int m_nTechnique = 0;
    int m_nDataPlotMode = 0;
    int m_nDataPlotChannel = 0;
    int m_nDataImageQuantity = 0;
    int m_nImageMode = 0;
    int m_nDataSegmentFrom = 1, m_nDataSegmentTo = 1;
    int m_nPlotData2 = 0;
    int m_nDataNoiseSignal = 0;
    int m_anSpectrumOptions[3] = {0, 0, 0};

    // Counts.
    int m_nPoints = 0;
    int m_nAuxPoints = 0;
    int m_nDataAuxPoints = 0;
    int m_nPoints2 = 0, m_nPoints3 = 0;
    int m_nFirstStepPoints = 0;

    // Data-set flags.
    bool m_bDataSecondChannel = false, m_bDataAuxRecording = false, m_bDataQcmRecording = false;
    bool m_bDataCurrentDensity = false;
    // Setup flags.
    bool m_bSecondChannel = false, m_bAuxRecording = false, m_bQcmRecording = false;
    bool m_bCurrentRecording = false, m_bHasY2 = false, m_bSpectrumData = false;
    bool m_bFitAppended = false, m_bDpaPulseCurrents = false, m_bDdpaPulseCurrents = false;
    bool m_bXLongDirection = false;
    bool m_bNoSegments = false; // the data were taken at open circuit
    bool m_bFileData = false;   // the data set of a data file (overlay, parallel, printing)

    // Setup floats.
    float m_fElectrodeArea = 1.0f, m_fDataElectrodeArea = 1.0f;
    float m_fCrystalFrequency = 8e6f;
    float m_fSampleInterval = 0.0f, m_fDataSampleInterval = 0.0f;
    float m_fScanRate = 0.0f;
    float m_fInitE = 0.0f, m_fHighE = 0.0f, m_fLowE = 0.0f, m_fInitPN = 0.0f;
    float m_fCurrent = 0.0f, m_fAnodicCurrent = 0.0f;
    float m_fAmplitude = 0.0f, m_fFrequency = 0.0f, m_fPhase = 0.0f;
    float m_fRunTime = 0.0f, m_fTotalPoints = 0.0f, m_fSegments = 0.0f, m_fDataSegments = 0.0f;
    int m_nProbeMode = 0;
    float m_fXDist = 0.0f, m_fYDist = 0.0f, m_fIncrDist = 0.0f;
    float m_fTipRadius = 0.0f, m_fInfiniteDistCurrent = 0.0f;
    // Sweep-step tables of the data set.
    int32_t m_anDataSegmentEnd[12] = {};
    float m_afDataSweepStartE[6] = {};
    float m_afDataSweepRate[6] = {};

    // Outputs.
    int m_nFirstPoint = 0, m_nLastPoint = 0; // working range of SetSegmentRange
    int m_nDataFirstPoint = 0, m_nDataLastPoint = 0;
    int m_nPlotType = 0;
    int m_nDataPoints = 0; // spectra replace it by their length
    int m_anDataSpectrumOptions[3] = {0, 0, 0};
    float m_fImageXFrom = 0.0f, m_fImageXTo = 0.0f, m_fImageYFrom = 0.0f, m_fImageYTo = 0.0f;
    // Linear sweep forms: the potential at zero current of the polarisation window, and the
    // message number (25 no zero crossing, 23 window outside the limits) when the window
    // failed and the form fell back to the plain current (m_nDataPlotChannel then 0). The
    // power form writes plot mode 10 into m_nDataPlotMode.
    float m_fZeroCurrentE = 0.0f;
    int m_nSweepMessage = 0;
};

// The plot preparation after the setup words: copies, the time axis, the images, the technique
// branches and the plot range. The caller has copied the setup words into their twins.
void PreparePlotArrays(PlotDataState& s);

// Which of the technique's Graph Options data lists (PlotList) the present data use.
int PlotModeListOf(const PlotDataState& s);

// Index range of sweep segments a..b (1-based) of the present sweep data into
// s.m_nFirstPoint / s.m_nLastPoint.
void SetSegmentRangeOf(PlotDataState& s, int a, int b);

// Normalised tip-substrate distance L for a normalised tip current (interval halving).
float CurrentToDistanceL(float current);
