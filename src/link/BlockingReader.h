#pragma once
// The run's blocking data reads: each byte wait refreshes the caller's display, pumps
// messages and honours Stop. On a stop request it writes the abort byte twice, 100 ms
// apart, marks the reader stopped and the read gives 0.
#include <cstdint>
#include <functional>

class CSerialLink;

class CBlockingReader {
public:
    // onPoll runs before every poll (the engine's remaining-time display).
    explicit CBlockingReader(CSerialLink& link, std::function<void()> onPoll = {});

    int ReadByte();      // 0 when stopped
    double ReadWord();   // low byte stop-checked, high byte by a plain blocking read
    double ReadUInt24(); // low byte stop-checked, then a plain 16-bit read
    float ReadSum32();   // four stop-checked bytes into a single-precision sum
    float ReadSum40();   // five

    // One stop-checked byte wait: the byte, or -1 when stopped.
    int WaitByte();

    int32_t m_bStopped = 0;
    // A wait that hears nothing for this long gives up (the link is lost), and so does one
    // on a port whose device has gone: 0 waits forever.
    uint32_t m_nSilenceLimitMs = 0;
    int32_t m_bTimedOut = 0;

private:
    float ReadSum(int bytes);

    CSerialLink& m_link;
    std::function<void()> m_onPoll;
};

// Spacing of the two abort bytes of a stop.
constexpr uint32_t kAbortSpacingMs = 100;
