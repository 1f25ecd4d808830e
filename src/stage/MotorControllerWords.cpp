/*
 * Converts voltages, gains and step periods into the integer words of the motor controller and
 * builds waveform tables in volts. The functions keep no state; only SetStepTimer writes into a
 * structure of its caller.
 */
#include "stage/MotorControllerWords.h"

#include "platform/NumericCast.h"

#include <cmath>

namespace vnk::stage {

// 5 V gives 65535 and 2.5 V gives 32767; the 0.1 makes up for products that fall just short of a
// whole number.
int32_t DacWord(float volts) { return vnk::TruncSaturated(double(volts) / 5.0 * 65535.0 + 0.1); }

int32_t GainWord(float gain) { return vnk::TruncSaturated(double(gain) * 32768.0); }

float GainOfWord(double word) { return float(word / 32768.0); }

int32_t OffsetWord(float volts)
{
    const double w = double(volts) * 65536.0 / 5.0;
    // Negative offsets wrap: -1 V becomes 52428. Zero also takes the second branch and yields
    // 65536, which the mask brings back to 0.
    return vnk::TruncSaturated(volts > 0 ? w : w + 65536.0) & 0xFFFF;
}

float OffsetOfWord(double word)
{
    // Words above 32768 are negative offsets; 32768 itself reads as +2.5 V.
    return float(word > 32768 ? (word - 65536.0) * 5.0 / 65536.0 : word * 5.0 / 65536.0);
}

int32_t WaveformWord(double volts) { return vnk::TruncSaturated(volts * 65536.0 / 5.0 + 0.001); }

void SetStepTimer(StepTimer& t, float period)
{
    const float count = period * 100000000.0f; // single precision, as the controller's timer counts
    // The reload is 65536 less the count, so a period of 0.0001 s, 10000 counts, gives 55536.
    // Counts too long for 16 bits are first divided by 12.
    if (count < 65536.0f) {
        t.mode = 0;
        t.reload = 65536 - vnk::TruncSaturated(count);
    } else if (count < 786432.0f) {
        t.mode = 1;
        t.reload = 65536 - vnk::TruncSaturated(count / 12.0f);
    } else {
        t.mode = 2;
        // Adding 1 keeps the divided count below 65536: 1000000 counts give divider 16, then
        // 62500, and a reload of 3036.
        uint32_t divider = uint32_t(vnk::TruncSaturated(count / 65536.0f)) + 1;
        if (divider >= 65536) {
            t.mode = 3;
            divider = uint32_t(vnk::TruncSaturated(count / 12.0f / 65536.0f)) + 1;
        }
        t.divider = divider;
        t.reload = 65536 - int32_t(uint32_t(vnk::TruncSaturated(count)) / divider);
    }
}

std::vector<double> WaveformTable(int shape, int n, double v0, double amp, double k)
{
    std::vector<double> v;
    if (n <= 0) return v;
    v.reserve(size_t(n));
    const double half = amp / 2;
    // The triangles are built from quarters of n / 4 values, so n = 10 yields 8 values and n below
    // 4 none.
    const int q = n / 4;
    const double twoPi = 2 * M_PI;
    switch (shape) {
    case 0:
        for (int i = 0; i < n; ++i) v.push_back(v0 + half * std::sin(twoPi * i / n));
        break;
    case 1:
        for (int i = 0; i < n; ++i)
            v.push_back(v0 + half * std::sin(twoPi * (double(i) / n +
                                                      k * (q > 0 ? std::sin(twoPi * i / q) : 0))));
        break;
    case 2:
        if (q == 0) break;
        for (int i = 0; i < q; ++i) v.push_back(v0 + half * i / q);
        for (int i = 0; i < 2 * q; ++i) v.push_back(v0 + half - half * i / q);
        for (int i = 0; i < q; ++i) v.push_back(v0 - half + half * i / q);
        break;
    case 3:
        if (q == 0) break;
        // Each ramp stops one step short of its end, which the next ramp supplies, so no value is
        // doubled. With n = 8, v0 = 0 and amp = 2 the table is -1, -0.5, 0, 0.5, 1, 0.5, 0, -0.5.
        for (int i = 0; i < q; ++i) v.push_back(v0 + half * (i - q) / q);
        for (int i = 0; i < q; ++i) v.push_back(v0 + half * i / q);
        for (int i = 0; i < q; ++i) v.push_back(v0 - half * (i - q) / q);
        for (int i = 0; i < q; ++i) v.push_back(v0 - half * i / q);
        break;
    default: break;
    }
    return v;
}

} // namespace vnk::stage
