// A picture of the main window with a finished cyclic voltammogram of vnk-instrument's redox
// couple, written to the test output folder so a person can look at it
// (main-window-cv.png). Runs under the virtual display with the 3D tests.
#include "GuiSession.h"

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CommandRouter.h"
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <gtest/gtest.h>

#include <string>

namespace {

using vnk::test::CvSettings;
using vnk::test::GuiSession;
using vnk::test::InkedPixels;

TEST(MainWindowPicture, FinishedCvIsDrawnAndSaved)
{
    GuiSession s({"--redox", "--speed", "25"});
    ASSERT_TRUE(s.Started()) << s.Error();
    s.Frame().resize(1200, 800);
    CvSettings cv;
    cv.segments = "3"; // 0 V up to 0.5 V, down to -0.5 V and up to 0.5 V again
    ASSERT_EQ(s.ChooseCv(cv), "");
    s.DocumentWindow()->showMaximized();
    ASSERT_TRUE(s.RunExperiment({}, 30000));
    CRoDoc& doc = s.Doc();
    ASSERT_EQ(doc.m_nPoints, 2500); // 1 mV apart
    EXPECT_EQ(doc.m_strDataTitle, "Run Unsaved");

    // Let the finished plot paint and the idle pass title the window.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 300) QCoreApplication::processEvents();
    s.Frame().Router().UpdateAll();

    const QImage view = s.ViewImage();
    EXPECT_GT(InkedPixels(view), view.width() * view.height() / 200) << "the plot looks empty";
    const QImage window = s.Frame().grab().toImage();
    ASSERT_FALSE(window.isNull());
    const std::string path = std::string(VNK_TEST_OUTPUT_DIR) + "/main-window-cv.png";
    ASSERT_TRUE(window.save(QString::fromStdString(path), "PNG")) << path;
    EXPECT_EQ(QImage(QString::fromStdString(path)).size(), window.size());
}

} // namespace
