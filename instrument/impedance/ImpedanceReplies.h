#pragma once
// The byte forms of the impedance commands' replies (low byte first; a sum too wide for its
// field is held at the field's largest value) and a reply that goes out once its acquisition
// time has passed on the instrument clock.
#include "InstrumentSession.h"
#include "InstrumentStream.h"

#include <algorithm>
#include <cstdint>
#include <vector>

inline void PutBytes(std::vector<uint8_t>& out, uint64_t v, int bytes)
{
    const uint64_t top = bytes >= 8 ? ~0ull : (1ull << (8 * bytes)) - 1;
    v = std::min(v, top);
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
inline void PutU16(std::vector<uint8_t>& out, uint64_t v) { PutBytes(out, v, 2); }
inline void PutU24(std::vector<uint8_t>& out, uint64_t v) { PutBytes(out, v, 3); }
inline void PutU32(std::vector<uint8_t>& out, uint64_t v) { PutBytes(out, v, 4); }
inline void PutU40(std::vector<uint8_t>& out, uint64_t v) { PutBytes(out, v, 5); }

// Sent when the instrument clock reaches `seconds` after the start of the stream; the abort
// byte drops it.
class TimedReply : public InstrumentStream {
public:
    TimedReply(std::vector<uint8_t> bytes, double seconds, const char* name = "quadrature")
        : m_bytes(std::move(bytes)), m_seconds(seconds), m_name(name)
    {
    }
    bool Step(InstrumentSession& s, double clockS) override
    {
        if (clockS < m_seconds) return true;
        s.Send(m_bytes);
        return false;
    }
    const char* Name() const override { return m_name; }

private:
    std::vector<uint8_t> m_bytes;
    double m_seconds;
    const char* m_name;
};
