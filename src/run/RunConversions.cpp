/*
 * Turns potentials, voltages and rotation rates into converter words, and range and filter codes
 * into scales or folded codes. Words are scaled in double precision, shifted to mid-scale where
 * the output is bipolar, and cut to 32 bits by TruncLow32, so overflow is handled in one place. No
 * state is kept between calls.
 */
#include "run/RunConversions.h"

#include "link/HeldCell.h"

#include <cmath>

namespace runconv {

uint32_t TruncLow32(double x)
{
    if (!std::isfinite(x)) return 0;
    // Out-of-range inputs (a potential far beyond the converter) keep their low bits as a
    // 64-bit truncation would; beyond 2^63 there is no meaningful word at all.
    if (x >= 9.2e18 || x <= -9.2e18) return 0;
    // Going through a signed 64-bit value gives negatives their two's-complement word: -1 becomes
    // 0xFFFFFFFF.
    return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(x)));
}

uint32_t PotentialToDacWord(float e, float eStep)
{
    return TruncLow32(static_cast<double>(e) / eStep + 32768 + 0.1);
}

uint32_t BiasDacValue(float e, float dacGainCal)
{
    return TruncLow32((static_cast<double>(e) * 32767 / 10 / dacGainCal + 32768) * 65536 + 0.1);
}

uint32_t AuxDacValue(float v, float dacGainCal)
{
    return TruncLow32(static_cast<double>(v) * 32767 / 10 / dacGainCal + 32768 + 0.1);
}

uint32_t UnipolarDacValue(float v) { return TruncLow32(static_cast<double>(v) * 65535 / 10 + 0.1); }

uint32_t StepValue(float e, float eStep)
{
    double s = static_cast<double>(e) / eStep * 65536;
    // Adding 2^32 gives the two's-complement form, with whole steps in the upper 16 bits: one step
    // down is 0xFFFF0000.
    if (e < 0) s += 4294967296.0;
    return TruncLow32(s);
}

uint32_t StepValueFromScale(float v, float dacGainCal)
{
    double s = static_cast<double>(v) / (10.0 / 32768) / dacGainCal * 65536;
    // Zero becomes exactly 2^32 here, whose low 32 bits are still 0.
    if (v <= 0) s += 4294967296.0;
    return TruncLow32(s);
}

uint32_t RdeWord(float rpm, float rdeCal)
{
    return TruncLow32(
        static_cast<double>(rpm) * 32767 / 10000 / (static_cast<double>(rdeCal) * 1.02564) + 32768);
}

float SensitivityToScale(int code, int accessory)
{
    if (code == 0) return accessory == 3 ? 2.0f : 1.0f;
    if (code < 0 || code > 12) return 0.0f;
    return static_cast<float>(std::pow(10.0, -code));
}

int FoldFilter(int code)
{
    if (code == 4) return 3;
    if (code == 8) return 7;
    return code;
}

float EStepOfRange(int code, const float rangeCal[4], float current)
{
    return RangeStepVolts(code, rangeCal, current);
}

} // namespace runconv
