#pragma once
// The readings a run's own procedure will take, asked before anything is sent: the procedure
// and the check before the run work from the same functions, so a run is refused for what it
// would do, not for what a list beside it says. A technique whose procedure has no plan here
// is still held by the run-ends table (and the test over every technique names it).
#include "run/CRunEngine.h"
#include "run/step/StepSampling.h"

#include <cstdint>

namespace readingplan {

struct Plan {
    bool known = false;    // the technique's procedure (in this form) plans here
    bool ends = true;      // it reaches its end by itself
    uint64_t readings = 0; // readings before its end (a streamed run: counted up to 1)
    // The entered field that leaves it without an end or a reading (its dialog label).
    const char* field = nullptr;
    // Or the run error that says why, where no one field does.
    int error = 0;
};

// Whether technique t's procedure (in its one-channel form) plans here.
bool Planned(int technique);
// The plan of e's run as its procedure will take it.
Plan Of(const CRunEngine& e);

// ---- Shared with the procedures ----

// The shortest interval a streamed (polled) run takes at the link's speed: m_fMinPointTime.
float MinPointTime();
// The sampling scheme's points: Number of Points, at most the buffer.
int SamplingPoints(const CRunEngine& e);
// FT AC voltammetry's points: Total Data Points, at most the buffer.
int32_t FtacvPoints(const CRunEngine& e);
// Integrated pulse amperometric detection's points: one a cycle, at most the buffer.
int32_t IpadPoints(const CRunEngine& e);
// A count entered as a float, whole with a hair's guard: a staircase's segments and the
// cycles of hydrodynamic modulation.
int WholeCount(float n);
// The segments a cyclic sweep runs at most: its loop ends when that many are done.
int SweepSegments(float segments);
// The potential steps of a staircase from Init E to Final E at `step`; 0 with no step.
int32_t StaircaseSteps(float initE, float finalE, float step);
// The form of a step run: chronocoulometry, or chronoamperometry on two channels (the second
// electrode or the auxiliary signal) or one.
steprun::Form StepRunForm(const CRunEngine& e);
// The step run's fit in that form for the interval `requested`, with the stream threshold
// minPointTime.
steprun::StepFit StepRunFit(const CRunEngine& e, steprun::Form form, float requested,
                            float minPointTime);
// The LVDT run's samples, one each Sample Interval over Run Time (the procedure holds them to
// half its buffer); 0 where that is less than one.
int LvdtSamples(float runTime, float interval);
// Impedance - potential: E stepped by Incr E toward Final E; true when that step ends the run
// (Final E equal to Init E, or E past Final E), E then not to be applied.
bool StepImpedancePotential(const CRunEngine& e, float& E);

// The square wave generator: its wave ends after its cycles at a frequency above 0.
bool SquareWaveEnds(const CRunEngine& e);

} // namespace readingplan
