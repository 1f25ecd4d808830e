#include "link/LinkFrame.h"

#include "link/CSerialLink.h"
#include "link/CellGate.h"
#include "link/HeldCell.h"
#include "link/InstrumentProtocol.h"
#include "platform/Ticks.h"

void LinkWait(uint32_t ms)
{
    const vnk::HoldUserInput held; // no dialog opens in the middle of the exchange
    vnk::PumpMessages();
    vnk::Sleep(ms);
    vnk::PumpMessages();
}

int HandshakeWithRetries(CSerialLink& link, int32_t model, int retries, void (*wait)(uint32_t ms))
{
    link.m_nModel = model;
    if (CellGateStopped()) return 0; // no retries: nothing is asked of the instrument
    int linked = link.Handshake();
    // A port whose device has gone answers no retry.
    for (int i = 0; !linked && i < retries && !link.DeviceGone(); ++i) {
        // The late answer of the attempt that gave up, if it comes meanwhile, is dropped by the
        // retry's handshake before its sync.
        wait(vnk::protocol::kHandshakeRetrySpacingMs);
        link.m_nModel = model;
        linked = link.Handshake();
    }
    return linked;
}

int HandshakeRetrying(CSerialLink& link, int32_t model)
{
    return HandshakeWithRetries(link, model, vnk::protocol::kHandshakeRetries, vnk::Sleep);
}

void SendWord(CSerialLink& link, int32_t word)
{
    link.WriteByte(word & 0xFF);
    link.WriteByte((word >> 8) & 0xFF);
}

void SendFrameBody(CSerialLink& link, uint16_t code, const int32_t* words, int count)
{
    // Every frame passes the cell's gate: a refused one does not go out, nor any other of an
    // operation it ended.
    if (CellGateStopped() || !PassCellGate(link, code, words, count)) return;
    NoteHeldCellFrame(code, words, count);
    SendWord(link, code);
    if (count < 0) return;
    SendWord(link, count);
    for (int i = 0; i < count; ++i) SendWord(link, words[i]);
}

void SendFrameBody(CSerialLink& link, uint16_t code, std::initializer_list<int32_t> words)
{
    SendFrameBody(link, code, words.begin(), int(words.size()));
}
