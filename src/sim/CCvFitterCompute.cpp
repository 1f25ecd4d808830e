// The fitter's CV computation: the equilibrium of each trial vector and its simulated current,
// computed by the CV simulator at the fitter's points (every skip-th point).
#include "sim/CCvFitter.h"

#include "sim/CCvSimulator.h"

#include <algorithm>
#include <cmath>

using namespace vnk::sim;

// Loads the trial vector Q into the mechanism's set-up, writes the constants the mechanism
// determines back into Q, and returns their count. The equilibrium it solves is left in
// m_adStartConc and m_dTotalConc, from which Simulate starts its run.
int CCvFitter::RecomputeEquilibrium(double* Q)
{
    // The count on entry only says whether to determine constants at all; the member is then
    // cleared and refilled.
    const int asked = m_nDetermined;
    m_nDetermined = 0;
    std::fill(std::begin(m_anDetermined), std::end(m_anDetermined), 0);
    CSimMechanism& m = m_mech;
    m.m_bQuiet = true;
    SimSetup& s = m.m_setup;
    for (int L = 1; L <= m_nReactions; ++L) {
        s.afKoKf[L] = float(Q[3 * L - 2]);
        s.afEoKb[L] = float(Q[3 * L - 1]);
        s.afAlpha[L] = float(Q[3 * L]);
    }
    s.fCapacitance = m_bDimensionless ? 0.0f : float(Q[m_nParams]);
    s.fInitE = m_fInitE;
    auto startConc = [&s] {
        std::fill(std::begin(s.afConc), std::end(s.afConc), 0.0f);
        s.afConc[0] = 1.0f;
        s.afConc[1] = 0.001f;
    };
    startConc();
    int count = 0;
    if (asked > 0) {
        m.ComputeEquilibrium();
        count = m.m_nDetermined;
        m_nDetermined = count;
        for (int k = 1; k <= count && k < kLineCells; ++k) {
            const int L = m.m_anDetermined[k];
            m_anDetermined[k] = L;
            if (L >= 1 && L <= m_nReactions) Q[3 * L - 1] = s.afEoKb[L];
        }
    }
    // The second solve starts from the same concentrations as the first, whatever that one left in
    // s.afConc.
    startConc();
    if (m.SolveEquilibrium()) {
        double sum = 0;
        for (int i = 1; i <= m_nSpecies; ++i) sum += s.afEquilibriumConc[i];
        // A failed solve or an empty sum keeps the previous shares and total.
        if (sum > 0) {
            m_dTotalConc = sum;
            for (int i = 1; i <= m_nSpecies; ++i) m_adStartConc[i] = s.afEquilibriumConc[i] / sum;
            m_adStartConc[0] = 1.0;
        }
    }
    return count;
}

void CCvFitter::Simulate()
{
    const int skip = std::max(1, m_nSkip);
    const int wanted = m_nPoints / skip + 2;
    const double span =
        std::fabs(double(m_fHighE) - double(m_fLowE)) * std::max(1.0f, m_fSegments) + 1.0;
    // The simulator widens its step on long scans over short data; a long enough store keeps
    // the step at the fitter's point spacing.
    const int length = std::max(wanted, static_cast<int>(1000.0 * (2.0 * span + 2.0)));
    // The simulator is kept between trials and rebuilt only when the length changes.
    if (!m_sim || m_nSimLength != length) {
        m_sim = std::make_unique<CCvSimulator>(length);
        m_nSimLength = length;
    }
    CCvSimulator& sim = *m_sim;
    // A copy, so the overrides below do not reach the mechanism's own set-up.
    SimSetup s = m_mech.m_setup;
    for (int L = 1; L <= m_nReactions; ++L) {
        s.afKoKf[L] = float(m_adKoKf[L]);
        s.afEoKb[L] = float(m_adEoKb[L]);
        s.afAlpha[L] = float(m_adAlpha[L]);
    }
    s.fInitE = m_fInitE;
    s.fHighE = m_fHighE;
    s.fLowE = m_fLowE;
    s.fScanRate = m_fScanRate;
    s.fInitPolarity = m_fInitPolarity;
    s.fSegments = m_fSegments;
    s.fSampleInterval = m_fSampleInterval * float(skip);
    s.fCapacitance = 0.0f;
    s.bStartAtEquilibrium = 0;
    s.bDimensionless = 1;
    s.nSystem = m_nSystem;
    s.nDelayLoop = 0;
    sim.TakeSetup(s, 0);
    // Set after TakeSetup so that these concentrations are the ones the run starts from.
    for (int i = 1; i <= m_nSpecies; ++i) sim.m_adConc[i] = m_adStartConc[i] * m_dTotalConc;
    sim.m_bDimensionless = 1;
    sim.m_bCathodicPositive = 1;
    sim.m_bReversed = 0;
    sim.Run();
    const double step = sim.m_fStep;
    for (int p = 0; p < m_nPoints; ++p) m_afSimCurrent[p] = 0.0f;
    for (int p = 0; p < m_nPoints; p += skip) {
        // Point p lies at time (p + 1) intervals, simulator sample k at (k + 1) steps: with an
        // interval of 0.001 and a step of 0.002, p = 3 reads k = 1. Skipped points stay 0, so
        // readers must use the same skip.
        const int k = static_cast<int>(std::lround((p + 1) * double(m_fSampleInterval) / step)) - 1;
        m_afSimCurrent[p] = k >= 0 && k < sim.m_nPoints ? sim.m_pfI[k] : 0.0f;
    }
}
