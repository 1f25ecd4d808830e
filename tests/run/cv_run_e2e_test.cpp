// Cyclic voltammetry from the parameters through the serial link to vnk-instrument's redox
// couple and back: point count and potentials, the couple's peaks, the command sequences
// around the run, run control on the wire, refusals, the retrieve file, a lost link.
#include "run/CRunEngine.h"

#include "link/InstrumentProtocol.h"
#include "link/LinkState.h"
#include "platform/Paths.h"
#include "platform/Ticks.h"
#include "run/RetrieveFile.h"
#include "run/RunControl.h"
#include "settings/SettingsGlobals.h"
#include "support/InstrumentProcess.h"
#include "support/PromptRecorder.h"
#include "support/RunHost.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using vnk::test::InstrumentProcess;
using vnk::test::Select;

namespace {

// Parameters of the emulated couple (the instrument's defaults).
constexpr double kArea = 0.0707, kConc = 1e-6, kDiff = 1e-5;

// The peak's potential between samples: the vertex of the parabola through the largest
// sample and its two neighbours.
double PeakPotential(const RunResult& r, size_t k)
{
    const double y0 = r.y[k - 1], y1 = r.y[k], y2 = r.y[k + 1];
    const double den = y0 - 2 * y1 + y2;
    const double dx = r.x[k + 1] - r.x[k];
    return r.x[k] + (den != 0 ? 0.5 * (y0 - y2) / den : 0.0) * dx;
}

double RandlesSevcik(double v)
{
    const double f = 96485.332 / (8.314462 * 298.15);
    return 0.4463 * 96485.332 * kArea * kConc * std::sqrt(f * v * kDiff);
}

void CvParameters(CRunEngine& e, float sensitivity = 1e-5f, int sensIndex = 4)
{
    e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
    e.m_nTechnique = 0;
    e.m_fInitE = 0;
    e.m_fHighE = 0.5f;
    e.m_fLowE = -0.5f;
    e.m_fScanRate = 0.1f;
    e.m_fSampleInterval2 = 0.001f;
    e.m_fSegments = 2;
    e.m_fCycles = 2;
    e.m_fInitPN = 1;
    e.m_fSensitivity = sensitivity;
    e.m_nSensIndex = sensIndex;
    e.m_fQuietTime = 0;
}

class CvOnInstrument : public ::testing::Test {
protected:
    void Start(std::vector<std::string> extra = {})
    {
        std::vector<std::string> args = {"--redox", "--cdl", "0", "--speed", "25"};
        args.insert(args.end(), extra.begin(), extra.end());
        instrument = std::make_unique<InstrumentProcess>(args);
        ASSERT_TRUE(instrument->Started()) << instrument->Error();
        ResetRunGlobals();
        g_nComPort = 3;
        g_bFastBaud = 0;
        g_bRetrieveEnabled = 0;
    }
    void TearDown() override
    {
        ResetRunGlobals();
        CloseComPort();
    }
    RunResult RunCv(RunHost& host, const std::function<void(CRunEngine&)>& more = {})
    {
        return host.Run([&](CRunEngine& e) {
            CvParameters(e);
            if (more) more(e);
            e.m_link.OpenPort();
        });
    }
    // Bytes the instrument took while its sweep stream ran.
    std::vector<int> StreamBytes() const
    {
        std::vector<int> out;
        for (const auto& e : Select(instrument->Trace(), "STREAM")) {
            const int b = e.Int("rx");
            if (b >= 0) out.push_back(b);
        }
        return out;
    }
    std::unique_ptr<InstrumentProcess> instrument;
    vnk::test::PromptRecorder boxes;
};

TEST_F(CvOnInstrument, SweepGivesThePointsAndPeaksOfTheCouple)
{
    Start();
    RunHost host;
    const RunResult r = RunCv(host);
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    EXPECT_EQ(r.acqMode, 4);
    ASSERT_EQ(r.points, 1500);
    // 0 to 0.5 V in 1 mV steps, reflected at the vertex, down to -0.499 V.
    EXPECT_NEAR(r.x[0], 0.0, 1e-6);
    EXPECT_NEAR(r.x[250], 0.25, 1e-4);
    EXPECT_NEAR(r.x[500], 0.5, 1e-4);
    EXPECT_NEAR(r.x[501], 0.499, 1e-4);
    EXPECT_NEAR(r.x[1499], -0.499, 1e-4);
    const auto fwd = std::max_element(r.y.begin(), r.y.begin() + 500);
    const auto rev = std::min_element(r.y.begin() + 500, r.y.end());
    const double epa = PeakPotential(r, size_t(fwd - r.y.begin()));
    const double epc = PeakPotential(r, size_t(rev - r.y.begin()));
    EXPECT_GE(epa - epc, 0.057);
    EXPECT_LE(epa - epc, 0.062);
    EXPECT_NEAR(*fwd, RandlesSevcik(0.1), 0.05 * RandlesSevcik(0.1));
    EXPECT_NEAR((epa + epc) / 2, 0.2, 0.003); // the couple's E0
    EXPECT_GT(r.pumps, 0);
}
} // namespace
