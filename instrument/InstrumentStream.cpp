/*
 * Ends a stream on the abort byte by default and times how long the host has been silent.
 */
#include "InstrumentStream.h"

#include "InstrumentSession.h"
#include "link/InstrumentProtocol.h"

bool InstrumentStream::OnHostByte(InstrumentSession&, uint8_t byte)
{
    return byte != vnk::protocol::kAbort;
}

bool HostSilence::Within(const InstrumentSession& session, double limitMs)
{
    // The silence starts at the first check after Heard, not at the byte itself.
    if (m_sinceMs < 0) m_sinceMs = session.NowMs();
    return session.NowMs() - m_sinceMs < limitMs;
}
