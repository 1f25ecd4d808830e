/*
 * Builds the ordered rule list that validates a single-channel record, and fills such records with
 * starting values. SingleChannel turns the choices in a SingleChannelPlan into rules but runs none
 * of them. Position in the list matters, because the rules hand results to each other through the
 * record: rounding comes first, then limits, then grids, then the timing that compares gridded
 * values. The defaults functions are layered, each writing over what a more general one has set.
 */
#include "series/SeriesPlans.h"

#include "document/TechniqueId.h"

using namespace rules;

namespace plans {

RulePlan SingleChannel(const SingleChannelPlan& plan) { return SingleChannel(plan, {}); }

RulePlan SingleChannel(const SingleChannelPlan& plan, const RulePlan& afterLimits)
{
    // Rounding leads so that the limit rules compare whole millivolts: limits of 0.5001 and 0.4999
    // both become 0.5 and then count as equal.
    RulePlan out = {Millivolts(plan.potentials), QuietTimeTenths()};
    if (plan.cvLimits == CvLimits::MoveOut) {
        out.push_back(LimitsFollowInit({TECH_CV, TECH_CA}));
    } else {
        out.push_back(
            CvFinalE({TECH_CV}, F_m_fCycles, true, plan.cvLimits == CvLimits::FinalEByOrder));
        out.push_back(CaEqualLimits({TECH_CA}));
    }
    out.push_back(SwapLimits({TECH_CP, TECH_CPCR, TECH_OCPT, TECH_ISTEP}));
    if (plan.cp == CpRule::SegmentTimes) out.push_back(SegmentTimesHoldInterval({TECH_CP}, 0.5f));
    else if (plan.cp != CpRule::None) {
        const bool byTime = plan.cp == CpRule::AuxOrTimeClearsHolds;
        out.push_back(
            Custom("no potential hold", {TECH_CP}, [byTime](SeriesParams& p, RuleContext&) {
                // m_nSwitchPriority counts only under AuxOrTimeClearsHolds. That choice is
                // captured by value because the rule may outlive the plan reference.
                if (p.m_bAuxRecording || (byTime && p.m_nSwitchPriority == 1))
                    p.m_fStepTime[2] = p.m_fStepTime[3] = 0;
            }));
    }
    // The six excluded techniques got their limits above. The complement also matches ids outside
    // 0..63, so an unknown technique takes its limits from Init and Final E.
    out.push_back(LimitsFromFinal(
        TechSet::Except({TECH_CV, TECH_CA, TECH_CP, TECH_CPCR, TECH_OCPT, TECH_ISTEP})));
    out.insert(out.end(), afterLimits.begin(), afterLimits.end());

    if (plan.sweepInterval == SweepInterval::Ladder)
        out.push_back(SweepIntervalLadder({TECH_CV, TECH_LSV}, F_m_fSampleInterval));
    else out.push_back(Grid({TECH_CV, TECH_LSV}, {F_m_fSampleInterval}, 0.001f, 0.49f));
    out.push_back(StaircaseIncrement({TECH_SCV}, F_m_fIncrE));
    out.push_back(Grid({TECH_SCV}, {F_m_fPulsePeriod}, 0.001f));
    out.push_back(PulseWidthCascade({TECH_CA, TECH_CC}, F_m_fPulseWidth));
    const TechSet pulses = {TECH_DPV, TECH_NPV, TECH_SWV, TECH_DNPV};
    for (SeriesField f : {F_m_fIncrE, F_m_fPulseWidth, F_m_fPulseWidth2, F_m_fPulsePeriod})
        out.push_back(Grid(pulses, {f}, 0.001f));
    out.push_back(Grid({TECH_ACV, TECH_SHACV, TECH_HMV, TECH_TPA}, {F_m_fIncrE}, 0.001f));
    out.push_back(RunTimeHoldsInterval(plan.runTime));
    out.push_back(Grid({TECH_BE}, {F_m_fSampleInterval}, 0.01f, 0.49f));
    out.push_back(Whole({TECH_BE}, F_m_fPreelecTime, 0.49f));
    out.push_back(AtMostField({TECH_HMV}, F_m_fAmplitude, F_m_fRotationRate));
    if (plan.impedance) {
        // Must precede the decades, which expect High above Low. With both at 50 Hz, High becomes
        // 500 here, then the standard decades give High 1000 and Low 10.
        out.push_back(FrequenciesInOrder({TECH_IMP}));
        if (plan.frequencyDecades != Decades::None)
            out.push_back(FrequencyDecades({TECH_IMP}, plan.frequencyDecades == Decades::Wide));
        out.push_back(ImpedanceTimeInterval({TECH_IMPT}, plan.imptShortest, plan.imptCycles,
                                            plan.imptRunTime));
    }
    out.push_back(TriplePulsePolarity({TECH_TPA}));
    if (plan.specialSteps) out.push_back(SpecialSteps({TECH_SSTEP}));

    out.push_back(StaircaseSampleWidth({TECH_SCV}));
    out.push_back(PulseTiming({TECH_DPV, TECH_NPV}, plan.pulseFit));
    if (plan.doublePulse) out.push_back(DoublePulseTiming({TECH_DNPV}));
    // An empty set, as in LivePlan, still adds the rule, but it then applies to no technique.
    out.push_back(AcFrequencyOneTwoFive(plan.acOneTwoFive, plan.acRaiseBelowOne));
    if (plan.ftAmplitudeCap)
        out.push_back(
            Custom("FT impedance amplitude", {TECH_IMP}, [](SeriesParams& p, RuleContext&) {
                if (p.m_bImpFtMode && double(p.m_fAmplitude) > 2.25) p.m_fAmplitude = 2.25f;
            }));
    return out;
}

SingleChannelPlan LivePlan()
{
    SingleChannelPlan plan;
    plan.cvLimits = CvLimits::FinalE;
    plan.cp = CpRule::AuxClearsHolds;
    plan.runTime = {TECH_IT, TECH_OCPT};
    plan.frequencyDecades = Decades::None;
    plan.imptShortest = 2;
    // The 4 is the first element, not a count: element 4 of the band cycles, which LiveDefaults
    // sets to 10. At 5 Hz that asks for an interval of 10 / 5 = 2 s.
    plan.imptCycles = {F_m_fBandCycles, 4};
    plan.imptRunTime = false;
    plan.acOneTwoFive = {};
    return plan;
}

void LiveDefaults(SeriesParams& p)
{
    SharedDefaults(p);
    p.m_bSimulation = 1;
    p.m_nPoints = 4096;
    const float bands[] = {1, 1, 1, 1, 10, 5, 2, 1, 1, 1};
    for (int i = 0; i < 10; ++i) p.m_fBandCycles[i] = bands[i];
    for (int32_t& points : p.m_nBandPointsIndex) points = 1;
}

void MicroampDefaults(SeriesParams& p)
{
    SingleChannelDefaults(p);
    // Has to follow SingleChannelDefaults, which writes 2.0 to the same element; the index stays
    // at 15.
    p.m_fSensitivity[0] = 1e-6f;
}

void SingleChannelDefaults(SeriesParams& p)
{
    SharedDefaults(p);
    p.m_fCycles = 1;
    p.m_fSegments = 1;
    p.m_nSensIndex[0] = 15;
    p.m_fSensitivity[0] = 2.0f;
    const float bands[] = {5, 2, 1, 1};
    for (int i = 0; i < 4; ++i) p.m_fBandCycles[i] = bands[i];
}

} // namespace plans
