/*
 * Keeps the enabled and checked state of shared command actions in step with the active document,
 * and runs a chosen command. A triggered action ends in Dispatch, which offers the id to the
 * document and then to the registered handler. State flows the other way: UpdateCommand lets the
 * document or an update handler fill a CCmdUI, and Apply copies it to the action. UpdateAll and
 * UpdateMenu share one guard flag, so a pass never runs inside another.
 */
#include "app/CommandRouter.h"

#include "document/CRoDoc.h"
#include "document/CmdUI.h"
#include "document/NotYetBuilt.h"
#include "res/ResourceTables.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QTimer>

CommandRouter::CommandRouter(QObject* parent) : QObject(parent)
{
    setObjectName("CommandRouter");
    m_pIdleTimer = new QTimer(this);
    m_pIdleTimer->setSingleShot(true);
    m_pIdleTimer->setInterval(kIdleSpacingMs);
    connect(m_pIdleTimer, &QTimer::timeout, this, [this] { UpdateAll(); });
}

CommandRouter::~CommandRouter()
{
    // qApp is null once the application object is gone, and then there is no filter to remove.
    if (qApp) qApp->removeEventFilter(this);
}

QAction* CommandRouter::Action(unsigned nID)
{
    auto it = m_actions.find(nID);
    if (it != m_actions.end()) return it->second;
    auto* action = new QAction(this);
    action->setObjectName(QStringLiteral("cmd_%1").arg(nID));
    action->setData(nID);
    const std::string prompt = res::CommandPrompt(nID);
    const std::string tip = res::CommandToolTip(nID);
    action->setStatusTip(QString::fromStdString(prompt));
    action->setText(QString::fromStdString(tip.empty() ? prompt : tip));
    if (!tip.empty()) action->setToolTip(QString::fromStdString(tip));
    connect(action, &QAction::triggered, this, [this, nID] { Dispatch(nID); });
    m_actions[nID] = action;
    return action;
}

void CommandRouter::SetHandler(unsigned nID, std::function<void()> handler)
{
    m_handlers[nID] = std::move(handler);
}

void CommandRouter::SetUpdateHandler(unsigned nID, std::function<void(CCmdUI&)> handler)
{
    m_updates[nID] = std::move(handler);
}

void CommandRouter::Dispatch(unsigned nID)
{
    CRoDoc* doc = m_docSource ? m_docSource() : nullptr;
    // The document pointer is not used after OnCommand: UpdateCommand asks the source again, so
    // the command may change which document is active.
    if (doc && doc->OnCommand(nID)) {
        UpdateAll();
        return;
    }
    auto it = m_handlers.find(nID);
    if (it != m_handlers.end() && it->second) it->second();
    UpdateAll();
}

// A negative m_nCheck means the rules gave no check state, so the action keeps its own. Setting
// the check here does not emit triggered, so a refresh cannot run a command.
void CommandRouter::Apply(QAction* action, const CCmdUI& ui)
{
    if (action->isEnabled() != ui.m_bEnabled) action->setEnabled(ui.m_bEnabled);
    if (ui.m_nCheck >= 0) {
        if (!action->isCheckable()) action->setCheckable(true);
        if (action->isChecked() != (ui.m_nCheck != 0)) action->setChecked(ui.m_nCheck != 0);
    }
}

bool CommandRouter::IsHandled(unsigned nID, const CRoDoc* doc) const
{
    return (doc && doc->HasCommand(nID)) || m_handlers.count(nID) != 0;
}

void CommandRouter::UpdateCommand(unsigned nID)
{
    QAction* action = Action(nID);
    CRoDoc* doc = m_docSource ? m_docSource() : nullptr;
    CCmdUI ui(nID);
    // The document's rules, then the frame's; a command nobody handles is disabled.
    if (!(doc && doc->OnUpdateCommand(ui))) {
        auto up = m_updates.find(nID);
        if (up != m_updates.end()) up->second(ui);
        else ui.Enable(IsHandled(nID, doc));
    }
    // Whatever the rules say, a command without its work stays grey.
    if (ui.m_bEnabled && (vnk::IsNotYetBuilt(nID) || !IsHandled(nID, doc))) ui.Enable(false);
    Apply(action, ui);
}

void CommandRouter::UpdateAll()
{
    // A rule that leads back here during a pass returns at once instead of recursing.
    if (m_bUpdating) return;
    m_bUpdating = true;
    for (const auto& entry : m_actions) UpdateCommand(entry.first);
    m_bUpdating = false;
}

void CommandRouter::UpdateMenu(QMenu* menu)
{
    if (m_bUpdating) return;
    m_bUpdating = true;
    for (QAction* action : menu->actions())
        if (!action->isSeparator() && action->data().isValid())
            UpdateCommand(action->data().toUInt());
    m_bUpdating = false;
}

void CommandRouter::StartIdleUpdates()
{
    qApp->installEventFilter(this);
    m_pIdleTimer->start();
}

// A running countdown is not restarted, so steady input cannot put off the pass: with events at 0,
// 40 and 80 ms it still comes at about 100 ms. The base filter returns false, so the event goes on
// to its receiver.
bool CommandRouter::eventFilter(QObject* watched, QEvent* event)
{
    // Any input, timer or paint starts (or keeps) the countdown to the next idle pass; the
    // router's own timer does not, so a quiet program stays quiet.
    if (watched != m_pIdleTimer && watched != this && !m_pIdleTimer->isActive() &&
        event->type() != QEvent::Timer)
        m_pIdleTimer->start();
    return QObject::eventFilter(watched, event);
}
