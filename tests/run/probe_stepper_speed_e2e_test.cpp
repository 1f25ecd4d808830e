// The stepper inside the probe runs against vnk-instrument: an image, a scan curve and a
// patterned conditioning driven by the stepper at 50 um a point in 0.005 s (10,000 um/s at the
// point rate) run to their end on each motor type with no move faster than the type's top
// speed, whether the move goes out on its own, with the line, or as the step between lines.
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

class StepperSpeedOnInstrument : public ProbeInstrumentFixture {};

TEST_F(StepperSpeedOnInstrument, NoMoveOfAProbeRunGoesFasterThanTheMotorTakes)
{
    // clang-format off
    const StepperRunCase cases[] = {
        {"image at constant height, 200 x 100 um", 23, 76, [](CRunEngine& e) {
             e.m_nScanMode = 0;
             e.m_fXDistance = 200, e.m_fYDistance = 100;
             e.m_bReturnToOrigin = 1;
         }},
        {"scan curve over 200 um", 25, 76, [](CRunEngine& e) {
             e.m_nScanMode = 0, e.m_nScanDirection = 0;
             e.m_fXDistance = 200;
         }},
        {"patterned conditioning, 150 x 100 um", 34, 80, [](CRunEngine& e) {
             e.m_fStepTime[0] = e.m_fStepTime[1] = 0.005f;
             e.m_fXDistance = 150, e.m_fYDistance = 100;
             e.m_bReturnToOrigin = 1;
             for (int k = 0; k < kProbeImageSide * kProbeImageSide; ++k) e.m_pfImage[k] = 0;
         }},
    };
    // clang-format on
    const int type = g_nStepperType;
    for (const StepperRunCase& c : cases) {
        for (const vnk::test::StepperTopSpeed& motor : vnk::test::kStepperTopSpeeds) {
            if (motor.type > 2) continue; // the run engine knows the three types
            SCOPED_TRACE(std::string(c.name) + ", motor type " + std::to_string(motor.type));
            Start("insulator");
            g_bStepperReset = 1;
            g_nStepperType = motor.type;
            RunHost host;
            const RunResult r = host.Run([&](CRunEngine& e) {
                e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
                e.m_nTechnique = c.technique;
                e.m_nPositioner = 1;
                e.m_fSensitivity = e.m_fSensitivity2 = 1e-8f;
                e.m_nSensIndex = e.m_nSensIndex2 = 7;
                e.m_fProbeE = 0.5f;
                e.m_fQuietTime = 0.1f;
                e.m_fIncrDist = 50, e.m_fIncrTime = 0.005f;
                for (float& range : e.m_afPiezoRange) range = 85;
                c.configure(e);
                e.m_link.OpenPort();
            });
            EXPECT_EQ(r.returned, 1);
            EXPECT_TRUE(boxes.Texts().empty()) << ::testing::PrintToString(boxes.Texts());
            EXPECT_EQ(r.stopped, 0);
            ASSERT_FALSE(Select(instrument->Trace(), "CMD", c.lineCode).empty());
            for (const SpeedAt& at : kSpeedWords) {
                for (const vnk::test::TraceEntry& f : Select(instrument->Trace(), "CMD", at.code)) {
                    const std::vector<int> w = f.Words();
                    ASSERT_GT(w.size(), size_t(at.low + 1)) << f.line;
                    EXPECT_LE(w[at.low] + 65536LL * w[at.low + 1], motor.maxWord) << f.line;
                }
            }
            TearDown();
        }
    }
    g_nStepperType = type;
}

} // namespace
