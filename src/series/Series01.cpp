// Series 01: eight electrodes, each of 2 to 8 on at its own potential or following electrode 1,
// all at once or one after the other; seven decades of sensitivity on every channel.
#include "series/SeriesFile.h"
#include "series/SeriesNumerics.h"

namespace {

// Builds the descriptor for this series: start values, sensitivity scale, a dialog case for each
// technique, an ordered validation list and the warning texts. The rules are stored as functions
// and run later on a parameter set, which they change in place. The two local rules are wrapped in
// WhenSimultaneous, so they act only when the electrodes run together. They report by number
// through c.Warn, and those numbers must match the keys of d.warnings. Validation order matters,
// because later rules work on values that earlier ones have already adjusted.
void Defaults(SeriesParams& p)
{
    // The shared values go in first so that the assignments below override them.
    SharedDefaults(p);
    p.m_bE1On = 1;
    // Index 3 counts from 0 on the scale set in BuildSeries01 (1e-3, 1e-4, 1e-5, 1e-6), so each
    // channel starts at 1e-6 A/V.
    for (int32_t ch = 0; ch < 8; ++ch) p.m_nSensIndex[ch] = 3;
}

// Electrodes run together share 5 V/s; the rate is cut to tenths without a tenth added.
Rule SharedScanRate()
{
    return Custom("scan rate shared by the electrodes", {TECH_CV},
                  [](SeriesParams& p, RuleContext& c) {
                      const double n = c.electrodes;
                      // Exactly 5 V/s in total is still allowed. With no electrode on, the product
                      // is 0 and the rule leaves here, which also keeps 5.0 / n from dividing by
                      // zero.
                      if (!(n * double(p.m_fScanRate) > 5)) return;
                      c.Warn(0);
                      // Four electrodes at 2 V/s ask for 8 in total; 5 / 4 is 1.25, cut to 1.2, so
                      // the total becomes 4.8. Rounding up instead would give 1.3 and a total of
                      // 5.2, over the limit.
                      p.m_fScanRate = float(seriesnum::TruncToStepD(5.0 / n, 0.1f, 0));
                  });
}

// 0.2 ms per electrode, the interval raised to the next half millisecond above.
Rule SharedInterval()
{
    return Custom("sample interval shared by the electrodes", {TECH_CA, TECH_CC, TECH_IT},
                  [](SeriesParams& p, RuleContext& c) {
                      const double n = c.electrodes;
                      // The limit is the float 0.0002f widened to double, so an interval stored as
                      // that same float with one electrode compares equal and stays as it is.
                      if (!(double(p.m_fSampleInterval) / n < double(0.0002f))) return;
                      c.Warn(1);
                      double k;
                      // k receives the number of whole half milliseconds in the required time;
                      // when TruncInt reports failure the interval keeps its value.
                      if (!seriesnum::TruncInt(double(0.0002f) * n / double(0.0005f), k)) return;
                      // Four electrodes need 0.8 ms, which is 1.6 steps, so k is 1 and the
                      // interval becomes 2 steps, 1 ms. Eight need 1.6 ms, or 3.2 steps, and get 2
                      // ms.
                      p.m_fSampleInterval = float((k + 1) * double(0.0005f));
                  });
}

} // namespace

SeriesDescriptor BuildSeries01()
{
    // A block is shared between techniques, so a change reaches several dialogs: sweep serves CV,
    // LSV, CA, CC and SWV, pulse serves DPV, NPV, DPA and TPA, steps serves SSF and STEP, and
    // itBlock serves IT alone.
    const ElectrodeBlock sweep{7, 7, 1, true, true};
    const ElectrodeBlock pulse{7, 7, 1, true, false};
    const ElectrodeBlock itBlock{7, 7, 1, false, false};
    const ElectrodeBlock steps{7, 7, 7, true, false};
    // The technique set can be All because the rule is attached only to the CV and LSV cases. It
    // holds for a single electrode too, unlike the shared 5 V/s total.
    const Rule rateCap = CapAbove(TechSet::All(), F_m_fScanRate, 10, 10);

    SeriesDescriptor d = SeriesHead(1, 101, Defaults, 8);
    // Seven decades, 1e-3 to 1e-9. A value of 6e-4 lies above the first threshold 5.001e-4 and
    // takes 1e-3, while 4e-4 takes 1e-4. At or below 5.001e-10 the index stays unchanged.
    d.scale1 = d.scale2 = sensscale::HalfDecade(-3, 7, sensscale::Bottom::KeptBelow);
    const Bindings pulseFields =
        Fields({F_m_fInitE, F_m_fFinalE, F_m_fIncrE, F_m_fAmplitude, F_m_fPulseWidth,
                F_m_fSampleWidth, F_m_fPulsePeriod, F_m_fQuietTime});
    Bindings npvFields = pulseFields;
    // Removes the amplitude by its position, the fourth field. Inserting or moving a field ahead
    // of it in pulseFields would drop the wrong one here.
    npvFields.erase(npvFields.begin() + 3);
    d.cases = {
        Case({TECH_CV}, 425,
             Join({Electrodes(sweep),
                   Fields({F_m_fInitE, F_m_fHighE, F_m_fLowE}),
                   {Int(F_m_fInitPolarity)},
                   Fields({F_m_fScanRate}),
                   {Int(F_m_fSegments)},
                   Fields({F_m_fSampleInterval, F_m_fQuietTime, F_m_bScanCompleteCycles})}))
            .After({rateCap, CyclesFromSegments()}),
        Case({TECH_LSV}, 426,
             Join({Electrodes(sweep), Fields({F_m_fInitE, F_m_fFinalE, F_m_fScanRate,
                                              F_m_fSampleInterval, F_m_fQuietTime})}))
            .After({rateCap}),
        Case({TECH_CA}, 435,
             Join({Electrodes(sweep),
                   Fields({F_m_fInitE, F_m_fHighE, F_m_fLowE}),
                   {Int(F_m_fInitPolarity)},
                   {Int(F_m_fSegments)},
                   Fields({F_m_fSampleInterval, F_m_fQuietTime, F_m_fPulseWidth})}))
            .After({CyclesFromSegments(),
                    RaiseBelow(TechSet::All(), F_m_fSampleInterval, 2e-5, 2e-5f),
                    RaiseBelow(TechSet::All(), F_m_fPulseWidth, 0.0002, 0.0002f)}),
        Case({TECH_CC}, 436,
             Join({Electrodes(sweep),
                   Fields({F_m_fInitE, F_m_fFinalE}),
                   {Int(F_m_fSegments)},
                   Fields({F_m_fSampleInterval, F_m_fQuietTime, F_m_fPulseWidth})}))
            .After({CyclesFromSegments(),
                    RaiseBelow(TechSet::All(), F_m_fSampleInterval, 2e-5, 2e-5f),
                    RaiseBelow(TechSet::All(), F_m_fPulseWidth, 0.001, 0.001f)}),
        Case({TECH_DPV}, 437, Join({Electrodes(pulse), pulseFields})),
        Case({TECH_NPV}, 438, Join({Electrodes(pulse), npvFields})),
        Case({TECH_SWV}, 441,
             Join({Electrodes(sweep), Fields({F_m_fInitE, F_m_fFinalE, F_m_fIncrE, F_m_fAmplitude,
                                              F_m_fFrequency, F_m_fQuietTime})})),
        Case({TECH_IT}, 427,
             Join({Electrodes(itBlock),
                   Fields({F_m_fInitE, F_m_fSampleInterval, F_m_fRunTime, F_m_fQuietTime}),
                   {bind::Scales()}})),
        Case({TECH_DPA}, 442, ElectrodeDpa(Electrodes(pulse))),
        Case({TECH_TPA}, 443, ElectrodeTpa(Electrodes(pulse))).After({CyclesFromSegments()}),
        Case({TECH_OCPT}, 341, Fields({F_m_fHighE, F_m_fLowE, F_m_fRunTime})),
        Case({TECH_SSF}, 444, ElectrodeSsf(Electrodes(steps), 0)),
        Case({TECH_STEP}, 445,
             Join({Electrodes(steps),
                   Fields({F_m_fInitE}),
                   {Int(F_m_fCycles)},
                   Fields({F_m_fStepSampleInterval, F_m_fQuietTime}),
                   {F(F_m_fStepE, 0, 6), F(F_m_fStepTime, 0, 6)}})),
    };
    // CV, CA and OCPT bind High E and Low E in their own dialogs, so they are kept out of the rule
    // that takes the limits from Final E.
    d.validation = Plus(
        ElectrodeChecks(7, 2),
        {
            WhenSimultaneous(SharedScanRate()),
            WhenSimultaneous(SharedInterval()),
            WhenSimultaneous(PulseTiming({TECH_DPV, TECH_NPV}, PulseFit::CutPulse)),
            LimitsFollowInit({TECH_CV, TECH_CA}),
            SwapLimits({TECH_OCPT}),
            LimitsFromFinal(TechSet::Except({TECH_CV, TECH_CA, TECH_DPA, TECH_TPA, TECH_OCPT})),
        });
    // Pulse timing for DPV and NPV comes again after the grids, this time in both electrode modes,
    // so that it judges the pulse values as the grids leave them.
    d.validation = Plus(Plus(d.validation, ElectrodeGrids()),
                        {
                            StaircaseSampleWidth({TECH_SCV}),
                            PulseTiming({TECH_DPV, TECH_NPV}, PulseFit::CutPulse),
                        });
    d.warnings = {
        {0, "Scan rate readjusted for multichannal measurements."},
        {1, "Sampling interval readjusted for multichannal measurements."},
        {2, "At least one channel needs to be selected."},
    };
    return d;
}
