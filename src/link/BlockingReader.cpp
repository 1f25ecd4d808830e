#include "link/BlockingReader.h"

#include "control/RunRequests.h"
#include "link/CSerialLink.h"
#include "link/InstrumentProtocol.h"
#include "link/LinkFrame.h"
#include "platform/Ticks.h"

CBlockingReader::CBlockingReader(CSerialLink& link, std::function<void()> onPoll)
    : m_link(link), m_onPoll(std::move(onPoll))
{
}

int CBlockingReader::WaitByte()
{
    const uint32_t start = vnk::GetTickCount();
    for (;;) {
        if (g_bStopRequest) {
            m_link.WriteAbort();
            LinkWait(kAbortSpacingMs);
            m_link.WriteAbort();
            LinkWait(kAbortSpacingMs);
            m_bStopped = 1;
            return -1;
        }
        // Queued data is taken at once; the display and the message queue are served while
        // the reader waits. The silence is over its limit only when a look at the input
        // after the limit found nothing (serving the display may outlast it).
        const bool late = m_nSilenceLimitMs && vnk::GetTickCount() - start > m_nSilenceLimitMs;
        const int b = m_link.ReadByteNoWait();
        if (b >= 0) return b;
        // A port whose device has gone (an unplugged adapter, a closed line) brings nothing
        // more: the link is lost now, not at the end of the silence allowed to a slow reading.
        if (late || m_link.DeviceGone()) {
            m_bTimedOut = 1;
            m_bStopped = 1;
            return -1;
        }
        if (m_onPoll) m_onPoll();
        vnk::PumpMessages();
        vnk::Sleep(1);
    }
}

int CBlockingReader::ReadByte()
{
    const int b = WaitByte();
    return b < 0 ? 0 : b;
}

double CBlockingReader::ReadWord()
{
    const int low = WaitByte();
    if (low < 0) return 0.0;
    return low + 256.0 * m_link.ReadByte();
}

double CBlockingReader::ReadUInt24()
{
    const int low = WaitByte();
    if (low < 0) return 0.0;
    return low + 256.0 * m_link.ReadUInt16();
}

float CBlockingReader::ReadSum(int bytes)
{
    float sum = 0.0f;
    double weight = 1.0;
    for (int i = 0; i < bytes; ++i, weight *= 256.0) {
        const int b = WaitByte();
        if (b < 0) return 0.0f;
        sum = float(double(sum) + b * weight);
    }
    return sum;
}

float CBlockingReader::ReadSum32() { return ReadSum(4); }
float CBlockingReader::ReadSum40() { return ReadSum(5); }
