#include "app/AppFrameServices.h"

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CRoApp.h"
#include "app/CommandRouter.h"
#include "app/ShellDialogs.h"
#include "document/ui/CTechniqueDlg.h"
#include "link/ui/CFlashUpdateDlg.h"
#include "platform/Prompt.h"
#include "stage/ui/CProbeStatusDlg628.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

AppFrameServices::AppFrameServices(CMainFrame* frame)
    : m_pFrame(frame), m_pOld(CFrameServices::Install(this))
{
}

AppFrameServices::~AppFrameServices()
{
    delete m_pProbePanel.data();
    CFrameServices::Install(m_pOld);
}

bool AppFrameServices::SetStatusText(const std::string& text)
{
    m_pFrame->SetStatusText(QString::fromStdString(text));
    return true;
}

void AppFrameServices::SetMainWindowTitle(const std::string& title)
{
    m_pFrame->setWindowTitle(QString::fromStdString(title));
}

void AppFrameServices::SetDocumentTitle(CRoDoc& doc, const std::string& title)
{
    if (CChildFrame* child = m_pFrame->FindChildFrame(&doc))
        child->setWindowTitle(QString::fromStdString(title));
}

void AppFrameServices::DisableToolbarButton(unsigned nID) { m_pFrame->DisableToolbarButton(nID); }

void AppFrameServices::CheckPauseButton(bool bCheck) { m_pFrame->CheckPauseButton(bCheck); }

void AppFrameServices::RestoreMainWindow()
{
    if (m_pFrame->isMinimized()) m_pFrame->showNormal();
}

void AppFrameServices::UpdateAllViews(CRoDoc& doc) { doc.UpdateAllViews(); }

int AppFrameServices::RunTechniqueDialog(CTechniqueDlg& dlg) { return dlg.DoModal(); }

int AppFrameServices::RunClockDialog()
{
    CClockDlg dlg(m_pFrame);
    return dlg.DoModal();
}

int AppFrameServices::RunRunStatusDialog(SRunStatusValues& values)
{
    CRunStatusDlg dlg(values, m_pFrame);
    return dlg.DoModal();
}

int AppFrameServices::RunSystemSetupDialog(SSystemSetupValues& values)
{
    CSystemSetupDlg701 dlg(values, m_pFrame);
    return dlg.DoModal();
}

int AppFrameServices::RunFirmwareUpdateDialog(std::string& file, int32_t model)
{
    CFlashUpdateDlg dlg;
    dlg.m_values.m_strFile = file;
    dlg.m_nModel = model;
    const int result = dlg.DoModal();
    file = dlg.m_values.m_strFile;
    return result;
}

void AppFrameServices::ShowProbeStatusPanel(bool bShow)
{
    if (!bShow) {
        delete m_pProbePanel.data();
        return;
    }
    if (m_pProbePanel) return;
    // One panel for the process, without a parent; closing its window destroys it.
    auto* panel = new CProbeStatusDlg628;
    panel->setObjectName("ProbeStatusPanel");
    panel->InitDialog();
    // At (640, 480) when the screen has room for it there, else as near as it has, with
    // room for the frame the window manager draws around it.
    QPoint at(640, 480);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect room = screen->availableGeometry();
        const QSize size = panel->sizeHint().expandedTo(panel->size());
        const int frame = panel->style()->pixelMetric(QStyle::PM_TitleBarHeight) + 8;
        at.setX(std::max(room.left(), std::min(at.x(), room.right() - size.width() - 8)));
        at.setY(std::max(room.top(), std::min(at.y(), room.bottom() - size.height() - frame)));
    }
    panel->move(at);
    panel->show();
    m_pProbePanel = panel;
}

bool AppFrameServices::IsProbeStatusPanelShown() const { return !m_pProbePanel.isNull(); }

void AppFrameServices::WinHelp(uint32_t context)
{
    if (CRoApp* app = CRoApp::Instance()) app->WinHelp(context, HELP_CONTEXT);
}

void AppFrameServices::AddRecentFile(const std::string& path)
{
    if (CRoApp* app = CRoApp::Instance()) app->RecentFiles().Add(path);
}

void AppFrameServices::SendToMainWindow(unsigned nID) { m_pFrame->Router().Dispatch(nID); }

void AppFrameServices::SetDisplayMode(int32_t technique) { m_pFrame->SetDisplayMode(technique); }
