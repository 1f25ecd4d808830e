// Text import: the listing's own files read back per technique family, the older layout with
// its units and two-digit years, and files that must be refused with a message.
#include "TextFixtures.h"

#include "support/PromptRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using vnk::test::Bytes;
using vnk::test::FillCv;
using vnk::test::kTextDataLength;
using vnk::test::ListingBytes;
using vnk::test::PromptRecorder;

namespace {

// The technique title line the document's registry would give the data.
const char* Title(int technique)
{
    // A number without its own case, 0 included, gets the cyclic voltammetry title, so such
    // techniques can't be told apart by title in the text.
    switch (technique) {
    case 1: return "Linear Sweep Voltammetry";
    case 4: return "Chronoamperometry";
    case 5: return "Chronocoulometry";
    case 6: return "Differential Pulse Voltammetry";
    case 8: return "Square Wave Voltammetry";
    case 11: return "Amperometric i-t Curve";
    case 14: return "A.C. Impedance";
    case 15: return "Chronopotentiometry";
    case 17: return "Impedance - Time";
    case 23: return "Scanning Electrochemical Microscope";
    case 27: return "Sweep-Step Functions";
    default: return "Cyclic Voltammetry";
    }
}

// Writes the data set's listing as one string. The title goes into f before Fill takes it, which
// is why f is not const; fmt defaults to the standard settings.
std::string List(CDataFile& f, STextFormat fmt = {})
{
    f.m_strTechName = Title(f.m_nTechnique);
    CDataListDlg list;
    list.Fill(f, fmt);
    list.m_strDataTitle = "round.txt";
    return ListingBytes(list);
}

// Message boxes are switched off, so a refusal shows only as a return of 0 instead of 1. Tests
// that check the message text call ImportTextBytes themselves with a PromptRecorder in place.
int Import(CDataFile& in, const std::string& text)
{
    in.m_bShowMessages = false;
    return in.ImportTextBytes(Bytes(text));
}

// Relative agreement within the written precision (4 significant figures by default).
void ExpectClose(float got, float want, const char* what, int i)
{
    // Rounding to four figures moves a value by at most half a unit in the fourth, 5e-4 of it at
    // worst (1.0005 against 1.000), so 6e-4 leaves a little room. The 1e-15 floor keeps the test
    // usable when want is 0, as the first point of Ramp's first block is.
    EXPECT_NEAR(got, want, 6e-4 * std::fabs(double(want)) + 1e-15) << what << " " << i;
}

// One round trip: make fills a fresh data set, and the two numbers say how much of it to compare
// and how. A nonzero xDecimals selects an absolute tolerance for X, 0 the relative one of
// ExpectClose.
struct SFamily {
    const char* name;
    std::function<void(CDataFile&)> make;
    int curves;    // Y blocks to compare
    int xDecimals; // decimals of the X column (0: exponent form)
};

// Fills the curves one after another, curve c from index c * n, each with the same X values. The
// arrays must hold n * curves floats. Parameters other than the date and the counts are left to
// the caller.
void Ramp(CDataFile& f, int n, int curves, double x0, double dx)
{
    // Gives the listing's opening line a real date. A data set built without Ramp has to set its
    // own, as the SECM one below does.
    f.m_nYear = 2026, f.m_nMonth = 9, f.m_nDay = 30, f.m_nHour = 23;
    f.m_nPoints = n;
    f.m_nLastPoint = n;
    for (int c = 0; c < curves; ++c)
        for (int i = 0; i < n; ++i) {
            f.m_pfX[c * n + i] = float(x0 + dx * i);
            // Amplitude, phase and offset all depend on c, so a block read into the wrong place
            // doesn't match: point 0 is 0 in block 0, but 2e-6 * sin(1) + 2e-7 = 1.883e-6 in block
            // 1.
            f.m_pfY[c * n + i] = float((c + 1) * 1e-6 * std::sin(0.3 * i + c) + 2e-7 * c);
        }
}

} // namespace

TEST(TextImport, EveryTechniqueFamilyRoundTripsPointsAndParameters)
{
    // clang-format off
    const SFamily kFamilies[] = {
        {"CV", [](CDataFile& f) { FillCv(f); }, 1, 3},
        {"LSV", [](CDataFile& f) {
             // The 50 rows stop at -0.251 V, far short of Final E. The full range would give 0.7 /
             // 0.001 = 700 points, so the count compared below has to come from the rows and not
             // from the parameters.
             f.m_nTechnique = 1; f.m_fInitE = -0.3f; f.m_fFinalE = 0.4f; f.m_fScanRate = 0.05f;
             f.m_fSampleInterval = 0.001f; Ramp(f, 50, 1, -0.3, 0.001); }, 1, 3},
        {"CA", [](CDataFile& f) {
             f.m_nTechnique = 4; f.m_fInitE = 0.1f; f.m_fHighE = 0.5f; f.m_fLowE = 0.1f;
             // Two steps of 0.25 s at 0.005 s a sample give 50 points each: 100 in all, with
             // m_nSchemePoints holding the count of one step. X starts at one interval, not at 0.
             f.m_fSegments = 2; f.m_fPulseWidth = 0.25f; f.m_fSampleInterval = 0.005f;
             Ramp(f, 100, 1, 0.005, 0.005); f.m_nSchemePoints = 50; }, 1, 0},
        {"CC", [](CDataFile& f) {
             f.m_nTechnique = 5; f.m_fInitE = 0.1f; f.m_fFinalE = 0.5f; f.m_fSegments = 1;
             f.m_fSampleInterval = 0.002f; Ramp(f, 60, 1, 0.002, 0.002); f.m_nSchemePoints = 60; }, 1, 0},
        {"DPV", [](CDataFile& f) {
             // Final E lies below Init E, so the X step passed to Ramp is negative although
             // m_fIncrE is positive.
             f.m_nTechnique = 6; f.m_fInitE = 0.5f; f.m_fFinalE = -0.1f; f.m_fIncrE = 0.004f;
             f.m_fAmplitude = 0.05f; f.m_fPulseWidth = 0.05f; f.m_fPulsePeriod = 0.5f;
             Ramp(f, 40, 1, 0.5, -0.004); }, 1, 3},
        {"SWV", [](CDataFile& f) {
             f.m_nTechnique = 8; f.m_fInitE = -0.2f; f.m_fFinalE = 0.3f; f.m_fIncrE = 0.004f;
             // Three Y blocks of 30 points: the difference, forward and reverse currents, so 90
             // floats of Y are used.
             f.m_fAmplitude = 0.025f; f.m_fFrequency = 15; Ramp(f, 30, 3, -0.2, 0.004); }, 3, 3},
        {"i-t", [](CDataFile& f) {
             f.m_nTechnique = 11; f.m_fInitE = 0.3f; f.m_fSampleInterval = 0.1f; f.m_fRunTime = 5;
             Ramp(f, 50, 1, 0.1, 0.1); }, 1, 0},
        {"IMPT", [](CDataFile& f) {
             f.m_nTechnique = 17; f.m_fInitE = 0.2f; f.m_fAmplitude = 0.005f; f.m_fFrequency = 1000;
             Ramp(f, 20, 2, 1, 1); }, 2, 0},
    };
    // clang-format on
    for (const SFamily& fam : kFamilies) {
        SCOPED_TRACE(fam.name);
        CDataFile out(kTextDataLength);
        fam.make(out);
        const std::string text = List(out);
        CDataFile in(kTextDataLength);
        // A failed ASSERT leaves the whole test, so the families after it do not run; the start of
        // the listing is printed to show what was refused.
        ASSERT_EQ(Import(in, text), 1) << text.substr(0, 400);
        EXPECT_EQ(in.m_nTechnique, out.m_nTechnique);
        // Must hold before the loops: the block offsets c * n use the count of out and fit the
        // arrays of in only when both counts agree.
        ASSERT_EQ(in.m_nPoints, out.m_nPoints);
        const int n = out.m_nPoints;
        for (int c = 0; c < fam.curves; ++c)
            for (int i = 0; i < n; ++i) {
                ExpectClose(in.m_pfY[c * n + i], out.m_pfY[c * n + i], "y", c * n + i);
                // Each block's X is held against the first block of out, because the rows carry
                // one X column that the import has to repeat for every curve. Three decimals round
                // by at most 0.0005, hence the absolute 6e-4.
                if (fam.xDecimals) EXPECT_NEAR(in.m_pfX[c * n + i], out.m_pfX[i], 6e-4);
                else ExpectClose(in.m_pfX[c * n + i], out.m_pfX[i], "x", i);
            }
        EXPECT_FLOAT_EQ(in.m_fInitE, out.m_fInitE);
    }
}

// Covers what the family test leaves out: the memo lines above the parameters and the potential
// limits, all with the values FillCv sets.
TEST(TextImport, CvKeepsDateSourceHeaderAndLimits)
{
    CDataFile out(kTextDataLength);
    FillCv(out);
    CDataFile in(kTextDataLength);
    ASSERT_EQ(Import(in, List(out)), 1);
    EXPECT_EQ(in.m_nMonth, 3);
    EXPECT_EQ(in.m_nDay, 9);
    EXPECT_EQ(in.m_nYear, 2021);
    // The three time fields are folded into one number, so 14:07:02 becomes 140000 + 700 + 2.
    EXPECT_EQ(in.m_nHour * 10000 + in.m_nMinute * 100 + in.m_nSecond, 140702);
    EXPECT_EQ(in.m_bSourceExperiment, 1);
    // The listing joins model and extension in one word, 620 and 3 ending as 620C, so the reader
    // has to split the number from the letter and turn C back into 3.
    EXPECT_EQ(in.m_nDataModel, 620);
    EXPECT_EQ(in.m_nModelExt, 3);
    EXPECT_EQ(in.m_bSmoothed, 1);
    EXPECT_EQ(in.m_strHeader, "ferrocene");
    EXPECT_EQ(in.m_strNote, "1 mM");
    EXPECT_FLOAT_EQ(in.m_fHighE, 0.2f);
    EXPECT_FLOAT_EQ(in.m_fLowE, -0.2f);
    EXPECT_FLOAT_EQ(in.m_fScanRate, 0.1f);
    EXPECT_FLOAT_EQ(in.m_fSegments, 2);
    EXPECT_FLOAT_EQ(in.m_fSensitivity, 1e-5f);
    EXPECT_EQ(in.m_nPlotMode, 1);
}

TEST(TextImport, CommaSeparatedAndTabSeparatedRowsGiveTheSamePoints)
{
    CDataFile out(kTextDataLength);
    FillCv(out);
    // 0 writes a comma and 1 a tab. Setting 3, which puts every value on a line of its own, is not
    // among those read back here.
    for (int sep : {0, 1, 2}) {
        SCOPED_TRACE(sep);
        STextFormat fmt;
        fmt.nSeparator = sep;
        CDataFile in(kTextDataLength);
        ASSERT_EQ(Import(in, List(out, fmt)), 1);
        ASSERT_EQ(in.m_nPoints, 80);
        // Point 45 lies past the middle of the 80 rows, so a row dropped or read twice earlier
        // would put another point's current here.
        EXPECT_NEAR(in.m_pfY[45], out.m_pfY[45], 1e-9);
    }
}

TEST(TextImport, PlainColumnsOfPotentialAndCurrentReadAsACyclicVoltammogram)
{
    // A triangle 0 -> 0.2 -> -0.1 V in steps of 0.1 V: 6 points, 2 direction changes.
    const char* rows[] = {"0",   "1e-6",  "0.1", "2e-6",    "0.2",  "3e-6",
                          "0.1", "-1e-6", "0",   "-2.5e-6", "-0.1", "-4E-6"};
    // Builds a file from the six rows. An empty heading adds no line at all, so the first row is
    // then the first line. An eol of two line feeds leaves a blank line after each row.
    auto file = [&](const std::string& heading, const std::string& sep, const std::string& eol) {
        std::string t = heading.empty() ? "" : heading + eol;
        for (int k = 0; k < 6; ++k) t += rows[2 * k] + sep + rows[2 * k + 1] + eol;
        return t;
    };
    // The cases vary heading, separator and line end while the numbers stay the same, so one set
    // of expectations serves them all. The last puts a blank before the first row and cuts the
    // final line feed.
    const struct {
        const char* name;
        std::string text;
    } kCases[] = {
        {"comma, heading, CR LF", file("Potential/V, Current/A", ", ", "\r\n")},
        {"comma without blank, no heading", file("", ",", "\n")},
        {"tab, heading", file("E\ti", "\t", "\n")},
        {"blanks, no heading", file("", "   ", "\n")},
        {"semicolon, heading, blank lines", file("E;i", ";", "\n\n")},
        {"leading blanks and a last row without a line end",
         " " + file("", " ,", "\n").substr(0, file("", " ,", "\n").size() - 1)},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Records message boxes while it lives, so it stands before the import. Messages stay on
        // here, which is why Import isn't used: a successful read must show none.
        PromptRecorder boxes;
        CDataFile in(kTextDataLength);
        ASSERT_EQ(in.ImportTextBytes(Bytes(c.text)), 1);
        EXPECT_TRUE(boxes.Texts().empty());
        EXPECT_EQ(in.m_nTechnique, 0);
        ASSERT_EQ(in.m_nPoints, 6);
        for (int k = 0; k < 6; ++k) {
            EXPECT_FLOAT_EQ(in.m_pfX[k], std::stof(rows[2 * k])) << k;
            EXPECT_FLOAT_EQ(in.m_pfY[k], std::stof(rows[2 * k + 1])) << k;
        }
        // There are no parameter lines, so these values have to come from the points: the first
        // and last potentials, the extremes, a positive start because 0 rises to 0.1, two segments
        // (up to 0.2 V, down to -0.1 V) and the 0.1 V between neighbours.
        EXPECT_FLOAT_EQ(in.m_fInitE, 0);
        EXPECT_FLOAT_EQ(in.m_fHighE, 0.2f);
        EXPECT_FLOAT_EQ(in.m_fLowE, -0.1f);
        EXPECT_FLOAT_EQ(in.m_fFinalE, -0.1f);
        EXPECT_FLOAT_EQ(in.m_fInitPN, 1);
        EXPECT_FLOAT_EQ(in.m_fSegments, 2);
        EXPECT_FLOAT_EQ(in.m_fSampleInterval, 0.1f);
        EXPECT_EQ(in.m_nPlotMode, 1);
    }

    // A file that is neither the program's layout nor plain columns: a text row among the
    // numbers, one column only, a heading and nothing else.
    for (const std::string& bad :
         {file("E,i", ",", "\n") + "end of data\n", std::string("1\n2\n"), std::string("E,i\n")}) {
        SCOPED_TRACE(bad);
        PromptRecorder boxes;
        CDataFile in(kTextDataLength);
        EXPECT_EQ(in.ImportTextBytes(Bytes(bad)), 0);
        // An ASSERT, since the lines below index the first text. The rfind with position 0 tests
        // that the message starts with the phrase.
        ASSERT_EQ(boxes.Texts().size(), 1u);
        EXPECT_EQ(boxes.Texts()[0].rfind("Not a proper text file.\n", 0), 0u);
        EXPECT_NE(boxes.Texts()[0].find("plain columns of potential and current"),
                  std::string::npos);
    }
}

TEST(TextImport, ChronopotentiometryKeepsItsHoldSection)
{
    CDataFile out(kTextDataLength);
    out.m_nTechnique = 15;
    out.m_fCurrent = 1e-5f;
    out.m_fAnodicCurrent = 1e-5f;
    out.m_fHighE = 0.5f;
    out.m_fLowE = -0.5f;
    out.m_fSampleInterval = 0.1f;
    out.m_afStepTime[0] = 10;
    out.m_afStepTime[1] = 10;
    out.m_afStepTime[2] = 0.5f; // five hold points at High E
    out.m_fSegments = 2;
    Ramp(out, 40, 1, 0.1, 0.1);
    // The hold currents follow the 40 points in the same Y array, from index 40 on. Ramp has
    // already written indexes 0 to 39, so they don't overlap.
    out.m_bExtraCurve = 1;
    out.m_nExtraPoints = 5;
    for (int k = 0; k < 5; ++k) out.m_pfY[40 + k] = float(3e-6 * (k + 1));
    const std::string text = List(out);
    // Makes sure the listing really wrote the hold section; without it the checks below would say
    // nothing about reading one.
    ASSERT_NE(text.find("Hold Time/sec, Current/A"), std::string::npos);
    CDataFile in(kTextDataLength);
    ASSERT_EQ(Import(in, text), 1);
    // The five hold rows must not count as points: 40, not 45, with the hold count kept apart in
    // m_nExtraPoints.
    EXPECT_EQ(in.m_nPoints, 40);
    EXPECT_EQ(in.m_nExtraPoints, 5);
    EXPECT_EQ(in.m_bExtraCurve, 1);
    EXPECT_EQ(in.m_nLastPoint, 40);
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(in.m_pfY[40 + k], 3e-6 * (k + 1), 1e-9);
    EXPECT_FLOAT_EQ(in.m_afStepTime[2], 0.5f);
}

// Three separate round trips, each in its own scope, for layouts that are more than one run of
// point rows.
TEST(TextImport, ImpedanceWithAFittingSectionAndSecmImageAndSweepStepSegments)
{
    {
        CDataFile out(kTextDataLength);
        out.m_nTechnique = 14;
        out.m_fInitE = 0.1f;
        out.m_fHighFreq = 1e5f;
        out.m_fLowFreq = 1;
        out.m_fAmplitude = 0.005f;
        out.m_bSourceExperiment = 1;
        out.m_bSourceFit = 1;
        Ramp(out, 25, 4, 100, 100);
        const std::string text = List(out);
        ASSERT_NE(text.find("Data Source:  Exp_Fit"), std::string::npos);
        ASSERT_NE(text.find("Fitting data: "), std::string::npos);
        CDataFile in(kTextDataLength);
        ASSERT_EQ(Import(in, text), 1);
        EXPECT_EQ(in.m_bSourceFit, 1);
        ASSERT_EQ(in.m_nPoints, 25);
        // All four blocks are compared while the count stays 25, so rows in the fitting section
        // must fill further blocks and not lengthen the first.
        for (int c = 0; c < 4; ++c)
            for (int i = 0; i < 25; ++i)
                ExpectClose(in.m_pfY[c * 25 + i], out.m_pfY[c * 25 + i], "z", c * 25 + i);
        EXPECT_FLOAT_EQ(in.m_fHighFreq, 1e5f);
    }
    {
        CDataFile out(kTextDataLength);
        out.m_nTechnique = 23;
        out.m_nYear = 2026, out.m_nMonth = 1, out.m_nDay = 2;
        out.m_fIncrDist = 10;
        out.m_fXDist = 40; // 4 columns
        out.m_fYDist = 30;
        out.m_nPoints3 = 3; // 3 rows written (X long)
        out.m_nPoints = 12;
        // Image rows are 512 floats apart however few columns are in use: row 2, column 3 is at
        // index 1027 and holds 1e-9 * (1 + 8 + 3) = 1.2e-8.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c) out.m_pfImage[r * 512 + c] = float(1e-9 * (1 + r * 4 + c));
        const std::string text = List(out);
        CDataFile in(kTextDataLength);
        ASSERT_EQ(Import(in, text), 1);
        EXPECT_EQ(in.m_nPoints3, 3);
        // out never sets m_nPoints2, so the 4 is worked out on reading; it agrees with 40 / 10
        // columns.
        EXPECT_EQ(in.m_nPoints2, 4);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                ExpectClose(in.m_pfImage[r * 512 + c], out.m_pfImage[r * 512 + c], "image",
                            r * 4 + c);
    }
    {
        CDataFile out(kTextDataLength);
        out.m_nTechnique = 27;
        out.m_fSampleInterval = 0.001f;
        out.m_fRunTime = 0.01f;
        out.m_afSweepInitE[0] = 0;
        out.m_afSweepFinalE[0] = 0.03f;
        out.m_afSampleWidthN[0] = 0.1f;
        out.m_afStepE[0] = 0.3f;
        out.m_afStepTime[0] = 0.3f;
        out.m_afSweepInitE[1] = 0.3f;
        out.m_afSweepFinalE[1] = 0;
        out.m_afSampleWidthN[1] = 0.2f;
        // These are running totals, not lengths: segments end after points 30, 60 and 90. The
        // entries from index 3 on repeat 90, so those segments are empty.
        out.m_anStepPoints[0] = 30;
        out.m_anStepPoints[1] = 60;
        out.m_anStepPoints[2] = 90;
        for (int k = 3; k < 12; ++k) out.m_anStepPoints[k] = 90;
        Ramp(out, 90, 1, 0, 0.001);
        STextFormat fmt;
        // Asks for heading lines between the segments. The reader has to pass over them, keeping
        // 90 points, and still find the segment ends.
        fmt.bSegmentSeparator = 1;
        const std::string text = List(out, fmt);
        CDataFile in(kTextDataLength);
        ASSERT_EQ(Import(in, text), 1);
        EXPECT_EQ(in.m_nPoints, 90);
        EXPECT_EQ(in.m_anStepPoints[0], 30);
        EXPECT_EQ(in.m_anStepPoints[1], 60);
        EXPECT_EQ(in.m_anStepPoints[2], 90);
        EXPECT_FLOAT_EQ(in.m_afSweepFinalE[0], 0.03f);
        EXPECT_FLOAT_EQ(in.m_afStepE[0], 0.3f);
        EXPECT_FLOAT_EQ(in.m_afSampleWidthN[1], 0.2f);
    }
}

TEST(TextImport, LegacyLayoutConvertsUnitsAndCompletesTwoDigitYears)
{
    // Puts together an old-layout file: date, time, label and title, two filler lines, the
    // parameters, a ## line that ends them, then the rows. The year is text so that both two and
    // four digits can be tried.
    auto legacy = [](const char* year, const char* title, const std::string& params,
                     const std::string& rows) {
        return std::string("Date: 05 Mar ") + year + "\r\nTime: 09:05:03\r\nLabel: old run\r\n" +
               title + "\r\nline 5\r\nline 6\r\n" + params + "##\r\n" + rows;
    };
    {
        CDataFile in(kTextDataLength);
        ASSERT_EQ(
            Import(in, legacy("95", "Cyclic Voltammetry",
                              "Init E (mV) = 200\r\nHigh E (mV) = 500\r\nLow E (mV) = -300\r\n"
                              "V (mV/sec) = 100\r\nSample Interval (mV) = 1\r\n",
                              "200, 1.5e-6\r\n199, 1.6e-6\r\n")),
            1);
        EXPECT_EQ(in.m_nYear, 1995);
        EXPECT_EQ(in.m_nMonth, 3);
        EXPECT_EQ(in.m_nDay, 5);
        // 09:05:03 folds to 90503; the leading zero is lost in the number.
        EXPECT_EQ(in.m_nHour * 10000 + in.m_nMinute * 100 + in.m_nSecond, 90503);
        EXPECT_EQ(in.m_strHeader, "old run");
        EXPECT_FLOAT_EQ(in.m_fInitE, 0.2f);
        EXPECT_FLOAT_EQ(in.m_fHighE, 0.5f);
        EXPECT_FLOAT_EQ(in.m_fLowE, -0.3f);
        EXPECT_FLOAT_EQ(in.m_fScanRate, 0.1f);
        EXPECT_FLOAT_EQ(in.m_fSampleInterval, 0.001f);
        ASSERT_EQ(in.m_nPoints, 2);
        // The X column is converted like the parameters, 199 mV to 0.199 V, while the current is
        // taken as it stands.
        EXPECT_FLOAT_EQ(in.m_pfX[1], 0.199f);
        EXPECT_FLOAT_EQ(in.m_pfY[1], 1.6e-6f);
        EXPECT_EQ(in.m_nDataModel, 0);
    }
    {
        CDataFile in(kTextDataLength);
        ASSERT_EQ(Import(in, legacy("05", "Chronoamperometry", "Number of Steps = 1\r\n",
                                    "250 1e-6\r\n500 2e-6\r\n")),
                  1);
        EXPECT_EQ(in.m_nYear, 2005);
        // In this technique the old X column is in milliseconds, so 250 becomes 0.25 s. With one
        // step, both rows belong to it, which gives 2 scheme points.
        EXPECT_FLOAT_EQ(in.m_pfX[0], 0.25f);
        EXPECT_EQ(in.m_nSchemePoints, 2);
    }
    {
        // Osteryoung square wave: three blocks, the third reversed.
        std::string rows;
        // Row i carries the current i * 1e-6, so a value read back tells which row it came from.
        for (int i = 0; i < 90; ++i)
            rows += std::to_string(i) + ", " + std::to_string(i) + "e-6\r\n";
        CDataFile in(kTextDataLength);
        ASSERT_EQ(Import(in, legacy("1995", "O Square Wave Voltammetry", "", rows)), 1);
        EXPECT_EQ(in.m_nYear, 1995);
        ASSERT_EQ(in.m_nPoints, 30);
        // Point 60 + k of the third block takes row 89 - k: index 60 holds row 89 and index 89
        // holds row 60.
        EXPECT_FLOAT_EQ(in.m_pfY[60], 89e-6f);
        EXPECT_FLOAT_EQ(in.m_pfY[89], 60e-6f);
    }
}

// "nan" and "inf" hold no digits: such values convert as 0, as other text does, and the
// counts taken from them stay whole numbers.
TEST(TextImport, NotANumberInAValueConvertsAsText)
{
    CDataFile cv(kTextDataLength);
    FillCv(cv);
    std::string text = List(cv);
    // Replaces the text between a label and the end of its line, at the label's first occurrence.
    // The ASSERT leaves only the lambda, so after a missing label the test goes on with the text
    // unchanged.
    const auto put = [&](const std::string& label, const std::string& value) {
        const size_t at = text.find(label);
        ASSERT_NE(at, std::string::npos) << label;
        const size_t from = at + label.size(), end = text.find('\r', from);
        text.replace(from, end - from, value);
    };
    // Spellings that the C library's number parsing accepts, in mixed case, with a sign and with a
    // bracketed suffix, so the reader cannot simply hand the text to it.
    put("Segment = ", "Nan");
    put("Init E (V) = ", "-inf");
    put("Scan Rate (V/s) = ", "nan(1)");
    CDataFile in(kTextDataLength);
    ASSERT_EQ(Import(in, text), 1);
    EXPECT_EQ(in.m_fSegments, 0.f);
    // The whole-number count next to the float one: converting a NaN to an integer is undefined in
    // C++, so the value must be 0 before it gets here.
    EXPECT_EQ(in.m_nSegmentParam3, 0);
    EXPECT_EQ(in.m_fInitE, 0.f);
    EXPECT_EQ(in.m_fScanRate, 0.f);
    // The rows are still all read although the segment count has become 0.
    EXPECT_EQ(in.m_nPoints, 80);
}

TEST(TextImport, DamagedFilesAreRefusedWithAMessage)
{
    CDataFile cv(kTextDataLength);
    FillCv(cv);
    const std::string good = List(cv);
    // Keeps the title and memo but stops before the first parameter, so the file is recognised and
    // then found to have no points.
    const std::string headerOnly = good.substr(0, good.find("Init E"));
    std::string binary(3000, '\0');
    // 37 is odd, so each run of 256 bytes takes every byte value once, zero and the other control
    // codes included.
    for (size_t i = 0; i < binary.size(); ++i) binary[i] = char((i * 37) & 0xff);
    // Everything before the first data row is intact, so the reader gets as far as the long line:
    // 10 << 20 = 10485760 digits without a line end.
    std::string longLine = good.substr(0, good.find("0.200, ")) + std::string(10 << 20, '1');
    // Plain columns whose eighth line is not a row of numbers.
    std::string rows = "E,i\r\n";
    for (int k = 0; k < 6; ++k) rows += "0." + std::to_string(k) + ",1e-6\r\n";
    rows += "0.7,1e-6,x\r\n0.8,1e-6\r\n";
    const std::string maxLine = std::to_string(CDataFile::kMaxTextLine);
    // The message, and under it what is wrong, the line named where one is.
    const struct {
        const char* name;
        std::string text, detail;
    } kCases[] = {{"empty", "", "cv.txt holds no text."},
                  {"binary", binary, "cv.txt is not a text file: it holds bytes that no text has."},
                  {"cut before the data", headerOnly, "cv.txt holds no data points."},
                  {"10 MB line", longLine,
                   "Line " +
                       std::to_string(std::count(longLine.begin(), longLine.end(), '\n') + 1) +
                       " of cv.txt is longer than " + maxLine + " characters."},
                  {"unknown title", "Mar. 9, 2021   14:07:02\r\nCyclic Voltammetry 2\r\n",
                   "Line 2 of cv.txt is not as the listing layout has it."},
                  {"a bad row", rows, "Line 8 of cv.txt is not a row of numbers: \"0.7,1e-6,x\"."}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        PromptRecorder boxes;
        CDataFile in(kTextDataLength);
        // The path has a folder, but the messages below name only cv.txt.
        in.m_strPathName = "/data/cv.txt";
        EXPECT_EQ(in.ImportTextBytes(Bytes(c.text)), 0);
        // Comparing the whole list also proves that exactly one box appeared: the general text, an
        // empty line, then the detail.
        EXPECT_EQ(boxes.Texts(),
                  std::vector<std::string>{std::string(DataFileErrorText(DFE_NOT_PROPER_TEXT)) +
                                           "\n\n" + c.detail});
    }
}

TEST(TextImport, ALastRowWithoutALineFeedAndRowsPastTheArraysAreHandled)
{
    CDataFile cv(kTextDataLength);
    FillCv(cv);
    std::string text = List(cv);
    text.erase(text.size() - 2); // the last CR LF
    CDataFile in(kTextDataLength);
    ASSERT_EQ(Import(in, text), 1);
    EXPECT_EQ(in.m_nPoints, 80);

    // 30 rows into arrays of 60 floats: a third of them is the room for rows.
    CDataFile small(60);
    // Having more rows than room isn't a refusal: of 80 rows 60 / 3 = 20 are kept, the import
    // still returns 1, and the other 80 - 20 = 60 are counted.
    ASSERT_EQ(Import(small, List(cv)), 1);
    EXPECT_EQ(small.m_nPoints, 20);
    EXPECT_EQ(small.m_nRowsLeftOut, 60); // counted for the message

    // Segment numbers outside 1..12 are ignored.
    const std::string ssf =
        "Mar. 9, 2021   14:07:02\r\nSweep-Step Functions\r\n\r\n"
        "Segment = 99\r\nInit E (V) = 0.5\r\nSegment = 0\r\nStep E (V) = 0.7\r\n"
        "Potential/V\r\n\r\nSegment 40:\r\n0.1, 1e-6\r\n";
    CDataFile s(kTextDataLength);
    ASSERT_EQ(Import(s, ssf), 1);
    // Neither 99 nor 0 moves the current segment, so both potentials land in the first entry
    // instead of outside the arrays.
    EXPECT_FLOAT_EQ(s.m_afSweepInitE[0], 0.5f);
    EXPECT_FLOAT_EQ(s.m_afStepE[0], 0.7f);
}

// The parameter lines the listing writes for FT A.C. voltammetry and impedance read back,
// and so do the lines after them: a line the reader does not know ends the parameters, and
// "Total Data Points" used to end them, leaving FT A.C. voltammetry's points at 5 and its
// points per sine, segments, quiet time and sensitivity unread; "Imp SF" and "Imp GS" read
// as the default "Imp FT".
TEST(TextImport, FtacvPointCountsAndTheImpedanceModeReadBackWithTheLinesAfterThem)
{
    {
        CDataFile out(kTextDataLength);
        out.m_nTechnique = 41;
        out.m_fInitE = -0.2f, out.m_fFinalE = 0.4f, out.m_fFrequency = 10, out.m_fAmplitude = 0.1f;
        out.m_fTotalPoints = 16384, out.m_fRunTime = 64, out.m_fSegments = 2;
        out.m_fQuietTime = 3, out.m_fSensitivity = 1e-5f;
        Ramp(out, 40, 1, -0.2, 0.015);
        const std::string text = List(out);
        // The count has to be written in full. In the four-figure exponent form 16384 would be
        // 1.638e+4 and read back as 16380.
        ASSERT_NE(text.find("Total Data Points = 16384"), std::string::npos) << text;
        CDataFile in(kTextDataLength);
        ASSERT_EQ(Import(in, text), 1);
        // Whole numbers this small are exact in a float, so plain equality holds; 1e-5 is not, and
        // is compared with the float tolerance.
        EXPECT_EQ(in.m_fTotalPoints, 16384.0f);
        EXPECT_EQ(in.m_fRunTime, 64.0f);
        EXPECT_EQ(in.m_fSegments, 2.0f);
        EXPECT_EQ(in.m_fQuietTime, 3.0f);
        EXPECT_FLOAT_EQ(in.m_fSensitivity, 1e-5f);
    }
    // A reader that ignored the mode line would leave one fixed value, which can match at most one
    // of the three modes.
    for (const int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        CDataFile out(kTextDataLength);
        out.m_nTechnique = 14;
        out.m_fInitE = 0.1f, out.m_fHighFreq = 1e5f, out.m_fLowFreq = 1;
        out.m_nImpMode = mode;
        out.m_fAmplitude = 0.005f, out.m_fQuietTime = 2;
        Ramp(out, 25, 4, 100, 100);
        const std::string text = List(out);
        CDataFile in(kTextDataLength);
        ASSERT_EQ(Import(in, text), 1);
        EXPECT_EQ(in.m_nImpMode, mode);
        // Amplitude and quiet time show that the mode line did not end the parameters early.
        EXPECT_FLOAT_EQ(in.m_fAmplitude, 0.005f);
        EXPECT_EQ(in.m_fQuietTime, 2.0f);
    }
}
