#pragma once
// The port scan's progress window: dialog 860 "Connecting to instrument...", one progress bar
// (control 1229); modeless, without a close button, destroyed when the scan ends.
#include "link/PortScan.h"

#include <QDialog>

class QProgressBar;

class CConnectingDlg : public QDialog, public IScanProgress {
public:
    CConnectingDlg();
    // Shows the window normally, without a parent.
    void Create();
    void SetProgress(int position, int maximum) override;
    QProgressBar* Bar() const { return m_bar; }

private:
    QProgressBar* m_bar;
};

// Makes the scan show this window (the application calls it once at start-up).
void InstallScanProgressWindow();
