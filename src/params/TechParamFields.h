#pragma once
// The fields of the technique parameter record, in declaration order, with their defaults:
//   X(type, name, dims, default...)
// Flags (m_b) and indices (m_n) are int32; values (m_f) are float in the units entered.
// CTechParams and its retrieve twin both expand this list, so they stay field-for-field alike.
#include "settings/ProcessGlobals.h"

#include <cstdint>

// Fields before the tilt ratios (the retrieve twin has no tilt ratios).
// clang-format off
#define VNK_TECH_PARAM_FIELDS_A(X)                                                            \
    X(int32_t, m_bElectrode2, , 0)                                                            \
    X(int32_t, m_bE2On, , 0)                                                                  \
    X(int32_t, m_bI2On, , 0)                                                                  \
    X(int32_t, m_bAuxCurrentRecording, , 0)                                                   \
    X(int32_t, m_bE2Scan, , 0)                                                                \
    X(int32_t, m_bE2DiffScan, , 0)                                                            \
    X(int32_t, m_bE1PulseOn, , 0)                                                             \
    X(int32_t, m_bExtTrigger, , 0)                                                            \
    X(int32_t, m_bAutoSens, , 0)                                                              \
    X(int32_t, m_bOcpAsCenter, , 0)                                                           \
    X(int32_t, m_bReturnToOrigin, , 0)                                                        \
    X(int32_t, m_bProbeFlag, , 0)                                                             \
    X(int32_t, m_bSwapElectrodes, , 0)                                                        \
    X(int32_t, m_bFastApproach, , 0)                                                          \
    X(int32_t, m_bFinalEEnabled, , 0)                                                         \
    X(int32_t, m_bAuxRecording, , 0)                                                          \
    X(int32_t, m_bNewPattern, , 0)                                                            \
    X(int32_t, m_bFullCycle, , 0)                                                             \
    X(int32_t, m_bDummyCell, , 0)                                                             \
    X(int32_t, m_bSimulation, , 1)                                                            \
    X(int32_t, m_nBandSensIndex, [11], {0})                                                   \
    X(int32_t, m_nPointsPerDecade, [11], {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1})                   \
    X(int32_t, m_nModel, , MODEL_SECM_STEPPER)                                                \
    X(int32_t, m_nScalesDuringRun, , 3)                                                       \
    X(int32_t, m_nNoiseMode, , 0)                                                             \
    X(int32_t, m_bBiasDCCurrent, , 0)                                                         \
    X(int32_t, m_bXLongDirection, , 0)                                                        \
    X(int32_t, m_nProbeMode, , 0)                                                             \
    X(int32_t, m_nProbeSetting, , 0)                                                          \
    X(int32_t, m_nScanDirection, , 0)                                                         \
    X(int32_t, m_nProbeStopMode, , 0)                                                         \
    X(int32_t, m_nMotorSelect, , 0)                                                           \
    X(int32_t, m_nPoints, , 4096)                                                             \
    X(int32_t, m_nGainIndex, [4], {0})                                                        \
    X(int32_t, m_nChannel, , 0)                                                               \
    X(int32_t, m_nImpMode, , 0)                                                               \
    X(int32_t, m_nTechnique, , 0)                                                             \
    X(int32_t, m_nSensIndex, , 4)                                                             \
    X(int32_t, m_nSensIndex2, , 4)                                                            \
    X(float, m_fInitE, , 0)                                                                   \
    X(float, m_fFinalE, , 0)                                                                  \
    X(float, m_fHighE, , 0)                                                                   \
    X(float, m_fLowE, , 0)                                                                    \
    X(float, m_fDiffE, , 0)                                                                   \
    X(float, m_fScanRate, , 0.1f)                                                             \
    X(float, m_fIncrE, , 0.004f)                                                              \
    X(float, m_fInitPolarity, , 0)                                                            \
    X(float, m_fCycles, , 2)                                                                  \
    X(float, m_fSegments, , 2)                                                                \
    X(float, m_fTimeSampleInterval, , 0.001f)                                                 \
    X(float, m_fSampleInterval, , 0.001f)                                                     \
    X(float, m_fSensitivity, , 1e-6f)                                                         \
    X(float, m_fSensitivity2, , 1e-6f)                                                        \
    X(float, m_fQuietTime, , 2)                                                               \
    X(float, m_fPulseWidth, , 0.25f)                                                          \
    X(float, m_fPulseWidth2, , 0.25f)                                                         \
    X(float, m_fSampleWidth, , 0.0167f)                                                       \
    X(float, m_fRunTime, , 400)                                                               \
    X(float, m_fPulsePeriod, , 0.2f)                                                          \
    X(float, m_fAmplitude, , 0.025f)                                                          \
    X(float, m_fFrequency, , 100)                                                             \
    X(float, m_fPhase, , 0)                                                                   \
    X(float, m_fEndCurrentRatio, , 0)                                                         \
    X(float, m_fPreelecE, , 0)                                                                \
    X(float, m_fPreelecTime, , 0)                                                             \
    X(float, m_fLowFreq, , 1)                                                                 \
    X(float, m_fHighFreq, , 10000)                                                            \
    X(float, m_fImpValue, , 10)                                                               \
    X(float, m_fMeasTime, , 1)                                                                \
    X(float, m_fBandCycles, [11], {1, 1, 1, 1, 1, 10, 5, 2, 1, 1, 1})                         \
    X(float, m_fDepositionE, , 0)                                                             \
    X(float, m_fDepositionTime, , 0)                                                          \
    X(float, m_fCathodicCurrent, , 0)                                                         \
    X(float, m_fAnodicCurrent, , 0)                                                           \
    X(float, m_fRotationRate, , 0)                                                            \
    X(float, m_fStepE, [6], {0})                                                              \
    X(float, m_fStepTime, [6], {100, 100, 100, 100, 100, 100})                                \
    X(float, m_fSweepInitE, [6], {0})                                                         \
    X(float, m_fSweepFinalE, [6], {0})                                                        \
    X(float, m_fSweepScanRate, [6], {0})                                                      \
    X(float, m_fProbeE, , 0)                                                                  \
    X(float, m_fProbeE2, , 0)                                                                 \
    X(float, m_fSubstrateE, , 0)                                                              \
    X(float, m_fSubstrateE2, , 0)                                                             \
    X(float, m_fPulseE, , 0)                                                                  \
    X(float, m_fPulse2E, , 0)                                                                 \
    X(float, m_fPulseDuration, , 0)                                                           \
    X(float, m_fPulse2Duration, , 0)                                                          \
    X(float, m_fDelayTime, , 0)                                                               \
    X(float, m_fIncrDist, , 0)                                                                \
    X(float, m_fIncrTime, , 0)                                                                \
    X(float, m_fXDistance, , 0)                                                               \
    X(float, m_fYDistance, , 0)                                                               \
    X(float, m_fMaxZIncr, , 0.5f)                                                             \
    X(float, m_fWithdrawDist, , 50)                                                           \
    X(float, m_fStopBelowCurrent, , 0)                                                        \
    X(float, m_fStopAboveCurrent, , 0)                                                        \
    X(float, m_fTolerance, , 5)                                                               \
    X(float, m_fImpedanceSetpoint, , 100000)
// clang-format on

// clang-format off
#define VNK_TECH_PARAM_FIELDS_TILT(X)                                                         \
    X(float, m_fXTiltRatio, , 0)                                                              \
    X(float, m_fYTiltRatio, , 0)
// clang-format on

// clang-format off
#define VNK_TECH_PARAM_FIELDS_B(X)                                                            \
    X(int32_t, m_bOpenCircuit, , 0)                                                           \
    X(int32_t, m_bOpenCircuit2, , 0)                                                          \
    X(int32_t, m_nSwitchPriority, , 0)
// clang-format on

#define VNK_TECH_PARAM_FIELDS(X)                                                                   \
    VNK_TECH_PARAM_FIELDS_A(X) VNK_TECH_PARAM_FIELDS_TILT(X) VNK_TECH_PARAM_FIELDS_B(X)

// Declares a field with its default.
#define VNK_TECH_PARAM_DECLARE(type, name, dims, ...) type name dims = __VA_ARGS__;
