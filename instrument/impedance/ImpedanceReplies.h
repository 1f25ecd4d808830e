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

// The firmware-summed records (55, 56, 58, 59) take each period's codes into the sample
// memory and add them into their sums before the next period is taken: every code added
// costs this long on top of the periods themselves (s, four conversion times).
constexpr double kSecondsPerCodeSummed = 8e-6;
inline double SummingSeconds(uint64_t periods, uint64_t codesPerPeriod)
{
    return double(periods) * double(codesPerPeriod) * kSecondsPerCodeSummed;
}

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
