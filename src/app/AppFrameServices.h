#pragma once
// The window shell's side of CFrameServices: status pane, titles, toolbar buttons, views
// and the shell's dialogs on the main frame.
#include "document/FrameServices.h"

#include <QPointer>

class CMainFrame;
class QWidget;

class AppFrameServices : public CFrameServices {
public:
    explicit AppFrameServices(CMainFrame* frame);
    ~AppFrameServices() override;

    bool SetStatusText(const std::string& text) override;
    void SetMainWindowTitle(const std::string& title) override;
    void SetDocumentTitle(CRoDoc& doc, const std::string& title) override;
    void DisableToolbarButton(unsigned nID) override;
    void CheckPauseButton(bool bCheck) override;
    void RestoreMainWindow() override;
    void UpdateAllViews(CRoDoc& doc) override;
    int RunTechniqueDialog(CTechniqueDlg& dlg) override;
    int RunClockDialog() override;
    int RunRunStatusDialog(SRunStatusValues& values) override;
    int RunSystemSetupDialog(SSystemSetupValues& values) override;
    int RunFirmwareUpdateDialog(std::string& file, int32_t model) override;
    void ShowProbeStatusPanel(bool bShow) override;
    bool IsProbeStatusPanelShown() const override;
    void WinHelp(uint32_t context) override;
    void SendToMainWindow(unsigned nID) override;
    void SetDisplayMode(int32_t technique) override;
    void AddRecentFile(const std::string& path) override;

private:
    CMainFrame* m_pFrame;
    CFrameServices* m_pOld;
    QPointer<QWidget> m_pProbePanel;
};
