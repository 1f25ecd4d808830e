#pragma once
// Millisecond tick counter, sleeps and the message-pump hook.
// The counter is 32 bits and wraps; compare ticks as unsigned differences:
//   if (GetTickCount() - start >= timeout) ...
#include <cstdint>
#include <functional>

namespace vnk {

uint32_t GetTickCount();
void Sleep(uint32_t ms);

// Long loops call PumpMessages() so the window stays alive; the GUI installs the hook
// (it processes pending events), headless code leaves it empty.
void PumpMessages();
std::function<void()> SetMessagePump(std::function<void()> pump);
// True while code called from inside PumpMessages runs: the loop that pumped is in the middle
// of its work (an exchange with the instrument waiting for its reply, a move, a run), and what
// a timer does now comes between its steps. A modal box shown since holds the loops below it
// where they stand, as it holds the code that showed it: inside the box this is false again
// until something pumps there.
bool InsidePump();
class PumpFloor {
public:
    PumpFloor();
    ~PumpFloor();
    PumpFloor(const PumpFloor&) = delete;
    PumpFloor& operator=(const PumpFloor&) = delete;

private:
    int m_saved;
};

} // namespace vnk
