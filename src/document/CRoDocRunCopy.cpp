// The copy of the document's parameters into a freshly built run engine before a run, and of
// the points and results back after a run that was carried out.
#include "document/CRoDoc.h"
#include "link/LinkState.h"
#include "run/CRunEngine.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"

#include <algorithm>
#include <ctime>

void CRoDoc::CopyParamsToEngine(CRunEngine& e) const
{
    e.m_nLineFrequency = g_nLineFrequency;
    e.m_bElectrode2 = m_bElectrode2;
    e.m_bSwapElectrodes = m_bSwapElectrodes;
    e.m_bAuxRecording = m_bAuxRecording;
    e.m_bSecondElectrode = m_bSecondChannel;
    e.m_fWithdrawDist = m_fWithdrawDist;
    e.m_fEndCurrentLevel = m_fEndCurrentLevel;
    e.m_fTolerance = m_fTotalPoints;
    e.m_nScanDirection = m_nScanDirection;
    e.m_fImpedanceSetpoint = m_fImpedanceSetpoint;
    e.m_fSecondE = m_fSecondE;
    e.m_fDiffE = m_fDiffE;
    e.m_nSensIndex2 = m_nSens2Index;
    e.m_bE2Scan = m_bE2Scan;
    e.m_bE2DiffScan = m_bE2DiffScan;
    e.m_fPulseE = m_fPulseE;
    e.m_fPulse2E = m_fPulse2E;
    e.m_fPulseDuration = m_fPulseDuration;
    e.m_fPulse2Duration = m_fPulse2Duration;
    e.m_fDelayTime = m_fDelayTime;
    e.m_bE1PulseOn = m_bE1PulseOn;
    e.m_fProbeE2 = m_fProbeEOn;
    e.m_fSubstrateE2 = m_fSubstrateEOn;
    e.m_bBiasDCCurrent = m_bBiasDCCurrent;
    e.m_nCurrentBiasMode = m_nCurrentBiasMode;
    for (int i = 0; i < 11; ++i) e.m_anImpBandPoints[i] = m_anPointsPerDecade[i];
    e.m_bSmplTest = m_bSmplSimulation;
    e.m_bOcpAsCenter = m_bOcpAsCenter;
    e.m_nNoiseMode = m_nNoiseSignal;
    e.m_nAdcRange1 = m_nIntReserved1;
    e.m_nImpMode = m_nImpMode;
    e.m_bE2HoldOn = m_bE2ControlOn;
    e.m_bSampleInitE = m_bSampleInitE;
    e.m_anImpSensIndex[0] = m_nImpSensIndex;
    for (int i = 0; i < 8; ++i) e.m_anImpSensIndex[i + 1] = m_anImpEditorValues[i];
    e.m_nTechnique = m_nTechnique;
    e.m_nModel = m_nModel;
    e.m_nPotentialFilter = m_anFilter[0];
    e.m_nIEFilterSetting = m_anFilter[1];
    e.m_nSignalFilter = m_anFilter[2];
    e.m_nIEFilter2Setting = m_anFilter[3];
    e.m_nSignalFilter2 = m_anFilter[4];
    e.m_nDropsBeforeRun = m_nDropsBeforeRun;
    e.m_nPanels = g_nLivePanels;
    e.m_bOptionWord27 = m_anDataInfo[0];
    e.m_bPotentialAxisFlip = g_bPotentialPositiveLeft;
    e.m_bCurrentAxisFlip = g_bCurrentPositiveUp;
    e.m_bXReverseOpt = m_bReverseX;
    e.m_bYReverseOpt = m_bReverseY;
    e.m_bStrippingMode = m_bStripping;
    e.m_bDepositAtDepositionE = m_bDepositionEOn;
    e.m_bQuietAtQuietE = m_bQuietEOn;
    e.m_bPrecondition = m_bPrecondOn;
    e.m_bE2On = m_bE2On;
    e.m_bI2On = m_bI2On;
    e.m_bCellOnBetweenRuns = g_bCellOnBetweenRuns;
    e.m_bRdeDuringDeposition = g_bRdeDuringDeposition;
    e.m_bRdeDuringQuiet = g_bRdeDuringQuiet;
    e.m_bRdeAfterRun = g_bRdeBetweenRuns;
    e.m_bPurgeAfterRun = g_bPurgeBetweenRuns;
    e.m_bStirActiveHigh = g_bStirActiveHigh;
    e.m_bMode38 = m_nCellSetting2;
    e.m_bCheckConnection = g_bCheckConnectionBeforeRun;
    e.m_nAccessory = m_nAccessoryCode;
    e.m_bAutoSens = m_bAutoSens;
    e.m_bExtTrigger = g_bExtTriggerRun;
    e.m_bOpenCircuit = m_bOpenCircuit;
    e.m_bFourElectrode = g_bFourElectrode;
    e.m_bFinalEEnabled = m_bFinalEEnabled;
    e.m_bInternalDummyCell = m_bInternalDummyCell;
    e.m_nAbortMode = m_nAbortMode;
    e.m_fAbortHighCurrent = m_fAbortCurrentAbove;
    e.m_fAbortLowCurrent = m_fAbortCurrentBelow;
    e.m_fAbortCharge = m_fAbortChargeAbove;
    e.m_fAbortChange = m_fAbortChangeBelow;
    e.m_nQuietAbortMode = m_nQuietAbortMode;
    e.m_fQuietAbortLevel = m_fQuietAbortCurrent;
    e.m_nQuietDisplay = g_nQuietDisplay;
    e.m_fInitE = m_fInitE;
    e.m_fFinalE = m_fFinalE;
    e.m_fHighE = m_fHighE;
    e.m_fLowE = m_fLowE;
    e.m_fScanRate = m_fScanRate;
    e.m_fIncrE = m_fIncrE;
    e.m_fInitPN = m_fInitPN;
    e.m_fCycles = m_fSegments;
    e.m_fSegments = m_fSweepSegments;
    e.m_fSampleInterval = m_fSampleInterval;
    e.m_fSampleInterval2 = m_fSampleInterval2;
    e.m_nSensIndex = m_nSensitivityIndex;
    e.m_fSensitivity = m_fSensitivity;
    e.m_fSensitivity2 = m_fSens2;
    e.m_fQuietTime = m_fQuietTime;
    e.m_fPulseWidth = m_fPulseWidth;
    e.m_fPulseWidth2 = m_fPulseWidth2;
    e.m_fSampleWidth = m_fSampleWidth;
    e.m_fRunTime = m_fRunTime;
    e.m_fPulsePeriod = m_fPulsePeriod;
    e.m_fAmplitude = m_fAmplitude;
    e.m_fFrequency = m_fFrequency;
    e.m_fPhase = m_fPhase;
    e.m_fEndCurrentRatio = m_fEndCurrentRatio;
    e.m_fPreelecE = m_fPreelectrolysisE;
    e.m_fPreelecTime = m_fHoldTime;
    e.m_fLowFreq = m_fLowFreq;
    e.m_fHighFreq = m_fHighFreq;
    e.m_fMeasTime = m_fMeasTime;
    e.m_fDepositionE = m_fDepositionE;
    e.m_fQuietE = m_fQuietE;
    e.m_fDepositionTime = m_fDepositionTime;
    e.m_fCathodicCurrent = m_fCurrent;
    e.m_fAnodicCurrent = m_fAnodicCurrent;
    for (int i = 0; i < 6; ++i) {
        e.m_fStepTime[i] = m_afStepTime[i];
        e.m_fStepE[i] = m_afStepE[i];
        e.m_fSweepStartE[i] = m_afSweepStartE[i];
        e.m_fSweepEndE[i] = m_afSweepEndE[i];
        e.m_fSweepRate[i] = m_afSweepRate[i];
    }
    e.m_nSwitchPolarity = m_nSwitchPolarity;
    e.m_fRdeRate = m_fRdeRate;
    for (int i = 0; i < 3; ++i) {
        e.m_fPrecondE[i] = m_fPrecondE[i];
        e.m_fPrecondT[i] = m_fPrecondT[i];
    }
    e.m_bXLongDirection = m_bXLongDirection;
    e.m_nScanMode = m_nProbeMode;
    e.m_fProbeE = m_fProbeE;
    e.m_fSubstrateE = m_fSubstrateE;
    e.m_fIncrDist = m_fIncrDist;
    e.m_fIncrTime = m_fIncrTime;
    e.m_fXDistance = m_fXDist;
    e.m_fYDistance = m_fYDist;
    e.m_fMaxZIncr = m_fMaxIncr;
}

void CRoDoc::CopyResultsFromEngine(const CRunEngine& e)
{
    const std::time_t now = std::time(nullptr);
    std::tm tmNow{};
    localtime_r(&now, &tmNow);
    m_anDateTime[0] = tmNow.tm_year + 1900;
    m_anDateTime[1] = tmNow.tm_mon + 1;
    m_anDateTime[2] = tmNow.tm_mday;
    m_anDateTime[3] = tmNow.tm_hour;
    m_anDateTime[4] = tmNow.tm_min;
    m_anDateTime[5] = tmNow.tm_sec;
    m_nDataModel = e.m_nModel;
    m_nModelLetter = g_nModelExt;
    m_bFourElectrode = g_bFourElectrode;
    m_bSourceExperiment = 1;
    m_bSourceDummyCell = m_bInternalDummyCell ? 1 : 0;
    m_bSourceSimulation = 0;
    m_bFitAppended = 0;
    m_bDdpaPulseCurrents = 1;
    std::fill(std::begin(m_abProcessed), std::end(m_abProcessed), 0);
    m_bSecondChannel = e.m_bSecondElectrode;
    m_bScanReversed = e.m_bReversed;
    m_nPoints = e.m_nPoints;
    m_bAuxRecording = e.m_bAuxRecording;
    m_fFloatReserved1 = e.m_fOcpMeasured;
    m_fSampleInterval2 = e.m_fEffectiveInterval;
    m_fInitE = e.m_fInitE;
    m_fFinalE = e.m_fFinalE;
    m_fHighE = e.m_fHighE;
    m_fLowE = e.m_fLowE;
    m_fScanRate = e.m_fScanRate;
    m_fIncrE = e.m_fIncrE;
    m_fInitPN = e.m_fInitPN;
    m_fSegments = e.m_fCycles;
    m_fSampleInterval = e.m_fSampleInterval;
    m_fPulseWidth = e.m_fPulseWidth;
    m_fPulseWidth2 = e.m_fPulseWidth2;
    m_fSampleWidth = e.m_fSampleWidth;
    m_fRunTime = e.m_fRunTime;
    m_fPulsePeriod = e.m_fPulsePeriod;
    m_fAmplitude = e.m_fAmplitude;
    m_fFrequency = e.m_fFrequency;
    m_fLowFreq = e.m_fLowFreq;
    m_fHighFreq = e.m_fHighFreq;
    m_fFloatReserved3 = e.m_fIRCompOhm;
    m_fCurrent = e.m_fCathodicCurrent;
    m_fAnodicCurrent = e.m_fAnodicCurrent;
    for (int i = 0; i < 6; ++i) {
        m_afStepTime[i] = e.m_fStepTime[i];
        m_afStepE[i] = e.m_fStepE[i];
        m_afSweepStartE[i] = e.m_fSweepStartE[i];
        m_afSweepEndE[i] = e.m_fSweepEndE[i];
        m_afSweepRate[i] = e.m_fSweepRate[i];
    }
    m_fFloatReserved2 = e.m_fElectrolysisResult;
    m_fFloatReserved5 = 0;
    m_fFloatReserved6 = 0;
}
