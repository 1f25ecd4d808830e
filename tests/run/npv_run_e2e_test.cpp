// Normal pulse voltammetry against vnk-instrument's redox couple: the pulses from the base
// potential in the start block of command 19, one sum per point, the couple's wave with its
// half-wave potential at E0 and a Cottrell plateau, and the sign rule of both polarities.
#include "PulseRunFixture.h"

#include <algorithm>
#include <numeric>

using namespace pulsetest;

namespace {

class NpvOnInstrument : public PulseOnInstrument {
protected:
    RunResult RunNpv(RunHost& host, const std::function<void(CRunEngine&)>& more = {})
    {
        return Run(host, 7, -0.1f, 0.5f, 0.008f, [&](CRunEngine& e) {
            e.m_fAmplitude = 0.05f; // not used by the normal form
            e.m_fPulseWidth = 0.05f;
            e.m_fSampleWidth = 0.0167f;
            e.m_fPulsePeriod = 0.25f;
            if (more) more(e);
        });
    }
};

double Mean(const std::vector<float>& v, size_t from, size_t to)
{
    return std::accumulate(v.begin() + long(from), v.begin() + long(to), 0.0) / double(to - from);
}

TEST_F(NpvOnInstrument, PulsesFromTheBaseGiveTheWaveOfTheCouple)
{
    Start();
    RunHost host;
    const RunResult r = RunNpv(host);
    ASSERT_EQ(r.returned, 1);
    ASSERT_EQ(r.points, 75);
    EXPECT_NEAR(r.x[0], -0.092, 1e-6);
    EXPECT_NEAR(r.x[74], 0.5, 1e-6);
    const std::vector<int> w = StartWords(19);
    ASSERT_EQ(w.size(), 37u);
    EXPECT_NEAR(w[0], 32768 - 1000, 1); // the base: Init E
    EXPECT_NEAR(Long(w, 3), 0.008 / 0.0001 * 65536, 2);
    EXPECT_NEAR(Long(w, 5), 0.008 / 0.0001 * 65536, 2);
    EXPECT_EQ(w[20], 1); // normal form

    // Anodic: a plateau near the Cottrell current of the pulse (a little below it, as the
    // layer does not wholly recover between pulses), half of it at E0.
    const double plateau = Mean(r.y, 65, 75);
    const double window = 0.0167, a = 0.05 - window;
    const double cottrell = Cottrell(1) * 2 * (std::sqrt(0.05) - std::sqrt(a)) / window;
    EXPECT_NEAR(plateau, cottrell, 0.12 * cottrell);
    size_t k = 0;
    while (k + 1 < r.y.size() && r.y[k + 1] < plateau / 2) ++k;
    const double half =
        r.x[k] + (plateau / 2 - r.y[k]) / (double(r.y[k + 1]) - r.y[k]) * (r.x[k + 1] - r.x[k]);
    EXPECT_NEAR(half, kE0, 0.006);
    EXPECT_NEAR(Mean(r.y, 0, 10), 0.0, 0.01 * cottrell);
}

TEST_F(NpvOnInstrument, CathodicPositiveStoresTheOxidationNegative)
{
    Start();
    RunHost host;
    const RunResult r = RunNpv(host, [](CRunEngine& e) {
        e.m_bCathodicPositive = 1;
        e.m_fFinalE = 0.4f;
    });
    ASSERT_EQ(r.points, 62);
    EXPECT_LT(Mean(r.y, 52, 62), -2e-5);
}

} // namespace
