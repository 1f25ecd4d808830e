// The simplex search of the CV fit: start values, a regular simplex whose step sizes change
// from restart to restart, reflection, contraction and expansion, golden-section shrinking,
// and restarts when the search stalls or the simplex collapses.
#include "sim/CCvFitter.h"

#include <algorithm>
#include <cmath>

using namespace vnk::sim;

// Minimises the error returned by Evaluate over the m_nFree free parameters. BuildSimplex(0) only
// fills start values; any other mode counts a restart and lays out N + 1 vertices from them.
// IterateFit then loops: it evaluates the vertices, has RankVertices order them, records
// improvements, restarts if needed and lets SimplexStep move a vertex, whose returned index saves
// evaluating it again. Two results run side by side: m_adBestParams with m_dBestError starts
// afresh at each restart, while m_adParams with m_dError carries the better result across
// restarts. Parameters, coordinates and mechanism lines count from 1, vertices from 0.
int CCvFitter::BuildSimplex(int mode)
{
    const int n = m_nReactions;
    if (mode == 0) {
        for (int j = 1; j <= n; ++j) {
            // A reference, so the turned sign is stored back in m_afPeakSeparation.
            float& g = m_afPeakSeparation[j];
            if (m_bPeakAtHigherE) g = -g;
            // A negative separation is not looked up; the line is scaled from the one before, so j
            // must ascend. If all three of three lines are negative, ko runs 1, 1.382, 1.91 and Eo
            // -0.382, -0.146, -0.056.
            if (g < 0) {
                if (j == 1) {
                    m_afKoStart[1] = 1.0f;
                    m_afEoStart[1] = n == 2 ? 0.0618f : -0.382f;
                } else {
                    m_afKoStart[j] = m_afKoStart[j - 1] * 1.382f;
                    m_afEoStart[j] = m_afEoStart[j - 1] * 0.382f;
                }
            } else {
                // kKo has one entry more than kLimits: a separation of 0.05 passes three limits
                // and gives ko 1, while 0.8 passes all six and gives 0.001. Eo keeps its earlier
                // estimate here.
                static const double kLimits[] = {0.001, 0.002, 0.02, 0.1, 0.2, 0.7};
                static const float kKo[] = {1000, 100, 10, 1, 0.1f, 0.01f, 0.001f};
                int t = 0;
                while (t < 6 && !(g < kLimits[t])) ++t;
                m_afKoStart[j] = kKo[t];
            }
            m_adBestParams[3 * j - 2] = m_afKoStart[j];
            m_adBestParams[3 * j - 1] = m_afEoStart[j];
            m_adBestParams[3 * j] = 0.5;
        }
        m_adBestParams[m_nParams] = 1.0;
        m_nDetermined = 100;
        m_nDetermined = RecomputeEquilibrium(m_adBestParams);
        if (m_nDetermined <= 10) {
            for (int j = 1; j <= n; ++j) {
                m_afKoStart[j] = float(m_adBestParams[3 * j - 2]);
                m_afEoStart[j] = float(m_adBestParams[3 * j - 1]);
            }
            for (int k = 1; k <= m_nParams; ++k) m_adParams[k] = m_adBestParams[k];
        }
        return 1;
    }
    const int r = ++m_nRestarts;
    if (mode == 2) m_nPass = r + 1;
    // Must come before the new start overwrites m_adBestParams and m_dBestError below, or a better
    // result of the last simplex would be lost.
    if (m_dBestError < m_dError) {
        m_dError = m_dBestError;
        for (int k = 1; k <= m_nParams; ++k) m_adParams[k] = m_adBestParams[k];
    }
    // The halved and the third restart count run past the six steps (from restarts 12 and
    // 18): they start again from the first, so that the late restarts try small steps as well
    // as large ones. The last entry alone would give every late restart ko steps of 0.5 and
    // Eo steps of 2 V or more, which leave the curve and end in a collapsed simplex.
    static const double T[] = {0.003082, 0.000618, 0.03082, 0.0000618, 0.3082, 0.5};
    // Three different divisors keep the step sizes from changing in unison: restart 13 takes
    // entries 1, 4 and 0, so a = 0.000618, b = 0.3082 and c = 0.003082.
    const double a = T[r % 6], b = T[(r / 3) % 6], c = T[(r / 2) % 6];
    const int N = m_nFree;
    double steps[kVector] = {};
    for (int k = 1; k <= N; ++k) {
        const int p = m_anFreeIndex[k];
        double& v = m_aadVertex[0][k];
        if (p == m_nParams) {
            // The test for 3 comes first, so restart 15 takes the user's capacitance and not 0.
            v = r % 3 == 0 ? m_fUserCapacitance : (r % 5 == 0 ? 0.0 : 1.0);
            steps[k] = b + c;
            continue;
        }
        const int j = (p + 2) / 3, which = p - 3 * (j - 1);
        if (which == 1) {
            v = m_afKoStart[j] * (r % 3 == 0 ? 10.0 : 1.0);
            steps[k] = r / 3 == 3 ? 90.0 * j * j * a : double(3 * j - 2) * (3 * j - 2) * c;
        } else if (which == 2) {
            v = m_afEoStart[j];
            steps[k] = double(3 * j - 1) * (3 * j - 1) * b;
        } else {
            v = r % 3 == 0 ? m_afUserAlpha[j] : r % 4 == 0 ? 0.0 : r % 5 == 0 ? 0.5 : m_adParams[p];
            steps[k] = std::pow(3.0 * j, 3) * a;
        }
    }
    for (int k = 1; k <= N; ++k) m_adBestParams[m_anFreeIndex[k]] = m_aadVertex[0][k];
    m_dBestError = Evaluate(m_adBestParams, true);
    for (int k = 1; k <= N; ++k) {
        // With equal steps every edge is one step long: for N = 3 and step 1, on is 0.943 and off
        // 0.236, and 0.943² + 2 · 0.236² is about 1. Unequal steps stretch this shape along each
        // axis.
        const float base = float(steps[k] / (N * 1.414));
        const float on = base * (std::sqrt(float(N + 1)) + float(N) - 1.0f);
        const float off = base * (std::sqrt(float(N + 1)) - 1.0f);
        for (int v = 1; v <= N; ++v) m_aadVertex[v][k] = m_aadVertex[0][k] + (v == k ? on : off);
    }
    return 1;
}

// Selection sort from the largest error to the smallest. Ties keep the lower vertex first: errors
// 3, 5, 5, 1 give the order 1, 2, 0, 3.
void CCvFitter::RankVertices()
{
    const int N = m_nFree;
    bool ranked[kVector] = {};
    for (int p = 0; p <= N; ++p) {
        int pick = -1;
        double worst = -1.0;
        for (int v = 0; v <= N; ++v)
            if (!ranked[v] && m_adVertexError[v] > worst) {
                worst = m_adVertexError[v];
                pick = v;
            }
        // An error that is not above -1, such as NaN, is never picked by the comparison. Taking
        // the first unranked vertex keeps pick a valid index and m_anRank a full permutation.
        if (pick < 0)
            for (int v = 0; v <= N && pick < 0; ++v)
                if (!ranked[v]) pick = v;
        ranked[pick] = true;
        m_anRank[p] = pick;
    }
    m_nWorst = m_anRank[0];
    m_nSecondWorst = m_anRank[N >= 1 ? 1 : 0];
    m_nBest = m_anRank[N];
}

// Tries to move the worst vertex, then the next worst ones; with N = 5 ranks 0 to 3 get a turn.
// Returns the index of the replaced vertex, 100 on a stop, or m_nParams + 1 if none was replaced.
int CCvFitter::SimplexStep()
{
    const int N = m_nFree;
    const int passes = N > 3 ? N - 2 : 1;
    const double eWorst = m_adVertexError[m_nWorst], eSecond = m_adVertexError[m_nSecondWorst];
    const double eBest = m_adVertexError[m_nBest];
    for (int pass = 0; pass <= passes && pass <= N; ++pass) {
        const int mv = m_anRank[pass];
        double centroid[kVector] = {};
        for (int v = 0; v <= N; ++v) {
            if (v == mv) continue;
            for (int k = 1; k <= N; ++k) centroid[k] += m_aadVertex[v][k];
        }
        for (int k = 1; k <= N; ++k) centroid[k] /= N;
        double x[kVector], y[kVector];
        auto tryCoef = [&](double coef, double* out) {
            // A negative value stands for a stop request, which the callers below turn into 100.
            if (PumpMessages()) return -1.0;
            for (int k = 1; k <= N; ++k)
                out[k] = centroid[k] + coef * (centroid[k] - m_aadVertex[mv][k]);
            return Evaluate(out, false);
        };
        double e = tryCoef(1.0, x);
        if (e < 0) return 100;
        double coef2 = 0;
        // Worse than every vertex: contract to the near side of the centroid. Between the two
        // worst: contract beyond it. Better than the best: expand to twice the distance.
        if (e > eWorst) coef2 = -0.5;
        else if (e > eSecond) coef2 = 0.5;
        else if (e < eBest) coef2 = 2.0;
        if (coef2 != 0) {
            const double e2 = tryCoef(coef2, y);
            if (e2 < 0) return 100;
            if (e2 < e) {
                e = e2;
                std::copy(y + 1, y + N + 1, x + 1);
            }
        }
        if (e < m_adVertexError[mv] && e < eWorst) {
            std::copy(x + 1, x + N + 1, m_aadVertex[mv] + 1);
            m_adVertexError[mv] = e;
            return mv;
        }
        // In the last pass the candidate may still replace a vertex of middle rank; the worst and
        // the best are left out.
        if (pass == passes || pass == N) {
            for (int u = 1; u <= N - 1; ++u) {
                const int v = m_anRank[u];
                if (m_adVertexError[v] > e) {
                    std::copy(x + 1, x + N + 1, m_aadVertex[v] + 1);
                    m_adVertexError[v] = e;
                    return v;
                }
            }
            // Only the worst vertex shrinks, 0.618 of the way to the best: from 1 towards 0 it
            // lands on 0.382.
            for (int k = 1; k <= N; ++k)
                m_aadVertex[m_nWorst][k] =
                    0.382 * m_aadVertex[m_nWorst][k] + 0.618 * m_aadVertex[m_nBest][k];
        }
    }
    return m_nParams + 1;
}

double CCvFitter::IterateFit()
{
    const int N = m_nFree;
    const int stallLimit = std::max(30, 10 * m_nReactions);
    int skipVertex = -1;
    // The last five distinct best errors. A value found here again is no progress, even if it is
    // below m_dBestError, and counts towards the stall.
    double history[5] = {1e50, 1e50, 1e50, 1e50, 1e50};
    // The stop request is cleared where the fit starts, not here: a Stop Run or Esc that
    // arrives while the search is being set up still ends it.
    m_nRestarts = 0;
    m_nPass = 1;
    m_nStall = 0;
    m_nMaxIterations = kMaxIterationsDefault;
    m_eEnd = EFitEnd::IterationLimit; // unless it ends before
    for (int i = 1; i < m_nMaxIterations; ++i) {
        m_nIterations = i;
        if (m_dBestError <= m_dTolerance || m_dError <= m_dTolerance) {
            m_eEnd = EFitEnd::Converged;
            break;
        }
        for (int v = 0; v <= N; ++v) {
            // Leaves only this inner loop; the m_bStopRequest test after it ends the search before
            // half-updated errors are ranked.
            if (PumpMessages()) break;
            if (v != skipVertex) m_adVertexError[v] = Evaluate(m_aadVertex[v], false);
        }
        if (m_bStopRequest) {
            m_eEnd = EFitEnd::Stopped;
            break;
        }
        RankVertices();
        const double eb = m_adVertexError[m_nBest];
        bool seen = false;
        for (double h : history) seen |= h == eb;
        if (!seen) {
            for (int k = 4; k > 0; --k) history[k] = history[k - 1];
            history[0] = eb;
        }
        if (!seen && m_dError > eb) {
            m_nStall = 0;
            for (int k = 1; k <= N; ++k) m_adParams[m_anFreeIndex[k]] = m_aadVertex[m_nBest][k];
            m_dError = Evaluate(m_adParams, true);
            if (m_onProgress) m_onProgress(i, m_dError);
            if (m_dError <= m_dTolerance) {
                m_eEnd = EFitEnd::Converged;
                break;
            }
        }
        if (!seen && eb < m_dBestError) {
            m_dBestError = eb;
            for (int k = 1; k <= N; ++k) m_adBestParams[m_anFreeIndex[k]] = m_aadVertex[m_nBest][k];
            m_nStall = 0;
        } else {
            if (m_nRestarts > 35) {
                m_eEnd = EFitEnd::RestartLimit;
                break;
            }
            // The worst error does not exceed the best, so the vertices no longer show a direction
            // to move in.
            if (!(m_adVertexError[m_nWorst] > eb)) {
                ++m_nCollapses;
                BuildSimplex(2);
            }
            if (++m_nStall > stallLimit) {
                BuildSimplex(2);
                m_nStall = 0;
            }
        }
        if (m_dBestError <= m_dTolerance) {
            m_eEnd = EFitEnd::Converged;
            break;
        }
        m_dError = Evaluate(m_adParams, true);
        skipVertex = SimplexStep();
        if (skipVertex > 99) {
            m_eEnd = EFitEnd::Stopped;
            break;
        }
    }
    // Both vectors end up equal, holding whichever result has the lower error.
    if (m_dBestError < m_dError) {
        m_dError = m_dBestError;
        for (int k = 1; k <= m_nParams; ++k) m_adParams[k] = m_adBestParams[k];
    } else {
        m_dBestError = m_dError;
        for (int k = 1; k <= m_nParams; ++k) m_adBestParams[k] = m_adParams[k];
    }
    m_dError = Evaluate(m_adParams, true);
    // With a skip above 1, evaluates once more at skip 1, but the error reported stays the one
    // from before, which keep restores.
    if (m_nSkip > 1) {
        m_nSkip = 1;
        const double keep = m_dError;
        Evaluate(m_adParams, true);
        m_dError = keep;
    }
    if (m_onProgress) m_onProgress(m_nMaxIterations + 1, m_dError);
    return m_dError;
}
