// Series 16: one channel, 32 techniques with sonication and the square-wave generator, the 1-2-5
// scale from 0.1 A/V with its ten chronocoulometry entries.
#include "series/SeriesFile.h"

namespace {

// The sonication timer within the timer of the current's state.
Rule SonicationTimer()
{
    // The set limits the rule to SONIC, since other techniques may use the same step times for
    // their own purposes. The function captures nothing and corrects the parameters in place
    // instead of rejecting them.
    return Custom("sonication within its timer", {TECH_SONIC}, [](SeriesParams& p, RuleContext&) {
        // The mapping is crossed: state 0 is bounded by step time 1 and state 1 by step time 0.
        // Any other state gives -1, which means no bound.
        const int limit = p.m_nBiasDCIndex == 0 ? 1 : p.m_nBiasDCIndex == 1 ? 0 : -1;
        // The test for -1 must come first, as it keeps the array from being read before its start.
        // The time is only ever lowered: in state 0, with step time 1 at 2 and step time 2 at 5,
        // the latter becomes 2, while a value of 1 would stay.
        if (limit >= 0 && p.m_fStepTime[2] > p.m_fStepTime[limit])
            p.m_fStepTime[2] = p.m_fStepTime[limit];
    });
}

} // namespace

// Fills the descriptor in the order head, scale, dialog cases, validation. Options that cost time
// are guarded by rules on the cases themselves, whereas the limits that hold for the series as a
// whole come from the plan. The sonication rule is the one addition that the plan does not
// provide.
SeriesDescriptor BuildSeries16()
{
    const TechSet any = TechSet::All();
    // Shared by CA and i-t, before and after the dialog. An interval of 0.005 keeps auxiliary
    // recording, since the limit is slightly lower, and 0.002 clears it. CP carries its own, ten
    // times shorter limit.
    const RulePlan auxBelow = {ClearIfBelow(any, F_m_bAuxRecording, F_m_fSampleInterval, 0.004999)};
    // Goes into the i-t case, which puts its bindings together here; the dialogs taken whole from
    // dlg bring their own.
    const Bindings sens = {bind::Sens(1)};

    SeriesDescriptor d = SeriesHead(16, 116, plans::MicroampDefaults, 1);
    using sensscale::Steps;
    // WithCc takes the finished current scale and adds the chronocoulometry entries to it. The
    // step pattern is given twice because the scale and the added entries each have their own;
    // changing one does not change the other.
    d.scale1 = sensscale::WithCc(
        sensscale::NextEntry(Steps::OneTwoFive, -1, 34, sensscale::Bottom::KeptBelow),
        Steps::OneTwoFive);
    // clang-format off
    d.cases = {
        Case({TECH_CV}, 522,
             dlg::CvSweep(Late(Fields({F_m_bAutoSens, F_m_bAuxRecording, F_m_bScanCompleteCycles, F_m_bHighResAdc}))))
            .Before(plans::SweepAuxRules(0.500001))
            .After(Plus(plans::SweepAuxRules(0.500001),
                        {ClearIfAbove(any, F_m_bHighResAdc, F_m_fScanRate, 0.500001), CyclesFromSegments()})),
        Case({TECH_LSV}, 523,
             dlg::LsvSweep(Late(Fields({F_m_bAutoSens, F_m_bAuxRecording, F_m_bHighResAdc, F_m_bOcpAsCenter}))))
            .Before(plans::SweepAuxRules(0.025001))
            .After(Plus(plans::SweepAuxRules(0.025001), {ClearIfAbove(any, F_m_bHighResAdc, F_m_fScanRate, 0.200001)})),
        Case({TECH_SCV}, 342, dlg::Scv342()).After({CyclesFromSegments()}),
        Case({TECH_TAFEL}, 386, dlg::Tafel386()).After({CyclesFromSegments()}),
        Case({TECH_CA}, 526, dlg::Ca632())
            .Before(auxBelow)
            .After(Plus(auxBelow, {CyclesFromSegments()})),
        Case({TECH_CC}, 513, dlg::Cc334()).After({CyclesFromSegments()}),
        Case({TECH_DPV}, 148, dlg::Dpv148()),
        Case({TECH_NPV}, 173, dlg::Npv173()),
        Case({TECH_SWV}, 250, dlg::Swv250()),
        Case({TECH_ACV}, 543, dlg::Shacv529()),
        Case({TECH_SHACV}, 529, dlg::Shacv529()),
        Case({TECH_IT}, 519,
             Join({Fields({F_m_fInitE, F_m_fRunTime, F_m_fSampleInterval, F_m_fQuietTime}),
                   {bind::Scales().As({"m_nScalesIndex"})}, sens, Late(Fields({F_m_bAuxRecording, F_m_bHighResAdc}))}))
            .Before(auxBelow)
            .After(Plus(auxBelow, {StepIntervalFromInterval(),
                                   ClearIfBelow(any, F_m_bHighResAdc, F_m_fStepSampleInterval, 0.001999)})),
        Case({TECH_BE}, 136,
             Join({{F(F_m_fInitE), F(F_m_fSampleInterval).As({"m_fStorageInterval"})},
                   Fields({F_m_fEndCurrentRatio, F_m_fPreelecE, F_m_fPreelecTime})})),
        Case({TECH_HMV}, 155, dlg::Hmv155()),
        Case({TECH_IMP}, 525, dlg::Imp525()),
        Case({TECH_CP}, 530, dlg::Cp530())
            .Before({ClearIfBelow(any, F_m_bAuxRecording, F_m_fSampleInterval, 0.00049999)})
            .After({ClearIfBelow(any, F_m_bAuxRecording, F_m_fSampleInterval, 0.0004999), CyclesFromSegments()}),
        Case({TECH_PSA}, 517, dlg::Psa517()).Before({Absolute(any, F_m_fCathodicCurrent)}),
        Case({TECH_IMPT}, 544, dlg::Impt544()),
        Case({TECH_DPA}, 194, dlg::Dpa194()).After({CyclesFromSegments()}),
        Case({TECH_TPA}, 217, dlg::Tpa217()).After({CyclesFromSegments()}),
        Case({TECH_DDPA}, 191, dlg::Ddpa191()).After({CyclesFromSegments()}),
        Case({TECH_CPCR}, 186, dlg::Cpcr186()),
        Case({TECH_DNPV}, 193, dlg::Dnpv193()),
        Case({TECH_OCPT}, 446, dlg::Ocpt446()),
        Case({TECH_SSF}, 343, dlg::Ssf343()),
        Case({TECH_IMPE}, 545, dlg::Impe545()),
        Case({TECH_STEP}, 536, dlg::Step536()),
        Case({TECH_SSTEP}, 439, dlg::Sstep439()),
        Case({TECH_ISTEP}, 512, dlg::Istep512(true)),
        Case({TECH_IPAD}, 515, dlg::Ipad515(true)),
        Case({TECH_SWG}, 587, dlg::Swg587()),
        Case({TECH_SONIC}, 666, dlg::Sonic666()),
    };
    // clang-format on
    plans::SingleChannelPlan plan;
    // The plan adds no rule of its own for CP, so what happens to auxiliary recording there rests
    // on the rules around the CP dialog above.
    plan.cp = plans::CpRule::None;
    plan.ftAmplitudeCap = true;
    // Switches off the plan's run time rule for IMPT, which is otherwise left at its default.
    plan.imptRunTime = false;
    // An empty set, so neither ACV nor SHACV is named for the 1-2-5 frequency rule.
    plan.acOneTwoFive = {};
    d.validation = plans::SingleChannel(plan);
    // Must follow the assignment above, which replaces the whole list and would drop a rule pushed
    // earlier. The rule lands at the end, behind those of the plan.
    d.validation.push_back(SonicationTimer());
    return d;
}
