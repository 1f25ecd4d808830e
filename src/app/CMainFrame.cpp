#include "app/CMainFrame.h"

#include "app/CRoApp.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>

CMainFrame::CMainFrame() { setObjectName("CMainFrame"); }

bool CMainFrame::LoadFrame()
{
    setWindowTitle("VNK");
    resize(1024, 720);
    for (const char* title : {"&File", "&Setup", "&Control", "&Graphics", "&Data Proc",
                              "&Analysis", "&Sim", "&View", "&Window", "&Help"})
        menuBar()->addMenu(QString::fromUtf8(title));
    setAcceptDrops(true);
    return true;
}

void CMainFrame::RestoreToolbarLayout() {}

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
