#pragma once
// The converter's reference calibration factor (1 until the instrument's stored record is
// read); the link scales the rotation and offset converter words by it.
#include <cstdint>

extern float g_fRdeCal;
