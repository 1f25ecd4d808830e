#include "run/InstrumentInfo.h"

#include "link/CSerialLink.h"
#include "link/InstrumentProtocol.h"

#include <algorithm>

bool ReadInstrumentInfo(CSerialLink& link, InstrumentInfoReply& reply)
{
    using vnk::protocol::kInfoTextBytes;
    constexpr int kVersionAt = kInfoTextBytes, kRequired = kVersionAt + 2, kIgnored = 8;
    uint8_t bytes[kRequired] = {};
    for (uint8_t& byte : bytes) {
        const int b = link.ReadByteWithin(kReplyLimitMs);
        if (b < 0) return false;
        byte = uint8_t(b);
    }
    // The date and check bytes: taken when they come, whatever they hold.
    for (int i = 0; i < kIgnored && link.ReadByteWithin(100) >= 0; ++i) {
    }
    // The serial is the sixteen text bytes up to their first zero, as the instrument sent them:
    // a serial that is no text is still this instrument's, shown as it is.
    const uint8_t* end = std::find(bytes, bytes + kInfoTextBytes, uint8_t(0));
    reply.text.assign(reinterpret_cast<const char*>(bytes), size_t(end - bytes));
    reply.firmwareWord = (bytes[kVersionAt] << 8) | bytes[kVersionAt + 1];
    return true;
}
