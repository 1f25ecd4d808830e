// The data file from its first byte to the end of the float parameter block: identifier and
// version, the strings, the information, integer and float blocks by version group, the
// inserted text items and the corrections made while they pass.
#include "datafile/CDataFile.h"

#include "platform/NumericCast.h"
#include "platform/Prompt.h"
#include "platform/SafeWrite.h"
#include "technique/TechniqueId.h"

#include <cmath>
#include <initializer_list>

namespace {
// First version of each group.
constexpr int kInfoB = 12, kInfoC = 18;
constexpr int kIntB = 14, kIntC = 18;
constexpr int kFloatB = 4, kFloatC = 5, kFloatD = 12, kFloatE = 15, kFloatF = 17;
constexpr int kFloatText = 19, kFloatH = 23;

// Models that offer the third impedance mode. The program's own model is not among them.
bool OffersThirdImpMode(int32_t /*model*/) { return false; }
} // namespace

int CDataFile::Walk()
{
    if (!m_pOut) {
        int32_t id = 0, version = 0;
        TI(id, 2);
        if (m_bShort || id != m_nFileId) {
            m_strErrorDetail = m_bShort ? BrokenOffDetail()
                                        : ErrorFileName() +
                                              " does not begin with the mark of a data file: it "
                                              "may be a text file or another program's file.";
            ShowError(DFE_NOT_PROPER);
            return 0;
        }
        TI(version, 2);
        if (m_bShort) {
            m_strErrorDetail = BrokenOffDetail();
            ShowError(DFE_NOT_PROPER);
            return 0;
        }
        if (version > kDataFileVersion) {
            ShowError(DFE_NEWER_VERSION);
            return 0;
        }
        if (version < 1) {
            m_strErrorDetail = ErrorFileName() + " gives its version as " +
                               std::to_string(version) + ", which no data file has.";
            ShowError(DFE_NOT_PROPER);
            return 0;
        }
        m_nVersion = version;
        m_nCountSize = version >= 10 ? 4 : 2;
        m_nIntSize = version >= 13 ? 4 : 2;
    } else {
        m_nVersion = kDataFileVersion;
        m_nCountSize = m_nIntSize = 4;
        TI(m_nFileId, 2);
        TI(m_nVersion, 2);
    }
    // The part being read names where a broken file breaks off.
    const auto part = [this](const char* name) {
        if (!m_bShort) m_pszReadPart = name;
    };
    part("titles, header and note");
    TransferHeader();
    part("information block");
    TransferInfoBlock();
    part("parameters");
    TransferIntBlock();
    TransferFloatBlock();
    if (!m_bShort) AfterFloatBlock();
    part("data points");
    if (!m_bShort && !TransferPoints()) m_bShort = true;
    part("images");
    if (!m_bShort && !TransferImages()) m_bShort = true;
    if (!m_bShort && !m_pOut) UpgradeOldVersion();
    part("simulation set-up");
    if (!m_bShort) TransferSimulation();
    part("circuit");
    if (!m_bShort && !TransferCircuit()) m_bShort = true;
    if (m_bShort) {
        if (!m_pOut) m_strErrorDetail = BrokenOffDetail();
        ShowError(DFE_NOT_PROPER);
        return 0;
    }
    return EndOfWalk();
}

void CDataFile::TransferHeader()
{
    // A name record of length 0 stores no name: the technique's own is taken after the walk
    // (not the object's default).
    if (!m_pOut) m_strTechCode.clear(), m_strTechName.clear();
    for (std::string* s :
         {&m_strTechCode, &m_strTechName, &m_strHeader, &m_strNote, &m_strXTitle, &m_strYTitle})
        TString(*s);
    if (m_nVersion >= 2) {
        for (std::string* s :
             {&m_strRefElectrode, &m_strXTitle2, &m_strYTitle2, &m_strSerialNumber})
            TString(*s);
        for (int k = 0; k < 7; ++k) {
            std::string reserved;
            TString(reserved);
        }
    }
    if (m_nVersion >= 27) {
        TStringArray(m_astrOverlayFiles);
        TStringArray(m_astrParallelFiles);
    }
}

void CDataFile::TransferInfoBlock()
{
    const int w = m_nIntSize;
    for (int32_t* p : {&m_bPolarography,
                       &m_bSourceExperiment,
                       &m_bSourceSimulation,
                       &m_nGraphOption1,
                       &m_nGraphOption2,
                       &m_bSmoothed,
                       &m_bDeriv1,
                       &m_bDeriv2,
                       &m_bDeriv3,
                       &m_bIntegrated,
                       &m_bSemiIntegral,
                       &m_bSemiDerivative,
                       &m_bInterpolated,
                       &m_bBaselineCorrected,
                       &m_bBackgroundSubtracted,
                       &m_bSignalAveraged,
                       &m_bFourierSpectrum,
                       &m_bXMathOperation,
                       &m_bYMathOperation,
                       &m_bStrippingMode,
                       &m_bDepositionEOn,
                       &m_nRdeOption,
                       &m_bDeriv4,
                       &m_bDeriv5,
                       &m_bPointsRemoved,
                       &m_bPointsModified,
                       &m_bPrecondOn,
                       &m_bDualChannel,
                       &m_bAutoSens,
                       &m_bE2On,
                       &m_bI2On,
                       &m_nPlotOption1,
                       &m_bXStored,
                       &m_bE2Scan,
                       &m_bOpenCircuit,
                       &m_nSpare2,
                       &m_nPlotOption2,
                       &m_nPlotOption3,
                       &m_nScratchInt,
                       &m_nScratchInt,
                       &m_nScratchInt})
        TI(*p, w);
    if (!m_pOut && m_nVersion < 13) m_nPlotOption1 = 0;
    if (m_nVersion >= kInfoB)
        for (int32_t* p : {&m_nPlotOption4, &m_bAuxRecording, &m_bFullCycle, &m_bPrecond2On,
                           &m_bQcmOn, &m_bOcpAsCenter, &m_bQuietEOn, &m_bDpaSecondCurve,
                           &m_bDdpaSecondPair, &m_abElectrodeOn[0]})
            TI(*p, w);
    if (m_nVersion >= kInfoC) {
        for (int k = 1; k < 7; ++k) TI(m_abElectrodeOn[k], w);
        for (int32_t& v : m_abElectrodeScan) TI(v, w);
        for (int32_t& v : m_anSpare) TI(v, w);
        for (int32_t* p :
             {&m_bE1PulseOn, &m_bE1On, &m_nSpare1, &m_bE2DiffScan, &m_nSpare4, &m_bSourceFit,
              &m_nListOption, &m_nYAxisOption1, &m_nYAxisOption2, &m_bIndividualCells,
              &m_bFinalEEnabled, &m_bExtraCurve, &m_bImpFT, &m_nSpare3, &m_bHasY2,
              &m_bSwapElectrodes, &m_bSourceIntDummy, &m_nScratchInt, &m_nScratchInt})
            TI(*p, w);
    }
    if (!m_pOut && m_nVersion < 20) m_bE1On = 1;
}

void CDataFile::TransferIntBlock()
{
    const int w = m_nCountSize;
    for (int32_t* p : {&m_nTechnique,
                       &m_nSensitivityIndex,
                       &m_anFilter[0],
                       &m_anFilter[1],
                       &m_anFilter[2],
                       &m_nPoints,
                       &m_nFirstPoint,
                       &m_nLastPoint,
                       &m_nYear,
                       &m_nMonth,
                       &m_nDay,
                       &m_nHour,
                       &m_nMinute,
                       &m_nSecond,
                       &m_nSpectrumParam1,
                       &m_nSpectrumParam2,
                       &m_nDataModel,
                       &m_nSegmentParam1,
                       &m_nSegmentParam2,
                       &m_nSegmentParam3,
                       &m_nPlotMode,
                       &m_nSens2Index,
                       &m_nSwitchPolarity,
                       &m_nSchemePoints,
                       &m_nPlotParam3,
                       &m_nSiMode,
                       &m_bXLongDirection,
                       &m_nProbeMode,
                       &m_nPoints2,
                       &m_nPoints3,
                       &m_nProbeParam,
                       &m_nScanDirection,
                       &m_nCurrentLimitMode,
                       &m_anImpPointsPerDecade[0]})
        TI(*p, w);
    if (m_nVersion >= kIntB) {
        for (int k = 1; k <= 3; ++k) TI(m_anImpPointsPerDecade[k], w);
        for (int32_t& v : m_anStepPoints) TI(v, w);
        TI(m_nPlotParam1, w);
        TI(m_nScratchCount, w);
        for (int k = 0; k < 3; ++k) TI(m_anElectrodeGain[k], w);
    }
    if (m_nVersion >= kIntC) {
        for (int k = 3; k < 6; ++k) TI(m_anElectrodeGain[k], w);
        TI(m_nImpOption, w);
        for (int32_t& v : m_anSimPlotParam) TI(v, w);
        for (int32_t* p :
             {&m_nTextCount, &m_nElectrodeSequence, &m_anFilter[3], &m_anFilter[4], &m_nModelExt,
              &m_nPlotParam2, &m_bBiasDCCurrent, &m_nProbeOption, &m_anImpPointsPerDecade[4],
              &m_nFilterOption, &m_nRunOption, &m_nNoiseMode})
            TI(*p, w);
        for (int k = 5; k <= 10; ++k) TI(m_anImpPointsPerDecade[k], w);
        for (int32_t* p :
             {&m_nSpectrumParam3, &m_nExtraPoints, &m_nRomVersion, &m_nProgVersion, &m_nImpMode})
            TI(*p, w);
        if (!m_pOut && m_nVersion < 26) m_nImpMode = m_bImpFT ? 0 : 1;
        if (m_nImpMode == 2 && !OffersThirdImpMode(m_nModel)) m_nImpMode = 1;
        for (int32_t& v : m_anListParam) TI(v, w);
        for (int k = 0; k < 5; ++k) TI(m_nScratchCount, w);
    }
}

void CDataFile::TransferFloatBlock()
{
    for (float* p : {&m_fInitE,          &m_fFinalE,          &m_fHighE,       &m_fLowE,
                     &m_fScanRate,       &m_fIncrE,           &m_fInitPN,      &m_fSegments,
                     &m_fSampleInterval, &m_fSampleInterval3, &m_fSensitivity, &m_fQuietTime,
                     &m_fPulseWidth,     &m_fSampleWidth,     &m_fRunTime,     &m_fPulsePeriod,
                     &m_fAmplitude,      &m_fFrequency,       &m_fPhase,       &m_fDepositionE,
                     &m_fDepositionTime, &m_fLowFreq,         &m_fHighFreq,    &m_fImpParam,
                     &m_fMeasTime})
        TF(*p);
    for (int k = 5; k <= 9; ++k) TF(m_afImpCycles[k]);
    for (float* p : {&m_fRunStatus1, &m_fRunStatus2, &m_fRdeRate, &m_fCurrent, &m_fEndCurrentRatio})
        TF(*p);
    for (float& v : m_fPrecondE) TF(v);
    for (float& v : m_fPrecondT) TF(v);
    for (float* p : {&m_fPreelectrolysisE, &m_fHoldTime, &m_fSpare1, &m_fSweepSegments}) TF(*p);
    if (m_fSweepSegments < m_fSegments) m_fSweepSegments = m_fSegments;
    for (float* p :
         {&m_fAnodicCurrent, &m_afStepE[1], &m_fSens2, &m_afStepTime[0], &m_afStepTime[1]})
        TF(*p);
    if (m_nVersion >= kFloatB) {
        TF(m_afPeakParam[0]);
        if (m_afPeakParam[0] == 0) m_afPeakParam[0] = 0.5f;
        TF(m_afPeakParam[1]);
        if (m_afPeakParam[1] == 0) m_afPeakParam[1] = 100;
        for (float* p : {&m_afPeakParam[2], &m_fDepositionE2, &m_fSecondE, &m_fDiffE, &m_fSpare4,
                         &m_afImpCycles[10], &m_afImpCycles[0], &m_afImpCycles[1]})
            TF(*p);
    }
    if (m_nVersion >= kFloatC) {
        TF(m_afStepE[0]);
        for (int k = 2; k <= 5; ++k) TF(m_afStepE[k]);
        for (int k = 2; k <= 5; ++k) TF(m_afStepTime[k]);
        TF(m_fPulseWidth2);
        for (int k = 0; k < 4; ++k) TF(m_afGraphParam[k]);
        if (m_fElectrodeArea <= 0) m_fElectrodeArea = 1;
        TF(m_fElectrodeArea);
        if (m_fElectrodeArea <= 0) m_fElectrodeArea = 1;
        for (float* p : {&m_fProbeE, &m_fSubstrateE, &m_fIncrDist, &m_fIncrTime, &m_fXDist}) TF(*p);
    }
    if (m_nVersion >= kFloatD)
        for (float* p : {&m_fYDist, &m_fMaxIncr, &m_fProbeParam1, &m_fProbeParam2,
                         &m_afGraphParam[4], &m_afGraphParam[5], &m_fWithdrawDist,
                         &m_fEndCurrentLevel, &m_afSweepInitE[0], &m_afSweepInitE[1]})
            TF(*p);
    if (m_nVersion >= kFloatE) {
        for (int k = 2; k < 6; ++k) TF(m_afSweepInitE[k]);
        for (float& v : m_afSweepFinalE) TF(v);
        for (float& v : m_afSampleWidthN) TF(v);
        TF(m_fTotalPoints);
        if (m_nTechnique != TECH_SISECM && m_fTotalPoints == 0) m_fTotalPoints = 5;
        TF(m_fCenterE);
        TF(m_fQcmParam);
        if (m_fQcmParam == 0) m_fQcmParam = 8e6f;
        TF(m_fQcmInitFreq);
    }
    if (m_nVersion >= kFloatF) {
        for (int k = 6; k <= 13; ++k) TF(m_afStepE[k]);
        for (float* p : {&m_fProbeParam3, &m_fPulseE, &m_fPulseDuration, &m_fDelayTime,
                         &m_fProbeEOn, &m_fSubstrateEOn})
            TF(*p);
        for (int k = 2; k <= 4; ++k) TF(m_afImpCycles[k]);
        for (int k = 14; k <= 16; ++k) TF(m_afStepE[k]);
    }
    if (m_nVersion >= kFloatText && !m_bShort) {
        if (m_nTextCount < 0 || m_nTextCount > kDataFileMaxTexts) {
            Refuse();
            return;
        }
        for (int k = 0; k < m_nTextCount; ++k) {
            TI(m_anTextAngle[k], 4);
            TI(m_anTextPlot[k], 4);
            TI(m_anTextX[k], 4);
            TI(m_anTextY[k], 4);
            TString(m_astrText[k], false);
        }
    }
    if (m_nVersion >= kFloatH) {
        for (int k = 17; k <= 19; ++k) TF(m_afStepE[k]);
        for (float* p : {&m_fSampleInterval2, &m_fPulse2E, &m_fPulse2Duration,
                         &m_fImpedanceSetpoint, &m_fSpare2, &m_fSpare3})
            TF(*p);
        for (int k = 0; k < 11; ++k) TF(m_fScratch);
    }
}

void CDataFile::AfterFloatBlock()
{
    if (!m_pOut) {
        for (int32_t& v : m_anImpPointsPerDecade)
            if (v < 2) v = 12;
        for (int k : {0, 1})
            if (m_afImpCycles[k] < 0.1f) m_afImpCycles[k] = 1;
        if (m_afImpCycles[10] < 1) m_afImpCycles[10] = 1;
        if (m_nTechnique == TECH_CP && m_nVersion < 25) m_afStepTime[2] = 0;
    }
    if (m_hooks.snapSensitivity)
        m_hooks.snapSensitivity(m_nTechnique, m_fSensitivity, m_nSensitivityIndex, m_fSens2,
                                m_nSens2Index);
    if (!m_pOut && m_nTechnique == TECH_SCV && m_nVersion < 15) {
        m_fSweepSegments = m_fSegments = 1;
        m_nSegmentParam1 = m_nSegmentParam2 = m_nSegmentParam3 = 1;
    }
}

void CDataFile::UpgradeOldVersion()
{
    if (m_bReading == 0) return;
    // Files of older versions may store no technique name: the registry's name of the id
    // (without a registry, the object's first names).
    if (m_strTechName.empty() || m_strTechCode.empty()) {
        std::string code = "CV", name = "Cyclic Voltammetry";
        if (m_hooks.lookupTechnique)
            m_hooks.lookupTechnique(m_nTechnique, m_bPolarography, m_bStrippingMode, code, name);
        if (m_strTechName.empty()) m_strTechName = name;
        if (m_strTechCode.empty()) m_strTechCode = code;
    }
    if ((m_nTechnique == TECH_CA || m_nTechnique == TECH_CC) && m_nVersion < 4) {
        m_fSegments = 2;
        m_nSchemePoints = m_nPoints;
        m_nPoints *= 2;
    }
    if (m_nTechnique == TECH_TAFEL && m_nVersion < 3)
        for (int32_t i = 0; i < m_nPoints; ++i) m_pfY[i] = float(std::pow(10.0, double(m_pfY[i])));
    if (m_nVersion < 2) {
        switch (m_nTechnique) {
        case 0:
        case 1:
        case 3:
            m_nPlotMode = 1;
            m_nSegmentParam1 = m_nSegmentParam2 = 1;
            m_nSegmentParam3 = vnk::TruncOr<int32_t>(m_fSegments, m_nSegmentParam3);
            break;
        case 2: m_nPlotMode = m_bPolarography ? 2 : 1; break;
        case 7:
        case 13: m_nPlotMode = 2; break;
        default: m_nPlotMode = 0; break;
        }
    }
}

int CDataFile::ReadHeader()
{
    std::vector<uint8_t> bytes;
    int error = 0;
    if (!vnk::ReadFileBytes(m_strPathName, bytes, &error)) {
        if (m_bShowMessages)
            vnk::Prompt::MessageBox(vnk::CannotOpenForReadText(error), "Error", vnk::MB_OK);
        return 0;
    }
    vnk::LeReader in(bytes);
    m_pIn = &in;
    m_pOut = nullptr;
    m_bShort = false;
    int32_t id = 0, version = 0;
    TI(id, 2);
    TI(version, 2);
    int result = 1;
    if (!m_bShort && version > kDataFileVersion) {
        ShowError(DFE_NEWER_VERSION);
        result = 0;
    } else if (!m_bShort) {
        int32_t countSize = version >= 10 ? 4 : 2;
        int32_t points = 0;
        TI(points, countSize);
        if (!m_bShort &&
            (points < 0 || points > m_nDataLength || size_t(points) * 8 > in.Remaining()))
            m_bShort = true;
        if (!m_bShort) {
            m_nVersion = version;
            m_nCountSize = countSize;
            m_nIntSize = version >= 13 ? 4 : 2;
            if (version < 20) m_bE1On = 1;
            m_nPoints = points;
            for (int32_t i = 0; i < points; ++i) {
                TF(m_pfX[i]);
                TF(m_pfY[i]);
            }
            std::string discarded;
            TString(discarded, false);
            for (std::string* s : {&m_strXTitle, &m_strXTitle2, &m_strYTitle, &m_strYTitle2,
                                   &m_strHeader, &m_strNote})
                TString(*s, false);
        }
    }
    if (m_bShort) {
        ShowError(DFE_NOT_PROPER);
        result = 0;
    }
    m_pIn = nullptr;
    return result;
}
