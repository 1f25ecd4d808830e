/*
 * Sets the cursor of single widgets and a wait cursor for the whole application. Qt keeps override
 * cursors on a stack, so each one set needs one restore; ScopedWaitCursor and the installed
 * handler share that stack and may nest.
 */
#include "platform/ui/CursorService.h"

#include "platform/WaitCursor.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

namespace vnk {

void SetWidgetCursor(QWidget* widget, CursorShape shape)
{
    if (!widget) return;
    Qt::CursorShape q = Qt::ArrowCursor;
    switch (shape) {
    case CursorShape::Arrow: q = Qt::ArrowCursor; break;
    case CursorShape::Wait: q = Qt::WaitCursor; break;
    case CursorShape::Cross: q = Qt::CrossCursor; break;
    case CursorShape::UpArrow: q = Qt::UpArrowCursor; break;
    case CursorShape::SizeNS: q = Qt::SizeVerCursor; break;
    case CursorShape::SizeWE: q = Qt::SizeHorCursor; break;
    case CursorShape::Hidden: q = Qt::BlankCursor; break;
    }
    if (widget->cursor().shape() != q) widget->setCursor(q);
}

namespace {

// A plain QCoreApplication, or no application at all, gives false.
bool HasWindows() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

} // namespace

ScopedWaitCursor::ScopedWaitCursor()
{
    if (HasWindows()) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // Remembered so that the destructor restores only what this object set.
        m_bOn = true;
    }
}

ScopedWaitCursor::~ScopedWaitCursor()
{
    if (m_bOn) QGuiApplication::restoreOverrideCursor();
}

void InstallWaitCursor()
{
    SetWaitCursorHandler([](bool wait) {
        if (!HasWindows()) return;
        // The check covers a wait that began before there was a GUI application and so set
        // nothing.
        if (wait) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else if (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    });
}

} // namespace vnk
