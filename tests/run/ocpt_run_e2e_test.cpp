// Open circuit potential - time through the serial link to vnk-instrument's redox couple:
// the rest potential of the couple's bulk ratio (the same the open-circuit measurement
// reads), the run ending at the run time with the abort byte, the commands around the start.
#include "run/CRunEngine.h"

#include "link/InstrumentProtocol.h"
#include "link/LinkState.h"
#include "run/CellRunTest.h"
#include "support/EmulatedCouple.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

using vnk::test::Select;

namespace {

class OcptOnInstrument : public CellRunTest {
protected:
    RunResult RunOcpt(RunHost& host, float interval, float runTime, float highE = 1,
                      float lowE = -1)
    {
        return host.Run([&](CRunEngine& e) {
            vnk::test::RedoxCvParameters(e);
            e.m_nTechnique = 26;
            e.m_fSampleInterval = interval;
            e.m_fRunTime = runTime;
            e.m_fHighE = highE;
            e.m_fLowE = lowE;
            e.m_link.OpenPort();
        });
    }
};

TEST_F(OcptOnInstrument, TheCellRestsAtTheCouplesPotentialUntilTheRunTime)
{
    // c_O / c_R = 10 puts the couple 59 mV above its E0 of 0.2 V.
    Start({"--ratio", "10"});
    RunHost host;
    const RunResult r = RunOcpt(host, 0.1f, 10);
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty());
    ASSERT_EQ(r.points, 100);
    EXPECT_FLOAT_EQ(r.x[0], 0.1f);
    EXPECT_FLOAT_EQ(r.x[99], 10.0f); // the multiples of the interval
    for (int k : {0, 50, 99}) EXPECT_NEAR(r.y[k], 0.2 + 0.05916, 0.001);

    // Before the start: the potential input (48) and the cell at open circuit; after the
    // run's two abort bytes the cell goes off and 47 follows.
    std::vector<int> codes;
    for (const auto& e : Select(instrument->Trace(), "CMD")) codes.push_back(e.Int("code"));
    const auto start = std::find(codes.begin(), codes.end(), 26);
    ASSERT_NE(start, codes.end());
    EXPECT_EQ(std::vector<int>(start - 6, start + 1),
              (std::vector<int>{48, 93, 94, 95, 92, 91, 26}));
    EXPECT_EQ(std::vector<int>(start + 1, start + 3), (std::vector<int>{1, 47}));
    const auto block = StartBlock(26);
    ASSERT_EQ(block.size(), 37u);
    EXPECT_EQ(block[15], 100);
    EXPECT_EQ(block[19], 4);
    EXPECT_EQ(StreamBytes(), (std::vector<int>{27, 27}));
}

TEST_F(OcptOnInstrument, AFastRunEndsAtTheRunTimeToo)
{
    Start();
    RunHost host;
    const RunResult r = RunOcpt(host, 0.001f, 1);
    ASSERT_EQ(r.returned, 1);
    EXPECT_EQ(r.acqMode, 1);
    ASSERT_EQ(r.points, 1000);
    EXPECT_NEAR(r.y[500], couple::kRest, 0.001); // no ratio given
}

TEST_F(OcptOnInstrument, TheOpenCircuitMeasurementReadsTheRestTheRunRecords)
{
    // No ratio: the trace of O that rests the couple 0.15 V below E0; c_O / c_R = 10: 59 mV
    // above it. Control > Open Circuit Potential and the run read the same cell alike.
    const struct {
        std::vector<std::string> args;
        double rest;
    } cases[] = {{{}, couple::kRest}, {{"--ratio", "10"}, couple::kE0 + 0.05916}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rest);
        instrument.reset();
        Start(c.args);
        auto engine = std::make_unique<CRunEngine>();
        engine->m_nModel = vnk::protocol::kModelClosedLoopProbe;
        ASSERT_TRUE(engine->m_link.OpenPort());
        EXPECT_NEAR(engine->MeasureOpenCircuitPotential(), c.rest, 0.001);
        engine.reset();
        RunHost host;
        const RunResult r = RunOcpt(host, 0.1f, 1);
        ASSERT_EQ(r.returned, 1);
        ASSERT_EQ(r.points, 10);
        for (int k : {0, 9}) EXPECT_NEAR(r.y[k], c.rest, 0.001);
        ResetRunGlobals();
        CloseComPort();
    }
}

} // namespace
