// SECM imaging at constant height against vnk-instrument's probe 5 um above an insulating
// plane with a conducting disk 10 um in radius, 30 um along X and 20 um along Y from the
// probe's start: the disk shows at its place, a stop keeps the lines measured, the current
// polarity gives a signed store, and the stage faults and a link too slow give their boxes.
// Over a tilted insulator the tilt ratios keep the image and the scan curve flat.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/InstrumentProtocol.h"
#include "link/LinkState.h"
#include "run/RunErrors.h"
#include "settings/SettingsGlobals.h"
#include "stage/StageGlobals.h"
#include "support/InstrumentFixture.h"
#include "support/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

using vnk::test::InstrumentProcess;
using vnk::test::Select;

namespace {

struct Image {
    std::vector<float> pixels; // 512 x 512, as the engine left them
    int rows = 0, columns = 0, pixelsX = 0, pixelsY = 0, negative = 0, second = 0;
    float i0 = 0;
    float at(int x, int y) const { return pixels[size_t(y) * kProbeImageSide + size_t(x)]; }
};

class ImagingOnInstrument : public vnk::test::InstrumentTest {
protected:
    void Start(std::vector<std::string> extra = {})
    {
        std::vector<std::string> args{"--probe", "disk", "--probe-gap", "5", "--speed", "25"};
        args.insert(args.end(), extra.begin(), extra.end());
        StartInstrument(args);
        vnk::test::PointRunAt(true);
        // Where the probe panels left the piezo: mid-travel, as the instrument has it.
        vnk::test::UsePiezoStage(42.5f, true);
        g_fProbeCurrent = g_fProbeCurrent2 = 0;
    }
    void TearDown() override
    {
        InstrumentTest::TearDown();
        instrument.reset();
        boxes.Clear();
    }
    RunResult Run(float xDist, float yDist, Image* image,
                  const std::function<void(CRunEngine&)>& more = {})
    {
        RunHost host;
        if (image)
            host.onFinished = [image](const CRunEngine& e) {
                image->pixels.assign(e.m_pfImage, e.m_pfImage + kProbeImageSide * kProbeImageSide);
                image->rows = e.m_nRowsDone;
                image->columns = e.m_nColumnsDone;
                image->pixelsX = e.m_nPixelsX;
                image->pixelsY = e.m_nPixelsY;
                image->negative = e.m_bNegativeI0;
                image->i0 = e.m_fI0;
                image->second = e.m_bSecondElectrode;
            };
        if (onPump) host.onPump = onPump;
        return host.Run([&](CRunEngine& e) {
            e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
            e.m_nTechnique = 23;
            e.m_nScanMode = 0;
            e.m_fSensitivity = e.m_fSensitivity2 = 1e-8f;
            e.m_nSensIndex = e.m_nSensIndex2 = 7;
            e.m_fProbeE = 0.5f;
            e.m_fQuietTime = 0.1f;
            e.m_fIncrTime = 0.004f;
            e.m_fIncrDist = 1;
            e.m_fXDistance = xDist;
            e.m_fYDistance = yDist;
            e.m_nPositioner = 0;
            e.m_bReturnToOrigin = 1;
            for (float& r : e.m_afPiezoRange) r = 85;
            if (more) more(e);
            e.m_link.OpenPort();
        });
    }
    std::function<void(const CRunEngine&)> onPump;
};

TEST_F(ImagingOnInstrument, ImageOfTheConductingDiskShowsItAtItsPlace)
{
    Start();
    Image img;
    const RunResult r = Run(60, 40, &img);
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty()) << (boxes.Texts().empty() ? "" : boxes.Texts()[0]);
    EXPECT_EQ(img.pixelsX, 60);
    EXPECT_EQ(img.pixelsY, 40);
    EXPECT_EQ(img.rows, 40);
    // Every pixel measured, nothing beyond the image.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) ASSERT_NE(img.at(x, y), 0.0f) << x << "," << y;
    EXPECT_EQ(img.at(60, 0), 0.0f);
    EXPECT_EQ(img.at(0, 40), 0.0f);
    // About half the bulk current over the insulator, positive feedback over the disk; the
    // centroid of the high-current pixels lies on the disk's centre and their area on its.
    EXPECT_NEAR(std::fabs(img.at(2, 2)), 0.50e-9, 0.03e-9);
    double sx = 0, sy = 0, n = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            if (std::fabs(img.at(x, y)) > 1.0e-9) sx += x, sy += y, n += 1;
    ASSERT_GT(n, 0);
    EXPECT_NEAR(sx / n, 30, 1.0);
    EXPECT_NEAR(sy / n, 20, 1.0);
    const double radius = std::sqrt(n / 3.14159265);
    EXPECT_NEAR(radius, 10, 1.5);
    // One line stream per line, each of 60 points by the piezo along X.
    const auto lines = Select(instrument->Trace(), "CMD", 76);
    ASSERT_EQ(lines.size(), 40u);
    EXPECT_EQ(lines[0].Words()[16], 60);
    EXPECT_EQ(lines[0].Words()[21], 1);
    EXPECT_EQ(lines[0].Words()[22], 0);
    // Return to origin: the piezo stands where the image began (the stepper took over the
    // X shortfall of 17.5 um before the start).
    EXPECT_NEAR(g_fPiezoX, 42.5 - 17.5, 0.05);
    EXPECT_NEAR(g_fPiezoY, 42.5, 0.05);
}

TEST_F(ImagingOnInstrument, YAsTheLongDirectionFillsColumns)
{
    Start();
    Image img;
    const RunResult r = Run(12, 8, &img, [](CRunEngine& e) { e.m_bXLongDirection = 1; });
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty()) << (boxes.Texts().empty() ? "" : boxes.Texts()[0]);
    EXPECT_EQ(img.columns, 12);
    for (int x = 0; x < 12; ++x)
        for (int y = 0; y < 8; ++y) ASSERT_NE(img.at(x, y), 0.0f) << x << "," << y;
    const auto lines = Select(instrument->Trace(), "CMD", 76);
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0].Words()[16], 8);
    EXPECT_EQ(lines[0].Words()[22], 1);
}

TEST_F(ImagingOnInstrument, StopMidImageKeepsTheLinesAcquired)
{
    Start();
    onPump = [](const CRunEngine& e) {
        if (e.m_nRowsDone >= 3) g_bStopRequest = 1;
    };
    Image img;
    const RunResult r = Run(20, 20, &img);
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty()) << (boxes.Texts().empty() ? "" : boxes.Texts()[0]);
    ASSERT_GE(img.rows, 3);
    ASSERT_LT(img.rows, 20);
    for (int y = 0; y < img.rows; ++y)
        for (int x = 0; x < 20; ++x) ASSERT_NE(img.at(x, y), 0.0f) << x << "," << y;
    // Nothing past the row in progress.
    for (int y = img.rows + 1; y < 20; ++y)
        for (int x = 0; x < 20; ++x) ASSERT_EQ(img.at(x, y), 0.0f) << x << "," << y;
    EXPECT_LT(Select(instrument->Trace(), "CMD", 76).size(), 20u);
    // Back at the origin even so.
    EXPECT_NEAR(g_fPiezoX, 42.5, 0.05);
    EXPECT_NEAR(g_fPiezoY, 42.5, 0.05);
}

TEST_F(ImagingOnInstrument, OppositeCurrentPolarityStoresSignedAndShowsNegated)
{
    Start();
    Image plain, negated;
    Run(6, 4, &plain, [](CRunEngine& e) { e.m_bCathodicPositive = 1; });
    CloseComPort();
    Run(6, 4, &negated, [](CRunEngine& e) { e.m_bCathodicPositive = 0; });
    EXPECT_TRUE(boxes.Texts().empty()) << (boxes.Texts().empty() ? "" : boxes.Texts()[0]);
    ASSERT_EQ(plain.rows, 4);
    ASSERT_EQ(negated.rows, 4);
    EXPECT_NE(plain.negative, negated.negative);
    for (int x = 0; x < 6; ++x) {
        // The store keeps the measured sign, the same as i0's.
        EXPECT_GT(plain.at(x, 1) * plain.i0, 0);
        EXPECT_GT(negated.at(x, 1) * negated.i0, 0);
        EXPECT_LT(plain.at(x, 1) * negated.at(x, 1), 0);
    }
}

TEST_F(ImagingOnInstrument, TwoChannelsStoreTheSubstrateImage)
{
    Start();
    Image img;
    const RunResult r = Run(6, 4, &img, [](CRunEngine& e) { e.m_bI2On = 1; });
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty()) << (boxes.Texts().empty() ? "" : boxes.Texts()[0]);
    EXPECT_EQ(img.rows, 4);
    EXPECT_EQ(img.second, 1);
    EXPECT_EQ(Select(instrument->Trace(), "CMD", 76)[0].Words()[0], 1);
}

TEST_F(ImagingOnInstrument, PotentiometryImagesThePotentialWithoutASecondChannel)
{
    Start();
    Image img;
    const RunResult r = Run(6, 4, &img, [](CRunEngine& e) {
        e.m_nScanMode = 1;
        e.m_bI2On = 1; // potentiometry records one channel only
    });
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty()) << (boxes.Texts().empty() ? "" : boxes.Texts()[0]);
    EXPECT_EQ(img.rows, 4);
    EXPECT_EQ(img.second, 0);
    for (int x = 0; x < 6; ++x) EXPECT_NE(img.at(x, 3), 0.0f);
    // The open-circuit measurement and the potentiometric inputs before the lines.
    EXPECT_FALSE(Select(instrument->Trace(), "CMD", 48).empty());
    const auto lines = Select(instrument->Trace(), "CMD", 76);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].Words()[0], 0);
}

TEST_F(ImagingOnInstrument, FaultsGiveTheirBoxesAndMeasureNothing)
{
    struct Case {
        const char* name;
        std::vector<std::string> options;
        int motor;
        float xDist, yDist, incrTime;
        int fastBaud;
        std::string text;
    } cases[] = {
        {"no controller",
         {"--stage-fault", "no-controller"},
         0,
         10,
         4,
         0.004f,
         1,
         RunErrorText(RUNERR_NO_CLOSED_LOOP)},
        {"no motor",
         {"--stage-fault", "no-motor"},
         1,
         10,
         4,
         0.004f,
         1,
         RunErrorText(RUNERR_MOTOR_CONTROLLER)},
        // 100 um a point in 0.1 s is 1000 um/s, a pace the motor (1500 um/s at most) keeps:
        // only the travel is wrong.
        {"stepper beyond its travel",
         {},
         1,
         30000,
         400,
         0.1f,
         1,
         RunErrorText(RUNERR_STEPPER_LIMIT)},
        {"no time for the transfer",
         {},
         0,
         10,
         4,
         0.002f,
         0,
         RunErrorText(RUNERR_NO_TRANSFER_TIME)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.options);
        g_bFastBaud = c.fastBaud;
        Image img;
        Run(c.xDist, c.yDist, &img, [&](CRunEngine& e) {
            e.m_nPositioner = c.motor;
            e.m_fIncrTime = c.incrTime;
            if (c.xDist > 1000) e.m_fIncrDist = 100;
        });
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{c.text});
        EXPECT_EQ(img.rows, 0);
        EXPECT_TRUE(Select(instrument->Trace(), "CMD", 76).empty());
        TearDown();
    }
}

// Over an insulator that rises 0.05 um per um of X and of Y, the tip 5 um above it at the
// start: without the tilt ratios the gap grows across the image and so does the current;
// with them the Z piezo follows the slope and the image stays flat.
TEST_F(ImagingOnInstrument, TiltRatiosKeepTheImageOfATiltedPlaneFlat)
{
    struct Spread {
        float lo = 1, hi = 0;
    };
    auto spread = [](const Image& img) {
        Spread s;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x) {
                const float v = std::fabs(img.at(x, y));
                s.lo = std::min(s.lo, v), s.hi = std::max(s.hi, v);
            }
        return s;
    };
    Image level, tilted;
    for (float ratio : {0.0f, 0.05f}) {
        SCOPED_TRACE(ratio);
        Start({"--probe", "insulator", "--probe-tilt", "0.05,0.05"});
        Image& img = ratio == 0 ? level : tilted;
        const RunResult r = Run(
            20, 10, &img, [ratio](CRunEngine& e) { e.m_fXTiltRatio = e.m_fYTiltRatio = ratio; });
        ASSERT_EQ(r.returned, 1);
        EXPECT_TRUE(boxes.Texts().empty()) << (boxes.Texts().empty() ? "" : boxes.Texts()[0]);
        ASSERT_EQ(img.rows, 10);
        const auto lines = Select(instrument->Trace(), "CMD", 76);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0].Words()[37], ratio != 0 ? 1 : 0);
        if (ratio != 0) {
            EXPECT_NEAR(g_fPiezoZ, 42.5, 0.05); // back at the start's height
        }
        TearDown();
    }
    const Spread a = spread(level), b = spread(tilted);
    EXPECT_GT(a.hi / a.lo, 1.1f);
    EXPECT_LT(b.hi / b.lo, 1.03f);
}

TEST_F(ImagingOnInstrument, TiltRatioKeepsAScanCurveOverATiltedPlaneFlat)
{
    for (float ratio : {0.0f, 0.05f}) {
        SCOPED_TRACE(ratio);
        Start({"--probe", "insulator", "--probe-tilt", "0.05,0"});
        RunHost host;
        const RunResult r = host.Run([ratio](CRunEngine& e) {
            e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
            e.m_nTechnique = 25;
            e.m_nScanDirection = 0;
            e.m_fSensitivity = 1e-8f;
            e.m_nSensIndex = 7;
            e.m_fProbeE = 0.5f;
            e.m_fQuietTime = 0.1f;
            e.m_fIncrTime = 0.01f;
            e.m_fIncrDist = 1;
            e.m_fXDistance = 30;
            e.m_fXTiltRatio = ratio;
            for (float& range : e.m_afPiezoRange) range = 85;
            e.m_link.OpenPort();
        });
        ASSERT_EQ(r.points, 30);
        EXPECT_TRUE(boxes.Texts().empty()) << (boxes.Texts().empty() ? "" : boxes.Texts()[0]);
        const double rise = std::fabs(r.y[29] / r.y[0]);
        if (ratio == 0) {
            EXPECT_GT(rise, 1.1);
        } else {
            EXPECT_NEAR(rise, 1, 0.03);
        }
        // The Z piezo ends where the slope took it.
        if (ratio != 0) {
            EXPECT_NEAR(g_fPiezoZ, 42.5 + 1.5, 0.1);
        }
        TearDown();
    }
}

} // namespace
