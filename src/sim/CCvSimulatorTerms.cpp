// What the mechanism adds to the simulator's linear systems: the decoded reaction table, the
// Butler-Volmer rate constants of the electron-transfer lines and the terms of the chemical
// lines. Second-order terms are linearised about the previous values once (Jacobian terms
// once, right-hand sides accumulated), in the surface and the diffusive system alike, so a
// line conserves mass and its fixed point is its equilibrium.
#include "sim/CCvSimulator.h"

#include <cctype>
#include <cmath>
#include <cstring>

using namespace vnk::sim;

void CCvSimulator::DecodeReactions()
{
    for (ReactionRow& r : m_aReactions) r = ReactionRow{};
    auto species = [this](char ch) {
        for (int s = 1; s <= m_nSpecies; ++s)
            if (std::tolower(static_cast<unsigned char>(m_szSpecies[s])) ==
                std::tolower(static_cast<unsigned char>(ch)))
                return s;
        return 0; // no such species: the cell names nothing
    };
    for (int L = 1; L <= m_nReactions && L <= kMaxLines; ++L) {
        const char* t = m_acReactions[L - 1];
        if (!t[0]) break;
        const int len = static_cast<int>(strnlen(t, kLineBytes));
        int eq = -1;
        bool electron = false;
        for (int k = 0; k < len; ++k) {
            if (t[k] == '=') eq = k;
            if (t[k] == 'e' || t[k] == 'E') electron = true;
        }
        int* c = m_aReactions[L].c;
        if (electron) {
            if (len < 5) continue;
            c[1] = species(t[0]);
            c[2] = t[1] == '-' ? kElectronOut : kElectronIn;
            c[3] = species(t[4]);
        } else if (eq == 1 && len == 3) {
            c[1] = species(t[0]);
            c[3] = species(t[2]);
        } else if (eq == 1 && len == 5) {
            c[1] = species(t[0]);
            c[3] = species(t[2]);
            c[4] = species(t[4]);
        } else if (eq == 3 && len == 5) {
            c[1] = species(t[0]);
            c[2] = species(t[2]);
            c[3] = species(t[4]);
        } else if (eq == 3 && len == 7) {
            c[1] = species(t[0]);
            c[2] = species(t[2]);
            c[3] = species(t[4]);
            c[4] = species(t[6]);
        }
        // A chemical line that names a missing species takes no part.
        if (!electron && (!c[1] || !c[3] || (eq == 3 && !c[2]) || (len > 3 && eq == 1 && !c[4])))
            m_aReactions[L] = ReactionRow{};
        if (electron && (!c[1] || !c[3])) m_aReactions[L] = ReactionRow{};
    }
}

void CCvSimulator::RegisterElectronStep(int L, int s, double E, bool surface)
{
    const double f = kFaraday / (kGasConstant * m_dTemperatureK);
    const double ko = m_adKoKf[L], eo = m_adEoKb[L], alpha = m_adAlpha[L];
    const double kred = ko * std::exp(-alpha * f * (E - eo));
    const double kox = ko * std::exp((1.0 - alpha) * f * (E - eo));
    ElectronStep& st = m_aSteps[++m_nElectronSteps];
    st.reactant = s;
    st.product = m_aReactions[L].c[3];
    st.oxidation = m_aReactions[L].c[2] == kElectronOut ? 1 : 0;
    st.k1 = st.oxidation ? kox : kred;
    st.k2 = st.oxidation ? kred : kox;
    if (surface) {
        st.k1 *= m_dTau;
        st.k2 *= m_dTau;
    }
}

void CCvSimulator::AddChemicalTerms(double* M, double* r, const double* c0, int L, int s,
                                    int q) const
{
    const int* c = m_aReactions[L].c;
    const int A = c[1], B = c[2], C = c[3], D = c[4];
    const double dt = m_dTau / m_dSubRatio;
    const double a = m_adKoKf[L] * dt, b = m_adEoKb[L] * dt;
    const double aT = a * m_dTotalConc, bT = b * m_dTotalConc;
    auto m = [M](int i, int j) -> double& { return M[10 * i + j]; };
    const bool reactant = q <= 2;
    if (B == 0 && D == 0) { // A = C
        if (reactant) {
            m(A, A) += a;
            m(A, C) -= b;
        } else {
            m(C, A) -= a;
            m(C, C) += b;
        }
    } else if (B == 0) { // A = C + D
        if (reactant) {
            m(A, A) += a;
            m(A, C) -= bT * c0[D];
            m(A, D) -= bT * c0[C];
            r[A] -= bT * c0[C] * c0[D];
        } else {
            const int other = q == 3 ? D : C;
            m(s, A) -= a;
            m(s, s) += bT * c0[other];
            m(s, other) += bT * c0[s];
            r[s] += bT * c0[s] * c0[other];
        }
    } else { // A + B = C, A + B = C + D
        if (reactant) {
            const int other = q == 1 ? B : A;
            m(s, s) += aT * c0[other];
            m(s, other) += aT * c0[s];
            r[s] += aT * c0[s] * c0[other];
            if (D == 0) {
                m(s, C) -= b;
            } else {
                m(s, C) -= bT * c0[D];
                m(s, D) -= bT * c0[C];
                r[s] -= bT * c0[C] * c0[D];
            }
        } else {
            m(s, A) -= aT * c0[B];
            m(s, B) -= aT * c0[A];
            r[s] -= aT * c0[A] * c0[B];
            if (D == 0) {
                m(C, C) += b;
            } else {
                const int other = q == 3 ? D : C;
                m(s, s) += bT * c0[other];
                m(s, other) += bT * c0[s];
                r[s] += bT * c0[s] * c0[other];
            }
        }
    }
}

// The order of the terms: species by species, line by line, cell by cell. An electron-transfer
// line counts once, for its reactant, and registers its step; a chemical line counts for every
// cell that holds the species.
template <class Visit> void CCvSimulator::VisitTerms(double E, bool surface, Visit&& visit)
{
    for (int s = 1; s <= m_nSpecies; ++s)
        for (int L = 1; L <= m_nReactions; ++L) {
            const ReactionRow& row = m_aReactions[L];
            for (int q = 1; q <= 4; ++q) {
                if (row.c[q] != s) continue;
                if (!row.IsElectronTransfer()) {
                    visit(L, s, q, nullptr);
                } else if (q == 1) {
                    RegisterElectronStep(L, s, E, surface);
                    visit(L, s, q, &m_aSteps[m_nElectronSteps]);
                }
            }
        }
}

void CCvSimulator::BuildSurfaceMatrix(double E)
{
    const int n = m_nSpecies;
    m_nElectronSteps = 0;
    std::memset(m_M, 0, sizeof m_M);
    for (int s = 1; s <= n; ++s) m_M[11 * s] = 1.0;
    const double h = m_dSubRatio;
    for (int s = 1; s <= n; ++s) m_r[s] = m_c0[s];
    VisitTerms(E, true, [&](int L, int s, int q, const ElectronStep* st) {
        if (!st) return AddChemicalTerms(m_M, m_r, m_c0, L, s, q);
        const int A = s, B = st->product;
        m_M[10 * A + A] += st->k1 / h;
        m_M[10 * A + B] -= st->k2 / h;
        m_M[10 * B + A] -= st->k1 / h;
        m_M[10 * B + B] += st->k2 / h;
    });
}

// The flux condition of an electron step at the electrode: D_A (C_1 - C_0) / x1 = k1 c_A - k2 c_B
// for its reactant A and the opposite flux for its product B, as C_1 = P C_0.
void CCvSimulator::AddFluxTerms(int a, const ElectronStep& st)
{
    const int b = st.product;
    const double g1 = st.k1 * m_dFirstBox, g2 = st.k2 * m_dFirstBox;
    m_P[10 * a + a] += g1 / m_adDiffusion[a];
    m_P[10 * a + b] -= g2 / m_adDiffusion[a];
    m_P[10 * b + a] -= g1 / m_adDiffusion[b];
    m_P[10 * b + b] += g2 / m_adDiffusion[b];
}

void CCvSimulator::BuildElectrodeRelation(double E)
{
    m_nElectronSteps = 0;
    for (int i = 1; i <= m_nSpecies; ++i)
        for (int j = 1; j <= m_nSpecies; ++j) m_P[10 * i + j] = i == j ? 1.0 : 0.0;
    VisitTerms(E, false, [&](int, int s, int, const ElectronStep* st) {
        if (st) AddFluxTerms(s, *st);
    });
}

void CCvSimulator::BuildDiffusionMatrices(double E)
{
    const int n = m_nSpecies, N = m_nGrid;
    m_nElectronSteps = 0;
    m_bNonlinear = 0;
    // Blocks eliminated at this grid size for a mechanism without second-order terms are
    // still exact: only the electrode block and the right-hand sides change from step to step.
    const bool keepBlocks = m_nElimGrid == N;
    for (int i = 0; i < 10 * (N + 1); ++i) m_d[i] = m_Cold[i];
    if (!keepBlocks) {
        for (int x = 1; x <= N; ++x) {
            double* A = &m_A[100 * x];
            std::memset(A, 0, 100 * sizeof(double));
            for (int s = 1; s <= n; ++s) A[11 * s] = 1.0 + m_L[10 * x + s] + m_U[10 * x + s];
        }
    }
    std::memset(m_P, 0, sizeof m_P);
    for (int s = 1; s <= n; ++s) m_P[11 * s] = 1.0;
    m_bChemicalLines = false;
    VisitTerms(E, false, [&](int L, int s, int q, const ElectronStep* st) {
        if (st) return AddFluxTerms(s, *st);
        m_bChemicalLines = true;
        if (m_aReactions[L].c[2] != 0 || m_aReactions[L].c[4] != 0) m_bNonlinear = 1;
        if (keepBlocks) return;
        for (int x = 1; x <= N; ++x)
            AddChemicalTerms(&m_A[100 * x], &m_d[10 * x], &m_Cprev[10 * x], L, s, q);
    });
}
