/*
 * Runs one command exchange in order, handshake, frame, reply, and stops at the first stage that
 * fails.
 */
#include "link/AuxCommand.h"

#include "link/CSerialLink.h"
#include "link/InstrumentCommand.h"
#include "link/LinkFrame.h"
#include "link/LinkState.h"

AuxCommandResult SendAuxFrame(CSerialLink& link, int32_t model, unsigned code,
                              const AuxCommandWords& w)
{
    AuxCommandResult result;
    result.linked = HandshakeRetrying(link, model);
    if (!result.linked) return result;
    const uint16_t c = uint16_t(code & 0xFF); // the low byte of the code, then 0
    switch (c) {
    case kCmdMuxMode: SendFrameBody(link, c, {w.muxIndividual & 0xFF}); break;
    case kCmdMuxChannel: SendFrameBody(link, c, {w.muxChannelWord}); break;
    case kCmdDigitalOutput: SendFrameBody(link, c, {w.outputAction, w.outputPulse}); break;
    // Leaves before the reply wait, so linked stays set with reply at -1.
    default: SendFrameBody(link, c, nullptr, -1); return result;
    }
    result.reply = link.ReadReplyByte(kReplyLimitMs);
    // A Stop during the wait also gives -1, so it too clears the shared link flag.
    if (result.reply < 0) {
        result.linked = 0;
        g_bLinkOk = 0;
    }
    return result;
}
