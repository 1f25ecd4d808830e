/*
 * Keeps one replaceable callback in a slot keyed by a file-local tag type; an empty one is
 * skipped.
 */
#include "run/RunWatch.h"

#include "platform/HookSlot.h"

#include <utility>

namespace {
struct RunWatchTag;
} // namespace

RunWatch SetRunWatch(RunWatch watch) { return vnk::SwapHook<RunWatchTag>(std::move(watch)); }

void ShowRunToWatch(const CRunEngine& engine, bool starting)
{
    if (const RunWatch& watch = vnk::HookSlot<RunWatchTag, RunWatch>()) watch(engine, starting);
}
