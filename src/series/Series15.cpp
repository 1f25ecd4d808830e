// Series 15: one channel, 30 techniques with IPAD and special steps, the 1-2-5 scale from
// 0.1 A/V, auxiliary recording and the high-resolution converter held to slow sweeps.
#include "series/SeriesFile.h"

// Builds the descriptor of a one-channel series in which several recording options depend on the
// speed of the measurement. The limits are prepared as small rule lists, attached to the dialog
// cases that offer the options, and in most of those cases run both before and after the dialog.
// Rules that derive a value, such as CyclesFromSegments, are added just to the lists that run
// afterwards, when the edited values are there. A nearly default SingleChannelPlan supplies the
// validation.
SeriesDescriptor BuildSeries15()
{
    const TechSet any = TechSet::All();
    // Clears the high-resolution flag for rates above 0.2; the small excess in the limit keeps 0.2
    // itself allowed. The CV and LSV cases add it after the dialog, behind the auxiliary rules.
    const Rule slowAdc = ClearIfAbove(any, F_m_bHighResAdc, F_m_fScanRate, 0.200001);
    // For CA and i-t: an interval under 0.01 clears auxiliary recording. The limit lies a little
    // below 0.01 so that an interval of 0.01 stored slightly low as a float still passes.
    const RulePlan stepAux = {ClearIfBelow(any, F_m_bAuxRecording, F_m_fSampleInterval, 0.009999)};
    // CP tolerates intervals half as long as the step techniques do: 0.005 keeps auxiliary
    // recording here but clears it under stepAux.
    const RulePlan cpAux = {ClearIfBelow(any, F_m_bAuxRecording, F_m_fSampleInterval, 0.004999)};
    // Used by the i-t case, whose bindings are listed field by field; the 1 selects the first
    // channel.
    const Bindings sens = {bind::Sens(1)};

    // MicroampDefaults is passed as a function, so the starting values are those of the shared
    // plan and there is no local Defaults to keep in step with the scale.
    SeriesDescriptor d = SeriesHead(15, 115, plans::MicroampDefaults, 1);
    // Starts at 10^-1 = 0.1 A/V and goes in 1-2-5 steps. The default sensitivity index set by
    // MicroampDefaults refers to a position on this scale, so the two have to be changed together.
    d.scale1 =
        sensscale::NextEntry(sensscale::Steps::OneTwoFive, -1, 34, sensscale::Bottom::KeptBelow);
    // clang-format off
    d.cases = {
        Case({TECH_CV}, 345,
             dlg::CvSweep(Late(Fields({F_m_bAutoSens, F_m_bAuxRecording, F_m_bScanCompleteCycles, F_m_bHighResAdc}))))
            .Before(plans::SweepAuxRules(0.5000001))
            .After(Plus(plans::SweepAuxRules(0.500001), {slowAdc, CyclesFromSegments()})),
        Case({TECH_LSV}, 346,
             dlg::LsvSweep(Late(Fields({F_m_bAutoSens, F_m_bAuxRecording, F_m_bHighResAdc, F_m_bOcpAsCenter}))))
            .Before(plans::SweepAuxRules(0.025001))
            .After(Plus(plans::SweepAuxRules(0.025001), {slowAdc})),
        Case({TECH_SCV}, 342, dlg::Scv342()).After({CyclesFromSegments()}),
        Case({TECH_TAFEL}, 386, dlg::Tafel386()).After({CyclesFromSegments()}),
        Case({TECH_CA}, 333, dlg::Ca632())
            .Before(stepAux)
            .After(Plus(stepAux, {CyclesFromSegments()})),
        Case({TECH_CC}, 334, dlg::Cc334()).After({CyclesFromSegments()}),
        Case({TECH_DPV}, 148, dlg::Dpv148()),
        Case({TECH_NPV}, 173, dlg::Npv173()),
        Case({TECH_DNPV}, 193, dlg::Dnpv193()),
        Case({TECH_SWV}, 250, dlg::Swv250()),
        Case({TECH_ACV}, 134, dlg::Acv134()),
        Case({TECH_SHACV}, 237, dlg::Shacv237()),
        Case({TECH_IT}, 335,
             Join({Fields({F_m_fInitE, F_m_fRunTime, F_m_fSampleInterval, F_m_fQuietTime}),
                   {bind::Scales().As({"m_nScalesIndex"})}, sens, Late(Fields({F_m_bAuxRecording}))}))
            .Before(stepAux)
            .After(Plus(stepAux, {StepIntervalFromInterval()})),
        Case({TECH_DPA}, 194, dlg::Dpa194()).After({CyclesFromSegments()}),
        Case({TECH_DDPA}, 191, dlg::Ddpa191()).After({CyclesFromSegments()}),
        Case({TECH_TPA}, 217, dlg::Tpa217()).After({CyclesFromSegments()}),
        Case({TECH_IPAD}, 515, dlg::Ipad515(false)),
        Case({TECH_BE}, 136,
             Join({{F(F_m_fInitE), F(F_m_fSampleInterval).As({"m_fStorageInterval"})},
                   Fields({F_m_fEndCurrentRatio, F_m_fPreelecE, F_m_fPreelecTime})})),
        Case({TECH_HMV}, 155, dlg::Hmv155()),
        Case({TECH_SSF}, 343, dlg::Ssf343()),
        Case({TECH_STEP}, 361,
             dlg::Step361()),
        Case({TECH_SSTEP}, 439, dlg::Sstep439()),
        Case({TECH_IMP}, 336, dlg::Imp336()),
        Case({TECH_IMPT}, 133, dlg::Impt133()),
        Case({TECH_IMPE}, 352, dlg::Impe352()),
        Case({TECH_CP}, 447,
             Join({Fields({F_m_fCathodicCurrent, F_m_fAnodicCurrent, F_m_fHighE, F_m_fLowE}),
                   {F(F_m_fStepTime, 0, 2).As({"m_fCathodicTime", "m_fAnodicTime"}),
                    Int(F_m_fInitPolarity).As({"m_nPolarityIndex"}), Int(F_m_fSegments).As({"m_nSegments"}),
                    F(F_m_fSampleInterval).As({"m_fStorageInterval"}), F(F_m_nSwitchPriority).As({"m_nPriority"})},
                   Late(Fields({F_m_bAuxRecording}))}))
            .Before(cpAux)
            .After(Plus(cpAux, {CyclesFromSegments()})),
        Case({TECH_ISTEP}, 512, dlg::Istep512(false)),
        Case({TECH_CPCR}, 186, dlg::Cpcr186()),
        Case({TECH_PSA}, 225,
             Join({Fields({F_m_fDepositionE, F_m_fFinalE, F_m_fDepositionTime}),
                   Late(Fields({F_m_fCathodicCurrent, F_m_fQuietTime}))}))
            .Before({Absolute(any, F_m_fCathodicCurrent)}),
        Case({TECH_OCPT}, 446, dlg::Ocpt446()),
    };
    // clang-format on
    plans::SingleChannelPlan plan;
    // Replaces the plan's default set, so the 1-2-5 frequency rule names SHACV and leaves ACV out,
    // although both techniques have a dialog here.
    plan.acOneTwoFive = {TECH_SHACV};
    // The other plan fields, among them specialSteps, keep their defaults; the SSTEP case above
    // relies on no switch being set here.
    d.validation = plans::SingleChannel(plan);
    return d;
}
