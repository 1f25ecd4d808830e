#pragma once
// A stage sender: the frame of one stage command (handshake, code, count, parameter words),
// the bounded reads of its replies and the guarded memory write. The stage driver, the run
// engine's stage moves and the probe panels all send through it, so the frames, the
// time-outs and the guarded exchange exist once.
#include "link/CSerialLink.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

class CStageSender {
public:
    explicit CStageSender(CSerialLink& link) : m_link(link) {}

    // Hand-shakes with the model's ID; on success the code word, the count word and the
    // words. m_bLinked keeps the handshake's result; nothing is sent when it failed.
    bool Send(int32_t model, unsigned code, std::initializer_list<int32_t> words);
    bool Send(int32_t model, unsigned code, const int32_t* words, int count);

    // n reply bytes (low byte first) within ms for the first and kStageReplyMs for each
    // further one; false when the line stays silent. The bytes are kept in m_anReply.
    bool ReadReply(int n, uint32_t ms, double& value);
    // One byte within ms, -1 when none came.
    int ReadStatus(uint32_t ms);

    // Command 111: address and byte count, the four guard bytes each echoed, the ready byte,
    // the data, the completion byte. 0 on success; -1 when the handshake failed (stage error
    // 1 shown); else the step that failed (1..6), with the box "Error n." (title
    // "Information"). Writers check the data
    // themselves before they call this.
    int WriteMemory(int32_t model, int address, const std::vector<uint8_t>& data);
    // The guarded exchange after a command that stores data: the four guard bytes each
    // echoed, then the ready byte. 0 when it passed, else the failed step 1..5 after the box
    // "Error n." (title "Information").
    int GuardedExchange();
    // The completion byte (the ready value) that says the data are stored.
    bool AwaitCompletion();

    CSerialLink& m_link;
    int32_t m_bLinked = 0;
    uint8_t m_anReply[8] = {};
};

// The expected duration of a move in milliseconds and its status wait limit.
uint32_t MoveWaitLimitMs(double distanceCount, double speedCount);
