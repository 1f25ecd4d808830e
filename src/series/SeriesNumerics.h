#pragma once
// The arithmetic that parameter normalisation shares: rounding to a step, the sample-interval
// and pulse-width ladders, the staircase increment, the 1-2-5 frequency cut and the walk that
// puts a sensitivity onto a scale. Values are float fields; every expression is evaluated in
// double on the promoted operands and rounded only when stored back, and every step, bias and
// constant that is a float on the instrument side is passed as a float.
//
// A quotient that is not finite or does not fit a 32-bit integer cannot be truncated: the
// functions that would truncate it leave the value as it was.
#include <cstdint>

namespace seriesnum {

// trunc(q) as a 32-bit integer would hold it; false when q is not finite or |q| >= 2^31.
bool TruncInt(double q, double& out);

// Halves away from zero: s * trunc(x / s + 0.5) for x >= 0, s * trunc(x / s - 0.5) below.
float RoundToStep(float x, float step);
// s * trunc(x / s + bias), no sign test (a negative value moves toward zero).
float TruncToStep(float x, float step, float bias);
// The same on an unstored double (a quotient of constants that is never a field).
double TruncToStepD(double x, float step, float bias);
// trunc(x + bias): whole units.
float TruncWhole(float x, float bias);

// Sweep sample interval (V): the 1 mV grid (bias 0.49) above 0.0009999, else the next rung of
// the 1-2-5 ladder up to 1 mV; 5.001e-7 and below stays.
void SweepIntervalLadder(float& si);
// Chronoamperometric pulse width (s): 0.1 ms grid, coarser as the width grows.
void PulseWidthCascade(float& w);
// Staircase increment (V): 0.1 mV grid, then 0.2 mV, 0.5 mV or the 1 mV grid.
void StaircaseIncrement(float& e);
// Frequency down to 1, 2 or 5 times a power of ten; below 1 Hz or not finite it stays.
void FrequencyOneTwoFive(float& f);

// Special step functions: step times and their sample times, then the cycles the data hold.
void SpecialSteps(float time[6], float sample[6], float& cycles, int32_t dataLength);

// The snap walk: the first threshold (strictly) below the value picks its entry. With
// floorToLast a value at or below every threshold takes the entry after the last threshold;
// otherwise it changes nothing. Returns the entry picked, or -1.
int SnapWalk(double value, const double* thresholds, int count, bool floorToLast);

} // namespace seriesnum
