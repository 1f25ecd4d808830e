#pragma once
// The converters' calibration the link needs (1 until the instrument's stored record is
// read): the reference factor, by which the link scales the rotation and offset converter
// words, and the scale factors of potential ranges 2 to 5, which give the scan converter's
// step there (the cell gate's potentials).
#include <cstdint>

extern float g_fRdeCal;
extern float g_afRangeCal[4];
