// Series 03: one channel, 24 techniques with one dialog each, a scale from 0.2 A/V, every
// adjustment silent.
#include "series/SeriesFile.h"

// Builds a single-channel descriptor in which the option rules are tied to the dialogs and the
// general checks come from a shared plan. For CV the sweep options run before the dialog, so it
// opens with consistent flags, and again after it, because the user may have changed the rate or
// interval; LSV repeats only the automatic sensitivity rule. Their order counts: auxiliary
// recording is cleared for fast sweeps first, and only if it is still set is the interval raised
// to 0.001 s.
SeriesDescriptor BuildSeries03()
{
    // Automatic sensitivity and auxiliary recording against the sweep, once before and once after.
    // clang-format off
    const RulePlan sweepOptions = {
        ClearIfRatioAbove(TechSet::All(), F_m_bAutoSens, F_m_fScanRate, F_m_fSampleInterval, 10.001),
        ClearIfAbove(TechSet::All(), F_m_bAuxRecording, F_m_fScanRate, 0.025001),
        RaiseIfSet(TechSet::All(), F_m_bAuxRecording, F_m_fSampleInterval, 0.001f),
    };
    // clang-format on
    const Rule autoSens = sweepOptions[0];

    // The local autoSens just above is taken from sweepOptions by position, so the ratio rule must
    // stay first in that list or LSV would get a different rule. As an example of that rule, 0.02
    // V/s with 0.001 s gives 20, above 10.001, and automatic sensitivity is cleared. On the scale,
    // 0.06 lies above 5.001e-2 and takes 0.2 A/V, while 0.05 lies below it and takes 0.01. At or
    // below 5.001e-12 nothing changes.
    SeriesDescriptor d = SeriesHead(3, 103, plans::SingleChannelDefaults, 1);
    // 0.2 A/V, then decades from 1e-2 down to 1e-11, each with the half-decade threshold.
    d.scale1 = sensscale::FromText(
        {"2e-1", "1e-2", "1e-3", "1e-4", "1e-5", "1e-6", "1e-7", "1e-8", "1e-9", "1e-10", "1e-11"},
        {"5.001e-2", "5.001e-3", "5.001e-4", "5.001e-5", "5.001e-6", "5.001e-7", "5.001e-8",
         "5.001e-9", "5.001e-10", "5.001e-11", "5.001e-12"},
        sensscale::Bottom::KeptBelow);
    // clang-format off
    d.cases = {
        Case({TECH_CV}, 452,
             Join({Fields({F_m_fInitE, F_m_fHighE, F_m_fLowE, F_m_fScanRate}), {Int(F_m_fSegments)},
                   Fields({F_m_fSampleInterval, F_m_fQuietTime}), {bind::Sens(1), Int(F_m_fInitPolarity)},
                   Late(Fields({F_m_bAutoSens, F_m_bScanCompleteCycles}))}))
            .Before(sweepOptions)
            .After(Plus(sweepOptions, {CyclesFromSegments()})),
        Case({TECH_LSV}, 461,
             Join({Fields({F_m_fInitE, F_m_fFinalE, F_m_fScanRate, F_m_fSampleInterval, F_m_fQuietTime}),
                   {bind::Sens(1)}, Late(Fields({F_m_bAutoSens})), Fields({F_m_bOcpAsCenter})}))
            .Before({autoSens})
            .After({autoSens}),
        Case({TECH_SCV}, 464, dlg::Scv342()).After({CyclesFromSegments()}),
        Case({TECH_TAFEL}, 467, dlg::Tafel386()).After({CyclesFromSegments()}),
        Case({TECH_CA}, 453,
             Join({Fields({F_m_fInitE, F_m_fHighE, F_m_fLowE}), {Int(F_m_fSegments)},
                   Fields({F_m_fSampleInterval, F_m_fPulseWidth, F_m_fQuietTime}),
                   {bind::Sens(1), Int(F_m_fInitPolarity)}}))
            .After({CyclesFromSegments()}),
        Case({TECH_CC}, 455, dlg::Cc334()).After({CyclesFromSegments()}),
        Case({TECH_DPV}, 459, dlg::Dpv148()),
        Case({TECH_NPV}, 462, dlg::Npv173()),
        Case({TECH_SWV}, 466, dlg::Swv250()),
        Case({TECH_ACV}, 134, dlg::Acv134()),
        Case({TECH_SHACV}, 237, dlg::Shacv237()),
        Case({TECH_IT}, 460,
             Join({Fields({F_m_fInitE, F_m_fRunTime, F_m_fSampleInterval, F_m_fQuietTime}),
                   {bind::Scales(), bind::Sens(1)}}))
            .After({StepIntervalFromInterval()}),
        Case({TECH_BE}, 454,
             Fields({F_m_fInitE, F_m_fSampleInterval, F_m_fEndCurrentRatio, F_m_fPreelecE, F_m_fPreelecTime})),
        Case({TECH_CP}, 469,
             Join({Fields({F_m_fCathodicCurrent, F_m_fAnodicCurrent, F_m_fHighE, F_m_fLowE}),
                   {F(F_m_fStepTime, 0, 2), Int(F_m_fInitPolarity), Int(F_m_fSegments)},
                   Fields({F_m_fSampleInterval, F_m_nSwitchPriority})}))
            .After({CyclesFromSegments()}),
        Case({TECH_PSA}, 472,
             Join({Fields({F_m_fDepositionE, F_m_fFinalE, F_m_fDepositionTime}), Late(Fields({F_m_fCathodicCurrent})),
                   Fields({F_m_fSampleInterval, F_m_fQuietTime})}))
            .Before({Absolute(TechSet::All(), F_m_fCathodicCurrent)}),
        Case({TECH_DPA}, 457, dlg::Dpa194()).After({CyclesFromSegments()}),
        Case({TECH_TPA}, 468, dlg::Tpa217()).After({CyclesFromSegments()}),
        Case({TECH_DDPA}, 456, dlg::Ddpa191()).After({CyclesFromSegments()}),
        Case({TECH_CPCR}, 470, dlg::Cpcr186()),
        Case({TECH_DNPV}, 458, dlg::Dnpv193()),
        Case({TECH_OCPT}, 463, dlg::Ocpt446()),
        Case({TECH_SSF}, 343, dlg::Ssf343()),
        Case({TECH_STEP}, 465,
             dlg::Step361()),
        Case({TECH_ISTEP}, 512, dlg::Istep512(false)),
    };
    // clang-format on
    d.validation = plans::SingleChannel({});
    // The empty plan above accepts the shared single-channel checks with their default settings; a
    // check that should differ for this series belongs in that argument. Only scale1 is filled, as
    // there is one channel, and no warning texts are added, so a rule given a message number here
    // would also need an entry in d.warnings. In PSA the cathodic current is made positive before
    // the dialog, which therefore shows its magnitude.
    return d;
}
