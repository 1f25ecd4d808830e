#pragma once
// The command router: one action per command id, shared by menus, toolbars and shortcuts.
// A command goes to the active document first, then to the frame's and the application's
// handlers. The update handlers decide enabled and checked states; they run when the event
// loop goes idle (at most every kIdleSpacingMs) and when a menu opens. A command on the
// not-yet-built list, or one that no handler takes, is disabled whatever its rules say.
#include <QObject>

#include <functional>
#include <map>

class CCmdUI;
class CRoDoc;
class QAction;
class QMenu;

class CommandRouter : public QObject {
public:
    static constexpr int kIdleSpacingMs = 100;

    explicit CommandRouter(QObject* parent);
    ~CommandRouter() override;

    // The action of a command id (made on first use, objectName "cmd_<id>").
    QAction* Action(unsigned nID);
    bool HasAction(unsigned nID) const { return m_actions.count(nID) != 0; }
    // Handlers outside the document (frame, application).
    void SetHandler(unsigned nID, std::function<void()> handler);
    void SetUpdateHandler(unsigned nID, std::function<void(CCmdUI&)> handler);
    // Where the active document comes from.
    void SetDocumentSource(std::function<CRoDoc*()> source) { m_docSource = std::move(source); }

    // Runs the command as if chosen from a menu.
    void Dispatch(unsigned nID);
    // The state the update handlers give the command now.
    void UpdateCommand(unsigned nID);
    // All actions (the idle pass) or the actions of one menu (when it opens).
    void UpdateAll();
    void UpdateMenu(QMenu* menu);
    // Starts listening for the end of event bursts.
    void StartIdleUpdates();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Apply(QAction* action, const CCmdUI& ui);
    // A handler of the document or of the frame takes the command.
    bool IsHandled(unsigned nID, const CRoDoc* doc) const;

    std::map<unsigned, QAction*> m_actions;
    std::map<unsigned, std::function<void()>> m_handlers;
    std::map<unsigned, std::function<void(CCmdUI&)>> m_updates;
    std::function<CRoDoc*()> m_docSource;
    class QTimer* m_pIdleTimer = nullptr;
    bool m_bUpdating = false;
};
