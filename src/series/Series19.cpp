// Series 19: two channels on 1-2-5 scales, the second electrode in the CV, LSV, CA, i-t, SSF and
// STEP dialogs, the stripping dialog chosen by the instrument model.
#include "series/SeriesFile.h"

namespace {

// Builds the descriptor of a two-channel series in which the stripping dialog depends on the
// instrument model. TakesStrippingCurrent decides this from the parameters, and the same test
// serves the choice of dialog and the rule that runs before it. The other cases join shared dialog
// bindings with lists for the second electrode and the sensitivity scale. The validation is
// written out rule by rule.
constexpr int32_t kModel = 119;
// The models whose stripping analysis takes a stripping current.
constexpr int32_t kStrippingCurrentModels[] = {1191, 1192};

// Compares the model with the short list above, so a new model with a stripping current needs just
// an entry there. The series number 119 itself is not listed and gives false, while 1191 gives
// true. It is passed to SecondWhen as a function and also called directly by the PSA rule; both
// uses need the same answer, so that the current is corrected just for the models whose dialog
// shows it.
bool TakesStrippingCurrent(const SeriesParams& p)
{
    for (int32_t m : kStrippingCurrentModels)
        if (p.m_nModel == m) return true;
    return false;
}

void Defaults(SeriesParams& p)
{
    SharedDefaults(p);
    // Index 5 for both channels, written after SharedDefaults so that its values do not win.
    p.m_nSensIndex[0] = p.m_nSensIndex[1] = 5;
    // Reaches the dialogs through the listed binding. It has to suit the 1-2-5 scales set below.
    p.m_nSensScale = 2;
}

} // namespace

// Prepares the bindings and rule lists that several cases share, then fills head, scales, cases
// and validation. Where a limit depends on a value that can be edited in the dialog, the same list
// is attached before and after: the first pass gives the dialog a consistent start, the second
// checks what was entered.
SeriesDescriptor BuildSeries19()
{
    const TechSet any = TechSet::All();
    // For CV, LSV and CA. The second potential lives in element 1 of m_fStepE and appears in the
    // dialog as m_fE2Potential.
    const Bindings electrode2 = {F(F_m_bE2On), F(F_m_fStepE, 1).As({"m_fE2Potential"}),
                                 bind::Sens(2)};
    // For SSF and STEP, which store the second potential in m_fE2Potential itself and so leave
    // element 1 of m_fStepE free for a step. Exchanging the two lists would make the electrode
    // potential and a step share one value.
    const Bindings ownElectrode2 = {F(F_m_bE2On), F(F_m_fE2Potential), bind::Sens(2)};
    // Channel 1, used by the i-t case, which adds the second channel's sensitivity separately.
    const Bindings sens = {bind::Sens(1)};
    // Joined to the pulse and AC techniques, HMV and IMPT.
    const Bindings listed = {bind::In(F_m_nSensScale)};
    // Two options with different limits on the scan rate: 0.005 for automatic sensitivity and
    // 0.025 for auxiliary recording. A rate of 0.01 therefore clears the first and leaves the
    // second. The last digits of both limits keep the round value itself allowed.
    const RulePlan sweep = {ClearIfAbove(any, F_m_bAutoSens, F_m_fScanRate, 0.005001),
                            ClearIfAbove(any, F_m_bAuxRecording, F_m_fScanRate, 0.025001)};
    // For CA and i-t: an interval under 0.01 clears auxiliary recording, while 0.01 itself passes
    // because the limit is slightly lower.
    const RulePlan stepAux = {ClearIfBelow(any, F_m_bAuxRecording, F_m_fSampleInterval, 0.009999)};
    // The techniques that share the grid rules on increment, width and period; the timing rule
    // further down names DPV and NPV alone.
    const TechSet pulses = {TECH_DPV, TECH_NPV, TECH_SWV};

    SeriesDescriptor d = SeriesHead(19, kModel, Defaults, 2);
    // Both scales start at 0.1 A/V and go in 1-2-5 steps, but channel 2 is given 28 where channel
    // 1 has 34. An index near the end of the first scale is therefore not valid for the second.
    d.scale1 =
        sensscale::NextEntry(sensscale::Steps::OneTwoFive, -1, 34, sensscale::Bottom::KeptBelow);
    d.scale2 =
        sensscale::NextEntry(sensscale::Steps::OneTwoFive, -1, 28, sensscale::Bottom::KeptBelow);
    // clang-format off
    d.cases = {
        Case({TECH_CV}, 347,
             dlg::CvSweep(
                 Join({electrode2, Late(Fields({F_m_bAutoSens, F_m_bAuxRecording, F_m_bScanCompleteCycles, F_m_bHighResAdc}))})))
            .Before(sweep)
            .After(Plus(sweep, {CyclesFromSegments()})),
        Case({TECH_LSV}, 348,
             dlg::LsvSweep(Join({electrode2, Late(Fields({F_m_bAutoSens, F_m_bAuxRecording, F_m_bHighResAdc}))})))
            .Before(sweep)
            .After(sweep),
        Case({TECH_SCV}, 342, dlg::Scv342()).After({CyclesFromSegments()}),
        Case({TECH_TAFEL}, 386, dlg::Tafel386()).After({CyclesFromSegments()}),
        Case({TECH_CA}, 349, dlg::CaSteps(Join({electrode2, Late(Fields({F_m_bAuxRecording}))})))
            .Before(stepAux)
            .After(Plus(stepAux, {CyclesFromSegments()})),
        Case({TECH_CC}, 351, dlg::Cc334()).After({CyclesFromSegments()}),
        Case({TECH_DPV}, 196, Join({dlg::Dpv148(), listed})),
        Case({TECH_NPV}, 207, Join({dlg::Npv173(), listed})),
        Case({TECH_SWV}, 214, Join({dlg::Swv250(), listed})),
        Case({TECH_ACV}, 180, Join({dlg::Acv134(), listed})),
        Case({TECH_SHACV}, 213, Join({dlg::Shacv237(), listed})),
        Case({TECH_IT}, 350,
             Join({Fields({F_m_fInitE, F_m_fSampleInterval, F_m_fRunTime, F_m_fQuietTime}), sens,
                   {F(F_m_bE2On), F(F_m_bI2On), F(F_m_fStepE, 1).As({"m_fE2Potential"}),
                    bind::Scales().As({"m_nScalesIndex"}), bind::Sens(2)},
                   Late(Fields({F_m_bAuxRecording}))}))
            .Before(stepAux)
            .After(stepAux),
        Case({TECH_BE}, 136,
             Join({{F(F_m_fInitE), F(F_m_fSampleInterval).As({"m_fStorageInterval"})},
                   Fields({F_m_fEndCurrentRatio, F_m_fPreelecE, F_m_fPreelecTime})})),
        Case({TECH_HMV}, 199, Join({dlg::Hmv155(), listed})),
        Case({TECH_IMP}, 336, dlg::Imp336()),
        Case({TECH_CP}, 447,
             Join({Fields({F_m_fCathodicCurrent, F_m_fAnodicCurrent, F_m_fHighE, F_m_fLowE}),
                   {F(F_m_fStepTime, 0, 2).As({"m_fCathodicTime", "m_fAnodicTime"}),
                    Int(F_m_fInitPolarity).As({"m_nPolarityIndex"}), Int(F_m_fSegments).As({"m_nSegments"}),
                    F(F_m_fSampleInterval).As({"m_fStorageInterval"}), F(F_m_nSwitchPriority).As({"m_nPriority"}),
                    F(F_m_bAuxRecording)}}))
            .After({CyclesFromSegments()}),
        Case({TECH_PSA}, 210, Fields({F_m_fDepositionE, F_m_fFinalE, F_m_fDepositionTime, F_m_fQuietTime}))
            .WithSecond(225, Late(Fields({F_m_fCathodicCurrent})))
            .SecondWhen(TakesStrippingCurrent)
            .Before({Custom("stripping current as a magnitude", any, [](SeriesParams& p, RuleContext&) {
                // The model is tested first, so for a model without a stripping current the field
                // stays as it was, even if negative. A value of -2e-6 becomes 2e-6; zero and
                // positive values are left alone.
                if (TakesStrippingCurrent(p) && p.m_fCathodicCurrent < 0) p.m_fCathodicCurrent = -p.m_fCathodicCurrent;
            })}),
        Case({TECH_IMPT}, 200, Join({dlg::Impt133(), listed})),
        Case({TECH_DPA}, 194, dlg::Dpa194()).After({CyclesFromSegments()}),
        Case({TECH_TPA}, 217, dlg::Tpa217()).After({CyclesFromSegments()}),
        Case({TECH_DDPA}, 191, dlg::Ddpa191()).After({CyclesFromSegments()}),
        Case({TECH_CPCR}, 186, dlg::Cpcr186()),
        Case({TECH_OCPT}, 446, dlg::Ocpt446()),
        Case({TECH_SSF}, 508, Join({dlg::Ssf343(), ownElectrode2})),
        Case({TECH_IMPE}, 352, dlg::Impe352()),
        Case({TECH_STEP}, 509,
             Join({dlg::Step361(), ownElectrode2})),
        Case({TECH_ISTEP}, 512, dlg::Istep512(false)),
    };
    // CV and CA follow the initial potential, CP, CPCR, OCPT and ISTEP have their limits swapped
    // into order, and the remaining techniques take them from the final potential. The exception
    // set in LimitsFromFinal has to name exactly the techniques of the other two rules, or one of
    // them would be treated twice or not at all.
    d.validation = {
        Millivolts({{F_m_fInitE}, {F_m_fHighE}, {F_m_fLowE}, {F_m_fFinalE}, {F_m_fStepE, 0, 6}}),
        QuietTimeTenths(),
        LimitsFollowInit({TECH_CV, TECH_CA}),
        SwapLimits({TECH_CP, TECH_CPCR, TECH_OCPT, TECH_ISTEP}),
        SegmentTimesHoldInterval({TECH_CP}, 0.5f),
        LimitsFromFinal(TechSet::Except({TECH_CV, TECH_CA, TECH_CP, TECH_CPCR, TECH_OCPT, TECH_ISTEP})),
        SecondElectrodeExclusions(false),
        Grid({TECH_CV, TECH_LSV}, {F_m_fSampleInterval}, 0.001f, 0.49f),
        PulseWidthCascade({TECH_CA, TECH_CC}, F_m_fPulseWidth),
        StaircaseIncrement({TECH_SCV}, F_m_fIncrE),
        Grid({TECH_SCV}, {F_m_fPulsePeriod}, 0.001f),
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
        AcFrequencyOneTwoFive({TECH_SHACV}),
    };
    // clang-format on
    return d;
}
