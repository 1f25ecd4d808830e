// The document's side of the instrument link: opening the port, detecting the instrument
// on COM1..COM12, and the auxiliary commands of the multiplexer and the output lines.
#include "document/CRoDoc.h"

#include "document/DataFileDocumentScope.h"

#include "document/FrameServices.h"
#include "link/AuxCommand.h"
#include "link/CInstrumentCommand.h"
#include "link/CSerialLink.h"
#include "link/InstrumentProtocol.h"
#include "link/LinkState.h"
#include "link/PortOpen.h"
#include "link/PortScan.h"
#include "platform/Prompt.h"
#include "platform/Ticks.h"
#include "run/LiveDisplay.h"
#include "run/RunUnderWay.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"

#include <cstdio>

namespace {
// Set once a scan has found a port and written the settings file; never cleared.
int32_t g_bPortDetected = 0;
int g_nDataFileDocuments = 0; // live CDataFileDocumentScope objects
// The start found the last run of its port left under way, not taken up by an earlier start,
// and no new document has taken it up yet.
bool g_bUnendedRunToTakeUp = false;
constexpr uint32_t kAfterDetectionMs = 500;
const char* const kUnendedRunText =
    "The last run did not reach its end: the program was stopped, or lost the instrument, "
    "while it ran.\n\nThe instrument's run has been ended and its cell switched off.";
const char* const kInstrumentBackText =
    "The instrument answers again after the link was lost during the last run.\n\nThe "
    "instrument's run has been ended and its cell switched off.";
const char* const kMarkKeptText =
    "\n\nThe settings cannot be written, so they still hold that run as under way: the next "
    "start switches the cell off again and says so again.";
} // namespace

CDataFileDocumentScope::CDataFileDocumentScope() { ++g_nDataFileDocuments; }
CDataFileDocumentScope::~CDataFileDocumentScope() { --g_nDataFileDocuments; }
bool CDataFileDocumentScope::Active() { return g_nDataFileDocuments > 0; }

bool CRoDoc::IsPortDetected() { return g_bPortDetected != 0; }

bool CRoDoc::TakeUpUnendedRun()
{
    if (!g_bUnendedRunToTakeUp || CDataFileDocumentScope::Active()) return false;
    g_bUnendedRunToTakeUp = false;
    SetRunTakenUp(); // a later start whose instrument has not answered yet takes it up no more
    return true;
}

bool CRoDoc::IsDataEmpty() const { return m_nPoints < 1 && m_nPoints2 < 1 && m_nPoints3 < 1; }

void CRoDoc::DetectOrOpenPort()
{
    if (!g_bPortOpened) {
        g_bPortOpened = 1;
        if (CRoDocHost::Get().IsAutoscanEnabled()) AutoScanPorts();
        else OpenInstrumentPort();
        g_bUnendedRunToTakeUp = RunLeftToTakeUp();
        EndUnendedRun();
        if (const std::string noRoom = KeepRunMarkSlot(); !noRoom.empty())
            vnk::Prompt::BeepAndShow(noRoom, vnk::MB_OK | vnk::MB_ICONEXCLAMATION, "Warning");
        return; // just tried: a second try would only repeat its message
    }
    // Opening a data file needs no instrument: with none connected it would only say so.
    if (CDataFileDocumentScope::Active()) return;
    OpenInstrumentPort(); // returns at once while the link is up
}

int CRoDoc::OpenInstrumentPort()
{
    if (g_bLinkOk) return 0;
    // Only COM1 to COM12 have names.
    if (g_nComPort < 1 || g_nComPort > kScanPortCount) {
        ShowError(ERR_CANNOT_OPEN_PORT);
        return 0;
    }
    static const PortErrorCodes kCodes{ERR_CANNOT_OPEN_PORT, ERR_SETUPCOMM, ERR_COM1_IN_USE,
                                       ERR_PORT_IN_USE, ERR_SETCOMMSTATE};
    return OpenLinkPort(kCodes, [this](int code) { ShowError(code); });
}

void CRoDoc::ScanComPorts(std::vector<unsigned>& ports, std::vector<unsigned>* held)
{
    ports = ::ScanComPorts(m_nModel, held);
}

void CRoDoc::AutoScanPorts()
{
    const int32_t configured = g_nComPort;
    std::vector<unsigned> ports, held;
    ScanComPorts(ports, &held);
    const unsigned chosen = ChooseScannedPort(ports, unsigned(configured));
    if (chosen == 0) {
        // No instrument answered, but a port another program holds may be the instrument's
        // (a second copy of this program started beside the first): that port is the one
        // opened, so the opening says it is in use, as it does for a port set by hand. The
        // settings keep the port they had.
        g_nComPort =
            held.empty() ? configured : int32_t(ChooseScannedPort(held, unsigned(configured)));
    } else {
        g_nComPort = int32_t(chosen);
        WriteConfig(false);
        g_bPortDetected = 1;
        if (ports.size() > 1 && int32_t(chosen) != configured) {
            char text[160];
            std::snprintf(
                text, sizeof text,
                "Instrument detected on COM %u.\n\nTo change COM ports, use the Setup > System command.",
                chosen);
            vnk::Prompt::MessageBox(text, "VNK", vnk::MB_OK);
        }
    }
    // The scan leaves the last port it tried open, with the link flag of that attempt; the
    // chosen port is opened afresh so commands go where the settings say.
    CloseComPort();
    g_bLinkOk = 0;
    m_bLinked = OpenInstrumentPort();
}

void CRoDoc::AutoDetectInstrument(int bForce, int bShowErrors)
{
    if ((g_bPortDetected && !bForce) || g_bLinkOk) return;
    CRoDocHost& host = CRoDocHost::Get();
    if (!host.IsAutoscanEnabled()) return;
    const int32_t showErrors = m_bShowErrors;
    m_bShowErrors = bShowErrors;
    host.EnableAutoscan(false);
    AutoScanPorts();
    host.EnableAutoscan(true);
    vnk::Sleep(kAfterDetectionMs);
    m_bShowErrors = showErrors;
}

bool CRoDoc::EndUnendedRun(bool lostHere)
{
    if (!g_hComPort || !RunLeftUnderWay()) return false;
    SetPortStreamUnchecked(true); // the first handshake ends a stream taken up again
    // One handshake finds out whether the instrument answers at all (a silent one is tried
    // again later); on a port opened anew it ends whatever stream the instrument still sends.
    CSerialLink probe;
    probe.m_nModel = m_nModel;
    probe.m_bReportErrors = 0;
    if (probe.Handshake() != 1) return false;
    CInstrumentCommand cmd;
    cmd.m_nModel = m_nModel;
    cmd.CellOffAndZero();
    if (!cmd.m_bLinked) return false;
    const bool cleared = SetRunUnderWay(false);
    const std::string kept = cleared ? "" : kMarkKeptText;
    // Found while the program is in use, it is said beside whatever the user is doing, in a
    // box that waits for nothing.
    if (lostHere) vnk::Prompt::Notice(kInstrumentBackText + kept, vnk::MB_ICONINFORMATION, "VNK");
    else
        vnk::Prompt::MessageBox(kUnendedRunText + kept, "VNK",
                                vnk::MB_OK | vnk::MB_ICONINFORMATION);
    return true;
}

void CRoDoc::WatchUnendedRun()
{
    // Whoever pumped messages to get here is in the middle of its work: an exchange with the
    // instrument (a panel waiting for its readings, a move, a run) that a byte of the watch
    // would garble. Between exchanges, whatever dialog is up, the watch looks.
    if (vnk::InsidePump() || !g_hComPort || !RunLeftUnderWay()) return;
    // A run or a macro holds the port, unless it waits at a box: a macro's wait sends
    // nothing, nor does a run's once it has lost the instrument.
    const bool atBox = vnk::Prompt::Answering();
    const bool lostRunAtBox = atBox && IsBusy() && PortStreamUnchecked();
    if (IsBusy() && !lostRunAtBox) return;
    if (g_bMacroRunning && !atBox) return;
    // Any other box stands in the middle of whoever showed it: a dialog's or a panel's
    // conversation with the instrument, whose answers still to come a handshake of the watch
    // would drop. The watch looks again once the box is answered.
    if (atBox && !lostRunAtBox && !g_bMacroRunning) return;
    if (g_hComPort->QueuedCount() > 0) {
        EndUnendedRun(true);
        return;
    }
    CSerialLink link;
    link.WriteByte(vnk::protocol::kSync); // an instrument back on the line echoes it
}

void CRoDoc::SendAuxCommand(unsigned nCode)
{
    AuxCommandWords words;
    words.muxIndividual = m_bMuxIndividual;
    words.muxChannelWord = m_nMuxChannelWord;
    words.outputAction = m_nOutputAction;
    words.outputPulse = m_nOutputPulse;
    const AuxCommandResult result = SendAuxFrame(m_link, m_nModel, nCode, words);
    m_bLinked = result.linked;
    if ((nCode == 108 || nCode == 109) && result.reply >= 0) m_nMuxReply = result.reply;
}

// The firmware update: the dialog with the remembered file.
void CRoDoc::OnInstrumentProgramUpdate()
{
    if (IsBusy() || g_bSpecialViewMode) return; // a run has the port
    CFrameServices::Get().RunFirmwareUpdateDialog(g_strFirmwareFile, m_nModel);
}
