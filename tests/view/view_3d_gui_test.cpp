// The view's 3D hooks: the update hook makes a pipeline from the document's 3D display flag
// and tears it down again; while one is made no 2D plot is drawn, on screen or on a printer.
#include "document/CRoDoc.h"
#include "platform/RecordingSurface.h"
#include "support/FreshSettings.h"
#include "support/TempFolder.h"
#include "view/ViewGlobals.h"
#include "view/ui/CRoView.h"

#include <gtest/gtest.h>

TEST(View3D, MadePipelineSuppressesTheTwoDimensionalPlot)
{
    vnk::test::TempFolder folder;
    vnk::test::FreshSettings();
    CRoDoc doc;
    doc.m_nTechnique = doc.m_nDataTechnique = 0;
    doc.m_bPlotEnabled = 1;
    for (int i = 0; i < 100; ++i) {
        doc.m_pfDataX[i] = float(0.01 * i);
        doc.m_pfDataY[i] = float(1e-6 * i);
    }
    doc.m_nPoints = doc.m_nDataPoints = 100;
    doc.m_nDataFirstPoint = 0;
    doc.m_nDataLastPoint = 100;

    CRoView view(&doc);
    view.resize(400, 300);
    struct Step {
        int32_t image, zplot;
        bool printing, active;
    };
    const Step steps[] = {
        {1, 0, false, true}, {0, 0, false, false}, {0, 1, true, true}, {0, 0, true, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.image << s.zplot << s.printing);
        doc.m_bShowVtkImage = s.image;
        doc.m_bShowVtkZplot = s.zplot;
        view.OnUpdate();
        EXPECT_EQ(view.Is3DPlotActive(), s.active);
        EXPECT_EQ(view.m_vtkImage->IsMade(), s.image != 0);
        view.m_bPrinting = s.printing;
        const int before = view.m_nPlotPaints;
        vnk::RecordingSurface dc(400, 300);
        view.OnDraw(&dc);
        EXPECT_EQ(view.m_nPlotPaints - before, s.active ? 0 : 1);
        if (s.active) {
            EXPECT_TRUE(dc.Ops().empty());
        }
    }
    view.m_bPrinting = 0;
}
