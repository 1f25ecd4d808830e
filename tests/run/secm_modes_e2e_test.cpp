// SECM imaging with the probe regulated or the impedance measured, against vnk-instrument's
// probe 5 um above an insulating plane (with a terrace 2 um high 20 um along X) or above an
// insulator with a conducting disk 10 um in radius 30 um along X and 20 um along Y: the
// constant-current and constant-impedance images follow the terrace in height, the impedance
// image shows the disk in |Z|, Stop keeps what was measured, and the faults end the run once.
#include "ProbeInstrumentFixture.h"
#include "run/CRunEngine.h"

#include "link/InstrumentProtocol.h"
#include "run/RunErrors.h"
#include "stage/StageGlobals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using vnk::test::Select;

namespace {

struct ModeImage {
    std::vector<float> first, second;
    int rows = 0, pixelsX = 0, pixelsY = 0, secondChannel = 0;
    float frequency = 0; // as the run left it
    float at(int x, int y) const { return first[size_t(y) * kProbeImageSide + size_t(x)]; }
    float at2(int x, int y) const { return second[size_t(y) * kProbeImageSide + size_t(x)]; }
    double magnitude(int x, int y) const { return std::hypot(at(x, y), at2(x, y)); }
};

class SecmModesOnInstrument : public ProbeInstrumentFixture {
protected:
    void Begin(const std::string& substrate, const std::string& step = "0",
               const std::vector<std::string>& extra = {})
    {
        Start(substrate, step, extra);
        // Where the probe panels left the piezo: mid-travel, as the instrument has it.
        g_fPiezoX = g_fPiezoY = g_fPiezoZ = 42.5f;
    }
    RunResult Take(int mode, float xDist, float yDist, float incr,
                   const std::function<void(CRunEngine&)>& more = {},
                   std::function<void(const CRunEngine&)> pump = {})
    {
        RunHost host;
        host.onPump = std::move(pump);
        host.onFinished = [this](const CRunEngine& e) {
            image.first.assign(e.m_pfImage, e.m_pfImage + kProbeImageSide * kProbeImageSide);
            image.second.assign(e.m_pfImage2, e.m_pfImage2 + kProbeImageSide * kProbeImageSide);
            image.rows = e.m_nRowsDone;
            image.pixelsX = e.m_nPixelsX;
            image.pixelsY = e.m_nPixelsY;
            image.secondChannel = e.m_bSecondElectrode;
            image.frequency = e.m_fFrequency;
        };
        return host.Run([&](CRunEngine& e) {
            e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
            e.m_nTechnique = 23;
            e.m_nScanMode = mode;
            e.m_fSensitivity = e.m_fSensitivity2 = 1e-9f;
            e.m_nSensIndex = e.m_nSensIndex2 = 8;
            e.m_bAutoSens = 1;
            e.m_fProbeE = 0.5f;
            e.m_fQuietTime = 0;
            e.m_fMaxZIncr = 0.5f;
            e.m_fCathodicCurrent = 0.5e-9f;
            e.m_fTolerance = 2;
            e.m_nCheckTimeMs = 0;
            e.m_fFrequency = 10000;
            e.m_fAmplitude = 0.01f;
            e.m_fImpedanceSetpoint = 120000;
            e.m_fIncrTime = 0.01f;
            e.m_fIncrDist = incr;
            e.m_fXDistance = xDist;
            e.m_fYDistance = yDist;
            e.m_nPositioner = 0;
            for (float& r : e.m_afPiezoRange) r = 85;
            if (more) more(e);
            e.m_link.OpenPort();
        });
    }
    std::string FirstBox() const { return boxes.Texts().empty() ? "" : boxes.Texts()[0]; }
    ModeImage image;
};

TEST_F(SecmModesOnInstrument, ConstantCurrentImageReproducesTheTerrace)
{
    Begin("insulator", "2");
    const RunResult r = Take(2, 40, 8, 4);
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty()) << FirstBox();
    EXPECT_EQ(image.pixelsX, 10);
    EXPECT_EQ(image.pixelsY, 2);
    EXPECT_EQ(image.rows, 2);
    // Heights from the first pixel: flat before the terrace (4 .. 16 um), withdrawn by its
    // 2 um beyond it (24 .. 40 um), on both lines.
    EXPECT_EQ(image.at(0, 0), 0.0f);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) EXPECT_NEAR(image.at(x, y), 0, 0.2) << x << "," << y;
        for (int x = 6; x < 10; ++x) EXPECT_NEAR(image.at(x, y), -2.0, 0.2) << x << "," << y;
    }
    // Each pixel's regulation is one stream of the conversions of Incr Time; the Z piezo is
    // back at 0 after the run.
    const auto streams = Select(instrument->Trace(), "CMD", 89);
    ASSERT_GE(streams.size(), 21u);
    EXPECT_EQ(streams[0].Words()[0], 8333);
    EXPECT_EQ(streams[1].Words()[0], 4999);
    EXPECT_EQ(g_fPiezoZ, 0.0f);
}

TEST_F(SecmModesOnInstrument, ConstantCurrentImageFaultsEndTheRunOnce)
{
    {
        SCOPED_TRACE("set current on the wrong side of a conductor");
        Begin("conductor");
        const RunResult r = Take(2, 8, 8, 4, [](CRunEngine& e) { e.m_fCathodicCurrent = 0.9e-9f; });
        EXPECT_EQ(r.returned, 1);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{RunErrorText(RUNERR_INSULATOR_EXPECTED)});
        EXPECT_EQ(image.at(0, 0), 0.0f);
        EXPECT_EQ(g_fPiezoZ, 0.0f);
        TearDown();
        instrument.reset();
        boxes.Clear();
    }
    {
        SCOPED_TRACE("the Z piezo at the end of its travel in a pit");
        Begin("insulator", "-4");
        const RunResult r = Take(2, 40, 8, 4, [](CRunEngine& e) { e.m_afPiezoRange[2] = 41; });
        EXPECT_EQ(r.returned, 1);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{RunErrorText(RUNERR_PIEZO_HIT_LIMIT)});
        EXPECT_EQ(image.rows, 0);
    }
}

TEST_F(SecmModesOnInstrument, StopDuringTheConstantCurrentImageKeepsThePixelsAndRetractsZ)
{
    Begin("insulator");
    int pixels = 0;
    const RunResult r = Take(2, 40, 8, 4, {}, [&](const CRunEngine& e) {
        pixels = e.m_nPixelX;
        if (e.m_nPixelX >= 3 && e.m_nRowsDone == 0) g_bStopRequest = 1;
    });
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty()) << FirstBox();
    EXPECT_EQ(image.rows, 0);
    EXPECT_GE(pixels, 3);
    EXPECT_LT(pixels, 10);
    EXPECT_EQ(g_fPiezoZ, 0.0f);
    EXPECT_NEAR(g_fPiezoX, 42.5 + 4 * pixels, 4.01); // the X piezo stays where the stop found it
}

TEST_F(SecmModesOnInstrument, ImpedanceImageShowsTheDiskInItsMagnitude)
{
    Begin("disk");
    const RunResult r = Take(3, 60, 40, 10);
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty()) << FirstBox();
    EXPECT_EQ(image.rows, 4);
    EXPECT_EQ(image.secondChannel, 1);
    EXPECT_EQ(image.frequency, 10000.0f); // measured just below it, kept as typed
    // Pixels lie one increment on from the start: (2, 1) at 30, 20 um is the disk's centre.
    // L = 1: 50 kohm / 1.56 over the disk, / 0.50 over the insulator, each with the tip's
    // 15.9 kohm in series at 10 kHz; Z'' capacitive.
    EXPECT_NEAR(image.magnitude(2, 1), 35.8e3, 3e3);
    EXPECT_NEAR(image.magnitude(5, 3), 101.5e3, 4e3);
    EXPECT_NEAR(image.magnitude(0, 3), 101.5e3, 4e3);
    EXPECT_LT(image.at2(5, 3), 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_GT(image.at(x, y), 0.0f) << x << "," << y;
    const auto generator = Select(instrument->Trace(), "CMD", 98);
    ASSERT_FALSE(generator.empty());
    EXPECT_EQ(generator.back().Words(), (std::vector<int>{0, 0, 1, 5368, 0, 0, 0}));
}

TEST_F(SecmModesOnInstrument, LowFrequencyImpedanceImageShowsTheDiskInTheRealPart)
{
    // Below 100 Hz the tip's 1 nF dominates |Z|; the solution resistance under the tip, Z',
    // still shows the disk: 50 kohm / 1.56 over it, / 0.50 over the insulator (L = 1).
    struct Case {
        float typed;
        const char* band;
    };
    for (const Case c :
         {Case{50, "above 10 Hz, a cycle a hertz"}, Case{5, "below 10 Hz, the set cycles"}}) {
        SCOPED_TRACE(c.band);
        Begin("disk");
        const RunResult r = Take(3, 60, 40, 10, [&](CRunEngine& e) {
            e.m_fFrequency = c.typed;
            e.m_afImpBandCycles[5] = 4;
        });
        ASSERT_EQ(r.returned, 1);
        EXPECT_TRUE(boxes.Texts().empty()) << FirstBox();
        EXPECT_EQ(image.rows, 4);
        EXPECT_EQ(image.frequency, c.typed);
        const double reactance = 1 / (2 * 3.14159265358979 * c.typed * 0.9999 * 1e-9);
        EXPECT_NEAR(image.at(2, 1), 32.0e3, 2e3);
        EXPECT_NEAR(image.at(5, 3), 100.3e3, 4e3);
        EXPECT_NEAR(image.at(0, 3), 100.3e3, 4e3);
        EXPECT_NEAR(image.at2(5, 3), -reactance, 0.01 * reactance);
        EXPECT_NEAR(image.at2(2, 1), -reactance, 0.01 * reactance);
        // The table goes down once; every reading is a set of quarter sums, none a record.
        const auto trace = instrument->Trace();
        EXPECT_EQ(Select(trace, "CMD", 23).size(), 1u);
        EXPECT_TRUE(Select(trace, "CMD", 99).empty());
        EXPECT_TRUE(Select(trace, "CMD", 100).empty());
        const auto sums = Select(trace, "CMD", 54);
        ASSERT_GE(sums.size(), 25u);
        EXPECT_EQ(sums.back().Words()[2], c.typed > 10 ? 49 : 4); // the periods summed
        EXPECT_FALSE(Select(trace, "CMD", 98).empty());
        TearDown();
        instrument.reset();
        boxes.Clear();
    }
}

TEST_F(SecmModesOnInstrument, StopDuringTheImpedanceImageRestsTheGeneratorAndKeepsThePosition)
{
    Begin("insulator");
    const RunResult r = Take(3, 60, 40, 10, {}, [](const CRunEngine& e) {
        if (e.m_nRowsDone >= 1 && e.m_nPixelX >= 2) g_bStopRequest = 1;
    });
    ASSERT_EQ(r.returned, 1);
    EXPECT_EQ(image.rows, 1);
    EXPECT_GT(image.at(1, 1), 0.0f);
    EXPECT_EQ(image.at(5, 1), 0.0f);
    EXPECT_FALSE(Select(instrument->Trace(), "CMD", 98).empty());
    EXPECT_GT(g_fPiezoY, 42.5 + 10); // on the second line, not back at the start
}

TEST_F(SecmModesOnInstrument, ConstantImpedanceImageFollowsTheTerrace)
{
    Begin("insulator", "2");
    // The regulation at the terrace's edge takes some hundred impedance records of 12 KB: at
    // the fast rate each crosses the line in a sixth of the time, and a Max Z Incr of 1 um
    // closes the 2 um in about half the steps.
    g_bFastBaud = 1;
    const RunResult r = Take(4, 40, 8, 4, [](CRunEngine& e) {
        e.m_fTolerance = 1;
        e.m_fMaxZIncr = 1;
    });
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty()) << FirstBox();
    EXPECT_EQ(image.rows, 2);
    EXPECT_EQ(image.secondChannel, 1);
    for (int y = 0; y < 2; ++y) {
        double before = 0, after = 0;
        for (int x = 0; x < 4; ++x) before += image.at(x, y) / 4;
        for (int x = 6; x < 10; ++x) after += image.at(x, y) / 4;
        EXPECT_NEAR(after - before, -2.0, 0.3) << "line " << y;
    }
    // The DC current at each height, held at L of about 0.7 over the insulator.
    EXPECT_NEAR(std::fabs(image.at2(8, 1)), 0.42e-9, 0.04e-9);
    EXPECT_FALSE(Select(instrument->Trace(), "CMD", 98).empty());
}

TEST_F(SecmModesOnInstrument, ConstantImpedanceImageReadsTheDcCurrentWithTheOffsetReleased)
{
    // A tip drawing 2 uA in the bulk: on the impedance's 1 uA/V range it reads about 1 V, so
    // each measurement cancels that level with the auxiliary output; the DC current of every
    // pixel is read on the run's 10 uA/V range with the auxiliary output back at 0 V.
    Begin("insulator", "0", {"--probe-bulk", "2e-6"});
    const RunResult r = Take(4, 16, 8, 4, [](CRunEngine& e) {
        e.m_fTolerance = 1;
        e.m_fSensitivity = 1e-5f;
        e.m_nSensIndex = 4;
    });
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty()) << FirstBox();
    EXPECT_EQ(image.rows, 2);
    // The compensation was at work: the auxiliary converter was set away from 0 V.
    const auto aux = Select(instrument->Trace(), "CMD", 11);
    ASSERT_FALSE(aux.empty());
    EXPECT_TRUE(std::any_of(aux.begin(), aux.end(), [](const vnk::test::TraceEntry& t) {
        return std::abs(t.Words()[0] - 32768) > 100;
    }));
    // Held at L of about 0.7 over the insulator: 0.42 of the bulk current at every pixel.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_NEAR(std::fabs(image.at2(x, y)), 0.84e-6, 0.08e-6) << x << "," << y;
}

TEST_F(SecmModesOnInstrument,
       StopDuringTheConstantImpedanceImageRestsTheGeneratorAndKeepsThePosition)
{
    Begin("insulator");
    const RunResult r = Take(
        4, 40, 8, 4, [](CRunEngine& e) { e.m_fTolerance = 1; },
        [](const CRunEngine& e) {
            if (e.m_nPixelX >= 2) g_bStopRequest = 1;
        });
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty()) << FirstBox();
    EXPECT_EQ(image.rows, 0);
    EXPECT_NE(image.at2(1, 0), 0.0f);
    EXPECT_EQ(image.at2(5, 0), 0.0f);
    const auto generator = Select(instrument->Trace(), "CMD", 98);
    ASSERT_FALSE(generator.empty());
    EXPECT_EQ(generator.back().Words(), (std::vector<int>{0, 0, 1, 5368, 0, 0, 0}));
    // The Z piezo stays at the height the regulation found, the X piezo on the line.
    EXPECT_GT(g_fPiezoX, 42.5 + 4);
    EXPECT_GT(g_fPiezoZ, 30);
}

TEST_F(SecmModesOnInstrument, ConstantHeightImageBelowItsRangeSaysSo)
{
    // 1 nA on the 0.1 A/V range is far below one converter step: every pixel reads 0. AutoSens
    // sets the range of the impedance image only, so the constant-height image says why.
    Begin("disk");
    const RunResult r = Take(0, 20, 20, 10, [](CRunEngine& e) {
        e.m_fSensitivity = 1e-1f;
        e.m_nSensIndex = 0;
    });
    ASSERT_EQ(r.returned, 1);
    EXPECT_EQ(image.rows, 2);
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{
                  "Every pixel of the image read 0 A: the probe current is below what the "
                  "sensitivity of 1e-01 A/V resolves. Choose a more sensitive scale. AutoSens "
                  "chooses the range in the Impedance mode only."});
    EXPECT_EQ(image.at(0, 0), 0.0f);
}

TEST_F(SecmModesOnInstrument, ConstantImpedanceRefusesTheLowFrequenciesBeforeAnythingIsSent)
{
    Begin("insulator");
    const RunResult r = Take(4, 40, 8, 4, [](CRunEngine& e) { e.m_fFrequency = 500; });
    EXPECT_EQ(r.returned, 1);
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{"The constant impedance mode measures above 900 Hz."});
    EXPECT_TRUE(Select(instrument->Trace(), "CMD", 99).empty());
    EXPECT_TRUE(Select(instrument->Trace(), "CMD", 134).empty());
}

} // namespace
