// Present-data reset and the default parameters of each technique.
#include "document/CRoDoc.h"
#include "document/DocGlobals.h"
#include "document/TechniqueDefaults.h"
#include "document/TechniqueId.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"

#include <algorithm>
#include <cstring>

namespace {

// Document and process-wide values outside the record that the override table names.
struct SNamedInt {
    const char* pszName;
    // Each row of the table sets exactly one of the two pointers and leaves the other null;
    // Resolve tells a document member from a global by that.
    int32_t CRoDoc::*pMember;
    int32_t* pGlobal;
};
const SNamedInt kNamedInts[] = {
    {"m_nPeakMode", &CRoDoc::m_nPeakMode, nullptr},
    {"m_nPointEditMode", &CRoDoc::m_nPointEditMode, nullptr},
    {"m_nPlotStyle", &CRoDoc::m_nPlotStyle, nullptr},
    {"m_bSmplSimulation", &CRoDoc::m_bSmplSimulation, nullptr},
    {"m_bInternalDummyCell", &CRoDoc::m_bInternalDummyCell, nullptr},
    {"m_nCellSetting2", &CRoDoc::m_nCellSetting2, nullptr},
    {"g_bTechniqueOption", nullptr, &g_bTechniqueOption},
    {"g_bSmoothAfterRun", nullptr, &g_bSmoothAfterRun},
};

// Where an override writes: count values of one type from p on.
struct SValueRef {
    // A null pointer means that the name was not resolved, and Apply then writes nothing.
    void* p = nullptr;
    EParamType type = EParamType::Int32;
    int nCount = 0;
};

// Turns a field name into an address, trying the parameter fields first and the short table above
// second. A name found in neither gives an empty reference, so its override is skipped silently.
SValueRef Resolve(CRoDoc& doc, const char* pszName)
{
    EParamBlock block{};
    if (const SParamField* f = FindParamField(pszName, &block)) {
        if (std::strcmp(f->pszName, pszName) != 0) return {}; // data twins are not overridden
        // The field offset counts bytes, hence the char pointer to the start of its block.
        return {static_cast<char*>(doc.SetupBlock(block)) + f->nOffset, f->type, f->nCount};
    }
    for (const SNamedInt& n : kNamedInts)
        if (std::strcmp(n.pszName, pszName) == 0)
            return {n.pMember ? &(doc.*n.pMember) : n.pGlobal, EParamType::Int32, 1};
    return {};
}

// Writes one override into the setup. A conditional override writes in either case: dValue when
// its condition holds, dOtherwise when it does not.
void Apply(CRoDoc& doc, const STechniqueOverride& o, bool b60Hz)
{
    const SValueRef ref = Resolve(doc, o.pszField);
    if (!ref.p) return;
    const bool first = o.when == EOverrideWhen::Always ||
                       (o.when == EOverrideWhen::LineFrequency60 && b60Hz) ||
                       (o.when == EOverrideWhen::Polarographic && doc.m_bPolarographic);
    const double value = first ? o.dValue : o.dOtherwise;
    // The end is exclusive and is held to the size of the field. For a field of 6 elements, a
    // first element of 4 and a count of 3 give the end 6 instead of 7, so elements 4 and 5 are
    // written.
    const int end =
        o.nCount == kAllElements ? ref.nCount : std::min(ref.nCount, o.nFirst + o.nCount);
    for (int k = o.nFirst; k < end; ++k) {
        // The table holds its values as doubles. An integer field drops the fraction, so the type
        // must match the field, or the bytes would be written in the wrong format.
        if (ref.type == EParamType::Int32)
            static_cast<int32_t*>(ref.p)[k] = static_cast<int32_t>(value);
        else static_cast<float*>(ref.p)[k] = static_cast<float>(value);
    }
}

// Values of the integer and float blocks that the reset leaves in the data set.
struct SKeep {
    const char* pszName;
    // The range counts elements, not bytes. The entry for m_anPeakSettings starts at 1 with a
    // count of 1, so element 1 is kept while element 0 still goes to the data set.
    int nFirst;
    int nCount;
};
// clang-format off
const SKeep kKeptInData[] = {
    {"m_nTechnique", 0, 1},       {"m_nDataModel", 0, 1},        {"m_nModelLetter", 0, 1},
    {"m_bBiasDCCurrent", 0, 1},   {"m_anDateTime", 0, 6},        {"m_anPeakSettings", 1, 1},
    {"m_fSweepSegments", 0, 1},   {"m_fSampleInterval", 0, 1},   {"m_fPhase", 0, 1},
    {"m_afPeakSettings", 0, 3},   {"m_fElectrodeArea", 0, 1},    {"m_fDepositionCharge", 0, 1},
    {"m_fWithdrawDist", 0, 1},    {"m_fEndCurrentLevel", 0, 1},  {"m_fCurrentLimitHigh", 0, 1},
    {"m_fTotalPoints", 0, 1},     {"m_fImageXFrom", 0, 1},       {"m_fImageXTo", 0, 1},
    {"m_fImageYFrom", 0, 1},      {"m_fImageYTo", 0, 1},         {"m_fFloatReserved9", 0, 1},
    {"m_fFloatReserved10", 0, 1}, {"m_fFloatReserved11", 0, 1},  {"m_fCrystalFrequency", 0, 1},
};
// clang-format on

bool KeptInData(const SParamField& f, int k)
{
    // Name and element index must both match: the entry for m_anDateTime covers indices 0 to 5. An
    // element matching no entry is copied.
    for (const SKeep& keep : kKeptInData)
        if (std::strcmp(keep.pszName, f.pszName) == 0 && k >= keep.nFirst &&
            k < keep.nFirst + keep.nCount)
            return true;
    return false;
}

} // namespace

// The order is what makes this work: general defaults first, then the overrides of m_nTechnique,
// then the copy to the data set, which thus receives the technique's values. The technique must
// therefore be set before the call. What a caller wants to keep must be saved beforehand, as
// RetrieveLastRun does with the noise measurement.
void CRoDoc::ResetDataState()
{
    const bool b60Hz = g_nLineFrequency == 60;

    // Information block and the fields outside the sets.
    m_bSpectrumLent = 0;
    m_fTipRG = 5;
    m_fApproachI0 = 1e-9f;
    m_nApproachSubstrate = 0;
    m_bStripping = m_bDepositionEOn = m_bQuietEOn = m_bPrecondOn = m_bPrecond2On = 0;
    m_bE2On = m_bI2On = m_bImpFT = 0;
    std::fill(std::begin(m_abElectrodeOn), std::end(m_abElectrodeOn), 0);
    // The fill above switches every electrode off, so this has to follow it to leave the first one
    // on.
    m_abElectrodeOn[0] = 1;
    m_bE2Scan = 0;
    std::fill(std::begin(m_abElectrodeScan), std::end(m_abElectrodeScan), 0);
    m_bE2DiffScan = m_bSwapElectrodes = m_bAutoSens = m_bOpenCircuit = m_bOpenCircuit2 = 0;
    m_bIndividualCells = m_bOcpAsCenter = m_bE1PulseOn = m_bFullCycle = m_bFinalEEnabled = 0;
    m_bAuxRecording = m_nInfoReserved1 = m_bQcmRecording = m_bHasY2 = 0;

    m_bOcpAsInitE = m_bSampleInitE = m_bOcpPlusOffsetAsInitE = m_bOcpPlusOffsetAsFinalE = 0;
    m_bOcpAsHighE = m_bOcpAsLowE = 0;
    m_nApproachSpeed = 0;
    m_nImpSensIndex = 0;
    std::fill(std::begin(m_anImpEditorValues), std::end(m_anImpEditorValues), 0);
    m_nCellSetting1 = 1;
    m_nCellSetting2 = 0;
    m_bIrTestDone = m_bIrCompNextRun = m_nIrSetting1 = m_nIrSetting2 = 0;
    m_nRunSetting = 0;
    m_afApproachCurveSim = SApproachCurveSim{};
    m_nPointEditMode = 0;
    m_fRunValue = m_fFloatReserved3 = m_fFloatReserved4 = 0.0f;

    // Integer block.
    m_nSensitivityIndex = m_nSens2Index = 5;
    m_nNoiseSignal = 0;
    m_nIntReserved1 = 1;
    m_nImpMode = 1;
    // The check flag makes this happen once per process for the two piezo models. A later reset
    // then leaves g_bPiezoStage alone, even if it has been changed since.
    if (!g_bPiezoStageChecked &&
        (m_nModel == MODEL_SECM_PIEZO || m_nModel == MODEL_SECM_CLOSED_LOOP))
        g_bPiezoStageChecked = g_bPiezoStage = 1;
    std::fill(std::begin(m_anFilter), std::end(m_anFilter), 0);
    m_nIntReserved2 = 0;
    // The counts alone make the data empty; the point arrays are not cleared here, so old values
    // stay in them beyond the count.
    m_nPoints = m_nAuxPoints = m_nPoints2 = m_nPoints3 = m_nFirstStepPoints = 0;
    // Equal first and last points describe an empty range, in line with the point counts of 0.
    m_nFirstPoint = m_nLastPoint = m_nSwitchPolarity = 0;

    // Float block.
    m_fInitE = m_fSecondE = m_fDiffE = m_fFinalE = m_fHighE = m_fLowE = m_fFloatReserved1 = 0.0f;
    m_fScanRate = 0.1f;
    m_fIncrE = 0.004f;
    m_fInitPN = 0.0f;
    m_fSegments = m_fSweepSegments = 1.0f;
    m_fSampleInterval = m_fSampleIntervalParam = 0.001f;
    m_fSensitivity = m_fSens2 = 1e-6f;
    std::fill(std::begin(m_afFloatReserved), std::end(m_afFloatReserved), 1e-6f);
    m_fQuietTime = 2.0f;
    m_fPulseWidth = 0.25f;
    m_fPulseWidth2 = 0.05f;
    m_fAmplitude = 0.025f;
    // One period of the mains: 1/60 s is about 0.0167 s, and 1/50 s is 0.02 s. Every line
    // frequency other than 60 takes the second value.
    m_fSampleWidth = b60Hz ? 0.0167f : 0.02f;
    m_fPulsePeriod = 0.2f;
    m_fFrequency = 100.0f;
    m_fPhase = m_fEndCurrentRatio = m_fPreelectrolysisE = m_fHoldTime = m_fFloatReserved2 = 0.0f;
    m_fDepositionE = m_fQuietE = 0.0f;
    m_fDepositionTime = 15.0f;
    m_fCurrent = m_fAnodicCurrent = 0.0f;
    m_fImpedanceSetpoint = 100000.0f;
    m_fFloatReserved5 = m_fFloatReserved6 = m_fRdeRate = 0.0f;
    m_fRunTime = 400.0f;

    // Step and sweep arrays.
    const float stepTimes[6] = {0.0f, 0.1f, 0.1f, 0.0f, 0.1f, 0.1f};
    std::copy(std::begin(stepTimes), std::end(stepTimes), m_afStepTime);
    std::fill(std::begin(m_afStepE), std::end(m_afStepE), 0.0f);
    std::fill(std::begin(m_afSweepStartE), std::end(m_afSweepStartE), 0.0f);
    std::fill(std::begin(m_afSweepEndE), std::end(m_afSweepEndE), 0.0f);
    std::fill(std::begin(m_afSweepRate), std::end(m_afSweepRate), 0.1f);
    std::fill(std::begin(m_anSegmentEnd), std::end(m_anSegmentEnd), 0);
    // The data set's segment ends are cleared along with the setup's, so neither keeps an index
    // into points that no longer count.
    std::fill(std::begin(m_anDataSegmentEnd), std::end(m_anDataSegmentEnd), 0);
    std::fill(std::begin(m_fPrecondE), std::end(m_fPrecondE), 0.0f);
    std::fill(std::begin(m_fPrecondT), std::end(m_fPrecondT), 0.0f);

    // Plot and probe fields.
    m_nPlotStyle = m_nPlotData2 = m_nPeakMode = m_nViewOption = 0;
    std::fill(std::begin(m_anSpectrumOptions), std::end(m_anSpectrumOptions), 0);
    m_nPlotMode = 0;
    std::fill(std::begin(m_anZoomState), std::end(m_anZoomState), 0);
    m_nImageMode = m_nImageQuantity = m_nPlotChannel = m_nScanDirection = m_nPositioner = 0;
    m_nCurrentLimitMode = 0;
    // Both ends at 1 select the first segment alone. RetrieveLastRun extends the upper end to the
    // segment count for the sweep techniques it names.
    m_nSegmentFrom = m_nSegmentTo = 1;
    m_nSpecialAnalysisChoice = 0;
    // Only element 0 is reset. Element 1 keeps its setting in the setup here and in the data set
    // through kKeptInData.
    m_anPeakSettings[0] = 0;
    m_bBiasDCCurrent = m_bXLongDirection = m_nProbeMode = m_nEditorValue1 = 0;
    m_anIntReserved[0] = m_anIntReserved[1] = 0;
    m_anIntReserved[2] = m_anIntReserved[3] = 7;
    // Points per decade from 1 MHz down: 1 for the six decades to 10 Hz, 0 below.
    for (int i = 0; i < 11; ++i) m_anPointsPerDecade[i] = i < 6 ? 1 : 0;
    m_nIntReserved3 = 1;
    m_bSequential = 0;
    m_fProbeE = m_fProbeEOn = m_fSubstrateE = m_fSubstrateEOn = 0.0f;
    m_fPulseE = m_fPulse2E = m_fPulseDuration = m_fPulse2Duration = 0.0f;
    m_fDelayTime = 0.1f;
    m_fIncrDist = 1.0f;
    // One mains period again, this time computed in full instead of rounded to four decimals.
    m_fIncrTime = b60Hz ? static_cast<float>(1.0 / 60.0) : 0.02f;
    m_fXDist = m_fYDist = 100.0f;
    m_fMaxIncr = 1.0f;
    m_fTipRadius = 5.0f;
    m_fInfiniteDistCurrent = 0.0f;
    m_fWithdrawDist = 50.0f;
    m_fEndCurrentLevel = 0.0f;
    m_fCurrentLimitHigh = 0.01f;
    m_fTotalPoints = m_fFloatReserved7 = m_fFloatReserved8 = 1.0f;

    // The technique's own defaults.
    for (const STechniqueOverride& o : TechniqueOverrides(m_nTechnique)) Apply(*this, o, b60Hz);

    // Most of the integer and float blocks and the six arrays go to the data set.
    for (EParamBlock b : {EParamBlock::Int, EParamBlock::Float})
        CopyValues(b, true, [](const SParamField& f, int k) { return !KeptInData(f, k); });
    // The arrays are copied whole, without consulting kKeptInData.
    CopyValues(EParamBlock::Arrays, true, [](const SParamField&, int) { return true; });
    // These five twins belong to fields listed in kKeptInData, so the copy above passed them over.
    // They get the general defaults here, and a technique override of the setup field, such as
    // another withdraw distance, does not reach them.
    m_fDataPhase = 0.0f;
    m_fDataWithdrawDist = 50.0f;
    m_fDataEndCurrentLevel = 0.0f;
    m_fDataCurrentLimitHigh = 0.01f;
    m_fDataTotalPoints = 1.0f;

    // A caller that goes on to fill in data sets its own title after this call, as RetrieveLastRun
    // does.
    m_strDataTitle = "Empty";
    m_strFileWritten.clear();
    m_bFileImported = 0;
}
