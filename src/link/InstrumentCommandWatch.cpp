/*
 * Reports a command to the installed watch from WatchedCommand's constructor and again from its
 * destructor, so early returns and exceptions are reported too.
 */
#include "link/InstrumentCommandWatch.h"

#include "platform/HookSlot.h"

#include <utility>

namespace {

struct CommandWatchTag;

const InstrumentCommandWatch& WatchSlot()
{
    return vnk::HookSlot<CommandWatchTag, InstrumentCommandWatch>();
}

} // namespace

InstrumentCommandWatch SetInstrumentCommandWatch(InstrumentCommandWatch watch)
{
    return vnk::SwapHook<CommandWatchTag>(std::move(watch));
}

WatchedCommand::WatchedCommand(const CInstrumentCommand& command, CellCommand what)
    : m_command(command), m_what(what)
{
    if (const InstrumentCommandWatch& watch = WatchSlot()) watch(m_command, m_what, true);
}

WatchedCommand::~WatchedCommand()
{
    // The slot is read again, so the closing call goes to whichever watch is installed by then.
    if (const InstrumentCommandWatch& watch = WatchSlot()) watch(m_command, m_what, false);
}
