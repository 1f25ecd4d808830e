// The core's wait cursor on the application: the toolkit's wait shape over every window while
// any wait lasts, nested waits included, and the window's own cursor again after the last.
#include "platform/WaitCursor.h"
#include "platform/ui/CursorService.h"

#include <QCursor>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <optional>

namespace {

std::optional<Qt::CursorShape> Shown()
{
    const QCursor* c = QGuiApplication::overrideCursor();
    return c ? std::optional<Qt::CursorShape>(c->shape()) : std::nullopt;
}

TEST(WaitCursor, ShowsTheWaitShapeWhileAnyWaitLasts)
{
    ASSERT_EQ(Shown(), std::nullopt);
    {
        const vnk::WaitCursor before; // no handler yet: nothing shows
        EXPECT_EQ(Shown(), std::nullopt);
    }
    vnk::InstallWaitCursor();
    {
        const vnk::WaitCursor outer;
        EXPECT_EQ(Shown(), Qt::WaitCursor);
        {
            const vnk::WaitCursor inner;
            EXPECT_EQ(Shown(), Qt::WaitCursor);
        }
        EXPECT_EQ(Shown(), Qt::WaitCursor) << "the outer wait still lasts";
    }
    EXPECT_EQ(Shown(), std::nullopt);
    vnk::SetWaitCursorHandler(nullptr);
}

} // namespace
