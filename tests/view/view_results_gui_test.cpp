// The results table beside the plot: the peak search over each displayed segment of a CV,
// the lines the report options ask for, the baselines over the plot, and the data it skips.
#include "document/CRoDoc.h"
#include "platform/RecordingSurface.h"
#include "settings/SettingsGlobals.h"
#include "support/FreshSettings.h"
#include "support/TempFolder.h"
#include "view/PeakResults.h"
#include "view/ViewGlobals.h"
#include "view/ui/CRoView.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

class ViewResults : public ::testing::Test {
protected:
    ViewResults()
    {
        vnk::test::FreshSettings();
        doc = std::make_unique<CRoDoc>();
        view = std::make_unique<CRoView>(doc.get());
        g_bPeakRetentionTime = g_bPeakCurrent = g_bPeakArea = 1;
        g_bPeakHalfWidth = 0;
        view->m_bShowResult = view->m_bShowBaseline = 1;
    }

    // Two segments of 500 points: 0 -> 0.5 V with a Gaussian peak of -3 uA at 0.25 V, back
    // to 0 V with one of +2 uA at 0.2 V (cathodic currents positive); scan rate 0.1 V/s.
    void FillCv()
    {
        CRoDoc& d = *doc;
        d.m_nTechnique = d.m_nDataTechnique = 0;
        const int n = 1000;
        for (int i = 0; i < n; ++i) {
            const bool forward = i < 500;
            const double e = forward ? i * 0.001 : 0.5 - (i - 500) * 0.001;
            const double y = forward ? -3e-6 * std::exp(-std::pow((e - 0.25) / 0.03, 2))
                                     : 2e-6 * std::exp(-std::pow((e - 0.2) / 0.03, 2));
            d.m_pfDataX[i] = d.m_pfX[i] = float(e);
            d.m_pfDataY[i] = d.m_pfY[i] = float(y);
        }
        d.m_nPoints = d.m_nDataPoints = n;
        d.m_nDataFirstPoint = 0;
        d.m_nDataLastPoint = n;
        d.m_fDataInitE = d.m_fInitE = 0;
        d.m_fDataHighE = d.m_fHighE = 0.5f;
        d.m_fDataLowE = d.m_fLowE = 0;
        d.m_fDataInitPN = d.m_fInitPN = 1;
        d.m_fDataSampleInterval = d.m_fSampleInterval = 0.001f;
        d.m_fDataSegments = d.m_fSegments = 2;
        d.m_fDataScanRate = 0.1f;
        d.m_nDataSegmentFrom = 1;
        d.m_nDataSegmentTo = 2;
        d.m_anDataPeakSettings[0] = 0; // Gaussian
        d.m_afDataPeakSettings[0] = 0.2f;
        view->m_fXMin = 0;
        view->m_fXMax = 0.5f;
        view->m_fYMin = -3e-6f;
        view->m_fYMax = 4e-6f;
    }
    Lines Results(vnk::RecordingSurface& dc)
    {
        view->m_fTextLine = 0;
        view->DrawResultsIfShown(&dc);
        Lines out;
        for (const vnk::DrawOp& op : dc.OpsOf(vnk::DrawOp::Text)) out.push_back(op.text);
        return out;
    }
    Lines Results()
    {
        vnk::RecordingSurface dc(1000, 800);
        return Results(dc);
    }

    vnk::test::TempFolder folder;
    std::unique_ptr<CRoDoc> doc;
    std::unique_ptr<CRoView> view;
};

} // namespace

TEST_F(ViewResults, EachCvSegmentListsItsPeak)
{
    FillCv();
    vnk::RecordingSurface dc(1000, 800);
    const Lines lines = Results(dc);
    ASSERT_EQ(lines.size(), 8u) << (lines.empty() ? "" : lines[0]);
    EXPECT_EQ(lines[0], "Segment 1:");
    EXPECT_EQ(lines[1], "Ep = 0.250V");
    EXPECT_EQ(lines[2], "ip = -3.000e-6A");
    // -3 uA x 0.03 V x sqrt(pi) / 0.1 V/s
    EXPECT_EQ(lines[3], "Ap = -1.595e-6C");
    EXPECT_EQ(lines[4], "Segment 2:");
    EXPECT_EQ(lines[5], "Ep = 0.200V");
    EXPECT_EQ(lines[6], "ip = 2.000e-6A");
    // Each peak's baseline and its vertical are drawn over the plot.
    EXPECT_EQ(dc.OpsOf(vnk::DrawOp::Line).size(), 4u);
}

// A repaint of the same data (a resize, a window uncovered) answers from the searches it ran
// before; a changed point, a changed setting or another range is searched again, and shows
// what the new search finds.
TEST_F(ViewResults, ARepaintOfTheSameDataSearchesNothingAgain)
{
    FillCv();
    const Lines first = Results();
    ASSERT_EQ(view->m_peakSearches.Searches(), 2); // one per segment
    EXPECT_EQ(Results(), first);
    EXPECT_EQ(view->m_peakSearches.Searches(), 2);
    // The first segment's peak grows by a third: -4 uA.
    for (int i = 0; i < 500; ++i) doc->m_pfDataY[i] *= 4.0f / 3.0f;
    const Lines grown = Results();
    EXPECT_EQ(view->m_peakSearches.Searches(), 3);
    ASSERT_GE(grown.size(), 3u);
    EXPECT_EQ(grown[2], "ip = -4.000e-6A");
    // A narrower search range is searched again, once.
    doc->m_afDataPeakSettings[0] = 0.15f;
    Results();
    const long long narrower = view->m_peakSearches.Searches();
    EXPECT_GT(narrower, 3);
    Results();
    EXPECT_EQ(view->m_peakSearches.Searches(), narrower);
}

// However little room the column has left (a long parameter block above it), no pass's
// heading stands without the first of its peaks under it.
TEST_F(ViewResults, AHeadingStandsOnlyWithItsFirstPeakUnderIt)
{
    FillCv();
    int headed = 0, bare = 0;
    for (float start = 0; start < 60; start += 0.25f) {
        vnk::RecordingSurface dc(1000, 800);
        view->m_nTextColumnEnd = 9500; // as a paint begins it
        view->m_fTextLine = start;
        view->DrawResultsIfShown(&dc);
        Lines out;
        for (const vnk::DrawOp& op : dc.OpsOf(vnk::DrawOp::Text)) out.push_back(op.text);
        for (size_t k = 0; k < out.size(); ++k) {
            if (out[k].rfind("Segment", 0) != 0) continue;
            ++headed;
            if (k + 1 == out.size() || out[k + 1].rfind("Ep = ", 0) != 0) {
                ++bare;
                ADD_FAILURE() << "a bare \"" << out[k] << "\" from line " << start;
            }
        }
    }
    EXPECT_GT(headed, 0);
    EXPECT_EQ(bare, 0);
}

TEST_F(ViewResults, ReportOptionsAndTheBaselineOptionChangeWhatIsDrawn)
{
    FillCv();
    g_bPeakHalfWidth = 1;
    g_bPeakArea = 0;
    Lines lines = Results();
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[1], "Ep = 0.250V");
    EXPECT_EQ(lines[2].substr(0, 7), "Eh = 0.");
    EXPECT_EQ(lines[3].substr(0, 8), "Hpw = 0.");
    EXPECT_EQ(lines[4], "ip = -3.000e-6A");
    g_bPeakRetentionTime = g_bPeakCurrent = g_bPeakHalfWidth = 0;
    EXPECT_EQ(Results(), (Lines{"Segment 1:", "Segment 2:"}));
    view->m_bShowBaseline = 0;
    vnk::RecordingSurface dc(1000, 800);
    Results(dc);
    EXPECT_TRUE(dc.OpsOf(vnk::DrawOp::Line).empty());
}

TEST_F(ViewResults, DataWithoutATableDrawNothing)
{
    FillCv();
    doc->m_nDataPoints = 4;
    EXPECT_TRUE(Results().empty());
    doc->m_nDataPoints = 1000;
    doc->m_abDataProcessed[1] = 1; // a first derivative
    EXPECT_TRUE(Results().empty());
    doc->m_abDataProcessed[1] = 0;
    doc->m_nPlotLayout = 1; // an overlay plot
    EXPECT_TRUE(Results().empty());
    doc->m_nPlotLayout = 0;
    doc->m_nDataTechnique = 14;
    EXPECT_TRUE(Results().empty());
}

TEST(PeakResultTexts, WordingAndUnitsByTechnique)
{
    struct Case {
        const char* name;
        PeakTextInput in;
        Lines lines;
    };
    PeakValues v;
    v.x = 12.5f;
    v.halfX = 12.4f;
    v.halfWidth = 0.3f;
    v.height = 2e-9f;
    v.area = 4e-10f;
    auto in = [](int t, int mode, int shape, float incrE = 0.005f) {
        PeakTextInput i;
        i.technique = t;
        i.plotMode = mode;
        i.shape = shape;
        i.incrE = incrE;
        i.scanRate = 2;
        return i;
    };
    PeakReport all;
    all.halfPeak = true;
    // clang-format off
    const Case cases[] = {
        {"i-t", in(11, 0, 0), {"tp = 12.50s", "Hpw = 0.300s", "ip = 2.000e-9A", "Ap = 4.000e-10C"}},
        {"TPA time trace", in(19, 0, 0, 0), {"tp = 12.50s", "Hpw = 0.300s", "ip = 2.000e-9A", "Ap = 2.000e-10C"}},
        {"PSA", in(16, 2, 1), {"Ep = 12.500V", "Eh = 12.400V", "ip = 2.000e-9s/V", "Ah = 4.000e-10s"}},
        {"ACV phase", in(9, 2, 1), {"Ep = 12.500V", "Eh = 12.400V", "Delta Phase=2.000e-9 Degree  "}},
        {"DPV", in(6, 0, 0), {"Ep = 12.500V", "Eh = 12.400V", "Hpw = 0.300V", "ip = 2.000e-9A", "Ap = 4.000e-10VA"}},
        {"wave", in(7, 0, 2), {"Ew = 12.500V", "iw = 2.000e-9A"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool gap = false;
        EXPECT_EQ(PeakTableLines(c.in, all, v, gap), c.lines);
        EXPECT_TRUE(gap);
    }
    bool gap = true;
    v.height = 0;
    EXPECT_TRUE(PeakTableLines(in(6, 0, 0), all, v, gap).empty());
    EXPECT_FALSE(gap);
    EXPECT_EQ(PeakPassHeader(8, 5, 0, 0), "Difference:");
    EXPECT_EQ(PeakPassHeader(8, 4, 0, 1), "Reverse:");
    EXPECT_EQ(PeakPassHeader(2, 0, 3, 0), "Segment 3:");
}
