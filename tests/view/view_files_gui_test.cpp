// Overlay and parallel plots of listed data files: each file read in every paint, drawn in
// its curve slot, named in the file legend, recorded once in its list; an unreadable file is
// skipped; the present data come back afterwards; the grid of the parallel plot.
#include "support/TextColumn.h"

#include "datafile/CDataFile.h"
#include "document/CRoDoc.h"
#include "platform/RecordingSurface.h"
#include "settings/SettingsGlobals.h"
#include "support/FreshSettings.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"
#include "view/ViewGlobals.h"
#include "view/ViewLayout.h"
#include "view/ViewMapping.h"
#include "view/ui/CRoView.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

using vnk::test::ColumnOf;
using vnk::test::LineStepOf;
using vnk::test::TextColumn;

constexpr int kFilePoints = 40;

class ViewFiles : public ::testing::Test {
protected:
    ViewFiles()
    {
        vnk::test::FreshSettings();
        doc = std::make_unique<CRoDoc>();
        CRoDoc& d = *doc;
        d.m_nTechnique = d.m_nDataTechnique = 0;
        d.m_bPlotEnabled = 1;
        for (int i = 0; i < kFilePoints; ++i) {
            d.m_pfX[i] = float(0.01 * i);
            d.m_pfY[i] = float(1e-6 * i);
        }
        d.m_nPoints = kFilePoints;
        d.m_fSampleInterval = 0; // the present data are one piece
        d.m_strDataTitle = "present.bin";
        d.CopySetupToData();
        d.PreparePlotData();
        g_bShowResult = 1;
    }

    // A CV data file of n points whose currents are offset by k microamps, times scale;
    // returns its path.
    std::string WriteFile(int k, float scale = 1, int n = kFilePoints)
    {
        CDataFile f(doc->m_nArrayLength);
        f.m_nFileId = kDataFileId;
        f.m_bReading = 0;
        f.m_nTechnique = 0;
        f.m_nPoints = n;
        for (int i = 0; i < n; ++i) {
            f.m_pfX[i] = float(0.01 * i);
            f.m_pfY[i] = float(1e-6 * (i + k)) * scale;
        }
        const std::string path = folder.Path() + "/f" + std::to_string(k) + ".bin";
        EXPECT_EQ(f.OpenForWriteAndSave(path), 1);
        return path;
    }
    // Lists the files for the next paints as the Graphics commands do.
    void List(const std::vector<std::string>& paths, int layout)
    {
        std::string list;
        for (const std::string& p : paths) list += (list.empty() ? "" : "|") + p;
        doc->m_strFileList = doc->m_strSelectedPath = list;
        doc->m_nFileCount = int(paths.size());
        doc->m_nPlotLayout = layout;
    }
    std::unique_ptr<vnk::RecordingSurface> Paint(CRoView& view)
    {
        auto dc = std::make_unique<vnk::RecordingSurface>(1000, 800);
        view.resize(1000, 800);
        view.OnDraw(dc.get());
        return dc;
    }

    vnk::test::TempFolder folder;
    std::unique_ptr<CRoDoc> doc;
};

} // namespace

TEST_F(ViewFiles, OverlayDrawsEveryFileInItsSlotWithTheFileLegend)
{
    std::vector<std::string> paths;
    for (int k = 0; k < 12; ++k) paths.push_back(WriteFile(k + 1));
    List(paths, 1);
    CRoView view(doc.get());
    for (int paint = 0; paint < 2; ++paint) {
        SCOPED_TRACE(paint);
        const auto dc = Paint(view);
        std::set<vnk::COLORREF> lineColours;
        for (const vnk::DrawOp& op : dc->OpsOf(vnk::DrawOp::Line)) lineColours.insert(op.pen.color);
        for (int slot = 0; slot < 10; ++slot)
            EXPECT_TRUE(lineColours.count(g_crCurve[slot])) << slot;
        // Legend: the present data in slot 0, then file L in slot (L + 1) mod 10.
        std::vector<std::pair<std::string, vnk::COLORREF>> legend;
        for (const vnk::DrawOp& op : dc->OpsOf(vnk::DrawOp::Text))
            if (op.pts[0].x == 8250) legend.emplace_back(op.text, op.color);
        ASSERT_EQ(legend.size(), 13u);
        EXPECT_EQ(legend[0], std::make_pair(std::string("present.bin"), g_crCurve[0]));
        EXPECT_EQ(legend[10], std::make_pair(std::string("f10.bin"), g_crCurve[0])); // L = 9
        EXPECT_EQ(legend[11], std::make_pair(std::string("f11.bin"), g_crCurve[1]));
        EXPECT_EQ(legend[12], std::make_pair(std::string("f12.bin"), g_crCurve[2]));
        // Every paint reads the same list; each file is recorded once.
        EXPECT_EQ(doc->m_strFileList, doc->m_strSelectedPath);
        EXPECT_EQ(doc->m_astrOverlayFiles.size(), 12u);
        // The present data are back.
        EXPECT_EQ(doc->m_nDataPoints, kFilePoints);
        EXPECT_FLOAT_EQ(doc->m_pfDataY[1], 1e-6f);
    }
}

TEST_F(ViewFiles, UnreadableFileIsSkippedSilentlyAndResultOffDrawsNoLegend)
{
    vnk::test::PromptRecorder boxes;
    List({WriteFile(1), folder.Path() + "/gone.bin", WriteFile(3)}, 1);
    g_bShowResult = 0;
    CRoView view(doc.get());
    const auto dc = Paint(view);
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_EQ(doc->m_astrOverlayFiles,
              (std::vector<std::string>{folder.Path() + "/f1.bin", folder.Path() + "/f3.bin"}));
    std::set<vnk::COLORREF> lineColours;
    for (const vnk::DrawOp& op : dc->OpsOf(vnk::DrawOp::Line)) lineColours.insert(op.pen.color);
    EXPECT_TRUE(lineColours.count(g_crCurve[1]));
    EXPECT_FALSE(lineColours.count(g_crCurve[2])); // the missing file's slot
    EXPECT_TRUE(lineColours.count(g_crCurve[3]));
    for (const vnk::DrawOp& op : dc->OpsOf(vnk::DrawOp::Text))
        EXPECT_NE(op.pts[0].x, 8250) << op.text;
}

// Curves of the listed files larger than the present data stay inside the plot box, and the
// same files are left out of the axes once the user has zoomed.
TEST_F(ViewFiles, OverlayAxesTakeInEveryReadableFileUnlessZoomed)
{
    const std::string big = WriteFile(0, 10); // 0 .. 390 uA
    List({folder.Path() + "/gone.bin", big}, 1);
    CRoView view(doc.get());
    Paint(view);
    ViewGeometry g = view.PlotGeometry();
    auto inside = [&](float y) {
        const int ly = DataToLogicalY(g, y);
        return g.bottom <= ly && ly <= g.top;
    };
    for (int i = 0; i < kFilePoints; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(inside(float(1e-6 * i) * 10)) << "the listed file";
        EXPECT_TRUE(inside(float(1e-6 * i))) << "the present data";
    }
    EXPECT_LT(g.yMax, 2 * 390e-6f) << "the axis fits the data, not far more";

    // A zoom onto the present data keeps its ranges.
    doc->m_bZoomed = 1;
    view.m_fXMin = 0.1f, view.m_fXMax = 0.3f, view.m_fYMin = 1e-5f, view.m_fYMax = 3e-5f;
    Paint(view);
    g = view.PlotGeometry();
    EXPECT_NEAR(g.xMin, 0.1f, 1e-6f);
    EXPECT_NEAR(g.xMax, 0.3f, 1e-6f);
    EXPECT_NEAR(g.yMin, 1e-5f, 1e-11f);
    EXPECT_NEAR(g.yMax, 3e-5f, 1e-11f);
}

// The legend beside the parameter lines: its rows start on the line below the last of them
// and go down no further than the text area holds; without them it starts at the top.
TEST_F(ViewFiles, OverlayLegendStartsBelowTheSideTextAndStopsAtTheBottom)
{
    std::vector<std::string> paths;
    for (int k = 0; k < 40; ++k) paths.push_back(WriteFile(k + 1));
    List(paths, 1);
    for (int param : {1, 0}) {
        SCOPED_TRACE(param);
        g_bShowParam = param;
        CRoView view(doc.get());
        const TextColumn c = ColumnOf(*Paint(view));
        ASSERT_GE(c.legend.size(), 3u);
        ASSERT_LT(c.legend.size(), paths.size() + 1) << "the test's list must not fit";
        const int step = LineStepOf(c.legend);
        if (param) {
            ASSERT_GE(c.side.size(), 3u);
            const int sideBottom = c.side.back() - LineStepOf(c.side);
            EXPECT_LE(c.legend.front(), sideBottom);
            EXPECT_GT(c.legend.front(), sideBottom - step) << "one line below, no further";
            for (int y : c.samples) EXPECT_LT(y, sideBottom);
        } else {
            EXPECT_TRUE(c.side.empty());
            EXPECT_EQ(c.legend.front(), 9500);
        }
        // Rows go on while one and a half lines are left below a row's top.
        EXPECT_GE(c.legend.back(), 1.5 * step);
        EXPECT_LT(c.legend.back() - step, 1.5 * step);
    }
}

TEST_F(ViewFiles, ParallelPlotFillsTheGridCellByCell)
{
    List({WriteFile(1), WriteFile(2), WriteFile(3)}, 2);
    g_bShowHeader = 1;
    CRoView view(doc.get());
    const auto dc = Paint(view);
    EXPECT_EQ(view.m_nGridRows, 2);
    EXPECT_EQ(view.m_nGridCols, 2);
    std::vector<std::string> titles;
    for (const vnk::DrawOp& op : dc->OpsOf(vnk::DrawOp::Text))
        if (op.pts[0].x == 5755) titles.push_back(op.text);
    EXPECT_EQ(titles, (std::vector<std::string>{"present.bin", "f1.bin", "f2.bin", "f3.bin"}));
    // The last file sits in the bottom-right cell.
    EXPECT_EQ(view.m_anPlotViewport[0], 500);
    EXPECT_EQ(view.m_anPlotViewport[1], 800);
    EXPECT_EQ(doc->m_astrParallelFiles.size(), 3u);
    EXPECT_EQ(doc->m_nDataPoints, kFilePoints);

    // More than 99 files: the count is lowered and the grid is 10 x 10.
    std::vector<std::string> many(150, folder.Path() + "/gone.bin");
    List(many, 2);
    Paint(view);
    EXPECT_EQ(doc->m_nFileCount, 99);
    EXPECT_EQ(view.m_nGridRows, 10);
    EXPECT_EQ(view.m_nGridCols, 10);
}

TEST(ViewGrid, RowsAndColumnsForThePlotCount)
{
    struct Case {
        int n, rows, cols;
    };
    for (const Case& c :
         {Case{1, 1, 1}, Case{2, 1, 2}, Case{3, 2, 2}, Case{5, 2, 3}, Case{9, 3, 3}, Case{10, 3, 4},
          Case{17, 4, 5}, Case{57, 8, 8}, Case{91, 10, 10}, Case{100, 10, 10}}) {
        int rows = 0, cols = 0;
        EXPECT_TRUE(GridLayout(c.n, rows, cols)) << c.n;
        EXPECT_EQ(rows, c.rows) << c.n;
        EXPECT_EQ(cols, c.cols) << c.n;
    }
    for (int n : {0, 101}) {
        int rows = 7, cols = 7;
        EXPECT_FALSE(GridLayout(n, rows, cols));
        EXPECT_EQ(rows, 7);
        EXPECT_EQ(cols, 7);
    }
    // Cells of a 2 x 2 grid on 800 x 600 with half-size scales: centred in their quarter.
    PageLayoutInput in;
    in.devWidth = 800;
    in.devHeight = 600;
    in.xScale = in.yScale = 0.5f;
    const ViewPort topLeft = ParallelCell(in, 2, 2, 1, 0);
    EXPECT_EQ(topLeft.x, 100);
    EXPECT_EQ(topLeft.y, 225);
    EXPECT_EQ(topLeft.cx, 200);
    EXPECT_EQ(topLeft.cy, 142);
}
