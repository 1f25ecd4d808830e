#include "link/ModelProbe.h"

#include "link/CSerialLink.h"
#include "link/InstrumentProtocol.h"
#include "link/LinkState.h"
#include "link/PortOpen.h"
#include "platform/Ticks.h"

using namespace vnk::protocol;

namespace {

// Waits up to ms for the echo of a sync byte, dropping other bytes; `acked` is set when an
// acknowledge came before it. A byte that came in time counts however late the look.
bool AwaitEcho(CSerialLink& link, uint32_t ms, bool& acked)
{
    const uint32_t start = vnk::GetTickCount();
    for (;;) {
        const bool late = vnk::GetTickCount() - start > ms;
        for (int b; (b = link.ReadByteNoWait()) >= 0;) {
            if (b == kSync) return true;
            acked |= b == kAck;
        }
        if (late || link.DeviceGone()) return false;
        if (g_hComPort) g_hComPort->WaitForData(1);
        else vnk::Sleep(1);
    }
}

} // namespace

ModelAnswer ProbeModel(CSerialLink& link)
{
    if (g_hComPort && PortStreamUnchecked() && link.HandshakeClearingStaleStream())
        return ModelAnswer::Taken;
    g_bLinkOk = 0;
    link.DrainInput(0, 0); // late answers to earlier exchanges
    // The three bytes go out together: the ID waits in the instrument's input for its echo of
    // the first sync, so however late the echo reaches the program, the ID is not late for
    // the instrument.
    link.WriteByte(kSync);
    link.WriteByte(IdByteForModel(link.m_nModel));
    link.WriteByte(kSync);
    bool acked = false;
    if (!AwaitEcho(link, kReadByteLimitMs, acked)) return ModelAnswer::Silent;
    acked = false;
    const bool echoed = AwaitEcho(link, kReadByteLimitMs, acked);
    if (acked) {
        g_bLinkOk = 1;
        return ModelAnswer::Taken;
    }
    return echoed ? ModelAnswer::Refused : ModelAnswer::Silent;
}
