// A cell kept on between runs through the runs that hold no potential of their own, on
// vnk-instrument: after an i-t at Init E left the cell connected there, open-circuit
// potential - time, chronopotentiometry, the current steps, the current ramp and
// electrochemical noise keep it at that potential (or take it off) until they open the
// circuit or apply their current, each run to its end; nothing puts it at 0 V under
// potential control. Kept off, the cell is never connected under potential control at all.
// The instrument's CELL lines give the potential the setting words hold on the working
// electrode after each frame (galvanostat: the words control the current).
#include "run/CRunEngine.h"

#include "link/InstrumentProtocol.h"
#include "support/InstrumentFixture.h"
#include "support/RunHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

using vnk::test::CellPoint;
using vnk::test::CellPoints;
using vnk::test::TraceEntry;

constexpr double kHeldTolerance = 0.001; // the bias converter's step is 0.3 mV

struct HeldCase {
    const char* name;
    std::function<void(CRunEngine&)> configure;
};

void Common(CRunEngine& e, int technique)
{
    e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
    e.m_nTechnique = technique;
    e.m_bCathodicPositive = 1;
    e.m_bCheckConnection = 0;
    e.m_fSampleInterval = e.m_fSampleIntervalParam = 0.01f;
    e.m_fSensitivity = 1e-5f;
    e.m_nSensIndex = 4;
    e.m_fQuietTime = 0;
    e.m_fHighE = 1.0f;
    e.m_fLowE = -0.5f;
}

class RunsHoldingNoPotential : public vnk::test::InstrumentTest {
protected:
    RunResult RunOnCell(const std::function<void(CRunEngine&)>& configure, bool openPort,
                        bool keptOn)
    {
        g_bStopRequest = 0;
        RunHost host;
        return host.Run([&](CRunEngine& e) {
            configure(e);
            e.m_bCellOnBetweenRuns = keptOn;
            if (openPort) e.m_link.OpenPort();
        });
    }
};

TEST_F(RunsHoldingNoPotential, KeepTheKeptOnCellWhereItWasUntilTheCircuitOpens)
{
    // clang-format off
    const HeldCase cases[] = {
        {"OCP-t", [](CRunEngine& e) { Common(e, 26); e.m_fRunTime = 0.3f; }},
        {"CP", [](CRunEngine& e) {
             vnk::test::RedoxCpParameters(e);
             e.m_fStepTime[0] = e.m_fStepTime[1] = 0.3f;
         }},
        {"ISTEP", [](CRunEngine& e) {
             Common(e, 32);
             e.m_fStepE[0] = -1e-5f, e.m_fStepTime[0] = 0.2f;
             e.m_fStepE[1] = 0, e.m_fStepTime[1] = 0.1f;
             e.m_fStepE[2] = -2e-5f, e.m_fStepTime[2] = 0.1f;
             e.m_fCycles = 1;
         }},
        {"CPCR", [](CRunEngine& e) {
             e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
             e.m_nTechnique = 21;
             e.m_fCathodicCurrent = 1e-6f, e.m_fAnodicCurrent = 1e-4f;
             e.m_fScanRate = 1e-5f;
             e.m_fHighE = 5, e.m_fLowE = -5; // the whole ramp, whatever the i-t left
             e.m_fSampleInterval = 0.01f;
             e.m_fSensitivity = 1e-5f, e.m_nSensIndex = 4;
             e.m_fQuietTime = 0;
             e.m_bCathodicPositive = 1;
         }},
        {"ECN", [](CRunEngine& e) {
             Common(e, 37);
             e.m_nNoiseMode = 0;
             e.m_fRunTime = 0.3f;
             e.m_fSensitivity = 1e-8f, e.m_nSensIndex = 7;
         }},
    };
    // clang-format on
    for (const HeldCase& c : cases) {
        for (const float held : {0.5f, -8.0f}) {
            for (const bool keptOn : {true, false}) {
                SCOPED_TRACE(std::string(c.name) + " after an i-t at " + std::to_string(held) +
                             " V" + (keptOn ? ", kept on" : ", kept off"));
                StartCell();
                const RunResult it = RunOnCell(
                    [held](CRunEngine& e) {
                        Common(e, 11);
                        e.m_fInitE = held;
                        e.m_fRunTime = 0.2f;
                        e.m_fSensitivity = 1e-3f, e.m_nSensIndex = 2;
                    },
                    true, keptOn);
                ASSERT_EQ(it.runError, 0) << ::testing::PrintToString(boxes.Texts());
                const std::vector<TraceEntry> before = instrument->Trace();
                const std::vector<CellPoint> left = CellPoints(before);
                ASSERT_FALSE(left.empty());
                ASSERT_EQ(left.back().on, keptOn) << "the i-t's end";
                ASSERT_NEAR(left.back().e, keptOn ? held : 0.0, kHeldTolerance);
                const size_t mark = before.size();

                const RunResult r = RunOnCell(c.configure, false, keptOn);
                EXPECT_EQ(r.runError, 0) << ::testing::PrintToString(boxes.Texts());
                EXPECT_EQ(r.stopped, 0);
                const std::vector<TraceEntry> after = instrument->Trace();
                // The run's stream started and ended (by itself, or at the host's end).
                int ends = 0;
                for (size_t i = mark; i < after.size(); ++i)
                    ends += after[i].kind == "STREAM" && after[i].Has("end");
                EXPECT_EQ(ends, 1) << "the run did not reach its end";
                std::string moved;
                for (size_t i = mark; i < after.size(); ++i) {
                    const TraceEntry& t = after[i];
                    if (t.kind != "CELL" || t.Int("on") != 1 || t.Has("galvanostat")) continue;
                    const double e = std::strtod(t.Field("e").c_str(), nullptr);
                    if (!keptOn || std::fabs(e - held) > kHeldTolerance)
                        moved += " " + t.line + ";";
                }
                EXPECT_TRUE(moved.empty()) << "connected under potential control:" << moved;
                const std::vector<CellPoint> end = CellPoints(after, mark);
                if (!end.empty()) {
                    EXPECT_FALSE(end.back().on) << "the run's end";
                }
                TearDown();
            }
        }
    }
}

} // namespace
