/*
 * Builds the dialog cases and opening validation rules that pulse series have in common.
 * PulseSeriesCases walks a series' id list, takes each technique's bindings from CaseFor and adds
 * the series' own dialog ids, with SecondFor supplying the second dialog. CaseOf then reaches one
 * finished case inside a descriptor. Rules and warning maps are tied together by number.
 */
#include "series/SeriesTwoChannel.h"

#include "document/TechniqueId.h"
#include "series/SeriesDialogs.h"

#include <stdexcept>

using namespace blocks;
using namespace rules;
using bind::F;
using bind::Int;

namespace twochannel {
namespace {

// The returned case lacks its series' dialog ids, which PulseSeriesCases sets afterwards. One
// parameter can go by different dialog members: F_m_fSegments is m_nSegments for TECH_CV but
// m_nSteps for TECH_CA.
DialogCase CaseFor(int32_t technique)
{
    const Bindings sens = {bind::Sens(1)};
    const Bindings polarity = {Int(F_m_fInitPolarity).As({"m_nPolarityIndex"})};
    // clang-format off
    switch (technique) {
    case TECH_CV:
        return Case({TECH_CV}, 0,
                    Join({Fields({F_m_fInitE, F_m_fHighE, F_m_fLowE, F_m_fScanRate}),
                          {Int(F_m_fSegments).As({"m_nSegments"})}, Fields({F_m_fSampleInterval, F_m_fQuietTime}), sens,
                          polarity, Fields({F_m_bScanCompleteCycles})}))
            .After({CyclesFromSegments()});
    case TECH_LSV:
        return Case({TECH_LSV}, 0,
                    Join({Fields({F_m_fInitE, F_m_fFinalE, F_m_fScanRate, F_m_fSampleInterval, F_m_fQuietTime}), sens}));
    case TECH_CA:
        return Case({TECH_CA}, 0,
                    Join({Fields({F_m_fInitE, F_m_fHighE, F_m_fLowE}), {Int(F_m_fSegments).As({"m_nSteps"})},
                          Fields({F_m_fSampleInterval, F_m_fPulseWidth, F_m_fQuietTime}), sens, polarity}))
            .After({CyclesFromSegments()});
    case TECH_CC: return Case({TECH_CC}, 0, dlg::Cc334()).After({CyclesFromSegments()});
    case TECH_DPV: return Case({TECH_DPV}, 0, dlg::Dpv197());
    case TECH_NPV: return Case({TECH_NPV}, 0, dlg::Npv208());
    case TECH_SWV: return Case({TECH_SWV}, 0, dlg::Swv250());
    case TECH_IT:
        return Case({TECH_IT}, 0,
                    Join({Fields({F_m_fInitE, F_m_fSampleInterval, F_m_fRunTime, F_m_fQuietTime}), sens,
                          {bind::Scales().As({"m_nScalesIndex"})}, Fields({F_m_bExtTrigger})}))
            .After({StepIntervalFromInterval()});
    case TECH_DPA: return Case({TECH_DPA}, 0, dlg::Dpa195());
    case TECH_DDPA: return Case({TECH_DDPA}, 0, dlg::Ddpa192());
    case TECH_TPA: return Case({TECH_TPA}, 0, dlg::Tpa218());
    case TECH_BE: return Case({TECH_BE}, 0, dlg::Be181());
    case TECH_PSA: return Case({TECH_PSA}, 0, dlg::Psa211());
    case TECH_OCPT: return Case({TECH_OCPT}, 0, dlg::Ocpt341());
    default: throw std::logic_error("no shared two-channel case for this technique");
    }
    // clang-format on
}

// What the second dialog of a technique exchanges besides the shared members.
Bindings SecondFor(int32_t technique)
{
    // TECH_IT needs its own list because its second dialog exchanges F_m_fRunTime again, there as
    // m_fSamplingTime.
    if (technique != TECH_IT) return SecondElectrode();
    return Join({{F(F_m_fRunTime).As({"m_fSamplingTime"})},
                 Fields({F_m_bE2On, F_m_bI2On}),
                 SecondPotential()});
}

} // namespace

std::vector<DialogCase> PulseSeriesCases(const std::vector<DialogIds>& ids)
{
    std::vector<DialogCase> cases;
    for (const DialogIds& id : ids) {
        DialogCase c = CaseFor(id.technique);
        c.dialog = id.first;
        // With a second id of 0, SecondFor is not consulted and the case keeps a single dialog.
        if (id.second) c = c.WithSecond(id.second, SecondFor(id.technique));
        cases.push_back(c);
    }
    return cases;
}

// Returns a reference into d.cases, so edits change the descriptor itself. If two cases list the
// technique, the first wins; an unlisted technique throws.
DialogCase& CaseOf(SeriesDescriptor& d, int32_t technique)
{
    for (DialogCase& c : d.cases)
        for (int32_t t : c.techniques)
            if (t == technique) return c;
    throw std::logic_error("the series has no case for this technique");
}

RulePlan PulseSeriesHead()
{
    // The last three passes split the techniques between them: TECH_CV and TECH_CA, then
    // TECH_OCPT, then the rest. The Except list has to name those same three, or a technique would
    // get two limit rules or none.
    return {
        Millivolts({{F_m_fInitE}, {F_m_fHighE}, {F_m_fLowE}, {F_m_fFinalE}, {F_m_fStepE, 0, 6}}),
        QuietTimeTenths(),
        TwoChannelPulseLimits(0, 1),
        LimitsFollowInit({TECH_CV, TECH_CA}),
        SwapLimits({TECH_OCPT}),
        LimitsFromFinal(TechSet::Except({TECH_CV, TECH_CA, TECH_OCPT}))};
}

std::map<int, std::string> PulseWarnings()
{
    return {{0, "Minimum 0.1 sec pulse width for two channel measurement."},
            {1, "Maximum 20 Hz for two channel measurement."}};
}

void ProbeDefaults(SeriesParams& p)
{
    // Comes first so that the probe values below win over anything it sets in the same members.
    SharedDefaults(p);
    p.m_fMaxZIncr = 0.5f;
    p.m_fWithdrawDist = 50;
    p.m_fTolerance = 5;
}

std::map<int, std::string> ProbeTravelWarnings()
{
    // Keys start at 2, so this map can be joined with PulseWarnings, which uses 0 and 1, without a
    // clash.
    return {{2, "Minimum 2 points needed for X direction.\nPlease readjust distance or increment."},
            {3, "Minimum 2 points needed for Y direction.\nPlease readjust distance or increment."},
            {4, "Distance can not be zero.\nPlease readjust distance."}};
}

} // namespace twochannel
