// The 3D pipelines in a view: the probe-image surface and the impedance z-plot rendered under
// the virtual display, the Graph Options fields changing the picture, the camera kept across
// updates and resizes, printing taking the rendered picture.
#include "support/AxisTextQuads.h"
#include "support/Plot3DFixture.h"

#include "document/CRoDoc.h"
#include "platform/ui/QPainterSurface.h"
#include "plot3d/CVTKpipeline.h"
#include "plot3d/CVTKpipelineZplot.h"
#include "plot3d/vtkCubeAxesActorVNK.h"
#include "support/FreshSettings.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"
#include "view/ui/CRoView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QVTKOpenGLNativeWidget.h>
#include <gtest/gtest.h>
#include <vtkActor.h>
#include <vtkAxisActor.h>
#include <vtkAxisFollower.h>
#include <vtkCamera.h>
#include <vtkCommand.h>
#include <vtkCoordinate.h>
#include <vtkMapper.h>
#include <vtkMatrix4x4.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Keeps running the Qt event loop until the time is up, so that paints and resizes queued by
// earlier handlers are processed as well as those already waiting. The clock is read between
// passes: a slow handler can overrun ms, and ms = 0 processes nothing.
void Pump(int ms = 50)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents();
}

// The plot area: the main renderer's viewport (left 79 %, lower 90 %).
QImage PlotArea(const QImage& picture)
{
    // QImage counts rows from the top, so the lower 90 % starts a tenth of the way down. An 800 x
    // 600 picture gives the rectangle at (0, 60), 632 wide and 540 high.
    return picture.copy(0, int(picture.height() * 0.1), int(picture.width() * 0.79),
                        int(picture.height() * 0.9));
}

// The comparison is exact, so a blended, almost white edge pixel counts too. Callers therefore set
// thresholds well above zero rather than asking for any ink at all.
int NonWhite(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) ++n;
    return n;
}

// Counts the distinct 10-degree hue bins among clearly coloured pixels, from a sample of every
// second pixel in both directions. Hue 125 falls in bin 12, and hues 0 to 359 give at most 36
// bins.
int Hues(const QImage& image)
{
    std::set<int> hues;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QColor c = QColor::fromRgb(image.pixel(x, y));
            // Greys, black and white have saturation 0 and Qt reports their hue as -1; the
            // saturation limit keeps them, and pale tints, from adding a bin.
            if (c.saturation() > 80) hues.insert(c.hue() / 10);
        }
    return int(hues.size());
}

int Differences(const QImage& a, const QImage& b)
{
    // Pictures of unequal size count as wholly different, which also keeps the loop below from
    // reading outside b. The result is then the area of a, so a null a gives 0.
    if (a.size() != b.size()) return a.width() * a.height();
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) ++n;
    return n;
}

// Where each shown label of a direction lies on the screen: the interval it covers along its
// axis's screen direction and its extent across it, in pixels (from the text's own box under
// the transform of the last render).
struct LabelSpan {
    double lo, hi, across;
    double quad[4][2]; // the text box's corners on the screen
};

using vnk::test::Overlap;
using vnk::test::Quad;
using vnk::test::TextQuad;

// Measures the labels of one drawn edge; edge indexes the rendered axes of direction d, not VTK's
// own axis numbers. Call it after a render, since it projects with the renderer's current camera,
// and with a non-zero label stride: the loop advances by that stride and would not move on with 0.
std::vector<LabelSpan> ShownLabelSpans(vtkCubeAxesActorVNK* axes, vtkRenderer* ren, int d, int edge)
{
    const auto display = [ren](const double w[3], double out[2]) {
        ren->SetWorldPoint(w[0], w[1], w[2], 1.0);
        ren->WorldToDisplay();
        out[0] = ren->GetDisplayPoint()[0];
        out[1] = ren->GetDisplayPoint()[1];
    };
    vtkAxisActor* a = axes->GetAxis(d, axes->GetRenderedAxis(d, edge));
    double p1[3], p2[3], s1[2], s2[2];
    a->GetPoint1Coordinate()->GetValue(p1);
    a->GetPoint2Coordinate()->GetValue(p2);
    display(p1, s1);
    display(p2, s2);
    // The axis's unit vector on the screen. With s1 = (100, 50) and s2 = (100, 250) it is (0, 1),
    // so a text corner at (90, 80) lies 30 along the axis and 10 to its side.
    double u[2] = {s2[0] - s1[0], s2[1] - s1[1]};
    const double len = std::hypot(u[0], u[1]);
    // An axis seen exactly end-on projects to a single point and has no direction. The horizontal
    // stands in for it, which avoids a division by zero and still gives usable extents.
    if (len > 0) u[0] /= len, u[1] /= len;
    else u[0] = 1, u[1] = 0;
    std::vector<LabelSpan> spans;
    const int stride = axes->GetLabelStride(d);
    for (int i = 0; i < a->GetNumberOfLabelsBuilt(); i += stride) {
        vtkAxisFollower* f = a->GetLabelActors()[i];
        // Skips a label whose text has no width and so draws nothing. Negating the "greater than"
        // also drops bounds that are inverted, as VTK leaves them for empty geometry.
        if (!(f->GetMapper()->GetBounds()[1] > f->GetMapper()->GetBounds()[0])) continue;
        const Quad q = TextQuad(f, ren);
        // Both intervals start inside out, with the low end huge and the high end hugely negative,
        // so the first corner sets both ends.
        LabelSpan span{1e300, -1e300, 0, {}};
        double lo = 1e300, hi = -1e300;
        for (int c = 0; c < 4; ++c) {
            const double* s = q.corner[c];
            span.quad[c][0] = s[0], span.quad[c][1] = s[1];
            const double along = (s[0] - s1[0]) * u[0] + (s[1] - s1[1]) * u[1];
            const double side = -(s[0] - s1[0]) * u[1] + (s[1] - s1[1]) * u[0];
            span.lo = std::min(span.lo, along), span.hi = std::max(span.hi, along);
            lo = std::min(lo, side), hi = std::max(hi, side);
        }
        span.across = hi - lo;
        spans.push_back(span);
    }
    // Label order along the axis may run against the measuring direction or be upset by
    // perspective. Once sorted by start, comparing each span with the one before it is enough to
    // show that no two overlap.
    std::sort(spans.begin(), spans.end(),
              [](const LabelSpan& x, const LabelSpan& y) { return x.lo < y.lo; });
    return spans;
}

// googletest builds a new fixture for each test, so no recorded message or temporary folder is
// shared between tests.
class Pipelines3D : public testing::Test {
protected:
    // Runs before the test body, so the 3D plots are installed and the settings are fresh by the
    // time a test constructs its CRoDoc, whose constructor may already complain about settings.
    void SetUp() override
    {
        Install3DPlots();
        vnk::test::FreshSettings();
    }
    vnk::test::TempFolder folder;
    vnk::test::PromptRecorder boxes;
};

TEST_F(Pipelines3D, ProbeImageRendersSurfaceAxesAndCaptionsAndFollowsTheOptions)
{
    CRoDoc doc;
    boxes.Clear(); // the settings' own complaints (no port here)
    vnk::test::FillProbeImage(doc);
    // The sources must be refreshed from the filled arrays before the view's first OnUpdate, which
    // builds the pipeline from them. The flag checked next tells that the document now wants its
    // 3D image shown.
    doc.UpdateVtkSources();
    ASSERT_EQ(doc.m_bShowVtkImage, 1);
    CRoView view(&doc);
    view.resize(800, 600);
    view.show();
    view.OnUpdate();
    // The view holds the pipeline through a base class. The cast gives null both for a missing
    // pipeline and for one of another kind, so it must be checked before use.
    auto* p = dynamic_cast<CVTKpipeline*>(view.m_vtkImage.get());
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->IsMade()) << testing::PrintToString(boxes.Texts());
    EXPECT_TRUE(boxes.Texts().empty()) << testing::PrintToString(boxes.Texts());
    Pump();
    const QImage first = p->Grab();
    ASSERT_FALSE(first.isNull());
    // Saved for looking at by eye. The result of save is not checked, so an unwritable output
    // folder does not fail the test.
    first.save(QString(VNK_TEST_OUTPUT_DIR) + "/probe-image-3d.png");
    const QImage area = PlotArea(first);
    // One pixel in 25, or 4 %, must carry ink: for a plot area of 632 x 540 that is more than
    // 13651 pixels.
    EXPECT_GT(NonWhite(area), area.width() * area.height() / 25) << "the plot area is blank";
    EXPECT_GE(Hues(first), 6) << "the colours do not span the image";
    EXPECT_EQ(p->TitleText(), "Probe image");
    EXPECT_NE(p->CommentText().find("\nX Distance (um) = 200"), std::string::npos);
    EXPECT_STREQ(p->CubeAxes()->GetZTitle(), "Current");

    // Each option changes the picture; the camera stays where it was.
    double position[3];
    // GetPosition copies the coordinates into the array, so this remains the starting position
    // while the options change below.
    p->MainRenderer()->GetActiveCamera()->GetPosition(position);
    struct Toggle {
        const char* name;
        int32_t CRoDoc::*field;
        int32_t value;
    };
    // Each entry names a document field through a member pointer and the value that differs from
    // its starting state. The values are not set back, so the options pile up and the order of the
    // entries matters.
    const Toggle toggles[] = {{"Color", &CRoDoc::m_b3DColor, 0},
                              {"Gridlines", &CRoDoc::m_b3DGridlines, 1},
                              {"Triangulate", &CRoDoc::m_b3DTriangulate, 1},
                              {"Y Scale", &CRoDoc::m_b3DYScale, 1},
                              {"Smoothing", &CRoDoc::m_b3DSmoothing, 1},
                              {"3D Glasses", &CRoDoc::m_b3DGlasses, 1},
                              {"Axes", &CRoDoc::m_n3DAxes, 5}};
    QImage before = first;
    for (const Toggle& t : toggles) {
        SCOPED_TRACE(t.name);
        doc.*t.field = t.value;
        view.OnUpdate();
        Pump(20);
        const QImage now = p->Grab();
        // The comparison is with the picture of the previous option, not with the first one;
        // otherwise a single early change would let every later option pass.
        EXPECT_GT(Differences(before, now), 500);
        before = now;
    }
    // Both follow from the loop's leftovers: Color is still 0 and Axes is still 5 here.
    EXPECT_FALSE(p->ScalarBarShown());
    EXPECT_FALSE(p->AxesShown());
    double after[3];
    p->MainRenderer()->GetActiveCamera()->GetPosition(after);
    EXPECT_DOUBLE_EQ(after[0], position[0]);
    EXPECT_DOUBLE_EQ(after[2], position[2]);
    EXPECT_TRUE(boxes.Texts().empty()) << testing::PrintToString(boxes.Texts());
}

} // namespace

namespace {

TEST_F(Pipelines3D, AxisLabelsKeepApartAndReadableAlsoOnAnAxisSeenEndOn)
{
    CRoDoc doc;
    boxes.Clear();
    vnk::test::FillProbeImage(doc);
    doc.UpdateVtkSources();
    CRoView view(&doc);
    view.resize(800, 600);
    view.show();
    view.OnUpdate();
    auto* p = dynamic_cast<CVTKpipeline*>(view.m_vtkImage.get());
    ASSERT_TRUE(p && p->IsMade());
    vtkCubeAxesActorVNK* axes = p->CubeAxes();
    // Checks one camera position and is called again after the camera is turned. An ASSERT inside
    // the lambda leaves the lambda only, so the test itself goes on with the checks after the
    // call.
    const auto check = [&](const char* where) {
        Pump(20);
        // Label strides, visibility and text transforms belong to the last render, so a picture is
        // taken for that effect and its image dropped.
        p->Grab(); // a render
        std::vector<LabelSpan> all[3];
        std::vector<std::pair<int, Quad>> titles;
        for (int d = 0; d < 3; ++d) {
            SCOPED_TRACE(testing::Message() << where << ", axis " << char('x' + d));
            vtkAxisActor* drawn = axes->GetAxis(d, axes->GetRenderedAxis(d, 0));
            // Stride 0 means the direction shows no labels. Its drawn axis must then hide labels
            // and title alike, and leaving here keeps the zero stride away from ShownLabelSpans.
            if (axes->GetLabelStride(d) == 0) {
                EXPECT_EQ(drawn->GetLabelVisibility(), 0);
                EXPECT_EQ(drawn->GetTitleVisibility(), 0);
                continue;
            }
            // The first drawn edge in view: one behind the plot keeps its ticks only.
            int edge = 0;
            // Stops at the last edge even if that one shows no labels either, so the index stays
            // valid; the label count check below then reports the problem.
            while (edge + 1 < axes->GetRenderedAxisCount(d) &&
                   !axes->GetAxis(d, axes->GetRenderedAxis(d, edge))->GetLabelVisibility())
                ++edge;
            drawn = axes->GetAxis(d, axes->GetRenderedAxis(d, edge));
            if (drawn->GetTitleVisibility())
                titles.push_back({d, TextQuad(drawn->GetTitleActor(), p->MainRenderer())});
            const std::vector<LabelSpan> spans = ShownLabelSpans(axes, p->MainRenderer(), d, edge);
            all[d] = spans;
            // With fewer than two labels the neighbour comparison would have nothing to compare
            // and would pass without proof.
            ASSERT_GE(spans.size(), 2u);
            for (size_t i = 0; i < spans.size(); ++i) {
                // Six pixels along and across the axis is the least extent taken as readable.
                EXPECT_GE(spans[i].hi - spans[i].lo, 6.0) << "label " << i << " too small";
                EXPECT_GE(spans[i].across, 6.0) << "label " << i << " too small";
                if (i > 0) {
                    // Spans may touch: a label starting exactly where the previous one ends is
                    // accepted.
                    EXPECT_GE(spans[i].lo, spans[i - 1].hi)
                        << "labels " << i - 1 << " and " << i << " overlap";
                }
            }
        }
        // Each direction says what it is, on an edge or flat.
        EXPECT_EQ(vnk::test::DirectionsWithoutATitle(axes, p->MainRenderer()), "") << where;
        // Nor do the texts of two axes lie over each other.
        for (const auto& [d, quad] : titles)
            for (int e = 0; e < 3; ++e)
                for (size_t j = 0; e != d && j < all[e].size(); ++j)
                    EXPECT_FALSE(Overlap(quad.corner, all[e][j].quad))
                        << where << ": title of " << char('x' + d) << " and label " << j << " of "
                        << char('x' + e);
        // Starting e at d + 1 visits each pair of directions once: x-y, x-z and y-z. A direction
        // with stride 0 left its list empty and takes no part.
        for (int d = 0; d < 3; ++d)
            for (int e = d + 1; e < 3; ++e)
                for (size_t i = 0; i < all[d].size(); ++i)
                    for (size_t j = 0; j < all[e].size(); ++j)
                        EXPECT_FALSE(Overlap(all[d][i].quad, all[e][j].quad))
                            << where << ": label " << i << " of " << char('x' + d) << " and " << j
                            << " of " << char('x' + e);
    };
    // The first view looks along y: its labels would pile up at one spot, so it keeps only
    // its title.
    check("first view");
    EXPECT_EQ(axes->GetLabelStride(1), 0);
    EXPECT_EQ(axes->GetLabelStride(0), 1);
    p->Grab().save(QString(VNK_TEST_OUTPUT_DIR) + "/probe-image-3d-labels.png");
    // Its flat title goes with its labels when the y labels are switched off, and comes back
    // with them.
    ASSERT_NE(axes->GetFlatTitle(1), nullptr);
    axes->SetYAxisLabelVisibility(0);
    // Rendered between switching and asking, because the flat title is looked up as the last
    // render left it.
    p->Grab();
    EXPECT_EQ(axes->GetFlatTitle(1), nullptr);
    axes->SetYAxisLabelVisibility(1);
    p->Grab();
    EXPECT_NE(axes->GetFlatTitle(1), nullptr);

    // Turned so that y runs across the screen, every y label comes back.
    vtkCamera* cam = p->MainRenderer()->GetActiveCamera();
    cam->SetPosition(100, -400, 300);
    cam->SetFocalPoint(100, 50, 0);
    cam->SetViewUp(0, 0, 1);
    cam->Azimuth(-60);
    // Azimuth swung the camera around the focal point. ResetCamera then keeps that direction and
    // moves the camera until the plot fits, so the label check is not spoiled by a plot lying
    // partly out of view.
    p->MainRenderer()->ResetCamera();
    check("turned");
    EXPECT_EQ(axes->GetLabelStride(1), 1);
}

// Graph Options' "Static Edges" draws all four axes of each direction with their ticks. Two
// current axes the view shows close together must not write their labels over each other: a
// flat, tilted image (-9.8e-10 .. -1.045e-9 A), whose labels are long and many, in its first
// view and turned as a mouse drag turns it.
TEST_F(Pipelines3D, StaticEdgesKeepTheLabelsOfTwoCurrentAxesApart)
{
    struct Case {
        int width, height;
        float zScale;
    };
    // Three window sizes times three Z scales give 9 cases, and with 8 turns each 72 rendered
    // views. A smaller window or a flatter plot leaves less room between labels.
    const Case cases[] = {{1270, 690, 1}, {1270, 690, 3}, {1270, 690, 5},
                          {990, 650, 1},  {990, 650, 3},  {990, 650, 5},
                          {640, 480, 1},  {640, 480, 3},  {640, 480, 5}};
    for (const Case& c : cases) {
        // Document and view are built anew for each case, so every case really starts from the
        // first view and not from the camera the previous case left behind.
        CRoDoc doc;
        boxes.Clear();
        vnk::test::FillFlatTiltedImage(doc);
        doc.m_n3DAxes = 4; // "Static Edges"
        doc.m_f3DZScale = c.zScale;
        doc.UpdateVtkSources();
        CRoView view(&doc);
        view.resize(c.width, c.height);
        view.show();
        view.OnUpdate();
        auto* p = dynamic_cast<CVTKpipeline*>(view.m_vtkImage.get());
        ASSERT_TRUE(p && p->IsMade());
        Pump(20);
        for (int turn = 0; turn < 8; ++turn) {
            SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", Z Scale "
                                            << c.zScale << ", turn " << turn);
            vnk::test::TurnAStep(p->MainRenderer()->GetActiveCamera(), turn);
            p->Grab(); // a render
            // A fatal failure inside the helper returns from the helper only. The wrapper passes
            // it on and ends the test instead of running the remaining turns. Direction 2 is z,
            // the current.
            ASSERT_NO_FATAL_FAILURE(
                vnk::test::ExpectAllEdgesApart(p->CubeAxes(), p->MainRenderer(), 2));
            // Compared with an empty list rather than tested for emptiness, so that a failure
            // prints the overlaps found.
            EXPECT_EQ(vnk::test::OverlappingAcrossDirections(p->CubeAxes(), p->MainRenderer()),
                      std::vector<std::string>{});
        }
    }
}

TEST_F(Pipelines3D, ZScaleRefitsTheCameraAndAResizeKeepsIt)
{
    CRoDoc doc;
    boxes.Clear();
    vnk::test::FillProbeImage(doc);
    doc.UpdateVtkSources();
    CRoView view(&doc);
    view.resize(640, 480);
    view.show();
    view.OnUpdate();
    auto* p = dynamic_cast<CVTKpipeline*>(view.m_vtkImage.get());
    ASSERT_TRUE(p && p->IsMade());
    ASSERT_TRUE(p->Camera().IsValid());
    vtkCamera* cam = p->MainRenderer()->GetActiveCamera();
    // The user turns the plot.
    cam->Azimuth(40);
    // The turned position and viewing direction are copied now; the resize must preserve the
    // first, and the later refit must preserve the second.
    double turned[3], dir[3];
    cam->GetPosition(turned);
    cam->GetDirectionOfProjection(dir);
    view.resize(500, 400);
    // The resize reaches the plot window through Qt events, so they are run before the update and
    // the size check.
    Pump(20);
    view.OnUpdate();
    EXPECT_EQ(p->Window()->size(), QSize(500, 400));
    double kept[3];
    cam->GetPosition(kept);
    for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(kept[k], turned[k]);

    // The actor's scale also contains the pipeline's own factor, so the test compares with the
    // value before the change. Setting 2 doubles it, given a Z Scale that starts at 1.
    const double zBefore = p->SurfaceActor()->GetScale()[2];
    doc.m_f3DZScale = 2.0f;
    view.OnUpdate();
    EXPECT_DOUBLE_EQ(p->SurfaceActor()->GetScale()[2], 2 * zBefore);
    double refit[3], dirAfter[3];
    cam->GetPosition(refit);
    cam->GetDirectionOfProjection(dirAfter);
    // A refit moves the camera along its line of sight: the position changes while the direction,
    // compared next, stays the same to within 1e-9. The turn made by the user thus survives.
    EXPECT_NE(refit[2], kept[2]) << "the camera was not refitted";
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(dirAfter[k], dir[k], 1e-9) << "the direction changed";
}

TEST_F(Pipelines3D, PrintingTakesTheRenderedPictureAndKeysDoNotEndTheProgram)
{
    CRoDoc doc;
    boxes.Clear();
    vnk::test::FillProbeImage(doc);
    doc.UpdateVtkSources();
    CRoView view(&doc);
    view.resize(640, 480);
    view.show();
    view.OnUpdate();
    auto* p = dynamic_cast<CVTKpipeline*>(view.m_vtkImage.get());
    ASSERT_TRUE(p && p->IsMade());

    QImage page(1100, 850, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        // The inner block ends the painter before the page is read, as QPainter requires for
        // finished output. The surface is declared after the painter it points to and is therefore
        // destroyed first.
        QPainter painter(&page);
        vnk::QPainterSurface dc(&painter, page.width(), page.height(), true, true);
        view.PrintPage(&dc, page.width(), page.height(), 280, 216);
    }
    // The page started white, which adds no hue bin, so any six hues must come from what PrintPage
    // drew.
    EXPECT_GE(Hues(page), 6) << "the preview does not hold the rendered picture";

    bool quit = false;
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [&] { quit = true; });
    vtkRenderWindowInteractor* iren = p->Window()->interactor();
    // VTK's standard interactor styles treat e and q as the exit keys and act on the character
    // event, so the key press alone would not exercise this. The key name must be a
    // zero-terminated string, hence the second element.
    for (char key : {'e', 'q'}) {
        const char sym[2] = {key, 0};
        iren->SetKeyEventInformation(0, 0, key, 1, sym);
        iren->InvokeEvent(vtkCommand::KeyPressEvent, nullptr);
        iren->InvokeEvent(vtkCommand::CharEvent, nullptr);
    }
    // Gives a quit request that was merely queued the time to take effect before the flag is read.
    Pump(50);
    EXPECT_FALSE(quit);
    EXPECT_TRUE(p->IsMade());
    EXPECT_TRUE(p->Window()->isVisible());
}

TEST_F(Pipelines3D, AFileLoadedWhileTheViewIsOnReplacesTheSurface)
{
    CRoDoc doc;
    boxes.Clear();
    vnk::test::FillProbeImage(doc);
    // Both arrays are scaled alike, so that the saved file holds the same surface three times as
    // high.
    for (int i = 0; i < 512 * 20; ++i) {
        doc.m_pfDataImage[i] *= 3;
        doc.m_pfImage[i] *= 3;
    }
    const std::string higher = folder.File("higher.bin");
    ASSERT_TRUE(vnk::test::SaveDataFile(doc, higher));
    // Filled again after saving, so the view starts with the original heights and the file differs
    // from what is shown.
    vnk::test::FillProbeImage(doc);
    doc.UpdateVtkSources();
    CRoView view(&doc);
    view.resize(400, 300);
    view.show();
    view.OnUpdate();
    auto* p = dynamic_cast<CVTKpipeline*>(view.m_vtkImage.get());
    ASSERT_TRUE(p && p->IsMade());
    const double before = p->SurfaceMapper()->GetScalarRange()[1];
    ASSERT_TRUE(doc.OnOpenDocument(higher));
    view.OnUpdate();
    ASSERT_TRUE(p->IsMade());
    // The pipeline pointer from before the load is still used: the view keeps its pipeline and
    // replaces the data in it. The scalar maximum must triple, within 0.1 % of the old maximum.
    EXPECT_NEAR(p->SurfaceMapper()->GetScalarRange()[1], 3 * before, 1e-3 * before);
    EXPECT_TRUE(boxes.Texts().empty()) << testing::PrintToString(boxes.Texts());
}

TEST_F(Pipelines3D, MissingImageSourceIsReportedAndThePipelineStaysDown)
{
    CRoDoc doc;
    boxes.Clear();
    vnk::test::FillProbeImage(doc);
    doc.m_fIncrDist = 0; // no grid can be formed
    doc.UpdateVtkSources();
    CRoView view(&doc);
    view.resize(320, 240);
    view.OnUpdate();
    EXPECT_FALSE(view.m_vtkImage->IsMade());
    // Must be an ASSERT, since the next line reads the first recorded text and would index an
    // empty list.
    ASSERT_FALSE(boxes.Texts().empty());
    EXPECT_EQ(boxes.Texts()[0], "VTK abort: CVTKpipeline::Update() called with a NULL source");
}

TEST_F(Pipelines3D, ImpedanceZplotRebuildsBetweenNyquistAndBode)
{
    CRoDoc doc;
    boxes.Clear();
    vnk::test::FillImpedanceSpectrum(doc);
    doc.UpdateVtkSources();
    ASSERT_EQ(doc.m_bShowVtkZplot, 1);
    CRoView view(&doc);
    view.resize(800, 600);
    view.show();
    view.OnUpdate();
    auto* p = dynamic_cast<CVTKpipelineZplot*>(view.m_vtkZplot.get());
    ASSERT_TRUE(p && p->IsMade()) << testing::PrintToString(boxes.Texts());
    EXPECT_STREQ(p->CubeAxes()->GetXTitle(), "Z'");
    EXPECT_STREQ(p->CubeAxes()->GetZTitle(), "-Z\"");
    // The box becomes a cube: equal extents after scaling.
    const double* b = p->BoxActor()->GetBounds();
    // Bounds come as x min, x max, y min, y max, z min, z max, with the actor's scale applied. The
    // y and z extents are each held against the x extent, within a millionth of it.
    EXPECT_NEAR(b[3] - b[2], b[1] - b[0], 1e-6 * (b[1] - b[0]));
    EXPECT_NEAR(b[5] - b[4], b[1] - b[0], 1e-6 * (b[1] - b[0]));
    Pump();
    const QImage nyquist = p->Grab();
    nyquist.save(QString(VNK_TEST_OUTPUT_DIR) + "/impedance-zplot-nyquist.png");
    EXPECT_GT(NonWhite(PlotArea(nyquist)), 2000);

    EXPECT_TRUE(boxes.Texts().empty()) << testing::PrintToString(boxes.Texts());
    doc.m_b3DProjectionsOnly = 1;
    view.OnUpdate();
    EXPECT_TRUE(boxes.Texts().empty()) << testing::PrintToString(boxes.Texts());
    EXPECT_FALSE(p->CurveShown());
    // Put back before the switch to Bode, where the curve is expected to be shown again.
    doc.m_b3DProjectionsOnly = 0;

    doc.m_iVtkZplotType = 1;
    view.OnUpdate();
    ASSERT_TRUE(p->IsMade());
    // The requested plot type and the applied one are separate fields; after the update the
    // applied one must have caught up.
    EXPECT_EQ(doc.m_iVtkZplotTypeApplied, 1);
    EXPECT_TRUE(p->CurveShown());
    EXPECT_STREQ(p->CubeAxes()->GetXTitle(), "log (freq / Hz)");
    EXPECT_STREQ(p->CubeAxes()->GetYTitle(), "Phase");
    EXPECT_STREQ(p->CubeAxes()->GetZTitle(), "|Z|");
    // The Bode title already contains its unit, Hz, so no separate x unit may be set.
    EXPECT_EQ(p->CubeAxes()->GetXUnits(), nullptr);
    Pump();
    const QImage bode = p->Grab();
    bode.save(QString(VNK_TEST_OUTPUT_DIR) + "/impedance-zplot-bode.png");
    EXPECT_GT(Differences(nyquist, bode), 2000);
    EXPECT_NE(p->CommentText().find("\nCycles (.1-1Hz) = "), std::string::npos);
    EXPECT_TRUE(boxes.Texts().empty()) << testing::PrintToString(boxes.Texts());
}

// A z-plot opened in a small window stands back until its axis texts lie within it, as the other
// 3D plots do, rather than leaving them cut at the window's edge.
TEST_F(Pipelines3D, ImpedanceZplotStandsBackUntilItsTextsFit)
{
    CRoDoc doc;
    boxes.Clear();
    vnk::test::FillImpedanceSpectrum(doc);
    doc.UpdateVtkSources();
    // One document serves both windows, the first narrow and the second low, so that the width and
    // the height each get to be the tight side.
    for (const QSize& at : {QSize(320, 480), QSize(420, 320)}) {
        SCOPED_TRACE(testing::Message() << at.width() << " x " << at.height());
        CRoView view(&doc);
        view.resize(at);
        view.show();
        view.OnUpdate();
        auto* p = dynamic_cast<CVTKpipelineZplot*>(view.m_vtkZplot.get());
        ASSERT_TRUE(p && p->IsMade()) << testing::PrintToString(boxes.Texts());
        Pump();
        p->Grab();
        // A stride of 0 would mean that labels were dropped. Ruling that out, and missing titles
        // below, ensures the texts fit by the camera's distance and not by being hidden.
        for (int d = 0; d < 3; ++d) EXPECT_NE(p->CubeAxes()->GetLabelStride(d), 0) << "axis " << d;
        EXPECT_EQ(vnk::test::DirectionsWithoutATitle(p->CubeAxes(), p->MainRenderer()), "");
        // Filled as left, right, bottom, top in window pixels. The limits are the main renderer's
        // own viewport, from its origin to origin plus size, and not the whole window.
        double reach[4];
        ASSERT_TRUE(p->CubeAxes()->GetTextReach(reach));
        const int* size = p->MainRenderer()->GetSize();
        const int* origin = p->MainRenderer()->GetOrigin();
        EXPECT_GE(reach[0], origin[0]);
        EXPECT_LE(reach[1], origin[0] + size[0]);
        EXPECT_GE(reach[2], origin[1]);
        EXPECT_LE(reach[3], origin[1] + size[1]);
    }
}

} // namespace
