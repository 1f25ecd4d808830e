// SECM images that the stepper rasters, as a person starts them on the X server's screen:
// Setup > Parameters... with "Stepper" chosen and Control > Run Experiment against
// vnk-instrument's probe 5 um over a conducting disk 30 um along X and 20 um along Y from the
// start. Without pulses each line is one continuous move at Incr. Dist / Incr. Time; with
// "E1 Pulse On" the stepper steps point by point; the motor comes back along X between lines
// and, when asked, to where the image began.
#include "DialogInput.h"
#include "GuiSession.h"
#include "ProbeSetup.h"
#include "ScreenHelpers.h"

#include "document/CRoDoc.h"
#include "link/InstrumentProtocol.h"
#include "stage/CStageDriverDlg703.h"
#include "stage/StageGlobals.h"

#include <QComboBox>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using vnk::test::GuiSession;
using vnk::test::OnScreen;
using vnk::test::Select;

constexpr int kSide = 512;

// The instrument's motor position (um) of an axis.
double MotorAt(int axis)
{
    CStageDriverDlg703 motor;
    motor.m_nModel = vnk::protocol::kModelClosedLoopProbe;
    motor.m_link.OpenPort();
    motor.ReadStepperPosition(axis);
    return motor.m_dPosition;
}

// The 60 x 40 um image at 2 um a pixel, 4 ms a pixel, on the stepper; `more` adds to the form.
void StepperImage(GuiSession& s, bool returnToOrigin, const std::function<void(QWidget&)>& more)
{
    vnk::test::ChooseSecm(s, [&](QWidget& w) {
        vnk::test::Type(w, 1006, "0.5");
        vnk::test::Type(w, 1007, "0");
        vnk::test::Type(w, 1010, "60");
        vnk::test::Type(w, 1011, "40");
        vnk::test::Type(w, 1013, "2");
        vnk::test::Type(w, 1014, "0.004");
        vnk::test::Type(w, 139, "1");
        if (auto* sens = vnk::test::Control<QComboBox>(w, 321)) sens->setCurrentIndex(8);
        vnk::test::Click(w, 204); // Motor Selection: Stepper
        vnk::test::SetCheck(w, 1059, returnToOrigin);
        if (more) more(w);
        vnk::test::Click(w, 1);
    });
}

// Over the 30 x 20 pixels: every one measured, the disk's high-current pixels round it with
// its radius of 5 pixels, centred on its centre (30 um, 20 um). The instrument takes each
// point's reading at the end of its step along the line, so along X the centre shows one
// pixel early, at pixel 14.
void ExpectDiskAtItsPlace(const CRoDoc& doc)
{
    double sx = 0, sy = 0, n = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) {
            const float v = doc.m_pfImage[y * kSide + x];
            ASSERT_NE(v, 0.0f) << x << "," << y;
            if (std::fabs(v) > 1.0e-9) sx += x, sy += y, n += 1;
        }
    ASSERT_GT(n, 0);
    EXPECT_NEAR(sx / n, 14, 0.75);
    EXPECT_NEAR(sy / n, 10, 0.75);
    EXPECT_NEAR(std::sqrt(n / 3.14159265), 5, 1);
    EXPECT_EQ(doc.m_pfImage[30], 0.0f);
}

std::vector<int> Axes(const std::vector<vnk::test::TraceEntry>& moves)
{
    std::vector<int> axes;
    for (const auto& m : moves) axes.push_back(m.Words()[0]);
    return axes;
}

TEST(ProbeStepperOnScreen, ImageMovesOnceALineAndReturnsToTheOrigin)
{
    ASSERT_TRUE(OnScreen());
    GuiSession s(vnk::test::DiskProbe());
    ASSERT_TRUE(s.Started()) << s.Error();
    const double x0 = MotorAt(1), y0 = MotorAt(2);
    ASSERT_NO_FATAL_FAILURE(StepperImage(s, true, {}));
    const size_t movesBefore = Select(s.Instrument().Trace(), "CMD", 133).size();
    ASSERT_TRUE(s.RunExperiment(nullptr, 120000));
    EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts()[0];
    ExpectDiskAtItsPlace(s.Doc());

    // Twenty lines of 30 points, each one move of the whole 60 um along X at 2 um / 4 ms.
    const auto lines = Select(s.Instrument().Trace(), "CMD", 76);
    ASSERT_EQ(lines.size(), 20u);
    for (const auto& line : lines) {
        const std::vector<int> w = line.Words();
        EXPECT_EQ(w[16], 30);
        EXPECT_EQ(w[21], 0); // the stepper, continuously
        EXPECT_EQ(w[31], 1); // along X
        EXPECT_NEAR(w[32] + 65536.0 * w[33], 60000, 1);
        EXPECT_NEAR(w[34] + 65536.0 * w[35], 500000, 1);
    }
    // After each line X back to the start and Y on by a pixel; at the end Y back to the
    // origin (X is there already: a move of nothing is not sent).
    const auto all = Select(s.Instrument().Trace(), "CMD", 133);
    const std::vector<vnk::test::TraceEntry> moves(all.begin() + long(movesBefore), all.end());
    std::vector<int> expected;
    for (int line = 0; line < 20; ++line) expected.insert(expected.end(), {1, 2});
    expected.push_back(2);
    EXPECT_EQ(Axes(moves), expected);
    EXPECT_NEAR(MotorAt(1), x0, 0.01);
    EXPECT_NEAR(MotorAt(2), y0, 0.01);
    EXPECT_NEAR(StepperPosition(1), x0, 0.01);
    EXPECT_NEAR(StepperPosition(2), y0, 0.01);
}

TEST(ProbeStepperOnScreen, PulsedImageStepsPointByPointAndStaysPastTheLastLine)
{
    ASSERT_TRUE(OnScreen());
    GuiSession s(vnk::test::DiskProbe());
    ASSERT_TRUE(s.Started()) << s.Error();
    const double x0 = MotorAt(1), y0 = MotorAt(2);
    ASSERT_NO_FATAL_FAILURE(StepperImage(s, false, [](QWidget& w) {
        vnk::test::SetCheck(w, 1259, true); // E1 Pulse On
        vnk::test::Type(w, 1008, "0.8");
        vnk::test::Type(w, 1260, "0.002");
        vnk::test::Type(w, 1009, "0.5");
        vnk::test::Type(w, 1262, "0");
        vnk::test::Type(w, 1261, "0.001");
    }));
    ASSERT_TRUE(s.RunExperiment(nullptr, 120000));
    EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts()[0];
    ExpectDiskAtItsPlace(s.Doc());

    // Each point one prepared step of 2 um at 2 um / 0.05 s, after the pulses.
    const auto lines = Select(s.Instrument().Trace(), "CMD", 76);
    ASSERT_EQ(lines.size(), 20u);
    for (const auto& line : lines) {
        const std::vector<int> w = line.Words();
        EXPECT_EQ(w[1], 1);  // pulses before each sample
        EXPECT_EQ(w[21], 2); // the stepper, point by point
        EXPECT_EQ(w[31], 1);
        EXPECT_NEAR(w[32] + 65536.0 * w[33], 2000, 1);
        EXPECT_NEAR(w[34] + 65536.0 * w[35], 40000, 1);
    }
    // No return to the origin: X back at the start of a line, Y one pixel past the last one.
    EXPECT_NEAR(MotorAt(1), x0, 0.01);
    EXPECT_NEAR(MotorAt(2), y0 + 40, 0.01);
}

} // namespace
