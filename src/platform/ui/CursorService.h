#pragma once
// Cursors: the toolkit's standard shapes on a widget, and a scoped wait cursor for the whole
// application (nothing happens without a GUI application, as in tests of the core); the
// core's wait cursor (platform/WaitCursor.h) shows as that same application cursor once
// InstallWaitCursor has run.
#include "platform/CursorShape.h"

class QWidget;

namespace vnk {

void SetWidgetCursor(QWidget* widget, CursorShape shape);
void InstallWaitCursor();

class ScopedWaitCursor {
public:
    ScopedWaitCursor();
    ~ScopedWaitCursor();
    ScopedWaitCursor(const ScopedWaitCursor&) = delete;
    ScopedWaitCursor& operator=(const ScopedWaitCursor&) = delete;

private:
    bool m_bOn = false;
};

} // namespace vnk
