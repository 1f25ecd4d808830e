#pragma once
// What the pulse and staircase end-to-end tests share: the emulated redox couple (E0 0.2 V,
// 1 mM, no double layer) on the pty, a run of one technique from a few parameters, the
// start block the instrument received, and reading the couple's peaks off the data. The
// engine's default current polarity is "Anodic Positive": an oxidation stores positive.
#include "run/CRunEngine.h"

#include "link/InstrumentProtocol.h"
#include "support/EmulatedCouple.h"
#include "support/InstrumentFixture.h"
#include "support/RunHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace pulsetest {

// Parameters of the emulated couple (the instrument's defaults).
constexpr double kE0 = couple::kE0, kArea = couple::kArea, kConc = couple::kConc,
                 kDiff = couple::kDiff, kFaraday = couple::kFaraday;
inline double ThermalVolts() { return couple::kGas * couple::kT / kFaraday; }
// The Cottrell current at t (s) after a step to the limiting potential.
inline double Cottrell(double t)
{
    return kFaraday * kArea * kConc * std::sqrt(kDiff / (M_PI * t));
}

// The 32-bit value of two words (low first) of a start block, word numbers from 1.
inline int32_t Long(const std::vector<int>& w, int low)
{
    return static_cast<int32_t>(uint32_t(w[size_t(low - 1)]) | (uint32_t(w[size_t(low)]) << 16));
}

// The potential of the sample extremum at k refined by the parabola through its neighbours.
inline double Vertex(const std::vector<float>& x, const std::vector<float>& y, size_t k)
{
    const double y0 = y[k - 1], y1 = y[k], y2 = y[k + 1];
    const double den = y0 - 2 * y1 + y2;
    return x[k] + (den != 0 ? 0.5 * (y0 - y2) / den : 0.0) * (double(x[k + 1]) - x[k]);
}

// Width at half height of the peak at k (linear interpolation on both flanks).
inline double HalfWidth(const std::vector<float>& x, const std::vector<float>& y, size_t k)
{
    const double h = y[k] / 2.0;
    size_t a = k, b = k;
    while (a > 0 && std::fabs(y[a]) > std::fabs(h)) --a;
    while (b + 1 < y.size() && std::fabs(y[b]) > std::fabs(h)) ++b;
    auto cross = [&](size_t i, size_t j) {
        return x[i] + (h - y[i]) / (double(y[j]) - y[i]) * (double(x[j]) - x[i]);
    };
    return std::fabs(cross(b - 1, b) - cross(a, a + 1));
}

class PulseOnInstrument : public vnk::test::InstrumentTest {
protected:
    void Start(std::vector<std::string> extra = {}, bool fastBaud = false)
    {
        StartCell(std::move(extra), fastBaud);
    }
    // A run of technique from Init E to Final E in steps of incr, 1e-5 A/V on both
    // channels, no quiet time, then the test's own settings.
    RunResult Run(RunHost& host, int technique, float init, float final, float incr,
                  const std::function<void(CRunEngine&)>& more = {})
    {
        return host.Run([&](CRunEngine& e) {
            e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
            e.m_nTechnique = technique;
            e.m_fInitE = init;
            e.m_fFinalE = final;
            e.m_fIncrE = incr;
            e.m_fSensitivity = e.m_fSensitivity2 = 1e-5f;
            e.m_nSensIndex = e.m_nSensIndex2 = 4;
            e.m_fQuietTime = 0;
            e.m_bCheckConnection = 0;
            e.m_fCycles = e.m_fSegments = 1;
            if (more) more(e);
            e.m_link.OpenPort();
        });
    }
    // The words of the latest start command of this code.
    std::vector<int> StartWords(int code) const { return LastFrame(code); }
};

} // namespace pulsetest
