#pragma once
// The values Run Status (dialog 758) edits, moved between the document and the dialog.
#include <cstdint>

struct SRunStatusValues {
    int32_t bCalibrateBeforeRun = 0;
    int32_t bCheckConnectionBeforeRun = 0;
    int32_t bOcpAsInitE = 0;
    int32_t bIrCompNextRun = 0;
    int32_t bSmoothAfterRun = 0;
    int32_t bPurgeBetweenRuns = 1;
    int32_t bStirBetweenRuns = 1;
    int32_t nDropsBeforeRun = 1;
    int32_t nAbortMode = -1;
    float fAbortCurrentAbove = 0.01f;
    float fAbortCurrentBelow = 0;
    float fAbortChargeAbove = 100000;
    float fAbortChangeBelow = 0;
    int32_t nQuietAbortMode = -1;
    float fQuietAbortCurrent = 0;
    int32_t bExtTriggerRun = 0;
    int32_t nTriggerMode = -1;
    int32_t nQuietDisplay = -1;
    int32_t bE2OffDuringQuiet = 0;
    int32_t nCurrentBiasMode = -1;
    float fManualBiasCurrent = 0;
    int32_t bE2ControlOn = 0;
    float fE2Control = 0;
    // Read only in the dialog.
    int32_t nTechnique = 0;
    int32_t bIrCompAuto = 1;
    int32_t bIrTestDone = 0;
    // Set by "&Run": the options are accepted and a run starts.
    int32_t bRunRequest = 0;
};
