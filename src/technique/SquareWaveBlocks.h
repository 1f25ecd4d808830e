#pragma once
// The curves a square-wave voltammogram keeps, in blocks of n points on the same potentials,
// as runs, retrieve files and data files store them, and the names every form, listing and
// report gives them: block 0 "Difference", the net current, first half minus second half of
// each step; block 1 "Forward", the first-half current; block 2 "Reverse", the second-half
// current (a second channel repeats the three in blocks 3 to 5).
namespace swv {

constexpr int kDifferenceBlock = 0;
constexpr int kForwardBlock = 1;
constexpr int kReverseBlock = 2;

// The stored net current of one step.
inline float Net(float first, float second) { return static_cast<float>(double(first) - second); }

// The peak direction (a scan polarity: 0 negative-going, 1 positive-going) that finds the
// peaks of the difference and forward currents of a scan from firstX to lastX; the reverse
// current's peaks are found with the other direction. The first half of a step lies an
// amplitude against the scan, so the forward current, and with it first minus second, carry
// the sign of the current the opposite scan drives: a scan up (last potential above the
// first) has their peaks where a scan down has its own.
inline float PeakDirection(float firstX, float lastX) { return lastX > firstX ? 0.0f : 1.0f; }

} // namespace swv
