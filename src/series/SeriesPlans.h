#pragma once
// The validation plan of the single-channel series, whose steps are the same in kind and differ
// in a few choices: potentials to 1 mV, the quiet time, the limits, the grids and the pulse
// timing. A series names its choices; the plan lists the rules in their order.
#include "document/TechniqueId.h"
#include "series/SeriesDescriptor.h"

namespace plans {

enum class CvLimits { MoveOut, FinalE };
enum class SweepInterval { Ladder, Grid };
enum class CpRule { SegmentTimes, AuxClearsHolds };

struct SingleChannelPlan {
    std::vector<FieldRange> potentials = {{F_m_fInitE}, {F_m_fHighE}, {F_m_fLowE}, {F_m_fFinalE}};
    CvLimits cvLimits = CvLimits::MoveOut;
    CpRule cp = CpRule::SegmentTimes;
    SweepInterval sweepInterval = SweepInterval::Ladder;
    TechSet runTime = {TECH_IT};
    bool frequencyDecades = true;
    float imptShortest = 5;          // s, above 10 Hz
    FieldRange imptCycles{F_m_fCyclesBelow10Hz};
    bool imptRunTime = true;
    bool specialSteps = true;
    TechSet acOneTwoFive = {TECH_ACV, TECH_SHACV};
};

RulePlan SingleChannel(const SingleChannelPlan& plan);

// The constructor of the single-channel series 03, 04 and 10: the shared values, one segment,
// index 15 and a value of 2.0 A/V that the first OK replaces.
void SingleChannelDefaults(SeriesParams& p);

} // namespace plans
