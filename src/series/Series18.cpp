// Series 18: two channels, the second electrode in the CV, LSV, CA and i-t dialogs, decade
// scales that floor at their last entry, no rules around the dialogs.
#include "series/SeriesFile.h"

namespace {

// Builds the descriptor of a two-channel series with its validation written out rule by rule
// instead of coming from a plan. Small binding lists for the second electrode, the sensitivity and
// the listed scale are prepared first and joined to the shared dialog bindings. No rules run
// before a dialog; those that run after it derive cycles or the step interval from what was
// entered. Defaults puts the series' own values on top of SharedDefaults and therefore calls that
// first.
void Defaults(SeriesParams& p)
{
    SharedDefaults(p);
    // Both channels start at index 5, though their scales differ in length; the index has to exist
    // on the shorter scale of channel 2 as well.
    p.m_nSensIndex[0] = p.m_nSensIndex[1] = 5;
    // The dialogs that are joined with the listed binding below receive this value.
    p.m_nSensScale = 1;
}

} // namespace

// The validation list gives each technique one treatment of its potential limits: CV and CA follow
// the initial potential, OCPT swaps its limits, and the rest take them from the final potential.
// The exception set in LimitsFromFinal repeats the techniques of the other two rules, so moving a
// technique means editing both places.
SeriesDescriptor BuildSeries18()
{
    // The second potential has no field of its own here: it is kept in element 1 of m_fStepE and
    // shown to the dialog as m_fE2Potential. The millivolt rule over step potentials 0 to 5
    // therefore rounds it too. The i-t case repeats these bindings by hand, because it needs
    // m_bI2On between them.
    const Bindings electrode2 = {F(F_m_bE2On), F(F_m_fStepE, 1).As({"m_fE2Potential"}),
                                 bind::Sens(2)};
    // Channel 1, for the SCV and i-t cases, whose bindings are listed field by field.
    const Bindings sens = {bind::Sens(1)};
    // Joined behind the bindings of SCV, the pulse and AC techniques, HMV, IMPT and STEP.
    const Bindings listed = {bind::In(F_m_nSensScale)};
    // Used for the three grid rules on increment, pulse width and period. PulseTiming names DPV
    // and NPV alone, so SWV gets the grids but not that timing rule.
    const TechSet pulses = {TECH_DPV, TECH_NPV, TECH_SWV};

    SeriesDescriptor d = SeriesHead(18, 118, Defaults, 2);
    // Floor differs from the KeptBelow ending of the 1-2-5 series: a sensitivity beyond the scale
    // ends at the last entry.
    d.scale1 = sensscale::HalfDecade(-1, 12, sensscale::Bottom::Floor);
    // Same start and steps as channel 1 but fewer entries, 7 against 12, so an index that is valid
    // for channel 1 need not be valid here.
    d.scale2 = sensscale::HalfDecade(-1, 7, sensscale::Bottom::Floor);
    // clang-format off
    d.cases = {
        Case({TECH_CV}, 187,
             dlg::CvSweep(Join({electrode2, Fields({F_m_bAutoSens, F_m_bScanCompleteCycles})})))
            .After({CyclesFromSegments()}),
        Case({TECH_LSV}, 204,
             dlg::LsvSweep(electrode2)),
        Case({TECH_SCV}, 212,
             Join({Fields({F_m_fInitE, F_m_fFinalE, F_m_fIncrE, F_m_fSampleWidth, F_m_fPulsePeriod, F_m_fQuietTime}),
                   sens, listed})),
        Case({TECH_TAFEL}, 252,
             Join({Fields({F_m_fInitE, F_m_fFinalE}), {Int(F_m_fSegments).As({"m_nSegments"})},
                   {F(F_m_fPreelecTime).As({"m_fHoldTimeAtFinalE"})}, Fields({F_m_fScanRate, F_m_fQuietTime})}))
            .After({CyclesFromSegments()}),
        Case({TECH_CA}, 182, dlg::CaSteps(electrode2))
            .After({CyclesFromSegments()}),
        Case({TECH_CC}, 185, dlg::Cc334()).After({CyclesFromSegments()}),
        Case({TECH_DPV}, 196, Join({dlg::Dpv148(), listed})),
        Case({TECH_NPV}, 207, Join({dlg::Npv173(), listed})),
        Case({TECH_SWV}, 214, Join({dlg::Swv250(), listed})),
        Case({TECH_ACV}, 180, Join({dlg::Acv134(), listed})),
        Case({TECH_SHACV}, 213, Join({dlg::Shacv237(), listed})),
        Case({TECH_IT}, 201,
             Join({Fields({F_m_fInitE, F_m_fSampleInterval, F_m_fRunTime, F_m_fQuietTime}), sens,
                   {F(F_m_bE2On), F(F_m_bI2On), F(F_m_fStepE, 1).As({"m_fE2Potential"}), bind::Sens(2)}}))
            .After({StepIntervalFromInterval()}),
        Case({TECH_BE}, 136,
             Join({{F(F_m_fInitE), F(F_m_fSampleInterval).As({"m_fStorageInterval"})},
                   Fields({F_m_fEndCurrentRatio, F_m_fPreelecE, F_m_fPreelecTime})})),
        Case({TECH_HMV}, 199, Join({dlg::Hmv155(), listed})),
        Case({TECH_IMP}, 156,
             Join({Fields({F_m_fInitE, F_m_fHighFreq, F_m_fLowFreq, F_m_fAmplitude, F_m_fQuietTime}),
                   {Int(F_m_fBandCycles, 0, 4)
                        .As({"m_nCyclesBand0p1To1Hz", "m_nCyclesBand0p01To0p1Hz", "m_nCyclesBand0p001To0p01Hz",
                             "m_nCyclesBandP0001ToP001Hz"}),
                    F(F_m_nBandSensIndex, 0, 9)},
                   Fields({F_m_bZeroCorrection})})),
        Case({TECH_PSA}, 210, Fields({F_m_fDepositionE, F_m_fFinalE, F_m_fDepositionTime, F_m_fQuietTime})),
        Case({TECH_IMPT}, 200, Join({dlg::Impt133(), listed})),
        Case({TECH_OCPT}, 341, Fields({F_m_fRunTime, F_m_fHighE, F_m_fLowE})),
        Case({TECH_SSF}, 343, dlg::Ssf343()),
        Case({TECH_IMPE}, 352, dlg::Impe352()),
        Case({TECH_STEP}, 361, Join({dlg::Step361(), listed})),
    };
    // clang-format on
    d.validation = {
        Millivolts({{F_m_fInitE}, {F_m_fHighE}, {F_m_fLowE}, {F_m_fFinalE}, {F_m_fStepE, 0, 6}}),
        QuietTimeTenths(),
        LimitsFollowInit({TECH_CV, TECH_CA}),
        SwapLimits({TECH_OCPT}),
        LimitsFromFinal(TechSet::Except({TECH_CV, TECH_CA, TECH_OCPT})),
        Grid({TECH_CV, TECH_LSV}, {F_m_fSampleInterval}, 0.001f, 0.49f),
        StaircaseIncrement({TECH_SCV}, F_m_fIncrE),
        Grid({TECH_SCV}, {F_m_fPulsePeriod}, 0.001f),
        PulseWidthCascade({TECH_CA, TECH_CC}, F_m_fPulseWidth),
        Grid(pulses, {F_m_fIncrE}, 0.001f),
        Grid(pulses, {F_m_fPulseWidth}, 0.001f),
        Grid(pulses, {F_m_fPulsePeriod}, 0.001f),
        Grid({TECH_ACV, TECH_SHACV}, {F_m_fIncrE}, 0.001f),
        Grid({TECH_BE}, {F_m_fSampleInterval}, 0.01f, 0.49f),
        Whole({TECH_BE}, F_m_fPreelecTime, 0.49f),
        RunTimeHoldsInterval({TECH_IT}, false),
        FrequenciesInOrder({TECH_IMP}),
        FrequencyDecades({TECH_IMP}),
        StaircaseSampleWidth({TECH_SCV}),
        PulseTiming({TECH_DPV, TECH_NPV}, PulseFit::CutPulse),
        AcFrequencyOneTwoFive({TECH_ACV, TECH_SHACV}),
    };
    return d;
}
