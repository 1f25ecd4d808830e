#include "run/InstrumentInfo.h"

#include "link/CSerialLink.h"
#include "link/InstrumentProtocol.h"

#include <algorithm>

namespace {

// The serial text of the sixteen text bytes: the bytes before the first zero, the sixteenth
// (the hardware version) never among them. Printable characters, then a fill of spaces or
// 0xFF that is no part of the name; false for anything else (control bytes, noise).
bool SerialText(const uint8_t* bytes, std::string& text)
{
    using vnk::protocol::kInfoTextBytes;
    const uint8_t* end = std::find(bytes, bytes + kInfoTextBytes - 1, uint8_t(0));
    const uint8_t* fill = std::find(bytes, end, uint8_t(0xFF));
    const auto printable = [](uint8_t c) { return c >= 0x20 && c <= 0x7E; };
    const auto filler = [](uint8_t c) { return c == ' ' || c == 0xFF; };
    if (!std::all_of(bytes, fill, printable) || !std::all_of(fill, end, filler)) return false;
    while (fill > bytes && fill[-1] == ' ') --fill;
    text.assign(reinterpret_cast<const char*>(bytes), size_t(fill - bytes));
    return true;
}

} // namespace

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
    if (!SerialText(bytes, reply.text)) return false;
    reply.firmwareWord = (bytes[kVersionAt] << 8) | bytes[kVersionAt + 1];
    return true;
}
