// Parameter validation, stage 4: sample-interval and increment ladders, per-technique
// roundings, impedance frequency limits and the probe grid rules.
#include "params/TechParamsRules.h"

#include "series/SeriesNumerics.h"
#include "settings/ProcessGlobals.h"
#include "technique/TechniqueId.h"

#include <utility>

namespace techrules {
namespace {

// The sample-interval, pulse-width and staircase ladders are the shared ones.
using seriesnum::PulseWidthCascade;
using seriesnum::StaircaseIncrement;
using seriesnum::SweepIntervalLadder;

// Special step functions: step times, per-step sample times and the cycles the data hold.
void SpecialSteps(CTechParams& p)
{
    for (int i = 0; i < 6; ++i) {
        float& time = p.m_fStepTime[i];
        float& sample = p.m_fSweepScanRate[i];
        // The limits lie just under 0.01 and 0.005 so that those values, slightly low in single
        // precision, pass. A shorter step is dropped, while a shorter sample time is raised. The
        // step time is settled first because the odd steps below clear their sample when it is
        // zero.
        if (time > 0 && double(time) < 0.009999) time = 0;
        if (sample > 0 && double(sample) < 0.004999) sample = 0.005f;
        // Steps 1, 3 and 5 are the sampled ones, and sampling must leave at least 0.005 of the
        // step: a time of 0.02 with a sample of 0.018 gives 0.015.
        if (i % 2 == 1) {
            if (time == 0) sample = 0;
            else if (time > 0 && double(time) - double(sample) < 0.005)
                sample = float(double(time) - 0.005);
        }
    }
    int32_t count = 0;
    for (int i = 1; i < 6; i += 2)
        if (p.m_fSweepScanRate[i] > 0) ++count;
    // No sampled step: nothing to divide the data among, the cycles stay.
    if (count <= 0) return;
    // With a data length of 10000 and three sampled steps, each cycle count above 3333 is cut to
    // 3333.
    const int32_t perStep = g_nDataLength / count;
    if (float(perStep) < p.m_fCycles) p.m_fCycles = float(perStep);
}

void ImpedanceFrequencies(CTechParams& p)
{
    // Ordered first, so the ceilings below need to test only the high end.
    if (p.m_fLowFreq > p.m_fHighFreq) std::swap(p.m_fLowFreq, p.m_fHighFreq);
    if (p.m_fLowFreq == p.m_fHighFreq) p.m_fHighFreq = float(10.0 * p.m_fLowFreq);
    auto limitHigh = [&p](float maxHigh, int warning) {
        if (p.m_fHighFreq <= maxHigh) return;
        p.m_fHighFreq = maxHigh;
        // Keeps a full decade under a lowered ceiling: in mode 2, a range of 5000 to 50000 becomes
        // 1000 to 10000.
        const float lowMax = float(double(p.m_fHighFreq) / 10);
        if (p.m_fLowFreq > lowMax) p.m_fLowFreq = lowMax;
        p.ShowWarning(warning);
    };
    if (p.m_nImpMode == 2) limitHigh(10000.0f, 15);
    if (p.m_nImpMode == 0) limitHigh(100000.0f, 17);
}

void ImpedanceTimeInterval(CTechParams& p)
{
    if (p.m_fFrequency > 10.01) {
        if (p.m_fSampleInterval < 2.0f) p.m_fSampleInterval = 2.0f;
    } else if (p.m_fFrequency > 0) {
        // The measured cycles take this long (no frequency, no cycle time).
        const float cycles = float(double(p.m_fBandCycles[CTechParams::kCyclesBelow10HzElement]) /
                                   double(p.m_fFrequency));
        if (p.m_fSampleInterval < cycles) p.m_fSampleInterval = cycles;
    }
    // Truncation with a bias of 0.4 gives whole numbers: 8.7 becomes 9 and 8.5 becomes 8.
    p.m_fSampleInterval = float(std::trunc(double(p.m_fSampleInterval) + double(0.4f)));
}

void ProbeScanDistance(CTechParams& p)
{
    if (p.m_fXDistance == 0) {
        p.m_fXDistance = 1;
        p.ShowWarning(4);
    }
    // This runs a stage before ProbeChannels, which then sees mode 0 and leaves the second channel
    // on.
    if (p.m_nModel == MODEL_SECM_CLOSED_LOOP && p.m_nScanDirection == 2 &&
        (p.m_nProbeMode == 2 || p.m_nProbeMode == 4)) {
        p.m_nProbeMode = 0;
        p.ShowWarning(8);
    }
}

// At most 512 points per line; fewer than 2 is only reported.
void ProbeGrid(CTechParams& p)
{
    // An increment that is not positive cannot be doubled into range (macros may leave one).
    if (!(p.m_fIncrDist > 0)) return;
    const double x = std::fabs(double(p.m_fXDistance));
    const double y = std::fabs(double(p.m_fYDistance));
    auto widen = [&p](double d) {
        // A distance of 2000 at increment 1 ends at increment 4, which is 500 points. The finite
        // check ends the loop if doubling overflows.
        while (d / double(p.m_fIncrDist) > 512 && std::isfinite(p.m_fIncrDist))
            p.m_fIncrDist = float(2.0 * p.m_fIncrDist);
    };
    widen(x);
    widen(y);
    // Tested after both widenings because the axes share one increment: x = 3 and y = 2000 at
    // increment 1 end at 4, too coarse for x.
    if (x / double(p.m_fIncrDist) < 2) p.ShowWarning(2);
    if (y / double(p.m_fIncrDist) < 2) p.ShowWarning(3);
}

} // namespace

void SnapLadders(CTechParams& p)
{
    switch (p.m_nTechnique) {
    case TECH_CV:
    case TECH_LSV: SweepIntervalLadder(p.m_fSampleInterval); break;
    case TECH_CA:
    case TECH_CC: PulseWidthCascade(p.m_fPulseWidth); break;
    case TECH_SCV:
        StaircaseIncrement(p.m_fIncrE);
        // The small bias only makes up for single-precision error, so this in effect rounds down:
        // 0.0508 becomes 0.050.
        p.m_fPulsePeriod = RoundTo(p.m_fPulsePeriod, 0.001f, 0.1f);
        break;
    case TECH_DPV:
    case TECH_NPV:
    case TECH_SWV:
    case TECH_DNPV:
        for (float* v : {&p.m_fIncrE, &p.m_fPulseWidth, &p.m_fPulseWidth2, &p.m_fPulsePeriod})
            *v = RoundTo(*v, 0.001f, 0.1f);
        break;
    case TECH_ACV:
    case TECH_SHACV: p.m_fIncrE = RoundTo(p.m_fIncrE, 0.001f, 0.1f); break;
    case TECH_HMV:
        p.m_fIncrE = RoundTo(p.m_fIncrE, 0.001f, 0.1f);
        if (p.m_fAmplitude > p.m_fRotationRate) p.m_fAmplitude = p.m_fRotationRate;
        break;
    case TECH_BE:
        // A bias of 0.49 rounds to the nearest step instead: 0.126 becomes 0.13 and 0.124 becomes
        // 0.12.
        p.m_fSampleInterval = RoundTo(p.m_fSampleInterval, 0.01f, 0.49f);
        p.m_fPreelecTime = float(std::trunc(double(p.m_fPreelecTime) + double(0.49f)));
        break;
    case TECH_IT:
    case TECH_OCPT:
        if (p.m_fRunTime <= 1000000.0f) p.m_fRunTime = RoundTo(p.m_fRunTime, 0.001f, 0.1f);
        // Ensures about ten samples in a run: a run time of 5 with interval 1 gets interval 0.5.
        if (double(p.m_fRunTime) / 10 < double(p.m_fSampleInterval))
            p.m_fSampleInterval = float(double(p.m_fRunTime) / 10);
        break;
    case TECH_TPA:
        p.m_fIncrE = RoundTo(p.m_fIncrE, 0.001f, 0.1f);
        // Tests the rounded increment, so 0.0005, which has just become 0, leaves the polarity as
        // it was.
        if (p.m_fIncrE != 0) p.m_fInitPolarity = p.m_fStepE[2] > p.m_fFinalE ? 0.0f : 1.0f;
        break;
    case TECH_SSTEP: SpecialSteps(p); break;
    case TECH_IMP: ImpedanceFrequencies(p); break;
    case TECH_IMPT: ImpedanceTimeInterval(p); break;
    case TECH_PSC: ProbeScanDistance(p); break;
    case TECH_SECM:
    case TECH_SPC: ProbeGrid(p); break;
    default: break;
    }
}

} // namespace techrules
