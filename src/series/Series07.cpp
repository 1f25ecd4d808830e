// Series 07: a second working electrode with its own potential and current channel, a pair of
// dialogs for nine techniques, 5 V/s while the second electrode works.
#include "series/SeriesFile.h"

namespace {

Rule TwoChannelScanRate()
{
    return Custom("5 V/s with the second electrode", {TECH_CV, TECH_LSV},
                  [](SeriesParams& p, RuleContext& c) {
                      if ((p.m_bE2On || p.m_bE2Scan || p.m_bE2DiffScan) && p.m_fScanRate > 5.0f) {
                          p.m_fScanRate = 5;
                          c.Warn(1);
                      }
                  });
}

} // namespace

SeriesDescriptor BuildSeries07()
{
    const Bindings electrode2 = {F(F_m_bE2On), F(F_m_bE2Scan),
                                 F(F_m_fStepE, 1).As({"m_fE2Potential"}), bind::Sens(2)};
    const Bindings sens = {bind::Sens(1)};
    const Bindings pulseTimes = Fields({F_m_fRunTime, F_m_fQuietTime});
    const Bindings dpv = dlg::Dpv148();

    SeriesDescriptor d = SeriesHead(7, 107, SharedDefaults, 2);
    d.scale1 = d.scale2 = sensscale::HalfDecade(-2, 9, sensscale::Bottom::KeptBelow);
    // clang-format off
    d.cases = {
        Case({TECH_CV}, 607,
             Join({Fields({F_m_fInitE, F_m_fHighE, F_m_fLowE, F_m_fScanRate}), {Int(F_m_fSegments)},
                   Fields({F_m_fSampleInterval, F_m_fQuietTime}), sens, {Int(F_m_fInitPolarity)},
                   Fields({F_m_bScanCompleteCycles})}))
            .WithSecond(603, Join({{F(F_m_fStepE, 1).As({"m_fE2Potential"})}, Fields({F_m_fDiffE}), {bind::Sens(2)},
                                   Fields({F_m_bE2On, F_m_bE2Scan, F_m_bE2DiffScan})}))
            .After({CyclesFromSegments()}),
        Case({TECH_LSV}, 608,
             Join({Fields({F_m_fInitE, F_m_fFinalE, F_m_fScanRate, F_m_fSampleInterval, F_m_fQuietTime}), sens}))
            .WithSecond(609, electrode2),
        Case({TECH_SCV}, 610, dlg::Scv342()).WithSecond(611, electrode2).After({CyclesFromSegments()}),
        Case({TECH_CA}, 605,
             Join({Fields({F_m_fInitE, F_m_fHighE, F_m_fLowE}), {Int(F_m_fSegments)},
                   Fields({F_m_fSampleInterval, F_m_fPulseWidth, F_m_fQuietTime}), sens, {Int(F_m_fInitPolarity)}}))
            .WithSecond(604, electrode2)
            .After({CyclesFromSegments()}),
        Case({TECH_CC}, 606, dlg::Cc334()).After({CyclesFromSegments()}),
        Case({TECH_DPV}, 612, dpv).WithSecond(613, electrode2),
        Case({TECH_NPV}, 614, dlg::Npv173()).WithSecond(615, electrode2),
        Case({TECH_SWV}, 618, dlg::Swv250()).WithSecond(619, electrode2),
        Case({TECH_ACV}, 622, dlg::Acv134()),
        Case({TECH_SHACV}, 623, dlg::Acv134()),
        Case({TECH_IT}, 620,
             Join({Fields({F_m_fInitE, F_m_fRunTime, F_m_fSampleInterval, F_m_fQuietTime}), {bind::Scales()}, sens}))
            .WithSecond(621, {F(F_m_bE2On), F(F_m_bI2On), F(F_m_fStepE, 1).As({"m_fE2Potential"}), bind::Sens(2)})
            .After({StepIntervalFromInterval()}),
        Case({TECH_DPA}, 624,
             Join({Fields({F_m_fInitE}), {F(F_m_fStepE, 0, 3), F(F_m_fStepTime, 0, 3)}, pulseTimes, sens,
                   {bind::Scales()}})),
        Case({TECH_TPA}, 626,
             Join({{F(F_m_fStepE, 0, 3).As({"m_fE1", "m_fE2", "m_fE3"}),
                    F(F_m_fStepTime, 0, 3).As({"m_fDuration1", "m_fDuration2", "m_fDuration3"})},
                   Fields({F_m_fIncrE, F_m_fInitE, F_m_fFinalE}), pulseTimes, sens,
                   {bind::Scales().As({"m_nScalesIndex"})}})),
        Case({TECH_DDPA}, 625,
             Join({{F(F_m_fStepE, 0, 6), F(F_m_fStepTime, 0, 6)}, Fields({F_m_fInitE}), pulseTimes, sens,
                   {bind::Scales()}})),
        Case({TECH_DNPV}, 616, Join({dpv, Fields({F_m_fPulseWidth2})})).WithSecond(617, electrode2),
        Case({TECH_OCPT}, 496, dlg::Ocpt446()),
        Case({TECH_SSF}, 343, dlg::Ssf343()),
        Case({TECH_STEP}, 627, dlg::Step536()),
    };
    d.validation = {
        Millivolts({{F_m_fInitE}, {F_m_fHighE}, {F_m_fLowE}, {F_m_fFinalE}}),
        QuietTimeTenths(),
        LimitsFollowInit({TECH_CV, TECH_CA}),
        SwapLimits({TECH_CP, TECH_CPCR, TECH_OCPT, TECH_ISTEP}),
        LimitsFromFinal(TechSet::Except({TECH_CV, TECH_CA, TECH_CP, TECH_CPCR, TECH_OCPT, TECH_ISTEP})),
        TwoChannelScanRate(),
        StaircaseIncrement({TECH_SCV}, F_m_fIncrE),
        Grid({TECH_SCV}, {F_m_fPulsePeriod}, 0.001f),
        Grid({TECH_ACV, TECH_SHACV}, {F_m_fIncrE}, 0.001f),
        PulseWidthCascade({TECH_CA, TECH_CC}, F_m_fPulseWidth),
        Grid({TECH_DPV, TECH_NPV, TECH_SWV, TECH_DNPV}, {F_m_fIncrE}, 0.001f),
        Grid({TECH_DPV, TECH_NPV, TECH_SWV, TECH_DNPV}, {F_m_fPulseWidth}, 0.001f),
        Grid({TECH_DPV, TECH_NPV, TECH_SWV, TECH_DNPV}, {F_m_fPulseWidth2}, 0.001f),
        Grid({TECH_DPV, TECH_NPV, TECH_SWV, TECH_DNPV}, {F_m_fPulsePeriod}, 0.001f),
        RunTimeHoldsInterval({TECH_IT}),
        Grid({TECH_TPA}, {F_m_fIncrE}, 0.001f),
        TriplePulsePolarity({TECH_TPA}),
        StaircaseSampleWidth({TECH_SCV}),
        PulseTiming({TECH_DPV, TECH_NPV}, PulseFit::ThirdOfPulse),
    };
    // clang-format on
    d.warnings = {{1, "Maximum 5 V/s for two channel measurement."}};
    return d;
}
