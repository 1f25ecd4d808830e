/*
 * Builds circuits with known values, computes their spectra and moves the free parameters away
 * from those values, so that a fit has something to recover. The steps share the element array of
 * one CImpSim, and their order matters: FillSpectrum computes from the values the elements hold at
 * that moment, so it has to run before ResetToInsertedValues. The fixed flags cleared while
 * building decide which parameters that reset touches.
 */
#include "CircuitSpectra.h"

#include "sim/CircuitNetwork.h"

#include <cmath>
#include <random>

namespace vnk::test {

using namespace circuit;

std::vector<std::pair<int, int>> BuildFitCase(CircuitBuilder& b, FitCase c)
{
    CImpSim& s = b.Sim();
    // Counting all parameters as free is right only when no other one stays fixed, as with the
    // two-parameter CPE elements it is used on.
    auto unfix = [&](int node, int k) {
        s.m_elements[node].bFixed[k] = 0;
        s.m_elements[node].nFree = s.m_elements[node].nParams;
    };
    // clang-format off
    switch (c) {
    case FitCase::RC3: {
        const int r0 = b.Add(CET_RESISTOR, 20), r1 = b.Add(CET_RESISTOR, 500), c1 = b.Add(CET_CAPACITOR, 2e-5f);
        b.Wire(1, -r0);
        b.Wire(r0, -r1);
        b.Wire(r0, -c1);
        b.Wire(r1, -2);
        b.Wire(c1, -2);
        return {{r0, 0}, {r1, 0}, {c1, 0}};
    }
    case FitCase::Randles5: {
        const int rs = b.Add(CET_RESISTOR, 15), q = b.Add(CET_CPE, 2e-5f, 0.9f),
                  rct = b.Add(CET_RESISTOR, 300), w = b.Add(CET_WARBURG, 4e-3f);
        unfix(q, 1);
        b.Wire(1, -rs);
        b.Wire(rs, -q);
        b.Wire(rs, -rct);
        b.Wire(rct, -w);
        b.Wire(q, -2);
        b.Wire(w, -2);
        return {{rs, 0}, {q, 0}, {q, 1}, {rct, 0}, {w, 0}};
    }
    case FitCase::TwoArc7: {
        const int r0 = b.Add(CET_RESISTOR, 10), r1 = b.Add(CET_RESISTOR, 100), q1 = b.Add(CET_CPE, 1e-6f, 0.85f),
                  r2 = b.Add(CET_RESISTOR, 1000), q2 = b.Add(CET_CPE, 1e-3f, 0.75f);
        unfix(q1, 1);
        unfix(q2, 1);
        b.Wire(1, -r0);
        b.Wire(r0, -r1);
        b.Wire(r0, -q1);
        b.Wire(r1, -r2);
        b.Wire(q1, -r2);
        // r1's right and r2's left are already one junction, so this wire also ties q2 to q1 and
        // puts q2 across r2.
        b.Wire(r1, -q2);
        b.Wire(r2, -2);
        b.Wire(q2, -2);
        return {{r0, 0}, {r1, 0}, {q1, 0}, {q1, 1}, {r2, 0}, {q2, 0}, {q2, 1}};
    }
    case FitCase::DoubleLayer7: {
        const int rs = b.Add(CET_RESISTOR, 0.5f), rct = b.Add(CET_RESISTOR, 2), q = b.Add(CET_CPE, 1e-3f, 0.85f),
                  fd = b.Add(CET_FLD, 0.5f, 1), c = b.Add(CET_CAPACITOR, 3.4f);
        unfix(q, 1);
        b.Wire(1, -rs);
        b.Wire(rs, -rct);
        b.Wire(rs, -q);
        b.Wire(rct, -fd);
        b.Wire(q, -fd);
        b.Wire(fd, -c);
        b.Wire(c, -2);
        return {{rs, 0}, {rct, 0}, {q, 0}, {q, 1}, {fd, 0}, {fd, 1}, {c, 0}};
    }
    }
    // clang-format on
    return {};
}

void FillSpectrum(CImpSim& s, double noise, unsigned seed)
{
    const int n = 71;
    std::mt19937 gen(seed);
    std::normal_distribution<double> g(0.0, 1.0);
    for (int i = 0; i < n; ++i) {
        // Even steps in the logarithm: i = 0 gives 1e6 Hz, i = 35 gives 100 Hz and i = 70 gives
        // 0.01 Hz.
        const double f = std::pow(10.0, 6.0 - 8.0 * i / (n - 1));
        const float w = static_cast<float>(2 * 3.14159265358979 * f);
        const std::complex<double> z = CircuitImpedance(s.m_elements, s.m_nNodes, w, std::sqrt(w));
        const double mag = std::abs(z);
        s.m_fFreq[i] = static_cast<float>(f);
        // The noise scales with the magnitude of the whole impedance, so a part near zero is still
        // disturbed. Separate statements fix the order of the draws, real before imaginary, and
        // keep a seed repeatable.
        s.m_fZre[i] = static_cast<float>(z.real() + noise * mag * g(gen));
        s.m_fZim[i] = static_cast<float>(z.imag() + noise * mag * g(gen));
    }
    s.m_nDataPoints = n;
}

void ResetToInsertedValues(CImpSim& s)
{
    // Nodes 1 and 2 are the terminals, so the placed elements start at 3. Fixed parameters keep
    // their true values.
    for (int k = 3; k <= s.m_nNodes; ++k) {
        CImpSim::Element& e = s.m_elements[k];
        CImpSim::Element fresh;
        InitInsertedElement(fresh, e.nType);
        for (int j = 0; j < e.nParams; ++j)
            if (!e.bFixed[j]) e.fParam[j] = fresh.fParam[j];
    }
}

} // namespace vnk::test
