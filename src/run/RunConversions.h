#pragma once
// Conversions of physical values to the instrument's converter and range words.
// Float inputs are promoted and evaluated in double; a value is truncated toward zero to
// 64 bits and its low 32 bits kept (the 16.16 and step values reach 2^32 - 1); of a stored
// word only the low 16 bits go on the wire.
#include <cstdint>

namespace runconv {

// Scan converter: offset binary around 32768, eStep volts per step.
uint32_t PotentialToDacWord(float e, float eStep);
// Bias converter: 16.16 value on the +-10 V scale, divided by the gain calibration.
uint32_t BiasDacValue(float e, float dacGainCal);
// Auxiliary converter word (+-10 V scale, calibrated).
uint32_t AuxDacValue(float v, float dacGainCal);
// Unipolar converter word, 0..10 V on 16 bits.
uint32_t UnipolarDacValue(float v);
// 32-bit two's-complement step value of e on the scan-converter scale (x 65536).
uint32_t StepValue(float e, float eStep);
// 32-bit step value of v on the bias-converter scale.
uint32_t StepValueFromScale(float v, float dacGainCal);
// Rotation word of the rotating disk electrode: 10000 rpm is full scale.
uint32_t RdeWord(float rpm, float rdeCal);

// Run-time current-range code to A/V: 0 -> 1 (2 with the current booster, accessory 3),
// 1 -> 0.1 ... 12 -> 1e-12; other codes 0.
float SensitivityToScale(int code, int accessory);

// Filter folding of the potential and signal filters: 4 becomes 3 and 8 becomes 7.
int FoldFilter(int code);

// Volts per scan-converter step of potential range 0..5; another code keeps `current`.
// rangeCal are the calibration factors of ranges 2..5.
float EStepOfRange(int code, const float rangeCal[4], float current);

// Low 32 bits of trunc(x) computed in 64 bits (the store rule of the converter words).
uint32_t TruncLow32(double x);

} // namespace runconv
