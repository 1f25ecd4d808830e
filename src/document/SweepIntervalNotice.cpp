#include "document/SweepIntervalNotice.h"

#include "run/EngineShared.h"
#include "technique/TechniqueId.h"

#include <cstdio>

namespace {

std::string Volts(float v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", double(v));
    return buf;
}

} // namespace

std::string SweepIntervalNotice(int technique, float set, float taken)
{
    if (technique != TECH_CV && technique != TECH_LSV) return {};
    const std::string was = Volts(set), now = Volts(taken);
    if (was == now) return {};
    const bool wholeMillivolts = Volts(engine::NearestMillivolt(set)) == now;
    return "The sweep was sampled every " + now + " V, not every " + was + " V as set: " +
           (wholeMillivolts ? "a sweep is sampled in whole millivolts."
                            : "its points would not fit the data length, or its scan rate "
                              "allows no finer interval.");
}
