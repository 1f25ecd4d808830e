// The data listing as text: number texts, a cyclic voltammogram with all four sections
// against its listing worked by hand, the column titles, separators and data sets whose
// counts do not fit.
#include "TextFixtures.h"

#include "platform/LittleEndian.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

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

namespace {

// A cyclic voltammogram whose listing can be worked out by hand: 0.2 V down to -0.19 V and
// -0.2 V up to 0.19 V, 0.01 V a point, 40 points a segment, every current a whole number of
// 0.1 uA and every segment straight lines between corners at its points 6, 14 and 30.
// Segment 1 (sought: maxima) falls 10 a point to 6, rises 20 to 14, falls 10 to 30 and rises
// 5 to the end; segment 2 (minima) rises 12 to 6, falls 22 to 14, rises 14 to 30 and falls 6.
// With those slopes the peak search's first derivative (five-point window at 0.01 V)
// changes sign only where the corners put it, so each segment has one candidate, at its
// point 14, and its baseline feet fall on its points 6 and 30: the left walk, from 7 points
// before the candidate, stops at point 5, the first whose derivative has the far sign (-4
// and +5.2 units a point), and takes the point after it; the right walk stops at point 31
// (+2 and -2) and takes the point before it. The default search range of 0.5 V (25 points
// a side) reaches both feet and leaves them 24 points apart, more than two thirds of it.
constexpr int kCvUnits[80] = {
    80,   70,   60,   50,   40,  30,  20,  40,  60,  80,  100, 120, 140,  160,
    180,  170,  160,  150,  140, 130, 120, 110, 100, 90,  80,  70,  60,   50,
    40,   30,   20,   25,   30,  35,  40,  45,  50,  55,  60,  65, // segment 2 from here
    -40,  -28,  -16,  -4,   8,   20,  32,  10,  -12, -34, -56, -78, -100, -122,
    -144, -130, -116, -102, -88, -74, -60, -46, -32, -18, -4,  10,  24,   38,
    52,   66,   80,   74,   68,  62,  56,  50,  44,  38,  32,  26};

// Point i's potential in mV.
int CvMillivolts(int i) { return i < 40 ? 200 - 10 * i : -200 + 10 * (i - 40); }

void FillHandCv(CDataFile& f)
{
    f.m_nTechnique = 0;
    f.m_strTechCode = "CV";
    f.m_strTechName = "Cyclic Voltammetry";
    f.m_nYear = 2025, f.m_nMonth = 9, f.m_nDay = 30, f.m_nHour = 5, f.m_nMinute = 4,
    f.m_nSecond = 3;
    f.m_bSourceExperiment = 1;
    f.m_nDataModel = 620;
    f.m_nModelExt = 3;
    f.m_bSmoothed = 1;
    f.m_strHeader = "ferrocene";
    f.m_strNote = "1 mM";
    f.m_fInitE = 0.2f, f.m_fHighE = 0.2f, f.m_fLowE = -0.2f, f.m_fFinalE = 0.1f;
    f.m_bFinalEEnabled = 1;
    f.m_fInitPN = 0;
    f.m_fScanRate = 0.1f;
    f.m_fSegments = 2;
    f.m_fSampleInterval = 0.01f;
    f.m_fQuietTime = 2;
    f.m_fSensitivity = 1e-5f;
    f.m_nSensitivityIndex = 4;
    f.m_fRunStatus1 = 100;   // compensated resistance
    f.m_fRunStatus2 = 12.3f; // uncompensated resistance
    f.m_nPoints = 80;
    f.m_nLastPoint = 80;
    for (int i = 0; i < 80; ++i) {
        f.m_pfX[i] = float(CvMillivolts(i) / 1000.0);
        f.m_pfY[i] = float(kCvUnits[i] * 1e-7);
    }
}

// A whole number of mV in three decimals of a volt, and of 0.1 uA in four figures of an
// ampere, written out digit by digit.
std::string Volts(int mv)
{
    char s[16];
    std::snprintf(s, sizeof s, "%s%d.%03d", mv < 0 ? "-" : "", std::abs(mv) / 1000,
                  std::abs(mv) % 1000);
    return s;
}

std::string Amperes(int units)
{
    const int a = std::abs(units);
    const int exponent = a >= 100 ? -5 : a >= 10 ? -6 : -7;
    const int digits = a >= 100 ? a * 10 : a >= 10 ? a * 100 : a * 1000; // four figures
    char s[24];
    std::snprintf(s, sizeof s, "%s%d.%03de%d", units < 0 ? "-" : "", digits / 1000, digits % 1000,
                  exponent);
    return s;
}

} // namespace

TEST(Listing, CyclicVoltammogramListingIsTheOneWorkedFromItsFormats)
{
    CDataFile f(vnk::test::kTextDataLength);
    FillHandCv(f);
    STextFormat fmt;
    fmt.bSegmentSeparator = 1;
    CDataListDlg list;
    list.Fill(f, fmt);
    list.m_afPeakParam[0] = 0.5f; // the search range, V
    list.m_bCathodicPositive = 1;
    list.m_nPeakShape = 0;
    list.m_bReportPeakPotential = list.m_bReportPeakCurrent = list.m_bReportPeakArea = 1;
    list.m_bReportHalfPeak = 0;
    list.m_strDataTitle = "Run Unsaved";

    // Heights above the straight baseline between the feet (0.1 uA): segment 1's feet are
    // both at 20, its peak 180 - 20 = 160; segment 2's rise from 32 to 80 over 24 points,
    // 2 a point, so under its peak (8 points in) the baseline is 48 and the height
    // -144 - 48 = -192. Areas sum the heights of one sign times 0.01 V and divide by
    // 0.1 V/s: 20 (1 + ... + 8) + 10 (1 + ... + 15) = 1920, and -24 (1 + ... + 8)
    // - 12 (1 + ... + 15) = -2304, so 1920e-7 A x 0.1 s = 1.92e-5 C and -2.304e-5 C.
    // The half-height points (10) are 4 points from the peaks, half their 8 from the left
    // feet, which the search accepts.
    std::string expected = "Sept. 30, 2025   05:04:03\r\n"
                           "Cyclic Voltammetry\r\n"
                           "File: run unsaved\r\n"
                           "Data Source:  Experiment\r\n"
                           "Instrument Model:  VNK620C\r\n"
                           "Data Proc:  Smoothing\r\n"
                           "Header: ferrocene\r\n"
                           "Note: 1 mM\r\n"
                           "\r\n"
                           "Init E (V) = 0.2\r\n"
                           "High E (V) = 0.2\r\n"
                           "Low E (V) = -0.2\r\n"
                           "Final E (V) = 0.1\r\n"
                           "Init P/N = N\r\n"
                           "Scan Rate (V/s) = 0.1\r\n"
                           "Segment = 2\r\n"
                           "Sample Interval (V) = 0.01\r\n"
                           "Quiet Time (sec) = 2\r\n"
                           "Sensitivity (A/V) = 1e-5\r\n"
                           "Comp R (ohm) = 100.0\r\n"
                           "UC R (ohm) = 12.3\r\n"
                           "\r\n"
                           "Segment 1:\r\n"
                           "Ep = 0.060V\r\n"
                           "ip = 1.600e-5A\r\n"
                           "Ap = 1.920e-5C\r\n"
                           "\r\n"
                           "Segment 2:\r\n"
                           "Ep = -0.060V\r\n"
                           "ip = -1.920e-5A\r\n"
                           "Ap = -2.304e-5C\r\n"
                           "\r\n"
                           "Potential/V, Current/A\r\n"
                           "\r\n"
                           "Segment 1:\r\n";
    for (int i = 0; i < 80; ++i) {
        expected += Volts(CvMillivolts(i)) + ", " + Amperes(kCvUnits[i]) + "\r\n";
        if (i == 39) expected += "\r\nSegment 2:\r\n"; // (0.2 + 0.2) / 0.01 + 0.1 points
    }
    const std::string text = ListingBytes(list);
    EXPECT_EQ(text, expected);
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

    // Double-step chronoamperometry: the Cottrell lines 1e-7 + 4e-6 / sqrt(t) and, for the
    // reverse step, -2e-7 - 3e-6 x against x = 1 / sqrt(t - te) - 1 / sqrt(t).
    {
        CDataFile f(vnk::test::kTextDataLength);
        f.m_nTechnique = 4; // chronoamperometry
        f.m_fSegments = 2;
        const int m = 50;
        f.m_nSchemePoints = m;
        f.m_nPoints = f.m_nLastPoint = 2 * m;
        const double te = 0.02 * m;
        for (int i = 0; i < 2 * m; ++i) {
            const double t = 0.02 * (i + 1);
            f.m_pfX[i] = float(t);
            const double x = i < m ? 1 / std::sqrt(t) : 1 / std::sqrt(t - te) - 1 / std::sqrt(t);
            f.m_pfY[i] = float(i < m ? 1e-7 + 4e-6 * x : -2e-7 - 3e-6 * x);
        }
        EXPECT_EQ(ResultsOf(f),
                  "Forward:\r\nSlp = 4.000e-6\r\nInt = 1.000e-7\r\nCor = 1.00000\r\n\r\n"
                  "Reverse:\r\nSlp = -3.000e-6\r\nInt = -2.000e-7\r\nCor = -1.00000\r\n\r\n");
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

// Cells against numbers; NaN stands for an empty cell. absTol: what the fixed formats with
// four decimals may round away.
void ExpectCells(const std::string& line, const std::vector<double>& want, double absTol = 6e-5)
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
        EXPECT_NEAR(std::atof(cells[k].c_str()), want[k], 1e-3 * std::fabs(want[k]) + absTol);
    }
}

} // namespace

namespace {

// The battery-test listing of f, one string a line.
std::vector<std::string> BatteryLines(const CDataFile& f)
{
    STextFormat fmt;
    fmt.bMemo = fmt.bParameters = fmt.bResults = 0;
    fmt.bCpBatteryTest = 1;
    fmt.nComparePoints = 0;
    CDataListDlg list;
    list.Fill(f, fmt);
    list.m_bCathodicPositive = 1;
    list.m_bToScreen = 0;
    std::vector<std::string> lines;
    list.Write([&](const std::string& l) { lines.push_back(l); });
    return lines;
}

// Index of the first line that starts with prefix (lines.size() when none does).
size_t FirstLine(const std::vector<std::string>& lines, const std::string& prefix)
{
    const auto at = std::find_if(lines.begin(), lines.end(),
                                 [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    return size_t(at - lines.begin());
}

// Chronopotentiometry of 1 A discharge and 2 A charge, 36 s a point (0.01 Ah of 1 A a point),
// Low E 1 V, High E 2 V.
void FillBattery(CDataFile& f, const std::vector<float>& e)
{
    f.m_nTechnique = 15;
    f.m_nPoints = f.m_nLastPoint = int32_t(e.size());
    f.m_fCurrent = 1.0f;
    f.m_fAnodicCurrent = 2.0f;
    f.m_fSampleInterval = 36.0f;
    f.m_fHighE = 2.0f;
    f.m_fLowE = 1.0f;
    f.m_fInitPN = 0;
    f.m_fSegments = 2;
    for (size_t k = 0; k < e.size(); ++k) {
        f.m_pfX[k] = 36.0f * float(k + 1);
        f.m_pfY[k] = e[k];
    }
}

} // namespace

TEST(ListingBattery, DischargeThenChargeFoundFromTheRecordedCurrent)
{
    // The current recorded (cathodic positive): discharge for three points, charge for three.
    CDataFile f(vnk::test::kTextDataLength);
    FillBattery(f, {1.5f, 1.4f, 1.3f, 1.35f, 1.45f, 1.55f});
    f.m_bDualChannel = 1;
    const float i[6] = {1, 1, 1, -2, -2, -2};
    for (int k = 0; k < 6; ++k) f.m_pfY[6 + k] = i[k];
    std::vector<std::string> lines = BatteryLines(f);
    const size_t p = FirstLine(lines, "36.000");
    ASSERT_GE(lines.size(), p + 18);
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
    // One row per switch, at the potential of the line written last before it, with the
    // step's mean dV/dt (the first from the first point) and its inverse.
    ExpectCells(lines[p + 10], {108, 1.3, 1, 1, -1, 0, -0.03, 0, -0.042, -0.2 / 108, -108 / 0.2});
    ExpectCells(lines[p + 11], {180, 1.45, 2, 2, 2, 0.04, 0, 0.056, 0, 0.15 / 72, 72 / 0.15});
    EXPECT_EQ(lines[p + 14], "Summary:");
    // Cycle 1 ended with the first switch: no charge, so its charge cells stay empty; cycle
    // 2 is in progress at the end.
    ExpectCells(lines[p + 16], {1, nan, -0.03, nan, nan, -0.042, nan, nan, 1.3});
    ExpectCells(lines[p + 17], {2, 0.04, -0.01, 4, 0.056, -0.0155, 0.056 / 0.0155, 1.45, 1.55});

    // A switch within 0.02 V of Low E is recorded at Low E; 0.04 V away it is not.
    for (const float lowE : {1.31f, 1.34f}) {
        SCOPED_TRACE(lowE);
        f.m_fLowE = lowE;
        lines = BatteryLines(f);
        ASSERT_GE(lines.size(), p + 12);
        const double e = lowE == 1.31f ? 1.31 : 1.3;
        ExpectCells(lines[p + 10],
                    {108, e, 1, 1, -1, 0, -0.03, 0, -0.042, (e - 1.5) / 108, 108 / (e - 1.5)});
    }
}

TEST(ListingBattery, SwitchesFoundFromThePotentialWithAndWithoutHoldLines)
{
    // The potential falls to 1.2 V and jumps to 2 V when the current turns: the turn at point
    // 5 ends the discharge, the last point ends the charge. High E 2.5 V.
    CDataFile f(vnk::test::kTextDataLength);
    FillBattery(f, {1.6f, 1.5f, 1.4f, 1.3f, 1.2f, 2.0f, 2.1f, 2.2f});
    f.m_fHighE = 2.5f;
    const double nan = std::nan("");
    const double R = 0.1 / 36;
    // clang-format off
    const std::vector<std::vector<double>> discharge = {
        {36, 1.6, 1, 1, -1, 0, -0.01, 0, -0.016, 0},
        {72, 1.5, 1, 1, -1, 0, -0.02, 0, -0.031, -R},
        {108, 1.4, 1, 1, -1, 0, -0.03, 0, -0.045, -R},
        {144, 1.3, 1, 1, -1, 0, -0.04, 0, -0.058, -R},
        {180, 1.2, 1, 1, -1, 0, -0.05, 0, -0.070, -R},
    };
    // clang-format on
    {
        SCOPED_TRACE("no hold lines");
        const std::vector<std::string> lines = BatteryLines(f);
        const size_t p = FirstLine(lines, "36.000");
        ASSERT_GE(lines.size(), p + 19);
        for (size_t k = 0; k < discharge.size(); ++k) ExpectCells(lines[p + k], discharge[k]);
        ExpectCells(lines[p + 5], {216, 2.0, 2, 2, 2, 0.02, 0, 0.04, 0, 0.8 / 36});
        ExpectCells(lines[p + 6], {252, 2.1, 2, 2, 2, 0.04, 0, 0.082, 0, R});
        ExpectCells(lines[p + 7], {288, 2.2, 3, 2, -1, 0.04, -0.01, 0.082, -0.022, R});
        EXPECT_EQ(lines[p + 10], "Summary:");
        ExpectCells(lines[p + 12],
                    {180, 1.2, 1, 1, -1, 0, -0.05, 0, -0.070, -0.4 / 180, -180 / 0.4});
        ExpectCells(lines[p + 13], {252, 2.1, 2, 2, 2, 0.04, 0, 0.082, 0, 0.9 / 72, 72 / 0.9});
        ExpectCells(lines[p + 18], {1, nan, -0.05, nan, nan, -0.070, nan, nan, 1.2});
    }
    {
        // Two Low E hold points and one High E hold point, their currents stored after the
        // points; the switching points' own lines are missing.
        SCOPED_TRACE("hold lines");
        f.m_bExtraCurve = 1;
        f.m_afStepTime[2] = 36;
        f.m_afStepTime[3] = 72;
        f.m_pfY[8] = 0.9f;
        f.m_pfY[9] = -0.8f;
        f.m_pfY[10] = 1.7f;
        const std::vector<std::string> lines = BatteryLines(f);
        const size_t p = FirstLine(lines, "36.000");
        ASSERT_GE(lines.size(), p + 20);
        for (size_t k = 0; k < discharge.size(); ++k) ExpectCells(lines[p + k], discharge[k]);
        // clang-format off
        const std::vector<std::vector<double>> rest = {
            {216, 1.0, 1, 1, -0.9, 0, -0.059, 0, -0.079, 0},
            {252, 1.0, 1, 1, -0.8, 0, -0.067, 0, -0.087, 0},
            {288, 2.1, 2, 2, 2, 0.02, 0, 0.042, 0, R},
            {324, 2.5, 2, 2, 1.7, 0.037, 0, 0.0845, 0, 0},
        };
        // clang-format on
        for (size_t k = 0; k < rest.size(); ++k) ExpectCells(lines[p + 5 + k], rest[k]);
        EXPECT_EQ(lines[p + 11], "Summary:");
        ExpectCells(lines[p + 13],
                    {252, 1.0, 1, 1, -0.8, 0, -0.067, 0, -0.087, -0.6 / 252, -252 / 0.6});
        ExpectCells(lines[p + 14], {324, 2.5, 2, 2, 1.7, 0.037, 0, 0.0845, 0, 1.5 / 72, 72 / 1.5});
        ExpectCells(lines[p + 19], {1, nan, -0.067, nan, nan, -0.087, nan, nan, 1.0});
        ASSERT_GE(lines.size(), p + 21);
        ExpectCells(lines[p + 20], {2, 0.037, nan, nan, 0.0845, nan, nan, 2.5, 2.5});
    }
}

TEST(ListingBattery, NoSwitchLeavesBothTablesWithTheirHeadingsOnly)
{
    // A start polarity that is neither discharge nor charge: no switch test runs, no current.
    CDataFile f(vnk::test::kTextDataLength);
    FillBattery(f, {1.6f, 1.5f, 1.4f});
    f.m_fInitPN = 2;
    const std::vector<std::string> lines = BatteryLines(f);
    const size_t p = FirstLine(lines, "36.000");
    ASSERT_GE(lines.size(), p + 11);
    ExpectCells(lines[p + 2], {108, 1.4, 1, 1, 0, 0, 0, 0, 0, -0.1 / 36});
    EXPECT_EQ(lines[p + 5], "Summary:");
    EXPECT_EQ(lines[p + 6].rfind("Time/sec, Potential/V", 0), 0u);
    EXPECT_EQ(lines[p + 7], "");
    EXPECT_EQ(lines[p + 8], "");
    EXPECT_EQ(lines[p + 9], "Summary:");
    EXPECT_EQ(lines[p + 10].rfind("Cycle, Charge Capacity", 0), 0u);
    for (size_t k = p + 11; k < lines.size(); ++k)
        EXPECT_EQ(Cells(lines[k]).size(), 1u) << lines[k];
}

TEST(ListingResults, CvSegmentsAndTheSecondChannelEachGetTheirPeaks)
{
    // Three sweeps of 40 points, 0.2 V down to -0.2 V, up and down again at 0.01 V a point:
    // a peak at -0.05 V in the first, none in the second (no current), one at 0.1 V in the
    // third. The second channel holds the same currents.
    for (bool second : {false, true}) {
        SCOPED_TRACE(second);
        CDataFile f(vnk::test::kTextDataLength);
        f.m_nTechnique = 0;
        f.m_fInitE = f.m_fHighE = 0.2f;
        f.m_fLowE = -0.2f;
        f.m_fInitPN = 0;
        f.m_fSegments = 3;
        f.m_fSampleInterval = 0.01f;
        f.m_fScanRate = 0.1f;
        f.m_bDualChannel = second;
        const int n = 120;
        f.m_nPoints = f.m_nLastPoint = n;
        for (int i = 0; i < n; ++i) {
            const int s = i / 40, k = i % 40;
            const double e = s == 1 ? -0.2 + 0.01 * k : 0.2 - 0.01 * k;
            const double c = s == 0 ? -0.05 : 0.1;
            const double y = s == 1 ? 0.0 : 1e-5 * std::exp(-std::pow((e - c) / 0.03, 2));
            f.m_pfX[i] = f.m_pfX[n + i] = float(e);
            f.m_pfY[i] = f.m_pfY[n + i] = float(y);
        }
        std::vector<std::string> heads;
        std::istringstream text(ResultsOf(f));
        for (std::string l; std::getline(text, l);) {
            if (!l.empty() && l.back() == '\r') l.pop_back();
            if (l.empty() || l.rfind("Segment", 0) == 0 || l.rfind("Ep", 0) == 0 ||
                l == "Current 2:")
                heads.push_back(l);
        }
        // Segment 2 found nothing: its heading over one empty line, so a script that counts
        // or finds the headings meets every pass.
        std::vector<std::string> expected = {"Segment 1:", "Ep = -0.050V", "", "Segment 2:", "",
                                             "Segment 3:", "Ep = 0.100V",  ""};
        if (second) {
            const std::vector<std::string> again = expected;
            expected.push_back("Current 2:");
            expected.push_back("");
            expected.insert(expected.end(), again.begin(), again.end());
        }
        EXPECT_EQ(heads, expected);
    }
}

TEST(ListingData, AcVoltammetryDerivedColumn)
{
    // Two points with in-phase and out-of-phase currents (1, 1) uA and (3, -4) uA; phase
    // setting 30 degrees, 5 mV at 10 Hz.
    const double pi = 3.1415927;
    const double re[2] = {1e-6, 3e-6}, im[2] = {1e-6, -4e-6};
    const struct {
        int mode;
        std::function<double(double, double)> derived;
    } cases[] = {
        {1,
         [&](double r, double j) {
             return std::hypot(r, j) * std::cos(std::atan2(j, r) - 30 * pi / 180);
         }},
        {2, [&](double r, double j) { return -std::atan2(j, r) * 180 / pi; }},
        {3,
         [&](double r, double j) {
             return (r * r + j * j) / j / (double(0.63662f) * 0.005 * 2 * pi * 10);
         }},
        {4, [](double r, double j) { return double(0.63662f) * 0.005 / ((r * r + j * j) / r); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        CDataFile f(vnk::test::kTextDataLength);
        f.m_nTechnique = 9; // a.c. voltammetry
        f.m_nPoints = f.m_nLastPoint = 2;
        f.m_nSegmentParam1 = c.mode;
        f.m_fPhase = 30;
        f.m_fAmplitude = 0.005f;
        f.m_fFrequency = 10;
        for (int i = 0; i < 2; ++i) {
            f.m_pfX[i] = 0.1f * float(i + 1);
            f.m_pfY[i] = float(std::hypot(re[i], im[i]));
            f.m_pfY[2 + i] = float(re[i]);
            f.m_pfY[4 + i] = float(im[i]);
        }
        STextFormat fmt;
        fmt.bMemo = fmt.bParameters = fmt.bResults = 0;
        CDataListDlg list;
        list.Fill(f, fmt);
        std::vector<std::string> lines;
        list.m_bToScreen = 0;
        list.Write([&](const std::string& l) { lines.push_back(l); });
        for (int i = 0; i < 2; ++i) {
            const auto at = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
                return l.rfind(i == 0 ? "0.100," : "0.200,", 0) == 0;
            });
            ASSERT_NE(at, lines.end()) << i;
            // Potential, total, in-phase and out-of-phase currents, the derived value.
            ExpectCells(
                *at,
                {0.1 * (i + 1), std::hypot(re[i], im[i]), re[i], im[i], c.derived(re[i], im[i])},
                0.0);
        }
    }
}

TEST(ListingData, FourierSpectrumTableTakesThePlaceOfThePoints)
{
    // A spectrum of 4 bins: the magnitude, the real and imaginary parts and the phase
    // -atan2(im, re); one of 40000 bins lists the magnitude alone.
    for (int n : {4, 40000}) {
        SCOPED_TRACE(n);
        CDataFile f(3 * 40000 + 16);
        f.m_nTechnique = 0;
        f.m_bFourierSpectrum = 1;
        f.m_nPoints = f.m_nLastPoint = n;
        for (int i = 0; i < n; ++i) {
            f.m_pfX[i] = 10.0f * float(i);
            f.m_pfY[i] = 5e-6f;
            f.m_pfY[n + i] = 3e-6f;
            f.m_pfY[2 * n + i] = -4e-6f;
        }
        STextFormat fmt;
        fmt.bMemo = fmt.bParameters = fmt.bResults = 0;
        CDataListDlg list;
        list.Fill(f, fmt);
        std::vector<std::string> lines;
        list.m_bToScreen = 0;
        list.Write([&](const std::string& l) { lines.push_back(l); });
        const auto head = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.rfind("FT Components", 0) == 0;
        });
        ASSERT_NE(head, lines.end());
        const bool full = n <= 32768;
        std::vector<std::string> titles{"FT Components", "FT Coefficients"};
        if (full) titles.insert(titles.end(), {"Real", "Imaginary", "Phase"});
        EXPECT_EQ(Cells(*head), titles);
        ASSERT_GE(lines.end() - head, 2 + n);
        EXPECT_EQ(head[1], "");
        const double phase = -std::atan2(-4.0, 3.0) * 180 / 3.1415927; // 53.1 degrees
        if (full) ExpectCells(head[3], {10, 5e-6, 3e-6, -4e-6, phase}, 0.05);
        else ExpectCells(head[3], {10, 5e-6}, 0.0);
        EXPECT_EQ(lines.end() - head, 2 + n) << "nothing after the table";
    }
}

TEST(ListingResults, SquareWavePassesWriteAreasInVoltAmperes)
{
    // 81 points from -0.4 V to 0.4 V as a run stores them: the difference current (first
    // half minus second), the forward (first half) and the reverse (second half). The
    // difference current peaks at 0 V, the forward at 0.02 V, the reverse (negative) at
    // -0.02 V.
    CDataFile f(vnk::test::kTextDataLength);
    f.m_nTechnique = 8; // square wave voltammetry
    const int n = 81;
    f.m_nPoints = f.m_nLastPoint = n;
    f.m_fInitPN = 0; // the reverse pass looks for the opposite sign
    f.m_fSampleInterval = 0.01f;
    const auto g = [](double e, double c) { return std::exp(-std::pow((e - c) / 0.05, 2)); };
    for (int i = 0; i < n; ++i) {
        const double e = -0.4 + 0.01 * i;
        f.m_pfX[i] = float(e);
        f.m_pfY[i] = float(2e-6 * g(e, 0.0));
        f.m_pfY[n + i] = float(1.5e-6 * g(e, 0.02));
        f.m_pfY[2 * n + i] = float(-0.5e-6 * g(e, -0.02));
    }
    std::vector<std::string> lines;
    std::istringstream text(ResultsOf(f));
    for (std::string l; std::getline(text, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (l.rfind("ip", 0) != 0) lines.push_back(l); // the heights are the search's
    }
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(lines[0], "Difference:");
    EXPECT_EQ(lines[1], "Ep = 0.000V");
    EXPECT_EQ(lines[2].rfind("Ap = ", 0), 0u) << lines[2];
    EXPECT_EQ(lines[2].substr(lines[2].size() - 2), "VA");
    // The whole Gaussian: 2e-6 A x 0.05 V x sqrt(pi).
    EXPECT_NEAR(std::atof(lines[2].c_str() + 5), 2e-6 * 0.05 * std::sqrt(3.1415927), 2e-9);
    EXPECT_EQ(lines[4], "Forward:");
    EXPECT_EQ(lines[5], "Ep = 0.020V");
    EXPECT_EQ(lines[6].rfind("Ah = ", 0), 0u) << lines[6];
    EXPECT_EQ(lines[6].substr(lines[6].size() - 2), "VA");
    EXPECT_EQ(lines[8], "Reverse:");
    EXPECT_EQ(lines[9], "Ep = -0.020V");
}

TEST(ListingData, SimulatorHeaderAheadOfACyclicVoltammogram)
{
    CDataFile f(vnk::test::kTextDataLength);
    FillCv(f); // 0.2 V down to -0.2 V and back at 0.1 V/s, two segments, 80 points
    STextFormat fmt;
    fmt.bDigiSimFormat = 1;
    fmt.nSeparator = 1; // a tab, which the simulator's lines do not use
    CDataListDlg list;
    list.Fill(f, fmt);
    std::vector<std::string> lines;
    list.m_bToScreen = 0;
    list.Write([&](const std::string& l) { lines.push_back(l); });
    const auto head = std::find(lines.begin(), lines.end(), "source program: DIGISIM WINDOWS");
    ASSERT_NE(head, lines.end());
    ASSERT_GE(lines.end() - head, 15 + 80);
    const std::vector<std::string> expected = {"source program: DIGISIM WINDOWS",
                                               "program version: 3.05",
                                               "file type: CV",
                                               "",
                                               "experimental parameters:",
                                               "Estart (V): 0.200",
                                               "Eswitch (V): -0.200",
                                               "Eend (V): 0.200",
                                               "v (V/s): 1.000e-001",
                                               "temperature (K): 298.2",
                                               "Ru (Ohms): 0",
                                               "Cdl (F): 0",
                                               "cycles: 1",
                                               "",
                                               "experimental CV curve:",
                                               "number of E(V), I(A) couples: 80"};
    EXPECT_EQ(std::vector<std::string>(head, head + 16), expected);
    // Every point as "%.3f, %+.3e" with a three-digit exponent, no title or markers between.
    const auto points = std::find_if(
        head + 16, lines.end(), [](const std::string& l) { return l.rfind("0.200, ", 0) == 0; });
    ASSERT_NE(points, lines.end());
    char want[64];
    std::snprintf(want, sizeof want, "%.3f, %+.3e", double(f.m_pfX[0]), double(f.m_pfY[0]));
    std::string w = want; // glibc writes two exponent digits; the file has three
    ASSERT_EQ(w.substr(w.size() - 4), "e-06");
    w.insert(w.size() - 2, "0");
    EXPECT_EQ(*points, w);
    EXPECT_EQ(points - head, 16) << "nothing between the header and the points";
    EXPECT_EQ(std::count_if(points, lines.end(),
                            [](const std::string& l) { return l.find("Segment") != l.npos; }),
              0);
}

// A 6000 s i-t run at 0.4 s a point: at four significant digits 6000.0 and 6000.4 both read
// "6.000e+3". Every listed time is another and reads back as its point's within a tenth of the
// interval; a short run keeps the setting's digits.
TEST(ListingData, LongRunTimesGetTheDigitsTheirIntervalNeeds)
{
    const struct {
        int points;
        float interval;
        const char* first; // the first line's time
    } kRuns[] = {{15000, 0.4f, "4.0000e-1"}, {500, 0.01f, "1.000e-2"}};
    for (const auto& run : kRuns) {
        SCOPED_TRACE(run.points);
        CDataFile f(16384);
        f.m_nTechnique = 11;
        f.m_fSampleInterval = run.interval;
        f.m_nPoints = f.m_nLastPoint = run.points;
        for (int i = 0; i < run.points; ++i) {
            f.m_pfX[i] = float((i + 1) * double(run.interval));
            f.m_pfY[i] = 1e-6f;
        }
        STextFormat fmt;
        fmt.bMemo = fmt.bParameters = fmt.bResults = 0;
        CDataListDlg list;
        list.Fill(f, fmt);
        std::istringstream lines(ListingBytes(list));
        std::string line;
        std::vector<std::string> times;
        while (std::getline(lines, line))
            times.push_back(line.substr(0, line.find_first_of(",\r")));
        ASSERT_EQ(times.size(), size_t(run.points));
        EXPECT_EQ(times[0], run.first);
        for (int i = 1; i < run.points; ++i) {
            ASSERT_NE(times[i], times[i - 1]) << "point " << i;
            ASSERT_NEAR(std::stod(times[i]), f.m_pfX[i], 0.1 * run.interval) << times[i];
        }
    }
}
