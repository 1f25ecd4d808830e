// An SECM image measured on vnk-instrument's probe over a conducting disk, then shown the
// way a person asks for it: Graphics > Graph Options..., "Interactive 3D Graphics" in the
// plot list. The view changes to the 3D window, whose surface carries the measured image.
#include "DialogInput.h"
#include "GuiSession.h"
#include "ModalScript.h"
#include "ProbeSetup.h"
#include "ScreenHelpers.h"

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "document/ui/CGraphOptionsDlg.h"
#include "platform/ui/CTableDialog.h"
#include "plot3d/CVTKpipeline.h"
#include "view/ui/CRoView.h"

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <vtkPolyDataMapper.h>

#include <algorithm>
#include <cmath>

namespace {

using vnk::test::Control;
using vnk::test::ModalScript;
using vnk::test::Pump;

TEST(Secm3D, MeasuredImageShownAsInteractive3DGraphicsFromGraphOptions)
{
    Install3DPlots();
    vnk::test::GuiSession s(vnk::test::DiskProbe());
    ASSERT_TRUE(s.Started()) << s.Error();
    s.Frame().resize(1000, 760);
    ASSERT_NO_FATAL_FAILURE(vnk::test::ChooseSecm(s, vnk::test::DiskImage));
    ASSERT_TRUE(s.RunExperiment({}, 120000)) << "the run did not end";
    CRoDoc& doc = s.Doc();
    ASSERT_EQ(doc.m_nDataTechnique, TECH_SECM);
    ASSERT_EQ(doc.m_nPoints3, 40);
    const float highest =
        *std::max_element(doc.m_pfImage, doc.m_pfImage + 512 * 40,
                          [](float a, float b) { return std::fabs(a) < std::fabs(b); });

    {
        ModalScript script;
        script.Expect("graph options", ModalScript::TitleIs("Graph Options"), [](QWidget& w) {
            auto& dlg = static_cast<vnk::ui::CTableDialog&>(w);
            auto* list = Control<QComboBox>(w, IDC_GO_PLOT);
            const int entry = list ? list->findText("Interactive 3D Graphics") : -1;
            if (entry < 0) {
                ADD_FAILURE() << "no \"Interactive 3D Graphics\" in the plot list";
                dlg.OnCancel();
                return;
            }
            list->setCurrentIndex(entry);
            EXPECT_TRUE(dlg.OnOK());
        });
        ASSERT_TRUE(s.ChooseMenu("Graphics", "Graph Options..."));
        ASSERT_TRUE(script.Done()) << script.Report();
    }
    Pump(300);
    auto* view = dynamic_cast<CRoView*>(s.DocumentWindow()->View());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->Is3DPlotActive()) << testing::PrintToString(s.Boxes().Texts());
    auto* p = dynamic_cast<CVTKpipeline*>(view->m_vtkImage.get());
    ASSERT_TRUE(p && p->IsMade());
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
    EXPECT_TRUE(s.Boxes().Texts().empty()) << testing::PrintToString(s.Boxes().Texts());
}

} // namespace
