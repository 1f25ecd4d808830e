#pragma once
// One process-wide hook that a test puts in to watch the program, named by its tag type so
// that two hooks of one signature never share a slot.
//   struct RunWatchTag;
//   RunWatch& watch = HookSlot<RunWatchTag, RunWatch>();
#include <utility>

namespace vnk {

template <class Tag, class Hook> Hook& HookSlot()
{
    static Hook hook;
    return hook;
}

// Puts `hook` in (an empty one: none) and returns the one it replaces.
template <class Tag, class Hook> Hook SwapHook(Hook hook)
{
    Hook old = std::move(HookSlot<Tag, Hook>());
    HookSlot<Tag, Hook>() = std::move(hook);
    return old;
}

} // namespace vnk
