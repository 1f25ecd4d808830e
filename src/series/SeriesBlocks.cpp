#include "series/SeriesBlocks.h"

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
    Bindings out = {bind::F(F_m_bE1On), bind::Sens(1), bind::F(F_m_bElectrodeOn, 0, block.electrodes),
                    bind::F(F_m_fStepE, block.potentialFirst, block.withSens)};
    for (int ch = 2; ch <= 1 + block.withSens; ++ch) out.push_back(bind::Sens(ch));
    if (block.follow) out.push_back(bind::F(F_m_bElectrodeScan, 0, block.withSens));
    if (block.mode) out.push_back(bind::F(F_m_nScanMode));
    return out;
}

Rule CyclesFromSegments()
{
    return rules::Copy(TechSet::All(), F_m_fCycles, F_m_fSegments);
}

Rule StepIntervalFromInterval()
{
    return rules::Copy(TechSet::All(), F_m_fStepSampleInterval, F_m_fSampleInterval);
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

} // namespace blocks
