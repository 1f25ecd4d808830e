// The idle hook: the update handler of "Present Data Plot" runs at the start of every idle
// period while the main toolbar is shown. It keeps the status pane current (and with the
// port check on re-opens the port), watches the piezo positions for positions held high too
// long, applies a pending document title, sets the main-window title once and keeps the
// process-wide copy of the technique.
#include "document/CRoDoc.h"
#include "document/CmdUI.h"
#include "document/DocGlobals.h"
#include "document/FrameServices.h"
#include "document/ShellGlobals.h"
#include "link/LinkState.h"
#include "platform/Ticks.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"

namespace {

constexpr uint32_t kMinute = 60000;
constexpr float kWatchFloor = 20.0f;

// Title of the instrument model of this build: series name, a blank, the kind.
const char* ModelTitle(int32_t /*nModel*/) { return "VNK900D Scanning Electrochemical Microscope"; }

// One axis of the watch: the position, the last one seen, its stamp, and its first warning.
void WatchAxis(CRoDoc& doc, uint32_t now, float position, float& last, uint32_t& since,
               int firstWarning)
{
    if (position != last) {
        last = position;
        since = now;
        return;
    }
    doc.m_dwPiezoElapsed = now - since;
    const uint32_t elapsed = doc.m_dwPiezoElapsed;
    int warning = 0;
    if (position > 60 && elapsed > 10 * kMinute) warning = firstWarning;
    else if (position > 40 && elapsed > 20 * kMinute) warning = firstWarning + 1;
    else if (position > 20 && elapsed > 40 * kMinute) warning = firstWarning + 2;
    if (warning) {
        since = now;
        doc.ShowWarning(warning);
    }
}

} // namespace

std::string CRoDoc::BuildWindowTitle(const std::string& modelTitle, int32_t nModelExt)
{
    std::string title = modelTitle;
    const size_t blank = title.find(' ');
    if (blank != std::string::npos && blank > 0) {
        if (nModelExt >= 1 && nModelExt <= 5)
            title[blank - 1] = static_cast<char>('A' + nModelExt - 1);
        else if (nModelExt == 0) title.erase(blank - 1, 1);
    }
    return title + " - Legacy Version (Windows 98 / 2000 / Me)";
}

void CRoDoc::WatchPiezo() { WatchPiezo(vnk::GetTickCount()); }

void CRoDoc::WatchPiezo(uint32_t now)
{
    if (g_fPiezoX < kWatchFloor && g_fPiezoY < kWatchFloor && g_fPiezoZ < kWatchFloor) return;
    WatchAxis(*this, now, g_fPiezoX, m_fLastPiezoX, m_dwPiezoXSince, WARN_X_115V);
    WatchAxis(*this, now, g_fPiezoY, m_fLastPiezoY, m_dwPiezoYSince, WARN_Y_115V);
    WatchAxis(*this, now, g_fPiezoZ, m_fLastPiezoZ, m_dwPiezoZSince, WARN_Z_115V);
}

void CRoDoc::OnUpdatePresentDataPlot(CCmdUI& ui)
{
    CFrameServices& frame = CFrameServices::Get();
    CFrameServices::Get().SetDisplayMode(m_nTechnique);
    if (g_bReplotRequest) {
        frame.UpdateAllViews(*this);
        g_bReplotRequest = 0;
        OnPresentDataPlot();
    }
    WatchPiezo();

    CheckPortAndShowStatus();

    if (m_bTitleChanged) {
        frame.SetDocumentTitle(*this, m_strDataTitle);
        m_bTitleChanged = 0;
    }
    if (m_bWindowTitleSet != 1) {
        m_bWindowTitleSet = 1;
        g_strWindowTitle = BuildWindowTitle(ModelTitle(m_nModel), g_nModelExt);
        frame.SetMainWindowTitle(g_strWindowTitle);
    }
    ui.Enable(!m_bRunning && !IsDataEmpty());
}
