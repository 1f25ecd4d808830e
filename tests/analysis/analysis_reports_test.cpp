// The data file report and the time dependence: their settings files byte for byte, the
// report texts with their fixed columns, the per-file peaks of the emulated couple, the
// calendar of the time stamps and the joining of numbered files.
#include "analysis/AnalysisText.h"
#include "analysis/DataFileReport.h"
#include "analysis/TimeDependence.h"
#include "datafile/CDataFile.h"
#include "datafile/DataFileDialogs.h"
#include "platform/LittleEndian.h"
#include "platform/Paths.h"
#include "settings/SettingsGlobals.h"
#include "support/CvFiles.h"
#include "support/DataListing.h"
#include "support/PromptRecorder.h"
#include "support/ScriptedFileDialogs.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

using vnk::test::CoupleCv;
using vnk::test::SquareWaveScan;
using FileAnswers = vnk::test::ScriptedFileDialogs;
using vnk::test::PromptRecorder;
using vnk::test::SFileSpec;
using vnk::test::TempFolder;
using vnk::test::WriteDataFile;

namespace {

// Returns the file's bytes unchanged, carriage returns included, so a caller can compare line ends
// exactly.
std::string Text(const std::string& path)
{
    std::vector<uint8_t> b;
    vnk::ReadFileBytes(path, b);
    return std::string(b.begin(), b.end());
}

// Covers the three text helpers the reports are built from. The exponent takes at least three
// digits: 1.2345e-6 becomes "1.2345e-006", while 1e100 already has three and gains no zero.
TEST(AnalysisText, FourDigitExponentFormatPadsTheExponentToThreeDigits)
{
    const std::pair<double, const char*> cases[] = {
        {1.2345e-6, "1.2345e-006"}, {-0.5, "-5.0000e-001"}, {0, "0.0000e+000"},
        {3.0e12, "3.0000e+012"},    {1e100, "1.0000e+100"}, {-2.5e-300, "-2.5000e-300"},
    };
    for (const auto& [v, text] : cases) EXPECT_EQ(analysis::FormatE4(v), text) << v;
    EXPECT_EQ(analysis::PadRight("ab", 4), "ab  ");
    // Text longer than the width comes back whole, so a long field widens its line instead of
    // losing characters.
    EXPECT_EQ(analysis::PadRight("abcdef", 4), "abcdef");
    EXPECT_EQ(analysis::WithCrLf("a\n\nb"), "a\r\n\r\nb");
}

// Shared starting values for the report tests, each of which changes only the fields it is about.
// The windows are pairs: species 1 uses -0.6 to -0.4 V and species 2 uses 0.1 to 0.4 V. Report
// type 0 gives concentrations, which need the slopes and intercepts; type 1 gives currents.
SReportValues Report()
{
    SReportValues v;
    v.species[0] = "Pb";
    v.species[1] = "Cd";
    v.nSpecies = 2;
    v.slopes[0] = 2, v.slopes[1] = 4;
    v.intercepts[0] = 1, v.intercepts[1] = 0.5f;
    v.windows[0] = -0.6f, v.windows[1] = -0.4f, v.windows[2] = 0.1f, v.windows[3] = 0.4f;
    v.reportName = "lead";
    v.unit = "ppm";
    v.peakShape = 1;
    v.dataType = 0;
    v.header = "Run A";
    v.note = "n";
    v.reportType = 0;
    return v;
}

TEST(ReportFile, BytesFollowTheLayoutAndReadBackUnchanged)
{
    const SReportValues v = Report();
    const std::vector<uint8_t> b = EncodeReportFile(v);
    // The loads below index the vector directly, so the test must stop here if the fixed 128-byte
    // part is not there.
    ASSERT_GE(b.size(), 128u);
    EXPECT_EQ(vnk::LoadU32(&b[0]), 102u);
    EXPECT_EQ(vnk::LoadU32(&b[4]), 1u);
    EXPECT_EQ(vnk::LoadU32(&b[8]), 2u);  // species
    EXPECT_EQ(vnk::LoadU32(&b[12]), 1u); // peak shape
    // The float arrays follow each other: slopes from byte 44, intercepts from 60 and window
    // limits from 76, four bytes a value. The fourth limit is therefore at 76 + 12 = 88.
    EXPECT_EQ(vnk::LoadF32(&b[44]), 2.0f);
    EXPECT_EQ(vnk::LoadF32(&b[60]), 1.0f);
    EXPECT_EQ(vnk::LoadF32(&b[76]), -0.6f);
    EXPECT_EQ(vnk::LoadF32(&b[76 + 3 * 4]), 0.4f);
    EXPECT_EQ(vnk::LoadU32(&b[128]), 2u); // "Pb"
    EXPECT_EQ(b[132], 'P');
    // Eight strings, then the note five times again.
    size_t size = 128;
    // Each string is a 4-byte length followed by its characters with no terminator. Thirteen
    // lengths take 52 bytes and the characters 22, so the file has 128 + 52 + 22 = 202 bytes.
    for (const char* s : {"Pb", "Cd", "", "", "lead", "ppm", "Run A", "n", "n", "n", "n", "n", "n"})
        size += 4 + std::string(s).size();
    EXPECT_EQ(b.size(), size);

    SReportValues back;
    ASSERT_TRUE(DecodeReportFile(b, back));
    // Encoding the decoded values again compares every stored field at once, without naming them
    // one by one.
    EXPECT_EQ(EncodeReportFile(back), b);

    // Another identifier, a short file and a damaged string length leave the values.
    std::vector<uint8_t> other = b, shortFile(b.begin(), b.begin() + 100), damaged = b;
    vnk::StoreU32(&other[0], 103);
    // Byte 128 holds the length of the first species name. 300 is more than the whole 202-byte
    // file, so the string cannot be read.
    vnk::StoreU32(&damaged[128], 300);
    for (const auto& bad : {other, shortFile, damaged}) {
        SReportValues kept;
        // The marker shows that a refused file changes nothing: a decoder that filled the values
        // while reading would have replaced it before finding the error.
        kept.species[0] = "keep";
        EXPECT_FALSE(DecodeReportFile(bad, kept));
        EXPECT_EQ(kept.species[0], "keep");
    }
}

TEST(ReportText, ColumnsOfCurrentAndConcentrationReports)
{
    SReportValues v = Report();
    v.reportType = 1;
    v.note.clear();
    // A value of 0 stands for "no peak" and prints as 16 spaces in a current report. 2.5e-6 takes
    // 11 characters and is padded to 16, so the columns stay aligned.
    const float values[4] = {0, 2.5e-6f, 0, 0};
    EXPECT_EQ(ReportHead(v),
              "Run A\n\n" + std::string(32, ' ') + "Pb              Cd              \n");
    EXPECT_EQ(ReportLine("/d/a.bin", values, v), "/d/a.bin" + std::string(24, ' ') + ":  " +
                                                     std::string(16, ' ') + "2.5000e-006     \n");
    EXPECT_EQ(ReportTail(v), ""); // Current without a note ends after the file lines
    const std::string longPath(40, 'p');
    // Paths are padded to 32 characters but not cut: 40 characters and the three of ":  " make the
    // 43 compared here.
    EXPECT_EQ(ReportLine(longPath, values, v).substr(0, 43), longPath + ":  ");

    v.reportType = 0;
    v.note = "n";
    EXPECT_EQ(ReportTail(v),
              "\nSlope 1 = 2.0000e+000\nIntercept 1 = 1.0000e+000\nSlope 2 = "
              "4.0000e+000\nIntercept 2 = 5.0000e-001\nConcentration Unit: ppm\nNote: n\n");
    // With a single species the labels lose their number, and an empty unit drops its whole line.
    v.nSpecies = 1;
    v.unit.clear();
    EXPECT_EQ(ReportTail(v), "\nSlope = 2.0000e+000\nIntercept = 1.0000e+000\nNote: n\n");
    v.header.clear();
    // An empty header is replaced by a default title, so the head keeps its line count.
    EXPECT_EQ(ReportHead(v).substr(0, 18), "Data File Report\n\n");

    // Checks of concentration reports: species N down to 1.
    v = Report();
    // Code 1 stands for a slope of 0, by which a concentration could not be divided; code 2 below
    // stands for a window whose two limits are equal. The slope is restored before the second
    // check so that only the window is at fault.
    v.slopes[1] = 0;
    EXPECT_EQ(CheckReport(v), 1);
    v.slopes[1] = 1;
    v.windows[2] = v.windows[3];
    EXPECT_EQ(CheckReport(v), 2);
    // The window is still empty here, yet a current report passes: these checks apply to
    // concentrations only.
    v.reportType = 1;
    EXPECT_EQ(CheckReport(v), 0);
}

// Runs the whole report with scripted answers in place of the file dialog and the message boxes.
// The same folder serves all the runs, so the report written by the first one is what raises the
// overwrite question in the last ones.
TEST(ReportRun, FilesGiveTheirPeaksInSelectionOrderAndTheTextIsWrittenWithCrLf)
{
    TempFolder folder;
    PromptRecorder boxes;
    FileAnswers files;
    const std::string slow = folder.File("slow.bin"), fast = folder.File("fast.bin"),
                      ca = folder.File("ca.bin");
    ASSERT_TRUE(WriteDataFile(slow, CoupleCv(0.05)));
    ASSERT_TRUE(WriteDataFile(fast, CoupleCv(0.2)));
    SFileSpec amperometry;
    amperometry.technique = 4;
    amperometry.x = {0.1f, 0.2f, 0.3f};
    amperometry.y = {1e-6f, 2e-6f, 3e-6f};
    ASSERT_TRUE(WriteDataFile(ca, amperometry));

    // Species 1 has no peak in its window; species 2 finds the couple's oxidation peak.
    SReportValues v = Report();
    v.reportType = 1;
    v.note.clear();
    v.reportName = folder.File("rep");
    std::string shown;
    // Each inner list answers one file dialog. The slow file was written first but is selected
    // last, so the order of the lines shows that the selection decides.
    files.answers = {{fast, ca, slow}};
    ASSERT_EQ(RunDataFileReport(v, 4096, [&](const std::string& t) { shown = t; }), 0);
    EXPECT_EQ(files.requests.at(0).title, "Data File Report");
    EXPECT_TRUE(files.requests.at(0).bMultiSelect);
    EXPECT_EQ(g_strDataFolder, folder.Path());
    const std::string text = Text(folder.File("rep.txt"));
    // The callback receives plain line feeds, while the file on disk has CR LF; apart from that
    // the two texts are the same.
    EXPECT_EQ(text, analysis::WithCrLf(shown));
    // Head and two lines: the chronoamperometry file gives none.
    ASSERT_EQ(std::count(shown.begin(), shown.end(), '\n'), 5) << shown;
    const size_t fastLine = shown.find(fast), slowLine = shown.find(slow);
    ASSERT_NE(fastLine, std::string::npos);
    ASSERT_NE(slowLine, std::string::npos);
    EXPECT_LT(fastLine, slowLine);
    EXPECT_EQ(shown.find(ca), std::string::npos);
    // The temporary folder's path may be longer than the 32-character column, so the fields are
    // found from the separator after the path and not from a fixed position. The 32 characters
    // taken are two fields of 16.
    const std::string fields = shown.substr(shown.find(":  ", slowLine) + 3, 32);
    EXPECT_EQ(fields.substr(0, 16), std::string(16, ' '));
    // Randles-Sevcik at 0.05 V/s: 2.69e5 n^1.5 A C sqrt(D v), about 4.25e-5 A.
    const double ip = std::atof(fields.substr(16).c_str());
    // The expected product comes to about 1.34e-5 A, and the tolerance is 5 % of the reported
    // value.
    EXPECT_NEAR(ip, 2.69e5 * 0.0707 * std::sqrt(1e-5 * 0.05) * 1e-6, 0.05 * ip);

    // With concentrations a species without a peak is -intercept / slope; without a name
    // the report is "temp.txt" in the working folder.
    const auto cwd = std::filesystem::current_path();
    // An unnamed report goes to the working folder, so that is moved into the temporary one for
    // this run and put back afterwards; the later tests share the process and its working folder.
    std::filesystem::current_path(folder.Path());
    v.reportType = 0;
    v.reportName.clear();
    boxes.Answer(vnk::IDYES); // the report will not be saved
    files.answers = {{slow}};
    ASSERT_EQ(RunDataFileReport(v, 4096, [&](const std::string& t) { shown = t; }), 0);
    // Species 1 has no peak, so its current counts as 0: (0 - 1) / 2 = -0.5. The text has 12
    // characters and four spaces fill the column.
    EXPECT_NE(shown.find(":  -5.0000e-001    "), std::string::npos) << shown;
    // The warning, then the note of the species without a peak.
    ASSERT_GE(boxes.Texts().size(), 2u);
    EXPECT_EQ(
        boxes.Texts()[boxes.Texts().size() - 2],
        "Report name is not given, Report will not be saved.\nDo you still want to continue?");
    // rfind with position 0 tests for a prefix only; what the message says after the first file's
    // path is left open.
    EXPECT_EQ(boxes.Texts().back().rfind("No peak was found in these files:\n" + slow, 0), 0u);
    EXPECT_TRUE(vnk::FileExists(folder.File("temp.txt")));
    std::filesystem::current_path(cwd);

    // An existing report answered No ends before the selection; no selection is code 3.
    v.reportName = folder.File("rep");
    // "rep.txt" exists since the first run, so the first question is whether to replace it. No
    // ends the run with -1 before a text is made, which is why no callback is needed.
    boxes.Answer(vnk::IDNO);
    EXPECT_EQ(RunDataFileReport(v, 4096, nullptr), -1);
    files.answers = {{}};
    // Yes is needed to get past the overwrite question to the file dialog, whose empty selection
    // gives code 3.
    boxes.Answer(vnk::IDYES);
    EXPECT_EQ(RunDataFileReport(v, 4096, nullptr), 3);
}

TEST(ReportRun, ANameTypedWithItsExtensionKeepsIt)
{
    const struct {
        const char* typed;
        const char* written;
    } kCases[] = {{"report1", "report1.txt"}, {"report1.txt", "report1.txt"}, {"R.TXT", "R.TXT"},
                  {"", "temp.txt"},           {"a.txt.bak", "a.txt.bak.txt"}, {".txt", ".txt.txt"}};
    // Only a final ".txt" counts as the extension, in either case of letters, so "a.txt.bak" gets
    // another one. A bare ".txt" is taken as a name without an extension and becomes ".txt.txt".
    for (const auto& c : kCases) EXPECT_EQ(ReportTextPath(c.typed), c.written) << c.typed;
}

TEST(TimeFile, BytesFollowTheLayoutAndReadBackUnchanged)
{
    STimeValues v;
    v.peakShape = 2, v.dataType = 1, v.reportType = 1;
    v.slope = 3, v.intercept = -1, v.epFrom = 0.1f, v.epTo = 0.3f;
    v.reportName = "td", v.yTitle = "i", v.yUnit = "uA", v.header = "h", v.note = "note";
    const std::vector<uint8_t> b = EncodeTimeFile(v);
    EXPECT_EQ(vnk::LoadU32(&b[0]), 103u);
    EXPECT_EQ(vnk::LoadU32(&b[8]), 2u);
    EXPECT_EQ(vnk::LoadU32(&b[16]), 1u);
    EXPECT_EQ(vnk::LoadF32(&b[40]), 3.0f);
    EXPECT_EQ(vnk::LoadF32(&b[52]), 0.3f);
    EXPECT_EQ(vnk::LoadU32(&b[76]), 2u);
    // The strings start at byte 76, each with a 4-byte length, and the note is stored six times:
    // 76 + 6 + 5 + 6 + 5 + 48 = 146 bytes.
    EXPECT_EQ(b.size(), 76u + (4 + 2) + (4 + 1) + (4 + 2) + (4 + 1) + 6 * (4 + 4));
    STimeValues back;
    ASSERT_TRUE(DecodeTimeFile(b, back));
    EXPECT_EQ(EncodeTimeFile(back), b);
    std::vector<uint8_t> damaged = b;
    // All bits set is -1 as a signed length and over four thousand million as an unsigned one; the
    // decoder must refuse it either way.
    vnk::StoreU32(&damaged[76], uint32_t(-1));
    EXPECT_FALSE(DecodeTimeFile(damaged, back));
}

TEST(TimeStamps, CountCalendarSeconds)
{
    const int64_t newYear = TimeStamp(2025, 1, 1, 0, 0, 0) - TimeStamp(2024, 12, 31, 0, 0, 0);
    EXPECT_EQ(newYear, 86400);
    // 2024 is a leap year, so 29 February lies between the two dates and the difference is two
    // days. 2100 below is divisible by 100 but not by 400 and has no such day; 2000 has one.
    EXPECT_EQ(TimeStamp(2024, 3, 1, 9, 0, 0) - TimeStamp(2024, 2, 28, 9, 0, 0), 172800);
    EXPECT_EQ(TimeStamp(2023, 3, 1, 9, 0, 0) - TimeStamp(2023, 2, 28, 9, 0, 0), 86400);
    EXPECT_EQ(TimeStamp(2100, 3, 1, 0, 0, 0) - TimeStamp(2100, 2, 28, 0, 0, 0), 86400);
    EXPECT_EQ(TimeStamp(2000, 3, 1, 0, 0, 0) - TimeStamp(2000, 2, 28, 0, 0, 0), 172800);
    EXPECT_EQ(TimeStamp(2024, 1, 1, 0, 0, 0) - TimeStamp(2023, 1, 1, 0, 0, 0), 365 * 86400);
    EXPECT_EQ(TimeStamp(2025, 1, 1, 0, 0, 0) - TimeStamp(2024, 1, 1, 0, 0, 0), 366 * 86400);
    EXPECT_EQ(TimeStamp(2024, 5, 1, 10, 2, 30) - TimeStamp(2024, 5, 1, 10, 0, 0), 150);
    // The stamps of present dates do not fit a signed 32-bit integer, so they must be kept in 64
    // bits.
    EXPECT_GT(TimeStamp(2024, 1, 1, 0, 0, 0), int64_t(1) << 31);

    std::vector<STimePoint> points(3);
    points[0].stamp = TimeStamp(2024, 5, 1, 10, 0, 0);
    points[1].stamp = TimeStamp(2024, 5, 1, 10, 5, 0);
    points[2].stamp = TimeStamp(2024, 5, 1, 10, 2, 30);
    points[1].value = 2;
    // Sorting orders the points by stamp and then sets each time to the seconds since the
    // earliest. The point of 10:05:00 moves from index 1 to the end, taking its value 2 along,
    // with time 300.
    SortByTime(points);
    EXPECT_EQ(points[0].time, 0);
    EXPECT_EQ(points[1].time, 150);
    EXPECT_EQ(points[2].time, 300);
    EXPECT_EQ(points[2].value, 2);
}

TEST(TimeReport, ColumnsAndClosingLines)
{
    STimeValues v;
    v.reportType = 1;
    std::vector<STimePoint> points(2);
    points[1].time = 150, points[0].value = -1.5e-6f, points[1].value = 2e-6f;
    // With no titles given, a current report falls back to "Time Dependence" and "Current/A". Both
    // columns are 16 wide, and negative values keep their sign.
    EXPECT_EQ(TimeReportText(points, v), "Time Dependence\n\nTime (s)        Current/A\n"
                                         "0.0000e+000     -1.5000e-006    \n"
                                         "1.5000e+002     2.0000e-006     \n");
    v.reportType = 0;
    v.slope = 2, v.intercept = 1, v.note = "x", v.header = "H", v.yUnit = "mM";
    // An empty series still gives the head and the closing lines. The slope and intercept appear
    // only for concentrations; with type 1 below they are gone although their values are still
    // set.
    EXPECT_EQ(TimeReportText({}, v),
              "H\n\nTime (s)        Concentration/mM\n\nSlope = 2.0000e+000\n"
              "Intercept = 1.0000e+000\nNote: x\n");
    v.reportType = 1;
    v.yTitle = "Peak";
    EXPECT_EQ(TimeReportText({}, v), "H\n\nTime (s)        Peak/mM\n\nNote: x\n");
}

TEST(TimeSeries, PeaksOfTheFilesDatedByTheirRecordings)
{
    TempFolder folder;
    PromptRecorder boxes;
    FileAnswers files;
    SFileSpec a = CoupleCv(0.1), b = a, c = a, flat = a;
    // Elements 4 and 5 of the recording time are minutes and seconds. File b is thus 300 s and c
    // 150 s after a, which gives the times checked below.
    b.when[4] = 5;
    c.when[4] = 2, c.when[5] = 30;
    std::fill(flat.y.begin(), flat.y.end(), 0.0f);
    ASSERT_TRUE(WriteDataFile(folder.File("a.bin"), a));
    ASSERT_TRUE(WriteDataFile(folder.File("b.bin"), b));
    ASSERT_TRUE(WriteDataFile(folder.File("c.bin"), c));
    ASSERT_TRUE(WriteDataFile(folder.File("flat.bin"), flat));
    STimeValues v;
    v.reportType = 1;
    // The potential limits may be given in falling order.
    v.epFrom = 0.4f, v.epTo = 0.1f;
    files.answers = {{folder.File("b.bin"), folder.File("flat.bin"), folder.File("a.bin"),
                      folder.File("c.bin")}};
    std::vector<STimePoint> points;
    // The files were selected as b, flat, a, c, but the points come back by recording time: a, c,
    // b. A file without a peak is left out and does not make the run fail.
    ASSERT_EQ(CollectTimeSeries(v, "", 4096, points), 0);
    ASSERT_EQ(points.size(), 3u); // the flat file has no peak
    EXPECT_EQ(points[1].time, 150);
    EXPECT_EQ(points[2].time, 300);
    // Cathodic currents are positive: the oxidation peak keeps its negative sign.
    EXPECT_LT(points[0].value, 0);
    // Files a and b hold the same curve, so the first and last points must have the same height.
    EXPECT_FLOAT_EQ(points[0].value, points[2].value);
}

// The Ep and ip the listing gives under "Difference:".
std::pair<double, double> ListedDifferencePeak(const std::string& path)
{
    CDataFile file(4096);
    file.m_nFileId = kDataFileId;
    file.m_bShowMessages = false;
    file.m_strPathName = path;
    EXPECT_EQ(file.OpenAndRead(), 1);
    const std::vector<std::string> lines = vnk::test::ResultsListing(file);
    // NaN stays if a line is missing, and since no comparison with NaN holds, the caller's
    // EXPECT_NEAR then fails instead of passing on a default.
    double ep = NAN, ip = NAN;
    auto at = std::find(lines.begin(), lines.end(), "Difference:");
    // The first increment steps over the heading itself. The block ends at an empty line or at the
    // end of the listing, so an "Ep = " of a later block is not picked up.
    for (; at != lines.end() && ++at != lines.end() && !at->empty();) {
        if (at->rfind("Ep = ", 0) == 0) ep = std::atof(at->c_str() + 5);
        if (at->rfind("ip = ", 0) == 0) ip = std::atof(at->c_str() + 5);
    }
    return {ep, ip};
}

// The report and the time dependence find a square-wave file's difference peak where the
// listing does, scanned either way and whatever the scan polarity stored with it.
TEST(SquareWaveFiles, ReportAndTimeDependenceFindTheListedDifferencePeak)
{
    TempFolder folder;
    PromptRecorder boxes;
    FileAnswers files;
    const struct {
        const char* name;
        float initE, finalE, initPN;
        double ip;
    } scans[] = {{"up.bin", -0.2f, 0.6f, 1, 3e-6},
                 {"down.bin", 0.6f, -0.2f, 0, -3e-6},
                 {"upN.bin", -0.2f, 0.6f, 0, 3e-6},
                 {"downP.bin", 0.6f, -0.2f, 1, -3e-6}};
    for (const auto& scan : scans) {
        SCOPED_TRACE(scan.name);
        const std::string path = folder.File(scan.name);
        ASSERT_TRUE(WriteDataFile(path, SquareWaveScan(scan.initE, scan.finalE, scan.initPN)));
        const auto [ep, ip] = ListedDifferencePeak(path);
        EXPECT_NEAR(ep, 0.2, 0.0045);
        EXPECT_NEAR(ip, scan.ip, 0.1e-6);

        SReportValues v = Report();
        v.nSpecies = 1;
        v.reportType = 1; // currents
        v.windows[0] = 0.1f, v.windows[1] = 0.3f;
        // Each scan gets its own report name, so no overwrite question appears and the check for
        // no messages at the end can hold.
        v.reportName = path + "-report";
        v.note.clear();
        std::string shown;
        files.answers = {{path}};
        ASSERT_EQ(RunDataFileReport(v, 4096, [&](const std::string& t) { shown = t; }), 0);
        const size_t line = shown.find(path);
        ASSERT_NE(line, std::string::npos) << shown;
        const double reported = std::atof(shown.c_str() + shown.find(":  ", line) + 3);
        // The report prints the size of the current without its sign: the downward scans list
        // -3e-6 A and report 3e-6 A. The time dependence below keeps the sign.
        EXPECT_NEAR(reported, std::fabs(ip), 0.005 * std::fabs(ip)) << shown;

        STimeValues t;
        t.reportType = 1;
        t.epFrom = 0.3f, t.epTo = 0.1f;
        files.answers = {{path}};
        std::vector<STimePoint> points;
        ASSERT_EQ(CollectTimeSeries(t, "", 4096, points), 0);
        ASSERT_EQ(points.size(), 1u);
        EXPECT_NEAR(points[0].value, ip, 0.005 * std::fabs(ip));
        // front() is evaluated only when the check has failed, that is, when there is a text to
        // show.
        EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    }
}

// Numbered input files "run1.bin", "run2.bin" and so on, and the joined file "run.bin", all in one
// temporary folder that is new for each test.
class Combine : public ::testing::Test {
protected:
    // The file's current equals its number k, so the Y value of a joined point tells which file it
    // came from. A failed assertion leaves only this method, not the test that called it.
    void Write(int k, int minute, int points = 100)
    {
        ASSERT_TRUE(WriteDataFile(folder.File("run" + std::to_string(k) + ".bin"),
                                  vnk::test::FlatIt(float(k), points, minute)));
    }
    std::unique_ptr<CDataFile> Read()
    {
        auto f = std::make_unique<CDataFile>(70000);
        f->m_nFileId = kDataFileId;
        f->m_bShowMessages = false;
        f->m_strPathName = folder.File("run.bin");
        EXPECT_EQ(f->OpenAndRead(), 1);
        return f;
    }
    TempFolder folder;
    PromptRecorder boxes;
};

TEST_F(Combine, JoinsTheNumberedFilesOnOneTimeAxis)
{
    // Two numbered files are too few.
    Write(1, 1);
    Write(3, 3);
    STimeValues v;
    v.baseName = folder.File("run.bin");
    // The number of files is an upper limit: numbers without a file are passed over, as 5 is in
    // the run that joins four files.
    v.nFiles = 5;
    v.bOnePointPerFile = 0;
    EXPECT_EQ(CombineFiles(v, 4096), 5);
    // Three are enough, as many as the dialog's least number of files.
    Write(2, 2);
    v.nFiles = 3;
    ASSERT_EQ(CombineFiles(v, 4096), 0);
    EXPECT_EQ(Read()->m_nPoints, 300);
    Write(4, 4);
    v.nFiles = 5;
    ASSERT_EQ(CombineFiles(v, 4096), 0);
    {
        const auto f = Read();
        ASSERT_EQ(f->m_nPoints, 400);
        // Points are 0.1 s apart and the axis starts with the first file. Its last point is at 9.9
        // s; the second file, recorded a minute later, starts at 60.0 s, so the pause between
        // recordings is kept. The fourth ends at 180 + 9.9 = 189.9 s, the run time checked below.
        EXPECT_FLOAT_EQ(f->m_pfX[99], 9.9f);
        EXPECT_FLOAT_EQ(f->m_pfX[100], 60.0f);
        EXPECT_FLOAT_EQ(f->m_pfX[199], 69.9f);
        EXPECT_FLOAT_EQ(f->m_pfY[150], 2.0f);
        EXPECT_EQ(f->m_nMinute, 1);
        EXPECT_EQ(f->m_bXMathOperation, 1);
        EXPECT_FLOAT_EQ(f->m_fRunTime, 189.9f);
    }
    // One point per file: the mean; a file of no points adds none.
    Write(2, 2, 0);
    v.bOnePointPerFile = 1;
    ASSERT_EQ(CombineFiles(v, 4096), 0);
    {
        const auto f = Read();
        ASSERT_EQ(f->m_nPoints, 3);
        // A file's single point stands at the start of its recording, not at its middle: file 3
        // began two minutes after file 1, hence 120 s. File 2, now empty, leaves no gap in the
        // points.
        EXPECT_FLOAT_EQ(f->m_pfX[1], 120.0f);
        EXPECT_FLOAT_EQ(f->m_pfY[1], 3.0f);
    }
    EXPECT_EQ(CombineBaseName(""), "");
    EXPECT_EQ(CombineFiles(STimeValues{}, 4096), 10);
    // The output cannot be created.
    std::filesystem::remove(folder.File("run.bin"));
    // A folder in the output's place makes creating the file fail. The joined file must be removed
    // first, because a folder cannot be made over it.
    std::filesystem::create_directory(folder.File("run.bin"));
    EXPECT_EQ(CombineFiles(v, 4096), 11);
}

TEST_F(Combine, StopsAtTheLargestFile)
{
    for (int k = 1; k <= 4; ++k) Write(k, k, 20000);
    STimeValues v;
    v.baseName = folder.File("run");
    v.nFiles = 4;
    v.bOnePointPerFile = 0;
    // Three files make 60000 points and the fourth would make 80000. Code 4 tells that joining
    // stopped early, but the files joined up to then are still written.
    EXPECT_EQ(CombineFiles(v, 32768), 4);
    EXPECT_EQ(Read()->m_nPoints, 60000);
}

} // namespace
