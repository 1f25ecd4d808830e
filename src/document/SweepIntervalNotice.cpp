/*
 * Builds the sentence shown after a sweep when the interval used differs from the one set. Both
 * public functions format the two values as text, return an empty string when the texts match, and
 * otherwise append the reason that fits. Comparing printed text rather than floats keeps rounding
 * noise from raising a notice.
 */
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

// "X V, not every Y V as set: " when the two print apart, else empty.
std::string Apart(float set, float taken)
{
    const std::string was = Volts(set), now = Volts(taken);
    return was == now ? std::string() : now + " V, not every " + was + " V as set: ";
}

} // namespace

std::string SweepIntervalNotice(int technique, float set, float taken)
{
    if (technique != TECH_CV && technique != TECH_LSV) return {};
    const std::string apart = Apart(set, taken);
    if (apart.empty()) return {};
    // When rounding the set value to a whole millivolt already gives the taken one, rounding
    // explains the gap; otherwise the wider interval has another cause.
    const bool wholeMillivolts = Volts(engine::NearestMillivolt(set)) == Volts(taken);
    return "The sweep was sampled every " + apart +
           (wholeMillivolts ? "a sweep is sampled in whole millivolts."
                            : "its points would not fit the data length, or its scan rate "
                              "allows no finer interval.");
}

std::string SimulationIntervalNotice(float set, float taken)
{
    const std::string apart = Apart(set, taken);
    if (apart.empty()) return {};
    // Set 0.0005 and taken 0.001 gives the 1 mV reason; set 0.002 and taken 0.004 gives the
    // data-length reason.
    const bool leastStep = set < 0.001f && Volts(taken) == Volts(0.001f);
    return "The simulation stepped every " + apart +
           (leastStep ? "a simulation steps at least 1 mV."
                      : "its points would not fit the data length.");
}
