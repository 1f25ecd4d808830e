#pragma once
// What the step-function procedures share (sweep-step functions, multi-potential steps,
// differential normal pulse voltammetry, the square wave generator): the potentials placed
// inside the scan converter's reach with the bias converter carrying the shift, the pre-run
// phases around their start commands, and the cycle count of the square wave in words.
#include "run/CRunEngine.h"

#include <cstdint>

namespace stepfn {

// The programmed potentials within the scan converter's reach. lo/hi start from Init E and
// widen over the n potentials; a span beyond the window limit takes the 0.2 mV step, beyond
// twice it the run error of the step potentials is shown and false returned (nothing is
// sent). Otherwise the shift d (scan converter carries E + d, bias converter -d), the
// potential range command for the coarse step and the starting potentials; true.
bool PlaceInDacReach(CRunEngine& e, const float* potentials, int n, float& shift);

// Drops, cell on, preconditioning, deposition (when asked), quiet time and the link test;
// false when the procedure must return before its start command.
bool PreStart(CRunEngine& e, CRunEngine::DC* dc, bool deposition);

// Whether a sweep of a sweep-step sequence spanning `range` volts runs, and a step of `time`
// seconds sampled every `interval` seconds; segments that do not run are left out.
bool SweepSegmentRuns(double range);
bool StepSegmentRuns(double time, double interval);
// Whether a step of the multi-potential or multi-current steps of `time` seconds holds a
// reading at `interval`: not when shorter than the interval or than 1 ms.
bool StepHoldsAReading(double time, double interval);
// Whether any of the six segments runs, with the step interval as entered (it doubles only
// after a step that runs, so the first one found decides).
bool AnySegmentRuns(const CRunEngine& e);

// The start slot of each of the twelve segments: the planned points of those before it.
void SegmentStarts(const CRunEngine& e, int starts[12]);

// The square wave's cycle count (at most 1e14) as its high, low and middle 16-bit words.
void SquareWaveCycleWords(double cycles, int32_t& high, int32_t& low, int32_t& middle);

} // namespace stepfn
