// The pairing of record fields with the document's: one rule over one table.
#include "params/TechParamsExchange.h"

#include "document/CRoDoc.h"
#include "params/CTechParams.h"
#include "settings/SettingsGlobals.h"

#include <algorithm>
#include <cstddef>

namespace {

// Three rows of the table are In: m_bElectrode2, m_nModel and m_nTechnique, the values
// EditParameters uses to choose its dialog. A change made to them in the record stays in the
// record.
enum class Way { Both, In }; // In: loaded into the record, never written back
// The direction is a run-time value, so each row is compiled for loading and storing alike. Both
// conversions must be valid for a row's two types, even when the row is marked In.
enum class Dir { ToRecord, ToDocument };

// A run of array elements, handed to Move by value. It owns nothing: p points into the array of
// the record or document itself, so writing through the span changes that array.
template <class T> struct Span {
    T* p;
    std::size_t n;
};
// The length comes from the array's type, so a resized member is followed without touching the
// table. A pointer does not match the parameter and is refused by the compiler.
template <class T, std::size_t N> Span<T> All(T (&a)[N]) { return {a, N}; }
// Used where one array is paired with several members or with a longer array. m_fBandCycles, for
// example, is split into elements 0 to 4 for m_afBandCycles and up to six from 5 on for
// m_afCycles2.
template <class T, std::size_t N> Span<T> Part(T (&a)[N], std::size_t first, std::size_t count)
{
    // The count is cut to what is left after first: with N = 8, first = 5 and count = 6 the span
    // has 3 elements. first must not exceed N, because N - first is unsigned and would wrap to a
    // huge number.
    return {a + first, std::min(count, N - first)};
}

// Record element k pairs with document element order[k].
template <class T, std::size_t N> struct Permuted {
    T (&a)[N];
    // Must name each index from 0 to N - 1 once. A repeated index would make two record elements
    // share one document element and leave another unwritten on storing. The shared N makes a
    // table of the wrong length a compile error.
    const int (&order)[N];
};

// The casts let the two sides differ in type but also silence narrowing: a float copied into an
// integer member loses its fraction, 2.7 becoming 2. The array versions below call this one for
// each element, so it has to be declared before them; for plain numbers, name lookup considers
// only what is already declared.
template <class A, class B> void Move(A& mine, B& doc, Way way, Dir dir)
{
    // way is not looked at when loading, so In and Both rows alike fill the record. On storing, an
    // In row matches neither branch and the document keeps its value.
    if (dir == Dir::ToRecord) mine = static_cast<A>(doc);
    else if (way == Way::Both) doc = static_cast<B>(mine);
}

// Chosen over the general version for two spans because it is the more specialised template. T is
// shared, so an array row whose element types differ falls to the general version and does not
// compile.
template <class T> void Move(Span<T> mine, Span<T> doc, Way way, Dir dir)
{
    // The shorter side sets the number of elements. Those beyond it on the receiving side keep
    // their old values, with no report.
    for (std::size_t k = 0; k < std::min(mine.n, doc.n); ++k) Move(mine.p[k], doc.p[k], way, dir);
}

template <class T, std::size_t N> void Move(Span<T> mine, Permuted<T, N> doc, Way way, Dir dir)
{
    // order is applied the same way in both directions, which makes storing the inverse of
    // loading. With kDecadeOrder, record element 0 is loaded from document element 6 and stored to
    // 6 again, element 5 pairs with 5, and element 10 with 0.
    for (std::size_t k = 0; k < std::min(mine.n, N); ++k)
        Move(mine.p[k], doc.a[doc.order[k]], way, dir);
}

// The record holds the decades from 0.1 Hz downwards first, the document from 1 MHz.
const int kDecadeOrder[11] = {6, 7, 8, 9, 10, 5, 4, 3, 2, 1, 0};

// X(record side, document side, way), in the record's field order.
#define VNK_TECH_PARAM_PAIRS(X)                                                                    \
    X(p.m_bElectrode2, d.m_bElectrode2, In)                                                        \
    X(p.m_bE2On, d.m_bE2On, Both)                                                                  \
    X(p.m_bI2On, d.m_bI2On, Both)                                                                  \
    X(p.m_bAuxCurrentRecording, d.m_bSecondChannel, Both)                                          \
    X(p.m_bE2Scan, d.m_bE2Scan, Both)                                                              \
    X(p.m_bE2DiffScan, d.m_bE2DiffScan, Both)                                                      \
    X(p.m_bE1PulseOn, d.m_bE1PulseOn, Both)                                                        \
    X(p.m_bExtTrigger, g_bExtTriggerRun, Both)                                                     \
    X(p.m_bAutoSens, d.m_bAutoSens, Both)                                                          \
    X(p.m_bOcpAsCenter, d.m_bOcpAsCenter, Both)                                                    \
    X(p.m_bReturnToOrigin, g_bReturnToOrigin, Both)                                                \
    X(p.m_bProbeFlag, g_bTechniqueOption, Both)                                                    \
    X(p.m_bSwapElectrodes, d.m_bSwapElectrodes, Both)                                              \
    X(p.m_bFastApproach, d.m_nApproachSpeed, Both)                                                 \
    X(p.m_bFinalEEnabled, d.m_bFinalEEnabled, Both)                                                \
    X(p.m_bAuxRecording, d.m_bAuxRecording, Both)                                                  \
    X(p.m_bFullCycle, d.m_bFullCycle, Both)                                                        \
    X(p.m_bDummyCell, d.m_bInternalDummyCell, Both)                                                \
    X(p.m_bSimulation, d.m_bSmplSimulation, Both)                                                  \
    X(All(p.m_nBandSensIndex), All(d.m_anBandSensIndex), Both)                                     \
    X(All(p.m_nPointsPerDecade), (Permuted<int32_t, 11>{d.m_anPointsPerDecade, kDecadeOrder}),     \
      Both)                                                                                        \
    X(p.m_nModel, d.m_nModel, In)                                                                  \
    X(p.m_nScalesDuringRun, g_nLivePanels, Both)                                                   \
    X(p.m_nNoiseMode, d.m_nNoiseSignal, Both)                                                      \
    X(p.m_bBiasDCCurrent, d.m_bBiasDCCurrent, Both)                                                \
    X(p.m_bXLongDirection, d.m_bXLongDirection, Both)                                              \
    X(p.m_nProbeMode, d.m_nProbeMode, Both)                                                        \
    X(p.m_nProbeSetting, d.m_nEditorValue1, Both)                                                  \
    X(p.m_nScanDirection, d.m_nScanDirection, Both)                                                \
    X(p.m_nProbeStopMode, d.m_nCurrentLimitMode, Both)                                             \
    X(p.m_nMotorSelect, d.m_nPositioner, Both)                                                     \
    X(p.m_nPoints, d.m_nFirstStepPoints, Both)                                                     \
    X(p.m_nGainIndex[0], d.m_nSmplGain0, Both)                                                     \
    X(p.m_nGainIndex[1], d.m_nSmplGain1, Both)                                                     \
    X(Part(p.m_nGainIndex, 2, 2), Part(d.m_anElectrodeGain, 0, 2), Both)                           \
    X(p.m_nChannel, d.m_nPlotChannel, Both)                                                        \
    X(p.m_nImpMode, d.m_nImpMode, Both)                                                            \
    X(p.m_nTechnique, d.m_nTechnique, In)                                                          \
    X(p.m_nSensIndex, d.m_nSensitivityIndex, Both)                                                 \
    X(p.m_nSensIndex2, d.m_nSens2Index, Both)                                                      \
    X(p.m_fInitE, d.m_fInitE, Both)                                                                \
    X(p.m_fFinalE, d.m_fFinalE, Both)                                                              \
    X(p.m_fHighE, d.m_fHighE, Both)                                                                \
    X(p.m_fLowE, d.m_fLowE, Both)                                                                  \
    X(p.m_fDiffE, d.m_fDiffE, Both)                                                                \
    X(p.m_fScanRate, d.m_fScanRate, Both)                                                          \
    X(p.m_fIncrE, d.m_fIncrE, Both)                                                                \
    X(p.m_fInitPolarity, d.m_fInitPN, Both)                                                        \
    X(p.m_fCycles, d.m_fSegments, Both)                                                            \
    X(p.m_fSegments, d.m_fSweepSegments, Both)                                                     \
    X(p.m_fTimeSampleInterval, d.m_fSampleInterval, Both)                                          \
    X(p.m_fSampleInterval, d.m_fSampleIntervalParam, Both)                                         \
    X(p.m_fSensitivity, d.m_fSensitivity, Both)                                                    \
    X(p.m_fSensitivity2, d.m_fSens2, Both)                                                         \
    X(p.m_fQuietTime, d.m_fQuietTime, Both)                                                        \
    X(p.m_fPulseWidth, d.m_fPulseWidth, Both)                                                      \
    X(p.m_fPulseWidth2, d.m_fPulseWidth2, Both)                                                    \
    X(p.m_fSampleWidth, d.m_fSampleWidth, Both)                                                    \
    X(p.m_fRunTime, d.m_fRunTime, Both)                                                            \
    X(p.m_fPulsePeriod, d.m_fPulsePeriod, Both)                                                    \
    X(p.m_fAmplitude, d.m_fAmplitude, Both)                                                        \
    X(p.m_fFrequency, d.m_fFrequency, Both)                                                        \
    X(p.m_fPhase, d.m_fPhase, Both)                                                                \
    X(p.m_fEndCurrentRatio, d.m_fEndCurrentRatio, Both)                                            \
    X(p.m_fPreelecE, d.m_fPreelectrolysisE, Both)                                                  \
    X(p.m_fPreelecTime, d.m_fHoldTime, Both)                                                       \
    X(p.m_fLowFreq, d.m_fLowFreq, Both)                                                            \
    X(p.m_fHighFreq, d.m_fHighFreq, Both)                                                          \
    X(p.m_fImpValue, d.m_fImpEditorValue, Both)                                                    \
    X(p.m_fMeasTime, d.m_fMeasTime, Both)                                                          \
    X(Part(p.m_fBandCycles, 0, 5), All(d.m_afBandCycles), Both)                                    \
    X(Part(p.m_fBandCycles, 5, 6), All(d.m_afCycles2), Both)                                       \
    X(p.m_fDepositionE, d.m_fDepositionE, Both)                                                    \
    X(p.m_fDepositionTime, d.m_fDepositionTime, Both)                                              \
    X(p.m_fCathodicCurrent, d.m_fCurrent, Both)                                                    \
    X(p.m_fAnodicCurrent, d.m_fAnodicCurrent, Both)                                                \
    X(p.m_fRotationRate, d.m_fRdeRate, Both)                                                       \
    X(All(p.m_fStepE), Part(d.m_afStepE, 0, 6), Both)                                              \
    X(All(p.m_fStepTime), All(d.m_afStepTime), Both)                                               \
    X(All(p.m_fSweepInitE), All(d.m_afSweepStartE), Both)                                          \
    X(All(p.m_fSweepFinalE), All(d.m_afSweepEndE), Both)                                           \
    X(All(p.m_fSweepScanRate), All(d.m_afSweepRate), Both)                                         \
    X(p.m_fProbeE, d.m_fProbeE, Both)                                                              \
    X(p.m_fProbeE2, d.m_fProbeEOn, Both)                                                           \
    X(p.m_fSubstrateE, d.m_fSubstrateE, Both)                                                      \
    X(p.m_fSubstrateE2, d.m_fSubstrateEOn, Both)                                                   \
    X(p.m_fPulseE, d.m_fPulseE, Both)                                                              \
    X(p.m_fPulse2E, d.m_fPulse2E, Both)                                                            \
    X(p.m_fPulseDuration, d.m_fPulseDuration, Both)                                                \
    X(p.m_fPulse2Duration, d.m_fPulse2Duration, Both)                                              \
    X(p.m_fDelayTime, d.m_fDelayTime, Both)                                                        \
    X(p.m_fIncrDist, d.m_fIncrDist, Both)                                                          \
    X(p.m_fIncrTime, d.m_fIncrTime, Both)                                                          \
    X(p.m_fXDistance, d.m_fXDist, Both)                                                            \
    X(p.m_fYDistance, d.m_fYDist, Both)                                                            \
    X(p.m_fMaxZIncr, d.m_fMaxIncr, Both)                                                           \
    X(p.m_fWithdrawDist, d.m_fWithdrawDist, Both)                                                  \
    X(p.m_fStopBelowCurrent, d.m_fEndCurrentLevel, Both)                                           \
    X(p.m_fStopAboveCurrent, d.m_fCurrentLimitHigh, Both)                                          \
    X(p.m_fTolerance, d.m_fTotalPoints, Both)                                                      \
    X(p.m_fImpedanceSetpoint, d.m_fImpedanceSetpoint, Both)                                        \
    X(p.m_fXTiltRatio, d.m_fXTiltRatio, Both)                                                      \
    X(p.m_fYTiltRatio, d.m_fYTiltRatio, Both)                                                      \
    X(p.m_bOpenCircuit, d.m_bOpenCircuit, Both)                                                    \
    X(p.m_bOpenCircuit2, d.m_bOpenCircuit2, Both)                                                  \
    X(p.m_nSwitchPriority, d.m_nSwitchPolarity, Both)

// The rows spell out p. and d., so these parameter names must stay. Four rows (g_bExtTriggerRun,
// g_bReturnToOrigin, g_bTechniqueOption and g_nLivePanels) name process-wide variables, so storing
// changes more than the document passed in. Names can also cross over: m_fCycles pairs with the
// document's m_fSegments, and m_fSegments with its m_fSweepSegments.
void Exchange(CTechParams& p, CRoDoc& d, Dir dir)
{
// auto&& binds to a plain member as a reference, so Move assigns to the member itself; plain auto
// would fill a copy and lose the value. For a span or a permutation it keeps the temporary alive
// to the end of the block. The braces let each row use the names a and b again.
#define VNK_MOVE_PAIR(mine, doc, way)                                                              \
    {                                                                                              \
        auto&& a = mine;                                                                           \
        auto&& b = doc;                                                                            \
        Move(a, b, Way::way, dir);                                                                 \
    }
    // Expands to one block for each row, hence no semicolon. The Permuted entry is in parentheses
    // in the table because the preprocessor would otherwise split it at its commas. A new field
    // needs one row, which serves both directions.
    VNK_TECH_PARAM_PAIRS(VNK_MOVE_PAIR)
#undef VNK_MOVE_PAIR
}

} // namespace

// Record fields that have no row, such as m_bNewPattern, keep the values they had. The cast is
// needed because Exchange takes both sides as modifiable; with ToRecord, Move assigns only to its
// first argument.
void LoadTechParams(CTechParams& params, const CRoDoc& doc)
{
    // Loading only reads the document.
    Exchange(params, const_cast<CRoDoc&>(doc), Dir::ToRecord);
}

void StoreTechParams(const CTechParams& params, CRoDoc& doc)
{
    // Storing only reads the record.
    Exchange(const_cast<CTechParams&>(params), doc, Dir::ToDocument);
}
