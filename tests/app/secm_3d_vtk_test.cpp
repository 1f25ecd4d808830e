// An SECM image measured on vnk-instrument's probe over a conducting disk, then shown the
// way a person asks for it: Graphics > Graph Options..., "Interactive 3D Graphics" in the
// plot list. The view changes to the 3D window, whose surface carries the measured image.
#include "DialogInput.h"
#include "GuiSession.h"
#include "ModalScript.h"
#include "ProbeSetup.h"
#include "ScreenHelpers.h"
#include "support/AxisTextQuads.h"

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "document/ui/CGraphOptionsDlg.h"
#include "platform/ui/CTableDialog.h"
#include "plot3d/CVTKpipeline.h"
#include "plot3d/vtkCubeAxesActorVNK.h"
#include "view/ui/CRoView.h"

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <vtkAxisActor.h>
#include <vtkAxisFollower.h>
#include <vtkCallbackCommand.h>
#include <vtkNew.h>
#include <vtkPolyDataMapper.h>
#include <vtkRenderer.h>
#include <vtkTextActor.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace {

using vnk::test::Control;
using vnk::test::ModalScript;
using vnk::test::Overlap;
using vnk::test::Pump;
using vnk::test::Quad;
using vnk::test::TextQuad;

TEST(Secm3D, MeasuredImageShownAsInteractive3DGraphicsFromGraphOptions)
{
    Install3DPlots();
    vnk::test::GuiSession s(vnk::test::DiskProbe());
    ASSERT_TRUE(s.Started()) << s.Error();
    s.Frame().resize(1280, 800);
    ASSERT_NO_FATAL_FAILURE(vnk::test::ChooseSecm(s, vnk::test::DiskImage));
    ASSERT_TRUE(s.RunExperiment({}, 120000)) << "the run did not end";
    CRoDoc& doc = s.Doc();
    ASSERT_EQ(doc.m_nDataTechnique, TECH_SECM);
    ASSERT_EQ(doc.m_nPoints3, 40);
    const float highest =
        *std::max_element(doc.m_pfImage, doc.m_pfImage + 512 * 40,
                          [](float a, float b) { return std::fabs(a) < std::fabs(b); });

    // Graphics > Graph Options..., the plot list's entry (the first when null).
    const auto choosePlot = [&s](const char* plot) {
        ModalScript script;
        script.Expect("graph options", ModalScript::TitleIs("Graph Options"), [plot](QWidget& w) {
            auto& dlg = static_cast<vnk::ui::CTableDialog&>(w);
            auto* list = Control<QComboBox>(w, IDC_GO_PLOT);
            const int entry = !list ? -1 : plot ? list->findText(plot) : 0;
            if (entry < 0) {
                ADD_FAILURE() << "no \"" << plot << "\" in the plot list";
                dlg.OnCancel();
                return;
            }
            list->setCurrentIndex(entry);
            EXPECT_TRUE(dlg.OnOK());
        });
        ASSERT_TRUE(s.ChooseMenu("Graphics", "Graph Options..."));
        ASSERT_TRUE(script.Done()) << script.Report();
    };
    ASSERT_NO_FATAL_FAILURE(choosePlot("Interactive 3D Graphics"));
    auto* view = dynamic_cast<CRoView*>(s.DocumentWindow()->View());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->Is3DPlotActive()) << testing::PrintToString(s.Boxes().Texts());
    auto* p = dynamic_cast<CVTKpipeline*>(view->m_vtkImage.get());
    ASSERT_TRUE(p && p->IsMade());
    // The texts of the view: the current axis's shown labels stand clear of each other and of
    // the other axes' texts, and every direction keeps its title.
    const auto check = [](CVTKpipeline* p, const char* when) {
        SCOPED_TRACE(when);
        vtkCubeAxesActorVNK* axes = p->CubeAxes();
        vtkRenderer* ren = p->MainRenderer();
        std::vector<std::pair<int, Quad>> texts[3]; // (label index, or -1 for the title)
        for (int d = 0; d < 3; ++d) {
            vtkAxisActor* drawn = axes->GetAxis(d, axes->GetRenderedAxis(d, 0));
            // An axis seen end-on shows its title flat on the screen instead.
            vtkTextActor* flat = axes->GetFlatTitle(d);
            EXPECT_TRUE(drawn->GetTitleVisibility() || flat)
                << "no title on the " << char('x' + d) << " axis";
            if (drawn->GetTitleVisibility())
                texts[d].push_back({-1, TextQuad(drawn->GetTitleActor(), ren)});
            if (flat) {
                EXPECT_EQ(flat->GetVisibility(), 1);
                EXPECT_STREQ(flat->GetInput(), axes->GetAxis(d, 0)->GetTitle());
                double b[4]; // x0, x1, y0, y1 on the screen
                flat->GetBoundingBox(ren, b);
                EXPECT_GT(b[1] - b[0], 20.0) << "the flat title is too small to read";
                texts[d].push_back(
                    {-1, Quad{{{b[0], b[2]}, {b[1], b[2]}, {b[1], b[3]}, {b[0], b[3]}}}});
            }
            for (int i = 0; drawn->GetLabelVisibility() && i < drawn->GetNumberOfLabelsBuilt();
                 ++i) {
                vtkAxisFollower* f = drawn->GetLabelActors()[i];
                const double* mb = f->GetMapper()->GetBounds();
                if (mb[1] > mb[0]) texts[d].push_back({i, TextQuad(f, ren)});
            }
        }
        EXPECT_GE(texts[2].size(), 3u) << "the current axis shows fewer than two labels";
        for (int d = 0; d < 3; ++d)
            for (int e = d; e < 3; ++e)
                for (size_t i = 0; i < texts[d].size(); ++i)
                    for (size_t j = (d == e ? i + 1 : 0); j < texts[e].size(); ++j) {
                        // A title lies beside its own labels; every other pair keeps apart.
                        if (d == e && (texts[d][i].first < 0 || texts[e][j].first < 0)) continue;
                        EXPECT_FALSE(Overlap(texts[d][i].second.corner, texts[e][j].second.corner))
                            << char('x' + d) << " text " << texts[d][i].first << " and "
                            << char('x' + e) << " text " << texts[e][j].first
                            << " overlap (-1 is the title)";
                    }
    };
    // The view as the user first sees it: checked at the end of the pipeline's first render.
    int renders = 0;
    std::function<void()> first = [&] {
        if (renders++ == 0) check(p, "first render");
    };
    vtkNew<vtkCallbackCommand> onRender;
    onRender->SetClientData(&first);
    onRender->SetCallback([](vtkObject*, unsigned long, void* f, void*) {
        (*static_cast<std::function<void()>*>(f))();
    });
    p->MainRenderer()->AddObserver(vtkCommand::EndEvent, onRender);
    Pump(300);
    // The surface's colours span the measured currents.
    const double* range = p->SurfaceMapper()->GetScalarRange();
    EXPECT_NEAR(std::max(std::fabs(range[0]), std::fabs(range[1])), std::fabs(highest),
                std::fabs(highest) * 0.01);
    const QImage picture = p->Grab();
    picture.save(QStringLiteral(VNK_TEST_OUTPUT_DIR "/secm-image-3d.png"));
    int coloured = 0;
    for (int y = 0; y < picture.height(); y += 3)
        for (int x = 0; x < picture.width() * 79 / 100; x += 3)
            if (QColor::fromRgb(picture.pixel(x, y)).saturation() > 80) ++coloured;
    EXPECT_GT(coloured, 300) << "no surface in the plot area";

    EXPECT_GT(renders, 0);
    p->MainRenderer()->RemoveObserver(onRender);
    check(p, "after the renders");

    // Back to a 2D plot and again to the 3D one: the new view's first render is as clear.
    ASSERT_NO_FATAL_FAILURE(choosePlot(nullptr));
    Pump(100);
    ASSERT_FALSE(view->Is3DPlotActive());
    ASSERT_NO_FATAL_FAILURE(choosePlot("Interactive 3D Graphics"));
    p = dynamic_cast<CVTKpipeline*>(view->m_vtkImage.get());
    ASSERT_TRUE(p && p->IsMade());
    renders = 0;
    p->MainRenderer()->AddObserver(vtkCommand::EndEvent, onRender);
    Pump(300);
    p->Grab().save(QStringLiteral(VNK_TEST_OUTPUT_DIR "/secm-image-3d-again.png"));
    EXPECT_GT(renders, 0);
    p->MainRenderer()->RemoveObserver(onRender);
    EXPECT_TRUE(s.Boxes().Texts().empty()) << testing::PrintToString(s.Boxes().Texts());
}

} // namespace
