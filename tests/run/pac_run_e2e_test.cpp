// The probe approach curve against vnk-instrument's probe: over an insulator the current
// falls to the stop ratio, over a conductor it rises to it; the normalised currents follow
// the instrument's feedback model; a full buffer halves the curve and keeps its shape.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/InstrumentProtocol.h"
#include "link/LinkState.h"
#include "platform/RecordingSurface.h"
#include "probe/ProbeModel.h"
#include "settings/SettingsGlobals.h"
#include "stage/StageGlobals.h"
#include "support/EmulatedCouple.h"
#include "support/InstrumentFixture.h"
#include "support/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

using vnk::test::InstrumentProcess;
using vnk::test::Select;

namespace {

// The instrument's probe starts 60 um above the surface, a tip of 5 um radius, RG 10.
constexpr double kStartGap = 60, kTipRadius = 5, kRg = 10;

class ApproachOnInstrument : public vnk::test::InstrumentTest {
protected:
    void Start(const char* substrate)
    {
        StartInstrument({"--probe", substrate, "--speed", "25"});
        vnk::test::PointRunAt(false);
        vnk::test::UsePiezoStage(0, false);
    }
    RunResult Run(float ratio, int motor = 0, int dataLength = 0,
                  std::function<void(const CRunEngine&)> pump = {})
    {
        RunHost host;
        host.onPump = std::move(pump);
        texts.clear();
        host.onFinished = [&](const CRunEngine&) {
            if (auto* rec = dynamic_cast<vnk::RecordingSurface*>(&host.SurfaceInUse()))
                texts = rec->Texts();
        };
        return host.Run([&](CRunEngine& e) {
            e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
            e.m_nTechnique = 24;
            e.m_fSensitivity = 1e-9f;
            e.m_nSensIndex = 8;
            e.m_fProbeE = 0.5f;
            e.m_fQuietTime = 0.2f;
            e.m_fIncrTime = 0.02f;
            e.m_fMaxZIncr = maxIncr;
            e.m_fWithdrawDist = 50;
            e.m_fEndCurrentRatio = ratio;
            e.m_nCurrentLimitMode = 0;
            e.m_nPositioner = motor;
            for (float& r : e.m_afPiezoRange) r = 85;
            if (dataLength > 0) e.m_nDataLength = dataLength;
            e.m_link.OpenPort();
        });
    }
    // The measured current at gap L x a, interpolated along the curve, over scale.
    static double RatioAt(const RunResult& r, double L, double scale)
    {
        const double z = kStartGap - L * kTipRadius;
        for (int k = 1; k < r.points; ++k)
            if (r.x[k] >= z) {
                const double f = (z - r.x[k - 1]) / (r.x[k] - r.x[k - 1]);
                return std::fabs(r.y[k - 1] + f * (r.y[k] - r.y[k - 1])) / scale;
            }
        return -1;
    }
    std::vector<std::string> texts; // what the run wrote on its display
    float maxIncr = 2;              // um
};

TEST_F(ApproachOnInstrument, OverAnInsulatorStopsAtTheRatioAndFollowsNegativeFeedback)
{
    Start("insulator");
    const RunResult r = Run(20);
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty()) << (boxes.Texts().empty() ? "" : boxes.Texts()[0]);
    ASSERT_GT(r.points, 20);
    EXPECT_FLOAT_EQ(r.x[0], -50 + 1.8f); // the first step is 0.9 x Max. Incr
    const double i0 = InsulatorFeedback((kStartGap + 50) / kTipRadius, kRg) * 1e-9;
    EXPECT_LE(std::fabs(r.y[r.points - 1]) / i0, 0.2 * 1.02);
    // The measured currents follow the model's negative feedback at the gaps passed.
    for (double L : {0.5, 1.0, 2.0, 5.0}) {
        SCOPED_TRACE(L);
        const double model = InsulatorFeedback(L, kRg) * 1e-9;
        EXPECT_NEAR(RatioAt(r, L, 1.0), model, 0.02 * model);
    }
    // Steps never grow beyond Max. Incr nor shrink below 5 nm.
    for (int k = 1; k < r.points; ++k) {
        EXPECT_LE(r.x[k] - r.x[k - 1], 2.0f + 1e-4f);
        EXPECT_GE(r.x[k] - r.x[k - 1], 0.005f - 1e-4f);
    }
    // The pulse-free stream took one stepper step per reading and was left with 27.
    ASSERT_EQ(Select(instrument->Trace(), "CMD", 75).size(), 1u);
}

// The model's gap (um) at which the ratio to the current at the withdrawn start reaches t.
double GapAtRatio(bool conductor, double t)
{
    auto ratio = [&](double gap) {
        const double L = gap / kTipRadius, far = (kStartGap + 50) / kTipRadius;
        return conductor ? ConductorFeedback(L, kRg) / ConductorFeedback(far, kRg)
                         : InsulatorFeedback(L, kRg) / InsulatorFeedback(far, kRg);
    };
    double near = 0.01, far = kStartGap + 50;
    for (int k = 0; k < 100; ++k) {
        const double mid = 0.5 * (near + far);
        ((ratio(mid) < t) != conductor ? near : far) = mid;
    }
    return 0.5 * (near + far);
}

TEST_F(ApproachOnInstrument, NoApproachPassesTheSurfaceWhateverItsIncrementAndStop)
{
    // Every step stays short of the gap left under the tip, and the approach ends at its stop
    // level, not far past it, from the finest increment to the largest the dialog takes. A
    // ratio below 100 % expects an insulator: over a conductor it stops the rise at 125 %.
    struct Case {
        const char* substrate;
        float maxIncr, ratio;
    };
    const Case cases[] = {
        {"insulator", 0.5f, 10}, {"insulator", 2, 1},     {"insulator", 2, 10},
        {"insulator", 2, 50},    {"insulator", 10, 1},    {"insulator", 10, 10},
        {"insulator", 10, 50},   {"conductor", 2, 300},   {"conductor", 2, 1000},
        {"conductor", 10, 200},  {"conductor", 10, 1000}, {"conductor", 2, 75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.substrate) + " Max. Incr " + std::to_string(c.maxIncr) +
                     " um, stop " + std::to_string(c.ratio) + " %");
        if (instrument) {
            TearDown();
            instrument.reset();
        }
        Start(c.substrate); // the probe back at its start
        maxIncr = c.maxIncr;
        const RunResult r = Run(c.ratio);
        ASSERT_EQ(r.returned, 1);
        EXPECT_TRUE(boxes.Texts().empty()) << (boxes.Texts().empty() ? "" : boxes.Texts()[0]);
        ASSERT_GT(r.points, 2);
        const bool conductor = c.substrate[0] == 'c';
        int pastTheGap = 0; // the first step longer than the gap it was taken from
        for (int k = 1; k < r.points && !pastTheGap; ++k)
            if (r.x[k] - r.x[k - 1] >= kStartGap - r.x[k - 1]) pastTheGap = k;
        EXPECT_EQ(pastTheGap, 0) << "a step of " << r.x[pastTheGap] - r.x[pastTheGap - 1]
                                 << " um at a gap of " << kStartGap - r.x[pastTheGap - 1] << " um";
        const double endGap = kStartGap - r.x[r.points - 1];
        const double stop = conductor && c.ratio <= 100 ? 1.25 : c.ratio / 100.0;
        const double stopGap = GapAtRatio(conductor, stop);
        EXPECT_GT(endGap, 0.5 * stopGap) << "ended " << endGap << " um above the surface";
        EXPECT_LT(endGap, stopGap + 0.01) << "stopped short of the stop level";
    }
}

TEST_F(ApproachOnInstrument, OverAConductorTheCurrentRisesToTheStopLevel)
{
    Start("conductor");
    const RunResult r = Run(200);
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty()) << (boxes.Texts().empty() ? "" : boxes.Texts()[0]);
    ASSERT_GT(r.points, 10);
    const double first = std::fabs(r.y[0]), last = std::fabs(r.y[r.points - 1]);
    EXPECT_GE(last / first, 1.95);
    for (double L : {1.0, 2.0, 5.0}) {
        SCOPED_TRACE(L);
        const double model = ConductorFeedback(L, kRg) * 1e-9;
        EXPECT_NEAR(RatioAt(r, L, 1.0), model, 0.02 * model);
    }
}

TEST_F(ApproachOnInstrument, RecordedDistanceIsWhereTheStepperWent)
{
    // The steps go out in whole nanometres; the recorded distance adds up what was sent, so at
    // the end it stands where the instrument's stepper stands (read back by the last move).
    Start("insulator");
    StepperPosition(3) = 25000;
    const RunResult r = Run(15);
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty()) << (boxes.Texts().empty() ? "" : boxes.Texts()[0]);
    ASSERT_GT(r.points, 20);
    const double reached = StepperPosition(3) + 0.001 - 25000; // before the final -1 nm
    EXPECT_NEAR(r.x[r.points - 1], reached, 0.0015);
    // Every recorded step is a whole number of nanometres.
    for (int k = 1; k < r.points; ++k) {
        const double nm = (double(r.x[k]) - r.x[k - 1]) * 1000;
        EXPECT_NEAR(nm, std::round(nm), 0.02) << k;
    }
}

TEST_F(ApproachOnInstrument, ClippedReadingIsMarkedAndEndsTheApproach)
{
    // Over a conductor at 1 nA/V the current reaches the converter's end at about ten times
    // i0, short of a 1500 % stop level: the clipped reading is stored, marked and said, and
    // the approach goes no nearer.
    Start("conductor");
    const RunResult r = Run(1500, 0, 0, [&](const CRunEngine& e) {
        // A guard for a run that would drive on into the sample.
        if (e.m_nPoints > 0 && e.m_pfX[e.m_nPoints - 1] > kStartGap) g_bStopRequest = 1;
    });
    ASSERT_EQ(r.returned, 1);
    ASSERT_GT(r.points, 5);
    EXPECT_EQ(r.overflow, 1);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Overflow!"), texts.end());
    // The last point is the first clipped one, past the overflow level of 9.8 V (9.8 nA),
    // none of the earlier ones.
    EXPECT_GT(std::fabs(r.y[r.points - 1]), 9.8e-9);
    for (int k = 0; k + 1 < r.points; ++k) EXPECT_LT(std::fabs(r.y[k]), 9.8e-9) << k;
    EXPECT_LT(r.x[r.points - 1], kStartGap); // still above the surface
}

TEST_F(ApproachOnInstrument, BulkCurrentBelowTheConverterCountIsSaidAndNotApproachedOn)
{
    // The couple at 0 V, 0.2 V below its E0, in a solution that rests there (c_O / c_R =
    // exp(-0.2 F / RT)) draws no current: i0 is noise, a ratio to it means nothing, and the
    // probe is not driven on towards a stop it cannot see.
    char ratio[32];
    std::snprintf(ratio, sizeof ratio, "%.15g",
                  std::exp(-0.2 * couple::kFaraday / (couple::kGas * couple::kT)));
    StartInstrument({"--redox", "--ratio", ratio, "--speed", "25"});
    vnk::test::PointRunAt(false);
    vnk::test::UsePiezoStage(0, false);
    RunHost host;
    const RunResult r = host.Run([&](CRunEngine& e) {
        e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
        e.m_nTechnique = 24;
        e.m_fSensitivity = 1e-9f;
        e.m_nSensIndex = 8;
        e.m_fProbeE = 0;
        e.m_fQuietTime = 0.2f;
        e.m_fIncrTime = 0.02f;
        e.m_fMaxZIncr = 2;
        e.m_fWithdrawDist = 50;
        e.m_fEndCurrentRatio = 10;
        e.m_nPositioner = 0;
        e.m_link.OpenPort();
    });
    ASSERT_EQ(r.returned, 1);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_NE(boxes.Texts()[0].find("i0"), std::string::npos) << boxes.Texts()[0];
    EXPECT_TRUE(Select(instrument->Trace(), "CMD", 75).empty());
    EXPECT_EQ(r.points, 0);
}

TEST_F(ApproachOnInstrument, SmallBufferHalvesTheCurveAndKeepsItsShape)
{
    Start("insulator");
    const RunResult full = Run(20);
    TearDown();
    instrument.reset();
    Start("insulator"); // the probe back at its start
    const RunResult r = Run(20, 0, 16);
    ASSERT_EQ(r.returned, 1) << (boxes.Texts().empty() ? "" : boxes.Texts()[0]);
    EXPECT_TRUE(boxes.Texts().empty()) << (boxes.Texts().empty() ? "" : boxes.Texts()[0]);
    ASSERT_GT(full.points, 30);
    // Far more readings than the buffer holds: the stored curve was halved at least once and
    // still runs from the start to where the approach stopped, ever nearer the surface.
    EXPECT_LT(r.points, 16);
    EXPECT_GE(r.points, 6);
    for (int k = 1; k < r.points; ++k) EXPECT_GT(r.x[k], r.x[k - 1]) << k;
    EXPECT_NEAR(r.x[r.points - 1], full.x[full.points - 1], 2.0);
    // Its currents still lie on the full curve.
    for (int k = 0; k < r.points; ++k) {
        const double z = r.x[k];
        for (int j = 1; j < full.points; ++j)
            if (full.x[j] >= z) {
                const double f = (z - full.x[j - 1]) / (full.x[j] - full.x[j - 1]);
                const double y = full.y[j - 1] + f * (full.y[j] - full.y[j - 1]);
                EXPECT_NEAR(r.y[k] / y, 1, 0.05) << k;
                break;
            }
    }
}

} // namespace
