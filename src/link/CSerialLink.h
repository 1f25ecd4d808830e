#pragma once
// The serial link to the instrument: opens the one process-wide port, writes and reads
// single bytes, assembles little-endian values and performs the identification handshake
// that precedes every framed command. Every CSerialLink works the same open port.
#include <cstdint>

class CSerialLink {
public:
    CSerialLink();
    ~CSerialLink() = default; // the port stays open

    int OpenPort();
    int Handshake();
    // The handshake of a sender that tries it only once: as Handshake, but each answer is
    // still taken when a loaded computer or a slow adapter hands it over well past the
    // step's limit, since no retry would ride that out and the command would be lost without
    // a word. A silent line ends it within kSingleHandshakeStepMs.
    int SingleHandshake();
    // The handshake of a run's link check: input already flowing before anything was asked,
    // or a handshake that goes unanswered, is taken for a stream that a killed program left
    // running; the abort pair ends it (an idle instrument ignores the bytes), its queued tail
    // is dropped and the handshake is tried again. On a quiet line the first try takes a late
    // answer as SingleHandshake does.
    int HandshakeClearingStaleStream();
    // Drops input until the line has been quiet for quietMs or limitMs have passed; true when
    // anything was dropped.
    bool DrainInput(uint32_t quietMs, uint32_t limitMs);
    // The same, the quiet and the limit counted from the tick `start` (before now).
    bool DrainInput(uint32_t quietMs, uint32_t limitMs, uint32_t start);

    void WriteByte(int byte);
    // The abort byte that ends the instrument's stream or wait. The next handshake on the
    // port first lets the line fall quiet: the stream's last bytes may still be coming, and
    // taken for the handshake's answers they would leave the instrument's own to be read as
    // the next reply.
    void WriteAbort();
    int ReadByteNoWait();
    int ReadByteTimeout(uint32_t ms); // 255 when no byte came within ms
    int ReadByteWithin(uint32_t ms);  // the same, -1 when none came
    int ReadByte();
    double ReadUInt16();
    double ReadUInt24();
    double ReadUInt32();
    double ReadUInt40();
    double ReadUInt48();
    int WaitForInput();
    void ReadAll(uint8_t* buffer, int* count);
    void ShowPortError(int code);

    // A reply byte waited for at most ms, pumping messages so the window stays alive;
    // -1 when none came or Stop was requested meanwhile (treated as a failed link).
    int ReadReplyByte(uint32_t ms);

    // The open port's device has gone (an unplugged adapter, a closed line): nothing written
    // reaches an instrument and nothing more arrives, so waits for an answer end at once.
    bool DeviceGone() const;

    int32_t m_bReportErrors;
    int32_t m_nModel;
    uint8_t m_byIo;
};

// ReadByte gives up after this long without a byte (returning 255 and clearing g_bLinkOk),
// so a silent instrument cannot freeze the program; callers that expect longer waits use
// ReadByteTimeout with their own limit.
constexpr uint32_t kReadByteLimitMs = 5000;
// How long each step of SingleHandshake waits for its answer.
constexpr uint32_t kSingleHandshakeStepMs = 500;
// Default limit for a reply that follows a frame right away.
constexpr uint32_t kReplyLimitMs = 1000;
