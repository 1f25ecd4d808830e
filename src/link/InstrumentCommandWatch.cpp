#include "link/InstrumentCommandWatch.h"

#include <utility>

namespace {

InstrumentCommandWatch& WatchSlot()
{
    static InstrumentCommandWatch watch;
    return watch;
}

} // namespace

InstrumentCommandWatch SetInstrumentCommandWatch(InstrumentCommandWatch watch)
{
    InstrumentCommandWatch old = std::move(WatchSlot());
    WatchSlot() = std::move(watch);
    return old;
}

WatchedCommand::WatchedCommand(const CInstrumentCommand& command, CellCommand what)
    : m_command(command), m_what(what)
{
    if (const InstrumentCommandWatch& watch = WatchSlot()) watch(m_command, m_what, true);
}

WatchedCommand::~WatchedCommand()
{
    if (const InstrumentCommandWatch& watch = WatchSlot()) watch(m_command, m_what, false);
}
