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
#include <vtkActor.h>
#include <vtkPolyDataMapper.h>
#include <vtkRenderer.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using vnk::test::Control;
using vnk::test::ModalScript;
using vnk::test::Pump;

std::vector<std::string> Names(const std::vector<vnk::test::AxisText>& texts)
{
    std::vector<std::string> names;
    for (const vnk::test::AxisText& t : texts) names.push_back(t.name);
    return names;
}

// The dark pixels within a box of the screen (display coordinates, origin at the lower left).
int InkWithin(const QImage& picture, const vnk::test::Quad& q)
{
    double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
    for (const auto& c : q.corner)
        x0 = std::min(x0, c[0]), x1 = std::max(x1, c[0]), y0 = std::min(y0, c[1]),
        y1 = std::max(y1, c[1]);
    int ink = 0;
    for (int y = std::max(0, int(y0)); y <= std::min(picture.height() - 1, int(y1)); ++y)
        for (int x = std::max(0, int(x0)); x <= std::min(picture.width() - 1, int(x1)); ++x) {
            const QColor c = picture.pixelColor(x, picture.height() - 1 - y);
            if (c.red() < 90 && c.green() < 90 && c.blue() < 90) ++ink;
        }
    return ink;
}

// The shown texts on the edges that the surface covers: drawn with it, a text shows less than
// half the ink it shows without it.
std::vector<std::string> HiddenTexts(const std::vector<vnk::test::AxisText>& shown,
                                     const QImage& drawn, const QImage& bare)
{
    std::vector<std::string> hidden;
    for (const vnk::test::AxisText& t : shown) {
        if (t.name.find(" edge ") == std::string::npos) continue;
        const int with = InkWithin(drawn, t.quad), without = InkWithin(bare, t.quad);
        if (without > 0 && 2 * with < without)
            hidden.push_back(t.name + " " + std::to_string(with) + "/" + std::to_string(without));
    }
    return hidden;
}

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
// together once the user has turned the plot, keep their labels apart. In a window filling a
// 1280 x 800 screen, with the plot three times as high as wide, every text stays inside the
// plot's part of the window, none lies over another, and each direction keeps a title, turn
// after turn: for a flat tilted image and a probe image with a bump.
TEST(Plot3DOpen, AllAxesFromGraphOptionsKeepEveryTextInsideAndApart)
{
    struct Case {
        const char* name;
        void (*fill)(CRoDoc&);
    };
    const Case cases[] = {{"flat tilted", vnk::test::FillFlatTiltedImage},
                          {"bump", vnk::test::FillProbeImage}};
    Install3DPlots();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vnk::test::GuiSession s({"--speed", "10"});
        ASSERT_TRUE(s.Started()) << s.Error();
        // The frame maximised on the screen, less the window manager's title bar.
        s.Frame().resize(1280, 776);
        c.fill(s.Doc());
        const QString file =
            QString::fromStdString(std::string(VNK_TEST_OUTPUT_DIR)) + "/" + c.name + ".bin";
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
        EXPECT_GE(p->Window()->width(), 1200);
        // Turned as a drag turns it, a step at a time.
        for (int turn = 0; turn < 12; ++turn) {
            SCOPED_TRACE(testing::Message() << "turn " << turn);
            vnk::test::TurnAStep(p->MainRenderer()->GetActiveCamera(), turn);
            const QImage picture = p->Grab(); // a render
            if (turn < 2)
                picture.save(QString::fromStdString(std::string(VNK_TEST_OUTPUT_DIR)) +
                             QString("/all-axes-%1-%2.png").arg(c.name).arg(turn));
            ASSERT_NO_FATAL_FAILURE(
                vnk::test::ExpectAllEdgesApart(p->CubeAxes(), p->MainRenderer(), 2));
            EXPECT_EQ(vnk::test::OverlappingAcrossDirections(p->CubeAxes(), p->MainRenderer()),
                      std::vector<std::string>{});
            EXPECT_EQ(vnk::test::TextsOutsideThePlot(p->CubeAxes(), p->MainRenderer()),
                      std::vector<std::string>{});
            EXPECT_EQ(vnk::test::DirectionsWithoutATitle(p->CubeAxes(), p->MainRenderer()), "");
            // Nor is one drawn behind the surface: drawn without it, each shows as much ink.
            const std::vector<vnk::test::AxisText> shown =
                vnk::test::ShownAxisTexts(p->CubeAxes(), p->MainRenderer());
            p->SurfaceActor()->VisibilityOff();
            const QImage bare = p->Grab();
            p->SurfaceActor()->VisibilityOn();
            EXPECT_EQ(HiddenTexts(shown, picture, bare), std::vector<std::string>{});
            // The same view draws the same texts again.
            EXPECT_EQ(Names(vnk::test::ShownAxisTexts(p->CubeAxes(), p->MainRenderer())),
                      Names(shown));
        }
        EXPECT_TRUE(s.Boxes().Texts().empty()) << testing::PrintToString(s.Boxes().Texts());
    }
}

} // namespace
