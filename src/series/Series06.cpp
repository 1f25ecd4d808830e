// Series 06: two channels on one decade scale, a second dialog with the second electrode for
// eight techniques, step potentials rounded with the others, the period grown to the pulse.
#include "series/SeriesFile.h"

namespace {

// The pulse period grows to twice the pulse, the sampling width stays inside the pulse.
Rule PulseInsidePeriod()
{
    return Custom("pulse inside its period", {TECH_DPV, TECH_NPV},
                  [](SeriesParams& p, RuleContext&) {
                      // A pulse of 0.05 s with a period of 0.08 s gets a period of 0.1 s. The
                      // pulse is never shortened, and a period of exactly twice the pulse stays.
                      if (double(p.m_fPulsePeriod) < 2.0 * p.m_fPulseWidth)
                          p.m_fPulsePeriod = float(2.0 * p.m_fPulseWidth);
                      // Equality counts as too wide: with a 0.05 s pulse, a sampling width of 0.05
                      // or 0.06 s becomes 0.025 s.
                      if (p.m_fPulseWidth <= p.m_fSampleWidth)
                          p.m_fSampleWidth = float(double(p.m_fPulseWidth) / 2);
                      // Catches a width that is shorter than the pulse but leaves less than 0.1 ms
                      // of it: 0.04995 s in a 0.05 s pulse becomes 0.0499 s. It comes after the
                      // halving so that it also checks that result.
                      if (double(p.m_fPulseWidth) - 0.0001 < double(p.m_fSampleWidth))
                          p.m_fSampleWidth = float(double(p.m_fPulseWidth) - 0.0001);
                  });
}

} // namespace

// Assembles the two-channel descriptor. The validation order carries several dependencies:
// potentials are rounded to millivolts before the limits are derived or swapped, and pulse width
// and period are put on their 0.1 ms grids before PulseInsidePeriod compares them. Running that
// rule earlier would let the grids shift the pair again afterwards.
SeriesDescriptor BuildSeries06()
{
    // The second electrode's potential is stored in element 1 of the step potentials and only
    // appears to the dialog as m_fE2Potential. It is therefore rounded along with the steps in
    // validation. DPA, TPA and DDPA use that element for a real step, so giving them this second
    // dialog would make the two overwrite each other.
    const Bindings electrode2 = {F(F_m_bE2On), F(F_m_bE2Scan),
                                 F(F_m_fStepE, 1).As({"m_fE2Potential"}), bind::Sens(2)};
    const Bindings sens = {bind::Sens(1)};
    // Shared by DPA, TPA and DDPA, so a field added here appears in those three dialogs.
    const Bindings pulseTimes = Fields({F_m_fRunTime, F_m_fQuietTime});

    // The shared start values are used directly, without local overrides. IT has its own
    // second-electrode list, with F_m_bI2On in place of the scan flag.
    SeriesDescriptor d = SeriesHead(6, 106, SharedDefaults, 2);
    // Ten decades from 1e-3 to 1e-12, with thresholds from 5.001e-4 to 5.001e-13. A value of 2e-12
    // is below 5.001e-12 but above the last threshold, so it takes 1e-12.
    d.scale1 = d.scale2 = sensscale::HalfDecade(-3, 10, sensscale::Bottom::KeptBelow);
    // clang-format off
    d.cases = {
        Case({TECH_CV}, 481,
             Join({Fields({F_m_fInitE, F_m_fHighE, F_m_fLowE, F_m_fScanRate}), {Int(F_m_fSegments)},
                   Fields({F_m_fSampleInterval, F_m_fQuietTime}), sens, {Int(F_m_fInitPolarity)},
                   Fields({F_m_bScanCompleteCycles})}))
            .WithSecond(480, electrode2)
            .After({CyclesFromSegments()}),
        Case({TECH_LSV}, 482,
             Join({Fields({F_m_fInitE, F_m_fFinalE, F_m_fScanRate, F_m_fSampleInterval, F_m_fQuietTime}), sens}))
            .WithSecond(483, electrode2),
        Case({TECH_CA}, 478,
             Join({Fields({F_m_fInitE, F_m_fHighE, F_m_fLowE}), {Int(F_m_fSegments)},
                   Fields({F_m_fSampleInterval, F_m_fPulseWidth, F_m_fQuietTime}), sens, {Int(F_m_fInitPolarity)}}))
            .WithSecond(479, electrode2)
            .After({CyclesFromSegments()}),
        Case({TECH_CC}, 486, dlg::Cc334()).After({CyclesFromSegments()}),
        Case({TECH_DPV}, 487, dlg::Dpv148()).WithSecond(488, electrode2),
        Case({TECH_NPV}, 489, dlg::Npv173()).WithSecond(490, electrode2),
        Case({TECH_SWV}, 491, dlg::Swv250()).WithSecond(492, electrode2),
        Case({TECH_IT}, 484,
             Join({Fields({F_m_fInitE, F_m_fSampleInterval, F_m_fRunTime, F_m_fQuietTime}), sens, {bind::Scales()}}))
            .WithSecond(485, {F(F_m_bE2On), F(F_m_bI2On), F(F_m_fStepE, 1).As({"m_fE2Potential"}), bind::Sens(2)})
            .After({StepIntervalFromInterval()}),
        Case({TECH_DPA}, 493,
             Join({Fields({F_m_fInitE}), {F(F_m_fStepE, 0, 3), F(F_m_fStepTime, 0, 3)}, pulseTimes, sens,
                   {bind::Scales()}})),
        Case({TECH_TPA}, 495,
             Join({{F(F_m_fStepE, 0, 3).As({"m_fE1", "m_fE2", "m_fE3"}),
                    F(F_m_fStepTime, 0, 3).As({"m_fDuration1", "m_fDuration2", "m_fDuration3"})},
                   Fields({F_m_fIncrE, F_m_fInitE, F_m_fFinalE}), pulseTimes, sens,
                   {bind::Scales().As({"m_nScalesIndex"})}})),
        Case({TECH_DDPA}, 494,
             Join({{F(F_m_fStepE, 0, 6), F(F_m_fStepTime, 0, 6)}, Fields({F_m_fInitE}), pulseTimes, sens,
                   {bind::Scales()}})),
        Case({TECH_DNPV}, 497,
             Join({Fields({F_m_fInitE, F_m_fFinalE, F_m_fIncrE, F_m_fAmplitude, F_m_fPulseWidth, F_m_fPulseWidth2,
                           F_m_fSampleWidth, F_m_fPulsePeriod, F_m_fQuietTime}),
                   sens}))
            .WithSecond(498, electrode2),
        Case({TECH_OCPT}, 496, dlg::Ocpt446()),
    };
    // clang-format on
    d.validation = {
        Millivolts({{F_m_fInitE}, {F_m_fHighE}, {F_m_fLowE}, {F_m_fFinalE}, {F_m_fStepE, 0, 6}}),
        QuietTimeTenths(),
        LimitsFollowInit({TECH_CV, TECH_CA}),
        SwapLimits({TECH_OCPT}),
        LimitsFromFinal(TechSet::Except({TECH_CV, TECH_CA, TECH_OCPT})),
        Grid({TECH_CV, TECH_LSV}, {F_m_fSampleInterval}, 0.001f, 0.49f),
        PulseWidthCascade({TECH_CA, TECH_CC}, F_m_fPulseWidth),
        Grid({TECH_DPV, TECH_NPV, TECH_SWV}, {F_m_fIncrE}, 0.001f),
        Grid({TECH_DPV, TECH_NPV, TECH_SWV}, {F_m_fPulseWidth}, 0.0001f),
        Grid({TECH_DPV, TECH_NPV, TECH_SWV}, {F_m_fPulsePeriod}, 0.0001f),
        GridMagnitude({TECH_TPA}, F_m_fIncrE, 0.001f),
        ZeroBelow({TECH_TPA}, {F_m_fTpaExtra, 0, 2}, 0.0099999),
        PulseInsidePeriod(),
        StaircaseSampleWidth({TECH_SCV}),
    };
    // No warning texts are set, and PulseInsidePeriod ignores its context, so its changes to
    // period and sampling width are silent.
    return d;
}
