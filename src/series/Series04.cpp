// Series 04: one channel, 28 techniques with hydrodynamic modulation and the impedance family,
// 34 sensitivities with 0.04 A/V in third place, auxiliary recording on five techniques.
#include "series/SeriesFile.h"

namespace {

// Builds a single-channel descriptor around an irregular scale that is put together from two
// parts, a typed top and a generated remainder. Values and thresholds are kept as decimal text
// until FromText converts them together, so the two lists must stay equal in length and in step.
// The builder then attaches the sensitivity and recording rules to single cases, adds a list
// selector to shared dialogs and adjusts the shared validation plan. Start values come from
// plans::SingleChannelDefaults.
SensScale Scale()
{
    // The top seven are typed because 0.2, 0.1, 0.04, 0.01 follows no regular step.
    std::vector<std::string> values = {"2e-1", "1e-1", "4e-2", "1e-2", "5e-3", "2e-3", "1e-3"};
    // Each threshold parts the entry at its own position from the next one. A value of 0.035 is
    // not above 5.001e-2 but is above 3.001e-2, so it takes 0.04 A/V. The last, 5.001e-4, already
    // belongs to the border with 5e-4, the first entry the loop adds.
    std::vector<std::string> thresholds = {"1.001e-1", "5.001e-2", "3.001e-2", "5.001e-3",
                                           "2.001e-3", "1.001e-3", "5.001e-4"};
    using sensscale::Steps;
    // From 5e-4 on: 5, 2, 1 in each decade down to 1e-12, each over the next lower entry.
    const std::vector<sensscale::Decimal> rest = sensscale::Sequence(Steps::OneTwoFive, -3, 28);
    // Starts at 1 because rest[0] is 1e-3, which already ends the typed part. The other 27 bring
    // the scale to 34 entries.
    for (size_t i = 1; i < rest.size(); ++i) {
        values.push_back(sensscale::Text(rest[i]));
        // For 5e-4 the next entry is 2e-4, giving 2.001e-4. For the last entry, 1e-12, Next still
        // supplies 5e-13, so the bottom threshold 5.001e-13 needs no special case.
        thresholds.push_back(sensscale::Text(sensscale::Next(Steps::OneTwoFive, rest[i]), ".001"));
    }
    return sensscale::FromText(values, thresholds, sensscale::Bottom::KeptBelow);
}

} // namespace

SeriesDescriptor BuildSeries04()
{
    // The test value sits just above 0.01, so a sweep at 0.01 V/s keeps automatic sensitivity and
    // one at 0.02 loses it. CV and LSV apply this both before and after the dialog, but the
    // recording rule by scan rate only after it.
    const Rule autoSens = ClearIfAbove(TechSet::All(), F_m_bAutoSens, F_m_fScanRate, 0.010001);
    const Rule auxBySweep = ClearIfAbove(TechSet::All(), F_m_bAuxRecording, F_m_fScanRate, 0.25001);
    const Rule auxByInterval =
        ClearIfBelow(TechSet::All(), F_m_bAuxRecording, F_m_fSampleInterval, 0.004999);

    // The shared dialogs offer this series' list ("2.e-001" first) when told so.
    const Bindings ownList = {bind::Constant("m_nSensScale", 1)};

    // The selector above is joined only to dialogs taken from the shared set. CV, LSV, CA, IT and
    // BE are written out in this file and go without it. An interval of 0.001 s clears auxiliary
    // recording in CA, IT and CP, while 0.005 s keeps it.
    SeriesDescriptor d = SeriesHead(4, 104, plans::SingleChannelDefaults, 1);
    d.scale1 = Scale();
    // clang-format off
    d.cases = {
        Case({TECH_CV}, 596,
             Join({Fields({F_m_fInitE, F_m_fHighE, F_m_fLowE, F_m_fScanRate}), {Int(F_m_fSegments)},
                   Fields({F_m_fSampleInterval, F_m_fQuietTime}), {bind::Sens(1), Int(F_m_fInitPolarity)},
                   Late(Fields({F_m_bAutoSens, F_m_bScanCompleteCycles, F_m_bAuxRecording}))}))
            .Before({autoSens})
            .After({autoSens, auxBySweep, CyclesFromSegments()}),
        Case({TECH_LSV}, 597,
             Join({Fields({F_m_fInitE, F_m_fFinalE, F_m_fScanRate, F_m_fSampleInterval, F_m_fQuietTime}),
                   {bind::Sens(1)}, Late(Fields({F_m_bAutoSens, F_m_bAuxRecording, F_m_bOcpAsCenter}))}))
            .Before({autoSens})
            .After({autoSens, auxBySweep}),
        Case({TECH_SCV}, 342, Join({dlg::Scv342(), ownList})).After({CyclesFromSegments()}),
        Case({TECH_TAFEL}, 386, Join({dlg::Tafel386(), ownList})).After({CyclesFromSegments()}),
        Case({TECH_CA}, 598,
             Join({Fields({F_m_fInitE, F_m_fHighE, F_m_fLowE}), {Int(F_m_fSegments)},
                   Fields({F_m_fSampleInterval, F_m_fPulseWidth, F_m_fQuietTime}),
                   {bind::Sens(1), Int(F_m_fInitPolarity)}, Late(Fields({F_m_bAuxRecording}))}))
            .Before({auxByInterval})
            .After({auxByInterval, CyclesFromSegments()}),
        Case({TECH_CC}, 334, Join({dlg::Cc334(), ownList})).After({CyclesFromSegments()}),
        Case({TECH_DPV}, 148, Join({dlg::Dpv148(), ownList})),
        Case({TECH_NPV}, 173, Join({dlg::Npv173(), ownList})),
        Case({TECH_SWV}, 250, Join({dlg::Swv250(), ownList})),
        Case({TECH_ACV}, 543, Join({dlg::Shacv529(), ownList})),
        Case({TECH_SHACV}, 529, Join({dlg::Shacv529(), ownList})),
        Case({TECH_IT}, 599,
             Join({Fields({F_m_fInitE, F_m_fRunTime, F_m_fSampleInterval, F_m_fQuietTime}),
                   {bind::Scales(), bind::Sens(1)}, Fields({F_m_bAuxRecording})}))
            .After({StepIntervalFromInterval(), auxByInterval}),
        Case({TECH_BE}, 727,
             Join({Fields({F_m_fInitE, F_m_fSampleInterval, F_m_fEndCurrentRatio, F_m_fPreelecE, F_m_fPreelecTime}),
                   {bind::Sens(1)}, Fields({F_m_bAutoSens})})),
        Case({TECH_HMV}, 155, Join({dlg::Hmv155(), ownList})),
        Case({TECH_IMP}, 336, dlg::Imp336()),
        Case({TECH_CP}, 760, dlg::Cp760()).Before({auxByInterval}).After({auxByInterval, CyclesFromSegments()}),
        Case({TECH_PSA}, 225, dlg::Psa225()),
        Case({TECH_IMPT}, 133, dlg::Impt133()),
        Case({TECH_DPA}, 194, Join({dlg::Dpa194(), ownList})).After({CyclesFromSegments()}),
        Case({TECH_TPA}, 217, Join({dlg::Tpa217(), ownList})).After({CyclesFromSegments()}),
        Case({TECH_DDPA}, 191, Join({dlg::Ddpa191(), ownList})).After({CyclesFromSegments()}),
        Case({TECH_CPCR}, 186, dlg::Cpcr186()),
        Case({TECH_DNPV}, 193, Join({dlg::Dnpv193(), ownList})),
        Case({TECH_OCPT}, 446, dlg::Ocpt446()),
        Case({TECH_SSF}, 343, dlg::Ssf343()),
        Case({TECH_IMPE}, 352, dlg::Impe352()),
        Case({TECH_STEP}, 536, Join({dlg::Step536(), ownList})),
        Case({TECH_ISTEP}, 512, dlg::Istep512(true)),
    };
    // clang-format on
    plans::SingleChannelPlan plan;
    // The plan starts from its defaults and only the differences are set here, so a changed
    // default in the shared plan also reaches this series.
    plan.sweepInterval = plans::SweepInterval::Grid;
    plan.specialSteps = false;
    // Only SHACV is named, although ACV uses the same dialog fields.
    plan.acOneTwoFive = {TECH_SHACV};
    d.validation = plans::SingleChannel(plan);
    return d;
}
