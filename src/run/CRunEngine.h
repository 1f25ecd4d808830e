#pragma once
// CRunEngine: the object that performs one experiment. It holds everything a run needs,
// copied in before the run starts, so the run procedures never touch the document: the
// technique parameters, the run options, the link, the live-plot drawing object, the command
// words that go to the instrument, the point buffers and the run's status flags.
//
// One engine is built on the stack for each run (and briefly for an open-circuit
// measurement); none outlives the call that built it. Single-threaded: it runs on the user
// interface thread and pumps messages itself while it waits.
//
// Methods by concern:
//   CRunEngine.cpp           construction, buffers, WriteLogField
//   RunEngineFrame.cpp       SendCommand and the payload table, blocking reads, waits,
//                            switches and the potential range
//   RunEngineSettings.cpp    setting commands, cell on/off, purge/stir/RDE, axis directions
//   RunEngineOcp.cpp         open-circuit potential and the converter calibration
//   RunEngineAc.cpp          the AC helpers
#include "datafile/CDataListDlg.h"
#include "link/CSerialLink.h"
#include "link/InstrumentProtocol.h"
#include "run/CFilterSelector.h"
#include "run/ImpedanceBands.h"
#include "run/ImpedanceFT.h"
#include "view/CGraph.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace vnk {
class DrawSurface;
}
namespace probe {
struct Regulator;
}

namespace vnk::stage {
struct PiezoAxisCal;
enum class StageRead : int;
} // namespace vnk::stage

class CRunEngine {
public:
    using DC = vnk::DrawSurface;
    using HCURSOR = void*;

    CRunEngine();
    ~CRunEngine();
    CRunEngine(const CRunEngine&) = delete;
    CRunEngine& operator=(const CRunEngine&) = delete;

    // ---- Retrieve file ----
    // Writes the 4 bytes at field to the retrieve file while it is open; a record is
    // m_nRecordFloats fields, and the file is flushed only after whole records.
    void WriteLogField(const void* field);

    // ---- Frame and reads (RunEngineFrame.cpp) ----
    void SendCommand(unsigned code);
    void SendWord(int word);
    // The parameter words of code in the engine's frame; the count, or -1 when the code has
    // no payload entry (it then goes out as the code word alone). words holds 152 entries.
    int BuildPayload(unsigned code, int32_t* words) const;
    int ReadByte(DC* dc);
    float ReadWord(DC* dc);
    float ReadUInt24(DC* dc);
    float ReadSum32(DC* dc);
    float ReadSum40(DC* dc);
    void UpdateWaitDisplay(DC* dc);
    // The countdown re-based on the run's own pace: what the estimate leaves, scaled by how
    // long the part done took against its estimate, weighed by the share done (both in the
    // estimate's seconds).
    void PaceCountdown(double estimatedDone, double estimatedLeft);
    // The countdown restarted with this many seconds left (after Reverse).
    void RestartCountdown(double secondsLeft);
    // A countdown of this many seconds from now.
    void StartCountdown(double seconds);
    void PumpMessages();
    void Wait(int ms);
    void SleepMs(float ms);
    void SetSwitch91(int w);
    void SetSwitch92(int w);
    void SetSwitch93(int w);
    void SetSwitch94(int w);
    void SetSwitch95(int w);
    void SetSwitch86(int w);
    void SetSwitch87(int w);
    void SetPotentialRange(int code);

    // ---- Setting commands and conversions (RunEngineSettings.cpp) ----
    int QueryAccessory();
    void SetAccessoryRange();
    void ResetAccessoryRange();
    void SetAdcRanges(int a, int b);
    void SetAdcChannelWord(int w);
    void SetScanDac(float e);
    void SetBiasDac(float e);
    // The scan and bias converters' words as they are, scan first.
    void SendPotentials(float e, float eBias);
    // The range (rangeCode < 0 keeps it) and the two converters; a cell kept on between runs
    // is carried there without passing a potential beyond where it was and where it goes.
    void SetRangeAndPotentials(int rangeCode, float e, float eBias);
    void SetPotentials(float e, float eBias);
    // The range and the split starting potential (`m_fStartScanE`, `m_fStartBiasE`) a run
    // starts with.
    void SetStartPotentials(int rangeCode);
    // The potentials the run's parameters ask the cell to carry (RunAskedPotentials.cpp).
    std::vector<double> AskedPotentials() const;
    void SetSecondPotential(float e);
    void SetSecondPotentialDirect(float e);
    void SetAuxPotential(float v);
    void SetUnipolarDac(float v);
    void SetFilters(int p, int i, int s);
    void SetPotentialAndSignalFilters(int p, int s);
    void SetPotentialFilter(int p);
    void SetIEFilter(int i);
    void SetSignalFilter(int s);
    void SetSecondFilters(int i2, int s2);
    void SetSensitivity(int code);
    void SendCmd121(int w);
    void SendCmd8(int a, int b, int c);
    void SendCmd122(int a, int b, int c);
    void SendCmd123(int a, int b, int c);
    void SetInputConfig(int a, int b, int c, int d);
    float SensitivityToScale(int code) const;
    void CellOff();
    void CellOn();
    // Opens the cell onto the internal dummy even when it is kept on between runs (command 1).
    void OpenCellOntoDummy();
    void PurgeOn();
    void PurgeOff();
    void StirOn();
    void StirOff();
    void RdeOn();
    void RdeOff();
    void Knock();
    // The drops before a run: m_nDropsBeforeRun knocks, 600 ms apart, 100 ms after the last.
    void KnockDrops();
    int IsXAxisReversed() const;
    int IsYAxisReversed() const;

    uint32_t PotentialToDacWord(float e);
    uint32_t SetBiasDacValue(float e);
    uint32_t SetSecondDacValue(float e);
    uint32_t SetAuxDacValue(float v);
    uint32_t SetUnipolarDacValue(float v);
    void SetStepWords(float e);
    void SetStepWords2(float e);
    void SetStepWordsFromScale(float v);

    // ---- Open circuit and calibration (RunEngineOcp.cpp) ----
    // The open-circuit potential; 0 with m_bLinkOk clear when it was not measured, and
    // m_bCalibrationUnread set as well when no converter calibration was read for it.
    float MeasureOpenCircuitPotential();
    // The converter calibration read through the hardware test (asked again once when lost or
    // damaged); false when it could not be read, the values left as they were.
    bool LoadAdcCalibration();

    // ---- AC helpers (RunEngineAc.cpp) ----
    // The potential range for a sine of this amplitude sent, then 3 ms for it to settle.
    void SelectPotentialRange(float amplitude);
    float SelectImpedanceGain(float e, float frequency);
    void SensitivityStages(int code, float frequency);
    // Scale, range code, stage words and input configuration of a stage choice.
    void ApplySensitivityStages(const acmath::SensitivityStages& s);
    void SetSensitivityAtFrequency(int code, float frequency);
    void SetIEFilterForFrequency(float frequency, int rangeCode);
    int ClampGainShift(int a, int b) const;
    float AdjustDCOffset();
    void ReadQuadrature(DC* dc, unsigned command, float cycles);
    void FFT(int n);
    void PickPeakBin();

    // ---- Run dispatcher, pre-run phases, live display, sweeps (cvrun) ----
    // RunDispatcher.cpp: the whole run; 1 when the procedure ran, 0 when refused.
    int Run(DC* pDC);
    // Window checks and normalisation of the technique parameters; the run error, or 0
    // (RunChecks.cpp: the expected duration and the window checks by technique).
    int CheckRunParameters();
    // The times, counts and steps of a run that would leave it no reading or no end; the run
    // error, or 0 (RunEnds.cpp). A field refused with its range leaves its text in
    // m_strRunRefusal; ShowRunRefusal shows either.
    int CheckRunEnds();
    void ShowRunRefusal(int code) const;
    int ComputeRunTotal();
    int CheckPotentialWindow();
    // The instrument's preparation before a run, and its ranges within it; 0 when the run
    // is refused.
    int PrepareInstrument(DC* pDC);
    int PrepareRanges();
    // The gain selector: the run's settings, the automatic sensitivity, the filter choices,
    // swapped electrodes and the surface-interrogation channels; its gain stages computed.
    void LoadFilterSelector();
    // The live graph's colours, fonts and plot mode from the run's settings.
    void ApplyLiveGraphSettings();
    // The second electrode's potential and switches at the start of the run.
    void SetSecondElectrodeAtStart();
    void EndOfRun(DC* pDC);
    // PreRun.cpp
    int PollRunControl(DC* pDC);
    int PauseRun(DC* pDC);
    int RunPreconditioning(DC* pDC);
    int RunDeposition(DC* pDC);
    int RunQuietTime(DC* pDC);
    void WaitForTriggerBeforeStart(DC* pDC);
    void WaitForTriggerAfterStart(DC* pDC);
    int CheckAbortLevel(float v);
    void ApplyStartPotentials(bool skipSecond);
    // LiveDisplay.cpp
    void LayOutLivePlot(DC* pDC);
    void CheckYRange(DC* pDC, float y);
    void RedrawRunPlot(DC* pDC);
    void PlotLivePoint(DC* pDC, float x, float y);
    void StatusLine(DC* pDC, int y, const char* text);
    // Pumps and repaints at most every kLivePumpMs of the tick counter.
    void LiveTick();
    // Live plot halves and stacked panels, and the second plot's growing axis (LiveDisplay.cpp,
    // LivePanels.cpp).
    void SetLeftPlotArea(DC* pDC);
    void SetRightPlotArea(DC* pDC);
    void SetFullPanel1(DC* pDC) { SelectPanel(pDC, 0, 1); }
    void SetFullPanel2(DC* pDC) { SelectPanel(pDC, 0, 2); }
    void SetFullPanel3(DC* pDC) { SelectPanel(pDC, 0, 3); }
    void SetLeftPanel1(DC* pDC) { SelectPanel(pDC, 1, 1); }
    void SetLeftPanel2(DC* pDC) { SelectPanel(pDC, 1, 2); }
    void SetLeftPanel3(DC* pDC) { SelectPanel(pDC, 1, 3); }
    void SetRightPanel1(DC* pDC) { SelectPanel(pDC, 2, 1); }
    void SetRightPanel2(DC* pDC) { SelectPanel(pDC, 2, 2); }
    void SetRightPanel3(DC* pDC) { SelectPanel(pDC, 2, 3); }
    // column 0 full width, 1 left, 2 right; panel 1 (lowest) to 3.
    void SelectPanel(DC* pDC, int column, int panel);
    void SetPanelViewport(DC* pDC, int x, int y, int w, int h, int panel);
    void CheckY2Range(DC* pDC, float y);
    void CheckYRangeOf(DC* pDC, float y, int first, int end, int plot);
    // The plot's current graph ranges become its stored ones (plot 1 or 2).
    void StorePlotRanges(int plot);
    // The whole drawing area as the viewport.
    void SetFullView(DC* pDC);
    // LiveDisplay.cpp: the wrapped repaint of the sweep-step functions, the logarithmic
    // and phase axes grown in fixed steps, the square Nyquist refit, the two symbol sets.
    void RedrawWrapped(DC* pDC, int first, int end);
    void ExpandYRangeByTenths(DC* pDC, float y);
    void ExpandYRangeByFives(DC* pDC, float y);
    void FitYRangeToValues(DC* pDC, float a, float b);
    void SelectFirstSymbol(DC* pDC);
    void SelectSecondSymbol(DC* pDC);
    // CRunEngineRunTimer.cpp
    void SetSampleTimer(float seconds);
    // RunCV.cpp
    void RunCV(DC* pDC);
    void RunLSV(DC* pDC) { RunCV(pDC); }
    // RunCVDual.cpp, RunCVSwap.cpp: two channels; SweepShared.cpp: what the sweeps share.
    void RunCVDual(DC* pDC);
    void RunCVSwap(DC* pDC);
    // The technique's procedure, chosen by technique and its second-channel options
    // (RunProcedures.cpp). Each procedure lives in Run<Name>.cpp.
    void RunProcedure(DC* pDC);
    // The technique has a procedure there (the list beside it names those that have none).
    static bool HasRunProcedure(int nTechnique, int nImpMode = 1, int nScanMode = 0);
    // Sweeps, steps and noise.
    void RunTafel(DC* pDC);
    void RunCA(DC* pDC);
    void RunCADual(DC* pDC);
    void RunCC(DC* pDC);
    void RunECN(DC* pDC);
    void RunECNBoth(DC* pDC);
    // Pulse and staircase voltammetry.
    void RunSCV(DC* pDC);
    void RunSCVDual(DC* pDC);
    void RunDPV(DC* pDC);
    void RunDPVDual(DC* pDC);
    void RunSWV(DC* pDC);
    void RunSWVDual(DC* pDC);
    // AC, Fourier-transform AC and hydrodynamic modulation voltammetry.
    void RunACV(DC* pDC);
    void RunFTACV(DC* pDC);
    void RunHMV(DC* pDC);
    // Surface interrogation, LVDT and the sampling scheme.
    void RunSISECM(DC* pDC);
    void RunLVDT(DC* pDC);
    void RunLVDTWaveform(DC* pDC);
    void RunSMPL(DC* pDC);
    void RunSMPLTest(DC* pDC);
    // Time-based: i-t, open circuit potential, bulk electrolysis.
    void RunIT(DC* pDC);
    void RunITDual(DC* pDC);
    void RunOCPT(DC* pDC);
    void RunBE(DC* pDC);
    // Pulse amperometry.
    void RunDPA(DC* pDC);
    void RunDPADual(DC* pDC);
    void RunDDPA(DC* pDC);
    void RunTPA(DC* pDC);
    void RunTPADual(DC* pDC);
    void RunIPAD(DC* pDC);
    // Step functions.
    void RunSSF(DC* pDC);
    void RunSSFDual(DC* pDC);
    void RunSTEP(DC* pDC);
    void RunSWG(DC* pDC);
    void RunDNPV(DC* pDC);
    // Current-controlled: chronopotentiometry and its relatives.
    void RunCP(DC* pDC);
    void RunCPDual(DC* pDC);
    void RunISTEP(DC* pDC);
    void RunCPCR(DC* pDC);
    void RunPSA(DC* pDC);
    // Retrieve file (RetrieveFile.cpp writes the header through the shared field table).
    void WriteRetrieveHeader();

    // ---- Run errors (RunErrors.cpp) ----
    static void ShowRunError(int code);
    static void ShowLimitInfo(int code);
    // A procedure's refusal before it has recorded anything: the run error is shown and Run
    // returns 0, leaving the last run's data, retrieve file and start as they were.
    void RefuseRun(int code);

    // =====================================================================================
    // Data, by group in declaration order.

    // 1. Cursors (copies of the document's; shown during link waits by the GUI host).
    HCURSOR m_hArrowCursor = nullptr;
    HCURSOR m_hWaitCursor = nullptr;

    // 2. Member objects.
    CSerialLink m_link;
    CGraph m_graph;
    CFilterSelector m_filterSel;
    std::FILE* m_fileLog = nullptr;  // retrieve file of the run
    std::FILE* m_fileText = nullptr; // text file of the procedures that write one
    std::string m_strScratch;
    std::string m_strRunRefusal; // the text of a RUNERR_PARAMETER_RANGE refusal
    CDataListDlg m_dataList;

    // 3. Run options (int32 flags copied from the document and the settings).
    int32_t m_bOptionWord27 = 0;
    int32_t m_bCathodicPositive = 0;
    int32_t m_bPotentialAxisFlip = 0;
    int32_t m_bCurrentAxisFlip = 0;
    int32_t m_bXReverseOpt = 0;
    int32_t m_bYReverseOpt = 0;
    int32_t m_bStrippingMode = 0;
    int32_t m_bDepositAtDepositionE = 0;
    int32_t m_bQuietAtQuietE = 0;
    int32_t m_bPrecondition = 0;
    int32_t m_bPurgeDuringDeposition = 1;
    int32_t m_bStirDuringDeposition = 1;
    int32_t m_bPurgeDuringPrecond = 0;
    int32_t m_bStirDuringPrecond = 0;
    int32_t m_bCellOnBetweenRuns = 0;
    int32_t m_bRdeDuringDeposition = 1;
    int32_t m_bRdeDuringQuiet = 0;
    int32_t m_bRdeDuringRun = 0;
    int32_t m_bRdeAfterRun = 0;
    int32_t m_bPurgeAfterRun = 0;
    int32_t m_bStirAfterRun = 0; // "Stir Between Runs": the run's end leaves the stirrer on
    int32_t m_bStirActiveHigh = 0;
    int32_t m_bMode38 = 0;
    int32_t m_bMode38WithIRComp = 0;
    int32_t m_bCheckConnection = 1;
    int32_t m_bReversed = 0;
    int32_t m_bInternalDummyCell = 0;
    int32_t m_bFinalEEnabled = 0;
    int32_t m_bE2HoldOn = 0;
    int32_t m_bElectrode2 = 0;
    int32_t m_bOcpAsCenter = 0;
    int32_t m_bSampleInitE = 0;
    int32_t m_bSmplTest = 0;
    int32_t m_bLogOpen = 0;
    // The retrieve file's header is written again before the first value goes after it, with
    // the parameters the run's checks and procedure have settled by then.
    int32_t m_bLogHeaderPending = 0;
    // The retrieve file is open and locked but still holds the last run: it is emptied for
    // this run's header at the first value written, or when the run ends carried out.
    int32_t m_bLogTakePending = 0;
    int32_t m_bAutoSens = 0;
    int32_t m_bPurgeOn = 0;
    int32_t m_bStirOn = 0;
    int32_t m_bOpenCircuit = 0;
    int32_t m_bSecondElectrode = 0;
    int32_t m_bFourElectrode = 0;
    int32_t m_bE2On = 0;
    int32_t m_bI2On = 0;
    int32_t m_bE2Scan = 0;
    int32_t m_bE2DiffScan = 0;
    int32_t m_bE1PulseOn = 0;
    int32_t m_bExtTrigger = 0;
    int32_t m_bSwapElectrodes = 0;
    int32_t m_bOffsetCompensation = 0; // the AC procedure asks for DC offset cancelling
    int32_t m_bOffsetOverflow = 0;     // the DC level was beyond 9.9 V
    int32_t m_bImpPlotStarted = 0;

    // 4. Status text.
    char m_szStatus[256] = {};

    // 5. Technique, modes and counts.
    int32_t m_nTechnique = 0;
    int32_t m_nModel = 0;
    int32_t m_nSubMode = 0;
    int32_t m_nSensIndex = 0;
    int32_t m_nSensIndex2 = 0;
    int32_t m_nNoiseMode = 0;
    int32_t m_bAuxCurrentControl =
        0; // the second electrode follows the first's pulses (left and right plots)
    int32_t m_nAdcRange1 = 1;
    int32_t m_nAdcRange2 = 1;
    int32_t m_nPotentialFilter = 0;
    int32_t m_nIEFilterSetting = 0;
    int32_t m_nIEFilter = 0;
    int32_t m_nSignalFilter = 0;
    int32_t m_nIEFilter2Setting = 0;
    int32_t m_nIEFilter2 = 0;
    int32_t m_nSignalFilter2 = 0;
    int32_t m_nWord46 = 0;
    int32_t m_nDropsBeforeRun = 1;
    int32_t m_nPoints = 0;
    int32_t m_nDataLength = 0;
    int32_t m_nSamplingPoints = 0;
    int32_t m_nSwitchPolarity = 0;
    int32_t m_nAccessory = 0;
    int32_t m_nLineFrequency = 60;
    int32_t m_nQuietAbortMode = 0;
    int32_t m_nImpMode = 0;
    int32_t m_anImpBandPoints[11] = {1, 1, 1, 1, 1, 1, 10, 10, 10, 10, 10};
    int32_t m_bBiasDCCurrent = 0;
    int32_t m_nCurrentBiasMode = 0;
    int32_t m_nClientWidth = 640;
    int32_t m_nClientHeight = 480;
    int32_t m_nAbortMode = 0; // AbortLevelMode
    int32_t m_nQuietDisplay = 0;
    int32_t m_anImpSensIndex[9] = {};
    int32_t m_bXLongDirection = 0;
    int32_t m_nScanMode = 0;
    int32_t m_nScanDirection = 0;
    int32_t m_nSiMode = 0; // surface-interrogation probe channel: 0 sweep, 1 step
    int32_t m_nProbeWord2 = 0;
    int32_t m_nEscSpacingMs = 100;
    int32_t m_nStageCount = 0;    // x10 stages switched in by SensitivityStages
    int32_t m_nAcSensCode = 0;    // code last applied by SetSensitivityAtFrequency
    int32_t m_nPeakBin = 0;       // FFT bin PickPeakBin looks at
    float m_afPiezoRange[3] = {}; // X, Y, Z full ranges (um)
    int32_t m_bPiezoStage = 0;    // copy of g_bPiezoStage for the probe start blocks

    // 6. Technique parameters.
    float m_fInitE = 0, m_fSecondE = 0, m_fDiffE = 0, m_fFinalE = 0, m_fHighE = 0, m_fLowE = 0;
    float m_fScanRate = 0.1f;
    float m_fIncrE = 0.004f;
    float m_fInitPN = 0;
    float m_fCycles = 2, m_fSegments = 2;
    // The second interval comes in as entered; chronopotentiometry keeps its hold currents'
    // interval there, doubled with their compression, and the document takes it back.
    float m_fSampleInterval = 0.001f, m_fSampleInterval2 = 0.001f;
    float m_fSensitivity = 1e-6f, m_fSensitivity2 = 1e-6f;
    float m_fQuietTime = 2;
    float m_fPulseWidth = 0.25f, m_fPulseWidth2 = 0.25f;
    float m_fSampleWidth = 0.0167f;
    float m_fRunTime = 400;
    float m_fPulsePeriod = 0.2f;
    float m_fAmplitude = 0.025f;
    float m_fFrequency = 100;
    float m_fPhase = 0;
    float m_fEndCurrentRatio = 0;
    float m_fPreelecE = 0, m_fPreelecTime = 0;
    float m_fLowFreq = 1, m_fHighFreq = 100000;
    float m_fMeasTime = 1;
    float m_afImpBandCycles[11] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    float m_fDepositionE = 0, m_fQuietE = 0;
    float m_fDepositionTime = 15;
    float m_fRdeRate = 0;
    float m_fCathodicCurrent = 0, m_fAnodicCurrent = 0;
    float m_fPrecondE[3] = {}, m_fPrecondT[3] = {};
    float m_fProbeE = 0, m_fProbeE2 = 0, m_fSubstrateE = 0, m_fSubstrateE2 = 0;
    float m_fPulseE = 0, m_fPulse2E = 0, m_fPulseDuration = 0, m_fPulse2Duration = 0;
    float m_fDelayTime = 0;
    float m_fImpedanceSetpoint = 100000;
    float m_fIncrDist = 0, m_fIncrTime = 0, m_fXDistance = 0, m_fYDistance = 0;
    float m_fMaxZIncr = 0.5f;
    float m_fWithdrawDist = 50;
    float m_fEndCurrentLevel = 0;
    float m_fTolerance = 5;
    float m_fOcpMeasured = 0;
    float m_fElectrolysisResult = 0;
    float m_fStepE[12] = {}, m_fStepTime[12] = {};
    float m_fSweepStartE[12] = {}, m_fSweepEndE[12] = {}, m_fSweepRate[12] = {};

    // 7. Levels, calibrations and limits.
    float m_fAbortHighCurrent = 2, m_fAbortLowCurrent = 0, m_fAbortCharge = 100000;
    float m_fAbortChange = 0, m_fAbortChangeTime = 10;
    float m_fQuietAbortLevel = 0;
    float m_fIRCompOhm = 0;
    float m_fCharge = 0;
    float m_fAdcPeriod = 2e-6f;
    float m_fAdcOffset1 = 0, m_fAdcOffset2 = 0;
    float m_fAdcGain1 = 1, m_fAdcGain2 = 1;
    float m_fDacGainCal = 1.02564f;
    float m_fEStep = 0.0001f;
    float m_fDacHalfRange = 0;
    float m_fScvWindowLimit = 6.50001f;
    float m_fWindowLimit = 6.552f;
    float m_fAdcRange1 = 10, m_fAdcRange2 = 10;
    float m_fOverflowLevel = 9.8f, m_fOverflowLevel2 = 9.8f;
    // AC results.
    float m_fDcOffset = 0;
    float m_fQuad1I = 0, m_fQuad1Q = 0, m_fQuad2I = 0, m_fQuad2Q = 0;
    float m_fQuadSum1 = 0;
    float m_fDc1 = 0, m_fDc2 = 0;
    float m_fPeakRe = 0, m_fPeakIm = 0;

    // 8. Buffers, allocated once and zeroed; a failed allocation leaves a null pointer.
    static constexpr int kImageSide = 512;
    static constexpr int kWorkLength = 16384;
    static constexpr int kTableLength = 108;
    std::unique_ptr<float[]> m_hX, m_hY, m_hImage, m_hImage2, m_hWork[4], m_hTable1, m_hTable2;
    float* m_pfX = nullptr;
    float* m_pfY = nullptr;
    float* m_pfImage = nullptr;
    float* m_pfImage2 = nullptr;
    float* m_pfWork[4] = {};
    float* m_pfTable1 = nullptr;
    float* m_pfTable2 = nullptr;

    // 9. Run status.
    int32_t m_bLinkOk = 0;
    int32_t m_bCalibrationUnread = 0; // the open-circuit potential refused: see above
    int32_t m_bStopped = 0;
    int32_t m_bOverflow = 0;
    // Readings past the overflow level this run, of channel 1 and of the second channel.
    int32_t m_anOverflowReadings[2] = {};
    int32_t m_bAuxRecording = 0;
    int32_t m_nSweepWord = 1;
    int32_t m_nPanels = 1;
    int32_t m_nStatusY = 0, m_nStatusY2 = 0, m_nStatusY3 = 10000;

    // 10. Command words: the low 16 bits of each go on the wire.
    int32_t m_wScanDac = 0;
    int32_t m_wSecondDac = 0, m_wSecondDacMode = 0;
    int32_t m_wBiasDacHigh = 0, m_wBiasDacLow = 0;
    int32_t m_wAuxDac = 0;
    int32_t m_wUnipolarDac = 0;
    int32_t m_wRdeDac = 0;
    int32_t m_wProbeWord[2] = {}, m_wProbeScan[2] = {}, m_wProbeExtra[4] = {};
    int32_t m_nProbeWord76 = 0;
    int32_t m_wLevel[6] = {};
    int32_t m_wStepLow = 0, m_wStepHigh = 0;
    int32_t m_wSensitivity = 0;
    int32_t m_wAmpSetting = 0;
    int32_t m_wGainSwitch[3] = {};
    int32_t m_wWords122[3] = {}, m_wWords123[3] = {};
    int32_t m_wInputConfig = 0;
    int32_t m_wFilterCode[3] = {};
    int32_t m_wFilter2Code[2] = {};
    int32_t m_wWaveformWord = 0;
    int32_t m_wSine[7] = {};
    int32_t m_wSineExtra[3] = {};
    int32_t m_wAdcRangeCode[2] = {1, 1};
    int32_t m_wEndWord = 0;
    int32_t m_wTimerReload = 0, m_wTimerMode = 0;
    uint32_t m_dwTimerDivider = 0;
    int32_t m_wTimerReload2 = 0;
    int32_t m_wSwitch91 = 0, m_wSwitch94 = 0, m_wSwitch92 = 0, m_wSwitch93 = 0, m_wSwitch95 = 0;
    int32_t m_wSwitch86 = 0, m_wSwitch87 = 0;
    int32_t m_nRangeCode = 1;
    int32_t m_wWord43 = 0;
    int32_t m_wPulseTable[12] = {};
    int32_t m_wAcqParam1 = 0, m_wAcqParam2 = 0, m_wAcqParam3 = 0, m_wAcqParam4 = 0;
    int32_t m_wAcqParam5 = 0, m_wAcqParam6 = 0, m_wAcqParam7 = 0;
    int32_t m_wAverageCount = 0, m_wAverageExp = 0;
    int32_t m_wSampleCount = 0, m_wAdcChannel = 0;
    uint32_t m_dwPointCount = 0;
    int32_t m_wAcqMode = 0;
    int32_t m_wTriggerMode = 0;
    int32_t m_wAcqOption[8] = {};
    int32_t m_wAccessoryRange[2] = {};
    int32_t m_wStage[5] = {};
    int32_t m_nProbeAxis = 0;
    int32_t m_nPositionerA[2] = {};
    int32_t m_wPositioner[3] = {};
    int32_t m_nPiezoWord = 0;
    int32_t m_wTable78[7] = {};
    int32_t m_awStepTable1[12] = {}, m_awStepTable2[12] = {};
    uint32_t m_awStepTable3[12] = {};
    int32_t m_awStepTable4[12] = {}, m_awStepTable5[12] = {}, m_awStepTable6[12] = {};
    int32_t m_awStepTable7[12] = {}, m_awStepTable8[12] = {}, m_awStepTable9[6] = {};

    // 11. Potentials and timing of the run.
    float m_fStartScanE = 0, m_fStartBiasE = 0;
    float m_fInitialScanE = 0, m_fInitialBiasE = 0;
    float m_fYRange = -9, m_fYRange2 = -9;
    float m_fMinSampleInterval = 0.0006f;
    float m_fMaxScanRate = 0.5001f;
    float m_fMinPointTime = 0.0019999f;
    float m_fMaxPointRate = 500;
    float m_fCurrentScale = 0, m_fCurrentScale2 = 0;
    float m_fRunTotal = 100;
    float m_fRemainingShown = 1000000;
    uint32_t m_dwStartTick = 0, m_dwNowTick = 0;

    // 12. Sweep procedures and run control (cvrun).
    float m_fSampleIntervalParam = 0.001f;
    float m_fSensInUse = 1e-6f, m_fSensInUse2 = 1e-6f;
    float m_fPlotYRange = 1e-6f, m_fPlotYRange2 = 1e-6f;
    float m_fSumCount = 1;
    int32_t m_nInstrumentMemory = 262120;
    float m_fMaxRealTimeScanRate = 0.5001f;
    float m_fMaxRealTimePointRate = 500;
    float m_fAdcConvTime = 2e-6f;
    int32_t m_nSensCode2 = 0;
    int32_t m_nIncrementMultiple = 1;
    float m_fDepositionCharge = 0;
    int32_t m_nQuietPoints = 0; // readings stored by the graphical quiet time
    uint32_t m_dwLastPump = 0;
    uint32_t m_dwLastFlush = 0;       // tick of the retrieve file's last flush
    uint32_t m_dwLastLogRecord = 0;   // tick of the end of the retrieve file's last record
    int32_t m_nLogFieldsInRecord = 0; // fields of the record being written
    int32_t m_bLogUnflushed = 0;      // the stream holds fields not yet in the file
    // Whole records the retrieve file kept when a write to it failed (-1: none failed); the
    // end of the run says so once.
    int32_t m_nLogCutAt = -1;
    int32_t m_anLogStart[6] = {}; // local start date and time of the run's retrieve file
    static constexpr uint32_t kLogFlushMs = 500;
    static constexpr uint32_t kSlowLogRecordMs = 100;
    // A data read that hears nothing for this long ends the run (link lost); 0 unbounded.
    uint32_t m_nReadLimitMs = 0;
    // The handshake retries of a command (SendCommand): the senders' ten, or fewer where the
    // run knows the instrument is there and waiting for its next command.
    int32_t m_nCommandRetries = vnk::protocol::kHandshakeRetries;
    // The link is lost: a data read heard nothing for its limit, the port's device went, or
    // a command found no instrument through all its handshakes. The run ends with run error 1.
    int32_t m_bReadTimedOut = 0;
    // The cell's gate refused a frame of this run: the cell is off and the run ends, said once.
    int32_t m_bCellRefused = 0;
    int32_t m_nRunError = 0;     // run error shown by this run (0 none)
    int32_t m_bRunRefused = 0;   // the procedure refused the run before recording anything
    int32_t m_nRecordFloats = 2; // floats per point in the retrieve file
    static constexpr uint32_t kLivePumpMs = 40;

    // 12b. Live display halves and panels (cvdual).
    float m_fPlot1XMin = 0, m_fPlot1XMax = 1, m_fPlot1YMin = -1e-6f, m_fPlot1YMax = 1e-6f;
    float m_fPlot2XMin = 0, m_fPlot2XMax = 1, m_fPlot2YMin = -1e-6f, m_fPlot2YMax = 1e-6f;
    float m_fPanelYMin[6] = {-1e-6f, -1e-6f, -1e-6f, -1e-6f, -1e-6f, -1e-6f};
    float m_fPanelYMax[6] = {1e-6f, 1e-6f, 1e-6f, 1e-6f, 1e-6f, 1e-6f};
    int32_t m_bImpBodeView = 0; // m_nAuxPoints, m_bCurrentRecording, m_nAxisWord1/2: below
    float m_fYScale1 = 1, m_fYScale2 = 1;
    // Running extremes of the impedance's real and imaginary parts (the impedance plotters).
    float m_fZReMin = 0, m_fZReMax = 0, m_fZImMin = 0, m_fZImMax = 0;
    float m_fValueXferTime = 0.0006f; // one value on the link: 19200 baud (0.0001 at 115200)
    static constexpr int kMaxImageSide = 512;

    // 13. Document copy (runcopy): values the document copies in for the procedures and
    // the results it takes back after the run.
    int32_t m_nApproachSpeed = 0;
    int32_t m_bTechniqueOption = 0;
    int32_t m_nCurrentLimitMode = 0;
    int32_t m_nPositioner = 0;
    int32_t m_abElectrodeOn[8] = {};
    int32_t m_nSmplGain0 = 0, m_nSmplGain1 = 0;
    int32_t m_anElectrodeGain[4] = {};
    int32_t m_nSisecmMode = 0;
    int32_t m_nEditorValue1 = 0;
    int32_t m_bOpenCircuit2 = 0;
    int32_t m_bFullCycle = 0;
    int32_t m_bCalibrateBeforeRun = 0;
    int32_t m_bToolbarShown = 1, m_bStatusBarShown = 1;
    int32_t m_bXGrid = 1, m_bYGrid = 1;
    int32_t m_bLastImpValid = 0;
    float m_fLastImpValue = 0, m_fLastImpFrequency = 0;
    float m_fCurrentLimitHigh = 0;
    float m_fManualBiasCurrent = 0;
    float m_fE2HoldE = 0;
    float m_fXTiltRatio = 0, m_fYTiltRatio = 0;
    float m_fImpEditorValue = 0;
    float m_fZRange = 0;
    float m_fTipRadius = 0; // the probe's tip radius (um), kept in the retrieve file
    // Graph settings for the live graph: grid style, two legend sizes, the first two curve
    // colours, two font sizes, the grid, axis, title, header, results and numerical colours,
    // and the fonts of the tick labels, the axis titles and the status line.
    int32_t m_nGridStyle = 0;
    int32_t m_anLegendSize[2] = {1, 1};
    vnk::COLORREF m_crCurve[2] = {};
    int32_t m_anFontSize[2] = {};
    vnk::COLORREF m_crGrid = 0, m_crAxis = 0, m_crAxisTitle = 0, m_crHeader = 0;
    vnk::COLORREF m_crResults = 0, m_crNumerical = 0;
    vnk::LOGFONT m_lfLabel, m_lfTitle, m_lfStatus;
    // Results of the procedures that have them.
    int32_t m_nPoints2 = 0, m_nPoints3 = 0; // image point counts
    int32_t m_nAuxPoints = 0;
    int32_t m_bCurrentRecording = 0;
    int32_t m_nAxisWord1 = 0, m_nAxisWord2 = 0;
    float m_fInfiniteDistCurrent = 0;

    // ---- State of the procedures: sweeps, steps and noise (Tafel, CA, CC, ECN) ----
    int32_t m_bFirstPointDrawn = 0; // the Tafel plot's first point has fixed its log axis
    // RunTafel.cpp: one pass of points from base (1 when a stop or an abort level ended
    // it), Final E on the scan and bias converters, the hold (1 when a stop ended it).
    int TafelPass(DC* dc, int base, int points, int mode, float& E, float si);
    void ApplyTafelFinalE();
    int TafelHold(DC* dc);
    // Potential steps (StepSampling.cpp, RunCA.cpp, RunCC.cpp).
    int32_t m_bOverflow2 = 0;  // the second channel has overflowed (its beep is given)
    int32_t m_nStepPoints = 0; // points per step of a step run
    // The dispatcher's part of a step run: direction, step words, the live ranges.
    void PrepareStepRun();
    // Interval, capacity, timer, sampling mode and counts of a step run (form: 0 one
    // channel, 1 two channels, 2 charge); the run's points.
    int PlanStepRun(int form);
    // Pre-run phases (preconditioning, no deposition), the start command, the trigger wait;
    // false when the run ends before its data.
    bool StartStepRun(DC* dc, bool charge);
    // A stored point i of a one-channel step run: logged, drawn, counted, then the run
    // control (when polled), the repaint and the abort level; true when the run ends.
    bool EndStepPoint(DC* dc, int i, float y, bool polled);
    // Chronocoulometry (RunCC.cpp): the charge range's scale, switch words and integrator
    // input, the sampling mode raised to its integrator form; word 30 marks the resets.
    void SetUpIntegrator();
    // Electrochemical noise (RunECN.cpp).
    int32_t m_nPotentialGainIndex = 0; // Potential Gain x1, x10, x100, x1000 (the channel-2 index)
    // Start-block word 21, the live plot (one, or current and potential side by side), the
    // relays, the quiet time and the amplifier reset; 0 when the run ends before its start.
    int PlanNoiseRun(DC* dc, int mode);
    // The open-circuit potential from 0.1 s readings until two agree within 0.1 mV, into
    // m_fOcpMeasured; 0 when a stop or a lost link ended it.
    int MeasureNoiseRest(DC* dc);
    // The offset that cancels the open-circuit potential ahead of the gain stages.
    float NoiseOffsetVolts() const;
    // Sample mode 5: conversions summed over the given seconds of each interval.
    void SetNoiseSumWords(double seconds);

    // ---- State of the procedures: pulse and staircase voltammetry (SCV, DPV, NPV, SWV) ----
    // SamplingRounding.cpp: an interval rounded up to one significant digit.
    static float RoundUpOneDigit(float x);
    // Floats per point in the retrieve file of the staircase and pulse techniques (0 for
    // the others): potential and current, one more with electrode 2; square-wave
    // voltammetry also the two half-period currents of each channel (PulseShared.cpp).
    int PulseRecordFloats() const;

    // ---- State of the procedures: AC, FT AC and hydrodynamic modulation voltammetry ----
    // The sine generator (RunEngineAc.cpp): the seven generator words into m_wSine from
    // m_fAmplitude and m_fFrequency, returning the frequency generated; the sampling-clock
    // divider whose 2048-sample record holds most nearly whole periods of f.
    float SetSineFrequency();
    void FindFrequencyDivider(float f, int bStart);
    float m_fBestDivider = 0;
    // AC voltammetry: the DC level last put on the auxiliary output.
    float m_fBiasOffset = 0;

    // ---- State of the procedures: surface interrogation, LVDT and the sampling scheme ----
    // Surface interrogation (RunSISECM.cpp, SisecmPhase.cpp). The probe phase's point count,
    // the data set's second count, is m_nAuxPoints; the action between the phases is
    // m_nPositioner, the open-circuit level m_fTolerance, the probe's segments
    // m_afImpBandCycles[6], its quiet time m_fRunTime and its sweep or step choice m_nSiMode.
    bool WaitBetweenSisecmPhases(DC* dc, int action);
    bool ReadSubstrateOcp(float& volts);
    void ArrangeSisecmData(int substratePoints, int probePoints);
    // Sampling scheme (RunSMPL.cpp): the sample-clock reload word of an interval (256 less the
    // interval in 10 ns units, its low 16 bits) and the live axes of the scheme and its test.
    static int32_t SamplingClockWord(float interval);
    void ShowSamplingAxes(DC* pDC, float xMax, float yRange);
    // LVDT (RunLVDT.cpp): word k of the 400-point excitation table.
    static int32_t LvdtTableWord(int k);

    // ---- State of the procedures: time base, i-t, open circuit potential, bulk electrolysis ----
    // Averaging words of an averaged-word reading: the largest power of two of conversions (at
    // most 32768) that fits seconds, and its exponent (TimeBase.cpp).
    void SetAverageCount(float seconds);
    // One phase of bulk electrolysis, chosen by the phase word m_wAcqParam5 (start-block word
    // 21: 0 preelectrolysis, 1 electrolysis) (RunBE.cpp).
    void RunBEElectrolysis(DC* pDC);
    static int32_t ZeroIfBelow(int32_t a, int32_t b) { return a < b ? 0 : b; }
    // Bulk electrolysis plots the absolute charge instead of the current ratio.
    int32_t m_bAbsolutePlot = 0;

    // ---- State of the procedures: pulse amperometry (DPA, DDPA, TPA, IPAD) ----
    // Floats per retrieve record of the pulse amperometry runs, 0 for other techniques
    // (RunDPA.cpp).
    int PulseAmpRecordFloats() const;

    // ---- State of the procedures: step functions (SSF, STEP, SSTEP, SWG, DNPV) ----
    // The sweep (argument: its scan rate) or step (the step interval m_fRunTime) of a
    // sweep-step segment: timer words, sample mode, averaging, points and DAC-step words
    // (SegmentSampling.cpp).
    void SetSweepSampling(float v);
    void SetStepSampling();
    int32_t m_bScanUp = 0; // the sweep runs positive-going; the square wave's initial polarity

    // ---- State of the procedures: current-controlled (CP, ISTEP, CPCR, PSA) ----
    // A current (A) as the control voltage of the current range chosen for it; the range
    // code (10^-code A/V) goes into m_wSensitivity (CurrentControl.cpp). The points of the
    // second series (hold-phase currents) stored from the buffers' middle are m_nAuxPoints.
    float SelectCurrentRange(float current);
    int32_t m_nPhaseCode = 0; // code byte of the latest chronopotentiometry record

    // ---- State of the procedures: impedance (RunIMP*.cpp, ImpedanceDisplay.cpp,
    // ImpedanceMeasure.cpp, ImpedanceSmoothing.cpp) ----
    // A.C. impedance frequency by frequency (m_nImpMode 1); the Fourier-transform and the
    // galvanostatic modes (0, 2); impedance against time or potential (techniques 17, 28).
    void RunIMPSingleFreq(DC* pDC);
    void RunIMPFT(DC* pDC);
    void RunIMPMode2(DC* pDC);
    void RunIMPT(DC* pDC);
    // The live Bode / Nyquist display of technique 14 and its toggle; the probe impedance
    // scan's two panels; the time / potential display of techniques 17 and 28.
    void PlotImpedancePoint(DC* pDC, float f, float zRe, float zIm);
    void ToggleImpedancePlot(DC* pDC);
    // Bulk electrolysis: a pending view request with more than two points switches between
    // the relative current and the charge, and redraws the points so far (LiveDisplay.cpp).
    void ToggleAbsolutePlot(DC* pDC);
    void PlotProbeImpedancePoint(DC* pDC, float x, float zRe, float zIm);
    void PlotIMPTPoint(DC* pDC, float x, float zRe, float zIm);
    // One panel's frame (plot 1 left, 2 right): ranges, plot mode, titles, axes, ranges
    // stored, its symbol selected. The two panels' values of a point: on the run's first point
    // the left panel set around log |Z|, both widened in steps (0.1, 5), folded and plotted.
    void DrawImpedancePanel(DC* pDC, int plot, float x0, float x1, float y0, float y1, int mode);
    void PlotImpedancePanels(DC* pDC, float x, float logZ, float phase, int leftMode,
                             int rightMode);
    // Redraws the stored impedance points of technique 14 (the full repaint).
    void RedrawImpedancePoints(DC* pDC);
    // End-point smoothing of the newest point (m_nPoints, not yet counted); m_fNewestZ and
    // m_fNewestPhase from it.
    void SmoothNewestImpedancePoint();
    // What the measurement of one frequency carries from frequency to frequency: the
    // estimate |Z| (0 none yet), the sensitivity index in use, the band's cap (0 none) and
    // lowered flag, the retries at this frequency.
    struct ImpLoopState {
        float zEst = 0;
        int idx = 3, cap = 0, lowered = 0, retries = 0;
    };
    // The measurement of grid frequency F in band b: 1 with the point in zRe, zIm (and
    // m_fFrequency the frequency measured), 0 when the run ends (stopped, or the snapped
    // frequency lies below the Low Frequency).
    int MeasureImpedanceAt(DC* pDC, int band, float F, ImpLoopState& st, float& zRe, float& zIm);
    // The record bands' full record (0 to 3): 0 when stopped; overloaded when channel 1 passed
    // limit (checked when limit > 0, the rest of the record then read and dropped).
    // Phasors: current (re, im) in A, potential (re, im) in V, of the bin m_nPeakBin. The
    // record's acquisition mode word is 1 (2 for the probe's record of a set range).
    int ImpedanceRecord(DC* pDC, int band, int average, float gain, float limit, bool& overloaded,
                        double phasors[4], int mode = 1);
    // Conversions per sample of the grid's record bands from their "Avrg/Cycles" values.
    int RecordAverage(int band) const;
    // The record bands 0 to 2: the generator for fgen, the sampling divider searched from
    // the band's first, the timer and band words; the expected bin of fBin into m_nPeakBin.
    impband::ExpectedBin PrepareRecordSampling(int band, float fgen, float fBin);
    // Band 3's timer-paced record of 1024 samples at 0.2 ms; the frequency of the bin nearest
    // f (m_nPeakBin) is returned.
    float PrepareTimerRecord(float f);
    // Start of an impedance run: the start potentials, the drops, preconditioning, the
    // sensitivity index at f, the cell on, the quiet time and the RDE; 0 when it ends there
    // (stopped, or the link lost).
    // ftStages: the sensitivity set by the Fourier-transform mode's stage table.
    // Each command of the impedance run after its start: see m_nCommandRetries.
    void AwaitingEachCommand();
    int StartImpedanceRun(DC* pDC, float scanE, float biasE, int sensIndex, float f,
                          bool ftStages = false);
    // The bands' filters and bias-offset rule on entering band b (techniques 14, 17 and 28).
    void EnterImpedanceBand(int band);
    // The band of a frequency (0 above 100 kHz .. 10).
    static int BandOfFrequency(float f);
    // The sine table below 100 Hz, sent when the instrument holds another; false on a link failure.
    bool LoadImpedanceSineTable(DC* pDC);
    // The run-time estimate (s) of the impedance run in the measurement mode chosen (FT,
    // single frequency or galvanostatic), over its frequency grid.
    float ImpedanceRunEstimate() const;
    // The single-frequency and galvanostatic modes' parts of that estimate (s).
    float SingleFreqRunEstimate() const;
    float GalvanostaticRunEstimate() const;
    // The countdown of an impedance run from its own estimate, started now, with the quiet
    // time (s) still to come before the grid.
    void StartImpedanceCountdown(float quietTime);
    // After the run: Z'' behind the n Z' values, the frequencies duplicated.
    void FinishImpedanceLayout();
    // The live Bode frame of an A.C. impedance run over Low to High Frequency.
    void StartBodeDisplay(DC* pDC);
    // The grid bands 6 to 10's part of the run-time estimate (s).
    float ImpedanceLowBandEstimate() const;
    // One grid point's share of that estimate (s): frequency f in band b.
    double ImpedancePointEstimate(int band, double f) const;
    // The Fourier-transform mode's current-range stages for a sensitivity index at a frequency,
    // and the same sent (command 120) with its 20 ms settling.
    void SensitivityStagesFT(int index, float frequency);
    void SetSensitivityAtFrequencyFT(int index, float frequency);
    // Command 67, and the table set of `writer` sent part by part when the instrument does not
    // hold it ("Transmitting..." at y after `pumps` message pumps, `blanks` blanks after);
    // false on a link failure.
    bool DownloadImpedanceTables(DC* pDC, int writer, int32_t code,
                                 const std::vector<impft::TablePart>& parts, int y, int pumps,
                                 int blanks);
    // The galvanostatic mode's one-channel quadrature read (command 58 or 59 reply with its
    // extremes): m_fQuadSum1, m_fQuad1I, m_fQuad1Q, m_fDc1, m_fDc2; returns at once when
    // stopped.
    void ReadQuadratureSingle(DC* pDC, unsigned command, float cycles);
    // The current range changed with the cell relay 91 opened around it (not with the
    // internal dummy cell).
    void SetSensitivityWithSwitch91(int code);
    // A wait of ms that keeps the window alive and ends early on Stop (1 when stopped).
    int WaitUnlessStopped(DC* pDC, double ms);
    int32_t m_anBandSens[11] = {};  // per band: 0 automatic, k >= 1 sensitivity index k - 1
    float m_fImpSampleInterval = 1; // impedance - time: Sample Interval (s)
    float m_fNewestZ = 0, m_fNewestPhase = 0;
    float m_fImageZMin = 0, m_fImageZMax = 0, m_fMinPhase = 0, m_fMaxPhase = 0;
    float m_fFoldSpan = 0;
    int32_t m_bSignalFolded = 0; // the record's signal lies above half the sampling rate
    float m_fGain2 = 1;          // potential channel's gain of the last acquisition

    // ---- Stage moves during probe runs (run/probe/StageMoves.cpp) ----
    // Axis 0 X, 1 Y, 2 Z for the piezo operations, 1 X, 2 Y, 3 Z for the steppers.
    void CheckClosedLoopController();
    void ReadPiezoCalibration(int axis);
    void ReadPiezoPosition(int axis);
    void MovePiezo(int axis, float distance);
    void MovePiezoX(float d) { MovePiezo(0, d); }
    void MovePiezoY(float d) { MovePiezo(1, d); }
    void MovePiezoZ(float d) { MovePiezo(2, d); }
    void InitClosedLoopPiezos();
    void PrepareStages();
    void RampPiezo(int axis, int steps, float distance);
    void ReadStepperPosition(int axis);
    void MoveStepper(int axis, double distance);
    void MoveStepperX(double d)
    {
        if (m_bStepperStage) MoveStepper(1, d);
    }
    void MoveStepperY(double d)
    {
        if (m_bStepperStage) MoveStepper(2, d);
    }
    void MoveStepperZ(double d)
    {
        if (m_bStepperStage) MoveStepper(3, d);
    }
    void MoveStepperTo(int axis, double position);
    // The speed of a stepper that goes `distance` um per point (Incr. Time; `distance` um/s
    // with none), at most the motor's top speed: a stepper driven past it loses steps.
    float PointRateStepperSpeed(float distance) const;
    void BuildStepperFlags();
    void SelectStepDivider(float stepTime);
    void SendStepperStep(float distance);
    // The reading a calibrated axis is sent to for position p (um).
    uint32_t PiezoTarget(int axis, float p) const;
    // n reply bytes of a stage controller into m_nReplyByte; false (run error 1 shown, the
    // link taken as lost) when they do not come.
    bool ReadStageReply(int n, double& value);
    // The calibration of a piezo axis as read back for this run.
    vnk::stage::PiezoAxisCal PiezoCalibration(int axis) const;
    // Keeps a stage read's outcome in m_bLinkOk, run error 1 when it failed.
    bool StageReadDone(vnk::stage::StageRead r);

    int32_t m_bPiezoStageOn = 1; // the piezo stage takes part in the run
    int32_t m_bStepperStage = 1; // the stepper motors take part in the run
    int32_t m_bClosedLoopOk = 0;
    int32_t m_abPiezoCal[3] = {}; // the axis's calibration was read back
    float m_afPiezoCalLo[3] = {}, m_afPiezoCalHi[3] = {};
    uint32_t m_anPiezoScale[3] = {};
    float m_afPiezoRead[3] = {};
    int32_t m_anPiezoDivider[3] = {64, 64, 64}, m_anPiezoDividerExp[3] = {6, 6, 6};
    int32_t m_nStepDivider = 64, m_nStepDividerExp = 6;
    int32_t m_nReplyByte[4] = {};
    float m_fStepperSpeed = 32;      // um/s
    float m_fStepperMaxSpeed = 1500; // um/s
    float m_fStepperTravel = 50000;  // um
    int32_t m_bStepperForward = 1, m_bStepperOpt2 = 1, m_bStepperOpt8 = 1;
    int32_t m_bStepperReportPos = 1, m_bStepperPrepareOnly = 1;
    int32_t m_nStepperFlags = 0;
    double m_dStepperPos = 0;
    int32_t m_bStepperOk = 1;

    // ---- Height-regulated probe runs (run/probe/ProbeRegulation.cpp and their Run*.cpp) ----
    // Constant-current scan curve and Z-probe constant current control.
    void RunPSCConstCurrent(DC* pDC);
    void RunZCCC(DC* pDC);
    // The signed current of a sum of `seconds` of channel-1 conversions (command 7); the count
    // is capped at the 65535 its word carries, and the sum divided by what was sent.
    float MeasureCurrent(float seconds);
    // One mains period (s, single precision) and the current of a sum of count conversions.
    float LinePeriod() const;
    float CurrentOfSum(double sum, int32_t count) const;
    // Opens the regulation stream (command 89) for readings of `seconds`; the conversions
    // per reading sent, which the readings are divided by.
    int32_t OpenRegulationStream(float seconds);
    // Control byte 2 and the Z piezo target of g_fPiezoZ inside the stream.
    void SendZPiezoTarget(float stepTime);
    // One reading of the stream (and the stepper step's status byte): |i| into amps; false
    // when stopped or the instrument fell silent.
    bool ReadRegulationCurrent(DC* pDC, int32_t count, bool statusByte, float& amps);
    // One approach step of the Z stepper inside the stream (a step of 0 goes as -0.001 um)
    // and its reading: 0, the run error when the step would leave the travel, -1 when
    // stopped or the instrument fell silent.
    int StepperApproachStep(DC* pDC, double& dz, int32_t count, float& amps);
    // Mains-period readings of |i| until two agree within 0.01 % (or, untilSteady clear, one
    // that is not 0); false when stopped or the link failed.
    bool SettleCurrent(DC* pDC, float& amps, bool untilSteady);
    // The Z regulation of the constant-current forms: the set current and its band, the
    // largest step, the assumed substrate, which stage regulates, the contradicting readings
    // allowed before the run error (counted until the caller clears them), the lowest Z piezo
    // position reached and the run error that ended it (0 none).
    struct ZRegulation {
        double setAmps = 0, tolerance = 0, maxStep = 0, i0 = 0;
        bool insulating = false, byStepper = false;
        int allowedContradictions = 0, contradictions = 0;
        double zLow = 0;
        int error = 0;
    };
    // The regulator fed reading i and its next step (um) into dz; false (z.error set) when i
    // contradicts the assumed substrate once more than allowed.
    bool NextZCorrection(probe::Regulator& reg, ZRegulation& z, float i, double& dz);
    // The Z stepper approaches inside a stream of mains-period readings from first step dz
    // until the current reaches the set current; false when stopped, silent, at the stepper's
    // travel (34) or contradicted (45/46), the error shown after the abort byte.
    bool ApproachSetCurrent(DC* pDC, probe::Regulator& reg, ZRegulation& z, double dz, float& amps);
    // The Z loop inside a stream of `seconds` readings: steps from dz until the current lies
    // strictly within the band, show(false, step, i) before each step and show(true, step, i)
    // after its reading; false when stopped, silent, at the piezo's end (38) or contradicted,
    // the error shown after the abort byte that closes the stream either way.
    bool RegulateZ(DC* pDC, probe::Regulator& reg, ZRegulation& z, double dz, float seconds,
                   const std::function<void(bool, double, float)>& show, float& amps);
    // The Z piezo to mid-travel (40 um) with the Z stepper taking over its offset and backing
    // the probe off by `retreat` um; nothing moves when the piezo is nearer 40 um than
    // `minimumOffset`. The Z piezo back to 0 in 20 moves at the end of a run.
    void CentreZPiezo(double retreat, double minimumOffset);
    void RetractZPiezo();
    // The constant-current image's check phase after each pixel's settling (ms).
    uint32_t m_nCheckTimeMs = 10000;
    // The line's stage (1 piezo, 0 stepper) with the "Piezo" warning; the stepper model
    // forced to the stepper when asked.
    int ChooseLineStage(int axis, double distance, bool stepperModelForced);
    bool PiezoHasRoom(int axis, double distance) const;
    // The stepper takes the shortfall of a piezo line and the piezo ramps back by it.
    void ShiftPiezoRoomToStepper(int axis, double distance);
    // The stage check's flags allow the run (and, for a piezo line, the calibration).
    bool StageReadyForLine(bool byPiezo) const;
    // The two Z-probe control plots against time up to xMax, and one reading drawn (the time
    // axis doubled first when it has passed its end).
    void DrawZcccPlots(DC* pDC, float xMax);
    void PlotZcccReading(DC* pDC, int k);
    // Probe impedance at one frequency (run/probe/ProbeImpedance.cpp): the band row of f (0
    // above 100 kHz .. 3 above 100 Hz, recorded and transformed; 4 above 10 Hz and 5 below,
    // quarter sums of the played sine table; -1 for a frequency too low to measure), its
    // set-up (the band, or -1 when f has none; recordsOnly: the record bands down to 0.9 kHz),
    // one point with the range searched or taken from the estimate (false when stopped), the
    // measurement at the set point's range, and the generator at rest (98). The overload cap
    // (0: none) holds for the rest of the run once set.
    struct ProbeImpState {
        float zEst = 0;
        int k = 4, tries = 0, cap = 0;
        bool lowered = false;
        bool image = false; // the SECM image's range search, not the scan curve's
    };
    static int ProbeImpedanceBand(float f);
    int SetUpProbeImpedance(float f, bool recordsOnly = false);
    bool AcquireProbeImpedance(DC* pDC, int band, bool first, ProbeImpState& st, impband::Point& p);
    // The quarter-sum bands (run/probe/ProbeImpedanceQuadrature.cpp): the band of f at or
    // below 100 Hz (4, 5 or -1), its timing (repeated at every point below 10 Hz), its set-up and
    // one point.
    static int ProbeQuadratureBand(float f);
    void SetProbeQuadratureTiming(float f, int band);
    void SetUpProbeQuadrature(float f, int band);
    bool AcquireProbeQuadrature(DC* pDC, int band, bool first, ProbeImpState& st,
                                impband::Point& p);
    void MeasureProbeImpedance(DC* pDC);
    void GeneratorAtRest();
    float m_fProbeZ = 0, m_fProbeZRe = 0, m_fProbeZIm = 0, m_fProbeZPhase = 0;
    // Probe scan curves with the impedance measured (run/probe/RunPSCImpedance.cpp,
    // RunPSCConstImpedance.cpp); the line's start and end they share.
    void RunPSCImpedance(DC* pDC);
    void RunPSCConstImpedance(DC* pDC);
    // The line's stage (m_nProbeLineStage: 1 piezo, 0 stepper; both enabled when the other
    // regulates Z), its checks, step and point count (-1 when the run ends there); the two
    // panels over the travel; the start (false when it ended there); the end.
    int PrepareImpedanceLine(int axis, bool bothStages, bool stepperModelForced, float& step);
    void DrawImpedanceLinePanels(DC* pDC, float y0, float y1, float y2, float y3, int leftMode,
                                 int rightMode);
    bool StartImpedanceLine(DC* pDC, float f);
    void EndImpedanceLine(int axis);
    int32_t m_nProbeLineStage = 1;
    // The last probe impedance lies strictly inside the tolerance band around the set point.
    bool ImpedanceInBand() const;
    // The Z stepper lowers the probe until the impedance reaches the set point, each step
    // added to zdist; false when stopped, silent or at the stepper's travel (34 shown).
    bool ApproachSetImpedance(DC* pDC, probe::Regulator& reg, double& zdist);
    // The Z piezo moved, each step at most `limit` and added to zdist (zLow the lowest Z
    // reached), until the impedance is back at the set point; false when stopped, silent or
    // at the piezo's end (38 shown).
    bool HoldSetImpedance(DC* pDC, probe::Regulator& reg, double& zdist, double limit,
                          double& zLow);
    // The impedance images' start (drive, stages, preconditioning, potentials; false when the
    // run ends there), their frame with the colour range lo .. hi (false: no pixel), their end.
    bool StartImpedanceImage(DC* pDC, bool bothStages);
    bool DrawImpedanceImageFrame(DC* pDC, float lo, float hi);
    void EndImpedanceImage();

    // ---- Probe approach curve (run/probe/RunPAC.cpp) ----
    void RunPAC(DC* pDC);
    void RunPACApproach(DC* pDC);
    // Sends one approach step; returns the distance (um) the whole counts sent move.
    double SendApproachStep(float distance);
    // The probe pulses' phase timers and potential words (run/probe/ProbeShared.cpp).
    void PrepareProbePulses();
    // A shown value folded into the live graph's Y range by whole range heights.
    float FoldIntoYRange(float value) const;
    // The substrate curve (from m_nDataLength / 2) moved right behind the m_nPoints probe points.
    void AppendSecondCurve();
    // The probe's (and the substrate's) current from a sum of m_fCycles conversions.
    float ProbeCurrentOfSum(double sum, int channel) const;
    float m_fI0 = 0, m_fI02 = 0, m_fAbsI0 = 0, m_fAbsI02 = 0;
    float m_fCurrentSign = 1, m_fCurrentSign2 = 1;
    int32_t m_bNegativeI0 = 0, m_bNegativeI02 = 0;
    int32_t m_nPulseMode = 0, m_nPulseEWord = 0, m_nPulse2EWord = 0;
    int32_t m_nSamplesPerPoint = 1;
    int32_t m_nPiezoDacZ = 0;
    // Probe scan curve at constant height (run/probe/RunPSC.cpp).
    void RunPSC(DC* pDC);
    float m_fYFullScale = 0, m_fYFullScale2 = 0;

    // ---- Live image of the imaging procedures (run/probe/LiveImage.cpp) ----
    // One pixel (x, y) of the one- or two-channel image: widens the colour range (and asks
    // for a full redraw instead of drawing), or writes the status line and colours the cell.
    void PlotImagePixel(DC* pDC, int x, int y, float value);
    void PlotImagePixelDual(DC* pDC, int x, int y, float value1, float value2);
    // Clears the view and redraws every pixel measured so far from the image buffers.
    void RedrawImage(DC* pDC);
    void RedrawImageDual(DC* pDC);
    // The redraw the image in force needs (two channels for SECM with m_bDualChannel).
    void RedrawLiveImage(DC* pDC);
    int32_t m_nPixelsX = 0, m_nPixelsY = 0;      // pixels per row (X) and per column (Y)
    int32_t m_nPixelX = 0, m_nPixelY = 0;        // the pixel being measured
    int32_t m_nRowsDone = 0, m_nColumnsDone = 0; // finished rows (X fast) or columns (Y fast)
    float m_fImage1ZMin = 0, m_fImage1ZMax = 0, m_fImage2ZMin = 0, m_fImage2ZMax = 0;
    float m_fHeightRangeStep = 1; // um, the constant-current colour step
    int32_t m_bRangeChanged = 0;
    int32_t m_bDualChannel = 0; // the image has a second channel

    // ---- The raster the imaging procedures share (run/probe/ImageRaster.cpp) ----
    // The stage that rasters: m_bScanByPiezo 1 (piezo) or 0 (stepper), with the warning
    // when "Piezo" cannot cover the image, and the stage enables of the run.
    void ChooseImageDrive(bool tiltNeedsZ);
    // The stepper travel check (run error 34, false) or, for the piezo, the shortfall moves
    // of each axis without room; false when the run must end.
    bool PositionImageStages();
    // Pixel counts, the graph's ranges, spans, cell size, aspect and image mode; false
    // (run error shown) when an axis has no pixel.
    bool SetUpImageGeometry();
    // The raster's start: stepper X, Y and piezo X, Y, Z.
    void TakeImageOrigin();
    // The fast-axis piezo start and step words of a line (closed-loop model).
    void ImageFastAxisWords();
    // The pixel measured: stored raw into the buffers, logged, drawn with the shown values;
    // the fast index advances (and the piezo position with it when the piezo rasters).
    void StoreImagePixel(DC* pDC, float stored, float shown, const float* stored2, float shown2);
    // Line done: the slow index and done count advance; a wanted redraw is served.
    void FinishImageLine(DC* pDC);
    // The probe to the start of the next line (stepper or piezo, fast axis back, slow one on).
    void MoveToNextImageLine();
    // The stages back to the raster's start ("Return to Origin after Run").
    void ReturnImageToOrigin();
    // The PC-stepped rasters: one pixel step of the fast or the slow axis (stepper or piezo;
    // false when the stage failed), and the fast axis back to the line's start (for the
    // closed-loop piezo with the present targets sent again when `resend`).
    bool ImageAxisStep(bool fast);
    void ReturnImageFastAxis(bool resend);
    // The stage check of the imaging runs (false when the run ends there, silently): the
    // stages prepared and, for a piezo raster on the piezo models when asked, the closed-loop
    // calibration complete. The raster's start: stepper positions read, the origin taken,
    // the pixel indices and done counts cleared.
    bool ImageStagesReady(bool calibrationNeeded);
    void StartImageRaster();
    // Fast-axis helpers.
    bool XIsFast() const { return m_bXLongDirection == 0; }
    int32_t PointsPerLine() const { return XIsFast() ? m_nPixelsX : m_nPixelsY; }
    int32_t LinesInImage() const { return XIsFast() ? m_nPixelsY : m_nPixelsX; }
    int32_t m_bScanByPiezo = 1; // 0 stepper, 1 piezo, 2 stepper point by point
    int32_t m_bTiltOn = 0;
    int32_t m_bReturnToOrigin = 0;        // "Return to Origin after Run"
    int32_t m_nFastAxis = 0;              // 0 X, 1 Y
    float m_fImageDx = 0, m_fImageDy = 0; // signed pixel steps (um)
    double m_adImageOriginStepper[2] = {};
    float m_afImageOrigin[3] = {}; // piezo X, Y, Z at the start

    // ---- SECM imaging at constant height (run/probe/RunSECM.cpp) ----
    void RunSECM(DC* pDC);
    // The amperometric quiet time of the imaging runs: readings of the probe (and substrate)
    // current until the time is over; i0 and its sign from the last. false when stopped.
    bool ImagingQuietTime(DC* pDC, bool two);
    // The tilt words of the line block from the Z piezo's position, and the Z piezo ramped
    // to z (um) in `steps` steps with those words recomputed.
    void TiltStartWords();
    void TiltZTo(float z, int steps);
    // SECM imaging at constant current, AC impedance and constant impedance
    // (run/probe/RunSECMConstCurrent.cpp, RunSECMImpedance.cpp, RunSECMConstImpedance.cpp).
    void RunSECMConstCurrent(DC* pDC);
    void RunSECMImpedance(DC* pDC);
    void RunSECMConstImpedance(DC* pDC);

    // ---- Surface patterned conditioning (run/probe/RunSPC.cpp) ----
    void RunSPC(DC* pDC);

private:
    // One reply value of n bytes after a frame, each byte waited for at most limitMs with
    // Stop honoured; false (and m_bLinkOk cleared) when the instrument does not answer.
    bool ReadReplyValue(int bytes, uint32_t limitMs, double& value);
    // The 32-bit sum of a command 7, waited for the sampling time plus the reply limit.
    bool ReadAdcSumReply(double& sum);
    float AdcVolts(double sum, int count, float range, float offset, float gain) const;
    float MeasureChannel1(int channel, double period);
    void SetSwitch(int32_t& word, unsigned code, int w);
    void SendSingleFilter(unsigned code, int index, int value);
};
