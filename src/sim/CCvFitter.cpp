// The CV fitter's preparation, the evaluation of one parameter vector and its error, and the
// stages of a whole fit.
#include "sim/CCvFitter.h"

#include "sim/CCvSimulator.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace vnk::sim;

CCvFitter::CCvFitter()
{
    for (float& a : m_afUserAlpha) a = 0.5f;
    for (float& g : m_afPeakSeparation) g = -0.5f;
    for (double& e : m_adVertexError) e = 1e20;
    for (auto& v : m_aadVertex)
        for (double& x : v) x = 0.5;
}

// The stop request goes out before the join, so a search still running on the worker can end early
// instead of holding the destructor until it has finished.
CCvFitter::~CCvFitter()
{
    m_bStopRequest = 1;
    JoinSearch();
}

const char* CCvFitter::RefusalText() const
{
    // The current vector may be longer than m_nPoints but not shorter: the later loops index it up
    // to m_nPoints without a check of their own.
    if (m_nPoints < 10 || static_cast<int>(m_afCurrent.size()) < m_nPoints)
        return "There are not enough data points to fit.";
    if (m_nPoints > kMaxPoints) return "The data are too long to fit (at most 130000 points).";
    if (m_mech.m_setup.nReactions < 1 || m_mech.m_setup.nReactions > kMaxLines)
        return "The mechanism has no lines to fit.";
    if (std::fabs(double(m_fHighE) - double(m_fLowE)) < 0.01)
        return "High E and Low E should be at least 0.010V apart.";
    return nullptr;
}

// Tries the document's constants over the whole potential range first. Only when they do not
// reproduce the curve are peaks searched, start values estimated and the window narrowed.
void CCvFitter::PrepareFit()
{
    // A remembered evaluation is keyed by vector, skip and window, not by the data or the
    // mechanism, so results of an earlier fit would match wrongly if they were kept.
    Forget();
    const int n = m_nPoints;
    m_afSimCurrent.assign(n, 0.0f);
    m_afNormCurrent.assign(n, 0.0f);
    if (m_fScanRate <= 0) m_fScanRate = 0.001f;
    if (m_fSampleInterval <= 0) m_fSampleInterval = 0.001f;
    BuildPotentialAxis();
    SimSetup& s = m_mech.m_setup;
    m_nReactions = std::clamp<int>(s.nReactions, 0, kMaxLines);
    m_nSpecies = std::clamp<int>(s.nSpecies, 1, kMaxSpecies);
    // Line L takes places 3L-2, 3L-1 and 3L, and the capacitance comes last: two lines give places
    // 1 to 6 and the capacitance at 7.
    m_nParams = 3 * m_nReactions + 1;
    m_dSetupConc = 0;
    for (int i = 1; i < kSpeciesCells; ++i) {
        m_adSetupConc[i] = i <= m_nSpecies ? std::max(0.0f, s.afConc[i]) : 0.0;
        m_dSetupConc += m_adSetupConc[i];
    }
    m_bAmplitudeFitted = 0;
    m_mech.BuildReactionRows();
    // The negated test also catches NaN. The replacement is written into the set-up itself, not
    // into a copy.
    for (int i = 1; i <= m_nSpecies; ++i)
        if (!(s.afDiffusion[i] > 0)) s.afDiffusion[i] = 0.5f;
    // IsElectronLine tests for kinds 1 and 2, so the kinds must be set before the first Evaluate.
    // The other four tell apart which of cells 2 and 4 of a chemical line are empty.
    for (int L = 1; L <= m_nReactions; ++L) {
        const ReactionRow& r = m_mech.m_aRows[L];
        if (r.c[2] == kElectronIn) m_anKind[L] = 1;
        else if (r.c[2] == kElectronOut) m_anKind[L] = 2;
        else if (r.c[2] == 0 && r.c[4] == 0) m_anKind[L] = 3;
        else if (r.c[2] == 0) m_anKind[L] = 4;
        else if (r.c[4] == 0) m_anKind[L] = 5;
        else m_anKind[L] = 6;
    }
    // This lies above the 12 that BeginFit accepts, so the fit is refused unless a later step puts
    // a real count here.
    m_nDetermined = 100;
    m_nSkip = 1;
    std::fill(std::begin(m_adStartConc), std::end(m_adStartConc), 0.0);
    m_adStartConc[0] = m_adStartConc[1] = 1.0;
    m_nMaxIndex = m_nMinIndex = 0;
    for (int i = 1; i < n; ++i) {
        if (m_afCurrent[i] > m_afCurrent[m_nMaxIndex]) m_nMaxIndex = i;
        if (m_afCurrent[i] < m_afCurrent[m_nMinIndex]) m_nMinIndex = i;
    }
    // ComputeFitError turns the simulated curve upside down when this is set, that is, when the
    // largest current lies at a higher potential than the smallest.
    m_bPeakAtHigherE = m_adPotential[m_nMaxIndex] > m_adPotential[m_nMinIndex] ? 1 : 0;
    for (int L = 1; L <= m_nReactions; ++L) {
        m_adDocParams[3 * L - 2] = m_afDocKoKf[L];
        m_adDocParams[3 * L - 1] = m_afDocEoKb[L];
        m_adDocParams[3 * L] = m_afDocAlpha[L];
    }
    m_adDocParams[m_nParams] = m_fDocCapacitance;
    // The window has to be open before the evaluation below, because points outside it do not
    // count and a window without points gives an error of 1e30.
    m_fFitLowE = m_fLowE;
    m_fFitHighE = m_fHighE;
    m_dDocError = 1e20;
    m_dDocError = Evaluate(m_adDocParams, true);
    // The error is an rms difference of curves with a peak of 1, so the limit is 0.005 % of the
    // peak height. With the flag set, AcceptFitParameters leaves nothing free.
    if (m_dDocError >= 0 && m_dDocError < 5e-5) {
        m_bDocFits = 1;
    } else {
        m_bDocFits = 0;
        std::fill(std::begin(m_adStartConc), std::end(m_adStartConc), 0.0);
        m_adStartConc[0] = m_adStartConc[1] = 1.0;
        FindPeaks();
        EstimateStartValues();
        // The window reaches 20 samples beyond the two extremes but stays 2 % of the range away
        // from its ends. Extremes at 0.10 and 0.16 V, sampled every 0.001 V between -0.2 and 0.5
        // V, give 0.08 to 0.18 V.
        const double a = m_adPotential[m_nMinIndex], b = m_adPotential[m_nMaxIndex];
        double lo = std::min(a, b) - 20.0 * m_fSampleInterval;
        double hi = std::max(a, b) + 20.0 * m_fSampleInterval;
        const double margin = (double(m_fHighE) - double(m_fLowE)) / 50.0;
        lo = std::max(lo, double(m_fLowE) + margin);
        hi = std::min(hi, double(m_fHighE) - margin);
        m_fFitLowE = float(lo);
        m_fFitHighE = float(hi);
    }
    std::fill(m_afSimCurrent.begin(), m_afSimCurrent.end(), 0.0f);
    m_nStall = 0;
    m_dBestError = m_dError = 1e40;
    std::fill(std::begin(m_adParams), std::end(m_adParams), 0.0);
    std::fill(std::begin(m_adBestParams), std::end(m_adBestParams), 0.0);
    for (double& e : m_adVertexError) e = 1e20;
    for (auto& v : m_aadVertex)
        for (double& x : v) x = 0.0;
    m_nWorst = m_nSecondWorst = m_nBest = 0;
}

// Expands P to the full vector Q, folds each constant into its range, and then recalls or
// simulates the curve. P is changed in place: on return it holds the constants that were really
// used.
double CCvFitter::Evaluate(double* P, bool bFull)
{
    ++m_nEvaluations;
    double Q[kVector];
    std::fill(std::begin(Q), std::end(Q), 1.0);
    // A chemical line never has a free alpha, so the counts agree only when every place is free.
    // The compact and the full layout are then the same.
    const bool all = bFull || m_nFree == m_nParams;
    const int C = m_nParams;
    if (all) {
        for (int k = 1; k <= C; ++k) Q[k] = P[k];
    } else {
        // An Eo or kb that is neither held nor free is still 1.0 when RecomputeEquilibrium
        // receives it, as is the alpha of a chemical line.
        for (int L = 1; L <= m_nReactions; ++L) {
            if (m_abHeldKoKf[L]) Q[3 * L - 2] = m_afUserKoKf[L];
            if (m_abHeldEoKb[L]) Q[3 * L - 1] = m_afUserEoKb[L];
            if (m_abHeldAlpha[L] && IsElectronLine(L)) Q[3 * L] = m_afUserAlpha[L];
        }
        for (int k = 1; k <= m_nFreeLine; ++k) Q[m_anFreeIndex[k]] = P[k];
        Q[C] = m_bHeldCapacitance ? double(m_fUserCapacitance)
                                  : (m_nFree > m_nFreeLine ? P[m_nFreeLine + 1] : Q[C]);
    }
    for (int L = 1; L <= m_nReactions; ++L) {
        double& k1 = Q[3 * L - 2];
        double& k2 = Q[3 * L - 1];
        double& al = Q[3 * L];
        if (k1 < 0) k1 = -k1;
        // A value beyond 10 is put back well inside the range rather than on its limit: 12 becomes
        // 6.18. On a chemical line the sign is dropped afterwards, so -12 ends as 6.18.
        if (k2 < -10) k2 = -6.18;
        else if (k2 > 10) k2 = 6.18;
        else if (std::fabs(k2) < 1e-20) k2 = 0.0;
        if (IsElectronLine(L)) {
            if (al < 0.26) al = 0.382;
            else if (al > 0.74) al = 0.618;
        } else if (k2 < 0) {
            k2 = -k2;
        }
    }
    double& cap = Q[C];
    if (cap < 0) cap = -cap;
    cap = std::clamp(cap, 1e-6, 1e6);
    // Comes after the folding and before the write-back and the recall, so that whatever it
    // changes in Q reaches both the caller and the key.
    RecomputeEquilibrium(Q);
    if (all) {
        for (int k = 1; k <= C; ++k) P[k] = Q[k];
    } else {
        for (int k = 1; k <= m_nFreeLine; ++k) P[k] = Q[m_anFreeIndex[k]];
        if (m_nFree > m_nFreeLine) P[m_nFreeLine + 1] = Q[C];
    }
    for (int L = 1; L <= m_nReactions; ++L) {
        m_adKoKf[L] = Q[3 * L - 2];
        m_adEoKb[L] = Q[3 * L - 1];
        if (IsElectronLine(L)) m_adAlpha[L] = Q[3 * L];
    }
    // The clamp above has turned a capacitance of 0 into 1e-6, so a dimensionless current needs
    // its 0 set explicitly.
    m_dCapacitance = m_bDimensionless ? 0.0 : Q[C];
    // Only every skip-th point is refilled: with a skip of 3, stored values 0, 1 and 2 go to
    // points 0, 3 and 6, and the rest stay 0.
    if (const Recorded* r = Recall(Q)) {
        std::fill(m_afSimCurrent.begin(), m_afSimCurrent.end(), 0.0f);
        const int skip = std::max(1, m_nSkip);
        for (int p = 0, k = 0; p < m_nPoints; p += skip, ++k) m_afSimCurrent[p] = r->curve[k];
        // The normalised measured curve and its scale depend on the capacitance and belong to the
        // vector evaluated last, so a recalled vector has to restore them too.
        if (r->normalised) NormaliseCurve(false);
        return r->error;
    }
    ++m_nSimulations;
    Simulate();
    // ComputeFitError returns early on a flat curve without normalising; the counter then stands
    // still, and that is what gets recorded.
    const int normalisedBefore = m_nMeasuredNormalised;
    const double error = ComputeFitError();
    Remember(Q, error, m_nMeasuredNormalised != normalisedBefore);
    return error;
}

// Constants are compared bit for bit from place 1, since place 0 is unused. The pointer holds only
// until the next Remember, which may move or overwrite the entries.
CCvFitter::Recorded* CCvFitter::Recall(const double* Q)
{
    const size_t bytes = sizeof(double) * size_t(m_nParams);
    for (Recorded& r : m_remembered)
        if (r.skip == m_nSkip && r.lowE == m_fFitLowE && r.highE == m_fFitHighE &&
            std::memcmp(r.q + 1, Q + 1, bytes) == 0) {
            r.used = ++m_nRememberClock;
            return &r;
        }
    return nullptr;
}

// When full, the entry used longest ago is overwritten. At 100000 points there is room for 80
// entries; at 1000 points the quotient of 8000 is cut to 96.
void CCvFitter::Remember(const double* Q, double error, bool normalised)
{
    // Room for every vertex of the largest simplex and the best vector; fewer for long curves.
    const size_t capacity = std::clamp<size_t>(size_t(8000000 / std::max(1, m_nPoints)), 48, 96);
    Recorded* slot = nullptr;
    if (m_remembered.size() < capacity) {
        slot = &m_remembered.emplace_back();
    } else {
        slot = &*std::min_element(
            m_remembered.begin(), m_remembered.end(),
            [](const Recorded& a, const Recorded& b) { return a.used < b.used; });
    }
    std::copy(Q, Q + kVector, slot->q);
    slot->skip = m_nSkip;
    slot->lowE = m_fFitLowE;
    slot->highE = m_fFitHighE;
    slot->error = error;
    slot->normalised = normalised;
    slot->used = ++m_nRememberClock;
    const int skip = std::max(1, m_nSkip);
    slot->curve.clear();
    // The curve is stored as ComputeFitError left it, already scaled back to the measured current
    // if it was normalised, so a recall needs no scaling.
    for (int p = 0; p < m_nPoints; p += skip) slot->curve.push_back(m_afSimCurrent[p]);
}

// Divides a curve by its largest absolute value: extremes of 4e-6 and -5e-6 become 0.8 and -1. The
// simulated curve is changed in place at every skip-th point; the measured one goes to
// m_afNormCurrent at every point, less its capacitive current.
void CCvFitter::NormaliseCurve(bool bSimulated)
{
    const double c = m_bDimensionless ? 0.0 : double(m_fScanRate) * m_dCapacitance * 1e-6;
    const int step = bSimulated ? m_nSkip : 1;
    double hi = -1e300, lo = 1e300;
    for (int p = 0; p < m_nPoints; p += step) {
        const double v = bSimulated ? m_afSimCurrent[p] : m_afCurrent[p] - m_afSweepSign[p] * c;
        hi = std::max(hi, v);
        lo = std::min(lo, v);
    }
    const double s = std::max(std::fabs(hi), std::fabs(lo));
    // A curve that is zero throughout keeps a factor of 1, which avoids a division by zero.
    const double f = s > 1e-20 ? 1.0 / s : 1.0;
    if (!bSimulated) ++m_nMeasuredNormalised;
    if (bSimulated) {
        for (int p = 0; p < m_nPoints; p += step) m_afSimCurrent[p] = float(m_afSimCurrent[p] * f);
        return;
    }
    for (int p = 0; p < m_nPoints; ++p)
        m_afNormCurrent[p] = float((m_afCurrent[p] - m_afSweepSign[p] * c) * f);
    m_fCurrentScale = float(s > 1e-20 ? s : 1.0);
}

double CCvFitter::ComputeFitError()
{
    const double c = m_bDimensionless ? 0.0 : double(m_fScanRate) * m_dCapacitance * 1e-6;
    double hi = -1e300, lo = 1e300, big = 0;
    for (int p = 0; p < m_nPoints; p += m_nSkip) {
        hi = std::max(hi, double(m_afSimCurrent[p]));
        lo = std::min(lo, double(m_afSimCurrent[p]));
        big = std::max(big, std::fabs(double(m_afSimCurrent[p])));
    }
    // Written so that a curve of nothing but NaN fails too: std::max and std::min then leave hi
    // and lo at their start values. The large error makes such a vector lose against any usable
    // one.
    if (!(big > 1e-20) || !(hi - lo >= 1e-20)) return 1e30;
    if (m_bPeakAtHigherE)
        for (int p = 0; p < m_nPoints; p += m_nSkip) m_afSimCurrent[p] = -m_afSimCurrent[p];
    NormaliseCurve(false);
    NormaliseCurve(true);
    double sum = 0;
    int count = 0;
    for (int p = 0; p < m_nPoints; p += m_nSkip) {
        const double e = m_adPotential[p];
        // The window limits the sum only; both curves were scaled by their peaks over the whole
        // range.
        if (e > m_fFitLowE && e < m_fFitHighE) {
            const double d = double(m_afNormCurrent[p]) - double(m_afSimCurrent[p]);
            sum += d * d;
            ++count;
        }
    }
    // Brings the simulated curve to the measured scale and adds the capacitive current: 0.8 at a
    // scale of 5e-6 with c = 2e-6 on a positive sweep gives 6e-6.
    for (int p = 0; p < m_nPoints; p += m_nSkip)
        m_afSimCurrent[p] = float(m_afSimCurrent[p] * m_fCurrentScale + c * m_afSweepSign[p]);
    if (count == 0) return 1e30;
    const double err = std::sqrt(sum / count);
    if (!(err >= 0) || err > 1e30) return 1e30;
    return err;
}

// User values within range are kept and the others replaced by the current start values, while
// every hold is cleared. The later blocks override the earlier ones, so the order matters.
void CCvFitter::OfferFitParameters()
{
    for (int L = 1; L <= m_nReactions; ++L) {
        if (m_afUserKoKf[L] == 0 && m_afUserEoKb[L] == 0) {
            m_afUserKoKf[L] = float(m_adParams[3 * L - 2]);
            m_afUserEoKb[L] = float(m_adParams[3 * L - 1]);
        } else if (m_afUserKoKf[L] < 0) {
            m_afUserKoKf[L] = float(m_adParams[3 * L - 2]);
        }
        if (m_afUserEoKb[L] < -10 || m_afUserEoKb[L] > 10)
            m_afUserEoKb[L] = float(m_adParams[3 * L - 1]);
        if (!(m_afUserAlpha[L] >= 0.3f && m_afUserAlpha[L] < 0.7f))
            m_afUserAlpha[L] = float(m_adParams[3 * L]);
        m_abHeldKoKf[L] = m_abHeldEoKb[L] = m_abHeldAlpha[L] = 0;
    }
    if (m_fUserCapacitance < 1e-12f) m_fUserCapacitance = 1.0f;
    m_bHeldCapacitance = 0;
    m_nMaxSkip = 1;
    if (m_nPoints > 50) {
        // The skip covers about 8 mV but should leave 50 points. At 0.004 V per sample k is 2;
        // with 80 points that leaves 40, so k drops to 1.
        int k = std::max(1, static_cast<int>(0.00805 / m_fSampleInterval));
        if (m_nPoints / k < 50) k = m_nPoints / 50;
        m_nMaxSkip = std::clamp(k, 1, 4);
    }
    if (m_bNewData) m_fUserCapacitance = m_bDimensionless ? 0.0f : m_fEstCapacitance;
    if (m_bDocFits) {
        for (int L = 1; L <= m_nReactions; ++L) {
            m_afUserKoKf[L] = m_afDocKoKf[L];
            m_afUserEoKb[L] = m_afDocEoKb[L];
            m_afUserAlpha[L] = m_afDocAlpha[L];
        }
        m_fUserCapacitance = m_fDocCapacitance;
        m_fFitLowE = m_fLowE;
        m_fFitHighE = m_fHighE;
    }
    if (m_bDimensionless) {
        m_fUserCapacitance = 0.0f;
        m_bHeldCapacitance = 1;
    }
}

// Builds the map from the compact vector of free constants to their places in the full one, which
// Evaluate uses in both directions.
int CCvFitter::AcceptFitParameters()
{
    m_nSkip = std::clamp(m_nSkip, 1, std::max(1, m_nMaxSkip));
    if (m_fFitLowE > m_fFitHighE) std::swap(m_fFitLowE, m_fFitHighE);
    if (m_bDimensionless) {
        m_fUserCapacitance = 0.0f;
        m_bHeldCapacitance = 1;
    } else if (!m_bDocFits) {
        m_fUserCapacitance = std::clamp(std::fabs(m_fUserCapacitance), 1e-6f, 1e6f);
    }
    m_nFreeLine = 0;
    for (int L = 1; L <= m_nReactions; ++L) {
        m_adBestParams[3 * L - 2] = m_afUserKoKf[L];
        m_adBestParams[3 * L - 1] = m_afUserEoKb[L];
        m_adBestParams[3 * L] = m_afUserAlpha[L];
        bool determined = false;
        for (int k = 1; k <= m_nDetermined && k < kLineCells; ++k)
            determined |= m_anDetermined[k] == L;
        // With two electron lines, none determined and only the first ko held, the map reads 2, 3,
        // 4, 5, 6, and then 7 for the capacitance. Evaluate relies on the capacitance coming last.
        if (!m_abHeldKoKf[L]) m_anFreeIndex[++m_nFreeLine] = 3 * L - 2;
        if (!m_abHeldEoKb[L] && !determined) m_anFreeIndex[++m_nFreeLine] = 3 * L - 1;
        if (IsElectronLine(L) && !m_abHeldAlpha[L]) m_anFreeIndex[++m_nFreeLine] = 3 * L;
    }
    m_adBestParams[m_nParams] = m_fUserCapacitance;
    m_nFree = m_nFreeLine + (m_bHeldCapacitance ? 0 : 1);
    if (!m_bHeldCapacitance) m_anFreeIndex[m_nFree] = m_nParams;
    if (m_bDocFits) {
        for (int k = 1; k <= m_nParams; ++k) m_adBestParams[k] = m_adDocParams[k];
        m_nFree = m_nFreeLine = 0;
    }
    for (int k = 1; k <= m_nFree; ++k) m_aadVertex[0][k] = m_adBestParams[m_anFreeIndex[k]];
    // With nothing to search, the curve is computed at every point and over the whole range.
    if (m_nFree == 0) {
        m_nSkip = 1;
        m_fFitLowE = m_fLowE;
        m_fFitHighE = m_fHighE;
        for (int k = 1; k <= m_nParams; ++k) m_adParams[k] = m_adBestParams[k];
        m_dError = m_dBestError = Evaluate(m_adParams, true);
        return 3;
    }
    m_dBestError = Evaluate(m_adBestParams, true);
    for (int k = 1; k <= m_nParams; ++k) m_adParams[k] = m_adBestParams[k];
    m_dError = Evaluate(m_adParams, true);
    // Taken after the evaluation, so the start values are the folded ones.
    for (int L = 1; L <= m_nReactions; ++L) {
        m_afKoStart[L] = float(m_adParams[3 * L - 2]);
        m_afEoStart[L] = float(m_adParams[3 * L - 1]);
        m_afUserAlpha[L] = float(m_adParams[3 * L]);
    }
    return 1;
}

int CCvFitter::BeginFit()
{
    // The counters are cleared before PrepareFit, because its evaluation of the document's
    // constants already counts.
    m_nEvaluations = 0;
    m_nSimulations = 0;
    m_nIterations = 0;
    m_eEnd = EFitEnd::None;
    m_aLoose.clear();
    m_dNoise = m_dUnseen = 0;
    PrepareFit();
    BuildSimplex(0);
    if (m_nDetermined > 12) return 0;
    m_nSkip = 1;
    m_dBestError = m_dError = Evaluate(m_adParams, true);
    return 1;
}

double CCvFitter::RunSearch()
{
    m_dError = Evaluate(m_adParams, true);
    BuildSimplex(1);
    m_dError = IterateFit();
    // After a stop, m_aLoose stays as BeginFit emptied it.
    if (m_eEnd != EFitEnd::Stopped) CheckDeterminacy();
    return m_dError;
}

int CCvFitter::Fit()
{
    // The flag starts out as 1, which the search would take for a stop request.
    m_bStopRequest = 0;
    if (RefusalText()) return 0;
    if (!BeginFit()) return 0;
    OfferFitParameters();
    const int r = AcceptFitParameters();
    // For a result of 3 AcceptFitParameters has already computed the curve, so only the constants
    // from its height remain to be derived.
    if (r == 1) RunSearch();
    DeriveAmplitudeConstants();
    return 1;
}
