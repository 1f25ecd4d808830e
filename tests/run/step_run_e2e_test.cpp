// Multi-potential steps against vnk-instrument's redox couple: the step table of command 82
// and its start block, the readings of all cycles on one time axis that doubles, the
// oxidation and reduction currents of the steps, the empty-steps refusal, the shift of a
// potential beyond the scan converter's reach, a Stop, and special step functions that send
// nothing.
#include "run/CRunEngine.h"

#include "CellInstrumentTest.h"
#include "control/RunRequests.h"

#include <algorithm>
#include <cmath>
#include <vector>

using vnk::test::Select;

namespace {

class StepOnInstrument : public CellInstrumentTest {
protected:
    RunResult Run(RunHost& host, std::vector<std::pair<float, float>> steps, float cycles,
                  float interval, int technique = 29)
    {
        // The time axis the live plot ends with, whatever number of repaints it took there.
        host.onFinished = [&, user = host.onFinished](const CRunEngine& e) {
            xMax = e.m_graph.m_fXMax;
            if (user) user(e);
        };
        return host.Run([&](CRunEngine& e) {
            vnk::test::RedoxCvParameters(e);
            e.m_nTechnique = technique;
            e.m_fInitE = 0;
            e.m_fFinalE = 0;
            // Steps 7 to 12 come in through the sweep arrays.
            for (size_t i = 0; i < steps.size(); ++i) {
                if (i < 6) e.m_fStepE[i] = steps[i].first, e.m_fStepTime[i] = steps[i].second;
                else
                    e.m_fSweepStartE[i - 6] = steps[i].first,
                                         e.m_fSweepEndE[i - 6] = steps[i].second;
            }
            e.m_fCycles = cycles;
            e.m_fSampleInterval2 = interval;
            e.m_bCheckConnection = 0;
            e.m_link.OpenPort();
        });
    }
    std::vector<int> TableWords() const { return LastFrame(82); }
    float xMax = 0;
};

TEST_F(StepOnInstrument, CyclesOfStepsOnOneTimeAxis)
{
    RunHost host;
    const RunResult r = Run(host, {{0.6f, 1}, {0, 2}}, 3, 0.001f);
    ASSERT_EQ(r.returned, 1) << BoxTexts();
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    const std::vector<int> w = TableWords();
    ASSERT_EQ(w.size(), 152u);
    EXPECT_EQ(w[72], 1000);
    EXPECT_EQ(w[73], 2000);
    EXPECT_EQ(w[74], 0);
    EXPECT_EQ(w[84], 32768 + 6000);
    EXPECT_EQ(w[85], 32768);
    EXPECT_EQ(w[96], 1);
    EXPECT_EQ(w[97], 1);
    EXPECT_EQ(w[98], 0);
    for (int k = 0; k < 12; ++k) EXPECT_EQ(w[48 + k], 0) << k; // no sample modes in the table
    EXPECT_EQ(w[114 + 16] + 65536 * w[114 + 17], 9000);
    EXPECT_EQ(w[114 + 20], 1);   // averaged words: the interval is below the streaming limit
    EXPECT_EQ(w[114 + 22], 256); // 1 ms of 2 us conversions, as a power of two
    EXPECT_EQ(w[114 + 23], 8);
    EXPECT_EQ(w[114 + 29], 3); // cycles
    EXPECT_EQ(w[114 + 10], 65536 - 8333);

    ASSERT_EQ(r.points, 9000);
    EXPECT_NEAR(r.x[0], 0.001, 1e-7);
    EXPECT_NEAR(r.x[8999], 9.0, 1e-3);
    EXPECT_FLOAT_EQ(xMax, 16); // 0.5 s doubled past 0.5, 1, 2, 4 and 8 s
    // Oxidation at 0.6 V, then reduction of its product at 0 V, in every cycle.
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE(c);
        EXPECT_GT(r.y[size_t(3000 * c + 500)], 1e-7);
        EXPECT_LT(r.y[size_t(3000 * c + 1500)], -1e-8);
    }
    // The first step decays as the couple's diffusion layer grows.
    EXPECT_GT(r.y[100], r.y[900]);
}

TEST_F(StepOnInstrument, RefusalsAndTheShiftBeyondTheReach)
{
    {
        RunHost host;
        Run(host, {{0.5f, 0.0005f}, {0, 0.0008f}}, 1, 0.001f);
        ASSERT_EQ(boxes.Texts().size(), 1u) << BoxTexts();
        EXPECT_EQ(boxes.Texts()[0],
                  "All steps are empty (contain no sampling points). Please reduce the sampling "
                  "interval or number of cycles.");
        EXPECT_TRUE(TableWords().empty());
    }
    Restart();
    {
        // 7 V: the 0.2 mV step; the scan converter carries 6.5534 V and the bias 0.4466 V.
        // A cycle count of 2.9 runs 2 cycles.
        RunHost host;
        const RunResult r = Run(host, {{7, 0.05f}, {0, 0.05f}}, 2.9f, 0.01f);
        ASSERT_EQ(r.returned, 1) << BoxTexts();
        const std::vector<int> w = TableWords();
        ASSERT_EQ(w.size(), 152u);
        EXPECT_NEAR(w[84], 65535, 1);
        EXPECT_NEAR(w[85], 32768 - 2233, 1);
        EXPECT_NEAR(w[114 + 2], 32768 + 1427, 2); // bias high word
        EXPECT_EQ(w[114 + 29], 2);
        EXPECT_EQ(w[114 + 16], 20);
        EXPECT_EQ(r.points, 20);
        const auto ranges = Select(instrument->Trace(), "CMD", 74);
        ASSERT_FALSE(ranges.empty());
        EXPECT_EQ(ranges.back().Words(), std::vector<int>{0});
    }
}

TEST_F(StepOnInstrument, StopKeepsOnlyReadingsThatCame)
{
    RunHost host;
    bool sent = false;
    host.onPump = [&](const CRunEngine& e) {
        if (!sent && e.m_nPoints > 200) {
            g_bStopRequest = 1;
            sent = true;
        }
    };
    const RunResult r = Run(host, {{0.6f, 40}}, 1, 0.01f);
    EXPECT_EQ(r.stopped, 1);
    ASSERT_GT(r.points, 200);
    EXPECT_LT(r.points, 4000);
    EXPECT_NEAR(r.x[size_t(r.points - 1)], 0.01 * r.points, 1e-4);
    EXPECT_GT(r.y[size_t(r.points - 1)], 1e-8);
}

TEST_F(StepOnInstrument, SpecialStepFunctionsSendNoStart)
{
    RunHost host;
    const RunResult r = Run(host, {{0.6f, 1}, {0, 1}}, 1, 0.01f, 31);
    EXPECT_EQ(r.returned, 1);
    EXPECT_EQ(r.points, 0);
    EXPECT_TRUE(TableWords().empty());
    EXPECT_FALSE(Select(instrument->Trace(), "CMD", 1).empty()); // the end of run came
}

} // namespace
