/*
 * Shifts programmed potentials into the scan converter's reach, runs the phases that precede a
 * start command, and decides which segments run and where their points begin. PlaceInDacReach and
 * PreStart act on the engine, while the segment functions only read it. AnySegmentRuns puts each
 * of the six sweep and step pairs through the two segment tests.
 */
#include "run/step/StepFunctions.h"

#include "run/EngineShared.h"
#include "run/RunErrors.h"

#include <algorithm>
#include <cmath>

namespace stepfn {

bool PlaceInDacReach(CRunEngine& e, const float* potentials, int n, float& shift)
{
    const double I = e.m_fInitE;
    double hi = -10, lo = 10;
    if (I < 10) lo = I;
    if (I > -10) hi = I;
    for (int i = 0; i < n; ++i) {
        lo = std::min(lo, double(potentials[i]));
        hi = std::max(hi, double(potentials[i]));
    }
    const double W = e.m_fWindowLimit;
    if (hi - lo > W) {
        e.m_fEStep = 0.0002f;
        e.m_fDacHalfRange = static_cast<float>(32767.0 * e.m_fEStep);
    }
    if (hi - lo > 2 * W) {
        e.RefuseRun(RUNERR_STEP_POTENTIALS_RANGE);
        return false;
    }
    const double M = e.m_fDacHalfRange;
    double d = 0;
    // With M = 6.5534 V and hi = 8 V, d is -1.4466 V: the bias starts at +1.4466 V, and the two
    // starting potentials still add up to Init E.
    if (hi > M) d = -(hi - M);
    if (lo < -M) d = -M - lo;
    shift = static_cast<float>(d);
    e.m_fStartScanE = static_cast<float>(I + d);
    e.m_fStartBiasE = static_cast<float>(-d);
    e.SetRangeAndPotentials(e.m_fEStep > 0.0001001 ? 0 : -1, e.m_fStartScanE, e.m_fStartBiasE);
    return true;
}

bool PreStart(CRunEngine& e, CRunEngine::DC* dc, bool deposition)
{
    e.KnockDrops();
    e.CellOn();
    if (e.RunPreconditioning(dc)) return false;
    if (deposition && e.RunDeposition(dc)) return false;
    if (e.RunQuietTime(dc)) return false;
    return e.m_bLinkOk != 0;
}

bool SweepSegmentRuns(double range) { return range >= 0.01; }

bool StepSegmentRuns(double time, double interval)
{
    // At a 1 ms interval a 2 ms step is left out and a 4 ms step runs.
    return !(time < 3.0 * interval || time < 0.0009999);
}

bool StepHoldsAReading(double time, double interval)
{
    return !(time < interval || time < 0.0009999);
}

bool AnySegmentRuns(const CRunEngine& e)
{
    for (int i = 0; i < 6; ++i)
        if (SweepSegmentRuns(std::fabs(double(e.m_fSweepEndE[i]) - e.m_fSweepStartE[i])) ||
            StepSegmentRuns(e.m_fStepTime[i], e.m_fRunTime))
            return true;
    return false;
}

void SegmentStarts(const CRunEngine& e, int starts[12])
{
    int at = 0;
    for (int k = 0; k < 12; ++k) {
        // A skipped segment adds no points and so shares its start with the next: 5 points, a
        // skip, then 7 points give 0, 5, 5, 12.
        starts[k] = at;
        at += e.m_awStepTable8[k] ? e.m_awStepTable6[k] : 0;
    }
}

} // namespace stepfn
