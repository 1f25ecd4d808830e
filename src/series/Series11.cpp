// Series 11: one channel, 29 techniques, the 1-2-5 scale from 0.1 A/V, QCM, auxiliary recording
// and the high-resolution converter ruling each other out.
#include "series/SeriesFile.h"

SeriesDescriptor BuildSeries11()
{
    const TechSet any = TechSet::All();
    const Rule autoSens = ClearIfAbove(any, F_m_bAutoSens, F_m_fScanRate, 0.010001);
    const Rule qcmBySweep = ClearIfAbove(any, F_m_bQcmOn, F_m_fScanRate, 0.25001);
    const Rule qcmByInterval = ClearIfBelow(any, F_m_bQcmOn, F_m_fSampleInterval, 0.004999);
    const Rule auxByInterval = ClearIfBelow(any, F_m_bAuxRecording, F_m_fSampleInterval, 0.004999);
    const Rule qcmClearsAux = ClearIfSet(any, F_m_bAuxRecording, F_m_bQcmOn);
    const Rule qcmClearsAdc = ClearIfSet(any, F_m_bHighResAdc, F_m_bQcmOn);
    const Rule auxClearsAdc = ClearIfSet(any, F_m_bHighResAdc, F_m_bAuxRecording);
    const RulePlan sweepAfter = {autoSens,
                                 qcmBySweep,
                                 ClearIfAbove(any, F_m_bAuxRecording, F_m_fScanRate, 0.25001),
                                 ClearIfAbove(any, F_m_bHighResAdc, F_m_fScanRate, 0.500001),
                                 qcmClearsAux,
                                 qcmClearsAdc,
                                 auxClearsAdc};

    SeriesDescriptor d = SeriesHead(11, 111, plans::MicroampDefaults, 1);
    d.scale1 =
        sensscale::NextEntry(sensscale::Steps::OneTwoFive, -1, 34, sensscale::Bottom::KeptBelow);
    // clang-format off
    d.cases = {
        Case({TECH_CV}, 582,
             dlg::CvSweep(Late(Fields({F_m_bAutoSens, F_m_bQcmOn, F_m_bScanCompleteCycles, F_m_bAuxRecording,
                                       F_m_bHighResAdc}))))
            .Before({autoSens, qcmBySweep})
            .After(Plus(sweepAfter, {CyclesFromSegments()})),
        Case({TECH_LSV}, 583,
             dlg::LsvSweep(Late(Fields({F_m_bAutoSens, F_m_bQcmOn, F_m_bAuxRecording, F_m_bHighResAdc}))))
            .Before({autoSens, qcmBySweep})
            .After(sweepAfter),
        Case({TECH_SCV}, 342, dlg::Scv342()).After({CyclesFromSegments()}),
        Case({TECH_TAFEL}, 386, dlg::Tafel386()).After({CyclesFromSegments()}),
        Case({TECH_CA}, 584, dlg::CaSteps(Late(Fields({F_m_bQcmOn, F_m_bAuxRecording}))))
            .Before({qcmByInterval, auxByInterval})
            .After({qcmByInterval, auxByInterval, qcmClearsAux, qcmClearsAdc, CyclesFromSegments()}),
        Case({TECH_CC}, 334, dlg::Cc334()).After({CyclesFromSegments()}),
        Case({TECH_DPV}, 148, dlg::Dpv148()),
        Case({TECH_NPV}, 173, dlg::Npv173()),
        Case({TECH_SWV}, 250, dlg::Swv250()),
        Case({TECH_ACV}, 834, Join({dlg::Shacv529(), Fields({F_m_bQcmOn})})),
        Case({TECH_SHACV}, 529, dlg::Shacv529()),
        Case({TECH_IT}, 585,
             Join({Fields({F_m_fInitE, F_m_fRunTime, F_m_fSampleInterval, F_m_fQuietTime}),
                   {bind::Scales().As({"m_nScalesIndex"}), bind::Sens(1)},
                   Late(Fields({F_m_bAuxRecording, F_m_bHighResAdc, F_m_bQcmOn}))}))
            .Before({qcmByInterval})
            .After({qcmByInterval, auxByInterval,
                    ClearIfBelow(any, F_m_bHighResAdc, F_m_fSampleInterval, 0.0019999), qcmClearsAux, qcmClearsAdc,
                    auxClearsAdc, StepIntervalFromInterval()}),
        Case({TECH_BE}, 726,
             Join({{F(F_m_fInitE), F(F_m_fSampleInterval).As({"m_fStorageInterval"})},
                   Fields({F_m_fEndCurrentRatio, F_m_fPreelecE, F_m_fPreelecTime}), {bind::Sens(1)},
                   Fields({F_m_bAutoSens})})),
        Case({TECH_HMV}, 155, dlg::Hmv155()),
        Case({TECH_IMP}, 336, dlg::Imp336()),
        Case({TECH_CP}, 586,
             Join({Fields({F_m_fCathodicCurrent, F_m_fAnodicCurrent, F_m_fHighE, F_m_fLowE}),
                   {F(F_m_fStepTime, 0, 2).As({"m_fCathdicTime", "m_fAnodicTime"}),
                    Int(F_m_fInitPolarity).As({"m_nPolarityIndex"}), Int(F_m_fSegments).As({"m_nSegments"}),
                    F(F_m_fSampleInterval).As({"m_fStorageInterval"}), F(F_m_nSwitchPriority).As({"m_nPriority"})},
                   Late(Fields({F_m_bQcmOn, F_m_bAuxRecording}))}))
            .Before({qcmByInterval, auxByInterval})
            .After({qcmByInterval, auxByInterval, qcmClearsAux, CyclesFromSegments()}),
        Case({TECH_PSA}, 225, dlg::Psa225()),
        Case({TECH_IMPT}, 133, dlg::Impt133()),
        Case({TECH_DPA}, 194, dlg::Dpa194()).After({CyclesFromSegments()}),
        Case({TECH_TPA}, 217, dlg::Tpa217()).After({CyclesFromSegments()}),
        Case({TECH_DDPA}, 191, dlg::Ddpa191()).After({CyclesFromSegments()}),
        Case({TECH_CPCR}, 186, dlg::Cpcr186()),
        Case({TECH_DNPV}, 193, dlg::Dnpv193()),
        Case({TECH_OCPT}, 759, Join({dlg::Ocpt446(), Late(Fields({F_m_bQcmOn}))}))
            .Before({qcmByInterval})
            .After({qcmByInterval}),
        Case({TECH_SSF}, 343, dlg::Ssf343()),
        Case({TECH_IMPE}, 352, dlg::Impe352()),
        Case({TECH_STEP}, 536, dlg::Step536()),
        Case({TECH_QCM}, 376, dlg::Qcm376()).After({SetValue(any, F_m_bQcmOn, 1)}),
        Case({TECH_ISTEP}, 512, dlg::Istep512(true)),
    };
    // clang-format on
    plans::SingleChannelPlan plan;
    plan.sweepInterval = plans::SweepInterval::Grid;
    plan.specialSteps = false;
    plan.acOneTwoFive = {TECH_SHACV};
    d.validation = plans::SingleChannel(plan);
    return d;
}
