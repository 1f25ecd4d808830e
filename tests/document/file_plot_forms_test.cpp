// The plotted forms of a data file's data set: what the overlay and parallel plots draw of a
// file, computed from the data set alone, against the values known for the synthetic data.
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "settings/SettingsGlobals.h"
#include "support/FreshSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>

namespace {

class FilePlotForms : public ::testing::Test {
protected:
    void SetUp() override
    {
        vnk::test::FreshSettings();
        g_nDataLengthSetting = 0;
        doc = std::make_unique<CRoDoc>();
    }
    // A data set as the file reader leaves it.
    void DataSet(int technique, int n, int mode)
    {
        CRoDoc& d = *doc;
        d.m_nDataTechnique = technique;
        d.m_nDataPoints = n;
        d.m_nDataPlotMode = mode;
        d.m_nPlotLayout = 1;
    }
    std::unique_ptr<CRoDoc> doc;
};

// Randles cell: Rs + (Rct || Cdl).
constexpr double kRs = 100, kRct = 1000, kCdl = 1e-6;
std::complex<double> Randles(double f)
{
    const std::complex<double> jwc(0.0, 2 * M_PI * f * kCdl);
    return kRs + kRct / (1.0 + kRct * jwc);
}

void FillRandles(CRoDoc& d, int n)
{
    for (int i = 0; i < n; ++i) {
        const double f = std::pow(10.0, 5.0 - 6.0 * i / (n - 1));
        const std::complex<double> z = Randles(f);
        d.m_pfDataX[i] = float(f);
        d.m_pfDataY[i] = float(z.real());
        d.m_pfDataX[n + i] = float(f);
        d.m_pfDataY[n + i] = float(z.imag());
    }
}

} // namespace

TEST_F(FilePlotForms, RandlesSpectrumThroughTheImpedanceForms)
{
    using Fn = double (*)(double f, std::complex<double> z);
    struct Case {
        int mode;
        int block;
        Fn x, y;
        int last;   // in blocks of n
        int layout; // 3: two curves
    };
    auto logf = [](double f, std::complex<double>) { return std::log10(f); };
    // clang-format off
    const Case cases[] = {
        {0, 0, [](double, std::complex<double> z) { return z.real(); },
         [](double, std::complex<double> z) { return -z.imag(); }, 1, 1},
        {1, 0, logf, [](double, std::complex<double> z) { return std::log10(std::abs(z)); }, 1, 3},
        {1, 1, logf, [](double, std::complex<double> z) { return -std::arg(z) * 180 / M_PI; }, 1, 3},
        {2, 0, logf, [](double, std::complex<double> z) { return std::log10(std::abs(z)); }, 1, 1},
        {3, 0, logf, [](double, std::complex<double> z) { return -std::arg(z) * 180 / M_PI; }, 1, 1},
        {5, 0, logf, [](double, std::complex<double> z) { return std::log10(std::fabs(z.imag())); }, 2, 1},
        {5, 1, logf, [](double, std::complex<double> z) { return std::log10(z.real()); }, 2, 1},
        {6, 0, logf, [](double, std::complex<double> z) { return std::log10(1 / std::abs(z)); }, 1, 1},
        {7, 0, [](double, std::complex<double> z) { return (1.0 / z).real(); },
         [](double, std::complex<double> z) { return (1.0 / z).imag(); }, 1, 1},
    };
    // clang-format on
    constexpr int n = 61;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "form " << c.mode << " block " << c.block);
        DataSet(TECH_IMP, n, c.mode);
        FillRandles(*doc, n);
        doc->PrepareFilePlotData();
        EXPECT_EQ(doc->m_nDataFirstPoint, 0);
        EXPECT_EQ(doc->m_nDataLastPoint, c.last * n);
        EXPECT_EQ(doc->m_nPlotLayout, c.layout);
        for (int i : {0, 20, 30, 45, 60}) {
            const double f = std::pow(10.0, 5.0 - 6.0 * i / (n - 1));
            const std::complex<double> z = Randles(f);
            const int k = c.block * n + i;
            const double x = c.x(f, z), y = c.y(f, z);
            EXPECT_NEAR(doc->m_pfDataX[k], x, 1e-4 * std::max(1.0, std::fabs(x)));
            EXPECT_NEAR(doc->m_pfDataY[k], y, 1e-4 * std::max(1e-6, std::fabs(y)));
        }
    }
}

TEST_F(FilePlotForms, ImpedanceAgainstTimeGivesTheSeriesCapacitance)
{
    // One measuring frequency, Z over time: series capacitance -1 / (w Z").
    constexpr int n = 20;
    constexpr double f = 10.0;
    DataSet(TECH_IMPT, n, 14);
    doc->m_fDataFrequency = float(f);
    const std::complex<double> z = Randles(f);
    for (int i = 0; i < n; ++i) {
        doc->m_pfDataX[i] = float(i + 1);
        doc->m_pfDataY[i] = float(z.real());
        doc->m_pfDataY[n + i] = float(z.imag());
    }
    doc->PrepareFilePlotData();
    const double cs = -1.0 / (2 * M_PI * f * z.imag());
    EXPECT_NEAR(doc->m_pfDataY[5], cs, 1e-4 * cs);
    EXPECT_FLOAT_EQ(doc->m_pfDataX[5], 6.0f); // the time axis stays
}

TEST_F(FilePlotForms, CottrellAndAnsonFormsOfStepDataAreStraightLines)
{
    // i = K / sqrt(t) and Q = 2 K sqrt(t): slope K against 1/sqrt(t), 2 K against sqrt(t).
    constexpr int n = 100;
    constexpr double K = 3e-6;
    for (int technique : {int(TECH_CA), int(TECH_CC)}) {
        SCOPED_TRACE(technique);
        DataSet(technique, n, 1);
        doc->m_nDataFirstStepPoints = n;
        doc->m_fDataSegments = 1;
        for (int i = 0; i < n; ++i) {
            const double t = 0.01 * (i + 1);
            doc->m_pfDataX[i] = float(t);
            doc->m_pfDataY[i] =
                float(technique == TECH_CA ? K / std::sqrt(t) : 2 * K * std::sqrt(t));
        }
        doc->PrepareFilePlotData();
        EXPECT_EQ(doc->m_nDataLastPoint, n);
        const double slope = technique == TECH_CA ? K : 2 * K;
        for (int i : {0, 40, 99}) {
            const double t = 0.01 * (i + 1);
            EXPECT_NEAR(doc->m_pfDataX[i], technique == TECH_CA ? 1 / std::sqrt(t) : std::sqrt(t),
                        1e-5);
            EXPECT_NEAR(doc->m_pfDataY[i] / doc->m_pfDataX[i], slope, slope * 1e-5);
        }
    }
}

TEST_F(FilePlotForms, DerivativeOfAChronopotentiogram)
{
    // E = 0.1 + 0.5 t: dE/dt is 0.5 V/s wherever the derivative is taken.
    constexpr int n = 200;
    constexpr float dt = 0.05f;
    DataSet(TECH_CP, n, 1);
    doc->m_fDataSampleInterval = dt;
    for (int i = 0; i < n; ++i) {
        const double t = dt * (i + 1);
        doc->m_pfDataX[i] = float(t);
        doc->m_pfDataY[i] = float(0.1 + 0.5 * t);
    }
    doc->PrepareFilePlotData();
    EXPECT_EQ(doc->m_nDataLastPoint, n);
    for (int i : {20, 100, 180}) EXPECT_NEAR(doc->m_pfDataY[i], 0.5, 1e-3) << i;
}

TEST_F(FilePlotForms, SweepSegmentsAndTheReversedSweep)
{
    // From 0 V up to 0.5 V, down to -0.5 V, at 0.01 V per point: segment 1 has 50 points,
    // each further segment 100.
    constexpr int n = 250;
    DataSet(TECH_CV, n, 0);
    CRoDoc& d = *doc;
    d.m_fDataInitE = 0, d.m_fDataHighE = 0.5f, d.m_fDataLowE = -0.5f, d.m_fDataInitPN = 1;
    d.m_fDataSampleInterval = 0.01f;
    d.m_fDataScanRate = 0.1f;
    d.m_nDataSegmentFrom = 2, d.m_nDataSegmentTo = 2;
    d.PrepareFilePlotData();
    EXPECT_EQ(d.m_nDataFirstPoint, 50);
    EXPECT_EQ(d.m_nDataLastPoint, 150);

    // Reversed by hand: no regular segments, every point plotted.
    d.m_bDataScanReversed = 1;
    d.PrepareFilePlotData();
    EXPECT_EQ(d.m_nDataFirstPoint, 0);
    EXPECT_EQ(d.m_nDataLastPoint, n);

    // The same for the present data of a run reversed by hand.
    d.m_nTechnique = TECH_CV;
    d.m_nPoints = n;
    d.m_fInitE = 0, d.m_fHighE = 0.5f, d.m_fLowE = -0.5f, d.m_fInitPN = 1;
    d.m_fSampleInterval = 0.01f;
    d.m_fScanRate = 0.1f;
    d.m_nSegmentFrom = 2, d.m_nSegmentTo = 2;
    d.m_bScanReversed = 0;
    d.CopySetupToData();
    d.PreparePlotData();
    EXPECT_EQ(d.m_nDataLastPoint - d.m_nDataFirstPoint, 100);
    d.m_bScanReversed = 1;
    d.CopySetupToData();
    d.PreparePlotData();
    EXPECT_EQ(d.m_nDataFirstPoint, 0);
    EXPECT_EQ(d.m_nDataLastPoint, n);
}

TEST_F(FilePlotForms, BlocksPastTheArraysAreNotRead)
{
    // A damaged count: four blocks of n would run past the arrays.
    const int n = doc->m_nArrayLength / 2;
    DataSet(TECH_SWV, n, 3);
    doc->PrepareFilePlotData();
    EXPECT_LE(doc->m_nDataLastPoint, doc->m_nArrayLength);
    EXPECT_GE(doc->m_nDataFirstPoint, 0);
}

TEST_F(FilePlotForms, FtacvHarmonicsOfAFileHaveTheirKnownAmplitudes)
{
    // A DC ramp with a sine of p points per period (1 uA) and its second harmonic (0.3 uA).
    constexpr int n = 4096, p = 64;
    auto record = [this](int mode) {
        DataSet(TECH_FTACV, n, mode);
        CRoDoc& d = *doc;
        d.m_fDataRunTime = float(p);
        d.m_fDataTotalPoints = float(n);
        d.m_fDataFrequency = 10.0f;
        d.m_fDataSegments = 1.0f;
        for (int i = 0; i < n; ++i) {
            const double ph = 2 * M_PI * i / p;
            d.m_pfDataX[i] = float(-0.2 + 0.4 * i / n);
            d.m_pfDataY[i] =
                float(1e-6 + 2e-6 * i / n + 1e-6 * std::sin(ph) + 3e-7 * std::sin(2 * ph + 0.3));
        }
        d.PrepareFilePlotData();
    };
    record(3); // 1st harmonic
    EXPECT_EQ(doc->m_nDataLastPoint, n);
    float peak = 0;
    for (int i = n / 4; i < 3 * n / 4; ++i) peak = std::max(peak, std::fabs(doc->m_pfDataY[i]));
    EXPECT_NEAR(peak, 1e-6, 5e-8);
    record(6); // 2nd harmonic envelope: mean |deviation| over windows of 32 points
    EXPECT_EQ(doc->m_nDataLastPoint, n / 32);
    EXPECT_NEAR(doc->m_pfDataY[60], 3e-7 * 2 / M_PI, 2e-8);
    record(2); // DCV: the mean of each period
    EXPECT_EQ(doc->m_nDataLastPoint, n / p);
    EXPECT_NEAR(doc->m_pfDataY[30], 1e-6 + 2e-6 * (30 * p + 31.5) / n, 2e-9);
    // A record without its period length keeps the plain range.
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        record(mode);
        doc->m_fDataRunTime = 0;
        for (int i = 0; i < n; ++i) doc->m_pfDataY[i] = float(i);
        doc->PrepareFilePlotData();
        EXPECT_EQ(doc->m_nDataLastPoint, n);
        EXPECT_EQ(doc->m_pfDataY[7], 7.0f);
    }
}
