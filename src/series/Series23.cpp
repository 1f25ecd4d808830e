// Series 23: two channels on decade scales from 1e-3 A/V, ten techniques with a second dialog
// for the second electrode and the second current, the two-channel limits announced.
#include "series/SeriesFile.h"

namespace {

// What the second channel allows, with its warnings.
Rule TwoChannelLimits()
{
    // Custom limits the rule to the five listed techniques, and the switch then picks the limit
    // for each. In the sweep, CA and i-t branches auxiliary recording is settled first and the
    // limit is tested on the flags that remain.
    return Custom(
        "two-channel limits", {TECH_CV, TECH_LSV, TECH_CA, TECH_IT, TECH_SWV},
        [](SeriesParams& p, RuleContext& c) {
            // The scan rate limits the sweeps, the sample interval limits CA and i-t, and the
            // frequency limits square wave.
            switch (p.m_nTechnique) {
            case TECH_CV:
            case TECH_LSV:
                // Auxiliary recording wins over the second electrode, and silently. Clearing the
                // flags before the rate test matters: with auxiliary recording on, a sweep at 200
                // V/s keeps its rate and raises no warning.
                if (p.m_bAuxRecording) p.m_bE2On = p.m_bE2Scan = p.m_bE2DiffScan = 0;
                // One active electrode 2 mode is enough to apply the limit. A rate of 150 V/s
                // becomes 100 with code 1, while exactly 100 passes, so a second run over the
                // corrected value stays quiet.
                if ((p.m_bE2On || p.m_bE2Scan || p.m_bE2DiffScan) && p.m_fScanRate > 100.0f) {
                    p.m_fScanRate = 100;
                    c.Warn(1);
                }
                break;
            case TECH_CA:
            case TECH_IT: {
                // The two techniques keep their second switch in different fields: m_bE2Scan for
                // CA and m_bI2On for i-t. The reference lets the lines below read and clear the
                // right one without repeating the branch.
                int32_t& second = p.m_nTechnique == TECH_CA ? p.m_bE2Scan : p.m_bI2On;
                // The chained assignment writes through the reference, so the technique's own flag
                // is cleared together with m_bE2On.
                if (p.m_bAuxRecording) p.m_bE2On = second = 0;
                // The test uses a limit just under 2e-5, so the float written below passes when it
                // is checked again. An interval of 1e-5 becomes 2e-5 with code 12.
                if ((p.m_bE2On || second) && double(p.m_fSampleInterval) < 1.9999e-5) {
                    p.m_fSampleInterval = 2e-5f;
                    c.Warn(12);
                }
                break;
            }
            // Only square wave gets here, because the rule's technique set holds nothing else
            // without a case of its own. A frequency of 30000 Hz becomes 25000 with code 13.
            default:
                if ((p.m_bE2On || p.m_bE2Scan || p.m_bE2DiffScan) && p.m_fFrequency > 25000.0f) {
                    p.m_fFrequency = 25000;
                    c.Warn(13);
                }
                break;
            }
        });
}

// The i-t dialogs check the filter cutoffs and points even while their type leaves them
// unused: zeros there could never pass, so the series starts from values inside their ranges.
void Defaults(SeriesParams& p)
{
    // The shared values go in first so that the filter settings below replace them. In the other
    // order the shared defaults could put the unusable zeros back.
    SharedDefaults(p);
    p.m_fFilter[0] = p.m_fFilter[1] = 1;
    p.m_nFilter[0] = p.m_nFilter[1] = 3;
}

} // namespace

// Assembles the binding lists and rule plans that several cases share, then the case table, and
// last the validation and its warning texts.
SeriesDescriptor BuildSeries23()
{
    const TechSet any = TechSet::All();
    // Binds a fixed 0 to the dialog member m_nSensScale, with no parameter behind it. It is joined
    // into the cases whose dialogs need that member set.
    const Bindings list0 = {bind::Constant("m_nSensScale", 0)};
    const Bindings potential2 = SecondPotential();
    const Bindings electrode2 = SecondElectrode();
    const Bindings pulse2 = Join({{F(F_m_bE2On), F(F_m_bE2Scan).As({"m_bPulse"})}, potential2});
    // Shared by the second CV and second LSV dialogs, so a change here reaches both.
    const Bindings modes2 = SecondElectrodeModes();
    // The limit lies just below 0.005 so that a float 0.005 keeps auxiliary recording. CA and i-t
    // apply it before and after their dialogs.
    const RulePlan auxBelow = {ClearIfBelow(any, F_m_bAuxRecording, F_m_fSampleInterval, 0.004999)};
    const RulePlan ssf = {ClearIfAnyAbove(any, F_m_bAuxRecording, {F_m_fStepRate, 0, 6}, 0.2001),
                          ClearIfBelow(any, F_m_bAuxRecording, F_m_fRunTime, 0.004999)};
    // Fields uses the parameter names as they are, while Int with As converts: the segment count
    // and initial polarity are float parameters, but the dialog holds them as integers under other
    // names.
    const Bindings cvFields =
        Join({Fields({F_m_fInitE, F_m_fHighE, F_m_fLowE, F_m_fFinalE, F_m_fScanRate}),
              {Int(F_m_fSegments).As({"m_nSegments"})},
              Fields({F_m_fSampleInterval, F_m_fQuietTime}),
              {bind::Sens(1)},
              {Int(F_m_fInitPolarity).As({"m_nPolarityIndex"})},
              Late(Fields({F_m_bAutoSens, F_m_bFinalEEnabled, F_m_bAuxRecording}))});
    const Bindings lsvFields =
        Join({Fields({F_m_fInitE, F_m_fFinalE, F_m_fScanRate, F_m_fSampleInterval, F_m_fQuietTime}),
              {bind::Sens(1)},
              Late(Fields({F_m_bAutoSens, F_m_bAuxRecording, F_m_bOcpAsCenter}))});
    // Each binding covers elements 0 and 1 of an array and spreads them over two dialog members.
    // The order of the names decides the mapping: m_fFilter[0] goes to m_f1stFilter and
    // m_fFilter[1] to m_f2ndFilter.
    const Bindings filters = {
        F(F_m_nFilterIndex, 0, 2).As({"m_n1stFilterIndex", "m_n2ndFilterIndex"}),
        F(F_m_nFilter, 0, 2).As({"m_n1stFilter", "m_n2ndFilter"}),
        F(F_m_fFilter, 0, 2).As({"m_f1stFilter", "m_f2ndFilter"})};

    // The second LSV dialog opens with a tighter ratio and keeps the box the user sets.
    const RulePlan lsvFirst = SweepOptions(10.001, 0.25001);
    // Applied before the second dialog opens. The first dialog uses lsvFirst at both points, so
    // only the second one sees 5.001 beforehand and a first argument of 0 afterwards.
    const RulePlan lsvSecondBefore = SweepOptions(5.001, 0.25001);
    const RulePlan lsvSecondAfter = SweepOptions(0, 0.2500001);
    // Packs two plans into one rule and chooses between them when the rule runs, because
    // m_bElectrode2 is not known while the descriptor is being built. The chosen rules run in
    // their own order and share the caller's context, so their warnings are reported as usual.
    auto byDialog = [](const char* name, RulePlan first, RulePlan second) {
        // The plans are captured by copy because the rule outlives this function. Capturing them
        // by reference would leave it pointing at destroyed locals.
        return Custom(name, TechSet::All(), [first, second](SeriesParams& p, RuleContext& c) {
            for (const Rule& r : p.m_bElectrode2 ? second : first) r.apply(p, c);
        });
    };
    // Both hooks are attached once to the whole case and serve either dialog, which is why they
    // need the run-time choice made by byDialog.
    const DialogCase lsv =
        Case({TECH_LSV}, 745, lsvFields)
            .WithSecond(746, modes2)
            .Before({byDialog("LSV rules before the dialog", lsvFirst, lsvSecondBefore)})
            .After({byDialog("LSV rules after the dialog", lsvFirst, lsvSecondAfter)});

    SeriesDescriptor d = SeriesHead(23, 123, Defaults, 2);
    using sensscale::Steps;
    // Must be set before the channel 1 scale, which is derived from it. The series starts at 10 to
    // the power -3 A/V.
    d.scale2 = sensscale::NextEntry(Steps::Decades, -3, 10, sensscale::Bottom::KeptBelow);
    d.scale1 = sensscale::WithCc(d.scale2, Steps::Decades);
    // clang-format off
    d.cases = {
        Case({TECH_CV}, 743, cvFields)
            .WithSecond(744, modes2)
            .Before(SweepOptions(10.001, 0.2500001))
            .After(Plus({CyclesFromSegments()}, SweepOptions(10.001, 0.2500001))),
        lsv,
        Case({TECH_SCV}, 649, Join({dlg::Scv342(), list0})).WithSecond(658, electrode2).After({CyclesFromSegments()}),
        Case({TECH_TAFEL}, 654, Join({dlg::Tafel386(), list0})).After({CyclesFromSegments()}),
        Case({TECH_CA}, 632, Join({dlg::Ca632(), list0}))
            .WithSecond(634, electrode2)
            .Before(auxBelow)
            .After(Plus({CyclesFromSegments()}, auxBelow)),
        Case({TECH_CC}, 633, Join({dlg::Cc334(), list0})).After({CyclesFromSegments()}),
        Case({TECH_DPV}, 640, Join({dlg::Dpv148(), list0})).WithSecond(659, electrode2),
        Case({TECH_NPV}, 648, Join({dlg::Npv173(), list0})).WithSecond(657, electrode2),
        Case({TECH_SWV}, 652, Join({dlg::Swv250(), list0})).WithSecond(653, electrode2),
        Case({TECH_ACV}, 631, Join({dlg::Shacv529(), list0})),
        Case({TECH_SHACV}, 650, Join({dlg::Shacv529(), list0})),
        Case({TECH_IT}, 794,
             Join({Fields({F_m_fInitE, F_m_fRunTime, F_m_fSampleInterval, F_m_fQuietTime}),
                   {bind::Scales().As({"m_nScalesIndex"}), bind::Sens(1)}, Late(Fields({F_m_bAuxRecording})),
                   filters, list0}))
            .WithSecond(795, Join({Fields({F_m_bE2On, F_m_bI2On}), potential2}))
            .Before(auxBelow)
            .After(Plus(auxBelow, {StepIntervalFromInterval()})),
        Case({TECH_BE}, 725, Join({dlg::Be725(), list0})),
        Case({TECH_HMV}, 641, Join({dlg::Hmv155(), list0})),
        Case({TECH_CP}, 530, dlg::Cp530())
            .Before({ClearIfBelow(any, F_m_bAuxRecording, F_m_fSampleInterval, 0.00049999)})
            .After({CyclesFromSegments(), ClearIfBelow(any, F_m_bAuxRecording, F_m_fSampleInterval, 0.0004999)}),
        Case({TECH_PSA}, 517, dlg::Psa517()).Before({Absolute(any, F_m_fCathodicCurrent)}),
        Case({TECH_DPA}, 639, Join({dlg::Dpa194(), list0}))
            .WithSecond(762, Join({{F(F_m_bE2On), F(F_m_bE2Scan).As({"m_bPulse"}), F(F_m_fE2Potential)},
                                   {bind::Sens(2)}}))
            .After({CyclesFromSegments()}),
        Case({TECH_TPA}, 655, Join({dlg::Tpa217(), list0}))
            .WithSecond(673, Join({Fields({F_m_bExtTrigger}), {F(F_m_bE2On), F(F_m_bE2Scan).As({"m_bPulse"}),
                                                               F(F_m_fE2Potential)},
                                   {bind::Sens(2)}}))
            .After({CyclesFromSegments()}),
        Case({TECH_DDPA}, 637, Join({dlg::Ddpa191(), list0})).After({CyclesFromSegments()}),
        Case({TECH_CPCR}, 186, dlg::Cpcr186()),
        Case({TECH_DNPV}, 638, Join({dlg::Dnpv193(), list0})),
        Case({TECH_OCPT}, 832, dlg::Ocpt446()),
        Case({TECH_SSF}, 343, Join({dlg::Ssf343(), Late({F(F_m_bAuxRecording).As({"m_bAuxRecOn"})})}))
            .Before(ssf)
            .After(ssf),
        Case({TECH_STEP}, 651, Join({dlg::Step536(), list0})),
        Case({TECH_ISTEP}, 512, dlg::Istep512(true)),
        Case({TECH_IPAD}, 656, Join({dlg::Ipad656(), list0})),
        Case({TECH_ECN}, 667, Join({dlg::Noise667(), list0})),
    };
    // clang-format on
    plans::SingleChannelPlan plan;
    // The plan starts from its own default settings, and only the differences of this series are
    // written here. They must all be in place before SingleChannel reads the plan.
    plan.cvLimits = plans::CvLimits::FinalE;
    plan.cp = plans::CpRule::None;
    plan.runTime = {TECH_IT, TECH_OCPT};
    plan.frequencyDecades = plans::Decades::None;
    // Agrees with the case table above, which has no TECH_IMP, TECH_IMPT or TECH_IMPE entry.
    plan.impedance = false;
    plan.acOneTwoFive = {};
    // TwoChannelLimits is listed ahead of the exclusions. It clears and tests the same
    // second-electrode flags, so swapping the two could change which limits apply and which
    // warnings appear. Its codes 1, 12 and 13 must keep a matching text in the table below.
    d.validation =
        plans::SingleChannel(plan, {TwoChannelLimits(), SecondElectrodeExclusions(true)});
    // clang-format off
    d.warnings = {
        {1, "Maximum 100 V/s for two channel measurements. Automatically changed to 100 V/s."},
        {2, "Minimum 2 points needed for X direction.\nPlease readjust distance or increment."},
        {3, "Minimum 2 points needed for Y direction.\nPlease readjust distance or increment."},
        {4, "Distance can not be zero.\nPlease readjust distance."},
        {5, "Scan rate must be less than 0.25V/s for electrodes swap."},
        {6, "No electrodes swap if both electrode potentials scan."},
        {7, "No electrodes swap if auxiliary channel is turned on."},
        {8, "No constant current mode for Z scan. Automatically change to Amperometric mode."},
        {9, "No auxiliary channel when two current channels are turned on."},
        {10, "No 2nd channel available for potentiometric mode."},
        {11, "No 2nd channel available for constant current mode."},
        {12, "Minimum 2e-5 sec sample interval for two channel measurements. Automatically changed to 2e-5 sec."},
        {13, "Maximum 25K Hz for two channel measurements. Automatically changed to 25K Hz."},
    };
    // clang-format on
    return d;
}
