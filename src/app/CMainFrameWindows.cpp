// The main window's document windows as the Window menu lists them, and the main window's
// size and state kept from one session to the next.
#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "document/CRoDoc.h"
#include "platform/Profile.h"

#include <QAction>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMenu>
#include <QScreen>

#include <algorithm>

namespace {
const char kPlacementSection[] = "MainWindow";
const char kWindowListName[] = "windowList";
} // namespace

void CMainFrame::UpdateWindowList(QMenu* menu)
{
    for (QAction* a : menu->actions())
        if (a->objectName() == kWindowListName) {
            menu->removeAction(a);
            a->deleteLater();
        }
    const QList<QMdiSubWindow*> windows = m_pMdiArea->subWindowList();
    if (windows.isEmpty()) return;
    QAction* separator = menu->addSeparator();
    separator->setObjectName(kWindowListName);
    int n = 0;
    for (QMdiSubWindow* w : windows) {
        ++n;
        const QString title = w->windowTitle();
        QAction* a = menu->addAction(n < 10 ? QStringLiteral("&%1 %2").arg(n).arg(title)
                                            : QStringLiteral("%1 %2").arg(n).arg(title));
        a->setObjectName(kWindowListName);
        a->setCheckable(true);
        a->setChecked(w == m_pMdiArea->activeSubWindow());
        connect(a, &QAction::triggered, this, [this, w] {
            if (m_pMdiArea->subWindowList().contains(w)) m_pMdiArea->setActiveSubWindow(w);
        });
    }
}

CChildFrame* CMainFrame::ActivateWindowOf(const std::string& path)
{
    const QString wanted = QFileInfo(QString::fromStdString(path)).canonicalFilePath();
    if (wanted.isEmpty() || !m_pMdiArea) return nullptr;
    for (QMdiSubWindow* w : m_pMdiArea->subWindowList()) {
        auto* child = dynamic_cast<CChildFrame*>(w);
        if (!child || !child->Document()) continue;
        // Only a window of that file (the path first: the fingerprint reads all its data) that
        // still shows it as it was read or saved.
        const CRoDoc* doc = child->Document();
        if (QFileInfo(QString::fromStdString(doc->m_strFileWritten)).canonicalFilePath() !=
                wanted ||
            doc->FileShown().empty())
            continue;
        m_pMdiArea->setActiveSubWindow(child);
        return child;
    }
    return nullptr;
}

void CMainFrame::ShowPlaced()
{
    int w = vnk::Profile::GetInt(kPlacementSection, "Width", 0);
    int h = vnk::Profile::GetInt(kPlacementSection, "Height", 0);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 720);
    if (w < 200 || h < 150) {
        // Nine tenths of the screen's room, at the frame's 8:5.
        w = room.width() * 9 / 10;
        h = std::min(room.height() * 9 / 10, w * 5 / 8);
        w = std::min(w, h * 8 / 5);
    }
    resize(std::min(w, room.width()), std::min(h, room.height()));
    if (vnk::Profile::GetInt(kPlacementSection, "Maximized", 0)) showMaximized();
    else show();
}

void CMainFrame::SavePlacement()
{
    const bool maximized = isMaximized();
    vnk::Profile::WriteInt(kPlacementSection, "Maximized", maximized ? 1 : 0);
    // The size it goes back to when no longer maximised.
    const QSize normal = maximized ? normalGeometry().size() : size();
    vnk::Profile::WriteInt(kPlacementSection, "Width", normal.width());
    vnk::Profile::WriteInt(kPlacementSection, "Height", normal.height());
}
