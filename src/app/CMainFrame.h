#pragma once
// The main window: a multiple-document frame with the customizable main toolbar (360), the
// circuit-editor toolbar (412, shown only in the circuit view), a two-pane status bar (59393)
// and the menu bar (128), all built from the resource tables. Closing it during a run warns
// and keeps it open.
#include <QMainWindow>

#include <memory>
#include <vector>

class AppFrameServices;
class CChildFrame;
class CommandRouter;
class CRoDoc;
class CRoView;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QToolBar;
class QAction;
class QMenu;

// The main toolbar's button rules.
class CToolBarVNK {
public:
    // Left out of the default layout, offered in the customize dialog.
    static bool IsOptionalButton(unsigned nID);
    // Cannot be removed in the customize dialog.
    static bool IsFixedButton(unsigned nID);
};

class CMainFrame : public QMainWindow {
public:
    CMainFrame();
    ~CMainFrame() override;
    // Builds the window (resource 128); false when that fails.
    bool LoadFrame();
    // Restores the toolbar layout kept in the profile (only when the model is unchanged).
    void RestoreToolbarLayout();
    // Profile section "Toolbar": "numButtons" and "button<i>" = command id (0 separator).
    void SaveRestoreToolbar(bool bSave);
    // The default layout: resource 360 without its optional buttons.
    void ResetToolbar();
    // The main toolbar's command ids in order (0 for a separator).
    std::vector<unsigned> ToolbarLayout() const;
    // Sets the layout from ids; false (and nothing changed) when an id is unknown.
    bool SetToolbarLayout(const std::vector<unsigned>& ids);
    void DisableToolbarButton(unsigned nID);
    void CheckPauseButton(bool bCheck);
    void AdjustAspect(bool bWiden);
    void OnSwitchToolbars();
    void OnEnterSpecialView();
    void OnLeaveSpecialView();
    // The technique whose kind of view the window shows; entering and leaving the circuit
    // view go by it.
    void SetDisplayMode(int32_t technique) { m_nDisplayMode = technique; }
    int32_t DisplayMode() const { return m_nDisplayMode; }
    void OnCustomizeToolbar();
    // Window > Arrange Icons: the minimised document windows along the bottom.
    void ArrangeIcons();

    // Document windows.
    CChildFrame* AddDocumentWindow(CRoDoc* doc);
    void RemoveDocumentWindow(CRoDoc* doc);
    CChildFrame* FindChildFrame(const CRoDoc* doc) const;
    CChildFrame* ActiveChildFrame() const;
    // The view of the active document window, or null.
    CRoView* ActiveView() const;
    QMdiArea* MdiArea() const { return m_pMdiArea; }
    CommandRouter& Router() const { return *m_pRouter; }
    QToolBar* MainToolBar() const { return m_pToolBar; }
    QToolBar* SimToolBar() const { return m_pSimToolBar; }
    // Pane 1 of the status bar.
    void SetStatusText(const QString& text);
    QString StatusText() const;
    // Shows the window at the size and state (maximised or not) it had when the program last
    // ended; the first time, at a size that fits the screen.
    void ShowPlaced();
    // Profile section "MainWindow": "Maximized", "Width", "Height".
    void SavePlacement();
    // The document window that shows the file at path as it was read or saved, brought to the
    // front; null when none does.
    CChildFrame* ActivateWindowOf(const std::string& path);

protected:
    void closeEvent(QCloseEvent* event) override;
    // Files dropped on the window open as documents, in the order given.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildMenus();
    // The Window menu's list of document windows ("&1 title", the active one checked).
    void UpdateWindowList(QMenu* menu);
    // The File menu's recent files as the list holds them now ("&1 path" and so on).
    void UpdateRecentFileMenu();
    void BuildToolbars();
    // The drop-down menu of a toolbar button (resources 414, 415, 785).
    void AttachDropDown(QToolBar* bar, unsigned nButtonID);
    void InstallCommands();
    void OnActivated(QMdiSubWindow* window);

    static constexpr unsigned kRecentFiles = 8;
    QMdiArea* m_pMdiArea = nullptr;
    QMenu* m_pRecentFileMenu = nullptr;
    QToolBar* m_pToolBar = nullptr;
    QToolBar* m_pSimToolBar = nullptr;
    QLabel* m_pStatusPane = nullptr;
    CommandRouter* m_pRouter = nullptr;
    std::unique_ptr<AppFrameServices> m_pServices;
    // The buttons of resource 360 in resource order.
    std::vector<unsigned> m_aButtons;
    int m_nButtons = -1;
    int32_t m_nDisplayMode = 0;
};
