// Parameter validation: limits, polarity, options, pulse timing and probe rules.
// The ladders and per-technique roundings are in TechParamsLadders.cpp.
#include "params/TechParamsRules.h"

#include "run/current/CpPlan.h"
#include "technique/PotentialLimits.h"
#include "technique/TechniqueId.h"

#include <algorithm>

using techrules::IsOneOf;
using techrules::RoundTo;

// The order matters. Limits are compared after rounding to millivolts, and pulse timings are
// checked after the ladders have rounded them, since that rounding could upset relations already
// put right. The stages change the record in place and may show warnings.
void CTechParams::ValidateParameters()
{
    techrules::RoundPotentialsAndQuietTime(*this);
    techrules::OrderLimits(*this);
    techrules::DropConflictingOptions(*this);
    techrules::SnapLadders(*this);
    techrules::KeepTimingsConsistent(*this);
    techrules::LimitProbeSpeed(*this);
}

namespace techrules {
namespace {

// Nearest millivolt, halves away from zero.
float RoundMillivolt(float x)
{
    const double q = double(x) / double(0.001f);
    // trunc cuts towards zero, so the half must carry the sign of x: -0.1236 gives -123.6 - 0.5,
    // cut to -124, or -0.124. Adding the half would give -0.123.
    return float(std::trunc(x >= 0 ? q + 0.5 : q - 0.5) * double(0.001f));
}

using potlimits::PolarityFromInit;
using potlimits::SwapIfInverted;

// The last segment would end within 10 mV of the vertex it starts from: drop it.
void DropShortLastSegment(CTechParams& p)
{
    // Clamping into the low to high range relies on the limits being in order already, which
    // OrderCvLimits sees to before calling.
    p.m_fFinalE = std::min(p.m_fFinalE, p.m_fHighE);
    p.m_fFinalE = std::max(p.m_fFinalE, p.m_fLowE);
    // The small addition lets a count stored as 2.9999 be taken as 3 before its parity is tested.
    const double n = std::trunc(double(p.m_fCycles) + double(0.001f));
    if (!potlimits::LastSegmentShort(p, std::fmod(n, 2.0) == 0)) return;
    // Both counts go down together, and the final potential is switched off along with the segment
    // that led to it.
    p.m_fCycles = float(double(p.m_fCycles) - 1);
    p.m_fSegments = float(double(p.m_fSegments) - 1);
    p.m_bFinalEEnabled = 0;
}

void OrderCvLimits(CTechParams& p)
{
    if (p.m_fSegments == 1) p.m_bFinalEEnabled = 0;
    potlimits::OpenEqualLimitsToInit(p);
    SwapIfInverted(p);
    PolarityFromInit(p);
    if (p.m_bFinalEEnabled) DropShortLastSegment(p);
}

// Chronopotentiometry as its run will take place: a hold before segments of a kind the run has
// none of does not happen, and the storage interval is the one the run plans, doubled until
// every phase's reading count fits the instrument's words.
void PlanChronopotentiometry(CTechParams& p)
{
    const bool holds = !cpplan::RecordsSecondInput(p.m_bAuxRecording, p.m_bAuxCurrentRecording);
    // The hold times must be cleared before PlanReadings below, which takes them as input.
    if (!cpplan::HasSegments(true, p.m_fSegments, p.m_fInitPolarity)) p.m_fStepTime[2] = 0;
    if (!cpplan::HasSegments(false, p.m_fSegments, p.m_fInitPolarity)) p.m_fStepTime[3] = 0;
    // An interval that is not positive would stay so however often it was doubled, so it is left
    // alone.
    if (!(p.m_fSampleInterval > 0)) return;
    p.m_fSampleInterval = cpplan::PlanReadings(p.m_fSampleInterval, p.m_fStepTime, holds).interval;
}

bool AnyE2Flag(const CTechParams& p) { return p.m_bE2On || p.m_bE2Scan || p.m_bE2DiffScan; }

// Second channel against the probe measurement mode.
void ProbeChannels(CTechParams& p)
{
    switch (p.m_nProbeMode) {
    case 1:
        // Mode 1 gives up both second-electrode flags under one warning; modes 2, 3 and 4 clear
        // only m_bI2On and leave m_bE2On as set.
        if (p.m_bI2On || p.m_bE2On) {
            p.ShowWarning(10);
            p.m_bI2On = 0;
            p.m_bE2On = 0;
        }
        break;
    case 2:
    case 4:
        if (p.m_bI2On) {
            p.ShowWarning(11);
            p.m_bI2On = 0;
        }
        break;
    case 3:
        if (p.m_bI2On) {
            p.ShowWarning(14);
            p.m_bI2On = 0;
        }
        break;
    default: break;
    }
}

} // namespace

void RoundPotentialsAndQuietTime(CTechParams& p)
{
    for (float* e : {&p.m_fInitE, &p.m_fHighE, &p.m_fLowE, &p.m_fFinalE}) *e = RoundMillivolt(*e);
    // Tenths, in effect rounded down: 2.37 becomes 2.3.
    p.m_fQuietTime = RoundTo(p.m_fQuietTime, 0.1f, 0.1f);
}

void OrderLimits(CTechParams& p)
{
    switch (p.m_nTechnique) {
    case TECH_CV: OrderCvLimits(p); return;
    case TECH_CA: potlimits::StepLimits(p); return;
    case TECH_CP:
        SwapIfInverted(p);
        if (p.m_bAuxRecording) p.m_fStepTime[2] = p.m_fStepTime[3] = 0;
        return;
    case TECH_CPCR:
    case TECH_OCPT:
    case TECH_ISTEP: SwapIfInverted(p); return;
    default: potlimits::FromInitAndFinal(p); return;
    }
}

void DropConflictingOptions(CTechParams& p)
{
    switch (p.m_nTechnique) {
    case TECH_CV:
    case TECH_LSV:
        // Clearing the swap here also keeps the next test from warning about it.
        if (p.m_bAuxRecording) p.m_bSwapElectrodes = p.m_bE2On = p.m_bE2Scan = p.m_bE2DiffScan = 0;
        // A swap at a rate of 10 is dropped with a warning, but stays if one of the E2 flags is
        // set.
        if (p.m_bSwapElectrodes && !AnyE2Flag(p) && double(p.m_fScanRate) > 6.25) {
            p.m_bSwapElectrodes = 0;
            p.ShowWarning(18);
        }
        break;
    case TECH_CA:
        if (p.m_bAuxRecording) p.m_bE2On = p.m_bE2Scan = 0;
        break;
    case TECH_IT:
        if (p.m_bAuxRecording) p.m_bE2On = p.m_bI2On = 0;
        break;
    case TECH_SSF:
        for (float rate : p.m_fSweepScanRate)
            if (rate > 1.0001f) p.m_bAuxRecording = 0;
        // The limit is just under 0.001 so that a run time entered as 0.001 keeps its auxiliary
        // recording.
        if (double(p.m_fRunTime) < 0.000999) p.m_bAuxRecording = 0;
        break;
    case TECH_STEP:
        if (AnyE2Flag(p) && double(p.m_fSampleInterval) < 0.0002) p.m_fSampleInterval = 0.0002f;
        break;
    default: break;
    }
}

void KeepTimingsConsistent(CTechParams& p)
{
    switch (p.m_nTechnique) {
    case TECH_DPV:
    case TECH_NPV:
        // Each correction feeds the next: the width is held to half the period, then the sample
        // width is brought below the width, and last the period is stretched if the sum still does
        // not fit.
        if (2.0 * p.m_fPulseWidth > double(p.m_fPulsePeriod))
            p.m_fPulseWidth = float(double(p.m_fPulsePeriod) / 2);
        if (p.m_fPulseWidth <= p.m_fSampleWidth)
            p.m_fSampleWidth = float(double(p.m_fPulseWidth) / 2);
        {
            // With period 0.01, width 0.005 and sample width 0.004 the sum is 0.0115, which
            // becomes the period.
            const double sum = double(p.m_fPulseWidth) + double(p.m_fSampleWidth) + double(0.0025f);
            if (sum > double(p.m_fPulsePeriod)) p.m_fPulsePeriod = float(sum);
        }
        break;
    case TECH_DNPV:
        // With period 0.06 and both widths 0.03, the sum of 0.07 is too long and each width
        // becomes 0.02.
        if (double(p.m_fPulseWidth) + double(p.m_fPulseWidth2) + 0.01 > double(p.m_fPulsePeriod))
            p.m_fPulseWidth = p.m_fPulseWidth2 = float(double(p.m_fPulsePeriod) / 3);
        if (p.m_fPulseWidth <= p.m_fSampleWidth)
            p.m_fSampleWidth = float(double(p.m_fPulseWidth) / 2);
        if (p.m_fPulseWidth2 <= p.m_fSampleWidth)
            p.m_fSampleWidth = float(double(p.m_fPulseWidth2) / 2);
        break;
    case TECH_SCV:
        if (double(p.m_fPulsePeriod) - 0.0001 <= double(p.m_fSampleWidth))
            p.m_fSampleWidth = float(double(p.m_fPulsePeriod) / 2);
        break;
    case TECH_SECM:
    case TECH_PSC: ProbeChannels(p); break;
    case TECH_CP: PlanChronopotentiometry(p); break;
    default: break;
    }
}

namespace {
// Divides by the increment time, so callers make sure first that it is positive.
bool TooFast(const CTechParams& p) { return double(p.m_fIncrDist) / double(p.m_fIncrTime) > 1500; }
} // namespace

// Changes nothing and shows nothing, which lets EditParameters ask before validation whether the
// time will be lengthened.
bool ProbeSpeedCapped(const CTechParams& p)
{
    if (!IsOneOf(p.m_nTechnique, {TECH_SECM, TECH_PSC})) return false;
    // A positive duration for either pulse exempts the record from the cap.
    if (p.m_fPulseDuration > 0 || p.m_fPulse2Duration > 0) return false;
    // A time that is not positive cannot be doubled into range (macros may leave one).
    return p.m_fIncrTime > 0 && TooFast(p);
}

void LimitProbeSpeed(CTechParams& p)
{
    if (!ProbeSpeedCapped(p)) return;
    auto tooFast = [&p] { return TooFast(p); };
    // The check above has already found the speed too high, so the first doubling needs no test
    // and the warning appears once. Distance 10 with time 0.002 goes to 0.004, then 0.008, where
    // the speed is 1250 and the loop stops.
    p.m_fIncrTime = float(2.0 * p.m_fIncrTime);
    p.ShowWarning(19);
    while (tooFast() && std::isfinite(p.m_fIncrTime)) p.m_fIncrTime = float(2.0 * p.m_fIncrTime);
}

} // namespace techrules
