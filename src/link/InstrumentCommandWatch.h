#pragma once
// Lets a test see each cell command of the Control menu (CInstrumentCommand) as it was given,
// with the settings its user entered, before it sends anything, and once more when it has
// returned.
#include <functional>

class CInstrumentCommand;

enum class CellCommand { CellOn, CellOff, StepFunctionsStart, StepFunctionsStop };
using InstrumentCommandWatch =
    std::function<void(const CInstrumentCommand&, CellCommand, bool starting)>;
// Puts `watch` in (an empty one: none) and returns the one it replaces.
InstrumentCommandWatch SetInstrumentCommandWatch(InstrumentCommandWatch watch);

// Shows a command to the watch for the span of its life.
class WatchedCommand {
public:
    WatchedCommand(const CInstrumentCommand& command, CellCommand what);
    ~WatchedCommand();
    WatchedCommand(const WatchedCommand&) = delete;
    WatchedCommand& operator=(const WatchedCommand&) = delete;

private:
    const CInstrumentCommand& m_command;
    CellCommand m_what;
};
