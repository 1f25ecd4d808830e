// A cyclic sweep's data file keeps no potentials; reading it rebuilds them from the run's
// parameters, as the run stepped them: tens of segments of a thousand 1 mV points each at
// their own potentials, and a sweep at 2 mV a point from its first reading 1 mV past Init E.
#include "datafile/CDataFile.h"
#include "technique/TechniqueId.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

struct Sweep {
    float initE, highE, lowE, initPN, interval, firstOffset;
    int points;
    double (*expected)(int k);
};

// 0.5 V down to -0.5 V and back, 1 mV a reading: the triangle folded from k mV swept.
double Triangle(int k)
{
    const int along = k % 2000;
    return along <= 1000 ? 0.5 - 0.001 * along : -0.5 + 0.001 * (along - 1000);
}
// 0 V up to 0.5 V and down to -0.5 V, 2 mV a reading from 1 mV on.
double Odd(int k)
{
    const double up = 0.001 + 0.002 * k;
    return up <= 0.5 ? up : 1.0 - up;
}

TEST(SweepPotentials, AFileRebuildsThePotentialsTheRunTookItsReadingsAt)
{
    const Sweep sweeps[] = {
        {0.5f, 0.5f, -0.5f, 0, 0.001f, 0, 70000, Triangle},
        {0.0f, 0.5f, -0.5f, 1, 0.002f, 0.001f, 500, Odd},
    };
    for (const Sweep& s : sweeps) {
        SCOPED_TRACE(s.points);
        auto w = std::make_unique<CDataFile>(1 << 17);
        w->m_nFileId = kDataFileId;
        w->m_nTechnique = TECH_CV;
        w->m_fInitE = s.initE;
        w->m_fHighE = s.highE;
        w->m_fLowE = s.lowE;
        w->m_fInitPN = s.initPN;
        w->m_fSampleInterval = s.interval;
        w->m_fSegments = 70;
        w->m_fSpare2 = s.firstOffset;
        w->m_nPoints = s.points;
        for (int k = 0; k < s.points; ++k) w->m_pfY[k] = 1e-6f;
        const std::vector<uint8_t> bytes = w->WriteBytes();
        auto r = std::make_unique<CDataFile>(1 << 17);
        r->m_nFileId = kDataFileId;
        ASSERT_EQ(r->ReadBytes(bytes), 1);
        ASSERT_EQ(r->m_nPoints, s.points);
        int wrong = 0, first = -1;
        for (int k = 0; k < s.points; ++k)
            if (std::fabs(r->m_pfX[k] - s.expected(k)) > 1e-6) {
                if (first < 0) first = k;
                ++wrong;
            }
        EXPECT_EQ(wrong, 0) << "from point " << first << ": " << r->m_pfX[first] << " V, not "
                            << s.expected(first) << " V";
    }
}

// The first reading's offset past Init E lies in a reserved float that files of other writers
// fill as they please: it is taken only when it is a number no larger than one step, and a
// file with anything else there is drawn from Init E, never with NaN potentials or a curve
// moved by an arbitrary amount.
TEST(SweepPotentials, AnOffsetBeyondOneStepOrNoNumberIsNotTaken)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        int technique;
        float offset;
        double first; // the potential of the first reading (2 mV a step upwards)
    };
    const Case cases[] = {
        {TECH_CV, 0.001f, 0.001}, {TECH_CV, 0.002f, 0.002},  {TECH_LSV, 0.001f, 0.001},
        {TECH_CV, nan, 0.0},      {TECH_CV, inf, 0.0},       {TECH_CV, 1e30f, 0.0},
        {TECH_CV, 0.25f, 0.0},    {TECH_LSV, -0.0035f, 0.0}, {TECH_LSV, nan, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.technique << ", offset " << c.offset);
        auto w = std::make_unique<CDataFile>(1 << 12);
        w->m_nFileId = kDataFileId;
        w->m_nTechnique = c.technique;
        w->m_fInitE = 0;
        w->m_fHighE = 0.5f;
        w->m_fLowE = -0.5f;
        w->m_fInitPN = 1;
        w->m_fSampleInterval = 0.002f;
        w->m_fSegments = 1;
        w->m_fSpare2 = c.offset;
        w->m_nPoints = 20;
        for (int k = 0; k < 20; ++k) w->m_pfY[k] = 1e-6f;
        const std::vector<uint8_t> bytes = w->WriteBytes();
        auto r = std::make_unique<CDataFile>(1 << 12);
        r->m_nFileId = kDataFileId;
        ASSERT_EQ(r->ReadBytes(bytes), 1);
        ASSERT_EQ(r->m_nPoints, 20);
        int wrong = 0;
        for (int k = 0; k < 20; ++k)
            wrong += !(std::fabs(r->m_pfX[k] - (c.first + 0.002 * k)) <= 1e-6);
        EXPECT_EQ(wrong, 0) << "first potential " << r->m_pfX[0] << " V, not " << c.first;
    }
}

} // namespace
