#pragma once
// Process-wide values of the document core that are not settings of a file.
#include <cstdint>

constexpr int32_t kDataLengthBase = 0x40000;
constexpr int32_t kMaxDataLengthSetting = 6;
// Points per data array: kDataLengthBase << g_nDataLengthSetting once a document exists.
extern int32_t g_nDataLength;
// Iterations of an empty counting loop per millisecond (busy waits below a millisecond).
extern int32_t g_nLoopsPerMs;
// Once-per-process steps of the first document.
extern int32_t g_bProbeSettingsRead;
extern int32_t g_bPortOpened;
extern int32_t g_bDelayCalibrated;
// Stepper stage type and scale of the stage code.
extern int32_t g_nStepperType;
extern double g_dStepperScale;
// The instrument model fixed by this build and its series-letter code.
extern int32_t g_nBuiltInModel;
extern int32_t g_nModelExt;

// Model codes, compared only by family.
enum ModelCode : int32_t {
    MODEL_LINK_DEFAULT = 0,
    MODEL_BUILT_IN = 1,
    MODEL_SECM_CLOSED_LOOP = 2,
    MODEL_SECM_PIEZO = 3,
    MODEL_SECM_STEPPER = 4,
    MODEL_BATTERY_8CH = 5,
    MODEL_AUTORUN = 6,
    MODEL_IMPEDANCE_FIXED = 7,
};
// Series-letter code of this build.
constexpr int32_t kBuildModelExt = 0;

// Back to the values before the first document (for a fresh start in one process).
void ResetProcessGlobals();

// Runs the empty counting loop that g_nLoopsPerMs was measured with.
void RunDelayLoop(int64_t iterations);
// Measures g_nLoopsPerMs (about 0.1 s plus ten times as many loops) and sets g_bDelayCalibrated.
void CalibrateDelayLoop();
// The calibrated loops per millisecond, measured on the first call that needs them, so the
// measurement never delays the start of the program.
int32_t LoopsPerMs();

// The impedance-circuit editor is shown: documents refuse new-document and most commands.
extern int32_t g_bSpecialViewMode;
