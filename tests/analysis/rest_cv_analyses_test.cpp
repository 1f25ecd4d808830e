// The analyses over data files and the corrosion rate on cyclic voltammograms started at
// rest, whose first segment holds no peak: what was searched is told, another segment can
// be chosen, and no result comes from a slope or a resistance that is not there.
#include "analysis/CorrosionRate.h"
#include "analysis/DataFileReport.h"
#include "analysis/TimeDependence.h"
#include "support/CvFiles.h"
#include "support/PromptRecorder.h"
#include "support/ScriptedFileDialogs.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using vnk::test::PromptRecorder;
using vnk::test::RestCv;
using vnk::test::SFileSpec;
using vnk::test::TempFolder;
using vnk::test::WriteDataFile;
using FileAnswers = vnk::test::ScriptedFileDialogs;

namespace {

// Randles-Sevcik for the couple: 2.69e5 n^1.5 A C sqrt(D v), the peak's whole current. The
// search reports its height above the baseline under its foot, a little less.
double PeakCurrent(double v) { return 2.69e5 * 0.0707 * 1e-6 * std::sqrt(1e-5 * v); }
void ExpectPeakOf(double height, double v)
{
    EXPECT_GT(height, 0.7 * PeakCurrent(v));
    EXPECT_LT(height, 1.02 * PeakCurrent(v));
}

TEST(RestCvFiles, TheSearchedSegmentIsToldAndTheFirstDisplayedSegmentChoosesAnother)
{
    TempFolder folder;
    PromptRecorder boxes;
    FileAnswers files;
    const std::string atRest = folder.File("rest.bin"), second = folder.File("second.bin");
    ASSERT_TRUE(WriteDataFile(atRest, RestCv(0.1)));
    SFileSpec s = RestCv(0.1);
    s.firstSegment = 2;
    ASSERT_TRUE(WriteDataFile(second, s));

    SReportValues v;
    v.reportType = 1; // Current
    v.windows[0] = 0.1f, v.windows[1] = 0.5f;
    v.reportName = folder.File("rep");
    std::string shown;
    files.answers = {{atRest, second}};
    ASSERT_EQ(RunDataFileReport(v, 4096, [&](const std::string& t) { shown = t; }), 0);
    // The file at rest: an empty field, and the message names its segment 1, the points
    // before trunc(0.5 / 0.001f) = 499 (0.001f is a little above 1 mV).
    const size_t restLine =
        shown.find(atRest + std::string(32 - std::min<size_t>(32, atRest.size()), ' ') + ":  ");
    ASSERT_NE(restLine, std::string::npos) << shown;
    ASSERT_EQ(boxes.Texts().size(), 1u);
    const std::string told = boxes.Texts()[0];
    EXPECT_NE(told.find(atRest + ": segment 1 (0.000 to -0.499 V), none between 0.100 and 0.500 V"),
              std::string::npos)
        << told;
    EXPECT_EQ(told.find(second), std::string::npos) << told;
    EXPECT_NE(told.find("\"Segments:\" in Graphics > Graph Options..."), std::string::npos) << told;
    // The file whose first displayed segment is 2 gives the oxidation peak.
    const size_t secondLine = shown.find(second);
    ASSERT_NE(secondLine, std::string::npos);
    const double ip = std::atof(shown.substr(shown.find(":  ", secondLine) + 3, 16).c_str());
    ExpectPeakOf(ip, 0.1);
    const std::string restField = shown.substr(shown.find(":  ", restLine) + 3, 16);
    EXPECT_TRUE(restField.empty() || restField == std::string(16, ' ')) << restField;

    // Time dependence tells the same, and plots the file that has the peak.
    boxes.Clear();
    STimeValues t;
    t.reportType = 1;
    t.epFrom = 0.1f, t.epTo = 0.5f;
    std::vector<STimePoint> points;
    files.answers = {{atRest, second}};
    ASSERT_EQ(CollectTimeSeries(t, folder.Path(), 4096, points), 0);
    ASSERT_EQ(points.size(), 1u);
    ExpectPeakOf(std::fabs(points[0].value), 0.1);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_NE(boxes.Texts()[0].find(atRest + ": segment 1 (0.000 to -0.499 V)"), std::string::npos)
        << boxes.Texts()[0];
}

// A sweep from 0 V down to -0.5 V and up to 0.5 V (1 mV a point) whose current follows
// Butler-Volmer around -0.3 V only on the way up; on the way down it is a constant cathodic
// charging current.
struct Sweep {
    std::vector<float> x, y;
};
Sweep TwoSegments(double icorr, double ba, double bc)
{
    Sweep s;
    for (int k = 0; k <= 1500; ++k) {
        const double e = k <= 500 ? 0.0 - 0.001 * k : -0.5 + 0.001 * (k - 500);
        const double eta = e + 0.3;
        s.x.push_back(float(e));
        s.y.push_back(k <= 500
                          ? -1e-7f
                          : float(icorr * (std::pow(10.0, eta / ba) - std::pow(10.0, -eta / bc))));
    }
    return s;
}

TEST(CorrosionOnSweeps, DataSegmentsAreTheSweepSegmentsWithTheirOwnPotentialRange)
{
    const double icorr = 2e-6, ba = 0.06, bc = 0.08;
    const Sweep s = TwoSegments(icorr, ba, bc);
    // Init E 0 and Final E 0: without the sweep's turns the segments would be empty.
    CCorrosionRate data(s.x.data(), s.y.data(), int(s.x.size()), 2, 0, 0, 0.001f);
    data.UseSweepSegments(0.5f, -0.5f, 0);
    int first = 0, last = 0;
    // (Init E - Low E) / interval = 0.5 / 0.001f = 499.99998 points, + 0.001 truncated (the
    // point before the vertex is the first segment's); then one full segment, (High E -
    // Low E) / interval = 999.99995, from 499.99998 + 0.001 to 1499.99993 + 0.001.
    data.SegmentRange(0, first, last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 500);
    data.SegmentRange(1, first, last);
    EXPECT_EQ(first, 500);
    EXPECT_EQ(last, 1500);
    EXPECT_FLOAT_EQ(data.Emin(1), -0.5f);
    EXPECT_FLOAT_EQ(data.Emax(1), 0.499f);
    EXPECT_FLOAT_EQ(data.Emax(0), 0.0f);
    EXPECT_FLOAT_EQ(data.Emin(0), -0.499f);

    // Segment 1 holds only the charging current: no Tafel line, no result.
    SCorrosionInputs in;
    SCorrosionResults out;
    data.SetDefaultRanges(in);
    EXPECT_EQ(data.Calculate(in, out), 7);
    EXPECT_NE(data.SegmentText(0).find("data segment 1 (0.000 to -0.499 V)"), std::string::npos)
        << data.SegmentText(0);

    // Segment 2 gives the Butler-Volmer constants.
    in.segment = 1;
    data.SetDefaultRanges(in);
    EXPECT_FLOAT_EQ(in.equilibriumE, -0.3f);
    ASSERT_EQ(data.Calculate(in, out), 0);
    EXPECT_NEAR(1 / out.anodicTafel, ba, 0.05 * ba);
    EXPECT_NEAR(1 / out.cathodicTafel, bc, 0.05 * bc);
    EXPECT_NEAR(out.corrosionCurrent, icorr, 0.05 * icorr);
}

TEST(CorrosionOnSweeps, NoResultFromAFlatTafelLineOrAResistanceOfTooFewPoints)
{
    // |i| the same everywhere but at -0.3 V, where the current changes sign through 0: a
    // polarization line, but log |i| has no slope.
    std::vector<float> x, y;
    for (int k = 0; k <= 400; ++k) {
        x.push_back(-0.5f + 0.001f * float(k));
        y.push_back(k < 200 ? -1e-6f : k == 200 ? 0.0f : 1e-6f);
    }
    CCorrosionRate flat(x.data(), y.data(), int(x.size()), 1, -0.5f, -0.1f, 0.001f);
    SCorrosionInputs in;
    SCorrosionResults out;
    flat.SetDefaultRanges(in);
    EXPECT_EQ(flat.Calculate(in, out), 7);

    // 20 mV a point: one point within 10 mV of the equilibrium potential.
    x.clear(), y.clear();
    for (int k = 0; k <= 20; ++k) {
        const double e = -0.5 + 0.02 * k, eta = e + 0.3;
        x.push_back(float(e));
        y.push_back(float(2e-6 * (std::pow(10.0, eta / 0.06) - std::pow(10.0, -eta / 0.08))));
    }
    CCorrosionRate coarse(x.data(), y.data(), int(x.size()), 1, -0.5f, -0.1f, 0.02f);
    in = SCorrosionInputs{};
    coarse.SetDefaultRanges(in);
    EXPECT_EQ(coarse.Calculate(in, out), 6);
}

} // namespace
