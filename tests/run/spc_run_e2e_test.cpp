// Surface patterned conditioning against vnk-instrument's probe: the document's two-level
// image goes to the instrument as one control byte per pixel in raster order, each answered
// by the current at the end of the hold; a stopped run counts only the lines it finished.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/InstrumentProtocol.h"
#include "link/LinkState.h"
#include "settings/SettingsGlobals.h"
#include "stage/CStageDriverDlg703.h"
#include "stage/StageGlobals.h"
#include "support/InstrumentFixture.h"
#include "support/RunHost.h"

#include <gtest/gtest.h>

#include <memory>

using vnk::test::InstrumentProcess;
using vnk::test::Select;

namespace {

class ConditioningOnInstrument : public vnk::test::InstrumentTest {
protected:
    void SetUp() override
    {
        StartInstrument({"--probe", "disk", "--probe-gap", "5", "--speed", "25"});
        vnk::test::PointRunAt(true);
        vnk::test::UsePiezoStage(42.5f, true);
    }
    // A 6 x 3 pattern: the value of pixel (x, y), 0 where it is not listed.
    static float Pattern(int x, int y)
    {
        return (x + y) % 3 == 0 ? 1.0f : (x == 5 ? 0.5f : (x == 4 ? 0.49f : 0.0f));
    }
    RunResult Run(int32_t* rows, int32_t* columns, bool two = false, int motor = 0)
    {
        RunHost host;
        host.onFinished = [&](const CRunEngine& e) {
            *rows = e.m_nRowsDone;
            *columns = e.m_nColumnsDone;
        };
        if (onPump) host.onPump = onPump;
        return host.Run([&](CRunEngine& e) {
            e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
            e.m_nTechnique = 34;
            e.m_fSensitivity = e.m_fSensitivity2 = 1e-8f;
            e.m_nSensIndex = e.m_nSensIndex2 = 7;
            e.m_fProbeE = 0.5f;
            e.m_fProbeE2 = -0.2f;
            e.m_fStepTime[0] = 0.002f;
            e.m_fStepTime[1] = 0; // raised to 0.1 ms
            e.m_fIncrDist = 1;
            e.m_fXDistance = 6;
            e.m_fYDistance = 3;
            e.m_bReturnToOrigin = 1;
            e.m_bE2On = two ? 1 : 0;
            e.m_nPositioner = motor;
            for (float& r : e.m_afPiezoRange) r = 85;
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 6; ++x) e.m_pfImage[y * kProbeImageSide + x] = Pattern(x, y);
            e.m_link.OpenPort();
        });
    }
    std::function<void(const CRunEngine&)> onPump;
};

TEST_F(ConditioningOnInstrument, EachPixelSendsItsPatternStateInRasterOrder)
{
    int32_t rows = 0, columns = 0;
    const RunResult r = Run(&rows, &columns);
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty()) << (boxes.Texts().empty() ? "" : boxes.Texts()[0]);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(columns, 6);
    std::vector<int> expected, sent;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x) expected.push_back(Pattern(x, y) >= 0.5f ? 1 : 0);
    for (const auto& b : Select(instrument->Trace(), "STREAM"))
        for (uint8_t v : b.Bytes("rx"))
            if (v == 0 || v == 1) sent.push_back(v);
    EXPECT_EQ(sent, expected);
    const auto lines = Select(instrument->Trace(), "CMD", 80);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].Words()[13], 6); // pixels per line
    EXPECT_EQ(lines[0].Words()[18], 1); // by the piezo
    // Hold time 2 of 0 s is raised to 0.1 ms: 10000 counts of the 100 MHz timer.
    EXPECT_EQ(lines[0].Words()[9], 65536 - 10000);
    EXPECT_EQ(lines[0].Words()[10], 0);
    EXPECT_NEAR(g_fPiezoX, 42.5, 0.05);
    EXPECT_NEAR(g_fPiezoY, 42.5, 0.05);
}

// The stepper rasters the pattern pixel by pixel: one prepared step per pixel, X back and
// Y on by a pixel between lines, and back to where it began at the end.
TEST_F(ConditioningOnInstrument, StepperConditionsThePatternPixelByPixelAndReturns)
{
    CStageDriverDlg703 motor;
    motor.m_nModel = vnk::protocol::kModelClosedLoopProbe;
    motor.m_link.OpenPort();
    double start[2] = {};
    for (int axis : {1, 2}) {
        motor.ReadStepperPosition(axis);
        start[axis - 1] = motor.m_dPosition;
    }
    g_bStepperReset = 1;
    int32_t rows = 0, columns = 0;
    const RunResult r = Run(&rows, &columns, false, 1);
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty()) << (boxes.Texts().empty() ? "" : boxes.Texts()[0]);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(columns, 6);
    std::vector<int> expected, sent;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x) expected.push_back(Pattern(x, y) >= 0.5f ? 1 : 0);
    for (const auto& b : Select(instrument->Trace(), "STREAM"))
        for (uint8_t v : b.Bytes("rx"))
            if (v == 0 || v == 1) sent.push_back(v);
    EXPECT_EQ(sent, expected);
    const auto lines = Select(instrument->Trace(), "CMD", 80);
    ASSERT_EQ(lines.size(), 3u);
    for (const auto& line : lines) {
        const std::vector<int> w = line.Words();
        EXPECT_EQ(w[18], 0); // by the stepper
        EXPECT_EQ(w[24], 1); // along X
        // One pixel of 1 um per step, at 50 um/s.
        EXPECT_NEAR(w[25] + 65536.0 * w[26], 1000, 1);
        EXPECT_NEAR(w[27] + 65536.0 * w[28], 50000, 1);
    }
    // After each line the motor went on by one pixel along Y (the last one past the
    // pattern), and at the end it returned to the origin.
    int yMoves = 0;
    for (const auto& m : Select(instrument->Trace(), "CMD", 133)) yMoves += m.Words()[0] == 2;
    EXPECT_EQ(yMoves, 4);
    for (int axis : {1, 2}) {
        motor.ReadStepperPosition(axis);
        EXPECT_NEAR(motor.m_dPosition, start[axis - 1], 0.01) << "axis " << axis;
    }
    EXPECT_NEAR(g_fPiezoX, 42.5, 0.01) << "the piezo took no part";
}

TEST_F(ConditioningOnInstrument, StoppedRunCountsOnlyTheLinesItFinished)
{
    onPump = [](const CRunEngine& e) {
        if (e.m_nRowsDone >= 1) g_bStopRequest = 1;
    };
    int32_t rows = 0, columns = 0;
    const RunResult r = Run(&rows, &columns, true);
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty()) << (boxes.Texts().empty() ? "" : boxes.Texts()[0]);
    const size_t lines = Select(instrument->Trace(), "CMD", 80).size();
    EXPECT_LT(lines, 3u);
    // The line the stop cut short is not counted; one stopped between lines is.
    EXPECT_TRUE(rows >= 1 && (rows == int(lines) || rows == int(lines) - 1))
        << rows << " of " << lines;
    EXPECT_EQ(columns, 6);
}

} // namespace
