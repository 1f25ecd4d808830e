// The scale and the sweep, step and pulse dialogs that the one-channel coulomb series (13, 17)
// share: the decade scale with its coulomb entries and the same fourteen dialogs from cyclic
// voltammetry to i-t.
#include "document/TechniqueId.h"
#include "series/SeriesDialogs.h"
#include "series/SeriesPlans.h"

using namespace blocks;
using namespace rules;
using bind::F;
using bind::Int;

namespace plans {

RulePlan SweepAuxRules(double auxAbove)
{
    const TechSet any = TechSet::All();
    return {ClearIfRatioAbove(any, F_m_bAutoSens, F_m_fScanRate, F_m_fSampleInterval, 10.001),
            ClearIfAbove(any, F_m_bAuxRecording, F_m_fScanRate, auxAbove),
            RaiseIfSet(any, F_m_bAuxRecording, F_m_fSampleInterval, 0.001f)};
}

SensScale CoulombDecadeScale()
{
    using sensscale::Steps;
    return sensscale::WithCc(
        sensscale::NextEntry(Steps::Decades, -1, 12, sensscale::Bottom::KeptBelow), Steps::Decades);
}

std::vector<DialogCase> CoulombSweepCases()
{
    const TechSet any = TechSet::All();
    // Auxiliary recording needs a sample interval of 5 ms or more.
    const RulePlan auxBelow = {ClearIfBelow(any, F_m_bAuxRecording, F_m_fSampleInterval, 0.004999)};
    return {
        Case({TECH_CV}, 635,
             Join({Fields({F_m_fInitE, F_m_fHighE, F_m_fLowE, F_m_fFinalE, F_m_fScanRate}),
                   {Int(F_m_fSegments).As({"m_nSegments"})},
                   Fields({F_m_fSampleInterval, F_m_fQuietTime}),
                   {bind::Sens(1), Int(F_m_fInitPolarity).As({"m_nPolarityIndex"})},
                   Late(Fields({F_m_bAutoSens, F_m_bAuxRecording, F_m_bFinalEEnabled}))}))
            .Before(SweepAuxRules(0.2500001))
            .After(Plus({CyclesFromSegments()}, SweepAuxRules(0.2500001))),
        Case({TECH_LSV}, 646,
             Join({Fields({F_m_fInitE, F_m_fFinalE, F_m_fScanRate, F_m_fSampleInterval,
                           F_m_fQuietTime}),
                   {bind::Sens(1)},
                   Late(Fields({F_m_bAutoSens, F_m_bAuxRecording, F_m_bOcpAsCenter}))}))
            .Before(SweepAuxRules(0.25001))
            .After(SweepAuxRules(0.25001)),
        Case({TECH_SCV}, 649, dlg::Scv342()).After({CyclesFromSegments()}),
        Case({TECH_TAFEL}, 654, dlg::Tafel386()).After({CyclesFromSegments()}),
        Case({TECH_CA}, 632, dlg::Ca632())
            .Before(auxBelow)
            .After(Plus({CyclesFromSegments()}, auxBelow)),
        Case({TECH_CC}, 633, dlg::Cc334()).After({CyclesFromSegments()}),
        Case({TECH_DPV}, 640, dlg::Dpv148()),
        Case({TECH_NPV}, 648, dlg::Npv173()),
        Case({TECH_SWV}, 652, dlg::Swv250()),
        Case({TECH_ACV}, 631, dlg::Shacv529()),
        Case({TECH_SHACV}, 650, dlg::Shacv529()),
        Case({TECH_IT}, 644,
             Join({Fields({F_m_fInitE, F_m_fRunTime, F_m_fSampleInterval, F_m_fQuietTime}),
                   {bind::Scales().As({"m_nScalesIndex"}), bind::Sens(1)},
                   Late({F(F_m_bAuxRecording).As({"m_bSeriesOption"})})}))
            .Before(auxBelow)
            .After(Plus(auxBelow, {StepIntervalFromInterval()})),
    };
}

} // namespace plans
