/*
 * Prepares a mechanism, simulates its sweep and measures peaks on the result. PreparedSetup parses
 * the mechanism text into a set-up, Simulate runs that set-up and copies out the points, and
 * FindPeak works on any index range of them, for which the turn found by Simulate can serve as a
 * boundary.
 */
#include "SimTestSupport.h"

#include <cmath>

namespace vnk::test {

CSimMechanism PreparedSetup(const std::string& mechanism, float initE, float highE, float lowE,
                            float scanRate)
{
    CSimMechanism m;
    m.m_bQuiet = true;
    auto& s = m.m_setup;
    s.fInitE = initE;
    s.fHighE = highE;
    s.fLowE = lowE;
    s.fScanRate = scanRate;
    s.fCapacitance = 0.0f;
    s.afConc[1] = 1e-3f;
    s.afKoKf[1] = 100.0f;
    s.afEoKb[1] = 0.0f;
    m.m_strWork = mechanism;
    m.ParseMechanism();
    return m;
}

Peak FindPeak(const std::vector<float>& e, const std::vector<float>& i, int first, int last,
              double sign)
{
    Peak p;
    double best = -1e300;
    for (int k = first; k <= last; ++k)
        if (sign * i[k] > best) {
            best = sign * i[k];
            p.index = k;
        }
    const int k = p.index;
    if (k > first && k < last) {
        const double y0 = sign * i[k - 1], y1 = sign * i[k], y2 = sign * i[k + 1];
        const double den = y0 - 2 * y1 + y2;
        // Vertex offset in steps from the middle point: heights 1, 3, 2 give den = -3, t = 0.167
        // and a peak of 3.04. At either end of the range a neighbour is lacking, so the raw point
        // is used.
        const double t = den != 0 ? 0.5 * (y0 - y2) / den : 0.0;
        p.i = sign * (y1 - 0.25 * (y0 - y2) * t);
        p.e = e[k] + t * (e[k + 1] - e[k - 1]) / 2;
    } else {
        p.i = i[k];
        p.e = e[k];
    }
    const double half = std::fabs(p.i) / 2;
    // If the current never falls below half within the range, eHalf stays 0.
    for (int j = k; j > first; --j) {
        if (sign * i[j - 1] < half && sign * i[j] >= half) {
            const double t = (half - sign * i[j - 1]) / (sign * i[j] - sign * i[j - 1]);
            p.eHalf = e[j - 1] + t * (e[j] - e[j - 1]);
            break;
        }
    }
    return p;
}

SimResult Simulate(const CSimMechanism& m, int nSystem, int dataLength)
{
    CCvSimulator sim(dataLength);
    sim.TakeSetup(m.m_setup, 0);
    sim.m_nSystem = nSystem;
    sim.Run();
    SimResult r;
    r.points = sim.m_nPoints;
    r.e.assign(sim.m_pfE.begin(), sim.m_pfE.begin() + sim.m_nPoints);
    r.i.assign(sim.m_pfI.begin(), sim.m_pfI.begin() + sim.m_nPoints);
    const double lo = m.m_setup.fLowE;
    // A rise counts only from within 1 mV of the low potential, since a sweep that first goes up
    // to the high one rises earlier. Without such a point turn stays 0.
    for (int k = 1; k < r.points; ++k)
        if (r.e[k] > r.e[k - 1] && r.e[k - 1] <= lo + 1e-3) {
            r.turn = k;
            break;
        }
    return r;
}

} // namespace vnk::test
