/*
 * Holds the process-wide values and measures how fast the empty delay loop runs. LoopsPerMs
 * calibrates on demand, guarded by g_bDelayCalibrated, and a reset clears that flag so the next
 * call measures again.
 */
#include "settings/ProcessGlobals.h"

#include "platform/Ticks.h"

#include <algorithm>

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
    // The volatile counter keeps the compiler from removing the empty loop.
    for (volatile int64_t i = 0; i < iterations; i = i + 1) {
    }
}

void CalibrateDelayLoop()
{
    uint32_t t0 = vnk::GetTickCount();
    int64_t i = 0;
    while (i < 10000000 && vnk::GetTickCount() - t0 < 100u) ++i;
    // The first loop also pays for its tick reads, so it just sizes the real run: i = 2000000
    // gives n = 20000000, and 40 ms elapsed yields 500000 per ms.
    const int64_t n = 10 * i;
    t0 = vnk::GetTickCount();
    RunDelayLoop(n);
    const uint32_t elapsed = vnk::GetTickCount() - t0;
    // A loop that finished within the same millisecond ran at least n iterations per ms.
    const int64_t perMs = elapsed ? n / elapsed : n;
    g_nLoopsPerMs = static_cast<int32_t>(std::clamp<int64_t>(perMs, 1, INT32_MAX));
    g_bDelayCalibrated = 1;
}

int32_t LoopsPerMs()
{
    if (!g_bDelayCalibrated) CalibrateDelayLoop();
    return g_nLoopsPerMs;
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
