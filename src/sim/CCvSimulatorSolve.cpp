// The block-tridiagonal solve of the diffusive system, and its short form for a mechanism
// without chemical lines, where every grid block is diagonal and each species is a
// tridiagonal system of its own.
#include "sim/CCvSimulator.h"

#include <cstring>

using namespace vnk::sim;

void CCvSimulator::SolveBlockTridiagonal()
{
    const int n = m_nSpecies, N = m_nGrid;
    if (m_nElimGrid != N) {
        // Eliminate the blocks from the outer end inwards.
        std::memcpy(&m_B[100 * N], &m_A[100 * N], 100 * sizeof(double));
        InvertMatrix(n, &m_B[100 * N], &m_Binv[100 * N]);
        for (int x = N - 1; x >= 1; --x) {
            double* B = &m_B[100 * x];
            const double* Ax = &m_A[100 * x];
            const double* Bi = &m_Binv[100 * (x + 1)];
            std::memcpy(B, Ax, 100 * sizeof(double));
            for (int i = 1; i <= n; ++i)
                for (int j = 1; j <= n; ++j)
                    B[10 * i + j] -= m_U[10 * x + i] * Bi[10 * i + j] * m_L[10 * (x + 1) + j];
            InvertMatrix(n, B, &m_Binv[100 * x]);
        }
        m_bElimDiagonal = !m_bChemicalLines;
        m_nElimGrid = m_bNonlinear ? -1 : N;
        if (m_bElimDiagonal) KeepDiagonalElimination();
    }
    // The electrode block: the first grid point's block times the flux relation C_1 = P C_0.
    MultiplyMatrices(n, &m_B[100], m_P, &m_B[0]);
    // Eliminate the right-hand sides.
    for (int i = 1; i <= n; ++i)
        m_dPrime[10 * N + i] = m_U[10 * N + i] * m_d[10 * (N + 1) + i] + m_d[10 * N + i];
    if (m_bElimDiagonal) {
        for (int x = N - 1; x >= 1; --x) {
            const double* Bi = &m_Binv[100 * (x + 1)];
            for (int i = 1; i <= n; ++i)
                m_dPrime[10 * x + i] =
                    m_d[10 * x + i] + m_U[10 * x + i] * (Bi[11 * i] * m_dPrime[10 * (x + 1) + i]);
        }
    } else {
        for (int x = N - 1; x >= 1; --x) {
            double w[10] = {};
            MultiplyMatrixVector(n, &m_Binv[100 * (x + 1)], &m_dPrime[10 * (x + 1)], w);
            for (int i = 1; i <= n; ++i)
                m_dPrime[10 * x + i] = m_d[10 * x + i] + m_U[10 * x + i] * w[i];
        }
    }
    // Back substitution: the surface first, then outwards.
    double G[100], Ginv[100] = {};
    std::memcpy(G, &m_B[0], sizeof G);
    for (int i = 1; i <= n; ++i) G[11 * i] -= m_L[10 + i];
    InvertMatrix(n, G, Ginv);
    MultiplyMatrixVector(n, Ginv, &m_dPrime[10], &m_C[0]);
    if (m_bElimDiagonal) {
        for (int x = 1; x <= N; ++x) {
            const double* Bi = &m_Binv[100 * x];
            for (int i = 1; i <= n; ++i)
                m_C[10 * x + i] =
                    Bi[11 * i] * (m_L[10 * x + i] * m_C[10 * (x - 1) + i] + m_dPrime[10 * x + i]);
        }
        return;
    }
    for (int x = 1; x <= N; ++x) {
        double v[10] = {};
        for (int i = 1; i <= n; ++i)
            v[i] = m_L[10 * x + i] * m_C[10 * (x - 1) + i] + m_dPrime[10 * x + i];
        MultiplyMatrixVector(n, &m_Binv[100 * x], v, &m_C[10 * x]);
    }
}

void CCvSimulator::KeepDiagonalElimination()
{
    const int n = m_nSpecies, N = m_nGrid;
    m_diagInv.assign(10 * (static_cast<size_t>(N) + 1), 0.0);
    m_diagCarry.assign(10 * (static_cast<size_t>(N) + 1), 0.0);
    for (int x = 1; x <= N; ++x)
        for (int i = 1; i <= n; ++i) {
            m_diagInv[10 * x + i] = m_Binv[100 * x + 11 * i];
            if (x < N) m_diagCarry[10 * x + i] = m_U[10 * x + i] * m_Binv[100 * (x + 1) + 11 * i];
        }
}

void CCvSimulator::SolveDiagonal(double E)
{
    const int n = m_nSpecies, N = m_nGrid;
    BuildElectrodeRelation(E);
    // The old values are the right-hand sides; the bulk stands beyond the grid in use. Each
    // species' sweep carries its running value in a register: the sweeps are chains of
    // dependent operations, and a value taken back from memory would lengthen every link.
    double* C = m_C.data();
    double* dp = m_dPrime.data();
    const double* carry = m_diagCarry.data();
    const double* L = m_L.data();
    const double* U = m_U.data();
    const double* d = m_d.data();
    for (int i = 1; i <= n; ++i) {
        double v = U[10 * N + i] * d[10 * (N + 1) + i] + C[10 * N + i];
        dp[10 * N + i] = v;
        for (int x = N - 1; x >= 1; --x) {
            v = C[10 * x + i] + carry[10 * x + i] * v;
            dp[10 * x + i] = v;
        }
    }
    // The surface: (B_1 P - diag(L_1)) C_0 = d'_1, with B_1 the first point's block.
    double G[100];
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) G[10 * i + j] = m_B[100 + 11 * i] * m_P[10 * i + j];
        G[11 * i] -= L[10 + i];
        C[i] = dp[10 + i];
    }
    SolveLinear(n, G, C);
    const double* inv = m_diagInv.data();
    for (int i = 1; i <= n; ++i) {
        double c = C[i];
        for (int x = 1; x <= N; ++x) {
            c = inv[10 * x + i] * (L[10 * x + i] * c + dp[10 * x + i]);
            C[10 * x + i] = c;
        }
    }
}
