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

// Held by an exchange with the instrument while it pumps messages in its waits: the pump serves
// paints and timers but leaves the user's input queued for later (a click would open a dialog
// in the middle of the exchange). A run allows the input for its length (its Stop is pressed
// meanwhile); so does the window pump while a modal dialog holds the input, which only that
// dialog then gets.
class HoldUserInput {
public:
    HoldUserInput();
    ~HoldUserInput();
    HoldUserInput(const HoldUserInput&) = delete;
    HoldUserInput& operator=(const HoldUserInput&) = delete;
};
class AllowUserInput {
public:
    AllowUserInput();
    ~AllowUserInput();
    AllowUserInput(const AllowUserInput&) = delete;
    AllowUserInput& operator=(const AllowUserInput&) = delete;
};
bool UserInputHeld();

} // namespace vnk
