// Series 21: two channels on decade scales from 0.1 A/V, one dialog per technique with the
// second electrode where the technique has one, every correction silent.
#include "series/SeriesFile.h"

namespace {

// Builds the starting parameter set by taking the microamp defaults and overwriting the fields
// where this series differs. BuildSeries21 hands it to SeriesHead as a function, so nothing here
// runs while the descriptor is being built.
void Defaults(SeriesParams& p)
{
    // Has to come first: the assignments below replace values in the same parameter set, and a
    // later call could overwrite them again.
    plans::MicroampDefaults(p);
    p.m_nSensIndex[0] = 5;
    p.m_nSensIndex[1] = 0;
    p.m_fSensitivity[1] = 0;
    // Cycles per band, indexed like m_fBandCycles. Bands 0 to 3 start with no cycles, band 4 with
    // 10, band 5 with 5, and bands 7 to 9 with 1.
    const float bands[] = {0, 0, 0, 0, 10, 5, 2, 1, 1, 1};
    // The bound must match the ten entries of the table. The points index changes at band 5, not
    // where the cycles become non-zero: band 4 gets 10 cycles with index 0, band 5 gets 5 cycles
    // with index 1.
    for (int i = 0; i < 10; ++i) {
        p.m_fBandCycles[i] = bands[i];
        p.m_nBandPointsIndex[i] = i < 5 ? 0 : 1;
    }
}

} // namespace

SeriesDescriptor BuildSeries21()
{
    const TechSet any = TechSet::All();
    const Bindings sens = {bind::Sens(1)};
    const Bindings electrode2 = SecondElectrode();
    // The limit sits a little under 0.005 because the interval is a float: 0.005 is stored as
    // about 0.00499999989, which still passes, while 0.004 loses auxiliary recording. The CA and
    // i-t cases use this plan both before and after their dialogs, so a newly typed interval is
    // checked too.
    const RulePlan auxBelow = {ClearIfBelow(any, F_m_bAuxRecording, F_m_fSampleInterval, 0.004999)};
    // Auxiliary recording is dropped if one of the six step rates exceeds 0.2001 or the run time
    // is under 0.004999. Both limits leave room for float rounding, so a rate entered as 0.2 is
    // kept.
    const RulePlan ssf = {ClearIfAnyAbove(any, F_m_bAuxRecording, {F_m_fStepRate, 0, 6}, 0.2001),
                          ClearIfBelow(any, F_m_bAuxRecording, F_m_fRunTime, 0.004999)};
    // Used after both the CV and the LSV dialog. Those dialogs open under a first limit of 5.001,
    // while this plan applies 10.001 to what the user leaves behind and then adds the
    // high-resolution rule for electrode 2.
    const RulePlan sweepAfter =
        Plus(SweepOptions(10.001, 0.2500001), {HighResWithElectrode2(0.3200001)});

    SeriesDescriptor d = SeriesHead(21, 121, Defaults, 2);
    // Channel 2 is built first because the channel 1 scale is derived from it. The -1 is the power
    // of ten of the starting decade, 0.1 A/V.
    d.scale2 =
        sensscale::NextEntry(sensscale::Steps::Decades, -1, 12, sensscale::Bottom::KeptBelow);
    d.scale1 = sensscale::WithCc(d.scale2, sensscale::Steps::Decades);
    // clang-format off
    d.cases = {
        Case({TECH_CV}, 636,
             Join({Fields({F_m_fInitE, F_m_fHighE, F_m_fLowE, F_m_fFinalE, F_m_fScanRate}),
                   {Int(F_m_fSegments).As({"m_nSegments"})}, Fields({F_m_fSampleInterval, F_m_fQuietTime}), sens,
                   {Int(F_m_fInitPolarity).As({"m_nPolarityIndex"})},
                   Late(Join({Fields({F_m_bAutoSens, F_m_bAuxRecording, F_m_bFinalEEnabled}), SecondElectrodeModes()}))}))
            .Before(SweepOptions(5.001, 0.2500001))
            .After(Plus(sweepAfter, {CyclesFromSegments()})),
        Case({TECH_LSV}, 647,
             dlg::LsvSweep(Late(Join({Fields({F_m_bAutoSens, F_m_bAuxRecording, F_m_bOcpAsCenter}), SecondElectrodeModes()}))))
            .Before(SweepOptions(5.001, 0.25001))
            .After(sweepAfter),
        Case({TECH_SCV}, 658, Join({dlg::Scv342(), electrode2})).After({CyclesFromSegments()}),
        Case({TECH_TAFEL}, 654, dlg::Tafel386()).After({CyclesFromSegments()}),
        Case({TECH_CA}, 634, Join({dlg::Ca632(), Late(electrode2)}))
            .Before(auxBelow)
            .After(Plus(auxBelow, {CyclesFromSegments()})),
        Case({TECH_CC}, 633, dlg::Cc334()).After({CyclesFromSegments()}),
        Case({TECH_DPV}, 659, Join({dlg::Dpv148(), electrode2})),
        Case({TECH_NPV}, 657, Join({dlg::Npv173(), electrode2})),
        Case({TECH_DNPV}, 638, dlg::Dnpv193()),
        Case({TECH_SWV}, 653, Join({dlg::Swv250(), electrode2})),
        Case({TECH_ACV}, 631, dlg::Shacv529()),
        Case({TECH_SHACV}, 650, dlg::Shacv529()),
        Case({TECH_IT}, 645,
             Join({Fields({F_m_fInitE, F_m_fRunTime, F_m_fSampleInterval, F_m_fQuietTime}),
                   {bind::Scales().As({"m_nScalesIndex"})}, sens,
                   Late(Join({{F(F_m_bAuxRecording).As({"m_bSeriesOption"})}, Fields({F_m_bE2On, F_m_bI2On}),
                              SecondPotential()}))}))
            .Before(auxBelow)
            .After(Plus(auxBelow, {StepIntervalFromInterval(), HighResWithSecondCurrent()})),
        Case({TECH_DPA}, 639, dlg::Dpa194()).After({CyclesFromSegments()}),
        Case({TECH_DDPA}, 637, dlg::Ddpa191()).After({CyclesFromSegments()}),
        Case({TECH_TPA}, 655, dlg::Tpa217()).After({CyclesFromSegments()}),
        Case({TECH_IPAD}, 656, dlg::Ipad515(false)),
        Case({TECH_BE}, 725, dlg::Be725()),
        Case({TECH_HMV}, 641, dlg::Hmv155()),
        Case({TECH_SSF}, 343, Join({dlg::Ssf343(), Late({F(F_m_bAuxRecording).As({"m_bAuxRecOn"})})}))
            .Before(ssf)
            .After(ssf),
        Case({TECH_STEP}, 651, dlg::Step536()),
        Case({TECH_SSTEP}, 439, dlg::Sstep439()),
        Case({TECH_IMP}, 664, dlg::Imp664()),
        Case({TECH_IMPT}, 643, dlg::Impt643(4, 0)),
        Case({TECH_IMPE}, 642, dlg::Impe642(4, 0)),
        Case({TECH_CP}, 530, dlg::Cp530())
            .Before({ClearIfBelow(any, F_m_bAuxRecording, F_m_fSampleInterval, 0.00049999)})
            .After({CyclesFromSegments(), ClearIfBelow(any, F_m_bAuxRecording, F_m_fSampleInterval, 0.0004999)}),
        Case({TECH_CPCR}, 186, dlg::Cpcr186()),
        Case({TECH_ISTEP}, 512, dlg::Istep512(true)),
        Case({TECH_PSA}, 517, dlg::Psa517()).Before({Absolute(any, F_m_fCathodicCurrent)}),
        Case({TECH_ECN}, 667, dlg::Noise667()),
        Case({TECH_OCPT}, 446, dlg::Ocpt446()),
        Case({TECH_SWG}, 587, dlg::Swg587()),
    };
    // clang-format on
    plans::SingleChannelPlan plan;
    // These assignments adjust the plan before SingleChannel turns it into rules, so a new setting
    // has to be made above that call.
    plan.cvLimits = plans::CvLimits::FinalE;
    plan.cp = plans::CpRule::None;
    plan.imptCycles = {F_m_fBandCycles, 4};
    plan.imptRunTime = false;
    plan.acOneTwoFive = {};
    // The second-electrode exclusions are passed in as an extra rule beside the single-channel
    // ones. No warning texts are filled in for this series, in keeping with its silent
    // corrections.
    d.validation = plans::SingleChannel(plan, {SecondElectrodeExclusions(true)});
    return d;
}
