#include "run/InstrumentInfo.h"

#include "link/CSerialLink.h"
#include "link/InstrumentProtocol.h"

#include <algorithm>
#include <iterator>

bool ReadInstrumentInfo(CSerialLink& link, InstrumentInfoReply& reply)
{
    using vnk::protocol::kInfoTextBytes;
    constexpr int kVersionAt = kInfoTextBytes, kDateAt = kVersionAt + 2, kCheckAt = kDateAt + 6;
    uint8_t bytes[kCheckAt + 2] = {};
    for (int i = 0; i < kCheckAt + 2; ++i) {
        const int b = link.ReadByteWithin(i < kCheckAt ? kReplyLimitMs : 100);
        if (b < 0) {
            if (i < kCheckAt) return false;
            break;
        }
        bytes[i] = uint8_t(b);
    }
    const uint8_t* textEnd = std::find(std::begin(bytes), bytes + kInfoTextBytes - 1, uint8_t(0));
    const bool printable = std::all_of(static_cast<const uint8_t*>(bytes), textEnd,
                                       [](uint8_t c) { return c >= 0x20 && c <= 0x7E; });
    const bool digits =
        std::all_of(bytes + kDateAt, bytes + kCheckAt, [](uint8_t d) { return d <= 9; });
    if (!printable || !digits) return false;
    reply.text.assign(reinterpret_cast<const char*>(bytes),
                      std::find(bytes, bytes + kInfoTextBytes, uint8_t(0)) - bytes);
    reply.firmwareWord = (bytes[kVersionAt] << 8) | bytes[kVersionAt + 1];
    return true;
}
