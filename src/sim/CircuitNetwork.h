#pragma once
// The impedance between the two terminals of a drawn circuit. The connection lists give the
// junctions (connectors joined by wires); each element joins two junctions. The network is
// solved by nodal analysis: the complex admittance matrix of the junctions that current can
// reach, the right terminal's junction as ground and a unit current fed in at the left one
// (solved by Gaussian elimination with partial pivoting).
// That holds for every valid network, series-parallel or bridged alike.
#include "sim/CircuitRecords.h"

#include <complex>
#include <vector>

namespace circuit {

// Results that stand for "no path" and "no impedance".
constexpr float kOpenCircuit = 1e37f;

class NetworkPlan {
public:
    // Reads the topology of nodes 0..nNodes (lists only); the element values are given later.
    void Build(const CircuitElementRecord* nodes, int nNodes);

    // The impedance for the elements' present impedances z[node] (indices 3..nNodes).
    std::complex<double> Evaluate(const std::complex<double>* z) const;

    // The impedance and its slopes dZ/dz[node] (the square of the element's current for a
    // unit current through the terminals) in one solution. False when an element of no
    // impedance joins junctions, which this solution cannot give slopes for.
    bool EvaluateWithSlopes(const std::complex<double>* z, std::complex<double>& total,
                            std::complex<double>* slope) const;

    // Elements whose both connectors lie on one junction (a short across them).
    bool IsShorted(int node) const;

private:
    int Junction(int connector) const;

    enum class EShape { Open, Short, Network };
    EShape m_shape = EShape::Open;
    int m_nNodes = 2;
    int m_nJunctions = 0;
    int m_junction[2 * kMaxNodes + 2] = {}; // by connector slot
    struct SBranch {
        int node;
        int a, b; // junctions of the left and right connector
    };
    std::vector<SBranch> m_branches;
    // Rows of the admittance matrix by junction when no element is a short: -1 for the
    // ground and for junctions current cannot reach.
    int m_row[2 * kMaxNodes + 2] = {};
    int m_nRows = 0;
    bool m_bGroundReached = false;
    void NumberRows(const int* junctionOf, int* row, int& rows, bool& groundReached) const;
    // The left terminal's voltage for a unit current; the voltages of all rows into v.
    std::complex<double> SolveRows(const std::complex<double>* z, const int* junctionOf,
                                   const int* row, int rows,
                                   std::complex<double>* v = nullptr) const;
};

// The impedance of the circuit at one frequency from the element records (the Simulate path).
std::complex<double> CircuitImpedance(const CircuitElementRecord* nodes, int nNodes, float w,
                                      float sqrtW);

// Z', Z'' of every grid point into zre/zim (32-bit results from double arithmetic).
void ComputeSpectrum(const CircuitElementRecord* nodes, int nNodes, const float* omega,
                     const float* sqrtOmega, int n, float* zre, float* zim);

// The result stored as the two 32-bit totals: a value that does not fit becomes kOpenCircuit.
float StoreTotal(double v);

} // namespace circuit
