#include "run/RunWatch.h"

#include <utility>

namespace {

RunWatch& WatchSlot()
{
    static RunWatch watch;
    return watch;
}

} // namespace

RunWatch SetRunWatch(RunWatch watch)
{
    RunWatch old = std::move(WatchSlot());
    WatchSlot() = std::move(watch);
    return old;
}

void ShowRunToWatch(const CRunEngine& engine, bool starting)
{
    if (const RunWatch& watch = WatchSlot()) watch(engine, starting);
}
