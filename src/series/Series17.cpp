// Series 17: one channel on the decade scale with its coulomb entries, 33 techniques on the live
// dialogs with sonication, the square-wave generator and noise.
#include "series/SeriesFile.h"

// Builds the descriptor of a one-channel series by joining the shared coulomb sweep cases with a
// local list of techniques. The shared part brings the scale and the sweep dialogs, the local part
// the remaining dialogs with their rules, and a SingleChannelPlan the validation.
SeriesDescriptor BuildSeries17()
{
    const TechSet any = TechSet::All();
    // Two separate grounds for clearing auxiliary recording in SSF: one of the step rates 0 to 5
    // above 0.2, or a run time under 0.005. A single fast step is enough, so rates of 0.1 with one
    // of 0.5 clear the flag.
    const RulePlan ssf = {ClearIfAnyAbove(any, F_m_bAuxRecording, {F_m_fStepRate, 0, 6}, 0.2001),
                          ClearIfBelow(any, F_m_bAuxRecording, F_m_fRunTime, 0.004999)};

    SeriesDescriptor d = SeriesHead(17, 117, plans::LiveDefaults, 1);
    d.scale1 = plans::CoulombDecadeScale();
    d.cases = plans::CoulombSweepCases();
    // clang-format off
    const std::vector<DialogCase> own = {
        Case({TECH_BE}, 725, dlg::Be725()),
        Case({TECH_HMV}, 641, dlg::Hmv155()),
        Case({TECH_IMP}, 664, dlg::Imp664()),
        // The chronopotentiometry dialog with the hold times.
        Case({TECH_CP}, 760, dlg::CpWithHolds())
            .Before({ClearIfBelow(any, F_m_bAuxRecording, F_m_fSampleInterval, 0.00049999)})
            .After({CyclesFromSegments(), ClearIfBelow(any, F_m_bAuxRecording, F_m_fSampleInterval, 0.0004999)}),
        Case({TECH_PSA}, 517, dlg::Psa517()).Before({Absolute(any, F_m_fCathodicCurrent)}),
        Case({TECH_IMPT}, 643, dlg::Impt643(4, 0)),
        Case({TECH_DPA}, 639, dlg::Dpa194()).After({CyclesFromSegments()}),
        Case({TECH_TPA}, 655, dlg::Tpa217()).After({CyclesFromSegments()}),
        Case({TECH_DDPA}, 637, dlg::Ddpa191()).After({CyclesFromSegments()}),
        Case({TECH_CPCR}, 186, dlg::Cpcr186()),
        Case({TECH_DNPV}, 638, dlg::Dnpv193()),
        Case({TECH_OCPT}, 446, dlg::Ocpt446()),
        Case({TECH_SSF}, 343, Join({dlg::Ssf343(), Late({F(F_m_bAuxRecording).As({"m_bAuxRecOn"})})}))
            .Before(ssf)
            .After(ssf),
        Case({TECH_IMPE}, 642, dlg::Impe642(4, 0)),
        Case({TECH_STEP}, 651, dlg::Step536()),
        Case({TECH_SSTEP}, 439, dlg::Sstep439()),
        Case({TECH_ISTEP}, 512, dlg::Istep512(true)),
        Case({TECH_IPAD}, 656, dlg::Ipad656()),
        Case({TECH_SWG}, 587, dlg::Swg587()),
        Case({TECH_SONIC}, 666, dlg::Sonic666()),
        Case({TECH_ECN}, 667, dlg::Noise667()),
    };
    // clang-format on
    d.cases.insert(d.cases.end(), own.begin(), own.end());
    plans::SingleChannelPlan plan;
    plan.cvLimits = plans::CvLimits::FinalE;
    // Belongs to the CP dialog with hold times above; a CP dialog without holds would need another
    // choice here.
    plan.cp = plans::CpRule::AuxOrTimeClearsHolds;
    plan.ftAmplitudeCap = true;
    plan.imptShortest = 0;
    // Element 4 matches the first argument given to Impt643 and Impe642, so the three numbers have
    // to move together.
    plan.imptCycles = {F_m_fBandCycles, 4};
    plan.imptRunTime = false;
    plan.acOneTwoFive = {};
    d.validation = plans::SingleChannel(plan);
    return d;
}
