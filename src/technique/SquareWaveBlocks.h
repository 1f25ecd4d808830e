#pragma once
// The curves a square-wave voltammogram keeps, in blocks of n points on the same potentials,
// as runs, retrieve files and data files store them: block 0 the net current, first half
// minus second half of each step; block 1 the first-half current; block 2 the second-half
// current (a second channel repeats the three in blocks 3 to 5).
//
// The first half of a step lies an amplitude against the scan, the second an amplitude ahead
// of it: the second half is the forward current, the first the reverse. What is shown and
// searched as the difference is forward minus reverse, the net current with its sign turned,
// so its peak has the sign of the current the scan drives, as in every other voltammetry.
namespace swv {

constexpr int kNetBlock = 0;
constexpr int kFirstHalfBlock = 1;
constexpr int kSecondHalfBlock = 2;
constexpr int kForwardBlock = kSecondHalfBlock;
constexpr int kReverseBlock = kFirstHalfBlock;

// The stored net current of one step.
inline float Net(float first, float second) { return static_cast<float>(double(first) - second); }
// The difference current shown for a stored net current: forward minus reverse.
inline float Difference(float net) { return -net; }

} // namespace swv
