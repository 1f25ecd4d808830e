// Plot modes of the sweep, pulse and step techniques against values computed here.
#include "PlotModeFixture.h"
#include "view/PlotModeTechniques.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace plottech;

namespace {

// A double-step chronoamperogram: a Cottrell decay i = c / sqrt(t) in the first step and the
// reverse step's i = -c (1/sqrt(t - t1) - 1/sqrt(t)) after it, sampled every 0.01 s.
PlotDoc DoubleStep(int technique, int n1, int n, float steps)
{
    PlotDoc d(technique, n);
    d.s.m_nFirstStepPoints = n1;
    d.s.m_fDataSegments = steps;
    const double c = 2e-6;
    for (int i = 0; i < n; ++i) {
        const double t = 0.01 * (i + 1);
        d.X(0, i) = float(t);
        const double t1 = 0.01 * n1;
        d.Y(0, i) =
            float(i < n1 ? c / std::sqrt(t) : -c * (1.0 / std::sqrt(t - t1) - 1.0 / std::sqrt(t)));
    }
    return d;
}

} // namespace

TEST(SweepModes, CottrellFormIsAStraightLineThroughZero)
{
    PlotDoc d = DoubleStep(CA, 100, 150, 2.0f);
    d.s.m_bDataCurrentDensity = true; // not applied to the Cottrell form
    d.s.m_fDataElectrodeArea = 0.1f;
    d.Prepare(1);
    EXPECT_EQ(d.First(), 0);
    EXPECT_EQ(d.Last(), 150);
    for (int i = 0; i < 100; ++i) {
        ASSERT_NEAR(d.DX(0, i), 1.0 / std::sqrt(0.01 * (i + 1)), 1e-4);
        ASSERT_NEAR(d.DY(0, i) / d.DX(0, i), 2e-6, 1e-10); // i = c * t^-1/2
    }
    const double t99 = d.X(0, 99);
    for (int i = 100; i < 150; ++i) {
        const double t = d.X(0, i);
        const double expected = 1.0 / std::sqrt(t - t99) - 1.0 / std::sqrt(t);
        ASSERT_NEAR(d.DX(0, i), expected, 1e-3 * expected);
        ASSERT_NEAR(d.DY(0, i) / d.DX(0, i), -2e-6, 1e-9); // the reverse step's own line
    }
    PlotDoc one = DoubleStep(CA, 100, 150, 1.0f);
    one.Prepare(1);
    EXPECT_EQ(one.Last(), 100);
}

TEST(SweepModes, ChronoamperometryListsFollowTheRecordedChannel)
{
    PlotDoc d(CA, 10);
    d.s.m_bQcmRecording = true;
    d.s.m_bDataQcmRecording = true;
    d.s.m_fCrystalFrequency = 8e6f;
    d.Y(1, 3) = -100.0f; // frequency change
    d.y2[3] = 42.0f;
    d.Prepare(5); // current & mass
    const double k = -1.0 / (2.0 * 8e6 * 8e6 / 181093.0);
    EXPECT_NEAR(d.DY(1, 3), k * -100.0, 1e-15);
    EXPECT_EQ(d.s.m_nPlotType, 3);
    EXPECT_EQ(d.Last(), 10);
    d.Prepare(7); // frequency & resistance
    EXPECT_FLOAT_EQ(d.DY(0, 3), -100.0f);
    EXPECT_FLOAT_EQ(d.DY(1, 3), 42.0f);

    PlotDoc a(CA, 10);
    a.s.m_bAuxRecording = true;
    a.s.m_bDataAuxRecording = true;
    a.Prepare(3);
    EXPECT_EQ(a.s.m_nPlotType, 3);
    a.Prepare(2);
    EXPECT_EQ(a.First(), 10);
    EXPECT_EQ(a.Last(), 20);
}

TEST(SweepModes, AnsonPlotWithAFirstStepLongerThanTheData)
{
    PlotDoc d(CC, 50);
    d.s.m_nFirstStepPoints = 80;
    d.s.m_fDataSegments = 2.0f;
    for (int i = 0; i < 50; ++i) {
        d.X(0, i) = 0.02f * (i + 1);
        d.Y(0, i) = 1e-6f * std::sqrt(d.X(0, i));
    }
    d.Prepare(1);
    EXPECT_EQ(d.Last(), 50);
    for (int i = 0; i < 50; ++i) ASSERT_NEAR(d.DY(0, i) / d.DX(0, i), 1e-6, 1e-10);
}

TEST(SweepModes, AnsonSecondStepIsMeasuredFromTheFirstStepsEnd)
{
    PlotDoc d(CC, 4);
    d.s.m_nFirstStepPoints = 2;
    d.s.m_fDataSegments = 2.0f;
    const float t[4] = {1.0f, 4.0f, 5.0f, 8.0f};
    const float q[4] = {1.0f, 2.0f, 1.5f, 1.2f};
    for (int i = 0; i < 4; ++i) {
        d.X(0, i) = t[i];
        d.Y(0, i) = q[i];
    }
    d.Prepare(1);
    EXPECT_FLOAT_EQ(d.DX(0, 1), 2.0f);
    EXPECT_NEAR(d.DX(0, 2), 2.0 + 1.0 - std::sqrt(5.0), 1e-6);
    EXPECT_NEAR(d.DY(0, 2), -0.5, 1e-6);
    EXPECT_NEAR(d.DX(0, 3), 2.0 + 2.0 - std::sqrt(8.0), 1e-6);
}

TEST(SweepModes, TafelForms)
{
    PlotDoc d(TAFEL, 3);
    d.s.m_bNoSegments = true;
    d.s.m_bDataCurrentDensity = true;
    d.s.m_fDataElectrodeArea = 0.01f;
    const float e[3] = {-0.1f, 0.0f, 0.1f};
    const float i[3] = {-1e-5f, 0.0f, 1e-3f};
    for (int j = 0; j < 3; ++j) {
        d.X(0, j) = e[j];
        d.Y(0, j) = i[j];
    }
    d.Prepare(0);
    EXPECT_NEAR(d.DY(0, 0), -3.0, 1e-5);  // |-1e-5 / 0.01|
    EXPECT_NEAR(d.DY(0, 1), -15.0, 1e-5); // zero current
    EXPECT_NEAR(d.DY(0, 2), -1.0, 1e-5);
    d.Prepare(1);
    EXPECT_NEAR(d.DX(0, 2), -1.0, 1e-5);
    EXPECT_FLOAT_EQ(d.DY(0, 2), 0.1f);
    d.Prepare(2);
    EXPECT_FLOAT_EQ(d.DY(0, 2), 0.1f); // 1e-3 / 0.01
}

TEST(SweepModes, SquareWaveForwardReverseDifference)
{
    // The three curves as a run stores them: the difference current D = F - R, then the
    // forward current F (the first half of each step) and the reverse current R (the second
    // half). Every form names them so: "Difference" is D as stored.
    const int n = 3;
    PlotDoc d(SWV, n);
    const float e[n] = {0.1f, 0.2f, 0.3f};
    const float f[n] = {1.0f, 5.0f, 2.0f};
    const float r[n] = {-0.5f, -4.0f, -1.0f};
    for (int j = 0; j < n; ++j) {
        d.X(0, j) = e[j];
        d.Y(1, j) = f[j];
        d.Y(2, j) = r[j];
        d.Y(0, j) = f[j] - r[j];
    }
    struct Case {
        int mode;
        int last;
        std::vector<float> ys, xs; // present blocks laid end to end over the range
    } cases[] = {
        {0, 3, {1.5f, 9.0f, 3.0f}, {0.1f, 0.2f, 0.3f}},
        {1, 3, {0.5f, 1.0f, 1.0f}, {0.1f, 0.2f, 0.3f}},
        {2, 3, {1.0f, 5.0f, 2.0f}, {0.1f, 0.2f, 0.3f}},
        {3, 3, {-1.0f, -4.0f, -0.5f}, {0.3f, 0.2f, 0.1f}},
        {4, 6, {1.0f, 5.0f, 2.0f, -1.0f, -4.0f, -0.5f}, {0.1f, 0.2f, 0.3f, 0.3f, 0.2f, 0.1f}},
        {5,
         9,
         {1.5f, 9.0f, 3.0f, 1.0f, 5.0f, 2.0f, -1.0f, -4.0f, -0.5f},
         {0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.3f, 0.2f, 0.1f}},
        {6,
         9,
         {0.5f, 1.0f, 1.0f, 1.0f, 5.0f, 2.0f, -1.0f, -4.0f, -0.5f},
         {0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.3f, 0.2f, 0.1f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        PlotDoc w = d;
        w.s.m_pfX = w.x.data();
        w.s.m_pfY = w.y.data();
        w.s.m_pfY2 = w.y2.data();
        w.s.m_pfDataX = w.dx.data();
        w.s.m_pfDataY = w.dy.data();
        w.Prepare(c.mode);
        EXPECT_EQ(w.First(), 0);
        ASSERT_EQ(w.Last(), c.last);
        for (int i = 0; i < c.last; ++i) {
            EXPECT_FLOAT_EQ(w.dy[size_t(i)], c.ys[size_t(i)]) << i;
            EXPECT_FLOAT_EQ(w.dx[size_t(i)], c.xs[size_t(i)]) << i;
        }
    }
    d.s.m_bDataCurrentDensity = true;
    d.s.m_fElectrodeArea = 0.5f;
    d.Prepare(4);
    EXPECT_FLOAT_EQ(d.dy[4], -8.0f); // every point of the range divided once
}

TEST(PulseModes, DifferentialPulseAmperometry)
{
    PlotDoc d(DPA, 2);
    d.s.m_bDataCurrentDensity = true;
    d.s.m_fElectrodeArea = 2.0f;
    d.Y(0, 0) = 6.0f;
    d.Y(1, 0) = 2.0f;
    d.Prepare(0); // pulse currents not stored: nothing changes
    EXPECT_FLOAT_EQ(d.DY(0, 0), 6.0f);
    d.s.m_bDpaPulseCurrents = true;
    d.Prepare(0);
    EXPECT_FLOAT_EQ(d.DY(0, 0), 2.0f); // (6 - 2) / 2
    d.Prepare(3);
    EXPECT_EQ(d.Last(), 4);
    EXPECT_FLOAT_EQ(d.DY(1, 0), 1.0f);
}

TEST(PulseModes, DoubleDifferentialPulseForms)
{
    PlotDoc d(DDPA, 1);
    d.s.m_bDdpaPulseCurrents = true;
    for (int b = 0; b < 4; ++b) d.Y(b, 0) = float(1 << (2 * b)); // 1, 4, 16, 64
    const struct {
        int mode, last;
        std::vector<float> ys;
    } cases[] = {{0, 1, {-3}},     {1, 1, {-48}},         {2, 2, {-3, -48}}, {3, 1, {1}},
                 {4, 1, {4}},      {5, 2, {1, 4}},        {6, 1, {16}},      {7, 1, {64}},
                 {8, 2, {16, 64}}, {9, 4, {1, 4, 16, 64}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        d.Prepare(c.mode);
        ASSERT_EQ(d.Last(), c.last);
        for (int i = 0; i < c.last; ++i) EXPECT_FLOAT_EQ(d.dy[size_t(i)], c.ys[size_t(i)]);
    }
}

TEST(StepModes, SweepStepAllSegmentsOnOneTimeAxis)
{
    // Segment 0: sweep from 0.2 V at 0.1 V/s (points at 0.3, 0.4, 0.5 V); segment 1: step
    // with times 0.5, 1.0 s; segment 2: sweep from 0.5 V at 0.5 V/s (point at 0.0 V).
    PlotDoc d(SSF, 6);
    const float x[6] = {0.3f, 0.4f, 0.5f, 0.5f, 1.0f, 0.0f};
    for (int i = 0; i < 6; ++i) {
        d.X(0, i) = x[i];
        d.Y(0, i) = float(i);
    }
    const int32_t ends[12] = {3, 5, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6};
    std::copy(ends, ends + 12, d.s.m_anDataSegmentEnd);
    d.s.m_afDataSweepStartE[0] = 0.2f;
    d.s.m_afDataSweepRate[0] = 0.1f;
    d.s.m_afDataSweepStartE[1] = 0.5f;
    d.s.m_afDataSweepRate[1] = 0.5f;
    d.Prepare(14);
    ASSERT_EQ(d.Last(), 6);
    const double expected[6] = {1.0, 2.0, 3.0, 3.5, 4.0, 5.0};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(d.DX(0, i), expected[i], 1e-5) << i;
    d.Prepare(13); // steps only
    ASSERT_EQ(d.Last(), 2);
    EXPECT_FLOAT_EQ(d.DY(0, 1), 4.0f);
    EXPECT_FLOAT_EQ(d.DX(0, 1), 1.0f);
    d.Prepare(12); // sweeps only, own potentials
    ASSERT_EQ(d.Last(), 4);
    EXPECT_FLOAT_EQ(d.DX(0, 3), 0.0f);
    EXPECT_FLOAT_EQ(d.DY(0, 3), 5.0f);
    d.Prepare(1);
    EXPECT_EQ(d.First(), 3);
    EXPECT_EQ(d.Last(), 5);
}

TEST(StepModes, SpecialStepFunctionsCountTheirSteps)
{
    PlotDoc d(SSTEP, 10);
    d.s.m_afDataSweepRate[1] = 1.0f;
    d.s.m_afDataSweepRate[3] = 0.0f;
    d.s.m_afDataSweepRate[5] = 2.0f;
    const struct {
        int mode, first, last;
    } cases[] = {{0, 0, 10}, {1, 10, 20}, {2, 0, 0}, {3, 0, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        d.Prepare(c.mode);
        EXPECT_EQ(d.First(), c.first);
        EXPECT_EQ(d.Last(), c.last);
    }
}

TEST(StepModes, SweepStepSecondChannelAndVoltageBlock)
{
    PlotDoc d(SSF, 3);
    d.s.m_bSecondChannel = true;
    d.s.m_nDataPlotChannel = 2;
    const float x[3] = {0.3f, 0.5f, 1.0f};
    for (int i = 0; i < 3; ++i) d.X(0, i) = x[i];
    const int32_t ends[12] = {2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3};
    std::copy(ends, ends + 12, d.s.m_anDataSegmentEnd);
    d.s.m_afDataSweepStartE[0] = 0.2f;
    d.s.m_afDataSweepRate[0] = 0.1f;
    d.Prepare(5); // the mode is ignored with a second channel
    EXPECT_EQ(d.First(), 0);
    EXPECT_EQ(d.Last(), 6);
    const double t[3] = {1.0, 3.0, 4.0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(d.DX(0, i), t[i], 1e-5);
        EXPECT_NEAR(d.DX(1, i), t[i], 1e-5);
    }
    PlotDoc v(SSF, 3);
    std::copy(ends, ends + 12, v.s.m_anDataSegmentEnd);
    v.s.m_nPlotData2 = 1;
    v.X(0, 2) = 7.0f;
    v.Prepare(1); // segment 2: point 2
    EXPECT_EQ(v.First(), 5);
    EXPECT_EQ(v.Last(), 6);
    EXPECT_FLOAT_EQ(v.DX(1, 2), 7.0f);
}

TEST(PulseModes, SecondChannelsOfSquareWaveAndTriplePulse)
{
    PlotDoc d(SWV, 2);
    d.s.m_bDataSecondChannel = true;
    d.s.m_nDataPlotChannel = 1;
    d.Y(3, 1) = 8.0f;
    d.Prepare(4);
    EXPECT_FLOAT_EQ(d.DY(0, 1), 8.0f);
    EXPECT_EQ(d.Last(), 2);
    d.s.m_nDataPlotChannel = 2;
    d.Y(0, 1) = 1.0f; // channel 1's difference current, shown as it is stored
    d.Prepare(4);
    EXPECT_FLOAT_EQ(d.DY(0, 1), 1.0f);
    EXPECT_FLOAT_EQ(d.DY(1, 1), 8.0f);
    EXPECT_EQ(d.Last(), 4);
    PlotDoc t(TPA, 2);
    t.s.m_bDataSecondChannel = true;
    t.s.m_nDataPlotChannel = 1;
    t.s.m_bDataCurrentDensity = true;
    t.s.m_fElectrodeArea = 4.0f;
    t.Y(1, 0) = 2.0f;
    t.Prepare(0);
    EXPECT_EQ(t.First(), 2);
    EXPECT_FLOAT_EQ(t.DY(1, 0), 0.5f);
}

// A linear sweep 0 -> 1 V in 1 mV points whose current i = (E - e0) / 1000 crosses zero at e0.
namespace {
PlotDoc LinearSweep(double e0, int form, bool falling = false)
{
    const int n = 1001;
    PlotDoc d(LSV, n);
    d.s.m_fLowE = 0.0f;
    d.s.m_fHighE = 1.0f;
    d.s.m_fInitE = falling ? 1.0f : 0.0f;
    d.s.m_fInitPN = falling ? 0.0f : 1.0f;
    d.s.m_fSampleInterval = 0.001f;
    d.s.m_nDataPlotChannel = form;
    for (int i = 0; i < n; ++i) {
        const double e = falling ? 1.0 - 0.001 * i : 0.001 * i;
        d.X(0, i) = float(e);
        d.Y(0, i) = float((e - e0) / 1000.0);
    }
    return d;
}
} // namespace

TEST(SweepModes, LinearPolarisationWindowAroundTheZeroCurrentPotential)
{
    const struct {
        double e0;
        bool falling;
        int message;
        float zeroE;
    } cases[] = {
        {0.4003, false, 0, 0.4f}, // rounded to 1 mV
        {0.6, true, 0, 0.6f},     // a falling sweep keeps its order
        {0.99, false, 23, 0.99f}, // the window passes High E
        {0.01, false, 23, 0.01f}, // and Low E
        {2.0, false, 25, 0.0f},   // the current never reaches zero
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.e0);
        PlotDoc d = LinearSweep(c.e0, 1, c.falling);
        d.Prepare(0);
        EXPECT_EQ(d.s.m_nSweepMessage, c.message);
        EXPECT_NEAR(d.s.m_fZeroCurrentE, c.zeroE, 1e-6);
        if (c.message) {
            // The plain current over the whole sweep, the form reset.
            PlotDoc plain = LinearSweep(c.e0, 0, c.falling);
            plain.Prepare(0);
            EXPECT_EQ(d.s.m_nDataPlotChannel, 0);
            EXPECT_EQ(d.Last(), plain.Last());
            EXPECT_EQ(d.s.m_nDataPoints, 1001);
            continue;
        }
        // The 30 mV around E0 (30 or 31 points, as the float potentials fall), moved to the
        // front in the sweep's order.
        const int j = d.s.m_nDataPoints;
        ASSERT_GE(j, 30);
        ASSERT_LE(j, 31);
        EXPECT_EQ(d.First(), 0);
        EXPECT_EQ(d.Last(), j);
        for (int i = 0; i < j; ++i) ASSERT_NEAR(d.DX(0, i), c.zeroE, 0.015 + 1e-6) << i;
        const double from = c.falling ? c.zeroE + 0.015 : c.zeroE - 0.015;
        EXPECT_NEAR(d.DX(0, 0), from, 0.0011);
        EXPECT_NEAR(d.DY(0, 0), (d.DX(0, 0) - c.e0) / 1000.0, 1e-9);
    }
}

TEST(SweepModes, LinearSweepPowerFormIsCurrentTimesPotential)
{
    PlotDoc d = LinearSweep(0.5, 3);
    d.s.m_bDataCurrentDensity = true;
    d.s.m_fDataElectrodeArea = 2.0f;
    d.Prepare(0);
    EXPECT_EQ(d.s.m_nDataPlotMode, 10);
    EXPECT_EQ(d.s.m_nSweepMessage, 0);
    for (int i : {0, 250, 1000}) EXPECT_NEAR(d.DY(0, i), d.X(0, i) * d.Y(0, i) / 2.0, 1e-12) << i;
    // With a second channel the forms are those of the channels.
    PlotDoc two = LinearSweep(0.5, 3);
    two.s.m_bSecondChannel = two.s.m_bDataSecondChannel = true;
    two.Prepare(0);
    EXPECT_EQ(two.s.m_nDataPlotMode, 0);
}

TEST(SweepModes, AuxiliaryAndCrystalFormsOfCyclicSweeps)
{
    // Two sweeps 0 -> 1 -> 0 V of 4 points each at 0.25 V per point and 0.5 V/s (0.5 s per
    // point); "Segments:" 2 to 2 is [4, 8). Block 1 holds the voltage or the crystal
    // frequency, the third array the crystal resistance; f0 = 5 MHz.
    enum Y0 { Current, Charge, Freq, Res };
    enum Y1 { Stored, Mass, Res1 };
    struct Case {
        bool qcm;
        int form;
        int first, last, fileFirst;
        int layout;
        Y0 y0;
        Y1 y1;
    } cases[] = {
        {false, 0, 4, 8, 4, 0, Current, Stored},    // "Current - E"
        {false, 1, 12, 16, 12, 0, Current, Stored}, // "Voltage - E"
        {false, 2, 4, 8, 4, 3, Current, Stored},    // "Current & Voltage - E"
        {true, 0, 4, 8, 4, 0, Current, Stored},     // "Current - E"
        {true, 1, 0, 8, 4, 0, Charge, Stored},      // "Charge - E": all points for present data
        {true, 2, 12, 16, 12, 0, Current, Stored},  // "Freq - E"
        {true, 3, 12, 16, 12, 0, Current, Mass},    // "Mass - E"
        {true, 4, 4, 8, 4, 3, Current, Stored},     // "Current & Freq - E"
        {true, 5, 4, 8, 4, 3, Charge, Stored},      // "Charge & Freq - E"
        {true, 6, 4, 8, 4, 3, Current, Mass},       // "Current & Mass - E"
        {true, 7, 4, 8, 4, 3, Charge, Mass},        // "Charge & Mass - E"
        {true, 8, 4, 8, 4, 0, Res, Stored},         // "Res - E"
        {true, 9, 0, 8, 0, 3, Freq, Res1},          // "Freq & Res - E"
    };
    const double k = -181093.0 / (2.0 * 5e6 * 5e6);
    for (bool file : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (c.qcm ? "crystal" : "voltage") << " form " << c.form
                                            << (file ? " file" : " present"));
            PlotDoc d(CV, 8);
            d.s.m_bFileData = file;
            d.s.m_fSampleInterval = 0.25f;
            d.s.m_fScanRate = 0.5f;
            d.s.m_fHighE = 1.0f;
            d.s.m_fInitPN = 1.0f;
            d.s.m_fCrystalFrequency = 5e6f;
            d.s.m_nDataSegmentFrom = d.s.m_nDataSegmentTo = 2;
            d.s.m_bAuxRecording = d.s.m_bDataAuxRecording = !c.qcm;
            d.s.m_bQcmRecording = d.s.m_bDataQcmRecording = c.qcm;
            d.s.m_bHasY2 = c.qcm;
            d.s.m_nDataPlotChannel = c.form;
            for (int i = 0; i < 8; ++i) {
                d.X(0, i) = d.X(1, i) = 0.25f * float(i < 4 ? i + 1 : 7 - i);
                d.Y(0, i) = 1e-6f * float(i + 1);
                d.Y(1, i) = -10.0f * float(i + 1);
                d.y2[size_t(i)] = 100.0f + float(i);
            }
            d.Prepare(0);
            EXPECT_EQ(d.First(), file ? c.fileFirst : c.first);
            EXPECT_EQ(d.Last(), c.last);
            EXPECT_EQ(d.s.m_nPlotType, c.layout);
            for (int i = 0; i < 8; ++i) {
                SCOPED_TRACE(i);
                const double current = 1e-6 * (i + 1);
                const double charge = 0.5e-6 * (i + 1) * (i + 2) / 2.0; // sum of i dt
                const double y0 = c.y0 == Current  ? current
                                  : c.y0 == Charge ? charge
                                  : c.y0 == Freq   ? -10.0 * (i + 1)
                                                   : 100.0 + i;
                const double y1 = c.y1 == Stored ? -10.0 * (i + 1)
                                  : c.y1 == Mass ? k * -10.0 * (i + 1)
                                                 : 100.0 + i;
                EXPECT_NEAR(d.DY(0, i), y0, 1e-6 * std::fabs(y0));
                EXPECT_NEAR(d.DY(1, i), y1, 1e-6 * std::fabs(y1));
            }
        }
}

TEST(SweepModes, FileSweepWithoutSegmentsIsPlottedAsStored)
{
    for (bool file : {false, true}) {
        SCOPED_TRACE(file);
        PlotDoc d(CV, 6);
        d.s.m_bFileData = file;
        d.s.m_bNoSegments = true;
        d.s.m_bDataCurrentDensity = true;
        d.s.m_fDataElectrodeArea = 0.5f;
        for (int i = 0; i < 6; ++i) d.Y(0, i) = float(i);
        d.Prepare(0);
        EXPECT_EQ(d.First(), 0);
        EXPECT_EQ(d.Last(), 6);
        // Present data are divided by the area; a file's data keep their stored values.
        EXPECT_FLOAT_EQ(d.DY(0, 3), file ? 3.0f : 6.0f);
    }
}

TEST(SweepModes, FileDataFollowTheirOwnStepPulseAndSweepStepRules)
{
    // Cottrell form of a record of 2 steps of 2 points at 1, 4 s and 9, 16 s, current 1 A,
    // area 0.5 cm2 with current density on: a file's set plots the divided current, the
    // present data the working one.
    for (bool file : {false, true}) {
        SCOPED_TRACE(file);
        PlotDoc d(CA, 4);
        d.s.m_bFileData = file;
        d.s.m_nFirstStepPoints = 2;
        d.s.m_fDataSegments = 1.05f; // a second step only by the file's 1.001 allowance
        d.s.m_bDataCurrentDensity = true;
        d.s.m_fDataElectrodeArea = 0.5f;
        const float t[4] = {1.0f, 4.0f, 9.0f, 16.0f};
        for (int i = 0; i < 4; ++i) {
            d.X(0, i) = t[i];
            d.Y(0, i) = 1.0f;
        }
        d.Prepare(1);
        EXPECT_EQ(d.Last(), file ? 4 : 2);
        EXPECT_FLOAT_EQ(d.DX(0, 1), 0.5f); // 1 / sqrt(4)
        EXPECT_FLOAT_EQ(d.DY(0, 1), file ? 2.0f : 1.0f);
        if (file) {
            EXPECT_NEAR(d.DX(0, 2), 1.0 / std::sqrt(5.0) - 1.0 / 3.0, 1e-6);
        }
    }
    // Pulse amperometry with both samples and a second channel: the forms of a file's set
    // apply; the present data show the chosen channel.
    for (bool file : {false, true}) {
        SCOPED_TRACE(file);
        PlotDoc d(DPA, 2);
        d.s.m_bFileData = file;
        d.s.m_bDpaPulseCurrents = true;
        d.s.m_bDataSecondChannel = true;
        d.Y(0, 0) = 6.0f;
        d.Y(1, 0) = 2.0f;
        d.Prepare(0); // "Difference"
        EXPECT_FLOAT_EQ(d.DY(0, 0), file ? 4.0f : 6.0f);
    }
    // Sweep-step functions with a second channel: a file's set keeps its stored X.
    PlotDoc f(SSF, 3);
    f.s.m_bFileData = true;
    f.s.m_bSecondChannel = f.s.m_bDataSecondChannel = true;
    f.s.m_nDataPlotChannel = 2;
    const int32_t ends[12] = {2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3};
    std::copy(ends, ends + 12, f.s.m_anDataSegmentEnd);
    f.s.m_afDataSweepRate[0] = 0.1f;
    for (int i = 0; i < 3; ++i) f.X(0, i) = f.X(1, i) = 0.3f + 0.1f * float(i);
    f.Prepare(0);
    EXPECT_EQ(f.Last(), 6);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(f.DX(1, i), 0.3f + 0.1f * float(i));
}
