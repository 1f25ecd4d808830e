// A 3D plot asked for when the 3D module cannot be loaded: the program says so once and shows
// the data in 2D; it neither ends nor leaves a blank view.
#include "GuiSession.h"

#include "app/CChildFrame.h"
#include "document/CRoDoc.h"
#include "document/Doc3DSources.h"
#include "support/Plot3DFixture.h"
#include "support/TempFolder.h"
#include "view/ui/C3DPipeline.h"
#include "view/ui/CRoView.h"
#include "view/ui/Deferred3DPlots.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

TEST(Deferred3DPlots, MissingModuleIsReportedOnceAndThePlotStaysTwoDimensional)
{
    vnk::test::TempFolder folder;
    const std::string file = folder.Path() + "/probe-image.bin";
    {
        CRoDoc doc;
        vnk::test::FillProbeImage(doc);
        ASSERT_TRUE(vnk::test::SaveDataFile(doc, file));
    }
    InstallDeferred3DPlots(folder.Path() + "/no-such-module.so");
    {
        vnk::test::GuiSession s({"--speed", "10"}, {file});
        ASSERT_TRUE(s.Started()) << s.Error();
        auto* view = dynamic_cast<CRoView*>(s.DocumentWindow()->View());
        ASSERT_NE(view, nullptr);
        view->show();
        QApplication::processEvents();
        ASSERT_TRUE(s.Doc().m_bShowVtkImage) << "the file does not ask for its 3D view";
        // Asked for again: the module is not tried a second time.
        s.Doc().m_n3DImageRequests++;
        view->OnUpdate();
        QApplication::processEvents();
        EXPECT_FALSE(view->Is3DPlotActive());
        const auto texts = s.Boxes().Texts();
        EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                                [](const std::string& t) {
                                    return t.find("The 3D plots could not be loaded") == 0 &&
                                           t.find("no-such-module.so") != std::string::npos;
                                }),
                  1)
            << testing::PrintToString(texts);
    }
    Set3DSourcesFactory(nullptr);
    Set3DPipelineFactory(nullptr);
}

} // namespace
