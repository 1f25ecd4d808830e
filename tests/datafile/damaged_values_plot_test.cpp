// Values read from a damaged file (NaN, infinite, far out of range) in the fields that give the
// plot preparation its counts, periods and image bounds: every plot form is prepared without
// converting them, and each reads them as no value recorded. A sanitizer build reports a
// conversion that would still take place.
#include "view/PlotModeFixture.h"
#include "view/PlotModeTechniques.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace plottech;

namespace {

const float kDamaged[] = {std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(), 3e9f, -3e9f};

// An FT AC voltammetry record of n points, a period of 50 points as the run time.
PlotDoc FtacvRecord(int n)
{
    PlotDoc d(FTACV, n);
    d.s.m_fRunTime = 50.0f;
    d.s.m_fTotalPoints = float(n);
    d.s.m_fFrequency = 10.0f;
    d.s.m_fSegments = 1.0f;
    for (int i = 0; i < n; ++i) {
        d.X(0, i) = float(-0.2 + 0.4 * i / n);
        d.Y(0, i) = float(1e-6 * std::sin(2 * M_PI * i / 50));
    }
    return d;
}

} // namespace

TEST(DamagedFileValues, FtacvPeriodAndTotalInEveryForm)
{
    const int n = 1000;
    for (float v : kDamaged)
        for (int field = 0; field < 2; ++field)
            for (int type2 = 0; type2 <= 2; ++type2)
                for (int mode = 0; mode <= 15; ++mode) {
                    SCOPED_TRACE(testing::Message() << "value " << v << " field " << field
                                                    << " type " << type2 << " mode " << mode);
                    PlotDoc d = FtacvRecord(n);
                    (field == 0 ? d.s.m_fRunTime : d.s.m_fTotalPoints) = v;
                    d.s.m_nPlotData2 = type2;
                    d.Prepare(mode);
                    EXPECT_GE(d.First(), 0);
                    EXPECT_LE(d.Last(), PlotDoc::kLength);
                    EXPECT_LE(d.First(), std::max(d.Last(), 0));
                    // No period recorded: the averaged forms draw the data as stored.
                    if (field == 0 && type2 == 0 && mode == 2) {
                        EXPECT_EQ(d.Last(), n);
                        EXPECT_EQ(d.DY(0, 123), d.Y(0, 123));
                    }
                }
}

TEST(DamagedFileValues, CapacityStartsCathodicWithoutAnInitialPhase)
{
    const int n = 20;
    for (float v : kDamaged) {
        SCOPED_TRACE(v);
        PlotDoc d(CP, n);
        d.s.m_fInitPN = v;
        d.s.m_fCurrent = 1e-3f;
        d.s.m_fAnodicCurrent = 2e-3f;
        d.s.m_fSampleInterval = 1.0f;
        d.s.m_fLowE = -1.0f;
        d.s.m_fHighE = 1.0f;
        for (int i = 0; i < n; ++i) d.Y(0, i) = 0.5f - 0.01f * i; // far from both limits
        d.Prepare(3);
        // The cathodic current's charge counted down, 1e-3 A for 1 s a point, in mAh.
        EXPECT_NEAR(d.DX(0, n - 1), -n * 1e-3 / 3.6, 1e-9);
    }
}

TEST(DamagedFileValues, DistanceImageWithoutBoundsKeepsItsCurrents)
{
    for (int field = 0; field < 3; ++field)
        for (float v : kDamaged) {
            SCOPED_TRACE(testing::Message() << "field " << field << " value " << v);
            PlotDoc d(SECM, 0);
            d.WithImages();
            d.s.m_nImageMode = 1;
            d.s.m_fXDist = 20.0f;
            d.s.m_fYDist = 20.0f;
            d.s.m_fIncrDist = 1.0f;
            d.s.m_nPoints3 = 20;
            d.s.m_fInfiniteDistCurrent = 1.0f;
            d.s.m_fTipRadius = 1.0f;
            (field == 0 ? d.s.m_fXDist : field == 1 ? d.s.m_fYDist : d.s.m_fIncrDist) = v;
            d.image[0] = 0.5f;
            d.Prepare(0);
            // A NaN bound or an increment that leaves no whole cell: no cell is converted.
            if (field == 2 || std::isnan(v)) {
                EXPECT_EQ(d.dimage[0], 0.5f);
            }
        }
}
