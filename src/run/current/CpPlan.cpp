/*
 * Turns phase times and a storage interval into reading counts, doubling the interval until the
 * counts fit, and tells from the segment number and the first polarity which kinds of segment a
 * run has.
 */
#include "run/current/CpPlan.h"

#include "platform/NumericCast.h"

#include <charconv>

namespace cpplan {
namespace {

// A single-precision entry as the decimal it was entered as: 0.001 s is stored as
// 0.0010000000475 s, which would make 40 s at 0.001 s 39,999.998 readings.
double AsEntered(float v)
{
    char text[32];
    // to_chars writes the shortest decimal that reads back as the same float, without a
    // terminator, so printed.ptr marks its end.
    const auto printed = std::to_chars(text, text + sizeof text, v);
    double d = v;
    std::from_chars(text, printed.ptr, d);
    return d;
}

uint32_t Readings(float seconds, float interval)
{
    // In double, 0.3 / 0.1 is 2.9999999999999996; the 0.001 makes it count as 3.
    return static_cast<uint32_t>(AsEntered(seconds) / AsEntered(interval) + 0.001);
}

} // namespace

int SegmentCount(float segments) { return vnk::TruncUnchecked(double(segments) + 0.001); }

bool HasSegments(bool cathodic, float segments, float initPolarity)
{
    const int n = SegmentCount(segments);
    const bool cathodicFirst = vnk::TruncUnchecked(initPolarity) == 0;
    return n >= (cathodic == cathodicFirst ? 1 : 2);
}

Plan PlanReadings(float interval, const float times[4], bool holds)
{
    Plan p;
    p.interval = interval;
    auto twice = [&] { p.interval = static_cast<float>(double(p.interval) * 2); };
    p.cathodic = Readings(times[0], p.interval);
    // 100 s at 0.001 s is 100000 readings, so the interval becomes 0.002 s and the count 50000.
    while (p.cathodic > 65535) {
        twice();
        p.cathodic = Readings(times[0], p.interval);
    }
    p.anodic = Readings(times[1], p.interval);
    while (p.anodic > 65535) {
        twice();
        p.cathodic = Readings(times[0], p.interval);
        p.anodic = Readings(times[1], p.interval);
    }
    p.highHold = holds ? Readings(times[2], p.interval) : 0;
    p.lowHold = holds ? Readings(times[3], p.interval) : 0;
    // Never entered without holds, as both counts are then 0. Doubling only shrinks the segment
    // counts, so they still fit.
    while (p.highHold > 65535 || p.lowHold > 65535) {
        twice();
        p.cathodic = Readings(times[0], p.interval);
        p.anodic = Readings(times[1], p.interval);
        p.highHold = Readings(times[2], p.interval);
        p.lowHold = Readings(times[3], p.interval);
    }
    return p;
}

} // namespace cpplan
