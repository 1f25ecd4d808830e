// The pieces the current-controlled runs share: the current range and control voltage of a
// current, the potential input's gain from the window, the limit words the instrument
// compares its readings with; and the emulated couple under current control (the Sand
// transition time).
#include "run/CRunEngine.h"
#include "run/current/CurrentControl.h"

#include "cells/CellRedox.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(SelectCurrentRange, CodeAndControlVoltageByMagnitude)
{
    struct Case {
        float amps;
        int accessory;
        int code;
        float volts;
    };
    // clang-format off
    const Case cases[] = {
        {3e-6f, 0, 6, 3.0f},       {3.26e-6f, 0, 5, 0.326f}, {-0.1f, 0, 1, -1.0f},
        {0.25f, 0, 0, 0.25f},      {0.25f, 3, 0, 0.125f},    {1e-12f, 0, 9, 1e-3f},
        {3.25e-9f, 0, 8, 0.325f}, {1e-4f, 0, 4, 1.0f},      {-2e-3f, 0, 3, -2.0f},
        // The floats 0.2 and 3.25e-9 lie above the double bounds: the next range up.
        {0.2f, 0, 0, 0.2f},        {0.19f, 0, 1, 1.9f},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amps);
        CRunEngine e;
        e.m_nAccessory = c.accessory;
        const float v = e.SelectCurrentRange(c.amps);
        EXPECT_EQ(e.m_wSensitivity, c.code);
        EXPECT_NEAR(v, c.volts, 1e-5 * std::fabs(c.volts) + 1e-7);
    }
}

TEST(PotentialGain, WindowChoosesStagesAndConverterRange)
{
    struct Case {
        float low, high;
        int gain, range, b, c;
    };
    const Case cases[] = {
        {-0.05f, 0.05f, 100, 1, 1, 1}, {-0.09f, 0.05f, 100, 1, 1, 1}, {-0.2f, 0.1f, 10, 0, 0, 1},
        {-0.5f, 0.3f, 10, 1, 0, 1},    {-1, 1, 1, 0, 0, 0},           {-3, 0, 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.low << " .. " << c.high);
        CRunEngine e;
        e.m_fLowE = c.low;
        e.m_fHighE = c.high;
        EXPECT_EQ(galv::SelectPotentialGain(e), c.gain);
        EXPECT_EQ(e.m_nAdcRange1, c.range);
        EXPECT_EQ(e.m_wGainSwitch[0], 0);
        EXPECT_EQ(e.m_wGainSwitch[1], c.b);
        EXPECT_EQ(e.m_wGainSwitch[2], c.c);
    }
}

TEST(LimitWords, AreTheReadingAtTheLimit)
{
    CRunEngine e;
    e.m_fAdcRange1 = 10;
    e.m_fSumCount = 100;
    e.m_fLowE = -0.5f;
    e.m_fHighE = 1.0f;
    galv::SetLimitWords(e, 1);
    // The input reads -E: -(-0.5) V is 32768 + 1638.4 codes, summed 100 times.
    const uint32_t low = uint32_t(e.m_wAcqOption[4]) | (uint32_t(e.m_wAcqOption[5]) << 16);
    const uint32_t high = uint32_t(e.m_wAcqOption[6]) | (uint32_t(e.m_wAcqOption[7]) << 16);
    EXPECT_EQ(low, 3440640u);
    EXPECT_EQ(high, 2949120u);
    // A reading at the limit converts back to the limit.
    EXPECT_NEAR(galv::Potential(e, low, e.m_fSumCount, 1), -0.5, 1e-6);
    // Beyond the converter's reach the word is that of 9.999 V.
    e.m_fHighE = 20;
    EXPECT_EQ(galv::LimitWord(e, e.m_fHighE, 1), uint32_t((-9.999 * 3276.8 + 32768) * 100));
}

// Sand: the surface runs out of R at tau = (n F A C sqrt(pi D))^2 / (4 i^2), and the
// potential passes E0 at tau / 4.
TEST(RedoxUnderCurrentControl, TransitionTimeFollowsSand)
{
    const RedoxOptions o; // 1 mM, 1e-5 cm2/s, 0.0707 cm2, E0 0.2 V
    for (double amps : {1e-5, 2e-5}) {
        SCOPED_TRACE(amps);
        RedoxOptions no = o;
        no.cdl = 0;
        CellRedox cell(no);
        cell.Reset(o.e0 - 0.15);
        const double k = 96485.332 * o.area * o.conc * std::sqrt(3.14159265 * o.diff);
        const double tau = k * k / (4 * amps * amps);
        const double dt = tau / 2000;
        double t = 0, quarter = -1;
        while (t < 2 * tau && cell.AdvanceCurrent(amps, dt) < 1.0) {
            t += dt;
            if (quarter < 0 && cell.Potential() >= o.e0) quarter = t;
        }
        EXPECT_NEAR(t, tau, 0.03 * tau);
        EXPECT_NEAR(quarter, tau / 4, 0.03 * tau);
    }
}

// With a double layer the potential leaves E0 by charging it; with resistance it carries
// the iR drop at once.
TEST(RedoxUnderCurrentControl, DoubleLayerAndResistance)
{
    RedoxOptions o;
    o.cdl = 1e-6;
    o.ru = 1000;
    o.restRatio = 1e-12; // R alone: nothing at -0.1 V for the couple to reduce
    CellRedox cell(o);
    const double rest = o.e0 - 0.3;
    cell.Reset(rest);
    const double e = cell.AdvanceCurrent(1e-5, 1e-4);
    // Far below E0 the couple takes almost nothing: the first 0.1 ms charges the double
    // layer by 1 mV, and the iR drop adds 10 mV.
    EXPECT_NEAR(e - rest, 0.011, 0.0005);
    EXPECT_NEAR(cell.LastCurrent(), 1e-5, 1e-9);
}

} // namespace
