#pragma once
// Values the height-regulated probe runs share.
namespace probe {
// The half height of a height axis at the start of a run and the step it grows by (um).
constexpr float kHeightRangeStep = 1;
} // namespace probe
