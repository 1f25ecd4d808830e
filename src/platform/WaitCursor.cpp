/*
 * Keeps one handler for the whole process; a WaitCursor copies it when built, so its begin and end
 * reach the same handler even if another is installed meanwhile.
 */
#include "platform/WaitCursor.h"

#include <utility>

namespace vnk {
namespace {
WaitCursorHandler& Installed()
{
    static WaitCursorHandler handler;
    return handler;
}
} // namespace

WaitCursorHandler SetWaitCursorHandler(WaitCursorHandler handler)
{
    return std::exchange(Installed(), std::move(handler));
}

WaitCursor::WaitCursor() : m_handler(Installed())
{
    if (m_handler) m_handler(true);
}

WaitCursor::~WaitCursor()
{
    if (m_handler) m_handler(false);
}

} // namespace vnk
