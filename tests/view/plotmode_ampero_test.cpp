// Plot modes of the amperometric, probe-curve, sensor, potentiometric and galvanostatic
// techniques.
#include "PlotModeFixture.h"
#include "view/PlotModeTechniques.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace plottech;

TEST(AmperometricModes, ChargeByTheRectangleRule)
{
    PlotDoc d(IT, 3);
    d.s.m_fSampleInterval = 0.1f;
    for (int i = 0; i < 3; ++i) d.Y(0, i) = float(i + 1);
    // Each point adds its own y times the interval, the first one included: 0.1, then 0.1 + 0.2,
    // then 0.3 + 0.3. A trapezoid rule would give other values.
    d.Prepare(1);
    EXPECT_NEAR(d.DY(0, 0), 0.1, 1e-6);
    EXPECT_NEAR(d.DY(0, 1), 0.3, 1e-6);
    EXPECT_NEAR(d.DY(0, 2), 0.6, 1e-6);
}

TEST(AmperometricModes, ChargeAndMassOnTwoAxes)
{
    PlotDoc d(IT, 2);
    d.s.m_bDataQcmRecording = true;
    d.s.m_fSampleInterval = 1.0f;
    d.s.m_fCrystalFrequency = 5e6f;
    d.Y(0, 0) = 1e-6f;
    d.Y(0, 1) = 2e-6f;
    d.Y(1, 1) = -20.0f;
    d.Prepare(7);
    EXPECT_NEAR(d.DY(0, 1), 3e-6, 1e-12);
    // A frequency change turns into mass with the sign reversed: a fall of 20 gives a positive
    // mass of about 7.2e-8. The divisor grows with the square of the crystal frequency.
    EXPECT_NEAR(d.DY(1, 1), -20.0 * -1.0 / (2.0 * 5e6 * 5e6 / 181093.0), 1e-12);
    EXPECT_EQ(d.s.m_nPlotType, 3);
    EXPECT_EQ(d.Last(), 2);
    // Blocks lie end to end, n points each, and Last is one past the end. Mode 7 draws both blocks
    // over the range of the first, 0 to 2, as plot type 3; mode 3 draws the second alone, 2 to 4.
    d.Prepare(3);
    EXPECT_EQ(d.First(), 2);
    EXPECT_EQ(d.Last(), 4);
}

TEST(AmperometricModes, CurrentDensityAndAuxiliaryVoltage)
{
    PlotDoc d(IT, 2);
    d.s.m_bDataCurrentDensity = true;
    d.s.m_fElectrodeArea = 0.25f;
    d.Y(0, 0) = 1.0f;
    d.Prepare(0);
    // Current over area: 1.0 / 0.25 = 4.
    EXPECT_FLOAT_EQ(d.DY(0, 0), 4.0f);
    PlotDoc a(IT, 2);
    a.s.m_bDataAuxRecording = true;
    a.Y(1, 1) = 0.7f;
    a.Prepare(2);
    EXPECT_EQ(a.s.m_nPlotType, 3);
    EXPECT_FLOAT_EQ(a.DY(1, 1), 0.7f);
}

TEST(AmperometricModes, BulkElectrolysisLogCurrent)
{
    PlotDoc d(BE, 2);
    // The current is read from block 1 and its logarithm written to block 0. The sign is dropped,
    // so -1e-3 gives -3, and a current of zero, which has no logarithm, gives -12.
    d.Y(1, 0) = -1e-3f;
    d.Y(1, 1) = 0.0f;
    d.Prepare(2);
    EXPECT_NEAR(d.DY(0, 0), -3.0, 1e-5);
    EXPECT_NEAR(d.DY(0, 1), -12.0, 1e-6);
}

TEST(ProbeCurveModes, FittedCurveIsDrawnWithTheData)
{
    PlotDoc d(PAC, 50);
    // The fitted curve takes the second block of 50, so one range from 0 to 100 covers data and
    // fit.
    d.s.m_bFitAppended = true;
    d.Prepare(0);
    EXPECT_EQ(d.First(), 0);
    EXPECT_EQ(d.Last(), 100);
    PlotDoc c(PSC, 5);
    c.s.m_nProbeMode = 4;
    c.Prepare(1);
    EXPECT_EQ(c.First(), 5);
    EXPECT_EQ(c.Last(), 10);
}

TEST(SensorModes, TwoSignalTechniquesAndSecondRun)
{
    // No points at all: the range must stay empty in the second signal's mode too.
    PlotDoc d(LVDT, 0);
    d.Prepare(1);
    EXPECT_EQ(d.Last(), 0);
    PlotDoc z(ZCCC, 4);
    z.Y(1, 2) = 9.0f;
    z.Prepare(1);
    EXPECT_EQ(z.First(), 4);
    EXPECT_FLOAT_EQ(z.DY(1, 2), 9.0f);
    PlotDoc s(SISECM, 4);
    // The second run has its own length: its range starts after the 4 points of the first and ends
    // at 4 + 3 = 7.
    s.s.m_nAuxPoints = 3;
    s.Y(1, 2) = 5.0f;
    s.Prepare(1);
    EXPECT_EQ(s.First(), 4);
    EXPECT_EQ(s.Last(), 7);
    EXPECT_FLOAT_EQ(s.DY(1, 2), 5.0f);
    PlotDoc q(QCM, 2);
    q.s.m_fCrystalFrequency = 1e7f;
    q.Y(0, 1) = -50.0f;
    q.y2[1] = 300.0f;
    q.Prepare(1);
    EXPECT_NEAR(q.DY(0, 1), -50.0 * -1.0 / (2.0 * 1e14 / 181093.0), 1e-12);
    // Mode 3 takes its second curve from y2, not from block 1 of Y, and writes it to block 1 of
    // the drawn values.
    q.Prepare(3);
    EXPECT_FLOAT_EQ(q.DY(1, 1), 300.0f);
    EXPECT_EQ(q.s.m_nPlotType, 3);
}

// ---- potentiometric ----

TEST(PotentiometricModes, DerivativesOfAPotentialRamp)
{
    PlotDoc d(CP, 100);
    d.s.m_fSampleInterval = 0.5f;
    for (int i = 0; i < 100; ++i) {
        d.X(0, i) = 0.5f * i;
        d.Y(0, i) = i < 50 ? 0.002f * i : 0.098f; // 4 mV/s, then flat
    }
    d.Prepare(1);
    // Points 20 and 90 lie far from the bend near point 50, so a slope taken over neighbouring
    // points sees a single straight stretch: 0.002 / 0.5 = 0.004, and 0 on the flat part.
    EXPECT_NEAR(d.DY(0, 20), 0.004, 1e-5);
    EXPECT_NEAR(d.DY(0, 90), 0.0, 1e-6);
    d.Prepare(2);
    // The inverse of the slope before: 1 / 0.004 = 250.
    EXPECT_NEAR(d.DY(0, 20), 250.0, 0.5);
    EXPECT_FLOAT_EQ(d.DX(0, 20), d.Y(0, 20)); // against potential
    EXPECT_GT(d.DY(0, 95), 1e5f);             // flat: 1e12 or a large |1/dE|
    for (int i = 0; i < 100; ++i) ASSERT_GE(d.DY(0, i), 0.0f);
}

TEST(PotentiometricModes, SignedAndRestartingCapacity)
{
    // Cathodic phase falling to the low limit, then anodic rising to the high limit.
    const int n = 60;
    PlotDoc d(CP, n);
    d.s.m_fInitPN = 0.0f;
    d.s.m_fLowE = -1.0f;
    d.s.m_fHighE = 1.0f;
    d.s.m_fCurrent = 1e-3f;
    d.s.m_fAnodicCurrent = 2e-3f;
    d.s.m_fSampleInterval = 1.0f;
    for (int i = 0; i < n; ++i) d.Y(0, i) = i < 30 ? 0.9f - 0.06f * i : -0.9f + 0.06f * (i - 30);
    // Charge of one cathodic point in mAh: 1e-3 A for 1 s, and 3.6 C make 1 mAh.
    const double q = 1e-3 / 3.6;
    d.Prepare(3);
    EXPECT_NEAR(d.DX(0, 0), -q, 1e-9); // -2.78e-4 mAh per cathodic point
    EXPECT_NEAR(d.DX(0, 10), -11 * q, 1e-8);
    // Cathodic points lower the sum and anodic ones raise it, so the first rise marks the change
    // of phase. The potential itself turns at point 30; points 30 to 34 still count as cathodic.
    int switchAt = -1;
    for (int i = 1; i < n; ++i)
        if (d.DX(0, i) > d.DX(0, i - 1)) {
            switchAt = i;
            break;
        }
    // Test c (dE > 0 and D(0) > Sum / 4) first holds at point 35: D(0) = 0.40 > 1.48 / 4.
    EXPECT_EQ(switchAt, 35);
    d.Prepare(4);
    // The anodic current is twice the cathodic one, hence 2 * q for a single point.
    EXPECT_NEAR(d.DX(0, switchAt), 2 * q, 1e-9); // starts again from its own charge
}

TEST(PotentiometricModes, MeasuredCurrentSignDecidesThePhase)
{
    PlotDoc d(CP, 4);
    d.s.m_bSecondChannel = true;
    d.s.g_bCathodicPositive = true;
    // 3.6 s at 1e-3 A make 1e-3 mAh, so the points run -1, -2, -1, 0 in units of 1e-3. The
    // measured sign alone sets the direction here, without any potentials.
    d.s.m_fSampleInterval = 3.6f;
    const float cur[4] = {1e-3f, 1e-3f, -1e-3f, -1e-3f};
    for (int i = 0; i < 4; ++i) d.Y(1, i) = cur[i];
    d.Prepare(3);
    EXPECT_NEAR(d.DX(0, 1), -2e-3, 1e-9);
    EXPECT_NEAR(d.DX(0, 2), -1e-3, 1e-9); // phase 1 from the first negative current
    EXPECT_NEAR(d.DX(0, 3), 0.0, 1e-9);
}

TEST(PotentiometricModes, RampPowerAndCrystalModes)
{
    PlotDoc d(CPCR, 2);
    d.s.m_fScanRate = -1e-4f;
    d.s.m_fCurrent = 0.0f;
    d.X(0, 1) = 10.0f;
    d.Y(0, 1) = 0.5f;
    d.Prepare(4);
    // The ramp starts at 0 and reaches -1e-4 * 10 = -1e-3 at 10 s, drawn as +1e-3. The power is
    // that current times 0.5 V.
    EXPECT_NEAR(d.DX(0, 1), 1e-3, 1e-9);
    EXPECT_NEAR(d.DY(0, 1), 5e-4, 1e-9);
    PlotDoc o(OCPT, 2);
    o.Y(0, 1) = 0.3f;
    o.Prepare(4); // mass without crystal data: nothing changes
    EXPECT_FLOAT_EQ(o.DY(0, 1), 0.3f);
    EXPECT_EQ(o.Last(), 2);
}

TEST(GalvanostaticModes, CapacityFromPointPhases)
{
    PlotDoc d(ICHRG, 4);
    d.s.m_fCurrent = 3.6e-3f;
    d.s.m_fAnodicCurrent = 7.2e-3f;
    d.s.m_fSampleInterval = 1.0f;
    d.s.m_nDataAuxPoints = 2;
    d.Y(1, 0) = -3.6e-3f;
    d.Y(1, 1) = 3.6e-3f;
    // One phase per point over both blocks. Phase 0 subtracts 1e-3 a point and phase 1 adds 2e-3.
    d.WithPhases({0, 0, 1, 1, 2, 3, 0, 0});
    d.Prepare(3);
    // The last two values are the 2 auxiliary points behind the 4 main ones. Their sum starts anew
    // from zero, and both add 1e-3 although their currents differ in sign.
    const double dx[6] = {-1e-3, -2e-3, 0.0, 2e-3, 1e-3, 2e-3};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(d.dx[size_t(i)], dx[i], 1e-9) << i;
    // Mode 4 counts magnitudes: the cathodic phase reaches +2e-3 rather than -2e-3.
    d.Prepare(4);
    EXPECT_NEAR(d.DX(0, 1), 2e-3, 1e-9);
    EXPECT_NEAR(d.DX(0, 2), 2e-3, 1e-9); // restarts at the anodic phase
    EXPECT_NEAR(d.DX(0, 3), 4e-3, 1e-9);
}

TEST(PotentiometricModes, RecordedCurrentCrystalAndAuxiliaryBlocks)
{
    PlotDoc d(CP, 4);
    d.s.m_bCurrentRecording = true;
    d.s.m_nAuxPoints = 2;
    d.Y(1, 1) = 3e-3f;
    d.Prepare(5);
    EXPECT_EQ(d.First(), 4);
    EXPECT_EQ(d.Last(), 6);
    EXPECT_FLOAT_EQ(d.DY(1, 1), 3e-3f);
    d.s.m_bQcmRecording = true;
    // With both settings on, block 1 counts as crystal data with all 4 points, so the range ends
    // at 8 and no longer at 4 + 2.
    d.Prepare(6); // the crystal setting wins
    EXPECT_EQ(d.Last(), 8);
    // The test sets no crystal frequency, so 8e6 must come from the preset value. The mass is only
    // about -4.2e-12, hence the tolerance of 1e-15.
    EXPECT_NEAR(d.DY(1, 1), 3e-3 * -1.0 / (2.0 * 8e6 * 8e6 / 181093.0), 1e-15);
    d.Prepare(8);
    EXPECT_EQ(d.s.m_nPlotType, 3);

    PlotDoc a(CP, 2);
    a.s.m_bAuxRecording = true;
    a.s.m_bHasY2 = true;
    a.Y(1, 0) = 0.25f;
    // Index 3 is point 1 of block 1, as each block holds 2 points.
    a.y2[3] = 99.0f;
    a.Prepare(9);
    EXPECT_EQ(a.First(), 2);
    EXPECT_FLOAT_EQ(a.DY(1, 0), 0.25f);
    EXPECT_FLOAT_EQ(a.DY(0, 1), 99.0f); // resistance of block 1 into block 0
    // Mode 10 draws the same data the other way round from mode 9: block 1 of Y goes to block 0
    // and its y2 to block 1, both over the range of the first block.
    a.Prepare(10);
    EXPECT_EQ(a.s.m_nPlotType, 3);
    EXPECT_EQ(a.Last(), 2);
    EXPECT_FLOAT_EQ(a.DY(0, 0), 0.25f);
    EXPECT_FLOAT_EQ(a.DY(1, 1), 99.0f);
}
