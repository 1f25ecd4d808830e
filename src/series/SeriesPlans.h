#pragma once
// The validation plan of the single-channel series, whose steps are the same in kind and differ
// in a few choices: potentials to 1 mV, the quiet time, the limits, the grids and the pulse
// timing. A series names its choices; the plan lists the rules in their order.
#include "document/TechniqueId.h"
#include "series/SeriesDescriptor.h"

namespace plans {

enum class CvLimits { MoveOut, FinalE, FinalEByOrder };
enum class Decades { None, Standard, Wide };
enum class SweepInterval { Ladder, Grid };
enum class CpRule { None, SegmentTimes, AuxClearsHolds, AuxOrTimeClearsHolds };

struct SingleChannelPlan {
    std::vector<FieldRange> potentials = {{F_m_fInitE}, {F_m_fHighE}, {F_m_fLowE}, {F_m_fFinalE}};
    CvLimits cvLimits = CvLimits::MoveOut;
    CpRule cp = CpRule::SegmentTimes;
    SweepInterval sweepInterval = SweepInterval::Ladder;
    TechSet runTime = {TECH_IT};
    bool impedance = true; // the impedance and impedance-time rules
    Decades frequencyDecades = Decades::Standard;
    bool ftAmplitudeCap = false; // FT impedance at most 2.25 V
    float imptShortest = 5;      // s, above 10 Hz
    FieldRange imptCycles{F_m_fCyclesBelow10Hz};
    bool imptRunTime = true;
    bool specialSteps = true;
    rules::PulseFit pulseFit = rules::PulseFit::CutPulse; // DPV and NPV
    bool doublePulse = true;                              // DNPV pulse timing
    TechSet acOneTwoFive = {TECH_ACV, TECH_SHACV};
    bool acRaiseBelowOne = false;
};

RulePlan SingleChannel(const SingleChannelPlan& plan);
// The plan with more rules right after the limits (before the grids).
RulePlan SingleChannel(const SingleChannelPlan& plan, const RulePlan& afterLimits);

// The live-dialog series (05, 12): Final E, auxiliary recording clears the holds, run-time
// rules on i-t and OCPT, a 2 s impedance-time interval from the 1 - 10 Hz cycles.
SingleChannelPlan LivePlan();
// Their constructor: the shared values, the simulation on, 4096 points, ten impedance bands.
void LiveDefaults(SeriesParams& p);

// The constructor of the single-channel series 03, 04 and 10: the shared values, one segment,
// index 15 and a value of 2.0 A/V that the first OK replaces.
void SingleChannelDefaults(SeriesParams& p);
// The same with 1e-6 A/V as the first value (series 11, 14, 15, 16, 20 and 21).
void MicroampDefaults(SeriesParams& p);

// The sweep rules the one-channel series 13, 15, 16 and 17 share: automatic sensitivity cleared
// above 10 samples a second, auxiliary recording cleared above the scan rate auxAbove and its
// sample interval raised to 1 mV.
RulePlan SweepAuxRules(double auxAbove);

// The one-channel coulomb series (13, 17): the decade scale with its coulomb entries, and the
// dialogs from cyclic voltammetry to i-t that they share.
SensScale CoulombDecadeScale();
std::vector<DialogCase> CoulombSweepCases();

} // namespace plans
