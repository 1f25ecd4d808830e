#include "app/CMainFrame.h"

#include "sim/ui/CircuitDialogsUi.h"
#include "stage/ui/CProbeControlDlg730.h"

#include "analysis/ui/StandardCurveDialogs.h"
#include "app/AppFrameServices.h"
#include "app/CChildFrame.h"
#include "app/CRoApp.h"
#include "app/CommandRouter.h"
#include "app/ToolbarCustomizeDlg.h"
#include "datafile/ui/TextDialogsUi.h"
#include "document/CRoDoc.h"
#include "document/CellAtExit.h"
#include "document/CmdUI.h"
#include "document/CommandIds.h"
#include "document/DocGlobals.h"
#include "document/FrameServices.h"
#include "document/ShellGlobals.h"
#include "document/ui/CManageFilesDlg.h"
#include "document/ui/DataProcDialogs.h"
#include "hardware/CHardwareTestPanel814.h"
#include "platform/Prompt.h"
#include "platform/ui/CTableDialog.h"
#include "res/ResourceTables.h"
#include "res/ToolbarIcons.h"
#include "settings/CProfileSection.h"
#include "settings/ProcessGlobals.h"
#include "sim/ui/DigitalSimUi.h"
#include "technique/TechniqueId.h"
#include "view/ui/CRoView.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <algorithm>

namespace {
constexpr int kNoValue = -32768;
constexpr int kUnendedRunWatchMs = 250;
} // namespace

bool CToolBarVNK::IsOptionalButton(unsigned nID)
{
    static const unsigned kIds[] = {32792, 32797, 32798, 32799, 32800, 32804, 32805, 32808, 32809,
                                    32825, 32839, 32840, 32842, 32843, 32844, 32987, 32998, 57664};
    if (nID >= 32827 && nID <= 32837) return true;
    return std::find(std::begin(kIds), std::end(kIds), nID) != std::end(kIds);
}

bool CToolBarVNK::IsFixedButton(unsigned nID)
{
    return nID == ID_PRESENT_DATA_PLOT || nID == ID_SECM_PROBE || nID == ID_CUSTOMIZE_TOOLBAR;
}

CMainFrame::CMainFrame()
{
    setObjectName("CMainFrame");
    m_pRouter = new CommandRouter(this);
    m_pServices = std::make_unique<AppFrameServices>(this);
    InstallQtTextDialogs();
    InstallDataProcDialogs();
    InstallAnalysisDialogs();
    InstallQtCircuitDialogs();
    InstallManageFilesDialog();
    InstallQtSimDialogs();
    // The Help button of every dialog: the topic of its template.
    vnk::ui::CTableDialog::SetHelpHandler(
        [](int context) { CFrameServices::Get().WinHelp(uint32_t(context)); });
    m_pRouter->SetDocumentSource([] {
        CRoApp* app = CRoApp::Instance();
        return app ? app->GetActiveRoDoc() : nullptr;
    });
}

CMainFrame::~CMainFrame() = default;

bool CMainFrame::LoadFrame()
{
    setWindowTitle("VNK");
    resize(1024, 720);
    AdjustAspect(false);
    m_pMdiArea = new QMdiArea(this);
    m_pMdiArea->setObjectName("MdiArea");
    setCentralWidget(m_pMdiArea);
    connect(m_pMdiArea, &QMdiArea::subWindowActivated, this,
            [this](QMdiSubWindow* w) { OnActivated(w); });
    InstallCommands();
    BuildMenus();
    BuildToolbars();
    m_pStatusPane = new QLabel(this);
    m_pStatusPane->setObjectName("pane1");
    m_pStatusPane->setMinimumWidth(260);
    statusBar()->setObjectName(QString::number(AFX_IDW_STATUS_BAR));
    statusBar()->addPermanentWidget(m_pStatusPane);
    g_bCircuitView = 0;
    ResetToolbar();
    setAcceptDrops(true);
    m_pRouter->StartIdleUpdates();
    // A run that lost its instrument may have left it running with the cell on: four times a
    // second, whatever dialog or box is up, the active document looks whether it answers
    // again (between the exchanges of whoever else talks to it).
    auto* watch = new QTimer(this);
    watch->setInterval(kUnendedRunWatchMs);
    connect(watch, &QTimer::timeout, this, [] {
        CRoApp* app = CRoApp::Instance();
        if (CRoDoc* doc = app ? app->GetActiveRoDoc() : nullptr) doc->WatchUnendedRun();
    });
    watch->start();
    return true;
}

void CMainFrame::InstallCommands()
{
    CommandRouter& r = *m_pRouter;
    auto app = [] { return CRoApp::Instance(); };
    r.SetHandler(ID_FILE_NEW, [app] {
        if (app()) app()->OnFileNew();
    });
    r.SetHandler(ID_FILE_OPEN, [app] {
        if (app()) app()->OnFileOpen();
    });
    r.SetHandler(ID_APP_ABOUT, [app] {
        if (app()) app()->OnAppAbout();
    });
    r.SetHandler(ID_APP_EXIT, [this] { close(); });
    for (unsigned i = 0; i < kRecentFiles; ++i) {
        r.SetHandler(ID_FILE_MRU_FILE1 + i, [app, i] {
            if (app()) app()->OpenRecentFile(int(i));
        });
        r.SetUpdateHandler(ID_FILE_MRU_FILE1 + i, [app, i](CCmdUI& ui) {
            ui.Enable(app() && i < app()->RecentFiles().Items().size());
        });
    }
    // The instrument's service panels: like every Control-menu tool, nothing while a run or
    // the special view holds the program (one conversation on the port at a time).
    auto toolsFree = [app] {
        CRoDoc* doc = app() ? app()->GetActiveRoDoc() : nullptr;
        return doc && !doc->IsBusy() && !g_bSpecialViewMode ? doc : nullptr;
    };
    r.SetHandler(ID_SECM_PROBE, [this, toolsFree] {
        if (toolsFree()) OpenProbeControlPanel(this);
    });
    r.SetHandler(ID_HARDWARE_TEST_PANEL, [this, toolsFree] {
        if (CRoDoc* doc = toolsFree()) OpenHardwareTestPanel(this, doc->m_nModel);
    });
    r.SetHandler(ID_FILE_CLOSE, [this] {
        if (CChildFrame* f = ActiveChildFrame()) f->close();
    });
    r.SetHandler(ID_HELP_FINDER, [app] {
        if (app()) app()->WinHelp(0, HELP_FINDER);
    });
    r.SetHandler(ID_CONTEXT_HELP, [app] {
        if (app()) app()->WinHelp(0, HELP_FINDER);
    });
    r.SetHandler(ID_WINDOW_CASCADE, [this] { m_pMdiArea->cascadeSubWindows(); });
    r.SetHandler(ID_WINDOW_TILE_HORZ, [this] { m_pMdiArea->tileSubWindows(); });
    r.SetHandler(ID_WINDOW_ARRANGE, [this] { ArrangeIcons(); });
    // Commands of the active view.
    const std::pair<unsigned, void (CRoView::*)()> viewCommands[] = {
        {ID_FILE_PRINT, &CRoView::OnFilePrint},
        {ID_FILE_PRINT_PREVIEW, &CRoView::OnFilePrintPreview},
        {ID_FILE_PRINT_SETUP, &CRoView::OnFilePrintSetup},
        {ID_COPY_CLIPBOARD, &CRoView::OnCopyClipboard},
    };
    for (const auto& [id, handler] : viewCommands) {
        r.SetHandler(id, [this, handler = handler] {
            if (CRoView* view = ActiveView()) (view->*handler)();
        });
        r.SetUpdateHandler(id, [this](CCmdUI& ui) { ui.Enable(ActiveView() != nullptr); });
    }
    // A view without data draws no plot to copy; during a run and in the circuit editor or 3D
    // view the screen itself is copied.
    r.SetUpdateHandler(ID_COPY_CLIPBOARD, [this](CCmdUI& ui) {
        CRoView* view = ActiveView();
        const CRoDoc* doc = view ? view->GetDocument() : nullptr;
        ui.Enable(doc && (doc->m_bRunning || g_bSpecialViewMode || !doc->IsDataEmpty()));
    });
    // The firmware upload dialog lives with the link's dialogs; the document keeps the file.
    r.SetHandler(ID_UPDATE_PROGRAM, [app] {
        if (CRoDoc* doc = app() ? app()->GetActiveRoDoc() : nullptr)
            doc->OnInstrumentProgramUpdate();
    });
    r.SetUpdateHandler(ID_UPDATE_PROGRAM,
                       [app](CCmdUI& ui) { ui.Enable(app() && app()->GetActiveRoDoc()); });
    r.SetHandler(ID_CUSTOMIZE_TOOLBAR, [this] { OnCustomizeToolbar(); });
    r.SetHandler(ID_SWITCH_TOOLBARS, [this] { OnSwitchToolbars(); });
    r.SetHandler(ID_ENTER_SPECIAL_VIEW, [this] { OnEnterSpecialView(); });
    r.SetHandler(ID_LEAVE_SPECIAL_VIEW, [this] { OnLeaveSpecialView(); });
    r.SetUpdateHandler(ID_CONTEXT_HELP, [](CCmdUI&) {});
    for (unsigned id : {unsigned(ID_VIEW_TOOLBAR), unsigned(ID_VIEW_STATUS_BAR)})
        r.SetUpdateHandler(id, [](CCmdUI& ui) {
            ui.SetCheck(1);
            ui.Enable(false);
        });
    r.SetUpdateHandler(ID_CUSTOMIZE_TOOLBAR, [](CCmdUI& ui) { ui.Enable(g_bCircuitView == 0); });
    for (const res::SAccelerator& a : res::Accelerators())
        r.Action(a.nID)->setShortcut(QKeySequence(QString::fromUtf8(a.pszKeys)));
}

void CMainFrame::BuildMenus()
{
    for (const res::SMenuPopup& popup : res::MainMenu()) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(popup.pszTitle));
        menu->setObjectName(QStringLiteral("menu_") +
                            QString::fromUtf8(popup.pszTitle).remove('&'));
        for (const res::SMenuItem& item : popup.items) {
            if (item.nID == 0) {
                menu->addSeparator();
                continue;
            }
            QAction* action = m_pRouter->Action(item.nID);
            const QString text = QString::fromUtf8(item.pszText);
            action->setText(text.section('\t', 0, 0));
            menu->addAction(action);
            // The recent-file list: its first entry stands for all eight.
            if (item.nID == ID_FILE_MRU_FILE1) {
                for (unsigned i = 1; i < kRecentFiles; ++i)
                    menu->addAction(m_pRouter->Action(ID_FILE_MRU_FILE1 + i));
                m_pRecentFileMenu = menu;
            }
        }
        const bool windowMenu = popup.items.size() > 0 && popup.items.front().nID == ID_WINDOW_NEW;
        connect(menu, &QMenu::aboutToShow, this, [this, menu, windowMenu] {
            if (menu == m_pRecentFileMenu) UpdateRecentFileMenu();
            if (windowMenu) UpdateWindowList(menu);
            m_pRouter->UpdateMenu(menu);
        });
    }
    UpdateRecentFileMenu();
}

void CMainFrame::UpdateRecentFileMenu()
{
    CRoApp* app = CRoApp::Instance();
    const std::vector<std::string> none;
    const std::vector<std::string>& paths = app ? app->RecentFiles().Items() : none;
    for (unsigned i = 0; i < kRecentFiles; ++i) {
        QAction* action = m_pRouter->Action(ID_FILE_MRU_FILE1 + i);
        if (i < paths.size()) {
            QString path = QString::fromStdString(paths[i]);
            action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(path.replace('&', "&&")));
            action->setVisible(true);
        } else {
            // An empty list shows its place, greyed.
            action->setText(QStringLiteral("Recent File"));
            action->setVisible(i == 0 && paths.empty());
        }
    }
}

void CMainFrame::BuildToolbars()
{
    m_pToolBar = addToolBar("Toolbar");
    m_pToolBar->setObjectName(QString::number(AFX_IDW_TOOLBAR));
    m_pToolBar->setIconSize(QSize(16, 15));
    m_pToolBar->setMovable(false);
    m_aButtons = res::MainToolbar();
    m_nButtons = static_cast<int>(m_aButtons.size());
    for (unsigned id : m_aButtons)
        if (id) m_pRouter->Action(id)->setIcon(res::ToolbarIcon(id));

    m_pSimToolBar = addToolBar("Simulation Toolbar");
    m_pSimToolBar->setObjectName(QString::number(IDR_SIM_TOOLBAR));
    m_pSimToolBar->setIconSize(QSize(16, 15));
    m_pSimToolBar->setMovable(false);
    for (unsigned id : res::CircuitToolbar()) {
        if (id == 0) {
            m_pSimToolBar->addSeparator();
            continue;
        }
        QAction* action = m_pRouter->Action(id);
        if (action->icon().isNull()) action->setIcon(res::ToolbarIcon(id));
        m_pSimToolBar->addAction(action);
        AttachDropDown(m_pSimToolBar, id);
    }
    m_pSimToolBar->hide();
}

void CMainFrame::AttachDropDown(QToolBar* bar, unsigned nButtonID)
{
    const std::vector<res::SMenuItem>& items = res::DropDownMenu(nButtonID);
    if (items.empty()) return;
    auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(m_pRouter->Action(nButtonID)));
    if (!b) return;
    auto* menu = new QMenu(b);
    menu->setObjectName(QStringLiteral("menu_") + QString::number(nButtonID));
    for (const res::SMenuItem& item : items) {
        QAction* a = menu->addAction(QString::fromUtf8(item.pszText));
        a->setData(item.nID);
        const unsigned cmd = item.nID;
        connect(a, &QAction::triggered, this, [this, cmd] { m_pRouter->Dispatch(cmd); });
    }
    b->setMenu(menu);
    b->setPopupMode(QToolButton::MenuButtonPopup);
}

std::vector<unsigned> CMainFrame::ToolbarLayout() const
{
    std::vector<unsigned> ids;
    for (QAction* a : m_pToolBar->actions())
        ids.push_back(a->isSeparator() ? 0 : a->data().toUInt());
    return ids;
}

bool CMainFrame::SetToolbarLayout(const std::vector<unsigned>& ids)
{
    for (unsigned id : ids)
        if (std::find(m_aButtons.begin(), m_aButtons.end(), id) == m_aButtons.end()) return false;
    m_pToolBar->clear();
    for (unsigned id : ids) {
        if (id == 0) {
            m_pToolBar->addSeparator();
            continue;
        }
        QAction* action = m_pRouter->Action(id);
        m_pToolBar->addAction(action);
        if (id == ID_CUSTOMIZE_TOOLBAR) AttachDropDown(m_pToolBar, id);
    }
    return true;
}

void CMainFrame::ResetToolbar()
{
    std::vector<unsigned> ids;
    for (unsigned id : m_aButtons)
        if (!CToolBarVNK::IsOptionalButton(id)) ids.push_back(id);
    SetToolbarLayout(ids);
}

void CMainFrame::SaveRestoreToolbar(bool bSave)
{
    CProfileSection profile("Toolbar");
    if (bSave) {
        const std::vector<unsigned> ids = ToolbarLayout();
        profile.WriteInt("numButtons", static_cast<int>(ids.size()));
        for (size_t i = 0; i < ids.size(); ++i)
            profile.WriteInt("button" + std::to_string(i), static_cast<int>(ids[i]));
        return;
    }
    const int n = profile.GetInt("numButtons", kNoValue);
    if (n <= 0) return ResetToolbar();
    std::vector<unsigned> ids;
    for (int i = 0; i < n; ++i) {
        const int id = profile.GetInt("button" + std::to_string(i), kNoValue);
        if (id < 0) return ResetToolbar();
        ids.push_back(static_cast<unsigned>(id));
    }
    if (!SetToolbarLayout(ids)) ResetToolbar();
}

void CMainFrame::RestoreToolbarLayout() { SaveRestoreToolbar(false); }

void CMainFrame::OnCustomizeToolbar()
{
    if (g_bCircuitView) return;
    std::vector<unsigned> ids = ToolbarLayout();
    if (!RunToolbarCustomizeDlg(this, m_aButtons, ids)) return;
    SetToolbarLayout(ids);
    SaveRestoreToolbar(true);
}

void CMainFrame::DisableToolbarButton(unsigned nID)
{
    if (m_pRouter->HasAction(nID)) m_pRouter->Action(nID)->setEnabled(false);
}

void CMainFrame::CheckPauseButton(bool bCheck)
{
    QAction* a = m_pRouter->Action(ID_PAUSE_RESUME);
    a->setCheckable(true);
    a->setChecked(bCheck);
}

void CMainFrame::AdjustAspect(bool bWiden)
{
    const int w = width(), h = height();
    if (h > w) {
        resize(w, w * 5 / 8);
    } else if (bWiden) {
        // 8:5, but never wider than the screen has room for: a frame too tall for that width
        // keeps the aspect at the screen's width instead.
        int wide = h * 8 / 5, high = h;
        if (const QScreen* sc = screen()) {
            const int room = sc->availableGeometry().width() - (frameGeometry().width() - w);
            if (room > 0 && wide > room) wide = room, high = room * 5 / 8;
        }
        resize(wide, high);
    }
}

void CMainFrame::OnSwitchToolbars()
{
    g_bToolbarRefreshRequest = 0;
    m_pToolBar->setVisible(g_bCircuitView == 0);
    m_pSimToolBar->setVisible(g_bCircuitView != 0);
    if (g_bCircuitView) {
        if (QMdiSubWindow* w = m_pMdiArea->activeSubWindow()) w->showMaximized();
        AdjustAspect(true);
    }
}

void CMainFrame::OnEnterSpecialView()
{
    if (m_nDisplayMode == TECH_CV || m_nDisplayMode == TECH_LSV) {
        g_bShowMechanism = 1;
    } else if (m_nDisplayMode == TECH_IMP) {
        g_bSpecialViewMode = 1;
        g_bCircuitView = 1;
        OnSwitchToolbars();
    }
}

void CMainFrame::OnLeaveSpecialView()
{
    if (m_nDisplayMode == TECH_IMP && g_bCircuitFitRunning) {
        g_bCircuitFitRunning = 0;
        g_bCircuitFitStop = 1;
        return;
    }
    g_bCircuitView = 0;
    OnSwitchToolbars();
    g_bSpecialViewMode = 0;
    g_bReplotRequest = 1;
}

void CMainFrame::ArrangeIcons()
{
    // The minimised windows in a row along the bottom of the client area, left to right.
    int x = 0;
    const int bottom = m_pMdiArea->viewport()->height();
    for (QMdiSubWindow* w : m_pMdiArea->subWindowList()) {
        if (!w->isMinimized()) continue;
        w->move(x, bottom - w->height());
        x += w->width();
    }
}

CChildFrame* CMainFrame::AddDocumentWindow(CRoDoc* doc)
{
    auto* child = new CChildFrame(doc);
    m_pMdiArea->addSubWindow(child);
    // A document window fills the frame, so the page has room for its parameter column.
    child->showMaximized();
    m_pMdiArea->setActiveSubWindow(child);
    return child;
}

void CMainFrame::RemoveDocumentWindow(CRoDoc* doc)
{
    if (CChildFrame* child = FindChildFrame(doc)) {
        m_pMdiArea->removeSubWindow(child);
        delete child;
    }
}

CChildFrame* CMainFrame::FindChildFrame(const CRoDoc* doc) const
{
    if (!m_pMdiArea) return nullptr;
    for (QMdiSubWindow* w : m_pMdiArea->subWindowList())
        if (auto* child = dynamic_cast<CChildFrame*>(w))
            if (child->Document() == doc) return child;
    return nullptr;
}

CChildFrame* CMainFrame::ActiveChildFrame() const
{
    return m_pMdiArea ? dynamic_cast<CChildFrame*>(m_pMdiArea->activeSubWindow()) : nullptr;
}

CRoView* CMainFrame::ActiveView() const
{
    CChildFrame* child = ActiveChildFrame();
    return child ? dynamic_cast<CRoView*>(child->View()) : nullptr;
}

void CMainFrame::OnActivated(QMdiSubWindow* window)
{
    auto* child = dynamic_cast<CChildFrame*>(window);
    if (child && CRoApp::Instance()) CRoApp::Instance()->SetActiveDocument(child->Document());
}

void CMainFrame::SetStatusText(const QString& text)
{
    if (m_pStatusPane && m_pStatusPane->text() != text) {
        m_pStatusPane->setText(text);
        m_pStatusPane->repaint();
    }
}

QString CMainFrame::StatusText() const { return m_pStatusPane ? m_pStatusPane->text() : QString(); }

void CMainFrame::closeEvent(QCloseEvent* event)
{
    event->ignore();
    if (!g_bCircuitView) SaveRestoreToolbar(true);
    if (g_bRunning) {
        vnk::Prompt::MessageBox("Please terminate the present experiment or simulation before "
                                "closing the application.",
                                "Warning", vnk::MB_OK);
        return;
    }
    if (m_nDisplayMode == TECH_IMP && g_bCircuitView == 1) OnLeaveSpecialView();
    if (m_nDisplayMode == TECH_CV && g_nCvFitActive > 0) {
        if (CRoApp* app = CRoApp::Instance())
            for (const auto& doc : app->Documents()) doc->OnStopRun();
        return;
    }
    int model = g_nBuiltInModel;
    CRoApp* app = CRoApp::Instance();
    if (app && !app->Documents().empty()) model = app->Documents().front()->m_nModel;
    // A cell left connected would be in nobody's hands once the program has gone. Asked while
    // every window is still open, so that a cancelled exit leaves the program as it was.
    bool switchOff = false;
    if (!cellexit::AskBeforeExit(&switchOff)) return;
    if (app) {
        // Each document asks before it closes (unsaved data); one kept open keeps the program.
        std::vector<CRoDoc*> docs;
        for (const auto& doc : app->Documents()) docs.push_back(doc.get());
        for (CRoDoc* doc : docs) {
            // The window asked about comes to the front, so the user sees which one it is.
            CChildFrame* child = doc->m_bDataSaved ? nullptr : FindChildFrame(doc);
            if (child && child->mdiArea()) child->mdiArea()->setActiveSubWindow(child);
            if (doc->OnCloseDocument()) app->CloseDocument(doc);
        }
    }
    if (GetViewCount() > 0) return;
    if (switchOff) cellexit::SwitchOff(model);
    event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    CRoApp* app = CRoApp::Instance();
    if (!app) return;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) app->OpenDocumentFile(url.toLocalFile().toStdString());
    event->acceptProposedAction();
}
