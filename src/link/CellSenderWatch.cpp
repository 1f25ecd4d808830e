/*
 * Reports a cell setting to the installed watch: a WatchedSender calls it with true on
 * construction and false on destruction, looking the slot up afresh both times, so a swap in
 * between sends the end to the new watch.
 */
#include "link/CellSenderWatch.h"

#include "platform/HookSlot.h"

#include <limits>

namespace {

struct CellSenderWatchTag;

const CellSenderWatch& SenderWatchSlot()
{
    return vnk::HookSlot<CellSenderWatchTag, CellSenderWatch>();
}

} // namespace

double CellSenderEntry::Value(const std::string& name) const
{
    // The first match wins, so a name entered twice yields its earlier value.
    for (const auto& [key, value] : entered)
        if (key == name) return value;
    return std::numeric_limits<double>::quiet_NaN();
}

CellSenderWatch SetCellSenderWatch(CellSenderWatch watch)
{
    return vnk::SwapHook<CellSenderWatchTag>(std::move(watch));
}

WatchedSender::WatchedSender(CellSender sender, std::vector<std::pair<std::string, double>> entered)
    : m_entry{sender, std::move(entered)}
{
    if (const CellSenderWatch& watch = SenderWatchSlot()) watch(m_entry, true);
}

WatchedSender::~WatchedSender()
{
    if (const CellSenderWatch& watch = SenderWatchSlot()) watch(m_entry, false);
}
