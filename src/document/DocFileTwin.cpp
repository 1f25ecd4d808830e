/*
 * Copies parameters between a data file and the document's setup or data set, driven by two tables
 * that pair file members with document fields. File members are reached through accessors,
 * document fields by a name that DocTwinValue resolves to an address at each copy. CopyDocToFile
 * and CopyFileToDoc walk the same tables in opposite directions, so one row serves both reading
 * and writing. In the setup set the reference electrode and the RDE flag are globals, not document
 * members, and get their own handling. PrepareDataFile sets the file's direction, model, id and
 * hooks apart from these copies.
 */
#include "document/DocFileTwin.h"

#include "datafile/CDataFile.h"
#include "document/CTechniqueInfo.h"
#include "document/DocParamSets.h"
#include "document/ui/CTechniqueDlg.h"
#include "params/CTechParams.h"
#include "settings/SettingsGlobals.h"

#include <cstring>
#include <type_traits>
#include <utility>

namespace {

// Tells whether a member, or one element of an array member, holds floats. The decltype of an
// indexed element is a reference and that of a whole array keeps its extent, so both are stripped
// before the comparison; m_afStepE and m_afImpCycles[5] both come out as float.
template <class M> constexpr bool IsFloatMember()
{
    return std::is_same<std::remove_cv_t<std::remove_all_extents_t<std::remove_reference_t<M>>>,
                        float>::value;
}

// A file member (or one element of it) as the table's accessor.
#define VNK_FM(member)                                                                             \
    [](CDataFile& f) -> void* { return &f.member; },                                               \
        IsFloatMember<decltype(std::declval<CDataFile&>().member)>()

// File member, document field, first document element, count.
#define VNK_TWIN(member, field, ...)                                                               \
    {                                                                                              \
        VNK_FM(member), field, __VA_ARGS__                                                         \
    }
// For a member whose name is the same on both sides. The name itself becomes the lookup string, so
// renaming the file member also changes which document field is looked up, and the compiler can't
// notice a mismatch.
#define VNK_SAME(member, ...)                                                                      \
    {                                                                                              \
        VNK_FM(member), #member, __VA_ARGS__                                                       \
    }

// A row gives the first file element, the document field, the first document element and the
// count. The row for m_abElectrodeOn, 1, 7 pairs file elements 0 to 6 with document elements 1 to
// 7. An accessor may start inside an array: m_afImpCycles fills m_afBandCycles from its elements 0
// to 4 and m_afCycles2 from 5 to 10. Each element must be four bytes wide, and the count must fit
// the file member, since only the document side is checked against its length.
const SFileTwin kTwins[] = {
    // ---- information block ----
    VNK_TWIN(m_bPolarography, "m_bPolarographic", 0, 1),
    VNK_TWIN(m_nListOption, "m_bFourElectrode", 0, 1),
    VNK_SAME(m_bSourceExperiment, 0, 1),
    VNK_TWIN(m_bSourceIntDummy, "m_bSourceDummyCell", 0, 1),
    VNK_SAME(m_bSourceSimulation, 0, 1),
    VNK_TWIN(m_bSourceFit, "m_bFitAppended", 0, 1),
    VNK_TWIN(m_nGraphOption1, "m_anGraphFlags", 0, 1),
    VNK_TWIN(m_nGraphOption2, "m_anGraphFlags", 1, 1),
    // The processing history, in the document's order.
    VNK_TWIN(m_bSmoothed, "m_abProcessed", 0, 1),
    VNK_TWIN(m_bDeriv1, "m_abProcessed", 1, 1),
    VNK_TWIN(m_bDeriv2, "m_abProcessed", 2, 1),
    VNK_TWIN(m_bDeriv3, "m_abProcessed", 3, 1),
    VNK_TWIN(m_bDeriv4, "m_abProcessed", 4, 1),
    VNK_TWIN(m_bDeriv5, "m_abProcessed", 5, 1),
    VNK_TWIN(m_bIntegrated, "m_abProcessed", 6, 1),
    VNK_TWIN(m_bSemiIntegral, "m_abProcessed", 7, 1),
    VNK_TWIN(m_bSemiDerivative, "m_abProcessed", 8, 1),
    VNK_TWIN(m_bInterpolated, "m_abProcessed", 9, 1),
    VNK_TWIN(m_bBaselineCorrected, "m_abProcessed", 10, 1),
    VNK_TWIN(m_bPointsRemoved, "m_abProcessed", 11, 1),
    VNK_TWIN(m_bPointsModified, "m_abProcessed", 12, 1),
    VNK_TWIN(m_bBackgroundSubtracted, "m_abProcessed", 13, 1),
    VNK_TWIN(m_bSignalAveraged, "m_abProcessed", 14, 1),
    VNK_TWIN(m_bFourierSpectrum, "m_abProcessed", 15, 1),
    VNK_TWIN(m_bXMathOperation, "m_abProcessed", 16, 1),
    VNK_TWIN(m_bYMathOperation, "m_abProcessed", 17, 1),
    VNK_TWIN(m_bStrippingMode, "m_bStripping", 0, 1),
    VNK_SAME(m_bDepositionEOn, 0, 1),
    VNK_SAME(m_bQuietEOn, 0, 1),
    VNK_SAME(m_bPrecondOn, 0, 1),
    VNK_SAME(m_bPrecond2On, 0, 1),
    VNK_SAME(m_bImpFT, 0, 1),
    VNK_SAME(m_bE2On, 0, 1),
    VNK_SAME(m_bI2On, 0, 1),
    VNK_TWIN(m_bDualChannel, "m_bSecondChannel", 0, 1),
    // Electrode 1, then electrodes 2 to 8.
    VNK_TWIN(m_bE1On, "m_abElectrodeOn", 0, 1),
    VNK_TWIN(m_abElectrodeOn, "m_abElectrodeOn", 1, 7),
    VNK_SAME(m_bE2Scan, 0, 1),
    VNK_SAME(m_abElectrodeScan, 0, 6),
    VNK_SAME(m_bE2DiffScan, 0, 1),
    VNK_SAME(m_bSwapElectrodes, 0, 1),
    VNK_SAME(m_bAuxRecording, 0, 1),
    VNK_TWIN(m_nSpare1, "m_nInfoReserved1", 0, 1),
    VNK_TWIN(m_bQcmOn, "m_bQcmRecording", 0, 1),
    VNK_SAME(m_bHasY2, 0, 1),
    VNK_TWIN(m_bExtraCurve, "m_bCurrentRecording", 0, 1),
    VNK_SAME(m_bAutoSens, 0, 1),
    VNK_TWIN(m_nPlotOption1, "m_bCurrentDensity", 0, 1),
    VNK_TWIN(m_bXStored, "m_bScanReversed", 0, 1),
    VNK_SAME(m_bOpenCircuit, 0, 1),
    VNK_TWIN(m_nSpare2, "m_bOpenCircuit2", 0, 1),
    VNK_SAME(m_bIndividualCells, 0, 1),
    VNK_TWIN(m_nPlotOption2, "m_anGraphFlags2", 0, 1),
    VNK_TWIN(m_nPlotOption3, "m_anGraphFlags2", 1, 1),
    VNK_TWIN(m_nPlotOption4, "m_anGraphFlags2", 2, 1),
    VNK_SAME(m_bFullCycle, 0, 1),
    VNK_SAME(m_bFinalEEnabled, 0, 1),
    VNK_SAME(m_bOcpAsCenter, 0, 1),
    VNK_SAME(m_bE1PulseOn, 0, 1),
    VNK_TWIN(m_bDpaSecondCurve, "m_bDpaPulseCurrents", 0, 1),
    VNK_TWIN(m_bDdpaSecondPair, "m_bDdpaPulseCurrents", 0, 1),
    VNK_TWIN(m_anSpare, "m_anInfoReserved", 0, 9),
    VNK_TWIN(m_nSpare3, "m_anInfoReserved", 9, 1),
    VNK_TWIN(m_nSpare4, "m_anInfoReserved", 10, 1),
    VNK_TWIN(m_nYAxisOption1, "m_nAxisWord1", 0, 1),
    VNK_TWIN(m_nYAxisOption2, "m_nAxisWord2", 0, 1),

    // ---- integer block ----
    VNK_SAME(m_nTechnique, 0, 1),
    VNK_SAME(m_nDataModel, 0, 1),
    VNK_TWIN(m_nModelExt, "m_nModelLetter", 0, 1),
    VNK_SAME(m_nSensitivityIndex, 0, 1),
    VNK_SAME(m_nSens2Index, 0, 1),
    // Gains of electrodes 3 to 8; the first two are also the sampling scheme's gains.
    VNK_TWIN(m_anElectrodeGain[0], "m_nSmplGain0", 0, 1),
    VNK_TWIN(m_anElectrodeGain[1], "m_nSmplGain1", 0, 1),
    VNK_TWIN(m_anElectrodeGain[2], "m_anElectrodeGain", 0, 4),
    VNK_TWIN(m_nNoiseMode, "m_nNoiseSignal", 0, 1),
    VNK_SAME(m_nImpMode, 0, 1),
    VNK_TWIN(m_nRunOption, "m_nIntReserved1", 0, 1),
    VNK_SAME(m_anFilter, 0, 5),
    VNK_TWIN(m_nFilterOption, "m_nIntReserved2", 0, 1),
    VNK_SAME(m_bBiasDCCurrent, 0, 1),
    VNK_SAME(m_nPoints, 0, 1),
    VNK_TWIN(m_nExtraPoints, "m_nAuxPoints", 0, 1),
    VNK_SAME(m_nPoints2, 0, 1),
    VNK_SAME(m_nPoints3, 0, 1),
    VNK_TWIN(m_nSchemePoints, "m_nFirstStepPoints", 0, 1),
    VNK_SAME(m_nFirstPoint, 0, 1),
    VNK_SAME(m_nLastPoint, 0, 1),
    VNK_TWIN(m_nYear, "m_anDateTime", 0, 1),
    VNK_TWIN(m_nMonth, "m_anDateTime", 1, 1),
    VNK_TWIN(m_nDay, "m_anDateTime", 2, 1),
    VNK_TWIN(m_nHour, "m_anDateTime", 3, 1),
    VNK_TWIN(m_nMinute, "m_anDateTime", 4, 1),
    VNK_TWIN(m_nSecond, "m_anDateTime", 5, 1),
    VNK_TWIN(m_nSpectrumParam1, "m_anSpectrumOptions", 0, 1),
    VNK_TWIN(m_nSpectrumParam2, "m_anSpectrumOptions", 1, 1),
    VNK_TWIN(m_nSpectrumParam3, "m_anSpectrumOptions", 2, 1),
    // The graph's plot mode; the file's own plot mode is the first peak setting.
    VNK_TWIN(m_nSegmentParam1, "m_nPlotMode", 0, 1),
    VNK_TWIN(m_anSimPlotParam, "m_anZoomState", 0, 4),
    VNK_TWIN(m_nPlotParam1, "m_nImageMode", 0, 1),
    VNK_TWIN(m_nPlotParam2, "m_nImageQuantity", 0, 1),
    VNK_TWIN(m_nSiMode, "m_nPlotChannel", 0, 1),
    VNK_SAME(m_nCurrentLimitMode, 0, 1),
    VNK_SAME(m_nScanDirection, 0, 1),
    VNK_TWIN(m_nProbeOption, "m_nPositioner", 0, 1),
    VNK_TWIN(m_nSegmentParam2, "m_nSegmentFrom", 0, 1),
    VNK_TWIN(m_nSegmentParam3, "m_nSegmentTo", 0, 1),
    VNK_TWIN(m_nPlotMode, "m_anPeakSettings", 0, 1),
    VNK_TWIN(m_nPlotParam3, "m_anPeakSettings", 1, 1),
    VNK_SAME(m_nSwitchPolarity, 0, 1),
    VNK_SAME(m_bXLongDirection, 0, 1),
    VNK_SAME(m_nProbeMode, 0, 1),
    VNK_TWIN(m_nProbeParam, "m_nEditorValue1", 0, 1),
    VNK_TWIN(m_anListParam, "m_anIntReserved", 0, 4),
    // Points per decade: file elements 0-4 are the document's 6-10, 5 is 5, 6-10 are 4-0.
    VNK_TWIN(m_anImpPointsPerDecade[0], "m_anPointsPerDecade", 6, 5),
    VNK_TWIN(m_anImpPointsPerDecade[5], "m_anPointsPerDecade", 5, 1),
    VNK_TWIN(m_anImpPointsPerDecade[6], "m_anPointsPerDecade", 4, 1),
    VNK_TWIN(m_anImpPointsPerDecade[7], "m_anPointsPerDecade", 3, 1),
    VNK_TWIN(m_anImpPointsPerDecade[8], "m_anPointsPerDecade", 2, 1),
    VNK_TWIN(m_anImpPointsPerDecade[9], "m_anPointsPerDecade", 1, 1),
    VNK_TWIN(m_anImpPointsPerDecade[10], "m_anPointsPerDecade", 0, 1),
    VNK_TWIN(m_nImpOption, "m_nIntReserved3", 0, 1),

    // ---- float block ----
    VNK_SAME(m_fInitE, 0, 1),
    VNK_SAME(m_fSecondE, 0, 1),
    VNK_SAME(m_fDiffE, 0, 1),
    VNK_SAME(m_fFinalE, 0, 1),
    VNK_SAME(m_fHighE, 0, 1),
    VNK_SAME(m_fLowE, 0, 1),
    VNK_TWIN(m_fCenterE, "m_fFloatReserved1", 0, 1),
    VNK_SAME(m_fScanRate, 0, 1),
    VNK_SAME(m_fIncrE, 0, 1),
    VNK_SAME(m_fInitPN, 0, 1),
    VNK_SAME(m_fSegments, 0, 1),
    VNK_SAME(m_fSweepSegments, 0, 1),
    VNK_SAME(m_fSampleInterval, 0, 1),
    VNK_SAME(m_fSampleInterval2, 0, 1),
    VNK_TWIN(m_fSampleInterval3, "m_fSampleIntervalParam", 0, 1),
    VNK_SAME(m_fSensitivity, 0, 1),
    VNK_SAME(m_fSens2, 0, 1),
    VNK_SAME(m_fQuietTime, 0, 1),
    VNK_SAME(m_fPulseWidth, 0, 1),
    VNK_SAME(m_fPulseWidth2, 0, 1),
    VNK_SAME(m_fAmplitude, 0, 1),
    VNK_SAME(m_fSampleWidth, 0, 1),
    VNK_SAME(m_fRunTime, 0, 1),
    VNK_SAME(m_fPulsePeriod, 0, 1),
    VNK_SAME(m_fFrequency, 0, 1),
    VNK_SAME(m_fPhase, 0, 1),
    VNK_SAME(m_fEndCurrentRatio, 0, 1),
    VNK_SAME(m_fPreelectrolysisE, 0, 1),
    VNK_SAME(m_fHoldTime, 0, 1),
    // The residue current of bulk electrolysis.
    VNK_TWIN(m_fSpare1, "m_fFloatReserved2", 0, 1),
    VNK_SAME(m_fLowFreq, 0, 1),
    VNK_SAME(m_fHighFreq, 0, 1),
    VNK_TWIN(m_fImpParam, "m_fImpEditorValue", 0, 1),
    VNK_SAME(m_fMeasTime, 0, 1),
    VNK_TWIN(m_afImpCycles[0], "m_afBandCycles", 0, 5),
    VNK_TWIN(m_afImpCycles[5], "m_afCycles2", 0, 6),
    VNK_SAME(m_fDepositionE, 0, 1),
    VNK_TWIN(m_fDepositionE2, "m_fQuietE", 0, 1),
    VNK_SAME(m_fDepositionTime, 0, 1),
    // The run's iR-compensation values.
    VNK_TWIN(m_fRunStatus1, "m_fFloatReserved3", 0, 1),
    VNK_TWIN(m_fRunStatus2, "m_fFloatReserved4", 0, 1),
    VNK_SAME(m_fRdeRate, 0, 1),
    VNK_SAME(m_fCurrent, 0, 1),
    VNK_SAME(m_fAnodicCurrent, 0, 1),
    VNK_SAME(m_fImpedanceSetpoint, 0, 1),
    VNK_TWIN(m_fSpare2, "m_fFloatReserved5", 0, 1),
    VNK_TWIN(m_fSpare3, "m_fFloatReserved6", 0, 1),
    VNK_SAME(m_fPrecondE, 0, 3),
    VNK_SAME(m_fPrecondT, 0, 3),
    VNK_TWIN(m_afPeakParam, "m_afPeakSettings", 0, 3),
    VNK_SAME(m_fElectrodeArea, 0, 1),
    VNK_TWIN(m_fSpare4, "m_fDepositionCharge", 0, 1),
    VNK_SAME(m_fProbeE, 0, 1),
    VNK_SAME(m_fProbeEOn, 0, 1),
    VNK_SAME(m_fSubstrateE, 0, 1),
    VNK_SAME(m_fSubstrateEOn, 0, 1),
    VNK_SAME(m_fPulseE, 0, 1),
    VNK_SAME(m_fPulse2E, 0, 1),
    VNK_SAME(m_fPulseDuration, 0, 1),
    VNK_SAME(m_fPulse2Duration, 0, 1),
    VNK_SAME(m_fDelayTime, 0, 1),
    VNK_SAME(m_fIncrDist, 0, 1),
    VNK_SAME(m_fIncrTime, 0, 1),
    VNK_SAME(m_fXDist, 0, 1),
    VNK_SAME(m_fYDist, 0, 1),
    VNK_SAME(m_fMaxIncr, 0, 1),
    VNK_TWIN(m_fProbeParam1, "m_fTipRadius", 0, 1),
    VNK_TWIN(m_fProbeParam2, "m_fInfiniteDistCurrent", 0, 1),
    VNK_SAME(m_fWithdrawDist, 0, 1),
    VNK_SAME(m_fEndCurrentLevel, 0, 1),
    VNK_TWIN(m_fProbeParam3, "m_fCurrentLimitHigh", 0, 1),
    VNK_SAME(m_fTotalPoints, 0, 1),
    VNK_TWIN(m_afGraphParam[0], "m_fImageXFrom", 0, 1),
    VNK_TWIN(m_afGraphParam[1], "m_fImageXTo", 0, 1),
    VNK_TWIN(m_afGraphParam[2], "m_fImageYFrom", 0, 1),
    VNK_TWIN(m_afGraphParam[3], "m_fImageYTo", 0, 1),
    VNK_TWIN(m_afGraphParam[4], "m_fFloatReserved9", 0, 1),
    VNK_TWIN(m_afGraphParam[5], "m_fFloatReserved10", 0, 1),
    VNK_TWIN(m_fQcmParam, "m_fCrystalFrequency", 0, 1),
    VNK_TWIN(m_fQcmInitFreq, "m_fFloatReserved11", 0, 1),

    // ---- step and sweep arrays ----
    VNK_TWIN(m_anStepPoints, "m_anSegmentEnd", 0, 12),
    VNK_SAME(m_afStepE, 0, 20),
    VNK_SAME(m_afStepTime, 0, 6),
    VNK_TWIN(m_afSweepInitE, "m_afSweepStartE", 0, 6),
    VNK_TWIN(m_afSweepFinalE, "m_afSweepEndE", 0, 6),
    VNK_TWIN(m_afSampleWidthN, "m_afSweepRate", 0, 6),
};

#undef VNK_SAME
#undef VNK_TWIN
#undef VNK_FM

// The two numbers of a string row are the index in the setup strings and the index in the data
// strings. They agree up to 7; the reference electrode has a place only among the data strings, so
// the serial number after it is 8 in the setup and 9 in the data.
#define VNK_FS(member) [](CDataFile& f) -> std::string* { return &f.member; }
// clang-format off
const SFileStringTwin kStringTwins[] = {
    {VNK_FS(m_strTechCode), 0, 0},     {VNK_FS(m_strTechName), 1, 1},
    {VNK_FS(m_strHeader), 2, 2},       {VNK_FS(m_strNote), 3, 3},
    {VNK_FS(m_strXTitle), 4, 4},       {VNK_FS(m_strXTitle2), 5, 5},
    {VNK_FS(m_strYTitle), 6, 6},       {VNK_FS(m_strYTitle2), 7, 7},
    {VNK_FS(m_strRefElectrode), -1, 8}, {VNK_FS(m_strSerialNumber), 8, 9},
};
// clang-format on
#undef VNK_FS

// Returns a reference, so the same lookup serves both copy directions.
std::string& DocString(CDocParamSets& doc, const SFileStringTwin& twin, ETwinSet set)
{
    if (set == ETwinSet::Data) return doc.m_strDataInfo[twin.nDataIndex];
    // A negative setup index means the string is the global reference electrode, so writing
    // through this reference changes it for the whole program.
    return twin.nSetupIndex < 0 ? g_strRefElectrode : doc.m_strInfo[twin.nSetupIndex];
}

// Calls fn with the file address and the document address of every paired value, and leaves the
// direction of the copy to fn.
template <class Fn> void ForEachValue(CDataFile& file, CDocParamSets& doc, ETwinSet set, Fn fn)
{
    for (const SFileTwin& twin : kTwins) {
        auto* pFile = static_cast<uint8_t*>(twin.pFileValue(file));
        for (int k = 0; k < twin.nCount; ++k) {
            // The document address is resolved anew for each element rather than stepped along,
            // because the range check is made per element.
            void* pDoc = DocTwinValue(doc, twin, set, k);
            // A pair without a place in the chosen set is passed over, so whichever side is being
            // written keeps its former value there. The byte step of 4 matches the width of the
            // values.
            if (pDoc) fn(pFile + 4 * k, pDoc);
        }
    }
}

} // namespace

// The table is static, so the pointer stays valid for the whole run; the count may be asked for or
// left out by passing null.
const SFileTwin* FileTwins(int* pCount)
{
    if (pCount) *pCount = int(sizeof kTwins / sizeof kTwins[0]);
    return kTwins;
}

const SFileStringTwin* FileStringTwins(int* pCount)
{
    if (pCount) *pCount = int(sizeof kStringTwins / sizeof kStringTwins[0]);
    return kStringTwins;
}

// Finds the address of one element of a twin in the chosen set. The result is null when the field
// name is unknown, when the element lies outside the field, or when the data set has no
// counterpart of the field, so callers must test it before use.
void* DocTwinValue(CDocParamSets& doc, const SFileTwin& twin, ETwinSet set, int element)
{
    EParamBlock block = EParamBlock::Info;
    const SParamField* field = FindParamField(twin.pszDocField, &block);
    const int index = twin.nDocIndex + element;
    // The null test comes first because the range test reads the field. FindParamField also
    // reports the block the field belongs to, which selects the base address below.
    if (!field || index < 0 || index >= field->nCount) return nullptr;
    size_t offset = field->nOffset;
    uint8_t* base = static_cast<uint8_t*>(doc.SetupBlock(block));
    // The data blocks have offsets of their own, so base and offset have to be switched together;
    // the setup offset applied to a data block could land on another field.
    if (set == ETwinSet::Data) {
        if (field->nDataOffset == kNoTwin) return nullptr;
        offset = field->nDataOffset;
        base = static_cast<uint8_t*>(doc.DataBlock(block));
    }
    // The index counts four-byte values. Element 3 of the m_abElectrodeOn row that starts at 1 is
    // index 4, 16 bytes past the start of the field.
    return base + offset + 4 * size_t(index);
}

// Fills the file from one set. The document is not const because the address lookup is shared with
// the reading direction, but nothing in it is written here.
void CopyDocToFile(CDocParamSets& doc, ETwinSet set, CDataFile& file)
{
    // The four bytes are copied as they are, so one loop serves integers and floats alike. No
    // conversion takes place: both sides of a row must have the same type, or the bits would be
    // read as a different number.
    ForEachValue(file, doc, set,
                 [](void* pFile, const void* pDoc) { std::memcpy(pFile, pDoc, 4); });
    for (const SFileStringTwin& twin : kStringTwins)
        *twin.pFileString(file) = DocString(doc, twin, set);
    // The RDE flag has no row in the table because its setup value is a global, outside the
    // parameter blocks.
    file.m_nRdeOption = set == ETwinSet::Data ? doc.m_bDataRdeDuringRun : g_bRdeDuringRun;
}

// The reverse copy. With the setup set it also overwrites the global reference electrode and RDE
// flag, so the effect reaches beyond the document passed in; with the data set both go to the
// document's own data members.
void CopyFileToDoc(CDataFile& file, CDocParamSets& doc, ETwinSet set)
{
    // Values without a place in the chosen set are dropped, and document fields that no row names
    // keep what they held before.
    ForEachValue(file, doc, set,
                 [](const void* pFile, void* pDoc) { std::memcpy(pDoc, pFile, 4); });
    for (const SFileStringTwin& twin : kStringTwins)
        DocString(doc, twin, set) = *twin.pFileString(file);
    (set == ETwinSet::Data ? doc.m_bDataRdeDuringRun : g_bRdeDuringRun) = file.m_nRdeOption;
}

namespace {
// Lets the parameter class apply its sensitivity rules to values that belong to a file. All four
// are both input and output, and a local CTechParams carries them, so nothing is kept from one
// call to the next and the document's parameters are not touched.
void SnapSensitivities(int32_t technique, float& sens, int32_t& index, float& sens2,
                       int32_t& index2)
{
    CTechParams p;
    // Everything is loaded before the first snap, the technique included, so that both calls work
    // on the complete set of values.
    p.m_nTechnique = technique;
    p.m_nSensIndex = index;
    p.m_fSensitivity = sens;
    p.m_fSensitivity2 = sens2;
    p.m_nSensIndex2 = index2;
    p.SnapSensitivity();
    p.SnapSensitivity2();
    // Read back after both snaps, so the caller gets value and index as they stand at the end.
    sens = p.m_fSensitivity;
    index = p.m_nSensIndex;
    sens2 = p.m_fSensitivity2;
    index2 = p.m_nSensIndex2;
}

// A plain function for the hook, which turns the technique dialog's answer into an int.
int TechniqueOffered(int32_t technique) { return CTechniqueDlg::IsTechniqueAvailable(technique); }

} // namespace

// Readies a file object for reading or writing. None of the members set here appears in the twin
// tables, so CopyDocToFile neither overwrites them nor depends on them, and the two calls may come
// in either order.
void PrepareDataFile(CDataFile& file, bool bReading, int32_t nModel)
{
    file.m_bReading = bReading ? 1 : 0;
    file.m_nModel = nModel;
    file.m_nFileId = kDataFileId;
    // The hooks are pointers to functions without any state of their own, so several files can
    // share them and none has to be released.
    file.m_hooks.snapSensitivity = &SnapSensitivities;
    file.m_hooks.techniqueAvailable = &TechniqueOffered;
    file.m_hooks.lookupTechnique = &LookupTechnique;
}
