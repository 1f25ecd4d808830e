// Series 20: two channels, the second electrode in eleven dialogs (CV and LSV with its three
// modes), the 1-2-5 scale from 0.1 A/V with coulomb ranges on channel 1.
#include "series/SeriesFile.h"

namespace {

// Builds the descriptor of a two-channel series that still draws its validation from the
// single-channel plan, with one rule for the second electrode passed in besides. The second
// electrode comes in three binding lists of different extent, and each dialog is joined with the
// one that fits it. SweepAfter holds the rules that CV and LSV share after their dialogs. Defaults
// takes the shared microamp values and then changes the index of channel 2, so the order of its
// two steps matters.
void Defaults(SeriesParams& p)
{
    plans::MicroampDefaults(p);
    p.m_nSensIndex[1] = 0;
}

// CV and LSV call this for their rules after the dialog, so a limit changed here applies to both.
// What concerns one of them alone is added in its case, as CV does with CyclesFromSegments.
RulePlan SweepAfter()
{
    // The high-resolution flag is subject to two separate limits: 0.5 on the scan rate in general,
    // and a lower one of 0.32 in the rule that involves the second electrode.
    return Plus(SweepOptions(10.001, 0.500001),
                {ClearIfAbove(TechSet::All(), F_m_bHighResAdc, F_m_fScanRate, 0.500001),
                 HighResWithElectrode2(0.3200001)});
}

} // namespace

// Sets the head, both scales, the cases and then the validation. The rules around the dialogs look
// after options that depend on the entered rate or interval; the plan and the exclusion rule look
// after the rest.
SeriesDescriptor BuildSeries20()
{
    const TechSet any = TechSet::All();
    const Bindings sens = {bind::Sens(1)};
    // Used by i-t alone, which binds m_bE2On and m_bI2On itself and needs just the potential part
    // from here; joining electrode2 instead would risk binding the switch a second time.
    const Bindings potential2 = SecondPotential();
    // The plain form, for SCV, CA and the DPV, NPV and SWV dialogs.
    const Bindings electrode2 = SecondElectrode();
    // The form with the modes, for the CV and LSV sweeps.
    const Bindings modes2 = SecondElectrodeModes();
    // For CA and i-t, before and after the dialog: an interval under 0.005 clears auxiliary
    // recording, and 0.005 itself still passes.
    const RulePlan auxBelow = {ClearIfBelow(any, F_m_bAuxRecording, F_m_fSampleInterval, 0.004999)};

    SeriesDescriptor d = SeriesHead(20, 120, Defaults, 2);
    using sensscale::Steps;
    // Channel 2 is set first because the scale of channel 1 is built from it. With the two lines
    // exchanged, WithCc would extend a scale that has not been filled yet.
    d.scale2 = sensscale::NextEntry(Steps::OneTwoFive, -1, 34, sensscale::Bottom::KeptBelow);
    // Channel 1 is the scale of channel 2 with the coulomb entries added, so a change to the line
    // above reaches both channels, while the added entries stay off channel 2.
    d.scale1 = sensscale::WithCc(d.scale2, Steps::OneTwoFive);
    // clang-format off
    d.cases = {
        Case({TECH_CV}, 520,
             dlg::CvSweep(Late(Join({Fields({F_m_bAutoSens, F_m_bAuxRecording, F_m_bScanCompleteCycles, F_m_bHighResAdc}),
                                     modes2}))))
            .Before(SweepOptions(5.001, 0.500001))
            .After(Plus(SweepAfter(), {CyclesFromSegments()})),
        Case({TECH_LSV}, 524,
             dlg::LsvSweep(Late(Join({Fields({F_m_bAutoSens, F_m_bAuxRecording, F_m_bHighResAdc, F_m_bOcpAsCenter}), modes2}))))
            .Before(SweepOptions(5.001, 0.025001))
            .After(SweepAfter()),
        Case({TECH_SCV}, 532, Join({dlg::Scv342(), electrode2})).After({CyclesFromSegments()}),
        Case({TECH_TAFEL}, 386, dlg::Tafel386()).After({CyclesFromSegments()}),
        Case({TECH_CA}, 527, dlg::CaSteps(Late(Join({Fields({F_m_bAuxRecording}), electrode2}))))
            .Before(auxBelow)
            .After(Plus(auxBelow, {CyclesFromSegments()})),
        Case({TECH_CC}, 513, dlg::Cc334()).After({CyclesFromSegments()}),
        Case({TECH_DPV}, 531, Join({dlg::Dpv148(), electrode2})),
        Case({TECH_NPV}, 533, Join({dlg::Npv173(), electrode2})),
        Case({TECH_DNPV}, 193, dlg::Dnpv193()),
        Case({TECH_SWV}, 535, Join({dlg::Swv250(), electrode2})),
        Case({TECH_ACV}, 543, dlg::Shacv529()),
        Case({TECH_SHACV}, 529, dlg::Shacv529()),
        Case({TECH_IT}, 528,
             Join({Fields({F_m_fInitE, F_m_fRunTime, F_m_fSampleInterval, F_m_fQuietTime}),
                   {bind::Scales().As({"m_nScalesIndex"})}, sens,
                   Late(Join({Fields({F_m_bAuxRecording, F_m_bHighResAdc, F_m_bE2On, F_m_bI2On}), potential2}))}))
            .Before(auxBelow)
            .After(Plus(auxBelow,
                        {StepIntervalFromInterval(),
                         ClearIfBelow(any, F_m_bHighResAdc, F_m_fStepSampleInterval, 0.001999),
                         HighResWithSecondCurrent()})),
        Case({TECH_BE}, 136,
             Join({{F(F_m_fInitE), F(F_m_fSampleInterval).As({"m_fStorageInterval"})},
                   Fields({F_m_fEndCurrentRatio, F_m_fPreelecE, F_m_fPreelecTime})})),
        Case({TECH_HMV}, 155, dlg::Hmv155()),
        Case({TECH_IMP}, 525, dlg::Imp525()),
        Case({TECH_CP}, 530, dlg::Cp530())
            .Before({ClearIfBelow(any, F_m_bAuxRecording, F_m_fSampleInterval, 0.00049999)})
            .After({CyclesFromSegments(), ClearIfBelow(any, F_m_bAuxRecording, F_m_fSampleInterval, 0.0004999)}),
        Case({TECH_PSA}, 517, dlg::Psa517()).Before({Absolute(any, F_m_fCathodicCurrent)}),
        Case({TECH_IMPT}, 544, dlg::Impt544()),
        Case({TECH_DPA}, 194, dlg::Dpa194()).After({CyclesFromSegments()}),
        Case({TECH_TPA}, 217, dlg::Tpa217()).After({CyclesFromSegments()}),
        Case({TECH_DDPA}, 191, dlg::Ddpa191()).After({CyclesFromSegments()}),
        Case({TECH_IPAD}, 515, dlg::Ipad515(false)),
        Case({TECH_CPCR}, 186, dlg::Cpcr186()),
        Case({TECH_OCPT}, 446, dlg::Ocpt446()),
        Case({TECH_SSF}, 343, dlg::Ssf343()),
        Case({TECH_IMPE}, 545, dlg::Impe545()),
        Case({TECH_STEP}, 536, dlg::Step536()),
        Case({TECH_SSTEP}, 439, dlg::Sstep439()),
        Case({TECH_ISTEP}, 512, dlg::Istep512(true)),
        Case({TECH_SWG}, 587, dlg::Swg587()),
    };
    // clang-format on
    plans::SingleChannelPlan plan;
    // CP gets no rule from the plan; its auxiliary recording is handled by the rules on the CP
    // case above.
    plan.cp = plans::CpRule::None;
    plan.imptRunTime = false;
    // Empties the set of techniques for the 1-2-5 frequency rule, so ACV and SHACV are not named
    // for it.
    plan.acOneTwoFive = {};
    // The plan knows one channel, so the rule on what the second electrode excludes is handed over
    // as an extra.
    d.validation = plans::SingleChannel(plan, {SecondElectrodeExclusions(true)});
    return d;
}
