/*
 * Walks the menu bar for the title, then emits the menu's aboutToShow so that its handlers can
 * refresh the items before they are read.
 */
#include "MenuPath.h"

#include "app/CMainFrame.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace vnk::test {

QAction* MenuAction(CMainFrame& frame, const QString& menu, const QString& item)
{
    for (QAction* top : frame.menuBar()->actions()) {
        if (top->text() != menu || !top->menu()) continue;
        Q_EMIT top->menu()->aboutToShow();
        for (QAction* a : top->menu()->actions())
            if (a->text().section('\t', 0, 0) == item) return a;
    }
    return nullptr;
}

} // namespace vnk::test
