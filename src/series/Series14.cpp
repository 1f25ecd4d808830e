// Series 14: one channel, 28 techniques, the 1-2-5 scale from 0.1 A/V, zero correction in
// impedance, automatic sensitivity held to slow sweeps.
#include "series/SeriesFile.h"

// Builds the descriptor of a one-channel series whose dialog cases are all spelled out here
// instead of starting from a shared list. The head and scale are set first, then the cases, and
// last a SingleChannelPlan is adjusted and turned into the validation rules. The rule on automatic
// sensitivity is made once and attached both before and after the CV and LSV dialogs, so the flag
// is tested again against the values the dialog leaves behind.
SeriesDescriptor BuildSeries14()
{
    // The limit sits just above 0.01 so that a rate of 0.01 keeps the flag in spite of rounding,
    // while 0.02 clears it.
    const RulePlan autoSens = {
        ClearIfAbove(TechSet::All(), F_m_bAutoSens, F_m_fScanRate, 0.010001)};
    // The sensitivity binding of channel 1, shared by the SCV and i-t cases, which list their
    // fields here.
    const Bindings sens = {bind::Sens(1)};

    // The last argument is the number of channels. With 1, just scale1 is filled in below; a
    // two-channel series passes 2 and sets scale2 as well.
    SeriesDescriptor d = SeriesHead(14, 114, plans::MicroampDefaults, 1);
    // The -1 is the power of ten at which the scale starts, 10^-1 = 0.1 A/V. Sensitivity indices
    // count along this scale, so a change of its start or steps changes what a stored index means.
    d.scale1 =
        sensscale::NextEntry(sensscale::Steps::OneTwoFive, -1, 34, sensscale::Bottom::KeptBelow);
    // clang-format off
    d.cases = {
        Case({TECH_CV}, 144,
             dlg::CvSweep(Late(Fields({F_m_bAutoSens, F_m_bScanCompleteCycles}))))
            .Before(autoSens)
            .After(Plus(autoSens, {CyclesFromSegments()})),
        Case({TECH_LSV}, 163,
             dlg::LsvSweep(Late(Fields({F_m_bAutoSens}))))
            .Before(autoSens)
            .After(autoSens),
        Case({TECH_SCV}, 234,
             Join({Fields({F_m_fInitE, F_m_fFinalE, F_m_fIncrE, F_m_fSampleWidth, F_m_fPulsePeriod, F_m_fQuietTime}),
                   sens})),
        Case({TECH_TAFEL}, 252,
             Join({Fields({F_m_fInitE, F_m_fFinalE}), {Int(F_m_fSegments).As({"m_nSegments"})},
                   {F(F_m_fPreelecTime).As({"m_fHoldTimeAtFinalE"})}, Fields({F_m_fScanRate, F_m_fQuietTime})}))
            .After({CyclesFromSegments()}),
        Case({TECH_CA}, 138, dlg::CaSteps({}))
            .After({CyclesFromSegments()}),
        Case({TECH_CC}, 139, dlg::Cc334()).After({CyclesFromSegments()}),
        Case({TECH_DPV}, 148, dlg::Dpv148()),
        Case({TECH_NPV}, 173, dlg::Npv173()),
        Case({TECH_DNPV}, 193, dlg::Dnpv193()),
        Case({TECH_SWV}, 250, dlg::Swv250()),
        Case({TECH_ACV}, 134, dlg::Acv134()),
        Case({TECH_SHACV}, 237, dlg::Shacv237()),
        Case({TECH_IT}, 253, Join({Fields({F_m_fInitE, F_m_fRunTime, F_m_fSampleInterval, F_m_fQuietTime}), sens}))
            .After({StepIntervalFromInterval()}),
        Case({TECH_DPA}, 194, dlg::Dpa194()).After({CyclesFromSegments()}),
        Case({TECH_DDPA}, 191, dlg::Ddpa191()).After({CyclesFromSegments()}),
        Case({TECH_TPA}, 217, dlg::Tpa217()).After({CyclesFromSegments()}),
        Case({TECH_BE}, 136,
             Join({{F(F_m_fInitE), F(F_m_fSampleInterval).As({"m_fStorageInterval"})},
                   Fields({F_m_fEndCurrentRatio, F_m_fPreelecE, F_m_fPreelecTime})})),
        Case({TECH_HMV}, 155, dlg::Hmv155()),
        Case({TECH_SSF}, 343, dlg::Ssf343()),
        Case({TECH_STEP}, 361,
             dlg::Step361()),
        Case({TECH_IMP}, 156,
             Join({Fields({F_m_fInitE, F_m_fHighFreq, F_m_fLowFreq, F_m_fAmplitude, F_m_fQuietTime}),
                   {Int(F_m_fBandCycles, 0, 4)
                        .As({"m_nCyclesBand0p1To1Hz", "m_nCyclesBand0p01To0p1Hz", "m_nCyclesBand0p001To0p01Hz",
                             "m_nCyclesBandP0001ToP001Hz"}),
                    F(F_m_nBandSensIndex, 0, 9)},
                   Fields({F_m_bZeroCorrection})})),
        Case({TECH_IMPT}, 133, dlg::Impt133()),
        Case({TECH_IMPE}, 352, dlg::Impe352()),
        Case({TECH_CP}, 150,
             Join({Fields({F_m_fCathodicCurrent, F_m_fAnodicCurrent, F_m_fHighE, F_m_fLowE}),
                   {F(F_m_fStepTime, 0, 2).As({"m_fCathodicTime", "m_fAnodicTime"}),
                    Int(F_m_fInitPolarity).As({"m_nPolarityIndex"}), Int(F_m_fSegments).As({"m_nSegments"}),
                    F(F_m_fSampleInterval).As({"m_fStorageInterval"}), F(F_m_nSwitchPriority).As({"m_nPriority"})}}))
            .After({CyclesFromSegments()}),
        Case({TECH_ISTEP}, 512, dlg::Istep512(false)),
        Case({TECH_CPCR}, 186, dlg::Cpcr186()),
        Case({TECH_PSA}, 225, dlg::Psa225()),
        Case({TECH_OCPT}, 341, Fields({F_m_fRunTime, F_m_fHighE, F_m_fLowE})),
    };
    // clang-format on
    plans::SingleChannelPlan plan;
    // Plan fields left alone keep the defaults of SingleChannelPlan, so just the departures are
    // written here. They have to be set before SingleChannel is called, since the rules are made
    // from the plan at that point.
    plan.sweepInterval = plans::SweepInterval::Grid;
    // Agrees with the case list, which has no SSTEP entry. Adding that technique means looking at
    // this switch too.
    plan.specialSteps = false;
    plan.acRaiseBelowOne = true;
    d.validation = plans::SingleChannel(plan);
    return d;
}
