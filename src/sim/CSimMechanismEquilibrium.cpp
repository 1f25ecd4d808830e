// Equilibrium of a parsed mechanism: the constant of every line at Init E, the lines whose
// constant closed cycles of other lines fix (Determined), and the concentrations at
// equilibrium. Everything runs on fixed tables: 9 species, 13 lines, 19 cycles.
#include "sim/CSimMechanism.h"

#include "sim/SimMatrix.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using namespace vnk::sim;

namespace {

// Bounds both the list of one start species and the merged list in ComputeEquilibrium; cycles
// found beyond it are dropped without a message.
constexpr int kMaxCycles = 19;
// A step counts as two codes, its entry and its exit, so a walk spans at most 49 lines: the 50th
// would make 100.
constexpr int kMaxCodes = 99;

// One passage through a line. Cells 1 and 2 are the left side and 3 and 4 the right; entry and
// exit lie on opposite sides.
struct Step {
    int line, entry, exit;
};
using Cycle = std::vector<Step>;

// Working constants of the lines. p[L][0][0] is the K of line L; p[L][i][j] is the share of K that
// belongs to going from cell i to cell j, with p[L][j][i] its reciprocal. K = p13 * p24 = p23 *
// p14. A value of 0 means not known yet.
struct PairTables {
    double p[kLineCells][5][5];
    void Clear(const ReactionRow* rows, int lines)
    {
        std::memset(p, 0, sizeof p);
        // With cells 2 and 4 both empty nothing is paired there, so that factor is 1 and K passes
        // whole to the pair 1-3: K = 6 gives p13 = 6 and p31 = 1/6.
        for (int L = 1; L <= lines; ++L)
            if (rows[L].c[2] == 0 && rows[L].c[4] == 0) p[L][2][4] = p[L][4][2] = 1.0;
    }
};

// A NaN also fails this test and so counts as not known.
bool Known(double v) { return v > 0.0; }

// Both directions are stored together because a cycle may cross the line either way; setting one
// alone would break the reciprocal rule that Propagate relies on.
void SetPair(double (&P)[5][5], int i, int j, double v)
{
    P[i][j] = v;
    P[j][i] = 1.0 / v;
}

// Rule A: complete a line's pair constants from its K.
bool CompleteFromK(double (&P)[5][5])
{
    const double K = P[0][0];
    if (!Known(K)) return false;
    bool changed = false;
    // If pair a-b is known, its partner c-d is K divided by it: K = 6 and p13 = 2 give p24 = 3.
    // Pairs already known are not overwritten.
    auto fill = [&](int a, int b, int c, int d) {
        if (Known(P[a][b]) && !Known(P[c][d])) {
            SetPair(P, c, d, K / P[a][b]);
            changed = true;
        }
    };
    fill(1, 3, 2, 4);
    fill(2, 3, 1, 4);
    fill(2, 4, 1, 3);
    fill(1, 4, 2, 3);
    return changed;
}

// Two NaNs count as equal here; with plain == a NaN would look like a change in each pass and
// Propagate would run to its guard.
bool Same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// Rules B and C until nothing changes; gives the passes made. A rule that gives the value
// already there changes nothing: a cycle whose product leaves the range of a double gives a
// pair of 0 again and again, which is not known and yet no news.
int Propagate(PairTables& t, const std::vector<Cycle>& cycles, int lines)
{
    // Ends the passes even if rounding or odd values keep producing changes; the tables then stay
    // as the last pass left them.
    constexpr int kGuard = 1000;
    for (int pass = 1; pass <= kGuard; ++pass) {
        bool changed = false;
        for (const Cycle& cy : cycles) {
            for (size_t k = 0; k < cy.size(); ++k) {
                double(&P)[5][5] = t.p[cy[k].line];
                if (Known(P[cy[k].entry][cy[k].exit])) continue;
                // Rule B: the pair constants around a closed cycle multiply to 1, so a single
                // missing one is the reciprocal of the product of the others. With A=B at 2 and
                // B=C at 3, the step from C back to A is 1/6.
                double q = 1.0;
                for (size_t m = 0; m < cy.size(); ++m)
                    if (m != k) q *= t.p[cy[m].line][cy[m].entry][cy[m].exit];
                // Another unknown pair in the cycle contributes a factor 0 and makes q 0: with two
                // gaps the cycle fixes neither.
                if (!(q > 0.0)) continue;
                if (!Same(P[cy[k].entry][cy[k].exit], 1.0 / q)) {
                    SetPair(P, cy[k].entry, cy[k].exit, 1.0 / q);
                    changed = true;
                }
                CompleteFromK(P);
            }
        }
        // Rule C: a line whose K is unknown gets it once both factors of one split are known,
        // either 1-3 with 2-4 or 2-3 with 1-4.
        for (int L = 1; L <= lines; ++L) {
            double(&P)[5][5] = t.p[L];
            if (Known(P[0][0])) continue;
            double K;
            if (Known(P[1][3]) && Known(P[2][4])) K = P[1][3] * P[2][4];
            else if (Known(P[2][3]) && Known(P[1][4])) K = P[2][3] * P[1][4];
            else continue;
            if (Same(P[0][0], K)) continue;
            P[0][0] = K;
            changed = true;
        }
        // The count includes this last pass, which only confirmed that nothing moved, so the
        // result is at least 1.
        if (!changed) return pass;
    }
    return kGuard;
}

// The walks that close a cycle through the start species. A walk goes on only into the
// lines from which the start can still be reached through cells it has not used: the walks
// it leaves out could record nothing, so the cycles and their order are those of the full
// search, while a text whose walks never close (many lines between two species and one line
// out to a third) no longer enumerates every path. The steps are bounded as well, so that no
// mechanism keeps the program waiting.
struct CycleSearch {
    // The step count is not reset between start species, so this limit covers one whole search;
    // cycles found before it is reached are kept.
    static constexpr int kMaxSteps = 10000;
    // Borrowed from the caller, who must keep the rows alive and unchanged during the search. They
    // are indexed from 1 and hold 0 in cells without a species.
    const ReactionRow* rows;
    int lines;
    int start;
    std::vector<Step> path;
    std::vector<Cycle> found;
    // Number of lines in which each species occurs. It must be filled before the first Walk: with
    // zeros there, a walk would never go on past its first line.
    int linesOf[kSpeciesCells] = {};
    int steps = 0;

    bool Used(int line, int cell) const
    {
        for (const Step& s : path)
            if ((s.line == line && (s.entry == cell || s.exit == cell))) return true;
        return false;
    }
    void Record(const Step& last)
    {
        // An empty path means that the start species stands on both sides of one line; a cycle
        // needs at least two lines.
        if (path.size() + 1 < 2 || found.size() >= kMaxCycles) return;
        Cycle c = path;
        c.push_back(last);
        found.push_back(c);
    }
    // Entering a line through a cell holding its species: both cells of one side are taken
    // once, through the first.
    bool Enterable(int L, int q, const bool (&used)[kLineCells][5]) const
    {
        const ReactionRow& r = rows[L];
        if (!IsSpeciesCell(r.c[q]) || used[L][q]) return false;
        return !(q == 2 && r.c[1] == r.c[2]) && !(q == 4 && r.c[3] == r.c[4]);
    }
    // reach[L][q]: entering line L through cell q, a walk over unused cells can close at the
    // start species (the closing lines first, then backwards through the lines that lead to
    // them).
    void Reachable(bool (&reach)[kLineCells][5]) const
    {
        bool used[kLineCells][5] = {};
        for (const Step& s : path) used[s.line][s.entry] = used[s.line][s.exit] = true;
        // Each pair of line and cell is queued at most once, since reach is set along with it, so
        // 4 entries per line are enough.
        int queue[kLineCells * 4][2];
        int n = 0;
        for (int L = 1; L <= lines; ++L)
            for (int q = 1; q <= 4; ++q) {
                if (!Enterable(L, q, used)) continue;
                const ReactionRow& r = rows[L];
                // The exits lie on the side opposite the entry. Either one may close the cycle,
                // but only the first cell of that side leads onward, as in Walk.
                const int first = q <= 2 ? 3 : 1, second = q <= 2 ? 4 : 2;
                if ((r.c[second] == start && !used[L][second]) ||
                    (r.c[first] == start && !used[L][first])) {
                    reach[L][q] = true;
                    queue[n][0] = L, queue[n][1] = q, ++n;
                }
            }
        // n grows inside the loop. An entry that can close makes every line whose onward exit is
        // the species of that entry able to close as well, which carries the mark back step by
        // step.
        for (int i = 0; i < n; ++i) {
            const int L = queue[i][0], t = rows[L].c[queue[i][1]];
            for (int M = 1; M <= lines; ++M) {
                if (M == L) continue;
                for (int p = 1; p <= 4; ++p) {
                    const int first = p <= 2 ? 3 : 1;
                    if (reach[M][p] || rows[M].c[first] != t || used[M][first] ||
                        !Enterable(M, p, used))
                        continue;
                    reach[M][p] = true;
                    queue[n][0] = M, queue[n][1] = p, ++n;
                }
            }
        }
    }
    // Depth-first search: crosses the line from entry to the other side, records a cycle if the
    // start species is there, and otherwise goes on through the lines that share the species
    // reached. The path is the same on return as on entry.
    void Walk(int line, int entry)
    {
        if (static_cast<int>(path.size() + 1) * 2 > kMaxCodes || found.size() >= kMaxCycles ||
            steps >= kMaxSteps)
            return;
        ++steps;
        const ReactionRow& r = rows[line];
        const bool left = entry <= 2;
        const int first = left ? 3 : 1, second = left ? 4 : 2;
        if (r.c[second] == start && !Used(line, second)) Record({line, entry, second});
        if (Used(line, first)) return;
        const int t = r.c[first];
        if (!IsSpeciesCell(t)) return;
        const Step step{line, entry, first};
        if (t == start) {
            Record(step);
            return;
        }
        // The species occurs in this line only, so no other line can take the walk further.
        if (linesOf[t] < 2) return;
        // The step must be on the path before Reachable runs, as its two cells must count as used
        // there.
        path.push_back(step);
        bool reach[kLineCells][5] = {};
        Reachable(reach);
        for (int L = 1; L <= lines; ++L) {
            if (L == line) continue;
            for (int q = 1; q <= 4; ++q) {
                if (rows[L].c[q] != t || !reach[L][q]) continue;
                if (q == 2 && rows[L].c[1] == t) continue; // both cells of one side: once
                if (q == 4 && rows[L].c[3] == t) continue;
                Walk(L, q);
            }
        }
        path.pop_back();
    }
};

bool SameCycle(const Cycle& a, const Cycle& b)
{
    if (a.size() != b.size()) return false;
    auto codes = [](const Cycle& c) {
        std::vector<int> v;
        for (const Step& s : c) {
            v.push_back(s.line * 10 + s.entry);
            v.push_back(s.line * 10 + s.exit);
        }
        std::sort(v.begin(), v.end());
        return v;
    };
    return codes(a) == codes(b);
}

} // namespace

bool CSimMechanism::IsDetermined(int line) const
{
    for (int k = 1; k <= m_nDetermined; ++k)
        if (m_anDetermined[k] == line) return true;
    return false;
}

// For an electron line alpha cancels and K = exp(-f * dE), inverted when cell 2 is kElectronOut.
// At 298.15 K f is about 38.9 per volt, so dE = 0.1 V gives K of about 0.02, or about 49 inverted.
double CSimMechanism::LineConstant(int L) const
{
    const SimSetup& s = m_setup;
    const ReactionRow& r = m_aRows[L];
    if (r.IsElectronTransfer()) {
        const double f = kFaraday / (kGasConstant * m_dTemperatureK);
        const double alpha = s.afAlpha[L];
        const double dE = double(s.fInitE) - double(s.afEoKb[L]);
        double K = std::exp(-alpha * f * dE) / std::exp((1.0 - alpha) * f * dE);
        if (r.c[2] == kElectronOut) K = 1.0 / K;
        return K;
    }
    const double kf = s.afKoKf[L], kb = s.afEoKb[L];
    // This test comes first so that two zero rate constants give 1 and not the 1e20 of a line
    // without a back reaction.
    if (kf == kb) return 1.0;
    if (kb == 0.0) return 1e20;
    return kf / kb;
}

// Besides the test, this loads the set-up's concentrations into m_adConc, from which
// SolveNonlinearEquilibrium starts. On a total of 0 it shows error 16 and hands the initial values
// on as the equilibrium.
bool CSimMechanism::TotalIsZero()
{
    SimSetup& s = m_setup;
    m_dTotalConc = 0.0;
    for (int i = 1; i <= s.nSpecies && i <= kMaxSpecies; ++i) {
        m_adConc[i] = s.afConc[i];
        m_dTotalConc += m_adConc[i];
    }
    // Index 0 stands for an empty cell; the value 1 lets it drop out of the concentration
    // products.
    m_adConc[0] = 1.0;
    if (m_dTotalConc != 0.0) return false;
    ShowEditError(16);
    std::memcpy(s.afEquilibriumConc, s.afConc, sizeof s.afConc);
    return true;
}

// Finds which lines are Determined, then their constants, and writes these back into the set-up.
// It needs the rows from BuildReactionRows, and it changes m_setup: signs are removed from rate
// constants and potentials beyond 10 are set to 0.
void CSimMechanism::ComputeEquilibrium()
{
    SimSetup& s = m_setup;
    if (TotalIsZero()) return;
    m_dTemperatureK = double(s.fTemperature) + kKelvinOffset;
    const int lines = std::min<int>(s.nReactions, kMaxLines);
    for (int L = 1; L <= lines; ++L) {
        s.afKoKf[L] = std::fabs(s.afKoKf[L]);
        if (m_aRows[L].IsElectronTransfer()) {
            if (s.afEoKb[L] < -10.0f || s.afEoKb[L] > 10.0f) s.afEoKb[L] = 0.0f;
        } else {
            s.afEoKb[L] = std::fabs(s.afEoKb[L]);
        }
        m_adK[L] = LineConstant(L);
    }
    m_adConc[0] = 1.0;
    m_nDetermined = 0;
    m_nCycleWalkSteps = 0;
    m_nPropagationPasses = 0;
    std::memset(m_anDetermined, 0, sizeof m_anDetermined);
    // A single line cannot close a cycle, so none is Determined and m_aSpeciesRows is left
    // unfilled.
    if (lines <= 1) return;

    for (int L = 0; L < kLineCells; ++L) {
        m_aSpeciesRows[L] = ReactionRow{};
        if (L == 0 || L > lines) continue;
        for (int q = 1; q <= 4; ++q)
            m_aSpeciesRows[L].c[q] = IsSpeciesCell(m_aRows[L].c[q]) ? m_aRows[L].c[q] : 0;
    }

    CycleSearch search{m_aSpeciesRows, lines, 0, {}, {}};
    for (int sp = 1; sp <= s.nSpecies && sp <= kMaxSpecies; ++sp)
        for (int L = 1; L <= lines; ++L)
            for (int q = 1; q <= 4; ++q)
                if (m_aSpeciesRows[L].c[q] == sp) {
                    // Counts the line once however many cells hold the species; q = 5 ends the
                    // loop over its cells.
                    ++search.linesOf[sp];
                    q = 5;
                }
    std::vector<Cycle> cycles;
    for (int sp = 1; sp <= s.nSpecies && sp <= kMaxSpecies; ++sp) {
        if (search.linesOf[sp] < 2) continue;
        search.start = sp;
        search.found.clear();
        for (int L = 1; L <= lines; ++L)
            for (int q = 1; q <= 4; ++q) {
                if (m_aSpeciesRows[L].c[q] != sp) continue;
                if (q == 2 && m_aSpeciesRows[L].c[1] == sp) continue;
                if (q == 4 && m_aSpeciesRows[L].c[3] == sp) continue;
                search.Walk(L, q);
            }
        // The same cycle turns up again from its other species and in the other direction, so only
        // new ones are added.
        for (const Cycle& c : search.found) {
            bool known = false;
            for (const Cycle& k : cycles) known = known || SameCycle(c, k);
            if (!known && cycles.size() < kMaxCycles) cycles.push_back(c);
        }
    }
    m_nCycleWalkSteps = search.steps;

    PairTables t;
    t.Clear(m_aSpeciesRows, lines);
    for (int L = 1; L <= lines; ++L) {
        if (Known(t.p[L][0][0])) {
            m_anDetermined[++m_nDetermined] = L;
            continue;
        }
        t.p[L][0][0] = 2.0 * L;
        CompleteFromK(t.p[L]);
        m_nPropagationPasses += Propagate(t, cycles, lines);
    }
    // Second run, with the real constants of the free lines; the placeholders must be cleared
    // first or they would count as known.
    t.Clear(m_aSpeciesRows, lines);
    for (int L = 1; L <= lines; ++L) {
        if (IsDetermined(L)) continue;
        t.p[L][0][0] = m_adK[L];
        CompleteFromK(t.p[L]);
        m_nPropagationPasses += Propagate(t, cycles, lines);
    }
    for (int L = 1; L <= lines; ++L) m_adK[L] = t.p[L][0][0];

    const double f = kFaraday / (kGasConstant * m_dTemperatureK);
    // Turns K back into the parameter that LineConstant reads, so that SolveEquilibrium gets the
    // same K again. An electron line has its potential moved; another line keeps kf and gets a new
    // kb: kf = 10 and K = 8 give kb = 1.25.
    for (int k = 1; k <= m_nDetermined; ++k) {
        const int L = m_anDetermined[k];
        const double K = m_adK[L];
        if (m_aRows[L].IsElectronTransfer()) {
            const double lnK = std::log(K);
            s.afEoKb[L] =
                float(m_aRows[L].c[2] == kElectronOut ? s.fInitE - lnK / f : s.fInitE + lnK / f);
        } else {
            s.afEoKb[L] = float(K == 0.0 ? s.afKoKf[L] * 1e20 : s.afKoKf[L] / K);
        }
    }
}

// Run after ComputeEquilibrium, whose list of Determined lines and rewritten constants it uses.
// Returns 0 only when the total concentration is 0.
int CSimMechanism::SolveEquilibrium()
{
    SimSetup& s = m_setup;
    if (TotalIsZero()) return 0;
    m_dTolerance = 1e-8;
    m_dTemperatureK = double(s.fTemperature) + kKelvinOffset;
    for (int L = 1; L <= s.nReactions && L <= kMaxLines; ++L) m_adK[L] = LineConstant(L);
    m_adConc[0] = 1.0;
    if (!SolveLinearEquilibrium()) SolveNonlinearEquilibrium();
    for (int i = 1; i < kSpeciesCells; ++i) s.afEquilibriumConc[i] = float(m_adConc[i]);
    return 1;
}

// Solves mechanisms with one species on each side directly as n linear equations; returns 0
// without touching the concentrations if a line has a second species. Matrices are indexed from 1
// with 10 cells to a row.
int CSimMechanism::SolveLinearEquilibrium()
{
    const SimSetup& s = m_setup;
    const int n = std::min<int>(s.nSpecies, kMaxSpecies);
    const int lines = std::min<int>(s.nReactions, kMaxLines);
    for (int L = 1; L <= lines; ++L) {
        const ReactionRow& r = m_aRows[L];
        if (IsSpeciesCell(r.c[2]) || r.c[4] != 0) return 0;
    }
    double A[kMatrixCells] = {}, Ainv[kMatrixCells] = {}, b[kVectorCells] = {};
    int row = 0;
    for (int L = 1; L <= lines && row < n; ++L) {
        // A Determined line follows from the others; its equation would repeat them and make the
        // matrix singular.
        if (IsDetermined(L)) continue;
        const ReactionRow& r = m_aRows[L];
        if (!IsSpeciesCell(r.c[1]) || !IsSpeciesCell(r.c[3])) continue;
        ++row;
        // The line's equilibrium as K * c1 - c3 = 0.
        A[10 * row + r.c[1]] = m_adK[L];
        A[10 * row + r.c[3]] = -1.0;
    }
    bool inGroup[kSpeciesCells] = {};
    int seed = IsSpeciesCell(m_aRows[1].c[1]) ? m_aRows[1].c[1] : 1;
    // The remaining rows state that each group of connected species keeps its initial total. For
    // A=B with K = 3 and a total of 1, 3A - B = 0 and A + B = 1 give A = 0.25 and B = 0.75. A
    // species in no line forms a group of its own and keeps its concentration.
    while (row < n && seed <= n) {
        bool group[kSpeciesCells] = {};
        group[seed] = true;
        // A pass carries membership at least one line further along a chain, so n passes reach the
        // whole group whatever the order of the lines.
        for (int pass = 0; pass < n; ++pass)
            for (int L = 1; L <= lines; ++L) {
                if (IsDetermined(L)) continue;
                const int a = m_aRows[L].c[1], c = m_aRows[L].c[3];
                if (!IsSpeciesCell(a) || !IsSpeciesCell(c)) continue;
                if (group[a] || group[c]) group[a] = group[c] = true;
            }
        ++row;
        for (int sp = 1; sp <= n; ++sp) {
            if (!group[sp]) continue;
            inGroup[sp] = true;
            A[10 * row + sp] = 1.0;
            b[row] += s.afConc[sp];
        }
        seed = 1;
        while (seed <= n && inGroup[seed]) ++seed;
    }
    InvertMatrix(n, A, Ainv);
    double c[kVectorCells] = {};
    MultiplyMatrixVector(n, Ainv, b, c);
    for (int sp = 1; sp <= n; ++sp) m_adConc[sp] = c[sp];
    return 1;
}

// Iterates from the concentrations in m_adConc: each round computes a shift x for every unsettled
// line from the same concentrations, and only then changes these.
int CSimMechanism::SolveNonlinearEquilibrium()
{
    const SimSetup& s = m_setup;
    const int n = std::min<int>(s.nSpecies, kMaxSpecies);
    const int lines = std::min<int>(s.nReactions, kMaxLines);
    // Built again here because ComputeEquilibrium leaves before filling them when there is only
    // one line.
    for (int L = 1; L <= lines; ++L)
        for (int q = 1; q <= 4; ++q)
            m_aSpeciesRows[L].c[q] = IsSpeciesCell(m_aRows[L].c[q]) ? m_aRows[L].c[q] : 0;
    double* c = m_adConc;
    c[0] = 1.0;
    const double tol = m_dTolerance;
    // If no test ends the loop earlier, the concentrations of the last round are the result.
    for (int it = 0; it < 5999; ++it) {
        double x[kLineCells] = {}, dev[kLineCells] = {};
        bool settled[kLineCells] = {};
        bool all = true;
        double sum2 = 0.0;
        for (int L = 1; L <= lines; ++L) {
            const int* r = m_aSpeciesRows[L].c;
            const double K = m_adK[L];
            const double den = c[r[1]] * c[r[2]];
            // With a reactant at 0 the quotient has no value; a large one, 1e8 at the usual
            // tolerance, stands in for it.
            const double Q = den > 0.0 ? c[r[3]] * c[r[4]] / den : 1.0 / tol;
            dev[L] = K > 0.0 ? (Q - K) / K : Q / tol;
            settled[L] = std::fabs(dev[L]) <= tol;
            all = all && settled[L];
            sum2 += dev[L] * dev[L];
        }
        // The second test is looser: at a tolerance of 1e-8 it accepts deviations of up to 1e-4 in
        // a line.
        if (all || sum2 <= tol) break;
        for (int L = 1; L <= lines; ++L) {
            if (settled[L]) continue;
            const int* r = m_aSpeciesRows[L].c;
            const double K = m_adK[L];
            const double c1 = c[r[1]], c2 = c[r[2]], c3 = c[r[3]], c4 = c[r[4]];
            const bool twoLeft = r[2] != 0, twoRight = r[4] != 0;
            if (!twoLeft && !twoRight) {
                // Solves c3 + x = K * (c1 - x): c1 = 1, c3 = 0 and K = 3 give x = 0.75.
                x[L] = (c1 * K - c3) / (K + 1.0);
            } else if (!twoLeft) {
                const double d = c3 + c4 + K;
                const double disc = d * d - 4.0 * (c3 * c4 - c1 * K);
                x[L] = disc < 0.0 ? 0.0
                                  : (dev[L] >= 0.0 ? (std::sqrt(disc) - d) / 2.0
                                                   : (-std::sqrt(disc) - d) / 2.0);
            } else if (!twoRight) {
                // Solves c3 + x = K * (c1 - x) * (c2 - x) for its smaller root: c1 = c2 = 1, c3 =
                // 0 and K = 2 give 0.5. K = 0 would divide by zero and is taken apart: the whole
                // product goes back.
                const double d = -((c1 + c2) * K + 1.0);
                const double disc = d * d - 4.0 * (c1 * c2 * K - c3) * K;
                if (disc < 0.0 || K == 0.0) x[L] = K == 0.0 ? -c3 : 0.0;
                else x[L] = ((-std::sqrt(disc) - d) / 2.0) / K;
            } else {
                // Solves (c3 + x) * (c4 + x) = K * (c1 - x) * (c2 - x): c1 = c2 = 1, no products
                // and K = 4 give x = 2/3. At K = 1 the square term vanishes and the linear
                // equation is used instead, which gives 0.5 here.
                const double d = (c1 + c2) * K + c3 + c4;
                const double disc = d * d - 4.0 * (c3 * c4 - c1 * c2 * K) * (1.0 - K);
                if (disc < 0.0 || K == 1.0)
                    x[L] = K == 1.0 ? (c1 * c2 - c3 * c4) / (c1 + c2 + c3 + c4) : 0.0;
                else x[L] = ((std::sqrt(disc) - d) / 2.0) / (1.0 - K);
            }
        }
        for (int sp = 1; sp <= n; ++sp) {
            double sum = 0.0;
            int count = 0;
            for (int L = 1; L <= lines; ++L)
                for (int q = 1; q <= 4; ++q) {
                    if (m_aSpeciesRows[L].c[q] != sp) continue;
                    sum += q <= 2 ? -x[L] : x[L];
                    ++count;
                }
            // A species in no line has a count of 0 and keeps its concentration.
            if (count) c[sp] += sum / count;
        }
    }
    for (int i = 1; i < kSpeciesCells; ++i) m_setup.afEquilibriumConc[i] = float(c[i]);
    return 1;
}

// The order is fixed: the rows feed the cycle search, and the constants it writes back feed the
// solver. False means that the total concentration is 0.
bool CSimMechanism::PrepareMechanism()
{
    BuildReactionRows();
    ComputeEquilibrium();
    return SolveEquilibrium() != 0;
}
