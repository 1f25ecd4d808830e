// A connected cell through a whole run on vnk-instrument. Kept on between runs: after an i-t
// at 0 V left it connected, the procedures that place their potentials anew (the
// multi-potential steps and their coarse range, the pulse amperometries' rest potential, the
// integrated pulsed detection with its range switch) and the run's end, which puts the start's
// split back, carry it from one potential they ask for to the next without a connected
// potential beyond the two. The pre-run phases (preconditioning, deposition, quiet time at
// Quiet E), which connect the cell themselves, do the same whether it is kept on or not. The
// instrument's CELL lines give the potential the setting words hold on the working electrode
// after every frame.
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
                        bool openPort, bool untilFirstPoint, bool keptOn = true)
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
            e.m_bCellOnBetweenRuns = keptOn;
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

struct PreRunCase {
    const char* name;
    int technique;
    std::function<void(CRunEngine&)> configure;
    std::vector<double> asked; // from the cell's connection on, the run's end included
};

void Swv(CRunEngine& e, float init)
{
    e.m_fInitE = init, e.m_fFinalE = init + 0.04f;
    e.m_fIncrE = 0.004f, e.m_fAmplitude = 0.025f, e.m_fFrequency = 25;
    e.m_fCycles = e.m_fSegments = 1;
}

void Dpv(CRunEngine& e, float init)
{
    e.m_fInitE = init, e.m_fFinalE = init + 0.02f;
    e.m_fIncrE = 0.004f, e.m_fAmplitude = 0.05f;
    e.m_fPulseWidth = 0.05f, e.m_fSampleWidth = 0.0167f, e.m_fPulsePeriod = 0.1f;
}

void QuietAt(CRunEngine& e, float quietE)
{
    e.m_bStrippingMode = e.m_bQuietAtQuietE = 1;
    e.m_fQuietE = quietE, e.m_fQuietTime = 0.3f;
    e.m_fDepositionTime = 0;
}

void DepositAt(CRunEngine& e, float depositionE)
{
    e.m_bStrippingMode = e.m_bDepositAtDepositionE = 1;
    e.m_fDepositionE = depositionE, e.m_fDepositionTime = 0.3f;
}

void Precondition(CRunEngine& e, float e1, float e2, float e3)
{
    e.m_bPrecondition = 1;
    const float level[3] = {e1, e2, e3};
    for (int k = 0; k < 3; ++k) e.m_fPrecondE[k] = level[k], e.m_fPrecondT[k] = 0.2f;
}

TEST_F(ProceduresWithTheCellKeptOn, ThePreRunPhasesCarryTheConnectedCellKeptOnOrNot)
{
    // Worked by hand: the cell is connected at Init E (kept on, carried there from the i-t's
    // 0 V), goes to each phase's potential, back to Init E, and the run sweeps on from there.
    // clang-format off
    const PreRunCase cases[] = {
        {"SWV from -3 V, quiet time at Quiet E -3 V", 8, [](CRunEngine& e) {
             Swv(e, -3), QuietAt(e, -3);
         }, {-3, -3}},
        {"DPV from 0.5 V, quiet time at Quiet E 0.5 V", 6, [](CRunEngine& e) {
             Dpv(e, 0.5f), QuietAt(e, 0.5f);
         }, {0.5, 0.5}},
        {"DPV from 2 V, deposition at 3 V", 6, [](CRunEngine& e) {
             Dpv(e, 2), DepositAt(e, 3);
         }, {2, 3, 2}},
        {"SWV from -0.2 V, deposition at -1 V", 8, [](CRunEngine& e) {
             Swv(e, -0.2f), DepositAt(e, -1);
         }, {-0.2, -1, -0.2}},
        {"DPV from 0.3 V, preconditioning at 0.8, -0.5, 0.1 V", 6, [](CRunEngine& e) {
             Dpv(e, 0.3f), Precondition(e, 0.8f, -0.5f, 0.1f);
         }, {0.3, 0.8, -0.5, 0.1, 0.3}},
        {"LSV from 0.3 V, preconditioning at 0.8, -0.5, 0.1 V", 1, [](CRunEngine& e) {
             e.m_fInitE = 0.3f, e.m_fFinalE = 0.35f, e.m_fScanRate = 1;
             Precondition(e, 0.8f, -0.5f, 0.1f);
         }, {0.3, 0.8, -0.5, 0.1, 0.3}},
    };
    // clang-format on
    for (const PreRunCase& c : cases) {
        for (const bool keptOn : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (keptOn ? ", kept on" : ", kept off"));
            StartCell();
            std::vector<double> asked = c.asked;
            size_t mark = 0;
            if (keptOn) {
                const RunResult held = RunKeptOn(11, nullptr, true, true);
                ASSERT_EQ(held.runError, 0);
                mark = instrument->Trace().size();
                asked.insert(asked.begin(), 0);
            }
            const RunResult r = RunKeptOn(c.technique, c.configure, !keptOn, false, keptOn);
            EXPECT_EQ(r.runError, 0) << ::testing::PrintToString(boxes.Texts());
            EXPECT_EQ(r.stopped, 0);
            EXPECT_GT(r.points, 0);
            const std::vector<CellPoint> after = CellPoints(instrument->Trace(), mark);
            ASSERT_FALSE(after.empty());
            EXPECT_EQ(after.back().on, keptOn) << "the run's end";
            size_t reached = 0;
            const std::string outside = CellOutsideAsked(after, asked, kTolerance, reached);
            EXPECT_EQ(reached + 1, asked.size()) << "not every potential asked for was reached";
            EXPECT_TRUE(outside.empty()) << "the connected cell passed" << outside;
            TearDown();
        }
    }
}

} // namespace
