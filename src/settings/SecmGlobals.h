#pragma once
// Process-wide scanning-probe stage settings kept in "secm.cfg" (layout in
// document/SecmConfig.cpp). X(name, default) for scalars, X(name, count, default) for
// arrays with one default for every element.
#include <cstdint>
#include <string>

#define VNK_SECM_INT32(X)                                                                          \
    X(g_bStageMaxSpeed, 0)                                                                         \
    X(g_nProbeReserved, 0)

#define VNK_SECM_FLOAT(X) X(g_fStageSpeed, 200.0f)

#define VNK_SECM_INT32_ARRAY(X)                                                                    \
    X(g_abPiezoInvert, 3, 0)                                                                       \
    X(g_anPiezoOffset, 3, 0)                                                                       \
    X(g_anPiezoCenter, 3, 3000)

#define VNK_SECM_FLOAT_ARRAY(X)                                                                    \
    X(g_afPiezoCounts, 3, 10000.0f)                                                                \
    X(g_afPiezoRange, 3, 10000.0f)                                                                 \
    X(g_afProbeReserved, 2, 1.0f)

#define VNK_SECM_DOUBLE_ARRAY(X)                                                                   \
    X(g_adStepperZero, 3, 0.0)                                                                     \
    X(g_adStepperPos, 3, 0.0)

#define VNK_DECLARE_SCALAR(name, def) extern decltype(def) name;
#define VNK_DECLARE_ARRAY(name, count, def) extern decltype(def) name[count];
VNK_SECM_INT32(VNK_DECLARE_SCALAR)
VNK_SECM_FLOAT(VNK_DECLARE_SCALAR)
VNK_SECM_INT32_ARRAY(VNK_DECLARE_ARRAY)
VNK_SECM_FLOAT_ARRAY(VNK_DECLARE_ARRAY)
VNK_SECM_DOUBLE_ARRAY(VNK_DECLARE_ARRAY)
#undef VNK_DECLARE_SCALAR
#undef VNK_DECLARE_ARRAY

constexpr int32_t kSecmFileId = 5;
extern int32_t g_nSecmFileId;

// The four remembered stepper positions, each X, Y, Z in micrometres.
constexpr int kStagePositions = 4;
extern double g_adStagePositions[kStagePositions][3];

void ResetSecmToDefaults();

// Full name of the "secm.cfg" the first document read or created; later writes go there.
extern std::string g_strSecmFilePath;
