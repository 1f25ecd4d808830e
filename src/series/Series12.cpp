// Series 12: one channel on the decade scale from 0.1 A/V, 32 techniques on the live dialogs
// with QCM recording beside auxiliary recording.
#include "series/SeriesFile.h"

namespace {

RulePlan Sweep(double auxAbove, double qcmAbove)
{
    const TechSet any = TechSet::All();
    return {ClearIfRatioAbove(any, F_m_bAutoSens, F_m_fScanRate, F_m_fSampleInterval, 10.001),
            ClearIfAbove(any, F_m_bAuxRecording, F_m_fScanRate, auxAbove),
            ClearIfAbove(any, F_m_bQcmOn, F_m_fScanRate, qcmAbove),
            RaiseIfSet(any, F_m_bAuxRecording, F_m_fSampleInterval, 0.001f)};
}

} // namespace

SeriesDescriptor BuildSeries12()
{
    const TechSet any = TechSet::All();
    const RulePlan shortInterval = {
        ClearIfBelow(any, F_m_bAuxRecording, F_m_fSampleInterval, 0.004999),
        ClearIfBelow(any, F_m_bQcmOn, F_m_fSampleInterval, 0.004999)};
    const Rule qcmClearsAux = ClearIfSet(any, F_m_bAuxRecording, F_m_bQcmOn);
    const RulePlan ssf = {ClearIfAnyAbove(any, F_m_bAuxRecording, {F_m_fStepRate, 0, 6}, 0.2001),
                          ClearIfBelow(any, F_m_bAuxRecording, F_m_fRunTime, 0.004999)};
    const RulePlan ocpt = {ClearIfBelow(any, F_m_bQcmOn, F_m_fSampleInterval, 0.004999)};

    SeriesDescriptor d = SeriesHead(12, 112, plans::LiveDefaults, 1);
    d.scale1 =
        sensscale::NextEntry(sensscale::Steps::Decades, -1, 12, sensscale::Bottom::KeptBelow);
    // clang-format off
    d.cases = {
        Case({TECH_CV}, 773,
             Join({Fields({F_m_fInitE, F_m_fHighE, F_m_fLowE, F_m_fFinalE, F_m_fScanRate}),
                   {Int(F_m_fSegments).As({"m_nSegments"})}, Fields({F_m_fSampleInterval, F_m_fQuietTime}),
                   {bind::Sens(1), Int(F_m_fInitPolarity).As({"m_nPolarityIndex"})},
                   Late(Fields({F_m_bAutoSens, F_m_bFinalEEnabled, F_m_bAuxRecording, F_m_bQcmOn}))}))
            .Before(Sweep(0.2500001, 0.25001))
            .After(Plus(Plus({CyclesFromSegments()}, Sweep(0.2500001, 0.2500001)), {qcmClearsAux})),
        Case({TECH_LSV}, 774,
             dlg::LsvSweep(Late(Fields({F_m_bAutoSens, F_m_bAuxRecording, F_m_bQcmOn, F_m_bOcpAsCenter}))))
            .Before(Sweep(0.25001, 0.25001))
            .After(Sweep(0.25001, 0.2500001)),
        Case({TECH_SCV}, 649, dlg::Scv342()).After({CyclesFromSegments()}),
        Case({TECH_TAFEL}, 654, dlg::Tafel386()).After({CyclesFromSegments()}),
        Case({TECH_CA}, 776, dlg::CaSteps(Late(Fields({F_m_bAuxRecording, F_m_bQcmOn}))))
            .Before(shortInterval)
            .After(Plus(Plus({CyclesFromSegments()}, shortInterval), {qcmClearsAux})),
        Case({TECH_CC}, 633, Join({dlg::Cc334(), {bind::Constant("m_nSensScale", 3)}})).After({CyclesFromSegments()}),
        Case({TECH_DPV}, 640, dlg::Dpv148()),
        Case({TECH_NPV}, 648, dlg::Npv173()),
        Case({TECH_SWV}, 652, dlg::Swv250()),
        Case({TECH_ACV}, 835, Join({dlg::Shacv529(), Fields({F_m_bQcmOn})})),
        Case({TECH_SHACV}, 650, dlg::Shacv529()),
        Case({TECH_IT}, 775,
             Join({Fields({F_m_fInitE, F_m_fRunTime, F_m_fSampleInterval, F_m_fQuietTime}),
                   {bind::Scales().As({"m_nScalesIndex"}), bind::Sens(1)},
                   Late(Fields({F_m_bAuxRecording, F_m_bQcmOn}))}))
            .Before(shortInterval)
            .After(Plus(shortInterval, {StepIntervalFromInterval()})),
        Case({TECH_BE}, 725, dlg::Be725()),
        Case({TECH_HMV}, 641, dlg::Hmv155()),
        Case({TECH_IMP}, 664, dlg::Imp664()),
        Case({TECH_CP}, 777, Join({dlg::CpWithHolds(), Late(Fields({F_m_bQcmOn}))}))
            .Before({ClearIfBelow(any, F_m_bAuxRecording, F_m_fSampleInterval, 0.00049999),
                     ClearIfBelow(any, F_m_bQcmOn, F_m_fSampleInterval, 0.0009999)})
            .After({CyclesFromSegments(), ClearIfBelow(any, F_m_bAuxRecording, F_m_fSampleInterval, 0.0004999),
                    ClearIfBelow(any, F_m_bQcmOn, F_m_fSampleInterval, 0.004999),
                    ClearIfSet(any, F_m_bQcmOn, F_m_bAuxRecording)}),
        Case({TECH_PSA}, 517, dlg::Psa517()).Before({Absolute(any, F_m_fCathodicCurrent)}),
        Case({TECH_IMPT}, 643, dlg::Impt643(4, 0)),
        Case({TECH_DPA}, 639, dlg::Dpa194()).After({CyclesFromSegments()}),
        Case({TECH_TPA}, 655, dlg::Tpa217()).After({CyclesFromSegments()}),
        Case({TECH_DDPA}, 637, dlg::Ddpa191()).After({CyclesFromSegments()}),
        Case({TECH_CPCR}, 712, dlg::Cpcr186()),
        Case({TECH_DNPV}, 638, dlg::Dnpv193()),
        Case({TECH_OCPT}, 833, Join({dlg::Ocpt446(), Late(Fields({F_m_bQcmOn}))})).Before(ocpt).After(ocpt),
        Case({TECH_SSF}, 343, Join({dlg::Ssf343(), Late({F(F_m_bAuxRecording).As({"m_bAuxRecOn"})})}))
            .Before(ssf)
            .After(ssf),
        Case({TECH_IMPE}, 642, dlg::Impe642(4, 0)),
        Case({TECH_STEP}, 651, dlg::Step536()),
        Case({TECH_QCM}, 376, dlg::Qcm376()).After({SetValue(any, F_m_bQcmOn, 1)}),
        Case({TECH_ISTEP}, 714, dlg::Istep512(true)),
        Case({TECH_IPAD}, 656, dlg::Ipad656()),
        Case({TECH_ECN}, 667, dlg::Noise667()),
        Case({TECH_SMPL}, 728, dlg::Smpl728()),
    };
    // clang-format on
    d.validation = plans::SingleChannel(plans::LivePlan());
    return d;
}
