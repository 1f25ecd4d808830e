#pragma once
// Process-wide values of the document core that several documents and subsystems share.
// The binary settings file reads and writes the ones it keeps (line frequency, rotating-disk
// option, reference electrode, smoothing after a run, technique option, windows option).
#include <cstdint>
#include <string>

extern int32_t g_nCurrentTechnique;  // setup technique of the active document
extern int32_t g_nLineFrequency;     // line frequency of the mains in Hz, 60 or 50
extern int32_t g_bRdeDuringRun;      // rotate the disk electrode during the run
extern std::string g_strRefElectrode; // reference electrode name (at most 32 characters)
extern int32_t g_bSmoothAfterRun;    // smooth the data automatically after a run
extern int32_t g_bTechniqueOption;   // per-technique option of the parameter editor and run
extern int32_t g_bOrientalWindows;   // System Setup "Windows": 0 English, 1 Oriental
extern int32_t g_bPiezoStageChecked; // the piezo-stage choice has been made for this process
extern int32_t g_bPiezoStage;        // the probe stage is the piezo stage
