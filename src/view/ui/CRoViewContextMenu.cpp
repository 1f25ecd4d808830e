// CRoView: the right-click popup. Its items are those the document's state calls for; the
// main window's commands go through its command router (with their enabled and checked
// states), the view's own commands run here.
#include "view/ui/CRoView.h"

#include "app/CMainFrame.h"
#include "app/CommandRouter.h"
#include "document/CRoDoc.h"
#include "document/FrameServices.h"
#include "platform/Prompt.h"
#include "res/ResourceTables.h"
#include "res/ToolbarIcons.h"
#include "settings/SettingsGlobals.h"
#include "view/mouse/ContextMenu.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>

namespace {

// Builds the menu recursively from the item tree. Submenus are tested first, so an entry with
// children is never taken for a separator, whatever its id.
void AddItems(QMenu* menu, const std::vector<ContextItem>& items, CommandRouter* router,
              const std::function<void(unsigned)>& viewCommand)
{
    for (const ContextItem& item : items) {
        if (!item.sub.empty()) {
            AddItems(menu->addMenu(QString::fromStdString(item.text)), item.sub, router,
                     viewCommand);
            continue;
        }
        if (item.id == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* a = menu->addAction(QString::fromStdString(item.text));
        a->setObjectName(QString("ctx_%1").arg(item.id));
        const unsigned id = item.id;
        a->setStatusTip(QString::fromStdString(res::CommandPrompt(id)));
        // The view's own ids must stay one unbroken range that matches the cases of
        // RunContextCommand; an id outside it goes to the router.
        if (id >= ID_POPUP_HELP && id <= ID_EXIT_CURSOR_LOCK) {
            // The handler is captured by value because the menu is still open after this function
            // has returned.
            QObject::connect(a, &QAction::triggered, menu, [viewCommand, id] { viewCommand(id); });
        } else if (router) {
            // The command is refreshed before its state is copied. Checkable is set before
            // checked, since Qt ignores a check on an action that is not checkable.
            router->UpdateCommand(id);
            QAction* command = router->Action(id);
            a->setEnabled(command->isEnabled());
            a->setCheckable(command->isCheckable());
            a->setChecked(command->isChecked());
            QObject::connect(a, &QAction::triggered, menu, [router, id] { router->Dispatch(id); });
        } else {
            // Without a main window nothing can carry out the command, so the item is shown
            // greyed.
            a->setEnabled(false);
        }
        // Picture 1 always shows the icon and 2 only while checked, so this has to follow the
        // state copy above.
        if (item.picture == 1 || (item.picture == 2 && a->isChecked()))
            a->setIcon(res::ToolbarIcon(id));
    }
}

} // namespace

// Returns null when there is no document or the menu is blocked. Otherwise the menu is a child of
// the view and deletes itself on closing, so callers must not keep the pointer.
QMenu* CRoView::MakeContextMenu(QPoint at)
{
    if (!m_pDoc || IsContextMenuBlocked(m_pDoc, m_mouse, Is3DPlotActive())) return nullptr;
    const ContextMenuModel model =
        BuildContextMenu(m_pDoc, m_mouse, DeviceToLogical(at.x(), at.y()));
    // Kept in members because the commands that use them run later, when an item is picked.
    m_nContextHelpId = model.helpId;
    m_ptInsertText = model.insertTextAt;
    auto* frame = dynamic_cast<CMainFrame*>(window());
    auto* menu = new QMenu(this);
    menu->setObjectName("ContextMenu861");
    menu->setAttribute(Qt::WA_DeleteOnClose);
    AddItems(menu, model.items, frame ? &frame->Router() : nullptr,
             [this](unsigned id) { RunContextCommand(id); });
    return menu;
}

void CRoView::contextMenuEvent(QContextMenuEvent* event)
{
    // A menu opened by key appears near the view's top left corner instead of at the event's
    // position.
    const QPoint at = event->reason() == QContextMenuEvent::Keyboard ? QPoint(4, 4) : event->pos();
    // popup returns at once, unlike exec, which is why the menu has to manage its own lifetime.
    if (QMenu* menu = MakeContextMenu(at)) menu->popup(mapToGlobal(at));
}

// Runs the commands AddItems keeps from the router; any other id is ignored.
void CRoView::RunContextCommand(unsigned nID)
{
    switch (nID) {
    case ID_POPUP_HELP: CFrameServices::Get().WinHelp(m_nContextHelpId + 0x10000); break;
    case ID_RESCALE_AXIS:
        vnk::Prompt::MessageBox("Left-click and drag this axis to rescale it (the mouse cursor "
                                "will become a double-headed arrow).");
        break;
    case ID_AXIS_OPTIONS:
        // The axis is chosen from the mouse flags at the time the command runs. The x axis wins if
        // both are set, and nothing happens if neither is.
        if (m_mouse.m_bOverXAxis) EditAxisOptions(1);
        else if (m_mouse.m_bOverYAxis) EditAxisOptions(2);
        break;
    case ID_INSERT_TEXT: EditAtPoint(m_ptInsertText.x, m_ptInsertText.y); break;
    case ID_EXIT_CURSOR_LOCK:
        g_bCursorLock = 0;
        if (m_pDoc) m_pDoc->WriteConfig(false);
        break;
    default: break;
    }
}

void CRoView::EditAxisOptions(int axis)
{
    if (m_pDoc) m_pDoc->EditAxisOptions(axis);
}
