#include "platform/Ticks.h"

#include <chrono>
#include <thread>

namespace vnk {
namespace {
std::function<void()>& Pump()
{
    static std::function<void()> pump;
    return pump;
}
int g_pumpDepth = 0;    // PumpMessages calls on the stack
int g_pumpFloor = 0;    // of them, those below the modal box answered now
int g_inputHeld = 0;    // exchanges waiting with the user's input held
int g_inputAllowed = 0; // runs under way, which take the user's input in every wait
} // namespace

uint32_t GetTickCount()
{
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<uint32_t>(static_cast<uint64_t>(ms));
}

void Sleep(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void PumpMessages()
{
    if (!Pump()) return;
    ++g_pumpDepth;
    Pump()();
    --g_pumpDepth;
}

bool InsidePump() { return g_pumpDepth > g_pumpFloor; }

PumpFloor::PumpFloor() : m_saved(g_pumpFloor) { g_pumpFloor = g_pumpDepth; }
PumpFloor::~PumpFloor() { g_pumpFloor = m_saved; }

HoldUserInput::HoldUserInput() { ++g_inputHeld; }
HoldUserInput::~HoldUserInput() { --g_inputHeld; }
AllowUserInput::AllowUserInput() { ++g_inputAllowed; }
AllowUserInput::~AllowUserInput() { --g_inputAllowed; }
bool UserInputHeld() { return g_inputHeld > 0 && g_inputAllowed == 0; }

std::function<void()> SetMessagePump(std::function<void()> pump)
{
    std::function<void()> old = std::move(Pump());
    Pump() = std::move(pump);
    return old;
}

} // namespace vnk
