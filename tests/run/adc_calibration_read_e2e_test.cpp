// The converter calibration a run reads from vnk-instrument over a damaged line: a reply lost,
// turned to noise or followed by noise is asked again, and a run whose calibration could not
// be read is refused with the reason, never run with currents that pass for calibrated ones;
// a potential-range scale the record holds outside 0.5 to 1.5 is used as 1 and named.
#include "run/CHardwareTestDlg.h"
#include "run/CRunEngine.h"

#include "link/CSerialLink.h"
#include "link/InstrumentProtocol.h"
#include "run/AdcCalibration.h"
#include "run/RunErrors.h"
#include "stage/CStageSender.h"
#include "support/InstrumentFixture.h"
#include "support/RunHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

class CalibrationRead : public vnk::test::InstrumentTest {
protected:
    // A CV on the 10 kOhm resistor, 0 -> 0.5 -> 0 V at 1 V/s, a point each 10 mV: 100
    // currents. The calibration is not loaded before it.
    RunResult RunCv()
    {
        vnk::test::PointRunAt(true);
        RunHost host;
        return host.Run([](CRunEngine& e) {
            vnk::test::RedoxCvParameters(e);
            e.m_fHighE = 0.5f;
            e.m_fLowE = 0;
            e.m_fScanRate = 1;
            e.m_fSampleInterval2 = 0.01f;
            e.m_fSegments = e.m_fCycles = 2;
            e.m_link.OpenPort();
        });
    }
};

TEST_F(CalibrationRead, ADamagedReadIsAskedAgainOrRefusesTheRun)
{
    StartInstrument({"--resistor", "10000", "--speed", "20", "--baud", "115200"});
    const RunResult clean = RunCv();
    ASSERT_EQ(clean.returned, 1);
    ASSERT_GE(clean.points, 100);
    ASSERT_TRUE(boxes.Texts().empty()) << boxes.Texts()[0];
    // One converter code of the current channel at 1e-5 A/V: 10 V / 32768 of it.
    const double code = 10.0 / 32768 * 1e-5;
    int refused = 0, calibrated = 0;
    for (const char* seed : {"1", "2", "3", "4", "5", "6"}) {
        SCOPED_TRACE(seed);
        instrument.reset();
        StartInstrument({"--resistor", "10000", "--speed", "20", "--baud", "115200",
                         "--garble-code", "112", "--seed", seed});
        boxes.Clear();
        const RunResult r = RunCv();
        if (r.returned == 1) {
            ++calibrated;
            EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts()[0];
            ASSERT_EQ(r.points, clean.points);
            int differing = 0;
            for (int i = 0; i < r.points; ++i)
                if (std::fabs(r.y[i] - clean.y[i]) > code / 2) ++differing;
            EXPECT_EQ(differing, 0) << "currents that differ from the clean line's";
        } else {
            ++refused;
            EXPECT_EQ(r.points, 0);
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kCalibrationUnreadText});
            // Nothing of the damaged read stays: the next run reads the record again.
            EXPECT_EQ(g_fAdcOffset[0], 0.0f);
        }
    }
    // Both ends come on these seeds: a read that got the record, and one that did not twice.
    EXPECT_GT(calibrated, 0);
    EXPECT_GT(refused, 0);
}

// Sum of the 50000 calibration samples of a reading `codes` away from mid-scale.
uint32_t Sum(long codes) { return 50000u * uint32_t(32768 + codes); }
void Put(std::vector<uint8_t>& rec, uint32_t v)
{
    for (int i = 0; i < 4; ++i) rec.push_back(uint8_t(v >> (8 * i)));
}

TEST_F(CalibrationRead, ARangeScaleOutsideItsLimitsIsUsedAsOneAndNamed)
{
    StartInstrument({"--speed", "20", "--baud", "115200"});
    vnk::test::PointRunAt(true);
    // A record with no offsets, full scales of 9 V and 2.4 V read exactly (29491 and 31457
    // codes), the CC test 4 V apart, and each range's pair of readings +-k times half its span
    // apart on the 10 V scale: range 2 at k = 1.81, range 4 at k = 0.4, ranges 3 and 5 at 1.
    const double fs1Gain = 29491 * 10.0 / 32768 / 9;
    const double span[4] = {1.3, 1.984, 9.92, 1.984}, k[4] = {1.81, 1, 0.4, 1};
    long codes[4];
    for (int r = 0; r < 4; ++r) codes[r] = std::lround(k[r] * span[r] / 2 * fs1Gain * 32768 / 10);
    std::vector<uint8_t> rec;
    for (int i = 0; i < 4; ++i) Put(rec, Sum(0));
    for (long c : {-29491L, -31457L, -29491L, -31457L}) Put(rec, Sum(c));
    Put(rec, 40960);
    Put(rec, 24576);
    for (long c : codes) {
        Put(rec, Sum(-c));
        Put(rec, Sum(c));
    }
    ASSERT_EQ(rec.size(), 72u);
    CSerialLink link;
    ASSERT_TRUE(link.OpenPort());
    CStageSender sender(link);
    ASSERT_EQ(sender.WriteMemory(vnk::protocol::kModelClosedLoopProbe, 0, rec), 0);
    boxes.Clear();

    CHardwareTestDlg test;
    test.m_nModel = vnk::protocol::kModelClosedLoopProbe;
    test.ReadAdcCalibration();
    EXPECT_EQ(test.m_bCalibrationRead, 1);
    // Each scale as the record gives it: |second - first| / D, the readings divided by the
    // 10 V scale of channel 1.
    double scale[4];
    for (int r = 0; r < 4; ++r) scale[r] = 2 * codes[r] * 10.0 / 32768 / fs1Gain / span[r];
    EXPECT_EQ(g_afRangeCal[0], 1.0f) << scale[0];
    EXPECT_NEAR(g_afRangeCal[1], scale[1], 1e-4);
    EXPECT_EQ(g_afRangeCal[2], 1.0f) << scale[2];
    EXPECT_NEAR(g_afRangeCal[3], scale[3], 1e-4);
    char named[200];
    std::snprintf(named, sizeof named,
                  "potential range 2 has the scale %.4f, potential range 4 has the scale %.4f",
                  scale[0], scale[2]);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_NE(boxes.Texts()[0].find(named), std::string::npos) << boxes.Texts()[0];
    EXPECT_TRUE(boxes.Requests()[0].modeless);
}

} // namespace
