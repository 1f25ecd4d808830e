// Series 17: one channel on the decade scale with its coulomb entries, 33 techniques on the live
// dialogs with sonication, the square-wave generator and noise.
#include "document/TechniqueId.h"
#include "series/SeriesCatalog.h"
#include "series/SeriesDialogs.h"
#include "series/SeriesPlans.h"

using namespace blocks;
using namespace rules;
using bind::F;
using bind::Int;

namespace {

RulePlan Sweep(double auxAbove)
{
    const TechSet any = TechSet::All();
    return {ClearIfRatioAbove(any, F_m_bAutoSens, F_m_fScanRate, F_m_fSampleInterval, 10.001),
            ClearIfAbove(any, F_m_bAuxRecording, F_m_fScanRate, auxAbove),
            RaiseIfSet(any, F_m_bAuxRecording, F_m_fSampleInterval, 0.001f)};
}

SeriesDescriptor Build()
{
    const TechSet any = TechSet::All();
    const RulePlan auxBelow = {ClearIfBelow(any, F_m_bAuxRecording, F_m_fSampleInterval, 0.004999)};
    const RulePlan ssf = {ClearIfAnyAbove(any, F_m_bAuxRecording, {F_m_fStepRate, 0, 6}, 0.2001),
                          ClearIfBelow(any, F_m_bAuxRecording, F_m_fRunTime, 0.004999)};

    SeriesDescriptor d;
    d.series = 17;
    d.model = 117;
    d.defaults = plans::LiveDefaults;
    d.channels = 1;
    using sensscale::Steps;
    d.scale1 = sensscale::WithCc(sensscale::NextEntry(Steps::Decades, -1, 12, sensscale::Bottom::KeptBelow),
                                 Steps::Decades);
    d.cases = {
        Case({TECH_CV}, 635,
             Join({Fields({F_m_fInitE, F_m_fHighE, F_m_fLowE, F_m_fFinalE, F_m_fScanRate}),
                   {Int(F_m_fSegments).As({"m_nSegments"})}, Fields({F_m_fSampleInterval, F_m_fQuietTime}),
                   {bind::Sens(1), Int(F_m_fInitPolarity).As({"m_nPolarityIndex"})},
                   Late(Fields({F_m_bAutoSens, F_m_bAuxRecording, F_m_bFinalEEnabled}))}))
            .Before(Sweep(0.2500001))
            .After(Plus({CyclesFromSegments()}, Sweep(0.2500001))),
        Case({TECH_LSV}, 646,
             Join({Fields({F_m_fInitE, F_m_fFinalE, F_m_fScanRate, F_m_fSampleInterval, F_m_fQuietTime}),
                   {bind::Sens(1)}, Late(Fields({F_m_bAutoSens, F_m_bAuxRecording, F_m_bOcpAsCenter}))}))
            .Before(Sweep(0.25001))
            .After(Sweep(0.25001)),
        Case({TECH_SCV}, 649, dlg::Scv342()).After({CyclesFromSegments()}),
        Case({TECH_TAFEL}, 654, dlg::Tafel386()).After({CyclesFromSegments()}),
        Case({TECH_CA}, 632, dlg::Ca632()).Before(auxBelow).After(Plus({CyclesFromSegments()}, auxBelow)),
        Case({TECH_CC}, 633, dlg::Cc334()).After({CyclesFromSegments()}),
        Case({TECH_DPV}, 640, dlg::Dpv148()),
        Case({TECH_NPV}, 648, dlg::Npv173()),
        Case({TECH_SWV}, 652, dlg::Swv250()),
        Case({TECH_ACV}, 631, dlg::Shacv529()),
        Case({TECH_SHACV}, 650, dlg::Shacv529()),
        Case({TECH_IT}, 644,
             Join({Fields({F_m_fInitE, F_m_fRunTime, F_m_fSampleInterval, F_m_fQuietTime}),
                   {bind::Scales().As({"m_nScalesIndex"}), bind::Sens(1)},
                   Late({F(F_m_bAuxRecording).As({"m_bSeriesOption"})})}))
            .Before(auxBelow)
            .After(Plus(auxBelow, {StepIntervalFromInterval()})),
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
    plans::SingleChannelPlan plan;
    plan.cvLimits = plans::CvLimits::FinalE;
    plan.cp = plans::CpRule::AuxOrTimeClearsHolds;
    plan.ftAmplitudeCap = true;
    plan.imptShortest = 0;
    plan.imptCycles = {F_m_fBandCycles, 4};
    plan.imptRunTime = false;
    plan.acOneTwoFive = {};
    d.validation = plans::SingleChannel(plan);
    return d;
}

} // namespace

const SeriesDescriptor& Series17()
{
    static const SeriesDescriptor d = Build();
    return d;
}
