// The instrument switched off and on again under the running program, on the X server's screen
// and through the menus: while it is off, a command says the link failed, what to check, and
// that the data shown are kept, and they are; once it is on again, the next command opens the
// port afresh and goes on with it, with no trip to Setup > System.
#include "GuiSession.h"
#include "ScreenHelpers.h"

#include "document/CRoDoc.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vnk::test::GuiSession;
using vnk::test::OnScreen;

const char* const kLinkFailed = "rodoc: Link failed.\n\n"
                                "Check that the instrument is switched on and that its cable is "
                                "connected, then try again. The data shown are kept.";

TEST(LinkReturnOnScreen, AnInstrumentSwitchedOffAndOnAgainIsFoundByTheNextCommand)
{
    if (!OnScreen()) GTEST_SKIP() << "needs the X server's screen";
    GuiSession s({"--redox", "--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(vnk::test::ShowMainWindow(s));
    ASSERT_EQ(s.RunShortCv(), "");
    CRoDoc& doc = s.Doc();
    const int points = doc.m_nPoints;
    ASSERT_GT(points, 100);
    const float middle = doc.m_pfDataY[points / 2];

    ASSERT_TRUE(s.Instrument().PowerCycle([&] {
        // Off: the command fails with the advice, and the run on screen stays.
        s.Boxes().Clear();
        ASSERT_TRUE(s.ChooseMenu("Control", "Open Circuit Potential"));
        QApplication::processEvents();
        EXPECT_EQ(s.Boxes().Texts(), std::vector<std::string>{kLinkFailed});
        EXPECT_EQ(doc.m_nPoints, points);
        EXPECT_EQ(doc.m_pfDataY[points / 2], middle);
        EXPECT_EQ(doc.m_strDataTitle, "Run Unsaved");
    })) << s.Instrument().Error();

    // On again, on a new pseudo-terminal behind the same COM3: the next run simply runs.
    s.Boxes().Clear();
    ASSERT_TRUE(s.RunExperiment(nullptr, 60000));
    EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts().front();
    EXPECT_GT(doc.m_nPoints, 100);
    EXPECT_EQ(doc.m_strDataTitle, "Run Unsaved");
    EXPECT_NE(doc.m_pfDataY[points / 2], 0.0f);
}

} // namespace
