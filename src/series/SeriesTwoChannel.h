#pragma once
// What the older two-channel pulse series (22 and 25) share: the dispatch of their common
// techniques, each with its series' dialog ids, and the first passes of their validation.
#include "series/SeriesBlocks.h"

#include <map>
#include <string>
#include <vector>

namespace twochannel {

struct DialogIds {
    int32_t technique;
    int32_t first;
    int32_t second; // 0: one dialog
};

// The cases of the techniques named, in their order: sweeps, steps, pulses and i-t with the
// second electrode in the second dialog; the pulsed amperometries with running time and trigger.
std::vector<DialogCase> PulseSeriesCases(const std::vector<DialogIds>& ids);
// The case of a technique the descriptor has.
DialogCase& CaseOf(SeriesDescriptor& d, int32_t technique);

// Potentials and step potentials to 1 mV, the quiet time, the two-channel pulse limits
// (warnings 0 and 1), CV and CA limits following Init E, OCPT limits in order, the other
// techniques' limits from Init and Final E.
RulePlan PulseSeriesHead();
std::map<int, std::string> PulseWarnings();
// The constructor of the scanning-probe series: the shared values and the probe's Z increment,
// withdraw distance and current tolerance.
void ProbeDefaults(SeriesParams& p);
// The probe-travel warnings 2 to 4 of the scanning-probe series.
std::map<int, std::string> ProbeTravelWarnings();

} // namespace twochannel
