// Hydrodynamic modulation voltammetry against vnk-instrument's redox couple at a rotating
// disk: the table and the start block on the wire, the staircase, the modulated current
// (the Levich current's swing, on the couple's sigmoid), Stop keeping the points.
#include "run/CRunEngine.h"

#include "run/AcCellTest.h"

#include "control/RunRequests.h"
#include "support/EmulatedCouple.h"

#include <gtest/gtest.h>

#include <cmath>

using vnk::test::Select;

namespace {

constexpr double kViscosity = 0.01;

// Half the difference of the half-period means of the Levich current when the square root
// of the rotation swings by sqrt(amplitude): 0.620 n F A D^2/3 nu^-1/6 C sqrt(2 pi / 60)
// x sqrt(amplitude) x 2 / pi, whatever the base rate.
double ModulatedLimitingCurrent(double amplitudeRpm)
{
    const double k = 0.620 * couple::kFaraday * couple::kArea * std::pow(couple::kDiff, 2.0 / 3) *
                     std::pow(kViscosity, -1.0 / 6) * couple::kConc *
                     std::sqrt(2 * 3.14159265358979 / 60);
    return k * std::sqrt(amplitudeRpm) * 2 / 3.14159265358979;
}

class HmvOnInstrument : public AcCellTest {
protected:
    RunResult Run(RunHost& host, float sensitivity = 1e-4f, int sensIndex = 3)
    {
        return host.Run([=](CRunEngine& e) {
            vnk::test::RedoxCvParameters(e);
            e.m_nTechnique = 13;
            e.m_fInitE = -0.1f;
            e.m_bCheckConnection = 0; // the resting couple sits above Init E
            e.m_fFinalE = 0.5f;
            e.m_fIncrE = 0.01f;
            e.m_fRdeRate = 2500;
            e.m_fAmplitude = 400;
            e.m_fFrequency = 5;
            e.m_fCycles = 1;
            e.m_fSensitivity = sensitivity;
            e.m_nSensIndex = sensIndex;
            e.m_link.OpenPort();
        });
    }
};

TEST_F(HmvOnInstrument, StaircaseOfModulatedCurrentsOnTheCouplesSigmoid)
{
    RunHost host;
    const RunResult r = Run(host);
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    ASSERT_EQ(r.points, 60);
    EXPECT_NEAR(r.x[0], -0.09, 1e-5);
    EXPECT_NEAR(r.x[59], 0.5, 1e-5);
    EXPECT_NEAR(r.sampleInterval, 0.01, 1e-7);
    EXPECT_FALSE(r.overflow);

    // Anodic positive (the engine's default here): the oxidation's swing is positive.
    const double plateau = ModulatedLimitingCurrent(400);
    EXPECT_NEAR(r.y[59], plateau, 0.03 * plateau);
    EXPECT_NEAR(r.y[29], plateau / 2, 0.05 * plateau); // 0.2 V: the couple's E0
    EXPECT_LT(std::fabs(r.y[0]), 0.01 * plateau);

    // The table came first, the instrument's rotation scale in it; then the start block.
    const auto table = Select(instrument->Trace(), "CMD", 50);
    ASSERT_EQ(table.size(), 1u);
    const auto start = Select(instrument->Trace(), "CMD", 51);
    ASSERT_EQ(start.size(), 1u);
    const std::vector<int> w = start[0].Words();
    ASSERT_EQ(w.size(), 37u);
    EXPECT_GT(start[0].ms, table[0].ms);
    EXPECT_EQ(w[15] + 65536 * w[16], 60); // steps
    EXPECT_EQ(w[17], 1);                  // modulation cycles per step
    EXPECT_EQ(w[21], 495);                // readings per table point of 1 ms
    EXPECT_EQ(w[9], 65536 - 100000 / 12); // 1 ms per table point in 12-count units
    EXPECT_EQ(w[10], 1);
    const int32_t step = int32_t(uint32_t(w[3]) | (uint32_t(w[4]) << 16));
    EXPECT_NEAR(step / 65536.0 * 10 / 32768 * 1.02564, 0.01, 1e-6); // the step on the bias scale
}

TEST_F(HmvOnInstrument, ConverterOverflowComesFromTheStatusByte)
{
    // 1e-6 A/V: the limiting current of some 70 uA drives the converter to its end.
    RunHost host;
    const RunResult r = Run(host, 1e-6f, 5);
    ASSERT_EQ(r.returned, 1);
    EXPECT_EQ(r.points, 60); // the points are kept
    EXPECT_TRUE(r.overflow);
}

TEST_F(HmvOnInstrument, StopKeepsThePointsTaken)
{
    RunHost host;
    host.onPump = [](const CRunEngine& e) {
        if (e.m_nPoints >= 10) g_bStopRequest = 1;
    };
    const RunResult r = Run(host);
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(r.stopped);
    EXPECT_GE(r.points, 10);
    EXPECT_LT(r.points, 60);
    for (int i = 0; i < r.points; ++i) EXPECT_NEAR(r.x[i], -0.1 + 0.01 * (i + 1), 1e-5);
}

} // namespace
