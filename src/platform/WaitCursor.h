#pragma once
// The wait cursor shown while the program talks to the instrument at length. The core shows
// it through this hook for the lifetime of a WaitCursor; the GUI installs a handler that sets
// the application's cursor, and without one (the core on its own) nothing is shown.
#include <functional>

namespace vnk {

// Called with true when a wait begins and false when it ends; waits nest.
using WaitCursorHandler = std::function<void(bool wait)>;
// Installs the handler; returns the previous one so callers can restore it.
WaitCursorHandler SetWaitCursorHandler(WaitCursorHandler handler);

class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    WaitCursorHandler m_handler; // the one that showed it restores it
};

} // namespace vnk
