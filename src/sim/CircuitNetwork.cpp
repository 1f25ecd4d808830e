/*
 * Turns the editor's node and link lists into an electrical network and solves it for the
 * impedance between its two terminals. Build merges linked connectors into junctions and keeps the
 * result, so that one plan serves many frequencies; the evaluators then take one impedance per
 * node, indexed by node number. SolveRows does the nodal analysis with a unit current fed into the
 * left terminal, which makes that terminal's voltage the impedance. An open network is reported as
 * kOpenCircuit in both parts, and a short as zero.
 */
#include "sim/CircuitNetwork.h"

#include "sim/CircuitElements.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace circuit {

namespace {

// The sign picks the side of a node: 3 (right) gives slot 6 and -3 (left) gives slot 7. Slots 0
// and 1 belong to no node, which is why Build numbers junctions from slot 2.
int Slot(int connector) { return connector > 0 ? 2 * connector : 2 * (-connector) + 1; }

// Disjoint sets over slots or junctions. Joining two members of the same set changes nothing, so a
// link listed at both of its ends does no harm.
struct UnionFind {
    int parent[2 * kMaxNodes + 2];
    UnionFind() { std::iota(std::begin(parent), std::end(parent), 0); }
    int Find(int a)
    {
        while (parent[a] != a) a = parent[a] = parent[parent[a]];
        return a;
    }
    void Join(int a, int b) { parent[Find(a)] = Find(b); }
};

bool ValidLink(int v, int nNodes) { return v != 0 && v >= -nNodes && v <= nNodes; }

} // namespace

// NaN, infinities and magnitudes above the limit all become positive kOpenCircuit, even when the
// value was negative.
float StoreTotal(double v)
{
    if (!std::isfinite(v) || std::fabs(v) > double(kOpenCircuit)) return kOpenCircuit;
    return static_cast<float>(v);
}

void NetworkPlan::Build(const CircuitElementRecord* nodes, int nNodes)
{
    m_nNodes = std::clamp(nNodes, 2, kMaxNodeIndex);
    m_branches.clear();
    UnionFind uf;
    for (int k = 1; k <= m_nNodes; ++k) {
        const CircuitElementRecord& r = nodes[k];
        // List entries count from 1. The left side of node 1 and the right side of node 2 lie
        // outside the terminals, so their links are skipped.
        for (int i = 1; i <= std::min(r.nLeft, kMaxListEntries); ++i)
            if (k != 1 && ValidLink(r.left[i], m_nNodes)) uf.Join(Slot(-k), Slot(r.left[i]));
        for (int i = 1; i <= std::min(r.nRight, kMaxListEntries); ++i)
            if (k != 2 && ValidLink(r.right[i], m_nNodes)) uf.Join(Slot(k), Slot(r.right[i]));
    }
    // Number the junctions densely.
    int dense[2 * kMaxNodes + 2];
    std::fill(std::begin(dense), std::end(dense), -1);
    m_nJunctions = 0;
    for (int s = 2; s < 2 * (m_nNodes + 1); ++s) {
        const int root = uf.Find(s);
        if (dense[root] < 0) dense[root] = m_nJunctions++;
        m_junction[s] = dense[root];
    }
    // The junctions are numbered before these early returns because IsShorted reads them whatever
    // the shape.
    if (nodes[1].nRight < 1 || nodes[2].nLeft < 1) {
        m_shape = EShape::Open;
        return;
    }
    if (Junction(1) == Junction(-2)) {
        m_shape = EShape::Short;
        return;
    }
    m_shape = EShape::Network;
    // An element with both ends on one junction carries no current and gets no branch.
    for (int k = 3; k <= m_nNodes; ++k)
        if (IsElementType(nodes[k].nType) && Junction(-k) != Junction(k))
            m_branches.push_back({k, Junction(-k), Junction(k)});
    // Rows for the usual case, where no impedance is zero and no junctions merge, are numbered
    // once here and reused at each frequency.
    int identity[2 * kMaxNodes + 2];
    std::iota(std::begin(identity), std::end(identity), 0);
    NumberRows(identity, m_row, m_nRows, m_bGroundReached);
}

int NetworkPlan::Junction(int connector) const { return m_junction[Slot(connector)]; }

bool NetworkPlan::IsShorted(int node) const
{
    return node >= 3 && node <= m_nNodes && Junction(-node) == Junction(node);
}

std::complex<double> NetworkPlan::Evaluate(const std::complex<double>* z) const
{
    if (m_shape == EShape::Open) return {kOpenCircuit, kOpenCircuit};
    if (m_shape == EShape::Short) return {0, 0};
    // A zero impedance has no finite admittance, so such an element cannot enter the matrix. Its
    // junctions are merged instead, and the rows are numbered again for this call alone.
    bool anyZero = false;
    for (const SBranch& b : m_branches)
        anyZero = anyZero || z[b.node] == std::complex<double>(0, 0);
    int junctionOf[2 * kMaxNodes + 2];
    std::iota(std::begin(junctionOf), std::end(junctionOf), 0);
    if (!anyZero) {
        if (!m_bGroundReached) return {kOpenCircuit, kOpenCircuit};
        return SolveRows(z, junctionOf, m_row, m_nRows);
    }
    // Elements of no impedance join their junctions.
    UnionFind uf;
    for (const SBranch& b : m_branches)
        if (z[b.node] == std::complex<double>(0, 0)) uf.Join(b.a, b.b);
    for (int j = 0; j < m_nJunctions; ++j) junctionOf[j] = uf.Find(j);
    if (junctionOf[Junction(1)] == junctionOf[Junction(-2)]) return {0, 0};
    int row[2 * kMaxNodes + 2];
    int rows = 0;
    bool reached = false;
    NumberRows(junctionOf, row, rows, reached);
    if (!reached) return {kOpenCircuit, kOpenCircuit};
    return SolveRows(z, junctionOf, row, rows);
}

// Returns false only when a branch has zero impedance; total is then not set and the caller has to
// use Evaluate. Elements without a branch keep slope 0.
bool NetworkPlan::EvaluateWithSlopes(const std::complex<double>* z, std::complex<double>& total,
                                     std::complex<double>* slope) const
{
    using C = std::complex<double>;
    for (int k = 0; k < kMaxNodes; ++k) slope[k] = 0;
    if (m_shape != EShape::Network || !m_bGroundReached) {
        total = Evaluate(z);
        return true;
    }
    for (const SBranch& b : m_branches)
        if (z[b.node] == C(0, 0)) return false;
    int junctionOf[2 * kMaxNodes + 2];
    std::iota(std::begin(junctionOf), std::end(junctionOf), 0);
    C v[2 * kMaxNodes];
    total = SolveRows(z, junctionOf, m_row, m_nRows, v);
    // This exact pair is the solver's failure result. The voltages may then be unset or not
    // finite, so the slopes stay 0.
    if (total.real() == double(kOpenCircuit) && total.imag() == double(kOpenCircuit)) return true;
    // By reciprocity dZ/dz of an element is the square of its current.
    for (const SBranch& b : m_branches) {
        const int ra = m_row[b.a], rc = m_row[b.b];
        const C va = ra >= 0 ? v[ra] : C(0, 0), vc = rc >= 0 ? v[rc] : C(0, 0);
        const C i = (va - vc) * std::conj(z[b.node]) / std::norm(z[b.node]);
        // Two parallel resistors of 2 give a total of 1 and carry 0.5 each, so each slope is 0.25.
        slope[b.node] = i * i;
    }
    return true;
}

// Spreads from the left terminal through the branches until a pass adds nothing. Junctions it does
// not reach would make the matrix singular, so they get row -1; so does the ground, whose voltage
// is fixed at 0.
void NetworkPlan::NumberRows(const int* junctionOf, int* row, int& rows, bool& groundReached) const
{
    const int left = junctionOf[Junction(1)], ground = junctionOf[Junction(-2)];
    // The junctions current can reach from the left terminal.
    bool reached[2 * kMaxNodes + 2] = {};
    reached[left] = true;
    for (bool grew = true; grew;) {
        grew = false;
        for (const SBranch& b : m_branches) {
            const int a = junctionOf[b.a], c = junctionOf[b.b];
            if (a == c || reached[a] == reached[c]) continue;
            reached[a] = reached[c] = true;
            grew = true;
        }
    }
    groundReached = reached[ground];
    rows = 0;
    for (int j = 0; j < 2 * kMaxNodes + 2; ++j) row[j] = (reached[j] && j != ground) ? rows++ : -1;
}

// Needs the ground reached and the terminals on different junctions, which the callers check
// first. For 2 and 3 in series the rows are (0.5, -0.5 | 1) and (-0.5, 0.833 | 0); elimination
// gives 3 at the middle and 5 at the left terminal.
std::complex<double> NetworkPlan::SolveRows(const std::complex<double>* z, const int* junctionOf,
                                            const int* row, int m, std::complex<double>* vOut) const
{
    // Plain complex arithmetic on an uninitialised matrix: only the m rows in use are
    // cleared, and no division checks for infinities (the values stay far from overflow).
    struct Cx {
        double re, im;
    };
    auto mul = [](Cx a, Cx b) { return Cx{a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; };
    auto inv = [](Cx a) {
        const double n = 1 / (a.re * a.re + a.im * a.im);
        return Cx{a.re * n, -a.im * n};
    };
    constexpr int kN = 2 * kMaxNodes;
    Cx y[kN][kN + 1];
    for (int r = 0; r < m; ++r)
        for (int c = 0; c <= m; ++c) y[r][c] = {0, 0};
    for (const SBranch& b : m_branches) {
        const int ra = row[junctionOf[b.a]], rc = row[junctionOf[b.b]];
        if (ra < 0 && rc < 0) continue;
        // Must come before the inversion: a branch inside a merged junction may have zero
        // impedance.
        if (junctionOf[b.a] == junctionOf[b.b]) continue;
        const Cx g = inv({z[b.node].real(), z[b.node].imag()});
        // A grounded end adds only to the other end's diagonal, since its own voltage is 0.
        if (ra >= 0) y[ra][ra].re += g.re, y[ra][ra].im += g.im;
        if (rc >= 0) y[rc][rc].re += g.re, y[rc][rc].im += g.im;
        if (ra >= 0 && rc >= 0) {
            y[ra][rc].re -= g.re, y[ra][rc].im -= g.im;
            y[rc][ra].re -= g.re, y[rc][ra].im -= g.im;
        }
    }
    const int left = row[junctionOf[Junction(1)]];
    y[left][m] = {1, 0};
    // Gaussian elimination with partial pivoting; the left terminal's voltage is the result.
    auto norm = [](Cx a) { return a.re * a.re + a.im * a.im; };
    for (int k = 0; k < m; ++k) {
        int p = k;
        for (int r = k + 1; r < m; ++r)
            if (norm(y[r][k]) > norm(y[p][k])) p = r;
        // Swapping rows reorders equations, not unknowns, so v[left] still belongs to the left
        // terminal.
        if (p != k)
            for (int c = k; c <= m; ++c) std::swap(y[p][c], y[k][c]);
        if (norm(y[k][k]) == 0) return {kOpenCircuit, kOpenCircuit};
        const Cx dInv = inv(y[k][k]);
        for (int r = k + 1; r < m; ++r) {
            if (norm(y[r][k]) == 0) continue;
            const Cx f = mul(y[r][k], dInv);
            for (int c = k; c <= m; ++c) {
                const Cx t = mul(f, y[k][c]);
                y[r][c].re -= t.re, y[r][c].im -= t.im;
            }
        }
    }
    Cx v[kN];
    for (int r = m - 1; r >= 0; --r) {
        Cx acc = y[r][m];
        for (int c = r + 1; c < m; ++c) {
            const Cx t = mul(y[r][c], v[c]);
            acc.re -= t.re, acc.im -= t.im;
        }
        v[r] = mul(acc, inv(y[r][r]));
    }
    if (vOut)
        for (int r = 0; r < m; ++r) vOut[r] = {v[r].re, v[r].im};
    const std::complex<double> zt(v[left].re, v[left].im);
    if (!std::isfinite(zt.real()) || !std::isfinite(zt.imag())) return {kOpenCircuit, kOpenCircuit};
    return zt;
}

// An element for which ElementImpedance returns false contributes the fZre and fZim stored in its
// record.
std::complex<double> CircuitImpedance(const CircuitElementRecord* nodes, int nNodes, float w,
                                      float sqrtW)
{
    NetworkPlan plan;
    plan.Build(nodes, nNodes);
    std::complex<double> z[kMaxNodes];
    for (int k = 3; k <= std::min(nNodes, kMaxNodeIndex); ++k)
        if (!ElementImpedance(nodes[k], w, sqrtW, z[k])) z[k] = {nodes[k].fZre, nodes[k].fZim};
    return plan.Evaluate(z);
}

void ComputeSpectrum(const CircuitElementRecord* nodes, int nNodes, const float* omega,
                     const float* sqrtOmega, int n, float* zre, float* zim)
{
    if (n <= 0) return;
    // The wiring does not depend on frequency, so one plan serves the whole sweep and only the
    // element impedances are renewed.
    NetworkPlan plan;
    plan.Build(nodes, nNodes);
    std::complex<double> z[kMaxNodes];
    for (int i = 0; i < n; ++i) {
        for (int k = 3; k <= std::min(nNodes, kMaxNodeIndex); ++k)
            if (!ElementImpedance(nodes[k], omega[i], sqrtOmega[i], z[k]))
                z[k] = {nodes[k].fZre, nodes[k].fZim};
        const std::complex<double> t = plan.Evaluate(z);
        zre[i] = StoreTotal(t.real());
        zim[i] = StoreTotal(t.imag());
    }
}

} // namespace circuit
