/*
 * Converts an interval to timer words, taking the first mode whose range holds the count.
 */
#include "link/SampleTimer.h"

SSampleTimer SampleTimerFromCount(float count, ETimerTwelfth twelfth)
{
    SSampleTimer t;
    if (count < 65536.0f) {
        t.mode = 0;
        t.reload = 65536 - int32_t(count);
    } else if (count < 786432.0f) {
        t.mode = 1;
        t.reload = 65536 - int32_t(double(count) / 12.0);
    } else {
        // Counts past 2^31 (intervals of about 21 s and more) need 64 bits.
        double ticks = count;
        t.mode = 2;
        // Adding 1 keeps the divided count below 65536, so the reload stays positive: 1000000
        // ticks give divider 16, quotient 62500 and reload 3036.
        t.divider = int32_t(ticks / 65536.0) + 1;
        if (t.divider >= 65536) {
            t.mode = 3;
            ticks /= 12.0;
            if (twelfth == ETimerTwelfth::Single) ticks = float(ticks);
            t.divider = int32_t(ticks / 65536.0) + 1;
        }
        t.reload = int32_t(65536 - int64_t(ticks) / t.divider);
    }
    return t;
}

SSampleTimer SampleTimerFor(float seconds)
{
    return SampleTimerFromCount(float(double(seconds) * 1e8));
}
