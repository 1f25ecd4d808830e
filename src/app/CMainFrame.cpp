#include "app/CMainFrame.h"

#include <QMenuBar>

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
