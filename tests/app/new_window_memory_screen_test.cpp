// File > New when the system could not hold a new document's arrays full: the program's own
// box says so and no window opens; once the memory is there, File > New opens one.
#include "GuiSession.h"
#include "ScreenHelpers.h"
#include "app/CMainFrame.h"
#include "app/CRoApp.h"
#include "document/CRoDoc.h"
#include "platform/SystemMemory.h"
#include "settings/ProcessGlobals.h"

#include <QApplication>
#include <QMdiArea>
#include <gtest/gtest.h>

#include <string>

namespace {

using vnk::test::GuiSession;

class NewWindowMemoryOnScreen : public vnk::test::ScreenTest {};

TEST_F(NewWindowMemoryOnScreen, RefusedWithItsBoxWhenTheMemoryIsNotThere)
{
    GuiSession s({"--redox", "--speed", "1"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(vnk::test::ShowMainWindow(s));
    auto* area = s.Frame().findChild<QMdiArea*>();
    ASSERT_NE(area, nullptr);
    const size_t documents = s.App().Documents().size();
    const int windows = int(area->subWindowList().size());
    // The sum has to match what the program asks for to the byte, since the test offers exactly
    // one byte less. Elements take 4 bytes: at a g_nDataLength of 262144 the first term alone
    // comes to 6291456 bytes. The 64-bit cast keeps long data lengths from overflowing.
    const int64_t need = (6 * int64_t(g_nDataLength) + 4 * CRoDoc::kImageSize) * 4;

    s.Boxes().Clear();
    vnk::SetAvailableMemoryForTest(need - 1);
    const bool chosen = s.ChooseMenu("File", "New");
    QApplication::processEvents();
    // The limit is lifted before anything is asserted. A failing ASSERT leaves the test at once,
    // and the limit would then stay in force for the tests that follow in the same process.
    vnk::SetAvailableMemoryForTest(-1);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(s.Boxes().Texts(),
              std::vector<std::string>{
                  "Not enough memory for the data arrays of a new document, even at the "
                  "shortest Data Length, 256K."});
    EXPECT_EQ(s.App().Documents().size(), documents);
    EXPECT_EQ(int(area->subWindowList().size()), windows);

    s.Boxes().Clear();
    ASSERT_TRUE(s.ChooseMenu("File", "New"));
    QApplication::processEvents();
    EXPECT_EQ(s.Boxes().Texts(), std::vector<std::string>{});
    // Exactly one more than at the start: the refused attempt left no half-made document behind.
    EXPECT_EQ(s.App().Documents().size(), documents + 1);
    EXPECT_EQ(int(area->subWindowList().size()), windows + 1);
}

} // namespace
