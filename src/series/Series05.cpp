// Series 05: one channel, 31 techniques on the live dialogs (cyclic voltammetry,
// chronopotentiometry and impedance on their own), the scale from 0.2 A/V that the dialogs are
// told to list, every adjustment silent.
#include "series/SeriesFile.h"

namespace {

// Builds a single-channel descriptor from shared dialog field lists, a generated scale and option
// rules that run around the dialogs. Listed adds a selector so that a dialog shows the same values
// the scale holds; if the scale changes, that list must change with it. Option rules run before a
// dialog so it opens with consistent flags, and again afterwards because the user's entries can
// break the conditions. The general checks then come from the shared live plan.
SensScale Scale()
{
    // The first value is entered without a threshold, because the loop supplies it: each pass adds
    // an entry together with the threshold above it. That leaves the thresholds one short until
    // the line after the loop.
    std::vector<std::string> values = {"2e-1"};
    std::vector<std::string> thresholds;
    using sensscale::Steps;
    // Eleven decades, 1e-2 to 1e-12, make twelve values with the leading 0.2.
    for (const sensscale::Decimal& d : sensscale::Sequence(Steps::Decades, -2, 11)) {
        values.push_back(sensscale::Text(d));
        // The first pass gives 1.001e-2, the border between 0.2 and 0.01. A value of 0.02
        // therefore takes 0.2 A/V here, where the half-decade border of series 03 gives 0.01.
        thresholds.push_back(sensscale::Text(d, ".001"));
    }
    // The bottom threshold under 1e-12. It makes twelve of each, as KeptBelow requires, and a
    // value at or below it changes nothing.
    thresholds.push_back("1.001e-13");
    return sensscale::FromText(values, thresholds, sensscale::Bottom::KeptBelow);
}

// The dialog lists this series' twelve values (1 for the sweep-step dialog: any nonzero).
Bindings Listed(Bindings list, int selector = 2)
{
    // The list comes in by value, so the caller's bindings are not changed by the addition.
    list.push_back(bind::Constant("m_nSensList", selector));
    return list;
}

RulePlan SweepOptions(double auxAbove)
{
    // The order matters: recording is cleared above auxAbove first, and only if it is still set is
    // the interval raised to 0.001 s. Otherwise a fast sweep would have its interval raised for a
    // recording that is then switched off. The ratio rule sees the interval before that raise, and
    // the run after the dialog judges it again.
    return {ClearIfRatioAbove(TechSet::All(), F_m_bAutoSens, F_m_fScanRate, F_m_fSampleInterval,
                              10.001),
            ClearIfAbove(TechSet::All(), F_m_bAuxRecording, F_m_fScanRate, auxAbove),
            RaiseIfSet(TechSet::All(), F_m_bAuxRecording, F_m_fSampleInterval, 0.001f)};
}

} // namespace

SeriesDescriptor BuildSeries05()
{
    const Rule auxByInterval =
        ClearIfBelow(TechSet::All(), F_m_bAuxRecording, F_m_fSampleInterval, 0.004999);
    // One step rate above 0.2001 among the six is enough to clear recording, and so is a run time
    // below 0.004999. The test values leave room for 0.2 and 0.005 themselves.
    const RulePlan ssfOptions = {
        ClearIfAnyAbove(TechSet::All(), F_m_bAuxRecording, {F_m_fStepRate, 0, 6}, 0.2001),
        ClearIfBelow(TechSet::All(), F_m_bAuxRecording, F_m_fRunTime, 0.004999)};

    // The start values come from the live set, matching the live plan used for validation at the
    // end.
    SeriesDescriptor d = SeriesHead(5, 105, plans::LiveDefaults, 1);
    d.scale1 = Scale();
    // clang-format off
    d.cases = {
        Case({TECH_CV}, 721,
             Listed(Late(Join({Fields({F_m_fInitE, F_m_fHighE, F_m_fLowE, F_m_fFinalE, F_m_fScanRate}),
                               {Int(F_m_fSegments)}, Fields({F_m_fSampleInterval, F_m_fQuietTime}),
                               {bind::Sens(1), Int(F_m_fInitPolarity)},
                               Fields({F_m_bAutoSens, F_m_bFinalEEnabled, F_m_bAuxRecording})}))))
            .Before(SweepOptions(0.2500001))
            .After(Plus({CyclesFromSegments()}, SweepOptions(0.2500001))),
        Case({TECH_LSV}, 646,
             Listed(Late(Join({Fields({F_m_fInitE, F_m_fFinalE, F_m_fScanRate, F_m_fSampleInterval, F_m_fQuietTime}),
                               {bind::Sens(1)}, Fields({F_m_bAutoSens, F_m_bAuxRecording, F_m_bOcpAsCenter})}))))
            .Before(SweepOptions(0.25001))
            .After(SweepOptions(0.25001)),
        Case({TECH_SCV}, 649, Listed(dlg::Scv342())).After({CyclesFromSegments()}),
        Case({TECH_TAFEL}, 654, Listed(dlg::Tafel386())).After({CyclesFromSegments()}),
        Case({TECH_CA}, 632, Listed(dlg::Ca632()))
            .Before({auxByInterval})
            .After({CyclesFromSegments(), auxByInterval}),
        Case({TECH_CC}, 633, Listed(dlg::Cc334())).After({CyclesFromSegments()}),
        Case({TECH_DPV}, 640, Listed(dlg::Dpv148())),
        Case({TECH_NPV}, 648, Listed(dlg::Npv173())),
        Case({TECH_SWV}, 652, Listed(dlg::Swv250())),
        Case({TECH_ACV}, 631, Listed(dlg::Shacv529())),
        Case({TECH_SHACV}, 650, Listed(dlg::Shacv529())),
        Case({TECH_IT}, 644,
             Listed(Late(Join({Fields({F_m_fInitE, F_m_fRunTime, F_m_fSampleInterval, F_m_fQuietTime}),
                               {bind::Scales(), bind::Sens(1)}, Fields({F_m_bAuxRecording})}))))
            .Before({auxByInterval})
            .After({auxByInterval, StepIntervalFromInterval()}),
        Case({TECH_BE}, 725, Listed(dlg::Be725())),
        Case({TECH_HMV}, 641, Listed(dlg::Hmv155())),
        Case({TECH_IMP}, 664, dlg::Imp664()),
        Case({TECH_CP}, 760, dlg::Cp760())
            .Before({ClearIfBelow(TechSet::All(), F_m_bAuxRecording, F_m_fSampleInterval, 0.00049999)})
            .After({CyclesFromSegments(),
                    ClearIfBelow(TechSet::All(), F_m_bAuxRecording, F_m_fSampleInterval, 0.0004999)}),
        Case({TECH_PSA}, 517, dlg::Psa517())
            .Before({Absolute(TechSet::All(), F_m_fCathodicCurrent)}),
        Case({TECH_IMPT}, 643, dlg::Impt643(4, 0)),
        Case({TECH_DPA}, 639, Listed(dlg::Dpa194())).After({CyclesFromSegments()}),
        Case({TECH_TPA}, 655, Listed(dlg::Tpa217())).After({CyclesFromSegments()}),
        Case({TECH_DDPA}, 637, Listed(dlg::Ddpa191())).After({CyclesFromSegments()}),
        Case({TECH_CPCR}, 712, dlg::Cpcr186()),
        Case({TECH_DNPV}, 638, Listed(dlg::Dnpv193())),
        Case({TECH_OCPT}, 832, dlg::Ocpt446()),
        Case({TECH_SSF}, 343, Listed(Late(Join({dlg::Ssf343(), Fields({F_m_bAuxRecording})})), 1))
            .Before(ssfOptions)
            .After(ssfOptions),
        Case({TECH_IMPE}, 642, dlg::Impe642(4, 0)),
        Case({TECH_STEP}, 651, Listed(dlg::Step536())),
        Case({TECH_ISTEP}, 714, dlg::Istep512(true)),
        Case({TECH_IPAD}, 656, Listed(dlg::Ipad656())),
        Case({TECH_ECN}, 667, Listed(dlg::Noise667())),
        Case({TECH_SMPL}, 728, dlg::Smpl728()),
    };
    // clang-format on
    d.validation = plans::SingleChannel(plans::LivePlan());
    // Only scale1 is filled and no warning texts are added. A rule that should report a change
    // would need both a message number and an entry in d.warnings.
    return d;
}
