#pragma once
// What the link's waits must know of the program around it.
//   g_bStopRequest: the user asked to stop; every blocking read and timed wait of the link
//     gives up at its next poll. Set by the Stop command, cleared when a run starts.
//   g_fRdeCal: the converter's reference calibration factor (1 until the instrument's stored
//     record is read); the link scales the rotation and offset converter words by it.
#include <cstdint>

extern int32_t g_bStopRequest;
extern float g_fRdeCal;
