// Series 10: one channel, 29 techniques with quartz crystal microbalance recording on five of
// them, 34 sensitivities in 1-2-5 steps, every adjustment silent.
#include "series/SeriesFile.h"

SeriesDescriptor BuildSeries10()
{
    const RulePlan sweepOptions = {
        ClearIfAbove(TechSet::All(), F_m_bAutoSens, F_m_fScanRate, 0.010001),
        ClearIfAbove(TechSet::All(), F_m_bQcmOn, F_m_fScanRate, 1.001)};
    auto qcmBelow = [](double limit) {
        return RulePlan{ClearIfBelow(TechSet::All(), F_m_bQcmOn, F_m_fSampleInterval, limit)};
    };

    SeriesDescriptor d = SeriesHead(10, 110, plans::SingleChannelDefaults, 1);
    d.scale1 =
        sensscale::NextEntry(sensscale::Steps::OneTwoFive, -1, 34, sensscale::Bottom::KeptBelow);
    // clang-format off
    d.cases = {
        Case({TECH_CV}, 363,
             Join({Fields({F_m_fInitE, F_m_fHighE, F_m_fLowE, F_m_fScanRate}), {Int(F_m_fSegments)},
                   Fields({F_m_fSampleInterval, F_m_fQuietTime}), {bind::Sens(1), Int(F_m_fInitPolarity)},
                   Late(Fields({F_m_bAutoSens, F_m_bQcmOn, F_m_bScanCompleteCycles}))}))
            .Before(sweepOptions)
            .After(Plus(sweepOptions, {CyclesFromSegments()})),
        Case({TECH_LSV}, 362,
             Join({Fields({F_m_fInitE, F_m_fFinalE, F_m_fScanRate, F_m_fSampleInterval, F_m_fQuietTime}),
                   {bind::Sens(1)}, Late(Fields({F_m_bAutoSens, F_m_bQcmOn}))}))
            .Before(sweepOptions)
            .After(sweepOptions),
        Case({TECH_SCV}, 342, dlg::Scv342()).After({CyclesFromSegments()}),
        Case({TECH_TAFEL}, 252,
             Join({Fields({F_m_fInitE, F_m_fFinalE}), {Int(F_m_fSegments).As({"m_nSegments"})},
                   {F(F_m_fPreelecTime).As({"m_fHoldTimeAtFinalE"})}, Fields({F_m_fScanRate, F_m_fQuietTime})}))
            .After({CyclesFromSegments()}),
        Case({TECH_CA}, 365,
             Join({Fields({F_m_fInitE, F_m_fHighE, F_m_fLowE}), {Int(F_m_fSegments)},
                   Fields({F_m_fSampleInterval, F_m_fPulseWidth, F_m_fQuietTime}),
                   {bind::Sens(1), Int(F_m_fInitPolarity)}, Late(Fields({F_m_bQcmOn}))}))
            .Before(qcmBelow(0.001001))
            .After(Plus(qcmBelow(0.001001), {CyclesFromSegments()})),
        Case({TECH_CC}, 334, dlg::Cc334()).After({CyclesFromSegments()}),
        Case({TECH_DPV}, 148, dlg::Dpv148()),
        Case({TECH_NPV}, 173, dlg::Npv173()),
        Case({TECH_SWV}, 250, dlg::Swv250()),
        Case({TECH_ACV}, 134, dlg::Acv134()),
        Case({TECH_SHACV}, 237, dlg::Shacv237()),
        Case({TECH_IT}, 364,
             Join({Fields({F_m_fInitE, F_m_fRunTime, F_m_fSampleInterval, F_m_fQuietTime}),
                   {bind::Scales(), bind::Sens(1)}, Late(Fields({F_m_bQcmOn}))}))
            .Before(qcmBelow(0.001001))
            .After(Plus(qcmBelow(0.001001), {StepIntervalFromInterval()})),
        Case({TECH_BE}, 136,
             Fields({F_m_fInitE, F_m_fSampleInterval, F_m_fEndCurrentRatio, F_m_fPreelecE, F_m_fPreelecTime})),
        Case({TECH_HMV}, 155, dlg::Hmv155()),
        Case({TECH_IMP}, 336, dlg::Imp336()),
        Case({TECH_CP}, 377,
             Join({Fields({F_m_fCathodicCurrent, F_m_fAnodicCurrent, F_m_fHighE, F_m_fLowE}),
                   {F(F_m_fStepTime, 0, 2), Int(F_m_fInitPolarity), Int(F_m_fSegments)},
                   Fields({F_m_fSampleInterval, F_m_nSwitchPriority}), Late(Fields({F_m_bQcmOn}))}))
            .Before(qcmBelow(0.00499999))
            .After(Plus(qcmBelow(0.00499999), {CyclesFromSegments()})),
        Case({TECH_PSA}, 225, dlg::Psa225()),
        Case({TECH_IMPT}, 133, dlg::Impt133()),
        Case({TECH_DPA}, 194, dlg::Dpa194()).After({CyclesFromSegments()}),
        Case({TECH_TPA}, 217, dlg::Tpa217()).After({CyclesFromSegments()}),
        Case({TECH_DDPA}, 191, dlg::Ddpa191()).After({CyclesFromSegments()}),
        Case({TECH_CPCR}, 186, dlg::Cpcr186()),
        Case({TECH_DNPV}, 193, dlg::Dnpv193()),
        Case({TECH_OCPT}, 341, Fields({F_m_fRunTime, F_m_fHighE, F_m_fLowE})),
        Case({TECH_SSF}, 343, dlg::Ssf343()),
        Case({TECH_IMPE}, 352, dlg::Impe352()),
        Case({TECH_STEP}, 361,
             dlg::Step361()),
        Case({TECH_QCM}, 376, dlg::Qcm376()).After({SetValue(TechSet::All(), F_m_bQcmOn, 1)}),
        Case({TECH_ISTEP}, 512, dlg::Istep512(false)),
    };
    // clang-format on
    plans::SingleChannelPlan plan;
    plan.sweepInterval = plans::SweepInterval::Grid;
    plan.specialSteps = false;
    plan.acOneTwoFive = {TECH_SHACV};
    d.validation = plans::SingleChannel(plan);
    return d;
}
