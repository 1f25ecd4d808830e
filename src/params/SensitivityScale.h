#pragma once
// The current-sensitivity decade scale: index 0..11 stands for 0.1 A/V down to 1e-12 A/V;
// chronocoulometry adds indices 12..15 for 1e-6..1e-9 C/V on channel 1.
#include <cstdint>

namespace sensitivity {

constexpr int32_t kScaleSteps = 12;
constexpr int32_t kFirstCcIndex = 12;
constexpr int32_t kLastCcIndex = 15;

// Value of a scale step (index 0..11).
float StepValue(int32_t index);
// Value of a chronocoulometry step (index 12..15).
float CcStepValue(int32_t index);

// Value onto the scale: the largest step whose next smaller neighbour the value exceeds by
// more than 0.1 %. A value at most 1.001e-13 (zero, negative, NaN) leaves both unchanged.
void Snap(float& value, int32_t& index);
// Channel 1: the chronocoulometry indices keep their index and fix the value.
void SnapChannel1(int32_t technique, float& value, int32_t& index);

// After an edit: the value of the chosen list position (channel 1 includes 12..15);
// a position off the scale leaves the value unchanged.
void ValueFromIndex1(int32_t index, float& value);
void ValueFromIndex2(int32_t index, float& value);

} // namespace sensitivity
