// The view's paint dispatch offscreen: runs posted once from a paint, repaints during a run,
// the paint a technique change costs, the blank empty document, layout numbers and legends
// through the recording surface, printing refused in portrait, the clipboard image, and a
// finished CV rendered to a PNG.
#include "document/CRoDoc.h"
#include "platform/RecordingSurface.h"
#include "run/LiveDisplay.h"
#include "settings/SettingsGlobals.h"
#include "support/FreshSettings.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"
#include "view/ViewGlobals.h"
#include "view/ui/CRoView.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace {

// The tests drive CRoView's paint code without a screen and check what it draws and which flags it
// leaves. The fixture gives each test its own document and clears the process-wide flags. A test
// then fills the document's arrays and paints, either with grab(), which goes through the widget's
// paint event, or with OnDraw on a RecordingSurface, whose recorded operations show whether and
// what was drawn. A view compares the document's technique with the one it last painted and spends
// a paint on a difference, so tests of other techniques either set m_nLastPaintTechnique first or
// expect one blank paint.
class ViewPaint : public ::testing::Test {
protected:
    ViewPaint()
    {
        vnk::test::FreshSettings();
        doc = std::make_unique<CRoDoc>();
        // These flags are globals that outlive a document and its views, so a value left by an
        // earlier test would change what the first paint here does.
        g_bRepaintWanted = 0;
        g_bCopyRequest = 0;
        g_bPrintEnded = 0;
        doc->m_bPlotEnabled = 1;
        doc->m_strDataHeader.clear();
    }
    ~ViewPaint() override
    {
        // Runs even when an ASSERT leaves a test early, so a pending copy request or print end
        // cannot reach the next test's first paint.
        g_bCopyRequest = 0;
        g_bPrintEnded = 0;
    }

    // A cyclic voltammogram of n points in the present data: -0.2 .. 0.6 V and back, a
    // reversible couple's peaks near 0.2 V.
    void FillCv(int n = 400)
    {
        // n must be at least 2, since t divides by n - 1. At i = 0, t = 0 gives e = -0.2; at the
        // last point t = 1 gives 0.6 - 0.8 = -0.2, so the sweep closes where it began.
        CRoDoc& d = *doc;
        d.m_nTechnique = d.m_nDataTechnique = 0;
        for (int i = 0; i < n; ++i) {
            const double t = double(i) / (n - 1);
            const bool forward = t < 0.5;
            const double e = forward ? -0.2 + 1.6 * t : 0.6 - 1.6 * (t - 0.5);
            // The peaks sit at 0.23 V going out and 0.17 V coming back, 0.2 V on average. With the
            // 4e-7 offset and the slope, the current is about 2.63e-6 at the first and -2.23e-6 at
            // the second.
            const double peak = std::exp(-std::pow((e - (forward ? 0.23 : 0.17)) / 0.06, 2));
            const double i0 = (forward ? 1 : -1) * (2e-6 * peak + 4e-7) + 1e-6 * e;
            d.m_pfDataX[i] = d.m_pfX[i] = float(e);
            d.m_pfDataY[i] = d.m_pfY[i] = float(i0);
        }
        d.m_nPoints = d.m_nDataPoints = n;
        d.m_nDataFirstPoint = 0;
        // Indexes 0 to n - 1 are filled, so the last point is given as one past them.
        d.m_nDataLastPoint = n;
    }

    // Declared before doc, so the folder exists before the constructor body runs and is removed
    // only after the document is destroyed.
    vnk::test::TempFolder folder;
    std::unique_ptr<CRoDoc> doc;
};

bool AllWhite(const QImage& image)
{
    // An image without pixels passes as white, so a caller expecting content has to check for a
    // null image first. The comparison includes alpha 255, so a transparent pixel counts as not
    // white.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) return false;
    return true;
}

} // namespace

TEST_F(ViewPaint, RunIsStartedOnceEvenWithTwoViews)
{
    CRoView first(doc.get()), second(doc.get());
    // Matching the technique beforehand keeps the first paint from being spent on a technique
    // change instead of starting the run.
    first.m_nLastPaintTechnique = second.m_nLastPaintTechnique = doc->m_nTechnique;
    first.resize(300, 200);
    second.resize(300, 200);
    doc->m_bRunning = 1;
    doc->m_bRunStarted = 0;

    first.grab();
    EXPECT_EQ(doc->m_bRunStarted, 1);
    EXPECT_EQ(first.m_nOperationsPosted, 1);
    // The paint that posts the run does not ask for a repaint; the later ones, which find
    // m_bRunStarted set, do only that.
    EXPECT_EQ(g_bRepaintWanted, 0);
    second.grab();
    first.grab();
    EXPECT_EQ(second.m_nOperationsPosted, 0);
    EXPECT_EQ(first.m_nOperationsPosted, 1);
    EXPECT_EQ(g_bRepaintWanted, 1);

    // The posted call runs the experiment once, after the paint returned.
    QCoreApplication::processEvents();
    EXPECT_EQ(doc->m_bRunning, 0);
    EXPECT_EQ(first.m_nOperationsPosted + second.m_nOperationsPosted, 1);
}

TEST_F(ViewPaint, PaintDuringARunOnlyAsksForARepaint)
{
    FillCv();
    CRoView view(doc.get());
    view.resize(300, 200);
    doc->m_bRunning = 1;
    doc->m_bRunStarted = 1;
    vnk::RecordingSurface dc(300, 200);
    view.OnDraw(&dc);
    EXPECT_TRUE(dc.Ops().empty());
    EXPECT_EQ(g_bRepaintWanted, 1);

    // A simulation in progress is fenced the same way.
    doc->m_bRunning = 0;
    doc->m_bSimPending = 1;
    doc->m_bSimStarted = 1;
    // Cleared so that the second check proves the simulation path sets the flag itself.
    g_bRepaintWanted = 0;
    view.OnDraw(&dc);
    EXPECT_TRUE(dc.Ops().empty());
    EXPECT_EQ(g_bRepaintWanted, 1);
}

TEST_F(ViewPaint, TechniqueChangeAndFirstPlotEachCostAPaint)
{
    FillCv();
    CRoView view(doc.get());
    view.resize(400, 300);
    vnk::RecordingSurface dc(400, 300);
    view.OnDraw(&dc);
    EXPECT_FALSE(dc.Ops().empty());

    // Only m_nTechnique changes; the data keeps technique 0. The next paint stores the 2 and draws
    // nothing, and the one after it finds no difference and draws.
    doc->m_nTechnique = 2;
    // The surface keeps adding to its list, so the earlier plot's operations must go before
    // emptiness means anything.
    dc.Clear();
    view.OnDraw(&dc);
    EXPECT_TRUE(dc.Ops().empty());
    EXPECT_EQ(view.m_nLastPaintTechnique, 2);
    view.OnDraw(&dc);
    EXPECT_FALSE(dc.Ops().empty());

    // A paint that finds plotting disabled only switches it on, which leaves the drawing to the
    // paint after it.
    doc->m_bPlotEnabled = 0;
    dc.Clear();
    view.OnDraw(&dc);
    EXPECT_TRUE(dc.Ops().empty());
    EXPECT_EQ(doc->m_bPlotEnabled, 1);
    view.OnDraw(&dc);
    EXPECT_FALSE(dc.Ops().empty());
}

// Views of two documents of different techniques painted in turn, as tiled windows are: each
// compares the technique with what it saw itself, so after its own first paint each draws.
TEST_F(ViewPaint, ViewsOfDocumentsOfTwoTechniquesEachDrawTheirOwn)
{
    FillCv();
    CRoDoc other;
    other.m_nTechnique = other.m_nDataTechnique = 2;
    other.m_bPlotEnabled = 1;
    for (int i = 0; i < 100; ++i) {
        other.m_pfDataX[i] = float(0.01 * i);
        other.m_pfDataY[i] = float(1e-6 * i);
    }
    other.m_nPoints = other.m_nDataPoints = 100;
    other.m_nDataFirstPoint = 0;
    other.m_nDataLastPoint = 100;
    CRoView cv(doc.get()), lsv(&other);
    cv.resize(400, 300);
    lsv.resize(400, 300);
    // Each call uses a new surface, so the result tells about this one paint and not about
    // operations left from earlier ones.
    const auto draws = [](CRoView& v) {
        vnk::RecordingSurface dc(400, 300);
        v.OnDraw(&dc);
        return !dc.Ops().empty();
    };
    EXPECT_TRUE(draws(cv));
    EXPECT_FALSE(draws(lsv)) << "a technique new to the view costs its first paint";
    // Were the last technique shared between views, the alternation 0, 2, 0, 2 would look like a
    // change at each paint and leave both windows blank.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_TRUE(draws(cv));
        EXPECT_TRUE(draws(lsv));
    }
}

TEST_F(ViewPaint, EmptyDocumentDrawsBlank)
{
    CRoView view(doc.get());
    view.resize(200, 150);
    vnk::RecordingSurface dc(200, 150);
    view.OnDraw(&dc);
    EXPECT_TRUE(dc.Ops().empty());
    // This is the view's second paint, so the blank result cannot be put down to a first paint
    // spent on a technique change.
    const QImage shown = view.grab().toImage();
    EXPECT_TRUE(AllWhite(shown));
    EXPECT_EQ(view.m_nPlotPaints, 0);
}

TEST_F(ViewPaint, LayoutNumbersThroughTheRecordingSurface)
{
    FillCv();
    doc->m_strDataHeader = "Fe(CN)6 1 mM";
    g_bShowHeader = 1;
    g_bShowParam = 1;
    CRoView view(doc.get());
    view.resize(1000, 800);
    vnk::RecordingSurface dc(1000, 800);
    view.OnDraw(&dc);
    EXPECT_EQ(view.m_nDevWidth, 1000);
    EXPECT_EQ(view.m_nFontFactor, 25);
    EXPECT_FLOAT_EQ(view.m_fAspect, 1.25f);
    // 80 % of the width, 95 % of the height, bottom at the device bottom.
    EXPECT_EQ(view.m_anPlotViewport[0], 0);
    EXPECT_EQ(view.m_anPlotViewport[1], 800);
    EXPECT_EQ(view.m_anPlotViewport[2], 800);
    EXPECT_EQ(view.m_anPlotViewport[3], 760);
    // The text viewport spans the whole 1000 x 800 surface, while the plot's takes 800 x 760 of
    // it.
    EXPECT_EQ(view.m_anTextViewport[2], 1000);
    EXPECT_EQ(view.m_anTextViewport[3], 800);

    // Without this flag the test would pass when no header is drawn, because the checks in the
    // loop would not run.
    bool header = false;
    for (const vnk::DrawOp& op : dc.OpsOf(vnk::DrawOp::Text))
        if (op.text == "Fe(CN)6 1 mM") {
            header = true;
            EXPECT_EQ(op.pts[0].x, (view.m_rcPlotBox.left + view.m_rcPlotBox.right) / 2);
            EXPECT_EQ(op.pts[0].y, view.m_rcPlotBox.top + 500);
            // Comparing with the whole constant demands each of its bits; an alignment sharing
            // only some of them fails.
            EXPECT_EQ(op.align & vnk::TA_CENTER, unsigned(vnk::TA_CENTER));
        }
    EXPECT_TRUE(header);
    // The scan left the document's ranges around the data.
    EXPECT_LE(doc->m_fPlotXMin, -0.2f);
    // With 400 points no sample falls on the turning point: the highest potential is about 0.598 V
    // at indexes 199 and 200. Reaching 0.6 therefore needs a range wider than the data.
    EXPECT_GE(doc->m_fPlotXMax, 0.6f);
}

TEST_F(ViewPaint, SquareWaveLegendNamesThreeCurves)
{
    const int n = 100;
    CRoDoc& d = *doc;
    d.m_nTechnique = d.m_nDataTechnique = 8;
    d.m_nDataPlotMode = 5;
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < n; ++i) {
            // The three curves lie one after another, curve k at indexes k * n to k * n + n - 1.
            // The point count stays 100 while the last point is 300.
            d.m_pfDataX[k * n + i] = float(0.01 * i);
            d.m_pfDataY[k * n + i] = float((k + 1) * 1e-6 * std::sin(0.05 * i));
        }
    d.m_nPoints = d.m_nDataPoints = n;
    d.m_nDataFirstPoint = 0;
    d.m_nDataLastPoint = 3 * n;
    CRoView view(doc.get());
    view.m_nLastPaintTechnique = 8; // the first paint draws
    view.resize(800, 600);
    vnk::RecordingSurface dc(800, 600);
    view.OnDraw(&dc);

    std::vector<std::string> names;
    for (const vnk::DrawOp& op : dc.OpsOf(vnk::DrawOp::Text))
        if (op.text == "Difference" || op.text == "Forward" || op.text == "Reverse") {
            names.push_back(op.text);
            EXPECT_EQ(op.pts[0].x, 8250);
        }
    // Comparing the whole list checks the order as well, and catches a missing or repeated legend.
    EXPECT_EQ(names, (std::vector<std::string>{"Difference", "Forward", "Reverse"}));
    std::set<vnk::COLORREF> colours;
    // The lines may include other pens, such as those of the axes, so the test asks only that each
    // curve colour is present.
    for (const vnk::DrawOp& op : dc.OpsOf(vnk::DrawOp::Line)) colours.insert(op.pen.color);
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(colours.count(g_crCurve[k])) << k;
}

TEST_F(ViewPaint, ChronopotentiometrySecondSetKeepsOneColour)
{
    // Two sets of n points one after the other in plot mode 5: with the second data set (the
    // recorded current) they are one curve in slot 0's colour; without it the default rule
    // changes to slot 1's colour at point n, whatever the second-channel flag says.
    const int n = 100;
    // Each value of the second set is paired with both values of the channel flag, which shows
    // that the flag alone does not alter the colours.
    const struct {
        int32_t secondSet, secondChannel;
        bool oneColour;
    } cases[] = {{1, 0, true}, {1, 1, true}, {0, 1, false}, {0, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "second set " << c.secondSet << ", second channel " << c.secondChannel);
        // The document is reused by the four cases, so each sets all the fields it depends on; the
        // view is new each time.
        CRoDoc& d = *doc;
        d.m_nTechnique = d.m_nDataTechnique = 15;
        d.m_nDataPlotMode = 5;
        d.m_bCurrentRecording = c.secondSet;
        d.m_bSecondChannel = c.secondChannel;
        for (int i = 0; i < 2 * n; ++i) {
            d.m_pfDataX[i] = float(0.01 * i);
            d.m_pfDataY[i] = float(0.1 * std::sin(0.05 * i));
        }
        d.m_nPoints = d.m_nDataPoints = n;
        d.m_nDataFirstPoint = 0;
        d.m_nDataLastPoint = 2 * n;
        CRoView view(doc.get());
        view.m_nLastPaintTechnique = 15; // the first paint draws
        view.resize(800, 600);
        vnk::RecordingSurface dc(800, 600);
        view.OnDraw(&dc);
        std::set<vnk::COLORREF> colours;
        // Other pens are ignored, since only the choice between the first two curve colours is
        // under test.
        for (const vnk::DrawOp& op : dc.OpsOf(vnk::DrawOp::Line))
            if (op.pen.color == g_crCurve[0] || op.pen.color == g_crCurve[1])
                colours.insert(op.pen.color);
        EXPECT_EQ(colours.count(g_crCurve[0]), 1u);
        EXPECT_EQ(colours.count(g_crCurve[1]), c.oneColour ? 0u : 1u);
    }
}

TEST_F(ViewPaint, PortraitPrintIsRefused)
{
    FillCv();
    CRoView view(doc.get());
    view.resize(400, 300);
    vnk::test::PromptRecorder boxes;
    struct Page {
        int w, h, mmW, mmH;
        bool accepted;
    };
    // The square page is refused along with the upright one, so a page must be wider than it is
    // high: 297 x 210 passes, 200 x 200 does not.
    const Page pages[] = {
        {2000, 2800, 210, 297, false}, {2000, 2000, 200, 200, false}, {2800, 2000, 297, 210, true}};
    for (const Page& p : pages) {
        SCOPED_TRACE(p.mmW);
        // Emptied per page, so the accepted page can show that it raised no message of its own.
        boxes.Clear();
        vnk::RecordingSurface dc(p.w, p.h);
        dc.SetPrinting(true);
        view.PrintPage(&dc, p.w, p.h, p.mmW, p.mmH);
        EXPECT_EQ(doc->m_bPrintAccepted, p.accepted ? 1 : 0);
        EXPECT_EQ(view.m_bPrinting, 0);
        // The end of printing is flagged for a refused page too, and the view has already left its
        // printing state.
        EXPECT_EQ(g_bPrintEnded, 1);
        if (p.accepted) {
            EXPECT_TRUE(boxes.Texts().empty());
            EXPECT_FALSE(dc.Ops().empty());
            EXPECT_EQ(view.m_nFontFactor, 20);
            // The width comes from the page, not from the 400-pixel widget.
            EXPECT_EQ(view.m_nDevWidth, 2800);
        } else {
            EXPECT_EQ(boxes.Texts(),
                      (std::vector<std::string>{"The print orientation should be landscape.\n"
                                                "Please use Print Setup command to set it "
                                                "properly."}));
            EXPECT_EQ(boxes.Requests()[0].caption, "Error");
            EXPECT_EQ(boxes.Beeps(), 1);
            EXPECT_TRUE(dc.Ops().empty());
        }
    }
    // The next paint restores the control bars.
    vnk::RecordingSurface dc(400, 300);
    view.OnDraw(&dc);
    EXPECT_EQ(g_bPrintEnded, 0);
}

TEST_F(ViewPaint, ClipboardImageOfTheView)
{
    FillCv();
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    {
        CRoView thin(doc.get());
        thin.resize(300, 1);
        g_bCopyRequest = 1;
        thin.grab();
        EXPECT_EQ(g_bCopyRequest, 1) << "a 1-pixel view draws no plot";
        // Painting directly as well shows that the missing image comes from the view's height and
        // not from how the paint was triggered.
        vnk::RecordingSurface dc(300, 1);
        thin.OnDraw(&dc);
        EXPECT_TRUE(thin.ClientImage().isNull());
        EXPECT_TRUE(clipboard->image().isNull());
        // The thin view left the request pending, so it is withdrawn by hand before the next view
        // is made.
        g_bCopyRequest = 0;
    }
    CRoView view(doc.get());
    view.resize(320, 240);
    g_bCopyRequest = 1;
    const QImage shown = view.grab().toImage();
    // The paint that draws the plot also fills the clipboard and uses up the request, so a later
    // paint does not copy again.
    EXPECT_EQ(g_bCopyRequest, 0);
    const QImage copied = clipboard->image();
    ASSERT_FALSE(copied.isNull());
    EXPECT_EQ(copied.size(), QSize(320, 240));
    EXPECT_FALSE(AllWhite(copied));
}

TEST_F(ViewPaint, SamplingReadoutBinClampedToTheSpectrum)
{
    CRoDoc& d = *doc;
    d.m_nTechnique = d.m_nDataTechnique = 38;
    d.m_abProcessed[15] = 1;
    const int n = 64;
    for (int i = 0; i < 3 * n; ++i) {
        // X equals the bin number within each block of 64, so the frequency in the readout tells
        // directly which bin was read.
        d.m_pfX[i] = d.m_pfDataX[i] = float(i % n);
        d.m_pfY[i] = d.m_pfDataY[i] = 1e-6f;
    }
    d.m_nPoints = d.m_nDataPoints = n;
    d.m_nDataFirstPoint = 0;
    d.m_nDataLastPoint = n;
    d.m_fSampleInterval = 0.001f;
    // 400 x 0.001 x 1000 gives bin 400, beyond the last index 63. The clamp brings it to 63, where
    // X is 63.0.
    d.m_fFrequency = 400.0f; // bin 400 of a 64-point spectrum
    d.m_nStepPoints = 1000;
    CRoView view(doc.get());
    view.m_nLastPaintTechnique = 38; // the first paint draws
    view.resize(400, 300);
    vnk::RecordingSurface dc(400, 300);
    view.OnDraw(&dc);
    EXPECT_NE(view.m_szReadout.find("Freq=63.0"), std::string::npos) << view.m_szReadout;
}

TEST_F(ViewPaint, FinishedCvRendersToPng)
{
    FillCv();
    doc->m_strDataHeader = "Ferrocyanide 2 mM, 0.1 V/s";
    CRoView view(doc.get());
    view.resize(900, 650);
    const QImage image = view.grab().toImage();
    // QImage::save does not create folders, so the path must exist before it is called.
    QDir().mkpath(VNK_TEST_OUTPUT_DIR);
    const QString path = QString(VNK_TEST_OUTPUT_DIR) + "/view_cv.png";
    ASSERT_TRUE(image.save(path));
    int curve = 0;
    // A COLORREF holds red in the low byte, then green, then blue, so the bytes are taken out one
    // by one for QColor.
    const QColor c = QColor::fromRgb(int(g_crCurve[0] & 0xFF), int((g_crCurve[0] >> 8) & 0xFF),
                                     int((g_crCurve[0] >> 16) & 0xFF));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == c) ++curve;
    // Only exact colour matches count. The bound is loose, but a few stray pixels or a legend
    // stroke alone should not reach it.
    EXPECT_GT(curve, 200);
}
