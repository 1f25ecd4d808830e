#include "InstrumentStream.h"

#include "link/InstrumentProtocol.h"

bool InstrumentStream::OnHostByte(InstrumentSession&, uint8_t byte)
{
    return byte != vnk::protocol::kAbort;
}
