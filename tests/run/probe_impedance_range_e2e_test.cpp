// The current-range search of the first impedance measurement of the probe scan curve and of
// the SECM image, each by its own table, against vnk-instrument's probe 5 um above an
// insulator (100 kohm of solution under the tip and 1 nF in series): the range indexes the
// quick checks try, the filter words sent before each check and before the record, and the
// conversions summed per sample of the records that follow.
#include "ProbeInstrumentFixture.h"
#include "run/CRunEngine.h"

#include "link/InstrumentProtocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// What the trace shows of the first measurement.
struct RangeSearch {
    std::vector<int> indexes;              // the range index of each quick check
    std::vector<std::vector<int>> filters; // the filter words sent before each check
    std::vector<int> recordFilter;         // the filter words before the first record
    std::vector<int> averages;             // conversions per sample of every record
};

// The range index packed into the input configuration (range code plus its x10 stages).
int IndexOfInputConfig(int w)
{
    return (w & 15) + ((w >> 4) & 1) + ((w >> 5) & 1) + ((w >> 6) & 1);
}

// The filter words SetFilters(6, gain shift n from the range code, s) gives, the shift
// limited to 0 .. 6.
std::vector<int> FilterWords(int n, int rangeCode, int s)
{
    return {6, std::clamp(n + 5 - rangeCode, 0, 6), s};
}

class ProbeRangeSearch : public ProbeInstrumentFixture {
protected:
    RangeSearch Run(bool image, float frequency)
    {
        Start("insulator");
        g_fPiezoX = g_fPiezoY = g_fPiezoZ = 42.5f;
        RunHost host;
        const RunResult r = host.Run([&](CRunEngine& e) {
            e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
            e.m_nTechnique = image ? 23 : 25;
            e.m_nScanMode = 3;
            e.m_nScanDirection = 0;
            e.m_fSensitivity = e.m_fSensitivity2 = 1e-9f;
            e.m_nSensIndex = e.m_nSensIndex2 = 8;
            e.m_bAutoSens = 1;
            e.m_fProbeE = 0.2f;
            e.m_fQuietTime = 0;
            e.m_fFrequency = frequency;
            e.m_fAmplitude = 0.01f;
            e.m_fIncrTime = 3; // the image's pixels of band D sum trunc(3 / 2 + 0.5) = 2
            e.m_fIncrDist = 2;
            e.m_fXDistance = 4;
            e.m_fYDistance = 4;
            e.m_nPositioner = 0;
            for (float& range : e.m_afPiezoRange) range = 85;
            e.m_link.OpenPort();
        });
        EXPECT_EQ(r.returned, 1);
        EXPECT_TRUE(boxes.Texts().empty()) << (boxes.Texts().empty() ? "" : boxes.Texts()[0]);
        RangeSearch found;
        int inputConfig = 0;
        std::vector<int> filters;
        for (const vnk::test::TraceEntry& t : Frames()) {
            const int code = t.Int("code");
            const std::vector<int> w = t.Words();
            if (code == kCmdInputConfig) inputConfig = w.at(0);
            if (code == kCmdFilters) filters = w;
            if (code != kCmdSamplingScheme && code != kCmdTimerRecord) continue;
            const bool record = w.at(code == kCmdSamplingScheme ? 12 : 8) != 0;
            if (record) {
                if (found.averages.empty()) found.recordFilter = filters;
                found.averages.push_back(w.at(code == kCmdSamplingScheme ? 13 : 9));
            } else if (found.averages.empty()) {
                found.indexes.push_back(IndexOfInputConfig(inputConfig));
                // Shift expected from the range code in force at the check.
                found.filters.push_back(filters);
                found.filters.back().push_back(inputConfig & 15);
            }
        }
        return found;
    }
};

TEST_F(ProbeRangeSearch, EachRunSearchesByItsOwnTable)
{
    // The signal at L = 1: 0.01 V rms over 100 kohm of solution and the tip's 1 nF. The checks
    // climb from index 4 until the swing fills the range or the first measurement's top.
    struct Case {
        const char* name;
        bool image;
        float typed;
        std::vector<int> indexes;
        int quickShift, quickSignal; // SetFilters(6, shift, signal) before each check
        int recordShift, recordSignal;
        int pixelAverage;
    };
    const Case cases[] = {
        // 50 kHz, band B: the scan curve's first measurement tops at 5, the image's at 6,
        // where 0.141 V passes the image's 1.245 V / 12.
        {"scan curve, band B", false, 50000, {4, 5}, -3, 0, -3, 0, 63},
        {"image, band B", true, 50000, {4, 5, 6}, -2, 0, -3, 0, 63},
        // 10 kHz, band C: the scan curve climbs to 7 (1.40 V passes 4.0 V / 12), the image
        // stops at its top, 6.
        {"scan curve, band C", false, 10000, {4, 5, 6, 7}, -1, 0, -1, 0, 63},
        {"image, band C", true, 10000, {4, 5, 6}, -1, 1, -1, 0, 63},
        // 500 Hz, band D: both reach 7 (0.42 V passes 4.0 V / 12); the image's pixels sum
        // half the sample interval's seconds, rounded.
        {"scan curve, band D", false, 500, {4, 5, 6, 7}, 1, 2, 1, 2, 1},
        {"image, band D", true, 500, {4, 5, 6, 7}, 1, 2, 1, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RangeSearch s = Run(c.image, c.typed);
        EXPECT_EQ(s.indexes, c.indexes);
        for (const std::vector<int>& f : s.filters) {
            ASSERT_EQ(f.size(), 4u);
            EXPECT_EQ(std::vector<int>(f.begin(), f.begin() + 3),
                      FilterWords(c.quickShift, f[3], c.quickSignal));
        }
        ASSERT_FALSE(s.indexes.empty());
        ASSERT_EQ(s.recordFilter.size(), 3u);
        // The record follows the last check in its range.
        const int lastCode = s.filters.back()[3];
        EXPECT_EQ(s.recordFilter, FilterWords(c.recordShift, lastCode, c.recordSignal));
        ASSERT_GE(s.averages.size(), 2u);
        EXPECT_EQ(s.averages[0], c.typed > 1000 ? 63 : 1); // the first measurement
        for (size_t k = 1; k < s.averages.size(); ++k) EXPECT_EQ(s.averages[k], c.pixelAverage);
        TearDown();
        instrument.reset();
        boxes.Clear();
    }
}

} // namespace
