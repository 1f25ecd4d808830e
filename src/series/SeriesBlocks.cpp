#include "series/SeriesBlocks.h"

#include "document/TechniqueId.h"

namespace blocks {

Bindings Join(std::initializer_list<Bindings> parts)
{
    Bindings out;
    for (const Bindings& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

Bindings Fields(std::initializer_list<SeriesField> fields)
{
    Bindings out;
    for (SeriesField f : fields) out.push_back(bind::F(f));
    return out;
}

Bindings Late(Bindings list)
{
    for (Binding& b : list) b.late = true;
    return list;
}

Bindings Electrodes(const ElectrodeBlock& block)
{
    Bindings out = {bind::F(F_m_bE1On), bind::Sens(1),
                    bind::F(F_m_bElectrodeOn, 0, block.electrodes),
                    bind::F(F_m_fStepE, block.potentialFirst, block.withSens)};
    for (int ch = 2; ch <= 1 + block.withSens; ++ch) out.push_back(bind::Sens(ch));
    if (block.follow) out.push_back(bind::F(F_m_bElectrodeScan, 0, block.withSens));
    if (block.mode) out.push_back(bind::F(F_m_nScanMode));
    return out;
}

Bindings SecondPotential()
{
    return {bind::F(F_m_fStepE, 1).As({"m_fE2Potential"}), bind::Sens(2)};
}

Bindings SecondElectrode() { return Join({Fields({F_m_bE2On, F_m_bE2Scan}), SecondPotential()}); }

Bindings SecondElectrodeModes()
{
    const Bindings potential = SecondPotential();
    return Join({Fields({F_m_bE2On, F_m_bE2Scan, F_m_bE2DiffScan}),
                 {potential[0]},
                 Fields({F_m_fDiffE}),
                 {potential[1]}});
}

RulePlan SweepOptions(double ratioAbove, double auxAbove)
{
    using namespace rules;
    const TechSet any = TechSet::All();
    RulePlan plan;
    if (ratioAbove > 0)
        plan.push_back(
            ClearIfRatioAbove(any, F_m_bAutoSens, F_m_fScanRate, F_m_fSampleInterval, ratioAbove));
    plan.push_back(ClearIfAbove(any, F_m_bAuxRecording, F_m_fScanRate, auxAbove));
    plan.push_back(RaiseIfSet(any, F_m_bAuxRecording, F_m_fSampleInterval, 0.001f));
    return plan;
}

Rule HighResWithElectrode2(double scanAbove)
{
    return rules::Custom("high resolution with electrode 2", TechSet::All(),
                         [scanAbove](SeriesParams& p, RuleContext&) {
                             if ((p.m_bE2On || p.m_bE2Scan || p.m_bE2DiffScan) &&
                                 double(p.m_fScanRate) > scanAbove)
                                 p.m_bHighResAdc = 0;
                         });
}

Rule HighResWithSecondCurrent()
{
    return rules::Custom("high resolution with the second current", TechSet::All(),
                         [](SeriesParams& p, RuleContext&) {
                             if (p.m_bI2On && double(p.m_fStepSampleInterval) < 0.003125)
                                 p.m_bHighResAdc = 0;
                         });
}

Rule CyclesFromSegments() { return rules::Copy(TechSet::All(), F_m_fCycles, F_m_fSegments); }

Rule StepIntervalFromInterval()
{
    return rules::Copy(TechSet::All(), F_m_fStepSampleInterval, F_m_fSampleInterval);
}

RulePlan ElectrodeChecks(int electrodes, int least)
{
    using namespace rules;
    return {
        Millivolts({{F_m_fInitE}, {F_m_fHighE}, {F_m_fLowE}, {F_m_fFinalE}, {F_m_fStepE, 0, 6}}),
        QuietTimeTenths(), CountElectrodes(electrodes, least)};
}

RulePlan ElectrodeGrids()
{
    using namespace rules;
    const TechSet pulses = {TECH_DPV, TECH_NPV, TECH_SWV};
    return {Grid({TECH_CV, TECH_LSV}, {F_m_fSampleInterval}, 0.001f, 0.49f),
            PulseWidthCascade({TECH_CA, TECH_CC}, F_m_fPulseWidth),
            Grid(pulses, {F_m_fIncrE}, 0.001f),
            Grid(pulses, {F_m_fPulseWidth}, 0.001f),
            Grid(pulses, {F_m_fPulsePeriod}, 0.001f),
            GridMagnitude({TECH_TPA}, F_m_fIncrE, 0.001f)};
}

RulePlan Plus(RulePlan plan, const RulePlan& more)
{
    plan.insert(plan.end(), more.begin(), more.end());
    return plan;
}

Bindings SweepStepSequences(int stepEFirst)
{
    return {bind::F(F_m_fStepE2, 0, 6), bind::F(F_m_fStepTime2, 0, 6), bind::F(F_m_fStepRate, 0, 6),
            bind::F(F_m_fStepE, stepEFirst, 6), bind::F(F_m_fStepTime, 0, 6)};
}

Bindings ElectrodeDpa(const Bindings& electrodes)
{
    return Join({electrodes,
                 Fields({F_m_fInitE}),
                 {bind::F(F_m_fStepE, 0), bind::F(F_m_fStepTime, 0, 3)},
                 Fields({F_m_fHighE, F_m_fLowE, F_m_fRunTime, F_m_fQuietTime}),
                 {bind::Scales()}});
}

Bindings ElectrodeTpa(const Bindings& electrodes)
{
    return Join({electrodes,
                 {bind::F(F_m_fStepE, 0)},
                 Fields({F_m_fHighE, F_m_fLowE}),
                 {bind::F(F_m_fStepTime, 0, 3)},
                 Fields({F_m_fIncrE, F_m_fInitE, F_m_fFinalE}),
                 {bind::Int(F_m_fSegments)},
                 Fields({F_m_fQuietTime}),
                 {bind::Scales()}});
}

Bindings ElectrodeSsf(const Bindings& electrodes, int stepEFirst)
{
    return Join({electrodes,
                 Fields({F_m_fInitE, F_m_fSampleInterval, F_m_fRunTime, F_m_fQuietTime}),
                 SweepStepSequences(stepEFirst)});
}

Bindings ElectrodeStep(const Bindings& electrodes)
{
    return Join({electrodes,
                 Fields({F_m_fInitE}),
                 {bind::Int(F_m_fCycles)},
                 Fields({F_m_fSampleInterval, F_m_fQuietTime}),
                 {bind::F(F_m_fStepE, 8, 12), bind::F(F_m_fStepTime, 0, 6),
                  bind::F(F_m_fStepTime2, 0, 6)}});
}

} // namespace blocks
