#include "link/PortOpen.h"

#include "link/LinkState.h"
#include "platform/PortLock.h"

namespace {
bool g_bPortHeldElsewhere = false;
}

bool PortHeldElsewhere() { return g_bPortHeldElsewhere; }

namespace {
bool s_streamUnchecked = false;
bool s_portLost = false; // the open port's device went away; no opening has worked since
// The port's name as it was when the port last opened: while it stays so, it still leads
// where the lost device was (a pseudo-terminal number another program may have since).
vnk::DeviceNameStamp s_openedName;
} // namespace

bool PortStreamUnchecked() { return s_streamUnchecked; }
void SetPortStreamUnchecked(bool unchecked) { s_streamUnchecked = unchecked; }

int OpenLinkPort(const PortErrorCodes& codes, const std::function<void(int code)>& report)
{
    CloseComPort();
    std::unique_ptr<vnk::SerialPort> port = vnk::OpenComPort(g_nComPort);
    const bool inUse =
        !port && g_nComPort >= 1 && vnk::DeviceHeldElsewhere(vnk::ComDevicePath(g_nComPort));
    g_bPortHeldElsewhere = inUse;
    if (!port) {
        // The messages that say the port may be in use are the ones for a held port.
        report(!inUse            ? codes.openFailed
               : g_nComPort == 1 ? codes.definitionRefusedCom1
                                 : codes.definitionRefused);
        return 0;
    }
    if (!port->SetQueueSizes(kInputQueueBytes, kOutputQueueBytes)) report(codes.queueRefused);
    port->Purge();
    const vnk::PortConfig config = port->Configure(LinkBaud());
    g_hComPort = std::move(port);
    s_streamUnchecked = true;
    s_openedName = vnk::StampDeviceName(vnk::ComDevicePath(g_nComPort));
    if (config == vnk::PortConfig::Refused) {
        report(g_nComPort == 1 ? codes.definitionRefusedCom1 : codes.definitionRefused);
        return 0;
    }
    if (config == vnk::PortConfig::ApplyFailed) report(codes.applyFailed);
    g_bLinkOk = 1;
    return 1;
}

void ReopenLostPort()
{
    if (g_hComPort && g_hComPort->Healthy()) {
        s_portLost = false;
        return;
    }
    if (g_hComPort) s_portLost = true;
    if (!s_portLost) return;
    if (vnk::StampDeviceName(vnk::ComDevicePath(g_nComPort)) == s_openedName) return;
    static const PortErrorCodes kUnreported{0, 0, 0, 0, 0};
    if (OpenLinkPort(kUnreported, [](int) {}) && g_hComPort && g_hComPort->Healthy())
        s_portLost = false;
}
