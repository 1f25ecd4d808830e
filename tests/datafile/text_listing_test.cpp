// The data listing as text: number texts, the golden listing of a cyclic voltammogram with
// all four sections, the column titles, separators and data sets whose counts do not fit.
#include "TextFixtures.h"

#include "platform/LittleEndian.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

using vnk::test::FillCv;
using vnk::test::ListingBytes;

namespace {

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Fixture(const char* name)
{
    return std::string(VNK_FIXTURES_DIR) + "/datafile/" + name;
}

} // namespace

TEST(ListingNumbers, ValueFixedAndExponentForms)
{
    const struct {
        float v;
        const char* text;
    } kValues[] = {{0, "0"},
                   {0.001f, "0.001"},
                   {1000, "1000"},
                   {1000.5f, "1e+3"},
                   {0.000999f, "9.99e-4"},
                   {0.0005f, "5e-4"},
                   {0.00012345f, "1.234e-4"},
                   {1500, "1.5e+3"},
                   {2.0004f, "2"},
                   {-2.0004f, "-2"},
                   {0.0015f, "0.0015"},
                   {0.25f, "0.25"},
                   {3.14159f, "3.142"},
                   {12.345f, "12.3"},
                   {123.4f, "123"},
                   {20.04f, "20."},
                   {99.96f, "100."},
                   {0.999999f, "1."}};
    for (const auto& c : kValues) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CDataListDlg::FormatValue(c.v), c.text);
    }
    EXPECT_EQ(CDataListDlg::FormatExp(12346, 3), "1.235e+4");
    EXPECT_EQ(CDataListDlg::FormatExp(0.000012f, 2), "1.20e-5");
    EXPECT_EQ(CDataListDlg::FormatExp(0, 3), "0.000e+0");
    EXPECT_EQ(CDataListDlg::FormatExp(0.5f, 12), "5.000000000e-1");
    EXPECT_EQ(CDataListDlg::FormatFixed(1.23456f, 9), "1.234560");
    EXPECT_EQ(CDataListDlg::FormatFixed(2.5f, 0), "2");
}

TEST(Listing, CyclicVoltammogramWithAllSectionsMatchesTheGoldenTextByteForByte)
{
    CDataFile f(vnk::test::kTextDataLength);
    FillCv(f);
    CDataListDlg list;
    list.Fill(f, STextFormat{});
    list.m_strDataTitle = "Run Unsaved";
    const std::string text = ListingBytes(list);
    const std::string golden = ReadText(Fixture("cv_listing.txt"));
    if (text != golden) {
        std::ofstream(std::string(VNK_TEST_OUTPUT_DIR) + "/cv_listing.txt", std::ios::binary)
            << text;
    }
    EXPECT_EQ(text, golden);
    // The sections as a person reads them.
    EXPECT_EQ(
        text.rfind("Mar. 9, 2021   14:07:02\r\nCyclic Voltammetry\r\nFile: run unsaved\r\n", 0),
        0u);
    EXPECT_NE(text.find("Segment 1:\r\nEp = "), std::string::npos);
    EXPECT_NE(text.find("Potential/V, Current/A\r\n\r\n0.200, "), std::string::npos);
}

TEST(Listing, AllSectionsOffGiveAnEmptyFileThatReplacesTheOldOne)
{
    CDataFile f(vnk::test::kTextDataLength);
    FillCv(f);
    const std::string path = std::string(VNK_TEST_OUTPUT_DIR) + "/empty_listing.txt";
    ASSERT_TRUE(vnk::WriteFileBytes(path, {'o', 'l', 'd'}));
    STextFormat off;
    off.bMemo = off.bParameters = off.bResults = off.bNumericData = 0;
    CDataListDlg list;
    list.Fill(f, off);
    list.m_strFileName = path;
    ASSERT_EQ(list.WriteTextFile(), 1);
    EXPECT_EQ(ReadText(path), "");
}

TEST(Listing, DataOnlyGivesBarePointLinesAndSeparatorsFollowTheSetting)
{
    CDataFile f(vnk::test::kTextDataLength);
    FillCv(f);
    STextFormat fmt;
    fmt.bMemo = fmt.bParameters = fmt.bResults = 0;
    fmt.bSegmentSeparator = 1;
    fmt.nPointInterval = 3;
    fmt.bTime = 1;
    fmt.nSeparator = 3; // line feed: each value on its own line
    CDataListDlg list;
    list.Fill(f, fmt);
    const std::string text = ListingBytes(list);
    // No title, no markers; points 0, 3, 6 ...; the time column shows 1, 4, 7 ... intervals.
    EXPECT_EQ(text.substr(0, 42), "0.200\r\n1.000e-6\r\n1.000e-1\r\n0.170\r\n1.000e-6");
    EXPECT_EQ(text.find("Segment"), std::string::npos);
    CDataListDlg screen;
    screen.Fill(f, fmt);
    const std::string shown = screen.BuildListing();
    EXPECT_EQ(shown.substr(0, 28), "0.200,   1.000e-6,   1.000e-");
}

TEST(ListingTitles, TheLastConditionThatHoldsDecides)
{
    const struct {
        int technique;
        int separator;
        bool second, aux, qcm, y2, charge, time;
        int acvMode;
        const char* titles;
    } kCases[] = {
        {0, 3, false, false, false, false, false, false, 0, "Potential/V, Current/A"},
        {0, 1, false, false, false, false, true, false, 0, "Potential/V\tCurrent/A\tCharge/C"},
        {0, 0, true, false, true, false, false, true, 0,
         "Potential/V, Current/A, Frequency/Hz, Time/s"},
        {15, 0, true, true, false, false, false, false, 0, "Time/sec, Potential/V, Current/A"},
        {4, 0, false, true, false, false, true, false, 0, "Time/sec, i1/A, Voltage/V, Charge/C"},
        {9, 0, false, false, false, false, false, false, 1,
         "Potential/V, Total(i/A), In-phase(i/A), Out-of-phase(i/A), -30.0_deg(i/A)"},
        {9, 0, false, false, false, false, false, false, 5,
         "Potential/V, Total(i/A), In-phase(i/A), Out-of-phase(i/A)"},
        {24, 1, false, false, false, false, false, false, 0, "Distance/um, Current/A"},
        {17, 0, false, false, false, false, false, false, 0,
         "time/s, Z'/ohm, Z\"/ohm, Z/ohm, Phase/deg"},
        {44, 0, false, false, false, false, false, false, 0, "Potential/V, Current/A"},
        {-1, 7, true, false, false, false, false, false, 0, "Potential/V, i1/A, i2/A"},
        {40, 0, false, false, false, false, false, false, 0, "Time/s, Distance/um, Voltage/V"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.titles);
        CDataFile f(16);
        f.m_nTechnique = c.technique;
        f.m_fPhase = -30;
        f.m_nSegmentParam1 = c.acvMode;
        f.m_bDualChannel = c.second;
        f.m_bAuxRecording = c.aux;
        f.m_bQcmOn = c.qcm;
        f.m_bHasY2 = c.y2;
        STextFormat fmt;
        fmt.nSeparator = c.separator;
        fmt.bCharge = c.charge;
        fmt.bTime = c.time;
        CDataListDlg list;
        list.Fill(f, fmt);
        EXPECT_EQ(list.BuildColumnTitles(), c.titles);
    }
}

TEST(Listing, CountsThatDoNotFitTheArraysGiveNoReadOutsideThem)
{
    // A damaged data set: more points than the arrays hold, hold points and a probe curve far
    // past them, an image larger than 512, a transform longer than the data, zero intervals.
    for (int t : {0, 4, 8, 9, 14, 15, 23, 27, 29, 34, 39, 41}) {
        SCOPED_TRACE(t);
        CDataFile f(64);
        f.m_nTechnique = t;
        f.m_nPoints = 1000000;
        f.m_nExtraPoints = 1 << 30;
        f.m_bExtraCurve = 1;
        f.m_afStepTime[2] = 5;
        f.m_fSampleInterval = 0;
        f.m_fScanRate = 0;
        f.m_fIncrDist = 0.001f;
        f.m_fXDist = 1e9f;
        f.m_fYDist = 1e9f;
        f.m_nPoints2 = 100000;
        f.m_nPoints3 = 100000;
        f.m_fTotalPoints = 1e9f;
        f.m_fRunTime = 3;
        f.m_nSchemePoints = 7;
        f.m_fSegments = 1e9f;
        for (int k = 0; k < 12; ++k) f.m_anStepPoints[k] = 5 * k;
        f.m_bSourceFit = 1;
        STextFormat fmt;
        fmt.bSegmentSeparator = 1;
        fmt.bCharge = 1;
        fmt.nPointInterval = 7;
        CDataListDlg list;
        list.Fill(f, fmt);
        size_t lines = 0;
        list.m_bToScreen = 0;
        list.Write([&](const std::string&) { ++lines; });
        EXPECT_GT(lines, 0u);
    }
}

namespace {

// The results section alone of a data set.
std::string ResultsOf(const CDataFile& f)
{
    STextFormat fmt;
    fmt.bMemo = fmt.bParameters = fmt.bNumericData = 0;
    CDataListDlg list;
    list.Fill(f, fmt);
    return ListingBytes(list);
}

} // namespace

TEST(ListingResults, StepRegressionsAndElectrolysisTotals)
{
    // Double-step chronocoulometry, 50 points a step 0.02 s apart: the first step's charge
    // 1e-6 + 2e-5 sqrt(t) is Anson's line; the second step's Q - Q(te) is the line
    // 3e-7 - 1.5e-5 x against x = sqrt(te) + sqrt(t - te) - sqrt(t).
    const struct {
        float segments;
        const char* text;
    } cases[] = {
        {2.0f, "Forward:\r\nSlp = 2.000e-5\r\nInt = 1.000e-6\r\nCor = 1.00000\r\n\r\n"
               "Reverse:\r\nSlp = -1.500e-5\r\nInt = 3.000e-7\r\nCor = -1.00000\r\n\r\n"},
        {1.0f, "Forward:\r\nSlp = 2.000e-5\r\nInt = 1.000e-6\r\nCor = 1.00000\r\n\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.segments);
        CDataFile f(vnk::test::kTextDataLength);
        f.m_nTechnique = 5; // chronocoulometry
        f.m_fSegments = c.segments;
        const int m = 50;
        f.m_nSchemePoints = m;
        f.m_nPoints = 2 * m;
        f.m_nLastPoint = 2 * m;
        const double te = 0.02 * m;
        const double qe = 1e-6 + 2e-5 * std::sqrt(te);
        for (int i = 0; i < 2 * m; ++i) {
            const double t = 0.02 * (i + 1);
            f.m_pfX[i] = float(t);
            const double x = std::sqrt(te) + std::sqrt(t - te) - std::sqrt(t);
            f.m_pfY[i] = float(i < m ? 1e-6 + 2e-5 * std::sqrt(t) : qe + 3e-7 - 1.5e-5 * x);
        }
        f.m_pfY[m - 1] = float(qe);
        EXPECT_EQ(ResultsOf(f), c.text);
    }

    // Bulk electrolysis: the charge in block 0, the current in block 1; the end current, or
    // the residue current when there was a preelectrolysis.
    CDataFile be(vnk::test::kTextDataLength);
    be.m_nTechnique = 12; // bulk electrolysis
    be.m_nPoints = be.m_nLastPoint = 10;
    for (int i = 0; i < 10; ++i) {
        be.m_pfX[i] = float(i);
        be.m_pfY[i] = 1.2345e-4f * float(i + 1);      // 1.2345e-3 C at the end
        be.m_pfY[10 + i] = 6.789e-7f * float(10 - i); // 6.789e-7 A at the end
    }
    EXPECT_EQ(ResultsOf(be), "Total Q = 1.2345e-3C\r\nEnd i = 6.7890e-7A\r\n\r\n");
    be.m_fHoldTime = 10;
    be.m_fSpare1 = 3e-8f;
    EXPECT_EQ(ResultsOf(be), "Total Q = 1.2345e-3C\r\nResidue i = 3.0000e-8A\r\n\r\n");
}

namespace {

// The comma-separated cells of a line ("" for an empty cell).
std::vector<std::string> Cells(const std::string& line)
{
    std::vector<std::string> cells;
    size_t from = 0;
    while (true) {
        const size_t comma = line.find(',', from);
        std::string c =
            line.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        c.erase(0, c.find_first_not_of(' '));
        c.erase(c.find_last_not_of(' ') + 1);
        cells.push_back(c);
        if (comma == std::string::npos) return cells;
        from = comma + 1;
    }
}

// Cells against numbers; NaN stands for an empty cell.
void ExpectCells(const std::string& line, const std::vector<double>& want)
{
    SCOPED_TRACE(line);
    const std::vector<std::string> cells = Cells(line);
    ASSERT_EQ(cells.size(), want.size());
    for (size_t k = 0; k < want.size(); ++k) {
        SCOPED_TRACE(k);
        if (std::isnan(want[k])) {
            EXPECT_EQ(cells[k], "");
            continue;
        }
        ASSERT_FALSE(cells[k].empty());
        // The rates are written with four decimals.
        EXPECT_NEAR(std::atof(cells[k].c_str()), want[k], 1e-3 * std::fabs(want[k]) + 6e-5);
    }
}

} // namespace

TEST(ListingBattery, DischargeThenChargeFoundFromTheRecordedCurrent)
{
    // Chronopotentiometry with its current recorded (cathodic positive): 1 A discharge for
    // three points, 2 A charge for three, 36 s a point (0.01 Ah of 1 A a point).
    CDataFile f(vnk::test::kTextDataLength);
    f.m_nTechnique = 15;
    f.m_nPoints = f.m_nLastPoint = 6;
    f.m_bDualChannel = 1;
    f.m_fCurrent = 1.0f;
    f.m_fAnodicCurrent = 2.0f;
    f.m_fSampleInterval = 36.0f;
    f.m_fHighE = 2.0f;
    f.m_fLowE = 1.0f;
    f.m_fInitPN = 0;
    f.m_fSegments = 2;
    const float e[6] = {1.5f, 1.4f, 1.3f, 1.35f, 1.45f, 1.55f};
    const float i[6] = {1, 1, 1, -2, -2, -2};
    for (int k = 0; k < 6; ++k) {
        f.m_pfX[k] = 36.0f * float(k + 1);
        f.m_pfY[k] = e[k];
        f.m_pfY[6 + k] = i[k];
    }
    STextFormat fmt;
    fmt.bMemo = fmt.bParameters = fmt.bResults = 0;
    fmt.bCpBatteryTest = 1;
    CDataListDlg list;
    list.Fill(f, fmt);
    list.m_bCathodicPositive = 1;
    std::vector<std::string> lines;
    list.m_bToScreen = 0;
    list.Write([&](const std::string& l) { lines.push_back(l); });
    const auto at = std::find_if(lines.begin(), lines.end(),
                                 [](const std::string& l) { return l.rfind("36.000", 0) == 0; });
    ASSERT_NE(at, lines.end());
    const size_t p = size_t(at - lines.begin());
    ASSERT_GE(lines.size(), p + 16);
    const double R = 0.1 / 36; // |dV/dt| between points 0.1 V apart
    // Time, potential, step, cycle, current, Qc, Qd, Wc, Wd (Ah, Wh), dV/dt. The charge
    // starts at the point whose current turned negative; its capacities start from 0.
    // clang-format off
    const std::vector<std::vector<double>> points = {
        {36, 1.5, 1, 1, -1, 0, -0.01, 0, -0.015, 0},
        {72, 1.4, 1, 1, -1, 0, -0.02, 0, -0.029, -R},
        {108, 1.3, 1, 1, -1, 0, -0.03, 0, -0.042, -R},
        {144, 1.35, 2, 2, 2, 0.02, 0, 0.027, 0, R / 2},
        {180, 1.45, 2, 2, 2, 0.04, 0, 0.056, 0, R},
        {216, 1.55, 3, 2, -1, 0.04, -0.01, 0.056, -0.0155, R}, // the last point switches
    };
    // clang-format on
    for (size_t k = 0; k < points.size(); ++k) ExpectCells(lines[p + k], points[k]);
    const double nan = std::nan("");
    EXPECT_EQ(lines[p + 8], "Summary:");
    // One row per switch, with the step's mean dV/dt and its inverse.
    ExpectCells(lines[p + 10],
                {108, 1.35, 1, 1, -1, 0, -0.03, 0, -0.042, -0.15 / 108, -108 / 0.15});
    ExpectCells(lines[p + 11], {180, 1.55, 2, 2, 2, 0.04, 0, 0.056, 0, 0.2 / 72, 72 / 0.2});
    EXPECT_EQ(lines[p + 14], "Summary:");
    // Cycle 1 ended with the first switch: no charge, so its charge cells stay empty; cycle
    // 2 is in progress at the end.
    ExpectCells(lines[p + 16], {1, nan, -0.03, nan, nan, -0.042, nan, nan, 1.35});
    ASSERT_GE(lines.size(), p + 18);
    ExpectCells(lines[p + 17], {2, 0.04, -0.01, 4, 0.056, -0.0155, 0.056 / 0.0155, 1.55, 1.55});

    // A switch within 0.02 V of Low E is recorded at Low E.
    f.m_fLowE = 1.34f;
    CDataListDlg near;
    near.Fill(f, fmt);
    near.m_bCathodicPositive = 1;
    near.m_bToScreen = 0;
    lines.clear();
    near.Write([&](const std::string& l) { lines.push_back(l); });
    ASSERT_GE(lines.size(), p + 12);
    ExpectCells(lines[p + 10],
                {108, 1.34, 1, 1, -1, 0, -0.03, 0, -0.042, -0.16 / 108, -108 / 0.16});
}
