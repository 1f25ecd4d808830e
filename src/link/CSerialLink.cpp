#include "link/CSerialLink.h"

#include "control/RunRequests.h"
#include "link/CellGate.h"
#include "link/InstrumentProtocol.h"
#include "link/LinkState.h"
#include "link/PortOpen.h"
#include "platform/Prompt.h"
#include "platform/Ticks.h"

using namespace vnk::protocol;

namespace {
// The polling loops wait on the input ring instead of spinning: a byte that arrives wakes
// them at once, and the processor stays free for the instrument and the reader thread.
void IdleUntilInput()
{
    if (g_hComPort) g_hComPort->WaitForData(1);
    else vnk::Sleep(1);
}
// Every wait below takes the time before it looks at the input and gives up only when a look
// after its limit found nothing: a byte that came in time counts even when the program got
// the processor back only after the limit.
bool Past(uint32_t start, uint32_t ms) { return vnk::GetTickCount() - start > ms; }
bool AtLeast(uint32_t start, uint32_t ms) { return vnk::GetTickCount() - start >= ms; }
// Clearing a stale stream: how long the line is listened to before the handshake, the
// spacing of the abort pair (as a stop sends it), and the quiet that ends the drain after it.
constexpr uint32_t kStaleListenMs = 20;
constexpr uint32_t kStaleAbortSpacingMs = 100;
constexpr uint32_t kStaleQuietMs = 50;
constexpr uint32_t kStaleDrainLimitMs = 1000;
// The last abort written on the port (WriteAbort) and whether a handshake has let its tail
// pass since.
uint32_t g_nAbortAt = 0;
bool g_bAbortTailDue = false;
// After an abort the instrument may still send what its stream had ready: the handshake
// waits for the line to have been quiet this long since the abort and its last byte.
void LetAbortTailPass(CSerialLink& link)
{
    if (!g_bAbortTailDue) return;
    g_bAbortTailDue = false;
    link.DrainInput(kStaleQuietMs, kStaleDrainLimitMs, g_nAbortAt);
}
// The sync byte and its echo, the model's id byte and the acknowledge, each answer waited for
// up to stepMs.
int HandshakeOnce(CSerialLink& link, uint32_t stepMs = kHandshakeStepMs)
{
    LetAbortTailPass(link);
    // What is queued before the sync goes out belongs to an earlier exchange (the readings a
    // stream had sent before the abort that ended it, a late answer): taken for the echo and the
    // acknowledge, it would leave the instrument's own answer to be read as the reply. The
    // input alone is dropped: a frame written just before may still be on its way out.
    for (size_t queued = g_hComPort ? g_hComPort->QueuedCount() : 0;
         queued > 0 && link.ReadByteNoWait() >= 0; --queued) {
    }
    link.WriteByte(kSync);
    uint32_t start = vnk::GetTickCount();
    for (;;) {
        const bool late = Past(start, stepMs);
        if (link.ReadByteNoWait() == kSync) break;
        if (late || link.DeviceGone()) {
            // An echo that is only late leaves the instrument waiting for an ID byte: give it
            // the one no instrument takes, so that what is written next (the abort pair that
            // ends a stale stream, another sync) is never acknowledged as its ID.
            link.WriteByte(IdByteForModel(kModelLinkDefault));
            g_bLinkOk = 0;
            return 0;
        }
        IdleUntilInput();
    }
    link.WriteByte(IdByteForModel(link.m_nModel));
    g_bLinkOk = 1;
    start = vnk::GetTickCount();
    for (;;) {
        // Bytes other than the acknowledge (a late echo after a stale sync) are skipped.
        const bool late = Past(start, stepMs);
        if (link.ReadByteNoWait() == kAck) return 1;
        if (late || link.DeviceGone()) {
            g_bLinkOk = 0;
            return 0;
        }
        IdleUntilInput();
    }
}

} // namespace

CSerialLink::CSerialLink() : m_bReportErrors(1), m_nModel(kModelLinkDefault), m_byIo(0) {}

int CSerialLink::OpenPort()
{
    g_bLinkOk = 0;
    static const PortErrorCodes kCodes{5, 7, 6, 6, 8};
    return OpenLinkPort(kCodes, [this](int code) { ShowPortError(code); });
}

// The first handshake on a newly opened port is the clearing one, so every conversation with an
// instrument a killed program left streaming links.
int CSerialLink::Handshake()
{
    if (CellGateStopped()) return 0; // an operation the cell's gate ended sends nothing more
    ReopenLostPort();
    if (g_hComPort && PortStreamUnchecked()) return HandshakeClearingStaleStream();
    return HandshakeOnce(*this);
}

int CSerialLink::SingleHandshake()
{
    if (CellGateStopped()) return 0; // an operation the cell's gate ended sends nothing more
    ReopenLostPort();
    if (g_hComPort && PortStreamUnchecked()) return HandshakeClearingStaleStream();
    return HandshakeOnce(*this, kSingleHandshakeStepMs);
}

int CSerialLink::HandshakeClearingStaleStream()
{
    if (CellGateStopped()) return 0; // an operation the cell's gate ended sends nothing more
    ReopenLostPort();
    const auto abortStream = [this] {
        WriteAbort();
        vnk::Sleep(kStaleAbortSpacingMs);
        WriteAbort();
        vnk::Sleep(kStaleAbortSpacingMs);
        DrainInput(kStaleQuietMs, kStaleDrainLimitMs);
    };
    SetPortStreamUnchecked(false);
    const bool streaming = DrainInput(kStaleListenMs, kStaleListenMs);
    if (streaming) abortStream();
    // On a quiet line a late echo is the instrument's answer, taken as SingleHandshake takes
    // it, rather than a reason for the abort pair and a second try.
    if (HandshakeOnce(*this, streaming ? kHandshakeStepMs : kSingleHandshakeStepMs)) return 1;
    abortStream();
    return HandshakeOnce(*this);
}

bool CSerialLink::DrainInput(uint32_t quietMs, uint32_t limitMs)
{
    return DrainInput(quietMs, limitMs, vnk::GetTickCount());
}

bool CSerialLink::DrainInput(uint32_t quietMs, uint32_t limitMs, uint32_t start)
{
    if (!g_hComPort) return false;
    bool dropped = false;
    uint32_t last = start;
    for (;;) {
        const uint32_t now = vnk::GetTickCount();
        if (g_hComPort->QueuedCount() > 0) {
            g_hComPort->Purge();
            dropped = true;
            last = now;
        } else if (now - last >= quietMs) {
            // A quiet line since the last abort has let its tail pass: the next handshake
            // need not wait for it again.
            if (quietMs >= kStaleQuietMs && int32_t(start - g_nAbortAt) >= 0)
                g_bAbortTailDue = false;
            return dropped;
        }
        if (now - start >= limitMs) return dropped;
        IdleUntilInput();
    }
}

void CSerialLink::WriteAbort()
{
    WriteByte(kAbort);
    g_nAbortAt = vnk::GetTickCount();
    g_bAbortTailDue = true;
}

void CSerialLink::WriteByte(int byte)
{
    m_byIo = uint8_t(byte);
    if (!g_hComPort) return;
    const uint32_t start = vnk::GetTickCount();
    do {
        if (g_hComPort->Write(&m_byIo, 1, kWriteTimeoutMs) == 1) return;
    } while (!DeviceGone() && vnk::GetTickCount() - start < kWriteTimeoutMs);
}

bool CSerialLink::DeviceGone() const { return g_hComPort && !g_hComPort->Healthy(); }

int CSerialLink::ReadByteNoWait()
{
    if (!g_hComPort || g_hComPort->QueuedCount() == 0) return -1;
    const int b = g_hComPort->ReadByte();
    if (b < 0) return -1;
    m_byIo = uint8_t(b);
    return b;
}

int CSerialLink::ReadByteTimeout(uint32_t ms)
{
    const int b = ReadByteWithin(ms);
    return b < 0 ? 255 : b;
}

int CSerialLink::ReadByteWithin(uint32_t ms)
{
    if (ms == 0) return -1; // a zero limit reads nothing
    const uint32_t start = vnk::GetTickCount();
    for (;;) {
        const bool late = AtLeast(start, ms);
        const bool queued = g_hComPort && g_hComPort->QueuedCount() > 0;
        if (late && !queued) return -1;
        if (queued) {
            const int b = g_hComPort->ReadByte();
            if (b >= 0) {
                m_byIo = uint8_t(b);
                return b;
            }
        } else {
            IdleUntilInput();
        }
    }
}

int CSerialLink::ReadByte()
{
    const uint32_t start = vnk::GetTickCount();
    for (;;) {
        const bool late = AtLeast(start, kReadByteLimitMs);
        const int b = ReadByteNoWait();
        if (b >= 0) return b;
        if (late || DeviceGone()) {
            g_bLinkOk = 0;
            return 255;
        }
        IdleUntilInput();
    }
}

double CSerialLink::ReadUInt16()
{
    const double b0 = ReadByte();
    const double b1 = ReadByte();
    return b0 + 256.0 * b1;
}

double CSerialLink::ReadUInt24()
{
    const double b0 = ReadByte();
    const double b1 = ReadByte();
    const double b2 = ReadByte();
    return b0 + 256.0 * b1 + 65536.0 * b2;
}

double CSerialLink::ReadUInt32()
{
    double v = 0, w = 1;
    for (int i = 0; i < 4; ++i, w *= 256.0) v += w * ReadByte();
    return v;
}

double CSerialLink::ReadUInt40()
{
    double v = 0, w = 1;
    for (int i = 0; i < 5; ++i, w *= 256.0) v += w * ReadByte();
    return v;
}

double CSerialLink::ReadUInt48()
{
    double v = 0, w = 1;
    for (int i = 0; i < 6; ++i, w *= 256.0) v += w * ReadByte();
    return v;
}

int CSerialLink::WaitForInput()
{
    const uint32_t start = vnk::GetTickCount();
    for (;;) {
        const bool late = AtLeast(start, kReadByteLimitMs);
        if (g_hComPort && g_hComPort->QueuedCount() > 0) break;
        if (late) return 0;
        IdleUntilInput();
    }
    return int(g_hComPort->QueuedCount());
}

void CSerialLink::ReadAll(uint8_t* buffer, int* count)
{
    *count = 0;
    if (!g_hComPort) return;
    const size_t queued = g_hComPort->QueuedCount();
    *count = int(g_hComPort->Read(buffer, queued));
}

void CSerialLink::ShowPortError(int code)
{
    if (!m_bReportErrors) return;
    const char* text = nullptr;
    switch (code) {
    case 5: text = "Can not open com port."; break;
    case 6: text = "Can not open the specified com port. It may be in use."; break;
    case 7: text = "SetupComm function failed. The system may still work."; break;
    case 8: text = "SetCommState function failed. The system may still work."; break;
    default: return;
    }
    vnk::Prompt::BeepAndShow(text, vnk::MB_OK | vnk::MB_ICONWARNING, "Error");
}

int CSerialLink::ReadReplyByte(uint32_t ms)
{
    const uint32_t start = vnk::GetTickCount();
    for (;;) {
        const bool late = AtLeast(start, ms);
        const int b = ReadByteNoWait();
        if (b >= 0) return b;
        if (late) return -1;
        {
            const vnk::HoldUserInput held; // no dialog opens in the middle of the exchange
            vnk::PumpMessages();
        }
        if (g_bStopRequest) return -1;
        IdleUntilInput();
    }
}
