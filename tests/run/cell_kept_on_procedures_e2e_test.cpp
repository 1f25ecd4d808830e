// A cell kept on between runs through a whole run on vnk-instrument: after an i-t at 0 V
// left it connected, the procedures that place their potentials anew (the multi-potential
// steps and their coarse range, the pulse amperometries' rest potential, the integrated
// pulsed detection with its range switch) and the run's end, which puts the start's split
// back, carry it from one potential they ask for to the next without a connected potential
// beyond the two. The instrument's CELL lines give the potential the setting words hold on the
// working electrode after every frame.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "support/InstrumentFixture.h"
#include "support/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using vnk::test::CellOutsideAsked;
using vnk::test::CellPoint;
using vnk::test::CellPoints;

constexpr double kTolerance = 0.001; // the bias converter's step is 0.3 mV

struct ProcedureCase {
    const char* name;
    int technique;
    std::function<void(CRunEngine&)> configure;
    std::vector<double> asked; // from the i-t's 0 V on, the end included
};

void Levels(CRunEngine& e, std::vector<float> level, std::vector<float> time)
{
    for (size_t k = 0; k < level.size(); ++k) e.m_fStepE[k] = level[k], e.m_fStepTime[k] = time[k];
}

class ProceduresWithTheCellKeptOn : public vnk::test::InstrumentTest {
protected:
    RunResult RunKeptOn(int technique, const std::function<void(CRunEngine&)>& configure,
                        bool openPort, bool untilFirstPoint)
    {
        g_bStopRequest = 0;
        RunHost host;
        if (untilFirstPoint)
            host.onPump = [](const CRunEngine& e) {
                if (e.m_nPoints > 0) g_bStopRequest = 1;
            };
        return host.Run([&](CRunEngine& e) {
            vnk::test::RedoxCvParameters(e);
            e.m_bCheckConnection = 0;
            e.m_nTechnique = technique;
            e.m_fInitE = e.m_fFinalE = 0;
            e.m_fIncrE = 0;
            e.m_fSensitivity = 1e-4f;
            e.m_nSensIndex = 3;
            e.m_fRunTime = 1;
            e.m_fSampleInterval = e.m_fSampleIntervalParam = 0.01f;
            if (configure) configure(e);
            e.m_bCellOnBetweenRuns = 1;
            if (openPort) e.m_link.OpenPort();
        });
    }
};

TEST_F(ProceduresWithTheCellKeptOn, EveryFrameToTheRunsEndStaysWithinThePotentialsAskedFor)
{
    // Worked by hand: the run starts at Init E; the pulse amperometries then rest at their
    // first level (no quiet time); the end puts the start's potential back.
    // clang-format off
    const ProcedureCase cases[] = {
        {"steps from 2 V over 5, -3, 2 V (the coarse range)", 29, [](CRunEngine& e) {
             e.m_fInitE = 2;
             Levels(e, {5, -3, 2, 0, 0, 0}, {0.05f, 0.05f, 0.05f, 0, 0, 0});
             for (int k = 0; k < 6; ++k) e.m_fSweepStartE[k] = e.m_fSweepEndE[k] = 0;
             e.m_fCycles = 1;
             e.m_fSampleInterval2 = 0.001f;
         }, {0, 2}},
        {"sweep-step from 2 V, a sweep to 5 V, a step at -3 V (the coarse range)", 27,
         [](CRunEngine& e) {
             e.m_fInitE = 2;
             for (int k = 0; k < 6; ++k)
                 e.m_fSweepStartE[k] = e.m_fSweepEndE[k] = e.m_fStepE[k] = e.m_fStepTime[k] = 0;
             e.m_fSweepStartE[0] = 2, e.m_fSweepEndE[0] = 5, e.m_fSweepRate[0] = 1;
             e.m_fStepE[0] = -3, e.m_fStepTime[0] = 0.05f;
             e.m_fSampleInterval2 = e.m_fRunTime = 0.001f;
         }, {0, 2}},
        {"DPA from 0.5 V, resting at 0.3 V", 18, [](CRunEngine& e) {
             e.m_fInitE = 0.5f;
             Levels(e, {0.3f, 0.6f, 0.3f}, {0.1f, 0.05f, 0.05f});
             e.m_fCycles = 3;
         }, {0, 0.5, 0.3, 0.5}},
        {"TPA from 0.5 V, resting at 0.3 V", 19, [](CRunEngine& e) {
             e.m_fInitE = 0.5f;
             Levels(e, {0.3f, 0.6f, 0}, {0.05f, 0.05f, 0.1f});
             e.m_fCycles = 3;
         }, {0, 0.5, 0.3, 0.5}},
        {"DDPA from 0.5 V, resting at 0.3 V", 20, [](CRunEngine& e) {
             e.m_fInitE = 0.5f;
             Levels(e, {0.3f, 0.6f, 0.3f, 0.3f, 0.3f, 0.6f},
                    {0.1f, 0.05f, 0.05f, 0.1f, 0.05f, 0.05f});
             e.m_fCycles = 3;
         }, {0, 0.5, 0.3, 0.5}},
        {"IPAD at 2 V over 5 and -2 V (the coarse range)", 33, [](CRunEngine& e) {
             e.m_fInitE = 2;
             Levels(e, {2, 5, -2, 2, 5, -2}, {0.05f, 0.03f, 0.03f, 0.05f, 0.02f, 0.02f});
             e.m_fCycles = 3;
         }, {0, 2}},
        {"SI-SECM, the substrate swept 0 -> 8 V (shifted), the probe 0 -> 0.5 V", 39,
         [](CRunEngine& e) {
             e.m_nModel = 2;
             e.m_fSweepStartE[0] = 0, e.m_fSweepEndE[0] = 8, e.m_fSweepRate[0] = 0.25f;
             e.m_fSweepStartE[1] = 0, e.m_fSweepEndE[1] = 0.5f, e.m_fSweepRate[1] = 0.25f;
             e.m_fCycles = 1;
             e.m_afImpBandCycles[6] = 1;
             e.m_fSampleInterval = e.m_fSampleWidth = 0.01f;
             e.m_fSensitivity2 = 1e-4f;
             e.m_nSensIndex2 = 3;
             e.m_fRunTime = 0;
             e.m_nScanDirection = e.m_nSiMode = 0;
             e.m_nPositioner = 0;
             e.m_fDelayTime = 0;
             e.m_fStepTime[0] = e.m_fStepTime[1] = 0.01f;
         }, {0}},
    };
    // clang-format on
    for (const ProcedureCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartCell();
        const RunResult held = RunKeptOn(11, nullptr, true, true);
        ASSERT_EQ(held.runError, 0);
        const size_t mark = instrument->Trace().size();
        const std::vector<CellPoint> before = CellPoints(instrument->Trace());
        ASSERT_FALSE(before.empty());
        ASSERT_TRUE(before.back().on);
        ASSERT_NEAR(before.back().e, 0, kTolerance);

        const RunResult r = RunKeptOn(c.technique, c.configure, false, false);
        EXPECT_EQ(r.runError, 0) << ::testing::PrintToString(boxes.Texts());
        EXPECT_EQ(r.stopped, 0);
        EXPECT_GT(r.points, 0);
        const std::vector<CellPoint> after = CellPoints(instrument->Trace(), mark);
        ASSERT_FALSE(after.empty());
        EXPECT_TRUE(after.back().on) << "the run left the cell off";
        EXPECT_NEAR(after.back().e, c.asked.back(), kTolerance) << "the run's end";
        size_t reached = 0;
        const std::string outside = CellOutsideAsked(after, c.asked, kTolerance, reached);
        EXPECT_EQ(reached + 1, c.asked.size()) << "not every potential asked for was reached";
        EXPECT_TRUE(outside.empty()) << "the connected cell passed" << outside;
        TearDown();
    }
}

} // namespace
