// AC and second-harmonic AC voltammetry on the README's couple (0.25 mM, 1 uF of double
// layer) over the serial link: the converter's highest and lowest words of a point are those
// of the current it carries, so a run whose current stays inside the full scale says nothing
// of an overflow, and one on a range the current passes says so at its points. Each staircase
// step lands on the cell as a step of the potential (no ramp across a sample that would draw
// the double layer's charge through the converter).
#include "run/CRunEngine.h"

#include "support/InstrumentFixture.h"
#include "support/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

class AcvFullScale : public vnk::test::InstrumentTest {
protected:
    void SetUp() override
    {
        StartInstrument({"--redox", "--conc", "2.5e-7", "--speed", "25"});
        vnk::test::PointRunAt(false);
    }
    // 0 -> 0.05 V in 5 mV steps (below the couple's wave at 0.2 V: the double layer alone),
    // 5 mV of sine at 100 Hz, a point every 0.1 s, on one range.
    RunResult Run(int technique, float sensitivity, int index)
    {
        RunHost host;
        return host.Run([&](CRunEngine& e) {
            vnk::test::RedoxCvParameters(e);
            e.m_nTechnique = technique;
            e.m_fInitE = 0;
            e.m_fFinalE = 0.05f;
            e.m_fIncrE = 0.005f;
            e.m_fAmplitude = 0.005f;
            e.m_fFrequency = 100;
            e.m_fPulsePeriod = 0.1f;
            e.m_bAutoSens = 0;
            e.m_bBiasDCCurrent = 0;
            e.m_fSensitivity = sensitivity;
            e.m_nSensIndex = index;
            e.m_link.OpenPort();
        });
    }
};

TEST_F(AcvFullScale, OverflowIsSaidWhereTheCurrentPassesTheFullScaleAndOnlyThere)
{
    struct Case {
        int technique; // 9 ACV, 10 SHACV
        float sensitivity;
        int index;
        bool beyond;
    };
    // The current on the converter: the double layer's 2 pi f Cdl a = 3.1 uA, inside the
    // 10 uA of 1e-6 A/V, beyond the 1 uA of 1e-7 A/V.
    const Case cases[] = {
        {9, 1e-6f, 5, false},
        {10, 1e-6f, 5, false},
        {9, 1e-7f, 6, true},
        {10, 1e-7f, 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "technique " << c.technique << ", " << c.sensitivity);
        const RunResult r = Run(c.technique, c.sensitivity, c.index);
        ASSERT_EQ(r.returned, 1);
        ASSERT_EQ(r.points, 10);
        EXPECT_EQ(bool(r.overflow), c.beyond);
        if (c.beyond) continue;
        EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
        // The curve itself is inside the range.
        const float largest = *std::max_element(r.y.begin(), r.y.begin() + r.points);
        EXPECT_GT(largest, 0.0f);
        EXPECT_LT(largest, 10 * c.sensitivity);
    }
}

} // namespace
