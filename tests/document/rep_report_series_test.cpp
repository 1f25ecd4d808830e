// The line of the repetitive-run report for one data file: name, date and time, and the
// results by technique (peaks per segment, regression lines, charges).
#include "document/RepReport.h"

#include "document/TechniqueId.h"
#include "platform/LittleEndian.h"
#include "platform/SafeWrite.h"
#include "support/CvFiles.h"
#include "support/PrivateDisk.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace {

double Gauss(double x, double centre, double width)
{
    return std::exp(-0.5 * std::pow((x - centre) / width, 2));
}

SRepFileData Dated(int technique)
{
    SRepFileData f;
    f.technique = technique;
    const int32_t when[6] = {2003, 1, 5, 9, 3, 7};
    std::copy(when, when + 6, f.dateTime);
    return f;
}

// A cyclic voltammogram from 0 V up to 0.5 V, down to -0.5 V and up again (3 segments, 1 mV
// steps): a peak of +2 uA at 0.2 V on the way up, one of -1 uA at 0.1 V on the way down.
SRepFileData Cv(int segments)
{
    SRepFileData f = Dated(TECH_CV);
    f.initE = 0, f.highE = 0.5f, f.lowE = -0.5f, f.interval = 0.001f, f.scanRate = 0.1f;
    f.polarity = 1;
    f.segments = float(segments);
    double e = 0;
    int dir = 1;
    const int n = 500 + 1000 * (segments - 1);
    for (int i = 0; i < n; ++i) {
        const double peak = dir > 0 ? 2e-6 * Gauss(e, 0.2, 0.02) : -1e-6 * Gauss(e, 0.1, 0.02);
        f.x.push_back(float(e));
        f.y.push_back(float(peak + 1e-8 * e));
        e += dir * 0.001;
        if (e > 0.5 + 1e-9) {
            e = 0.499;
            dir = -1;
        }
        if (e < -0.5 - 1e-9) {
            e = -0.499;
            dir = 1;
        }
    }
    f.points = n;
    return f;
}

SRepReportSettings Settings(int shape = 1)
{
    SRepReportSettings s;
    s.peakShape = shape;
    s.cathodicPositive = 0;
    return s;
}

TEST(RepReport, NameDateAndTimeOpenEveryLine)
{
    SRepFileData f = Dated(TECH_SHACV);
    EXPECT_EQ(RepReportLine("B1.bin", f, Settings()), "B1.bin\tJan. 5, 2003\t09:03:07\t\n");
    f.dateTime[1] = 9;
    EXPECT_EQ(RepReportLine("B2.bin", f, Settings()), "B2.bin\tSept. 5, 2003\t09:03:07\t\n");
}

const char* const kHead = "B1.bin\tJan. 5, 2003\t09:03:07\t";

TEST(RepReport, CyclicVoltammogramGivesOneGroupOfPeakFieldsPerSegmentWithItsPolarity)
{
    // Areas over potential become charges through the scan rate (0.1 V/s).
    const std::string up = "Ep (V) = 0.200\tip (A) = 2.000e-06\tAp (C) = 1.003e-06\t";
    const std::string down = "Ep (V) = 0.100\tip (A) = -1.000e-06\tAp (C) = -5.013e-07\t";
    EXPECT_EQ(RepReportLine("B1.bin", Cv(3), Settings()), kHead + up + down + up + "\n");
    EXPECT_EQ(RepReportLine("B1.bin", Cv(2), Settings()), kHead + up + down + "\n");
    // A damaged segment count far past the data names no more segments than the data hold,
    // and the line comes at once.
    SRepFileData damaged = Cv(2);
    damaged.segments = 2e9f;
    EXPECT_EQ(RepReportLine("B1.bin", damaged, Settings()), kHead + up + down + "\n");
    // Sygmoidal shape reports the wave's half-wave point instead.
    const std::string wave = RepReportLine("B1.bin", Cv(1), Settings(3));
    EXPECT_EQ(wave.find("Ep (V)"), std::string::npos) << wave;
}

// Cottrell-like steps: y = 3e-6 x + 1e-7 in the transformed x of each step.
SRepFileData Chrono(int technique, int steps)
{
    SRepFileData f = Dated(technique);
    const int m = 100;
    f.stepPoints = m;
    f.segments = float(steps);
    f.points = m * steps;
    for (int i = 0; i < f.points; ++i) f.x.push_back(0.01f * float(i + 1));
    f.y.resize(size_t(f.points));
    for (int i = 0; i < f.points; ++i) {
        const double t = f.x[size_t(i)], t1 = f.x[m - 1];
        double x;
        if (technique == TECH_CA)
            x = i < m ? 1 / std::sqrt(t) : 1 / std::sqrt(t - t1) - 1 / std::sqrt(t);
        else x = i < m ? std::sqrt(t) : std::sqrt(t1) + std::sqrt(t - t1) - std::sqrt(t);
        f.y[size_t(i)] = float(3e-6 * x + 1e-7);
    }
    if (technique == TECH_CC) // the second step's charge counts from the end of the first
        for (int i = m; i < f.points; ++i) f.y[size_t(i)] += f.y[m - 1];
    return f;
}

TEST(RepReport, ChronoTechniquesGiveOneRegressionPerStep)
{
    const std::string fit = "Slp = 3.000e-06\tInt = 1.000e-07\tCor = 1.00000\t";
    for (int t : {TECH_CA, TECH_CC}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(RepReportLine("B1.bin", Chrono(t, 1), Settings()), kHead + fit + "\n");
        EXPECT_EQ(RepReportLine("B1.bin", Chrono(t, 2), Settings()), kHead + fit + fit + "\n");
    }
}

// Points per step read from a damaged file, far past the data or negative: the ranges hold
// no point, so both steps report no fit, and working them out overflows nothing.
TEST(RepReport, StepPointsOutsideTheDataGiveNoFit)
{
    const std::string none = "Slp = 0.000e+00\tInt = 0.000e+00\tCor = 0.00000\t";
    for (int t : {TECH_CA, TECH_CC})
        for (int32_t m : {INT32_MAX, 1500000000, 1073741824, 1000, -5, INT32_MIN}) {
            SCOPED_TRACE(testing::Message() << t << " " << m);
            SRepFileData f = Chrono(t, 2);
            f.stepPoints = m;
            EXPECT_EQ(RepReportLine("B1.bin", f, Settings()), kHead + none + none + "\n");
        }
}

TEST(RepReport, BulkElectrolysisGivesItsCharges)
{
    SRepFileData f = Dated(TECH_BE);
    f.points = 2;
    f.x = {0, 10, 0, 20};       // block 1 of X: the time
    f.y = {0, 5e-3f, 0, 1e-5f}; // charge, then current
    EXPECT_EQ(RepReportLine("B1.bin", f, Settings()),
              kHead +
                  std::string(
                      "Total Q (C) = 5.000e-03\tEnd i (A) = 1.000e-05\tNet Q (C) = 4.800e-03\t\n"));
    f.residueCorrection = 1;
    f.residueCurrent = 2e-5f;
    EXPECT_EQ(
        RepReportLine("B1.bin", f, Settings()),
        kHead +
            std::string(
                "Total Q (C) = 5.000e-03\tResidue i (A) = 2.000e-05\tNet Q (C) = 4.600e-03\t\n"));
}

TEST(RepReport, OtherTechniquesAnalyseTheirWholeData)
{
    // A differential pulse voltammogram: its peak is reported.
    SRepFileData dpv = Dated(TECH_DPV);
    dpv.interval = 0.004f;
    for (int i = 0; i < 250; ++i) {
        const double e = -0.5 + 0.004 * i;
        dpv.x.push_back(float(e));
        dpv.y.push_back(float(1e-6 * Gauss(e, 0.0, 0.03)));
    }
    dpv.points = 250;
    dpv.polarity = 1;
    EXPECT_NE(RepReportLine("B1.bin", dpv, Settings()).find("Ep (V) = 0.000\tip (A) = 1.000e-06\t"),
              std::string::npos);

    // An amperometric peak in time: its position in seconds, its area already a charge.
    SRepFileData it = Dated(TECH_IT);
    it.interval = 0.1f;
    it.scanRate = 0.1f;
    for (int i = 0; i < 400; ++i) {
        it.x.push_back(0.1f * float(i));
        it.y.push_back(float(1e-6 * Gauss(0.1 * i, 20, 2)));
    }
    it.points = 400;
    const std::string line = RepReportLine("B1.bin", it, Settings(0));
    EXPECT_NE(line.find("tp (s) = 20.00\t"), std::string::npos) << line;
    EXPECT_NE(line.find("Ap (C) = 5.0"), std::string::npos) << line;
}

// A square-wave voltammogram upward through 0.1 V as a run stores it: the difference
// (+3 uA, first half minus second), the forward current (the first half, +1 uA) and the
// reverse current (the second half, -2 uA), cathodic currents positive. The three groups of
// fields in that order, each block's peak at 0.1 V with its own height, whatever the file's
// scan polarity.
TEST(RepReport, SquareWaveGivesTheDifferenceForwardAndReverseGroups)
{
    SRepFileData f = Dated(TECH_SWV);
    f.interval = 0.004f;
    const int n = 150;
    f.x.resize(3 * n);
    f.y.resize(3 * n);
    for (int i = 0; i < n; ++i) {
        const double e = -0.2 + 0.004 * (i + 1), g = Gauss(e, 0.1, 0.02);
        for (int b = 0; b < 3; ++b) f.x[size_t(b * n + i)] = float(e);
        f.y[size_t(i)] = float(3e-6 * g);
        f.y[size_t(n + i)] = float(1e-6 * g);
        f.y[size_t(2 * n + i)] = float(-2e-6 * g);
    }
    f.points = n;
    SRepReportSettings s = Settings(0);
    s.cathodicPositive = 1;
    for (float polarity : {0.0f, 1.0f}) {
        SCOPED_TRACE(polarity);
        f.polarity = polarity;
        const std::string line = RepReportLine("S1.bin", f, s);
        const std::string groups[] = {"Ep (V) = 0.100\tip (A) = 3.000e-06\tAp (VA) = ",
                                      "Ep (V) = 0.100\tip (A) = 1.000e-06\tAh (VA) = ",
                                      "Ep (V) = 0.100\tip (A) = -2.000e-06\tAh (VA) = "};
        size_t at = 0;
        for (const std::string& g : groups) {
            at = line.find(g, at);
            ASSERT_NE(at, std::string::npos) << g << " in " << line;
        }
    }
}

TEST(RepReport, FileThatCannotBeReadEndsTheReportAndAMissingFolderIsReported)
{
    vnk::test::TempFolder folder;
    vnk::test::PromptRecorder boxes;
    SRepReportSettings s = Settings();
    s.dataLength = 4096;
    EXPECT_TRUE(WriteRepReport(folder.File("B"), {1, 2}, s));
    std::ifstream report(folder.File("BRep.txt"));
    EXPECT_TRUE(report.is_open());
    EXPECT_EQ(report.peek(), EOF);
    boxes.Clear();
    EXPECT_FALSE(WriteRepReport(folder.File("none/B"), {1}, s));
    EXPECT_EQ(boxes.Texts(),
              (std::vector<std::string>{"Can not open file for read.\nThe file does not exist.",
                                        vnk::CannotWriteText(ENOENT)}));
}

// The report is written whole: on a full disk or a read-only one the older report stays byte
// for byte, nothing is left beside it, and the box names the reason.
TEST(RepReport, ReportThatCannotBeWrittenKeepsTheOlderOneAndSaysWhy)
{
    vnk::test::TempFolder folder;
    SRepReportSettings s = Settings();
    s.dataLength = 4096;
    struct Case {
        const char* name;
        int error;
    };
    for (const Case& c : {Case{"full", ENOSPC}, Case{"read-only", EROFS}}) {
        SCOPED_TRACE(c.name);
        vnk::test::PrivateDisk disk(folder.File(c.name), 64);
        if (!disk.Mounted()) GTEST_SKIP() << "needs a file system of its own (root)";
        ASSERT_TRUE(vnk::test::WriteDataFile(disk.File("B1.bin"), vnk::test::CoupleCv(0.1)));
        vnk::test::PromptRecorder boxes;
        ASSERT_TRUE(WriteRepReport(disk.File("B"), {1}, s));
        std::vector<uint8_t> report;
        ASSERT_TRUE(vnk::ReadFileBytes(disk.File("BRep.txt"), report));
        const std::string text(report.begin(), report.end());
        EXPECT_EQ(text.rfind(disk.File("B1.bin") + "\t", 0), 0u) << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;

        const std::vector<uint8_t> old{'o', 'l', 'd', '\n'};
        ASSERT_TRUE(vnk::WriteFileBytes(disk.File("BRep.txt"), old));
        if (c.error == ENOSPC) disk.Fill();
        else ASSERT_TRUE(disk.MakeReadOnly());
        const std::vector<std::string> names = disk.Names();
        EXPECT_FALSE(WriteRepReport(disk.File("B"), {1}, s));
        EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{vnk::CannotWriteText(c.error)}));
        std::vector<uint8_t> now;
        EXPECT_TRUE(vnk::ReadFileBytes(disk.File("BRep.txt"), now));
        EXPECT_EQ(now, old);
        EXPECT_EQ(disk.Names(), names);
    }
}

} // namespace
