#pragma once
// The emulated instrument in-process, on an in-memory serial pair: its session runs on a
// thread and the program's end becomes g_hComPort. Faster than a pseudo-terminal and needs
// no process; for unit tests of code that talks to the instrument.
//   LoopbackInstrument instrument;               // g_hComPort now reaches it
//   instrument.State().accessoryCode = 3;        // before the exchange (or via Control)
//   ... link code ...
//   auto frames = Select(instrument.Trace(), "CMD");
#include "support/InstrumentTrace.h"

#include "InstrumentState.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vnk::test {

class LoopbackInstrument {
public:
    explicit LoopbackInstrument(InstrumentState state = {});
    ~LoopbackInstrument(); // stops the thread and closes g_hComPort
    LoopbackInstrument(const LoopbackInstrument&) = delete;
    LoopbackInstrument& operator=(const LoopbackInstrument&) = delete;

    // Only touch the state while no exchange is in flight.
    InstrumentState& State();
    // The trace, once the session has taken what the program wrote before the call.
    std::vector<TraceEntry> Trace() const;
    bool Control(const std::string& line);
    bool WaitFor(const std::function<bool(const TraceEntry&)>& pred, int ms = 2000) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace vnk::test
