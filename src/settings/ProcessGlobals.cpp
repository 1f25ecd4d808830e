#include "settings/ProcessGlobals.h"

int32_t g_nDataLength = 256000;
int32_t g_nLoopsPerMs = 1000;
int32_t g_bProbeSettingsRead = 0;
int32_t g_bPortOpened = 0;
int32_t g_bDelayCalibrated = 0;
int32_t g_nStepperType = 1;
double g_dStepperScale = 10000.0;
int32_t g_nBuiltInModel = MODEL_SECM_CLOSED_LOOP;
int32_t g_nModelExt = kBuildModelExt;
int32_t g_bSpecialViewMode = 0;

void RunDelayLoop(int64_t iterations)
{
    for (volatile int64_t i = 0; i < iterations; i = i + 1) {
    }
}

void ResetProcessGlobals()
{
    g_nDataLength = 256000;
    g_nLoopsPerMs = 1000;
    g_bProbeSettingsRead = 0;
    g_bPortOpened = 0;
    g_bDelayCalibrated = 0;
    g_nStepperType = 1;
    g_dStepperScale = 10000.0;
    g_nModelExt = kBuildModelExt;
    g_bSpecialViewMode = 0;
}
