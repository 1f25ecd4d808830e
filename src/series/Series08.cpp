// Series 08: eight electrodes, of which 2 to 4 have a potential and a sensitivity of their own
// and 5 to 8 only "On", "AC Coupling" and "Gain 10"; limits while they run at the same time.
#include "series/SeriesFile.h"

namespace {

void Defaults(SeriesParams& p)
{
    SharedDefaults(p);
    p.m_bE1On = 1;
    for (int32_t ch = 0; ch < 4; ++ch) p.m_nSensIndex[ch] = 3;
}

Bindings Block(bool follow, bool mode)
{
    return Join({Electrodes({7, 3, 1, follow, mode}),
                 {F(F_m_bAcCoupling, 0, 4), F(F_m_bGain10, 0, 4), F(F_m_bIndependentCell)}});
}

} // namespace

SeriesDescriptor BuildSeries08()
{
    const Bindings sweep = Block(true, true);
    const Bindings pulse =
        Fields({F_m_fInitE, F_m_fFinalE, F_m_fIncrE, F_m_fAmplitude, F_m_fPulseWidth,
                F_m_fSampleWidth, F_m_fPulsePeriod, F_m_fQuietTime});
    Bindings normalPulse = pulse;
    normalPulse.erase(normalPulse.begin() + 3);

    SeriesDescriptor d = SeriesHead(8, 108, Defaults, 4);
    d.scale1 = d.scale2 = sensscale::HalfDecade(-3, 7, sensscale::Bottom::KeptBelow);
    d.cases = {
        Case({TECH_CV}, 843,
             Join({sweep,
                   Fields({F_m_fInitE, F_m_fHighE, F_m_fLowE, F_m_fFinalE, F_m_bFinalEEnabled}),
                   {Int(F_m_fInitPolarity)},
                   Fields({F_m_fScanRate}),
                   {Int(F_m_fSegments)},
                   Fields({F_m_fSampleInterval, F_m_fQuietTime})}))
            .After({CyclesFromSegments()}),
        Case({TECH_LSV}, 847,
             Join({sweep, Fields({F_m_fInitE, F_m_fFinalE, F_m_fScanRate, F_m_fSampleInterval,
                                  F_m_fQuietTime})})),
        Case({TECH_CA}, 841,
             Join({sweep,
                   Fields({F_m_fInitE, F_m_fHighE, F_m_fLowE}),
                   {Int(F_m_fInitPolarity), Int(F_m_fSegments)},
                   Fields({F_m_fSampleInterval, F_m_fPulseWidth, F_m_fQuietTime})}))
            .After({CyclesFromSegments()}),
        Case({TECH_CC}, 842,
             Join({sweep,
                   Fields({F_m_fInitE, F_m_fFinalE}),
                   {Int(F_m_fSegments)},
                   Fields({F_m_fSampleInterval, F_m_fPulseWidth, F_m_fQuietTime})}))
            .After({CyclesFromSegments()}),
        Case({TECH_DPV}, 845, Join({sweep, pulse})),
        Case({TECH_NPV}, 848, Join({sweep, normalPulse})),
        Case({TECH_SWV}, 852,
             Join({sweep, Fields({F_m_fInitE, F_m_fFinalE, F_m_fIncrE, F_m_fAmplitude,
                                  F_m_fFrequency, F_m_fQuietTime})})),
        Case({TECH_ACV, TECH_SHACV}, 840,
             Join({sweep,
                   Fields({F_m_fInitE, F_m_fFinalE, F_m_fIncrE, F_m_fAmplitude, F_m_fFrequency,
                           F_m_fPulsePeriod, F_m_fQuietTime}),
                   {bind::TechFlag("m_bSecondHarmonic", TECH_SHACV)}})),
        Case({TECH_FTACV}, 846,
             Join({sweep,
                   Fields({F_m_fInitE, F_m_fFinalE, F_m_fFrequency, F_m_fAmplitude}),
                   {Int(F_m_fCycles)},
                   Fields({F_m_fQuietTime}),
                   {bind::List(F_m_fRunTime, {4, 8, 16, 32, 64, 128, 256}),
                    bind::List(F_m_fTotalDataPoints, {8192, 16384, 32768, 65536})}})),
        Case({TECH_IT}, 839,
             Join({Block(false, true),
                   Fields({F_m_fInitE, F_m_fSampleInterval, F_m_fRunTime, F_m_fQuietTime}),
                   {bind::Scales()}})),
        Case({TECH_DPA}, 844,
             Join({sweep,
                   Fields({F_m_fInitE}),
                   {F(F_m_fStepE, 0)},
                   Fields({F_m_fHighE, F_m_fLowE}),
                   {F(F_m_fStepTime, 0, 3)},
                   Fields({F_m_fRunTime, F_m_fQuietTime}),
                   {bind::Scales()}})),
        Case({TECH_TPA}, 853, ElectrodeTpa(sweep)).After({CyclesFromSegments()}),
        Case({TECH_OCPT}, 849,
             {F(F_m_bE1On), F(F_m_bElectrodeOn, 3, 4), F(F_m_bAcCoupling, 0, 4),
              F(F_m_bGain10, 0, 4), F(F_m_fHighE), F(F_m_fLowE), F(F_m_fRunTime),
              F(F_m_fSampleInterval)}),
        Case({TECH_SSF}, 850, ElectrodeSsf(sweep, 8)),
        Case({TECH_STEP}, 851, ElectrodeStep(sweep)),
    };
    d.validation = Plus(
        ElectrodeChecks(3, 2),
        {
            WhenSimultaneous(CapAbove({TECH_CV}, F_m_fScanRate, 12.5001, 12.5f, 0)),
            WhenSimultaneous(
                PerElectrodeFloor({TECH_CA, TECH_CC, TECH_IT}, F_m_fSampleInterval, 1e-5, 1)),
            WhenSimultaneous(SharedCeiling({TECH_SWV}, F_m_fFrequency, 25000, false, 3)),
            WhenSimultaneous(AcPointTime({TECH_ACV}, 20, 3)),
            WhenSimultaneous(AcPointTime({TECH_SHACV}, 40, 3)),
            CvFinalE({TECH_CV}, F_m_fCycles, true),
            CaEqualLimits({TECH_CA}),
            SwapLimits({TECH_OCPT}),
            LimitsFromFinal(TechSet::Except({TECH_CV, TECH_CA, TECH_DPA, TECH_TPA, TECH_OCPT})),
        });
    d.validation = Plus(Plus(d.validation, ElectrodeGrids()),
                        {
                            ZeroBelow({TECH_TPA}, {F_m_fTpaExtra, 0, 2}, 0.0099999),
                            StaircaseSampleWidth({TECH_SCV}),
                            PulseTiming({TECH_DPV, TECH_NPV}, PulseFit::GrowPeriod),
                            CapAbove({TECH_SHACV}, F_m_fFrequency, 5000.001, 5000, 11),
                            SharedCeiling({TECH_FTACV}, F_m_fFrequency, 276, true, 13),
                        });
    d.warnings = Series02().warnings;
    return d;
}
