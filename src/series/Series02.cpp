// Series 02: eight electrodes as series 01, with AC, second-harmonic AC and FT AC voltammetry,
// an independent cell, Final E in cyclic voltammetry and limits by the instrument's speed level.
#include "series/SeriesFile.h"

namespace {

// Builds the descriptor of this series, with limits that depend on two things: whether the
// electrodes run together and the value of m_nSpeedLevel. Rules in WhenSimultaneous cover the
// first, while AcFrequencyBySpeed and SlowOnly read the speed level at the moment they run, so one
// descriptor serves every level. Both wrap ready-made rules and pass the same context on, so the
// wrapped rule still issues its own warning number. Those numbers must have a text in d.warnings.
void Defaults(SeriesParams& p)
{
    SharedDefaults(p);
    p.m_bE1On = 1;
    // With level 2 as the start value, the AC rule uses its point-time branch and the SlowOnly
    // limits stay inactive until a lower level is set.
    p.m_nSpeedLevel = 2;
    for (int32_t ch = 0; ch < 8; ++ch) p.m_nSensIndex[ch] = 3;
}

// The AC frequency the electrodes share: a total at the slowest speed level, a shortest point
// time at the faster ones.
Rule AcFrequencyBySpeed()
{
    // These three are applied directly by the rule below, which does the technique filtering
    // itself, so their own set is simply All. A total of 2000 leaves four electrodes 500 Hz each.
    const Rule total = SharedCeiling(TechSet::All(), F_m_fFrequency, 2000, true, 3);
    const Rule acv = AcPointTime(TechSet::All(), 20, 3);
    const Rule shacv = AcPointTime(TechSet::All(), 40, 3);
    // The rules are captured by copy because the returned function runs after this one has ended;
    // references to these locals would dangle.
    return Custom("AC frequency by speed level", {TECH_ACV, TECH_SHACV},
                  [=](SeriesParams& p, RuleContext& c) {
                      // Level 1 gets the total, levels 2 and 3 the point time with its own figure
                      // for SHACV, and at another level the frequency passes through unchanged.
                      if (p.m_nSpeedLevel == 1) total.apply(p, c);
                      else if (p.m_nSpeedLevel == 2 || p.m_nSpeedLevel == 3)
                          (p.m_nTechnique == TECH_SHACV ? shacv : acv).apply(p, c);
                  });
}

// Limits of the slowest instrument.
Rule SlowOnly(Rule rule)
{
    // The function is copied out of the rule so that the lambda owns it and does not depend on the
    // parameter, which is gone after the return.
    RuleFn inner = rule.apply;
    // The wrapper keeps the wrapped rule's technique set, so adding the speed condition does not
    // widen where the rule applies.
    return Custom(rule.name + " (speed level below 2)", rule.techniques,
                  [inner](SeriesParams& p, RuleContext& c) {
                      if (p.m_nSpeedLevel < 2) inner(p, c);
                  });
}

} // namespace

SeriesDescriptor BuildSeries02()
{
    // The single block for the electrode techniques except IT, which has its own with the fourth
    // member off. IT must therefore join the cell flag itself, while the others get it through
    // sweep. OCPT binds neither electrodes nor cell.
    const ElectrodeBlock block{7, 7, 1, true, true};
    const ElectrodeBlock itBlock{7, 7, 1, false, true};
    const Bindings cell = Fields({F_m_bIndependentCell});
    const Bindings sweep = Join({Electrodes(block), cell});

    SeriesDescriptor d = SeriesHead(2, 102, Defaults, 8);
    // Entries run from 1e-3 to 1e-9 with thresholds from 5.001e-4 to 5.001e-10, so start index 3
    // means 1e-6 A/V on both scales.
    d.scale1 = d.scale2 = sensscale::HalfDecade(-3, 7, sensscale::Bottom::KeptBelow);
    // ACV and SHACV share one dialog, and m_bHarmonic tells it which of the two is running. In
    // FTACV the data points and the run time are picked from fixed lists, so a new choice has to
    // be added to the list here. The rate and frequency limits are not attached to the cases but
    // sit in the validation below.
    d.cases = {
        Case({TECH_CV}, 685,
             Join({sweep,
                   Fields({F_m_fInitE, F_m_fFinalE, F_m_fHighE, F_m_fLowE}),
                   {Int(F_m_fInitPolarity)},
                   Fields({F_m_fScanRate}),
                   {Int(F_m_fSegments)},
                   Fields({F_m_fSampleInterval, F_m_fQuietTime, F_m_bFinalEEnabled})}))
            .After({CyclesFromSegments()}),
        Case({TECH_LSV}, 686,
             Join({sweep, Fields({F_m_fInitE, F_m_fFinalE, F_m_fScanRate, F_m_fSampleInterval,
                                  F_m_fQuietTime})})),
        Case({TECH_CA}, 683,
             Join({sweep,
                   Fields({F_m_fInitE, F_m_fHighE, F_m_fLowE}),
                   {Int(F_m_fInitPolarity)},
                   {Int(F_m_fSegments)},
                   Fields({F_m_fSampleInterval, F_m_fQuietTime, F_m_fPulseWidth})}))
            .After({CyclesFromSegments()}),
        Case({TECH_CC}, 684,
             Join({sweep,
                   Fields({F_m_fInitE, F_m_fFinalE}),
                   {Int(F_m_fSegments)},
                   Fields({F_m_fSampleInterval, F_m_fQuietTime, F_m_fPulseWidth})}))
            .After({CyclesFromSegments()}),
        Case({TECH_DPV}, 681,
             Join({sweep,
                   Fields({F_m_fInitE, F_m_fFinalE, F_m_fIncrE, F_m_fAmplitude, F_m_fPulseWidth,
                           F_m_fSampleWidth, F_m_fPulsePeriod, F_m_fQuietTime})})),
        Case({TECH_NPV}, 682,
             Join({sweep, Fields({F_m_fInitE, F_m_fFinalE, F_m_fIncrE, F_m_fPulseWidth,
                                  F_m_fSampleWidth, F_m_fPulsePeriod, F_m_fQuietTime})})),
        Case({TECH_SWV}, 687,
             Join({sweep, Fields({F_m_fInitE, F_m_fFinalE, F_m_fIncrE, F_m_fAmplitude,
                                  F_m_fFrequency, F_m_fQuietTime})})),
        Case({TECH_ACV, TECH_SHACV}, 723,
             Join({sweep,
                   Fields({F_m_fInitE, F_m_fFinalE, F_m_fIncrE, F_m_fAmplitude, F_m_fFrequency,
                           F_m_fPulsePeriod, F_m_fQuietTime}),
                   {bind::TechFlag("m_bHarmonic", TECH_SHACV)}})),
        Case({TECH_FTACV}, 786,
             Join({sweep,
                   Fields({F_m_fInitE, F_m_fFinalE}),
                   {Int(F_m_fCycles)},
                   Fields({F_m_fAmplitude, F_m_fFrequency, F_m_fQuietTime}),
                   {bind::List(F_m_fTotalDataPoints, {8192, 16384, 32768, 65536}),
                    bind::List(F_m_fRunTime, {4, 8, 16, 32, 64, 128, 256})}})),
        Case({TECH_IT}, 688,
             Join({Electrodes(itBlock),
                   cell,
                   Fields({F_m_fInitE, F_m_fSampleInterval, F_m_fRunTime, F_m_fQuietTime}),
                   {bind::Scales()}})),
        Case({TECH_DPA}, 689, ElectrodeDpa(sweep)),
        Case({TECH_TPA}, 690, ElectrodeTpa(sweep)).After({CyclesFromSegments()}),
        Case({TECH_OCPT}, 446, Fields({F_m_fHighE, F_m_fLowE, F_m_fSampleInterval, F_m_fRunTime})),
        Case({TECH_SSF}, 691, ElectrodeSsf(sweep, 8)),
        Case({TECH_STEP}, 692, ElectrodeStep(sweep)),
    };
    // The first four rules act only on electrodes running together. The CV ceiling is a flat 25
    // V/s whatever their number, and its test value 25.0001 lets a rate a hair above 25 pass
    // without a warning. The interval floor grows with the electrodes instead: 1e-5 s each makes
    // 4e-5 s for four.
    d.validation = Plus(
        ElectrodeChecks(7, 2),
        {
            WhenSimultaneous(CapAbove({TECH_CV}, F_m_fScanRate, 25.0001, 25, 0)),
            WhenSimultaneous(
                PerElectrodeFloor({TECH_CA, TECH_CC, TECH_IT}, F_m_fSampleInterval, 1e-5, 1)),
            WhenSimultaneous(SharedCeiling({TECH_SWV}, F_m_fFrequency, 25000, false, 3)),
            WhenSimultaneous(AcFrequencyBySpeed()),
            CvFinalE({TECH_CV}, F_m_fCycles, true),
            CaEqualLimits({TECH_CA}),
            SwapLimits({TECH_OCPT}),
            LimitsFromFinal(TechSet::Except({TECH_CV, TECH_CA, TECH_DPA, TECH_TPA, TECH_OCPT})),
        });
    // These follow the grids and apply in both electrode modes. GrowPeriod settles a pulse that
    // does not fit by lengthening the period, where series 01 cuts the pulse. The FT AC frequency
    // is divided by the data sets, so four leave 276 / 4 = 69 Hz. The SlowOnly rules come last and
    // do nothing from speed level 2 up.
    d.validation = Plus(
        Plus(d.validation, ElectrodeGrids()),
        {
            StaircaseSampleWidth({TECH_SCV}),
            PulseTiming({TECH_DPV, TECH_NPV}, PulseFit::GrowPeriod),
            CapAbove({TECH_SHACV}, F_m_fFrequency, 5000.001, 5000, 11),
            SharedCeiling({TECH_FTACV}, F_m_fFrequency, 276, true, 13),
            SlowOnly(CapAbove({TECH_CV, TECH_LSV}, F_m_fScanRate, 10000.001, 10000, 10)),
            SlowOnly(CapAbove({TECH_ACV, TECH_SHACV}, F_m_fFrequency, 5000.001, 5000, 11)),
            SlowOnly(RaiseBelow({TECH_CA, TECH_CC, TECH_IT}, F_m_fSampleInterval, 2e-6, 2e-6f, 12)),
        });
    // The keys are the numbers given to the rules above. Number 3 is shared by the SWV ceiling and
    // the three AC frequency rules, so its text has to suit them all.
    d.warnings = {
        {0, "Scan rate readjusted for multichannal measurements."},
        {1, "Sampling interval readjusted for multichannal measurements."},
        {2, "At least one channel needs to be selected."},
        {3, "Frequency readjusted for multichannal measurements."},
        {10, "Scan rate is adjusted to maximum 10000v/s."},
        {11, "Frequency is adjusted to maximum 5000Hz."},
        {12, "Sample interval is adjusted to 2e-6s."},
        {13, "Maximum freq = 276 / data set. Frequency is automatically adjusted."},
    };
    return d;
}
