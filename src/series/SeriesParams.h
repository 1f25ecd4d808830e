#pragma once
// The parameter record of the per-series technique-parameter classes: one plain value record
// with every field any series holds, arrays at the largest size any series uses. A series reads
// and writes only the fields its descriptor names; the others keep their zero start.
//
// One field per meaning across the series:
//  - m_nSensIndex / m_fSensitivity are per channel: element 0 is channel 1 (electrode 1),
//    element N-1 channel N, up to eight channels;
//  - m_fStepE2, m_fStepTime2, m_fStepRate are the second bank of six steps: the SSF sweeps'
//    initial potentials, final potentials and scan rates, and the steps 7 to 12 of the multi-step
//    techniques (potentials or currents, and times);
//  - m_fStepSampleInterval is the second sample interval (multi-step S.I., the i-t copy);
//  - m_nBandSensIndex, m_nBandPointsIndex, m_fBandCycles are the impedance bands;
//  - m_nScalesDuringRun is the count of current scales (1 to 3), m_nSwitchPriority the
//    chronopotentiometric switching priority.
//
//   S(type, name)        a scalar field
//   A(type, name, size)  an array field
#include <cstdint>
#include <string>

// clang-format off
#define VNK_SERIES_FIELDS(S, A)                                                               \
    S(int32_t, m_bElectrode2)                                                                 \
    S(int32_t, m_nModel)                                                                      \
    S(int32_t, m_nTechnique)                                                                  \
    A(int32_t, m_nSensIndex, 8)                                                               \
    A(float, m_fSensitivity, 8)                                                               \
    S(int32_t, m_bE1On)                                                                       \
    A(int32_t, m_bElectrodeOn, 7)                                                             \
    A(int32_t, m_bElectrodeScan, 7)                                                           \
    A(int32_t, m_bAcCoupling, 4)                                                              \
    A(int32_t, m_bGain10, 4)                                                                  \
    S(int32_t, m_nScanMode)                                                                   \
    S(int32_t, m_bIndependentCell)                                                            \
    S(int32_t, m_bFinalEEnabled)                                                              \
    S(int32_t, m_bScanCompleteCycles)                                                         \
    S(int32_t, m_nSpeedLevel)                                                                 \
    S(int32_t, m_nScalesDuringRun)                                                            \
    S(int32_t, m_bE2On)                                                                       \
    S(int32_t, m_bI2On)                                                                       \
    S(int32_t, m_bE2Scan)                                                                     \
    S(int32_t, m_bE2DiffScan)                                                                 \
    S(int32_t, m_bE1PulseOn)                                                                  \
    S(int32_t, m_bSwapElectrodes)                                                             \
    S(int32_t, m_bExtTrigger)                                                                 \
    S(int32_t, m_bOpenCircuit)                                                                \
    S(int32_t, m_bOpenCircuit2)                                                               \
    S(int32_t, m_bAutoSens)                                                                   \
    S(int32_t, m_bAuxRecording)                                                               \
    S(int32_t, m_bOcpAsCenter)                                                                \
    S(int32_t, m_bQcmOn)                                                                      \
    S(int32_t, m_bHighResAdc)                                                                 \
    S(int32_t, m_bZeroCorrection)                                                             \
    S(int32_t, m_bImpFtMode)                                                                  \
    S(int32_t, m_bDummyCell)                                                                  \
    S(int32_t, m_bSimulation)                                                                 \
    S(int32_t, m_nSwitchPriority)                                                             \
    S(int32_t, m_nBiasDCIndex)                                                                \
    S(int32_t, m_nNoiseMode)                                                                  \
    S(int32_t, m_nPoints)                                                                     \
    A(int32_t, m_nGain, 4)                                                                    \
    S(int32_t, m_nChannel)                                                                    \
    A(int32_t, m_nBandSensIndex, 11)                                                          \
    A(int32_t, m_nBandPointsIndex, 11)                                                        \
    S(int32_t, m_nSpeedMode)                                                                  \
    S(int32_t, m_nSensScale)                                                                  \
    S(int32_t, m_nSamplingScheme)                                                             \
    A(int32_t, m_nFilterIndex, 2)                                                             \
    A(int32_t, m_nFilter, 2)                                                                  \
    S(int32_t, m_nProbeMode)                                                                  \
    S(int32_t, m_nStopLevelMode)                                                              \
    S(int32_t, m_nLongDirection)                                                              \
    S(int32_t, m_nAxis)                                                                       \
    S(int32_t, m_nPositioner)                                                                 \
    S(int32_t, m_bReturnToOrigin)                                                             \
    S(int32_t, m_bNewPattern)                                                                 \
    S(int32_t, m_bApproachFirst)                                                              \
    S(float, m_fInitE)                                                                        \
    S(float, m_fFinalE)                                                                       \
    S(float, m_fHighE)                                                                        \
    S(float, m_fLowE)                                                                         \
    S(float, m_fDiffE)                                                                        \
    S(float, m_fE2Potential)                                                                  \
    S(float, m_fScanRate)                                                                     \
    S(float, m_fIncrE)                                                                        \
    S(float, m_fInitPolarity)                                                                 \
    S(float, m_fCycles)                                                                       \
    S(float, m_fSegments)                                                                     \
    S(float, m_fSampleInterval)                                                               \
    S(float, m_fStepSampleInterval)                                                           \
    S(float, m_fQuietTime)                                                                    \
    S(float, m_fPulseWidth)                                                                   \
    S(float, m_fPulseWidth2)                                                                  \
    S(float, m_fSampleWidth)                                                                  \
    S(float, m_fRunTime)                                                                      \
    S(float, m_fPulsePeriod)                                                                  \
    S(float, m_fAmplitude)                                                                    \
    S(float, m_fFrequency)                                                                    \
    S(float, m_fPhase)                                                                        \
    S(float, m_fTotalDataPoints)                                                              \
    S(float, m_fEndCurrentRatio)                                                              \
    S(float, m_fPreelecE)                                                                     \
    S(float, m_fPreelecTime)                                                                  \
    S(float, m_fLowFreq)                                                                      \
    S(float, m_fHighFreq)                                                                     \
    S(float, m_fCyclesBelow10Hz)                                                              \
    A(float, m_fBandCycles, 11)                                                               \
    S(float, m_fBand1To100HzTime)                                                             \
    S(float, m_fDepositionE)                                                                  \
    S(float, m_fDepositionTime)                                                               \
    S(float, m_fCathodicCurrent)                                                              \
    S(float, m_fAnodicCurrent)                                                                \
    S(float, m_fRotationRate)                                                                 \
    A(float, m_fTpaExtra, 2)                                                                  \
    A(float, m_fFilter, 2)                                                                    \
    A(float, m_fStepE, 20)                                                                    \
    A(float, m_fStepTime, 6)                                                                  \
    A(float, m_fStepE2, 6)                                                                    \
    A(float, m_fStepTime2, 6)                                                                 \
    A(float, m_fStepRate, 6)                                                                  \
    S(float, m_fProbeE)                                                                       \
    S(float, m_fProbeE2)                                                                      \
    S(float, m_fSubstrateE)                                                                   \
    S(float, m_fSubstrateE2)                                                                  \
    S(float, m_fPulseE)                                                                       \
    S(float, m_fPulseDuration)                                                                \
    S(float, m_fDelayTime)                                                                    \
    S(float, m_fIncrDist)                                                                     \
    S(float, m_fIncrTime)                                                                     \
    S(float, m_fXDistance)                                                                    \
    S(float, m_fYDistance)                                                                    \
    S(float, m_fMaxZIncr)                                                                     \
    S(float, m_fWithdrawDist)                                                                 \
    S(float, m_fStopBelow)                                                                    \
    S(float, m_fStopAbove)                                                                    \
    S(float, m_fTolerance)
// clang-format on

#define VNK_SERIES_DECLARE_S(type, name) type name = 0;
#define VNK_SERIES_DECLARE_A(type, name, size) type name[size] = {};

struct SeriesParams {
    VNK_SERIES_FIELDS(VNK_SERIES_DECLARE_S, VNK_SERIES_DECLARE_A)
};

// Fields by id, for the dialog bindings.
#define VNK_SERIES_ID_S(type, name) F_##name,
#define VNK_SERIES_ID_A(type, name, size) F_##name,
enum SeriesField : int16_t {
    VNK_SERIES_FIELDS(VNK_SERIES_ID_S, VNK_SERIES_ID_A) kSeriesFieldCount
};

namespace seriesfield {

struct Info {
    const char* name;
    bool isFloat;
    int size; // 1 for a scalar
};

const Info& Describe(SeriesField field);
// The element of a field, nullptr when element is outside it.
float* FloatAt(SeriesParams& p, SeriesField field, int element);
int32_t* IntAt(SeriesParams& p, SeriesField field, int element);
// The value of an element as a double (an int32 converts exactly); 0 outside the field.
double Get(const SeriesParams& p, SeriesField field, int element);
// Stores a value: a float field takes float(v), an int field the value truncated.
void Set(SeriesParams& p, SeriesField field, int element, double v);
// "m_fStepE[3]" for an array element, the plain name for a scalar.
std::string ElementName(SeriesField field, int element);

} // namespace seriesfield
