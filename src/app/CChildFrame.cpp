#include "app/CChildFrame.h"

#include "app/CMainFrame.h"
#include "app/CRoApp.h"
#include "app/CommandRouter.h"
#include "document/CRoDoc.h"
#include "document/CommandIds.h"
#include "document/DocGlobals.h"
#include "document/ShellGlobals.h"
#include "platform/Prompt.h"
#include "platform/ui/QPainterSurface.h"
#include "run/LiveDisplay.h"
#include "settings/ProcessGlobals.h"
#include "technique/TechniqueId.h"
#include "view/ui/CRoView.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QImage>
#include <QMdiArea>
#include <QMenu>
#include <QMetaObject>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>

CChildFrame::CChildFrame(CRoDoc* doc, QWidget* parent) : QMdiSubWindow(parent), m_pDoc(doc)
{
    setObjectName("CChildFrame");
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_pView = new CRoView(doc, this);
    setWidget(m_pView);
    setWindowTitle(
        QString::fromStdString(doc->m_strDataTitle.empty() ? "Untitled" : doc->m_strDataTitle));
    resize(g_nPlotWidth, g_nPlotHeight);
    // The window menu's own keys give way to the program's: its Close takes Ctrl+W as well on
    // this desktop, which would leave File > Close's Ctrl+W ambiguous, doing nothing, while
    // the plot has the focus.
    if (QMenu* menu = systemMenu())
        for (QAction* action : menu->actions()) {
            QList<QKeySequence> keys = action->shortcuts();
            keys.removeAll(QKeySequence(Qt::CTRL | Qt::Key_W));
            action->setShortcuts(keys);
        }
}

CChildFrame::~CChildFrame() = default;

void CChildFrame::UpdateView()
{
    if (m_pView) m_pView->update();
}

QSize CChildFrame::sizeHint() const
{
    const QSize own = QMdiSubWindow::sizeHint();
    const QMdiArea* area = mdiArea();
    if (!area) return own;
    return own.boundedTo(area->viewport()->size() * 3 / 4).expandedTo(minimumSizeHint());
}

void CChildFrame::closeEvent(QCloseEvent* event)
{
    event->ignore();
    if (g_bRunning) {
        vnk::Prompt::MessageBox("Please terminate experiment or simulation before close this "
                                "window.",
                                "Warning", vnk::MB_OK);
        return;
    }
    CRoApp* app = CRoApp::Instance();
    CMainFrame* frame = dynamic_cast<CMainFrame*>(window());
    if (!frame && app) frame = app->MainFrame();
    const int32_t shown = frame ? frame->DisplayMode() : -1;
    if (shown == TECH_IMP && g_bSpecialViewMode) {
        // The circuit view: a running fit is asked to stop, otherwise the editor exits.
        if (g_bCircuitFitRunning) g_bCircuitFitStop = 1;
        else if (frame) frame->Router().Dispatch(ID_CIRCUIT_EXIT);
        return;
    }
    if (shown == TECH_CV && g_nCvFitActive > 0 && windowTitle().toStdString() == g_strCvFitTitle) {
        m_pDoc->OnStopRun();
        return;
    }
    if (m_pDoc && !m_pDoc->OnCloseDocument()) return; // unsaved data kept
    if (app) {
        // The application removes this window with its document.
        app->CloseDocument(m_pDoc);
        return;
    }
    event->accept();
}

void CChildFrame::resizeEvent(QResizeEvent* event)
{
    QMdiSubWindow::resizeEvent(event);
    m_rectClient = m_pView ? m_pView->rect() : rect();
    g_nPlotWidth = m_rectClient.right() + 1;
    g_nPlotHeight = m_rectClient.bottom() + 1;
}
