#pragma once
// What the document asks of the window shell: the status pane, the main-window title, the
// toolbar buttons that follow a run, repainting the views, and the shell's own dialogs. The
// GUI installs an implementation; without one (headless tests, tools) every call does
// nothing and dialogs answer Cancel.
#include <cstdint>
#include <string>

class CRoDoc;
class CTechniqueDlg;
struct SRunStatusValues;
struct SSystemSetupValues;

class CFrameServices {
public:
    virtual ~CFrameServices() = default;
    // Pane 1 of the status bar; false when there is no status bar.
    virtual bool SetStatusText(const std::string& /*text*/) { return false; }
    virtual void SetMainWindowTitle(const std::string& /*title*/) {}
    virtual void SetDocumentTitle(CRoDoc& /*doc*/, const std::string& /*title*/) {}
    // File commands: a path saved through Save As joins the recently-used list.
    virtual void AddRecentFile(const std::string& /*path*/) {}
    virtual void DisableToolbarButton(unsigned /*nID*/) {}
    virtual void CheckPauseButton(bool /*bCheck*/) {}
    virtual void RestoreMainWindow() {}
    // Repaints every view of the document (no sender, hint 0); the paint starts a pending run.
    virtual void UpdateAllViews(CRoDoc& /*doc*/) {}
    // Modal dialogs of the shell: IDOK (1) or IDCANCEL (2).
    virtual int RunTechniqueDialog(CTechniqueDlg& /*dlg*/) { return 2; }
    virtual int RunClockDialog() { return 2; }
    virtual int RunRunStatusDialog(SRunStatusValues& /*values*/) { return 2; }
    // The one probe status panel of the process: shows it or destroys it.
    virtual void ShowProbeStatusPanel(bool /*bShow*/) {}
    virtual bool IsProbeStatusPanelShown() const { return false; }
    // The firmware update dialog on the remembered file for the connected model; the file
    // chosen is written back whichever way the dialog closes.
    virtual int RunFirmwareUpdateDialog(std::string& /*file*/, int32_t /*model*/) { return 2; }
    // System Setup (dialog 701) on the settings it is given.
    virtual int RunSystemSetupDialog(SSystemSetupValues& /*values*/) { return 2; }
    // The display mode: the technique whose kind of view the main window shows. The paint,
    // the technique and file commands and the circuit editor's updates set it; the main
    // window's commands that enter and leave the circuit view read it.
    virtual void SetDisplayMode(int32_t /*technique*/) {}
    // Sends a command to the main window (its router runs the frame's handler).
    virtual void SendToMainWindow(unsigned /*nID*/) {}
    // The application's help for a context id (HELP_CONTEXT).
    virtual void WinHelp(uint32_t /*context*/) {}

    static CFrameServices& Get();
    static CFrameServices* Install(CFrameServices* services); // returns the previous one
};
