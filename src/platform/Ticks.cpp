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
    if (Pump()) Pump()();
}

std::function<void()> SetMessagePump(std::function<void()> pump)
{
    std::function<void()> old = std::move(Pump());
    Pump() = std::move(pump);
    return old;
}

} // namespace vnk
