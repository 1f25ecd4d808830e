/*
 * Adds up MemAvailable and SwapFree from /proc/meminfo, unless a test has set a figure of zero or
 * more.
 */
#include "platform/SystemMemory.h"

#include <atomic>
#include <cstdio>

namespace vnk {

namespace {
std::atomic<int64_t> g_forTest{-1};
} // namespace

int64_t AvailableMemoryBytes()
{
    const int64_t given = g_forTest.load();
    if (given >= 0) return given;
    std::FILE* f = std::fopen("/proc/meminfo", "r");
    if (!f) return -1;
    long long available = -1, swapFree = 0, kb = 0;
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
        if (std::sscanf(line, "MemAvailable: %lld kB", &kb) == 1) available = kb;
        else if (std::sscanf(line, "SwapFree: %lld kB", &kb) == 1) swapFree = kb;
    }
    std::fclose(f);
    // Without a MemAvailable line the answer is -1, whatever the swap; 1000 kB and 24 kB give
    // 1048576 bytes.
    return available < 0 ? -1 : (available + swapFree) * 1024;
}

void SetAvailableMemoryForTest(int64_t bytes) { g_forTest.store(bytes < 0 ? -1 : bytes); }

} // namespace vnk
