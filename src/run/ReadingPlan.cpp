// The plans of the procedures that take their readings from a count, a time or a stepped
// potential: i-t and open circuit potential - time (the one-channel time base), the sampling
// scheme, chronopotentiometry's segments, FT AC voltammetry and impedance - potential.
#include "run/ReadingPlan.h"

#include "link/LinkState.h"
#include "platform/IsOneOf.h"
#include "platform/NumericCast.h"
#include "run/current/CpPlan.h"
#include "run/timebase/TimeBase.h"
#include "technique/TechniqueId.h"

#include <algorithm>
#include <cmath>

namespace readingplan {
namespace {

Plan Reads(uint64_t readings, const char* field)
{
    Plan p;
    p.known = true;
    p.readings = readings;
    if (readings < 1) p.field = field;
    return p;
}

Plan SingleChannel(const CRunEngine& e)
{
    // Asked before the run's interval and stream threshold are set: from the entered interval
    // and the threshold the link speed gives.
    const timebase::SingleChannelReadings r =
        timebase::PlanSingleChannelReadings(e, e.m_fSampleInterval, MinPointTime());
    return Reads(timebase::FirstPassReadings(e, r), "Run Time (sec)");
}

Plan Sampling(const CRunEngine& e)
{
    // The test simulates its own record in place of readings.
    if (e.m_bSmplTest) return Reads(1, nullptr);
    return Reads(uint64_t(std::max(0, SamplingPoints(e))), "Number of Points");
}

Plan Chronopotentiometry(const CRunEngine& e)
{
    return Reads(uint64_t(std::max(0, cpplan::SegmentCount(e.m_fCycles))), "Number of Segments");
}

Plan FtAcVoltammetry(const CRunEngine& e)
{
    if (!(e.m_fFrequency > 0)) return Reads(0, "Frequency (Hz)");
    return Reads(uint64_t(std::max<int32_t>(0, FtacvPoints(e))), "Total Data Points");
}

Plan ImpedancePotential(const CRunEngine& e)
{
    // The first point is at Init E; the run ends when a step ends it or each step comes nearer
    // Final E (the buffer's end would stop it only after every point it holds).
    Plan p = Reads(1, nullptr);
    float E = e.m_fInitE;
    if (StepImpedancePotential(e, E)) return p;
    const double before = std::fabs(double(e.m_fInitE) - e.m_fFinalE);
    const double after = std::fabs(double(E) - e.m_fFinalE);
    if (after < before) return p;
    p.ends = false;
    p.field = "Incr E (V)";
    return p;
}

} // namespace

bool Planned(int technique)
{
    return vnk::IsOneOf(technique, {TECH_IT, TECH_OCPT, TECH_SMPL, TECH_CP, TECH_FTACV, TECH_IMPE});
}

Plan Of(const CRunEngine& e)
{
    switch (e.m_nTechnique) {
    case TECH_IT:
        // The second-channel form plans its own interval and count.
        if (e.m_bI2On || e.m_bAuxRecording) return {};
        return SingleChannel(e);
    case TECH_OCPT: return SingleChannel(e);
    case TECH_SMPL: return Sampling(e);
    case TECH_CP: return Chronopotentiometry(e);
    case TECH_FTACV: return FtAcVoltammetry(e);
    case TECH_IMPE: return ImpedancePotential(e);
    default: return {};
    }
}

float MinPointTime()
{
    const float t = 0.00199999f;
    return g_bFastBaud == 1 ? static_cast<float>(t / 6.0) : t;
}

int SamplingPoints(const CRunEngine& e) { return std::min(e.m_nSamplingPoints, e.m_nDataLength); }

int32_t FtacvPoints(const CRunEngine& e)
{
    return std::min(vnk::TruncUnchecked(e.m_fTolerance), e.m_nDataLength);
}

bool StepImpedancePotential(const CRunEngine& e, float& E)
{
    const bool up = e.m_fFinalE > e.m_fInitE;
    E = static_cast<float>(up ? double(E) + e.m_fIncrE : double(E) - e.m_fIncrE);
    // A run from Init E to an equal Final E is one point.
    if (e.m_fFinalE == e.m_fInitE) return true;
    if (up && E > e.m_fFinalE + 0.0001) return true;
    if (!up && E < e.m_fFinalE - 0.0001) return true;
    return false;
}

} // namespace readingplan
