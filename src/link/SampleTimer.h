#pragma once
// The instrument's sample timer. It counts ticks of 10 ns (100 MHz) from a reload word up to
// 65536: in mode 0 directly, in mode 1 after a division by 12, in mode 2 after a divider and in
// mode 3 after both. An interval becomes these words from its count of ticks, a single-precision
// value compared against the mode limits.
#include <cstdint>

struct SSampleTimer {
    int32_t mode = 0;
    int32_t reload = 0;
    int32_t divider = 0; // modes 2 and 3 only
    bool HasDivider() const { return mode >= 2; }
};

// How mode 3 takes its twelfth of the count: exactly, or first rounded to single precision
// (the run engine's start block).
enum class ETimerTwelfth { Exact, Single };

// The timer for a count of ticks.
SSampleTimer SampleTimerFromCount(float count, ETimerTwelfth twelfth = ETimerTwelfth::Exact);

// The timer for an interval in seconds: the count is seconds x 1e8 in single precision.
SSampleTimer SampleTimerFor(float seconds);
