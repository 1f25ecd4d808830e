// A 3D plot reached the way a person reaches it before choosing anything: File > Open of a
// probe image saved with "Interactive 3D Graphics" shows the surface in place of the 2D plot;
// a second image opens in a window of its own with its own surface.
#include "GuiSession.h"
#include "ModalScript.h"
#include "ScreenHelpers.h"
#include "support/AxisTextQuads.h"

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "document/CRoDoc.h"
#include "document/ui/CGraphOptionsDlg.h"
#include "platform/ui/CTableDialog.h"
#include "plot3d/CVTKpipeline.h"
#include "plot3d/vtkCubeAxesActorVNK.h"
#include "support/Plot3DFixture.h"
#include "view/ui/CRoView.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QVTKOpenGLNativeWidget.h>
#include <gtest/gtest.h>
#include <vtkPolyDataMapper.h>
#include <vtkRenderer.h>

#include <string>
#include <vector>

namespace {

using vnk::test::Control;
using vnk::test::ModalScript;
using vnk::test::Pump;

TEST(Plot3DOpen, FileOpenOfAProbeImageShowsItsSurface)
{
    Install3DPlots();
    vnk::test::GuiSession s({"--speed", "10"});
    ASSERT_TRUE(s.Started()) << s.Error();
    s.Frame().resize(1000, 760);
    // Two images: the second's bump twice as high.
    CRoDoc& scratch = s.Doc();
    vnk::test::FillProbeImage(scratch);
    const QString dir = QString::fromStdString(std::string(VNK_TEST_OUTPUT_DIR));
    const QString first = dir + "/probe-image-1.bin", second = dir + "/probe-image-2.bin";
    ASSERT_TRUE(vnk::test::SaveDataFile(scratch, first.toStdString()));
    for (int i = 0; i < 512 * 20; ++i) {
        scratch.m_pfDataImage[i] *= 2;
        scratch.m_pfImage[i] *= 2;
    }
    ASSERT_TRUE(vnk::test::SaveDataFile(scratch, second.toStdString()));
    s.Boxes().Clear();

    double highest = 0;
    for (const QString& file : {first, second}) {
        SCOPED_TRACE(file.toStdString());
        {
            ModalScript script;
            script.Expect(
                "open", [](QWidget& w) { return qobject_cast<QFileDialog*>(&w) != nullptr; },
                [file](QWidget& w) {
                    if (auto* edit = w.findChild<QLineEdit*>("fileNameEdit")) edit->setText(file);
                    QMetaObject::invokeMethod(qobject_cast<QDialog*>(&w), "accept");
                });
            ASSERT_TRUE(s.ChooseMenu("File", "Open..."));
            EXPECT_TRUE(script.Done()) << script.Report();
        }
        Pump(200);
        CRoDoc& doc = s.Doc();
        ASSERT_EQ(doc.m_nDataTechnique, 23);
        auto* view = dynamic_cast<CRoView*>(s.DocumentWindow()->View());
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->Is3DPlotActive()) << testing::PrintToString(s.Boxes().Texts());
        auto* p = dynamic_cast<CVTKpipeline*>(view->m_vtkImage.get());
        ASSERT_TRUE(p && p->IsMade());
        EXPECT_EQ(p->Window()->geometry(), view->rect());
        const double top = p->SurfaceMapper()->GetScalarRange()[1];
        EXPECT_GT(top, highest * 1.5) << "the surface is not the opened image's";
        highest = top;
        const QImage picture = p->Grab();
        picture.save(dir + "/file-open-3d.png");
        int coloured = 0;
        for (int y = 0; y < picture.height(); y += 3)
            for (int x = 0; x < picture.width() * 79 / 100; x += 3)
                if (QColor::fromRgb(picture.pixel(x, y)).saturation() > 80) ++coloured;
        EXPECT_GT(coloured, 300) << "no surface in the plot area";
    }
    EXPECT_TRUE(s.Boxes().Texts().empty()) << testing::PrintToString(s.Boxes().Texts());
}

// Graph Options' Axes "All" draws the four edges of each direction: the current edges, close
// together once the user has turned the plot, keep their labels apart.
TEST(Plot3DOpen, AllAxesFromGraphOptionsKeepTheCurrentLabelsApart)
{
    Install3DPlots();
    vnk::test::GuiSession s({"--speed", "10"});
    ASSERT_TRUE(s.Started()) << s.Error();
    s.Frame().resize(1280, 800);
    vnk::test::FillFlatTiltedImage(s.Doc());
    const QString file = QString::fromStdString(std::string(VNK_TEST_OUTPUT_DIR)) + "/flat.bin";
    ASSERT_TRUE(vnk::test::SaveDataFile(s.Doc(), file.toStdString()));
    s.Boxes().Clear();
    {
        ModalScript script;
        script.Expect("open", vnk::test::IsFileDialog, vnk::test::TypeFileName(file));
        ASSERT_TRUE(s.ChooseMenu("File", "Open..."));
        ASSERT_TRUE(script.Done()) << script.Report();
    }
    Pump(200);
    {
        ModalScript script;
        script.Expect("graph options", ModalScript::TitleIs("Graph Options"), [](QWidget& w) {
            auto* axes = Control<QComboBox>(w, IDC_GO_3D_AXES);
            auto* zScale = Control<QLineEdit>(w, IDC_GO_3D_ZSCALE);
            const int all = axes ? axes->findText("All") : -1;
            if (all < 0 || !zScale) {
                ADD_FAILURE() << "no Axes \"All\" or no Z Scale";
                static_cast<vnk::ui::CTableDialog&>(w).OnCancel();
                return;
            }
            axes->setCurrentIndex(all);
            zScale->setText("3");
            EXPECT_TRUE(static_cast<vnk::ui::CTableDialog&>(w).OnOK());
        });
        ASSERT_TRUE(s.ChooseMenu("Graphics", "Graph Options..."));
        ASSERT_TRUE(script.Done()) << script.Report();
    }
    Pump(200);
    auto* view = dynamic_cast<CRoView*>(s.DocumentWindow()->View());
    ASSERT_NE(view, nullptr);
    auto* p = dynamic_cast<CVTKpipeline*>(view->m_vtkImage.get());
    ASSERT_TRUE(p && p->IsMade()) << testing::PrintToString(s.Boxes().Texts());
    EXPECT_EQ(s.Doc().m_n3DAxes, 4);
    EXPECT_EQ(s.Doc().m_f3DZScale, 3.0f);
    // Turned as a drag turns it, a step at a time.
    for (int turn = 0; turn < 6; ++turn) {
        SCOPED_TRACE(testing::Message() << "turn " << turn);
        vnk::test::TurnAStep(p->MainRenderer()->GetActiveCamera(), turn);
        p->Grab(); // a render
        ASSERT_NO_FATAL_FAILURE(
            vnk::test::ExpectAllEdgesApart(p->CubeAxes(), p->MainRenderer(), 2));
        // Nor does a text of one direction lie over a text of another.
        EXPECT_EQ(vnk::test::OverlappingAcrossDirections(p->CubeAxes(), p->MainRenderer()),
                  std::vector<std::string>{});
    }
    EXPECT_TRUE(s.Boxes().Texts().empty()) << testing::PrintToString(s.Boxes().Texts());
}

} // namespace
