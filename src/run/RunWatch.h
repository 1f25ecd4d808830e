#pragma once
// Lets a test see every run as it was given: the engine with the settings its user entered,
// before the run has used or changed any of them, and once more when the run has returned.
//   RunWatch old = SetRunWatch([](const CRunEngine& e, bool starting) { ... });
#include <functional>

class CRunEngine;

using RunWatch = std::function<void(const CRunEngine&, bool starting)>;
// Puts `watch` in (an empty one: none) and returns the one it replaces.
RunWatch SetRunWatch(RunWatch watch);
// Shows the run to the watch, when there is one.
void ShowRunToWatch(const CRunEngine& engine, bool starting);
