#pragma once
#include "link/RdeCal.h"
// The process-wide converter calibration, read from the instrument's stored record and
// used by every conversion of the run engine.
//   g_fAdcOffset, g_fAdcGain: channel 1 at 10 V and 2.5 V, channel 2 at 10 V and 2.5 V;
//     an offset of exactly 0 on channel 1 at 10 V means "not loaded yet".
//   g_afRangeCal (declared with the link): scale factors of potential ranges 2 to 5.
//   g_fRdeCal (declared with the link): the converter gain (reference) calibration factor.
extern float g_fAdcOffset[4];
extern float g_fAdcGain[4];
// The capacitor factor of the CC test (1.0 nominal), used by the chronocoulometry run.
extern float g_fCcCapCal;
