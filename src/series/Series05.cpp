// Series 05: one channel, 31 techniques on the live dialogs (cyclic voltammetry,
// chronopotentiometry and impedance on their own), the scale from 0.2 A/V that the dialogs are
// told to list, every adjustment silent.
#include "document/TechniqueId.h"
#include "series/SeriesCatalog.h"
#include "series/SeriesDialogs.h"
#include "series/SeriesPlans.h"

using namespace blocks;
using namespace rules;
using bind::F;
using bind::Int;

namespace {

void Defaults(SeriesParams& p)
{
    SharedDefaults(p);
    p.m_bSimulation = 1;
    p.m_nPoints = 4096;
    const float bands[] = {1, 1, 1, 1, 10, 5, 2, 1, 1, 1};
    for (int i = 0; i < 10; ++i) {
        p.m_fBandCycles[i] = bands[i];
        p.m_nBandPointsIndex[i] = 1;
    }
}

SensScale Scale()
{
    std::vector<std::string> values = {"2e-1"};
    std::vector<std::string> thresholds;
    using sensscale::Steps;
    for (const sensscale::Decimal& d : sensscale::Sequence(Steps::Decades, -2, 11)) {
        values.push_back(sensscale::Text(d));
        thresholds.push_back(sensscale::Text(d, ".001"));
    }
    thresholds.push_back("1.001e-13");
    return sensscale::FromText(values, thresholds, sensscale::Bottom::KeptBelow);
}

// The dialog lists this series' twelve values (1 for the sweep-step dialog: any nonzero).
Bindings Listed(Bindings list, int selector = 2)
{
    list.push_back(bind::Constant("m_nSensList", selector));
    return list;
}

RulePlan SweepOptions(double auxAbove)
{
    return {ClearIfRatioAbove(TechSet::All(), F_m_bAutoSens, F_m_fScanRate, F_m_fSampleInterval, 10.001),
            ClearIfAbove(TechSet::All(), F_m_bAuxRecording, F_m_fScanRate, auxAbove),
            RaiseIfSet(TechSet::All(), F_m_bAuxRecording, F_m_fSampleInterval, 0.001f)};
}

SeriesDescriptor Build()
{
    const Rule auxByInterval = ClearIfBelow(TechSet::All(), F_m_bAuxRecording, F_m_fSampleInterval, 0.004999);
    const RulePlan ssfOptions = {
        ClearIfAnyAbove(TechSet::All(), F_m_bAuxRecording, {F_m_fStepRate, 0, 6}, 0.2001),
        ClearIfBelow(TechSet::All(), F_m_bAuxRecording, F_m_fRunTime, 0.004999)};
    const Bindings imp = Join({Fields({F_m_fInitE, F_m_fHighFreq, F_m_fLowFreq, F_m_fAmplitude, F_m_fQuietTime}),
                               {Int(F_m_fBandCycles, 0, 10), F(F_m_nBandPointsIndex, 0, 10)},
                               Fields({F_m_nBiasDCIndex, F_m_bImpFtMode}), {F(F_m_nBandSensIndex, 0, 10)}});

    SeriesDescriptor d;
    d.series = 5;
    d.model = 105;
    d.defaults = Defaults;
    d.channels = 1;
    d.scale1 = Scale();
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
        Case({TECH_CA}, 632,
             Listed(Late(Join({Fields({F_m_fInitE, F_m_fHighE, F_m_fLowE}), {Int(F_m_fSegments).As({"m_nSteps"})},
                               Fields({F_m_fSampleInterval, F_m_fPulseWidth, F_m_fQuietTime}),
                               {bind::Sens(1), Int(F_m_fInitPolarity).As({"m_nPolarityIndex"})},
                               Fields({F_m_bAuxRecording})}))))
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
        Case({TECH_BE}, 725,
             Listed(Join({{F(F_m_fInitE), F(F_m_fSampleInterval).As({"m_fStorageInterval"})},
                          Fields({F_m_fEndCurrentRatio, F_m_fRunTime, F_m_fPreelecE, F_m_fPreelecTime}),
                          {bind::Sens(1)}, Fields({F_m_bAutoSens})}))),
        Case({TECH_HMV}, 641, Listed(dlg::Hmv155())),
        Case({TECH_IMP}, 664, imp),
        Case({TECH_CP}, 760, dlg::Cp760())
            .Before({ClearIfBelow(TechSet::All(), F_m_bAuxRecording, F_m_fSampleInterval, 0.00049999)})
            .After({CyclesFromSegments(),
                    ClearIfBelow(TechSet::All(), F_m_bAuxRecording, F_m_fSampleInterval, 0.0004999)}),
        Case({TECH_PSA}, 517,
             Join({Fields({F_m_fDepositionE, F_m_fFinalE, F_m_fDepositionTime}), Late(Fields({F_m_fCathodicCurrent})),
                   Fields({F_m_fQuietTime, F_m_fSampleInterval})}))
            .Before({Absolute(TechSet::All(), F_m_fCathodicCurrent)}),
        Case({TECH_IMPT}, 643,
             Join({Fields({F_m_fInitE, F_m_fAmplitude, F_m_fFrequency}), {Int(F_m_fBandCycles, 4)},
                   Fields({F_m_fSampleInterval, F_m_fRunTime, F_m_fQuietTime}), {F(F_m_nBandSensIndex, 0)},
                   Fields({F_m_nBiasDCIndex})})),
        Case({TECH_DPA}, 639, Listed(dlg::Dpa194())).After({CyclesFromSegments()}),
        Case({TECH_TPA}, 655, Listed(dlg::Tpa217())).After({CyclesFromSegments()}),
        Case({TECH_DDPA}, 637, Listed(dlg::Ddpa191())).After({CyclesFromSegments()}),
        Case({TECH_CPCR}, 712, dlg::Cpcr186()),
        Case({TECH_DNPV}, 638, Listed(dlg::Dnpv193())),
        Case({TECH_OCPT}, 832, dlg::Ocpt446()),
        Case({TECH_SSF}, 343, Listed(Late(Join({dlg::Ssf343(), Fields({F_m_bAuxRecording})})), 1))
            .Before(ssfOptions)
            .After(ssfOptions),
        Case({TECH_IMPE}, 642,
             Join({Fields({F_m_fInitE, F_m_fFinalE, F_m_fIncrE, F_m_fAmplitude, F_m_fFrequency}),
                   {Int(F_m_fBandCycles, 4)}, Fields({F_m_fQuietTime}), {F(F_m_nBandSensIndex, 0)},
                   Fields({F_m_nBiasDCIndex})})),
        Case({TECH_STEP}, 651, Listed(dlg::Step536())),
        Case({TECH_ISTEP}, 714, dlg::Istep512(true)),
        Case({TECH_IPAD}, 656,
             Listed(Join({{F(F_m_fStepE, 0, 6), F(F_m_fStepTime, 0, 6), Int(F_m_fCycles)}, Fields({F_m_fQuietTime}),
                          {bind::Scales(), bind::Sens(1)}}))),
        Case({TECH_ECN}, 667,
             Listed(Join({Fields({F_m_fSampleInterval, F_m_fRunTime, F_m_fQuietTime}),
                          {bind::Sens(1), bind::Sens(2)}, Fields({F_m_nNoiseMode})}))),
        Case({TECH_SMPL}, 728,
             Join({Fields({F_m_fInitE, F_m_bDummyCell, F_m_bSimulation, F_m_fStepSampleInterval, F_m_fFrequency,
                           F_m_fPhase, F_m_fAmplitude, F_m_nPoints}),
                   {bind::Sens(1), F(F_m_nGain, 0, 4)}, Fields({F_m_nChannel})})),
    };
    plans::SingleChannelPlan plan;
    plan.cvLimits = plans::CvLimits::FinalE;
    plan.cp = plans::CpRule::AuxClearsHolds;
    plan.runTime = {TECH_IT, TECH_OCPT};
    plan.frequencyDecades = false;
    plan.imptShortest = 2;
    plan.imptCycles = {F_m_fBandCycles, 4};
    plan.imptRunTime = false;
    plan.acOneTwoFive = {};
    d.validation = plans::SingleChannel(plan);
    return d;
}

} // namespace

const SeriesDescriptor& Series05()
{
    static const SeriesDescriptor d = Build();
    return d;
}
