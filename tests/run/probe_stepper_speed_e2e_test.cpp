// The stepper inside the probe runs against vnk-instrument. A line that the stepper travels
// while the readings are taken (an image's fast axis, a scan curve) stores its points Incr.
// Dist apart at Incr. Time each: a motor that cannot go Incr. Dist / Incr. Time would store
// them on a false distance scale, so such a run is refused before anything moves, with the
// shortest Incr. Time the motor allows. At that time an image, a scan curve and a patterned
// conditioning (whose stepper goes point by point, between its readings) run to their end on
// each motor type with no move faster than the type's top speed, whether the move goes with
// the line, between the lines or back to the origin, and the line's speed is the point rate.
#include "run/CRunEngine.h"

#include "ProbeInstrumentFixture.h"
#include "link/InstrumentProtocol.h"
#include "settings/ProcessGlobals.h"
#include "stage/StageGlobals.h"
#include "support/StepperTopSpeeds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using vnk::test::Select;

// Where a frame carries its stepper move's speed (nm/s, low word first): the stepper's own
// move and home, the probe line and the conditioning line.
struct SpeedAt {
    int code, low;
};
constexpr SpeedAt kSpeedWords[] = {{133, 3}, {131, 3}, {76, 34}, {80, 27}};

struct StepperRunCase {
    const char* name;
    int technique;
    int lineCode; // the frame that carries the per-point move
    std::function<void(CRunEngine&)> configure;
};

const StepperRunCase kImage = {"image at constant height, 200 x 100 um", 23, 76, [](CRunEngine& e) {
                                   e.m_nScanMode = 0;
                                   e.m_fXDistance = 200, e.m_fYDistance = 100;
                                   e.m_bReturnToOrigin = 1;
                               }};
const StepperRunCase kScanCurve = {"scan curve over 200 um", 25, 76, [](CRunEngine& e) {
                                       e.m_nScanMode = 0, e.m_nScanDirection = 0;
                                       e.m_fXDistance = 200;
                                   }};
const StepperRunCase kConditioning = {
    "patterned conditioning, 150 x 100 um", 34, 80, [](CRunEngine& e) {
        e.m_fStepTime[0] = e.m_fStepTime[1] = 0.005f;
        e.m_fXDistance = 150, e.m_fYDistance = 100;
        e.m_bReturnToOrigin = 1;
        for (int k = 0; k < kProbeImageSide * kProbeImageSide; ++k) e.m_pfImage[k] = 0;
    }};

class StepperSpeedOnInstrument : public ProbeInstrumentFixture {
protected:
    void TearDown() override
    {
        g_nStepperType = m_type;
        ProbeInstrumentFixture::TearDown();
    }
    RunResult RunOn(int motorType, const StepperRunCase& c, float incrDist, float incrTime,
                    RunHost& host)
    {
        Start("insulator");
        g_bStepperReset = 1;
        g_nStepperType = motorType;
        return host.Run([&](CRunEngine& e) {
            e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
            e.m_nTechnique = c.technique;
            e.m_nPositioner = 1;
            e.m_fSensitivity = e.m_fSensitivity2 = 1e-8f;
            e.m_nSensIndex = e.m_nSensIndex2 = 7;
            e.m_fProbeE = 0.5f;
            e.m_fQuietTime = 0.1f;
            e.m_fIncrDist = incrDist, e.m_fIncrTime = incrTime;
            for (float& range : e.m_afPiezoRange) range = 85;
            c.configure(e);
            e.m_link.OpenPort();
        });
    }
    const int m_type = g_nStepperType;
};

TEST_F(StepperSpeedOnInstrument, ALineTheMotorCannotFollowIsRefusedBeforeAnythingMoves)
{
    struct Case {
        const StepperRunCase* run;
        int motorType;
        float incrDist, incrTime;
        const char *top, *asked, *least; // um/s, um/s, s
    };
    // clang-format off
    const Case cases[] = {
        // 50 um in 5 ms is 10,000 um/s; type 2 goes 650 um/s: at least 50 / 650 = 0.076923 s.
        {&kImage, 2, 50, 0.005f, "650", "10000", "0.07693"},
        // A plain 10 um in 10 ms, 1000 um/s: 10 / 650 = 0.015385 s.
        {&kImage, 2, 10, 0.01f, "650", "1000", "0.01539"},
        {&kScanCurve, 2, 50, 0.005f, "650", "10000", "0.07693"},
        {&kScanCurve, 2, 10, 0.01f, "650", "1000", "0.01539"},
        // Type 1 at 1500 um/s: 50 / 1500 = 0.033333 s; type 0 at 3000 um/s: 0.016667 s.
        {&kScanCurve, 1, 50, 0.005f, "1500", "10000", "0.03334"},
        {&kImage, 0, 50, 0.005f, "3000", "10000", "0.01667"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.run->name) + ", motor type " + std::to_string(c.motorType) +
                     ", " + std::to_string(c.incrDist) + " um / " + std::to_string(c.incrTime) +
                     " s");
        RunHost host;
        const RunResult r = RunOn(c.motorType, *c.run, c.incrDist, c.incrTime, host);
        EXPECT_EQ(r.returned, 0);
        EXPECT_EQ(boxes.Texts(),
                  std::vector<std::string>{
                      std::string("The stepper motor moves at most ") + c.top +
                      " um/s, slower than Incr. Dist / Incr. Time (" + c.asked +
                      " um/s): the points would not lie Incr. Dist apart.\nPlease set Incr. Time "
                      "to at least " +
                      c.least + " s."});
        EXPECT_EQ(r.points, 0);
        for (int code : {133, 131, 76, 80})
            EXPECT_TRUE(Select(instrument->Trace(), "CMD", code).empty()) << "command " << code;
        for (int axis = 1; axis <= 3; ++axis) EXPECT_EQ(StepperPosition(axis), 25000);
        boxes.Clear();
        TearDown();
    }
}

TEST_F(StepperSpeedOnInstrument, AtTheShortestIncrTimeNoMoveGoesFasterThanTheMotorTakes)
{
    struct Motor {
        int type;
        float shortest; // 50 um over the type's top speed, rounded up
    };
    const Motor motors[] = {{0, 0.01667f}, {1, 0.03334f}, {2, 0.07693f}};
    for (const StepperRunCase* c : {&kImage, &kScanCurve, &kConditioning}) {
        for (const Motor& motor : motors) {
            const vnk::test::StepperTopSpeed& top = vnk::test::kStepperTopSpeeds[motor.type];
            SCOPED_TRACE(std::string(c->name) + ", motor type " + std::to_string(motor.type));
            RunHost host;
            // The conditioning's stepper steps between its readings: it keeps its 5 ms.
            const float incrTime = c == &kConditioning ? 0.005f : motor.shortest;
            const RunResult r = RunOn(motor.type, *c, 50, incrTime, host);
            EXPECT_EQ(r.returned, 1);
            EXPECT_TRUE(boxes.Texts().empty()) << ::testing::PrintToString(boxes.Texts());
            EXPECT_EQ(r.stopped, 0);
            const auto lines = Select(instrument->Trace(), "CMD", c->lineCode);
            ASSERT_FALSE(lines.empty());
            for (const SpeedAt& at : kSpeedWords) {
                for (const vnk::test::TraceEntry& f : Select(instrument->Trace(), "CMD", at.code)) {
                    const std::vector<int> w = f.Words();
                    ASSERT_GT(w.size(), size_t(at.low + 1)) << f.line;
                    EXPECT_LE(w[at.low] + 65536LL * w[at.low + 1], top.maxWord) << f.line;
                }
            }
            if (c->lineCode == 76) {
                // The line goes 50 um a point: its speed over one Incr. Time (nm, counted
                // twice by type 2).
                const std::vector<int> w = lines.front().Words();
                const double nmPerS = (w[34] + 65536.0 * w[35]) / (motor.type == 2 ? 2 : 1);
                EXPECT_NEAR(nmPerS * incrTime, 50000, 10);
            }
            if (c == &kScanCurve) {
                ASSERT_EQ(r.points, 4);
                for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(r.x[size_t(k)], 50.0f * (k + 1));
            }
            TearDown();
        }
    }
}

} // namespace
