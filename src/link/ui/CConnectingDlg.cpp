/*
 * Shows the port scan's progress in a small window that the scan creates through the installed
 * factory and reports to after each port.
 */
#include "link/ui/CConnectingDlg.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QVBoxLayout>

CConnectingDlg::CConnectingDlg()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_bar(new QProgressBar(this))
{
    setWindowTitle("Connecting to instrument...");
    setModal(false);
    m_bar->setObjectName("ctl_1229");
    m_bar->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_bar);
    resize(300, 60);
}

void CConnectingDlg::Create()
{
    show();
    QCoreApplication::processEvents(); // the scan does not pump messages: paint it now
}

void CConnectingDlg::SetProgress(int position, int maximum)
{
    m_bar->setRange(1, maximum);
    m_bar->setValue(position);
    // Paints at once, because a queued update would wait for an event loop the scan does not run.
    m_bar->repaint();
}

void InstallScanProgressWindow()
{
    // Each scan gets a new window, and the returned pointer owns it.
    SetScanProgressFactory([]() -> std::unique_ptr<IScanProgress> {
        auto dlg = std::make_unique<CConnectingDlg>();
        dlg->Create();
        return dlg;
    });
}
