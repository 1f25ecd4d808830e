#include "stage/CStageSender.h"

#include "link/InstrumentProtocol.h"
#include "link/LinkFrame.h"
#include "platform/Prompt.h"
#include "platform/Ticks.h"
#include "stage/StageMessages.h"
#include "stage/StageProtocol.h"

#include <cstdio>
#include <vector>

using namespace vnk::stage;

bool CStageSender::Send(int32_t model, unsigned code, const int32_t* words, int count)
{
    m_bLinked = HandshakeWithRetries(m_link, model, vnk::protocol::kHandshakeRetries);
    if (!m_bLinked) return false;
    SendFrameBody(m_link, uint16_t(code), words, count);
    return true;
}

bool CStageSender::Send(int32_t model, unsigned code, std::initializer_list<int32_t> words)
{
    return Send(model, code, words.begin(), int(words.size()));
}

bool CStageSender::ReadReply(int n, uint32_t ms, double& value)
{
    value = 0;
    double weight = 1;
    for (int i = 0; i < n; ++i, weight *= 256) {
        const int b = ReadStatus(i == 0 ? ms : kStageReplyMs);
        if (b < 0) return false;
        if (i < 8) m_anReply[i] = uint8_t(b);
        value += b * weight;
    }
    return true;
}

int CStageSender::ReadStatus(uint32_t ms)
{
    // The timed read gives 255 both for a byte 255 and for silence: tell them apart by the
    // queue, so a reply byte of 255 (an empty calibration block) is not taken for a time-out.
    // The time is over only when a look at the input after it found nothing: a program the
    // machine held back past the limit still takes the byte that came meanwhile.
    const uint32_t start = vnk::GetTickCount();
    for (;;) {
        const bool late = vnk::GetTickCount() - start >= ms;
        const int b = m_link.ReadByteNoWait();
        if (b >= 0) return b;
        if (late) return -1;
        vnk::Sleep(1);
    }
}

namespace {

int GuardFailed(int step)
{
    char text[32];
    std::snprintf(text, sizeof text, "Error %d.", step);
    vnk::Prompt::MessageBox(text, "Information", vnk::MB_OK);
    return step;
}

} // namespace

int CStageSender::GuardedExchange()
{
    for (int i = 0; i < 4; ++i) {
        m_link.WriteByte(kWriteGuard[i]);
        if (ReadStatus(i == 0 ? kGuardFirstEchoMs : kGuardEchoMs) != kWriteGuard[i])
            return GuardFailed(i + 1);
    }
    if (ReadStatus(kWriteReadyMs) != kWriteReady) return GuardFailed(5);
    return 0;
}

bool CStageSender::AwaitCompletion() { return ReadStatus(kWriteDoneMs) == kWriteReady; }

int CStageSender::WriteMemory(int32_t model, int address, const std::vector<uint8_t>& data)
{
    if (!Send(model, kCmdMemoryWrite, {address, int32_t(data.size())})) {
        ShowStageError(1);
        return -1;
    }
    if (const int step = GuardedExchange()) return step;
    for (uint8_t b : data) m_link.WriteByte(b);
    // A write is done only when the instrument says so.
    if (!AwaitCompletion()) return GuardFailed(6);
    return 0;
}

uint32_t MoveWaitLimitMs(double distanceCount, double speedCount)
{
    const double ms = speedCount > 0 ? distanceCount / speedCount * 1000.0 : 0;
    return uint32_t(ms * 1.5) + kMoveSlackMs;
}
