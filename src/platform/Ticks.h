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

} // namespace vnk
