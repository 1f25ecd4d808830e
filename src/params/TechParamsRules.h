#pragma once
// The stages of CTechParams::ValidateParameters, in the order they run, and the rounding
// they share. Internal to the parameter editor.
#include "params/CTechParams.h"
#include "platform/IsOneOf.h"

#include <cmath>
#include <initializer_list>

namespace techrules {

// x = trunc(x / step + bias) * step, step and bias single-precision, evaluated in double.
inline float RoundTo(float x, float step, float bias)
{
    return float(std::trunc(double(x) / double(step) + double(bias)) * double(step));
}

using vnk::IsOneOf;

void RoundPotentialsAndQuietTime(CTechParams& p); // stage 1
void OrderLimits(CTechParams& p);                 // stage 2
void DropConflictingOptions(CTechParams& p);      // stage 3
void SnapLadders(CTechParams& p);                 // stage 4
void KeepTimingsConsistent(CTechParams& p);       // stage 5
void LimitProbeSpeed(CTechParams& p);             // stage 6
// Whether LimitProbeSpeed lengthens the record's increment time (and says so in its warning).
bool ProbeSpeedCapped(const CTechParams& p);

} // namespace techrules
