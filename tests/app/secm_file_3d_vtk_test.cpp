// An SECM data file of an older version, opened through File > Open and then shown through
// Graphics > Graph Options... as "Interactive 3D Graphics" and as a surface seen from the front.
#include "GuiSession.h"
#include "ModalScript.h"
#include "ScreenHelpers.h"

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "document/CRoDoc.h"
#include "document/FrameServices.h"
#include "document/ui/CGraphOptionsDlg.h"
#include "platform/ui/CTableDialog.h"
#include "plot3d/CVTKpipeline.h"
#include "view/ui/CRoView.h"

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVTKOpenGLNativeWidget.h>
#include <gtest/gtest.h>
#include <vtkCamera.h>
#include <vtkPolyDataMapper.h>
#include <vtkRenderer.h>

#include <cmath>

namespace {

using vnk::test::ModalScript;
using vnk::test::Pump;

// The script is set up before the menu call because the file dialog is modal: ChooseMenu returns
// after it closes, so the answer has to be waiting. An ASSERT here leaves just this helper, so the
// tests wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well.
void OpenFile(vnk::test::GuiSession& s, const QString& file)
{
    ModalScript script;
    script.Expect(
        "open", [](QWidget& w) { return qobject_cast<QFileDialog*>(&w) != nullptr; },
        [file](QWidget& w) {
            // fileNameEdit is the object name inside Qt's own file dialog; a native dialog would
            // have no such child widget.
            if (auto* edit = w.findChild<QLineEdit*>("fileNameEdit")) edit->setText(file);
            QMetaObject::invokeMethod(qobject_cast<QDialog*>(&w), "accept");
        });
    ASSERT_TRUE(s.ChooseMenu("File", "Open..."));
    EXPECT_TRUE(script.Done()) << script.Report();
}

// Picks the plot by its visible text, so a reordered list does no harm. OnOK runs inside the modal
// dialog, and its effect on the view may still need event processing, which the callers provide
// with Pump.
void ChoosePlot(vnk::test::GuiSession& s, const QString& entry)
{
    ModalScript script;
    script.Expect("graph options", ModalScript::TitleIs("Graph Options"), [entry](QWidget& w) {
        auto& dlg = static_cast<vnk::ui::CTableDialog&>(w);
        auto* list = w.findChild<QComboBox*>(QStringLiteral("ctl_%1").arg(IDC_GO_PLOT));
        // A missing combo box and a missing entry both end as -1, so one branch handles the two.
        const int k = list ? list->findText(entry) : -1;
        if (k < 0) {
            ADD_FAILURE() << "no such plot entry";
            // Without the cancel the modal dialog would stay open and ChooseMenu would not return.
            dlg.OnCancel();
            return;
        }
        list->setCurrentIndex(k);
        EXPECT_TRUE(dlg.OnOK());
    });
    ASSERT_TRUE(s.ChooseMenu("Graphics", "Graph Options..."));
    ASSERT_TRUE(script.Done()) << script.Report();
}

// The fixture holds a 2 by 3 image (values 0 1 2 / 3 4 5, 10 um steps) whose file keeps a
// Y distance of 0: the two acquired lines give its extent in Y.
TEST(SecmFile3D, ImageFileWithoutItsYDistanceShowsItsSurfaceAndItsFrontView)
{
    Install3DPlots();
    vnk::test::GuiSession s({"--speed", "10"});
    ASSERT_TRUE(s.Started()) << s.Error();
    // A set size keeps the pixel counts further down comparable with their thresholds.
    s.Frame().resize(1000, 760);
    ASSERT_NO_FATAL_FAILURE(OpenFile(s, QStringLiteral(VNK_FIXTURES_DIR "/datafile/v18_secm.bin")));
    Pump(200);
    CRoDoc& doc = s.Doc();
    ASSERT_EQ(doc.m_nDataTechnique, 23);
    // Guards the premise: with a stored Y distance the extent would not have to come from the two
    // lines.
    ASSERT_EQ(doc.m_fDataYDist, 0.0f);

    ChoosePlot(s, "Interactive 3D Graphics");
    Pump(300);
    auto* view = dynamic_cast<CRoView*>(s.DocumentWindow()->View());
    ASSERT_NE(view, nullptr);
    auto* p = dynamic_cast<CVTKpipeline*>(view->m_vtkImage.get());
    ASSERT_TRUE(p && p->IsMade()) << testing::PrintToString(s.Boxes().Texts());
    EXPECT_TRUE(s.Boxes().Texts().empty()) << testing::PrintToString(s.Boxes().Texts());
    // Three columns over 0..30 um, two rows over 0..20 um, heights 0 to 5.
    double b[6];
    // VTK fills the bounds as xmin, xmax, ymin, ymax, zmin, zmax. Differences are compared, so a
    // shifted origin passes: 3 columns of 10 um give 30, 2 lines of 10 um give 20.
    p->SurfaceMapper()->GetBounds(b);
    EXPECT_DOUBLE_EQ(b[1] - b[0], 30.0);
    EXPECT_DOUBLE_EQ(b[3] - b[2], 20.0);
    EXPECT_DOUBLE_EQ(p->SurfaceMapper()->GetScalarRange()[0], 0.0);
    EXPECT_DOUBLE_EQ(p->SurfaceMapper()->GetScalarRange()[1], 5.0);
    const QImage picture = p->Grab();
    int coloured = 0;
    // Every third pixel in both directions is sampled, so 300 hits stand for about 2700 coloured
    // pixels. Grey, black and white have saturation 0 and do not count, and the right 21 percent
    // of the picture is left out.
    for (int y = 0; y < picture.height(); y += 3)
        for (int x = 0; x < picture.width() * 79 / 100; x += 3)
            if (QColor::fromRgb(picture.pixel(x, y)).saturation() > 80) ++coloured;
    EXPECT_GT(coloured, 300) << "no surface in the plot area";

    // A left drag across the shown window turns the surface.
    QWidget* win = p->Window();
    vtkCamera* camera = p->MainRenderer()->GetActiveCamera();
    double before[3];
    camera->GetPosition(before);
    // The drag starts a sixth of the width left of the centre and ends a sixth right of it: in a
    // window 600 wide, from about 200 to 400.
    const QPoint from = win->rect().center() - QPoint(win->width() / 6, 0);
    QMouseEvent press(QEvent::MouseButtonPress, from, win->mapToGlobal(from), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(win, &press);
    // Ten steps reach a third of the width and 30 pixels down, the same point as the release. A
    // move names no button of its own and carries the held one in the button state.
    for (int k = 1; k <= 10; ++k) {
        const QPoint at = from + QPoint(k * win->width() / 30, k * 3);
        QMouseEvent move(QEvent::MouseMove, at, win->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(win, &move);
        Pump(20);
    }
    const QPoint to = from + QPoint(win->width() / 3, 30);
    QMouseEvent release(QEvent::MouseButtonRelease, to, win->mapToGlobal(to), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(win, &release);
    Pump(100);
    double after[3];
    camera->GetPosition(after);
    // Turning is seen as a shift of the camera position, measured as the straight distance between
    // the two readings.
    const double moved =
        std::hypot(after[0] - before[0], after[1] - before[1], after[2] - before[2]);
    EXPECT_GT(moved, 1.0) << "the drag did not turn the surface";

    ChoosePlot(s, "3D Surface Plot - Front View");
    Pump(300);
    EXPECT_FALSE(view->Is3DPlotActive());
    // The front view needs the same derived extent: 2 lines of 10 um give 0 to 20 although the
    // stored distance is 0. The Z range is the span of the image values.
    EXPECT_EQ(doc.m_fPlotYMin, 0.0f);
    EXPECT_EQ(doc.m_fPlotYMax, 20.0f);
    EXPECT_EQ(doc.m_fPlotZMin, 0.0f);
    EXPECT_EQ(doc.m_fPlotZMax, 5.0f);
    EXPECT_GT(vnk::test::InkedPixels(s.ViewImage()), 2000);
    EXPECT_TRUE(s.Boxes().Texts().empty()) << testing::PrintToString(s.Boxes().Texts());
}

// An image without a single line has no surface: the view says so once for the plot
// choice, not again at every later update of the view.
TEST(SecmFile3D, AnImageWithoutLinesIsReportedOncePerPlotChoice)
{
    Install3DPlots();
    vnk::test::GuiSession s({"--speed", "10"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_NO_FATAL_FAILURE(OpenFile(s, QStringLiteral(VNK_FIXTURES_DIR "/datafile/v18_secm.bin")));
    Pump(200);
    CRoDoc& doc = s.Doc();
    doc.m_fXDist = 0; // no columns: nothing to raise a surface from
    // Comparing the whole list catches a repeated message as well as a missing one.
    const std::vector<std::string> once = {
        "VTK abort: CVTKpipeline::Update() called with a NULL source"};
    ChoosePlot(s, "Interactive 3D Graphics");
    Pump(200);
    EXPECT_EQ(s.Boxes().Texts(), once);
    for (int k = 0; k < 3; ++k) {
        CFrameServices::Get().UpdateAllViews(doc);
        Pump(100);
    }
    // A resize makes the view lay out and paint again, another chance for a repeated message.
    s.Frame().resize(900, 700);
    Pump(200);
    EXPECT_EQ(s.Boxes().Texts(), once);
    // Emptying the list lets the same one-entry comparison prove that a new message came.
    s.Boxes().Clear();
    ChoosePlot(s, "Interactive 3D Graphics");
    Pump(200);
    EXPECT_EQ(s.Boxes().Texts(), once) << "a new choice of the plot tries again";
}

} // namespace
