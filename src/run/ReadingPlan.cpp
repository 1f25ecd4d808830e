// The plans of the procedures that take their readings from a count, a time, a rate or a
// stepped potential: the sweeps and the staircase, the potential steps (chronoamperometry and
// chronocoulometry), the pulse voltammetries, AC and hydrodynamic modulation voltammetry, i-t,
// open circuit potential - time and noise (the streamed time base), the sampling scheme,
// chronopotentiometry's segments and its current ramp, FT AC voltammetry, impedance - time and
// impedance - potential, the sweep-step functions' segments and the multi-potential and
// multi-current steps, integrated pulse amperometric detection, the square wave generator, and the
// probe's images, line scans and approach.
#include "run/ReadingPlan.h"

#include "link/LinkState.h"
#include "platform/IsOneOf.h"
#include "platform/NumericCast.h"
#include "run/RunErrors.h"
#include "run/ac/AcvShared.h"
#include "run/current/CpPlan.h"
#include "run/probe/ProbeShared.h"
#include "run/pulse/PulseAmpShared.h"
#include "run/pulse/PulseShared.h"
#include "run/step/StepFunctions.h"
#include "run/timebase/TimeBase.h"
#include "settings/ProcessGlobals.h"
#include "technique/TechniqueId.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

// A run whose next point waits on a rate, a frequency or an interval of nothing.
Plan NeverEnds(const char* field)
{
    Plan p;
    p.known = true;
    p.ends = false;
    p.field = field;
    return p;
}

// Steps from Init E to Final E: none names Incr E, unless Init E and Final E are too close
// for any step, which the window's own error says.
Plan Stepped(const CRunEngine& e, int64_t steps)
{
    Plan p = Reads(uint64_t(std::max<int64_t>(0, steps)), "Incr E (V)");
    if (steps < 1 && std::fabs(double(e.m_fFinalE) - e.m_fInitE) < 0.01) {
        p.field = nullptr;
        p.error = RUNERR_INIT_FINAL_APART;
    }
    return p;
}

Plan CyclicSweep(const CRunEngine& e, bool segments)
{
    if (!(e.m_fScanRate > 0)) return NeverEnds("Scan Rate (V/s)");
    if (segments && SweepSegments(e.m_fSegments) < 1) return Reads(0, "Sweep Segments");
    return Reads(1, nullptr);
}

Plan Staircase(const CRunEngine& e)
{
    if (WholeCount(e.m_fCycles) < 1) return Reads(0, "Sweep Segments");
    return Stepped(e, StaircaseSteps(e.m_fInitE, e.m_fFinalE, e.m_fIncrE));
}

Plan PulseSteps(const CRunEngine& e)
{
    if (e.m_nTechnique == TECH_SWV && !(e.m_fFrequency > 0)) return NeverEnds("Frequency (Hz)");
    return Stepped(e, pulse::StepCount(e.m_fInitE, e.m_fFinalE, e.m_fIncrE));
}

Plan AcSteps(const CRunEngine& e)
{
    if (!(e.m_fFrequency > 0))
        return NeverEnds(e.m_nTechnique == TECH_HMV ? "Modul Frequency (Hz)" : "Frequency (Hz)");
    if (e.m_nTechnique == TECH_HMV && WholeCount(e.m_fCycles) < 1)
        return Reads(0, "Number of cycles");
    return Stepped(e, acv::StaircaseSteps(e, e.m_fIncrE));
}

Plan Noise(const CRunEngine& e)
{
    // Streamed by the clock at the entered interval until the run time has passed.
    timebase::SingleChannelReadings r;
    r.interval = e.m_fSampleInterval;
    if (!(r.interval > 0)) return NeverEnds("Sample Interval (sec)");
    return Reads(timebase::FirstPassReadings(e, r), "Run Time (sec)");
}

Plan PotentialSteps(const CRunEngine& e)
{
    // Asked before the run's interval is set: at the interval it will take.
    const steprun::StepFit fit =
        StepRunFit(e, StepRunForm(e), e.m_fSampleInterval2, MinPointTime());
    return Reads(uint64_t(std::max(0, fit.total)), "Number of Steps");
}

Plan MultipleSteps(const CRunEngine& e)
{
    // At the entered interval (steps 7 to 12 are the second page's times); the procedures
    // refuse again should the interval they widen to leave no step.
    const double si = e.m_nTechnique == TECH_STEP ? e.m_fSampleInterval2 : e.m_fSampleInterval;
    for (int k = 0; k < 12; ++k)
        if (stepfn::StepHoldsAReading(k < 6 ? e.m_fStepTime[k] : e.m_fSweepEndE[k - 6], si))
            return Reads(1, nullptr);
    Plan p = Reads(0, nullptr);
    p.error = RUNERR_STEPS_EMPTY;
    return p;
}

Plan SweepStep(const CRunEngine& e)
{
    Plan p = Reads(1, nullptr);
    if (!stepfn::AnySegmentRuns(e)) p.readings = 0, p.error = RUNERR_SSF_NO_SEGMENT;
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

Plan PulseAmperometry(const CRunEngine& e)
{
    // Cycles on the cycle clock up to its end; the triple pulse run with an increment counts
    // them from Potential 3 to Final E.
    const int64_t cycles = pulseamp::RunCycles(e);
    const bool stepped = e.m_nTechnique == TECH_TPA && e.m_fIncrE != 0;
    if (cycles == pulseamp::CycleClock::kEndless)
        return NeverEnds(e.m_nTechnique == TECH_TPA ? "Duration (s) of Potential 3"
                                                    : "Pulse T1 (sec)");
    Plan p = Reads(uint64_t(std::max<int64_t>(0, cycles)), stepped ? nullptr : "Number of Cycles");
    // An increment past the whole way from Potential 3 to Final E: the run error of the two
    // potentials too close for it.
    if (stepped && p.readings < 1) p.error = RUNERR_E3_FINAL_APART;
    return p;
}

Plan ImpedancePotential(const CRunEngine& e)
{
    if (!(e.m_fFrequency > 0)) return NeverEnds("Frequency (Hz)");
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

Plan SquareWave(const CRunEngine& e)
{
    // Nothing is read: the wave the instrument gives is the run's output.
    if (SquareWaveEnds(e)) return Reads(1, nullptr);
    Plan p = NeverEnds(nullptr);
    p.error = RUNERR_ZERO_DIVISOR;
    return p;
}

// The amperometric and potentiometric probe scans sample each increment over its time; the
// other modes time their points otherwise.
bool TimedByIncrement(const CRunEngine& e) { return e.m_nScanMode == 0 || e.m_nScanMode == 1; }

Plan Points(int32_t points, int error)
{
    Plan p = Reads(uint64_t(std::max<int32_t>(0, points)), nullptr);
    if (points < 1) p.error = error;
    return p;
}

Plan Image(const CRunEngine& e)
{
    // Every mode rasters its image from the same pixel counts.
    if (e.m_nTechnique == TECH_SECM && TimedByIncrement(e) && !(e.m_fIncrTime > 0))
        return NeverEnds("Incr. Time (s)");
    const Plan x = Points(probe::PixelCount(e.m_fXDistance, e.m_fIncrDist), RUNERR_X_POINTS);
    if (x.error) return x;
    return Points(probe::PixelCount(e.m_fYDistance, e.m_fIncrDist), RUNERR_Y_POINTS);
}

Plan LineScan(const CRunEngine& e)
{
    // The constant-current and impedance modes plan their lines themselves.
    if (!TimedByIncrement(e)) return {};
    if (!(e.m_fIncrTime > 0)) return NeverEnds("Incr. Time (s)");
    return Points(probe::LinePoints(std::fabs(double(e.m_fXDistance)), e.m_fIncrDist),
                  RUNERR_X_POINTS);
}

} // namespace

bool Planned(int technique)
{
    return vnk::IsOneOf(technique,
                        {TECH_CV,   TECH_LSV,  TECH_TAFEL, TECH_SCV,   TECH_DPV,   TECH_NPV,
                         TECH_DNPV, TECH_SWV,  TECH_ACV,   TECH_SHACV, TECH_HMV,   TECH_IT,
                         TECH_OCPT, TECH_ECN,  TECH_SMPL,  TECH_CP,    TECH_CPCR,  TECH_FTACV,
                         TECH_IMPT, TECH_IMPE, TECH_SSF,   TECH_STEP,  TECH_ISTEP, TECH_CA,
                         TECH_CC,   TECH_SWG,  TECH_SECM,  TECH_SPC,   TECH_PSC,   TECH_PAC,
                         TECH_DPA,  TECH_TPA,  TECH_DDPA,  TECH_IPAD,  TECH_LVDT});
}

Plan Of(const CRunEngine& e)
{
    switch (e.m_nTechnique) {
    case TECH_CV: return CyclicSweep(e, true);
    case TECH_LSV:
    case TECH_TAFEL: return CyclicSweep(e, false);
    case TECH_SCV: return Staircase(e);
    case TECH_DPV:
    case TECH_NPV:
    case TECH_DNPV:
    case TECH_SWV: return PulseSteps(e);
    case TECH_ACV:
    case TECH_SHACV:
    case TECH_HMV: return AcSteps(e);
    case TECH_CA:
    case TECH_CC: return PotentialSteps(e);
    case TECH_STEP:
    case TECH_ISTEP: return MultipleSteps(e);
    case TECH_ECN: return Noise(e);
    case TECH_SSF: return SweepStep(e);
    case TECH_CPCR:
        // The current ramps at the scan rate from one current to the other.
        return e.m_fScanRate != 0 ? Reads(1, nullptr) : NeverEnds("Current Scan Rate (A/s)");
    case TECH_IMPT: return e.m_fFrequency > 0 ? Reads(1, nullptr) : NeverEnds("Frequency (Hz)");
    case TECH_IT:
        // The second-channel form plans its own interval and count.
        if (e.m_bI2On || e.m_bAuxRecording) return {};
        return SingleChannel(e);
    case TECH_OCPT: return SingleChannel(e);
    case TECH_SMPL: return Sampling(e);
    case TECH_CP: return Chronopotentiometry(e);
    case TECH_FTACV: return FtAcVoltammetry(e);
    case TECH_IMPE: return ImpedancePotential(e);
    case TECH_SWG: return SquareWave(e);
    // One reading a cycle; its step times stay with the run-ends table.
    case TECH_IPAD: return Reads(uint64_t(IpadPoints(e)), "No. of Cycles");
    case TECH_SECM:
    case TECH_SPC: return Image(e);
    case TECH_PSC: return LineScan(e);
    case TECH_PAC:
        return Reads(uint64_t(std::max(0, probe::ApproachSamplesPerPoint(e))), "Incr Time (s)");
    case TECH_DPA:
    case TECH_TPA:
    case TECH_DDPA: return PulseAmperometry(e);
    case TECH_LVDT:
        if (!(e.m_fPulsePeriod > 0)) return Reads(0, "Sample Interval (sec)");
        return Reads(uint64_t(LvdtSamples(e.m_fRunTime, e.m_fPulsePeriod)), "Run Time (sec)");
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

int32_t IpadPoints(const CRunEngine& e)
{
    return std::max(0, std::min(vnk::TruncUnchecked(e.m_fCycles), e.m_nDataLength));
}

int WholeCount(float n) { return vnk::TruncUnchecked(double(n) + 0.001); }

int SweepSegments(float segments) { return vnk::TruncUnchecked(segments); }

int32_t StaircaseSteps(float initE, float finalE, float step)
{
    if (!(step > 0)) return 0;
    return vnk::TruncUnchecked(std::fabs(double(finalE) - initE) / step + 0.001);
}

steprun::Form StepRunForm(const CRunEngine& e)
{
    if (e.m_nTechnique == TECH_CC) return steprun::Form::Charge;
    const bool dual = e.m_bE2On || e.m_bE2Scan || e.m_bAuxRecording;
    return dual ? steprun::Form::Dual : steprun::Form::Single;
}

steprun::StepFit StepRunFit(const CRunEngine& e, steprun::Form form, float requested,
                            float minPointTime)
{
    steprun::StepInputs in;
    in.requested = requested;
    in.pulseWidth = e.m_fPulseWidth;
    in.cycles = e.m_fCycles;
    in.minSumInterval = minPointTime;
    in.instrumentMemory = e.m_nInstrumentMemory;
    in.dataLength = g_nDataLength > 0 ? g_nDataLength : e.m_nDataLength;
    in.currentRange = e.m_nSensIndex < 12;
    return steprun::FitStepInterval(form, in);
}

int LvdtSamples(float runTime, float interval)
{
    const double n = double(runTime) / interval + 0.001;
    if (!(n >= 1)) return 0;
    return static_cast<int>(std::min(n, double(std::numeric_limits<int>::max())));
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

bool SquareWaveEnds(const CRunEngine& e) { return e.m_fFrequency > 0; }

} // namespace readingplan
