// Series 09: charge-discharge with five techniques; the dialogs list their own sensitivities
// (only the index is kept) and the snaps use the live decade scale; no quiet time.
#include "series/SeriesFile.h"
#include "series/SeriesNumerics.h"

namespace {

// At most five points per second of sweep.
Rule FivePointsPerSecond()
{
    return Custom("five points per second", {TECH_CV}, [](SeriesParams& p, RuleContext&) {
        p.m_fStepSampleInterval = seriesnum::TruncToStep(p.m_fStepSampleInterval, 0.0001f, 0.1f);
        if (double(p.m_fStepSampleInterval) / double(p.m_fScanRate) * 5 < 1)
            p.m_fStepSampleInterval = float(double(p.m_fScanRate) / 5);
    });
}

Rule NoHoldUnderTimePriority()
{
    return Custom(
        "no potential hold under time priority", {TECH_ICHRG}, [](SeriesParams& p, RuleContext& c) {
            if (p.m_nSwitchPriority == 1 && (p.m_fStepTime[2] > 0 || p.m_fStepTime[3] > 0)) {
                c.Warn(1);
                p.m_fStepTime[2] = p.m_fStepTime[3] = 0;
            }
        });
}

} // namespace

SeriesDescriptor BuildSeries09()
{
    SeriesDescriptor d = SeriesHead(9, 109, SharedDefaults, 2);
    d.indexToValue = false;
    using sensscale::Steps;
    d.scale2 = sensscale::NextEntry(Steps::Decades, -1, 12, sensscale::Bottom::KeptBelow);
    d.scale1 = sensscale::WithCc(d.scale2, Steps::Decades);
    // clang-format off
    d.cases = {
        Case({TECH_CV}, 857,
             Join({Fields({F_m_fInitE, F_m_fHighE, F_m_fLowE, F_m_fScanRate}), {bind::IntBias(F_m_fSegments, 0.01f)},
                   Fields({F_m_fStepSampleInterval}), {Int(F_m_fInitPolarity), bind::Sens(1)},
                   Fields({F_m_bAutoSens})})),
        Case({TECH_LSV}, 858,
             Join({Fields({F_m_fInitE, F_m_fFinalE, F_m_fScanRate, F_m_fStepSampleInterval}), {bind::Sens(1)},
                   Fields({F_m_bAutoSens})})),
        Case({TECH_IT}, 803,
             Join({Fields({F_m_fInitE, F_m_fRunTime, F_m_fSampleInterval}), {bind::Sens(1)}, Fields({F_m_bAutoSens})}))
            .After({StepIntervalFromInterval()}),
        Case({TECH_OCPT}, 856, dlg::Ocpt446()),
        Case({TECH_ICHRG}, 802,
             Join({Fields({F_m_fAnodicCurrent, F_m_fCathodicCurrent, F_m_fHighE}), {F(F_m_fStepTime, 2)},
                   Fields({F_m_fLowE}), {F(F_m_fStepTime, 3), F(F_m_fStepTime, 0), F(F_m_fStepTime, 1)},
                   {Int(F_m_fInitPolarity), bind::IntBias(F_m_fSegments, 0.001f)},
                   Fields({F_m_fStepSampleInterval, F_m_nSwitchPriority})})),
    };
    // clang-format on
    d.validation = {
        Millivolts({{F_m_fInitE}, {F_m_fHighE}, {F_m_fLowE}, {F_m_fFinalE}}),
        CvFinalE({TECH_CV}, F_m_fSegments, false),
        FivePointsPerSecond(),
        SwapLimits({TECH_OCPT, TECH_ICHRG}),
        NoHoldUnderTimePriority(),
        LimitsFromFinal(TechSet::Except({TECH_CV, TECH_OCPT, TECH_ICHRG})),
        SweepIntervalLadder({TECH_CV, TECH_LSV}, F_m_fSampleInterval),
        RunTimeHoldsInterval({TECH_IT}),
    };
    d.warnings = {{0, ""}, {1, "No potential hold if polarity change is time priority."}};
    return d;
}
