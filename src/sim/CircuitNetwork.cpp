#include "sim/CircuitNetwork.h"

#include "sim/CircuitElements.h"

#include <Eigen/Dense>
#include <cmath>
#include <numeric>

namespace circuit {

namespace {

int Slot(int connector) { return connector > 0 ? 2 * connector : 2 * (-connector) + 1; }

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

using Matrix = Eigen::Matrix<std::complex<double>, Eigen::Dynamic, Eigen::Dynamic, 0,
                             2 * kMaxNodes, 2 * kMaxNodes>;
using Vector = Eigen::Matrix<std::complex<double>, Eigen::Dynamic, 1, 0, 2 * kMaxNodes, 1>;

} // namespace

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
    if (nodes[1].nRight < 1 || nodes[2].nLeft < 1) {
        m_shape = EShape::Open;
        return;
    }
    if (Junction(1) == Junction(-2)) {
        m_shape = EShape::Short;
        return;
    }
    m_shape = EShape::Network;
    for (int k = 3; k <= m_nNodes; ++k)
        if (IsElementType(nodes[k].nType) && Junction(-k) != Junction(k))
            m_branches.push_back({k, Junction(-k), Junction(k)});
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
    int junctionOf[2 * kMaxNodes + 2];
    std::iota(std::begin(junctionOf), std::end(junctionOf), 0);
    bool anyZero = false;
    for (const SBranch& b : m_branches) anyZero = anyZero || z[b.node] == std::complex<double>(0, 0);
    if (anyZero) {
        // Elements of no impedance join their junctions.
        UnionFind uf;
        for (const SBranch& b : m_branches)
            if (z[b.node] == std::complex<double>(0, 0)) uf.Join(b.a, b.b);
        for (int j = 0; j < m_nJunctions; ++j) junctionOf[j] = uf.Find(j);
        if (junctionOf[Junction(1)] == junctionOf[Junction(-2)]) return {0, 0};
    }
    return Solve(z, junctionOf);
}

std::complex<double> NetworkPlan::Solve(const std::complex<double>* z, const int* junctionOf) const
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
    if (!reached[ground]) return {kOpenCircuit, kOpenCircuit};
    int row[2 * kMaxNodes + 2];
    int m = 0;
    for (int j = 0; j < 2 * kMaxNodes + 2; ++j) row[j] = (reached[j] && j != ground) ? m++ : -1;
    Matrix y = Matrix::Zero(m, m);
    for (const SBranch& b : m_branches) {
        const int a = junctionOf[b.a], c = junctionOf[b.b];
        if (a == c || !reached[a]) continue;
        const std::complex<double> g = 1.0 / z[b.node];
        const int ra = row[a], rc = row[c];
        if (ra >= 0) y(ra, ra) += g;
        if (rc >= 0) y(rc, rc) += g;
        if (ra >= 0 && rc >= 0) {
            y(ra, rc) -= g;
            y(rc, ra) -= g;
        }
    }
    Vector i = Vector::Zero(m);
    i(row[left]) = 1.0;
    const Vector v = y.partialPivLu().solve(i);
    const std::complex<double> zt = v(row[left]);
    if (!std::isfinite(zt.real()) || !std::isfinite(zt.imag())) return {kOpenCircuit, kOpenCircuit};
    return zt;
}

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
