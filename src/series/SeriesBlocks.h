#pragma once
// Pieces the series descriptors are assembled from: lists of plain bindings, the multi-electrode
// blocks, and the rules that many dialog cases run after OK.
#include "series/SeriesDescriptor.h"

#include <initializer_list>
#include <vector>

namespace blocks {

using Bindings = std::vector<Binding>;

Bindings Join(std::initializer_list<Bindings> parts);
// Plain bindings of scalar fields, in order.
Bindings Fields(std::initializer_list<SeriesField> fields);
// Every binding of the list copied in after the rules before the dialog.
Bindings Late(Bindings list);

// The electrode block of the multi-electrode series: "E1 On", the main sensitivity, and for
// each of `electrodes` electrodes from 2 its "On", its constant potential (m_fStepE from
// potentialFirst) and its sensitivity (channel 2 on) -- `withSens` of them have one; the
// follow boxes when `follow`, the scan-mode radio when `mode`.
struct ElectrodeBlock {
    int electrodes = 7;
    int withSens = 7;
    int potentialFirst = 1;
    bool follow = true;
    bool mode = true;
};
Bindings Electrodes(const ElectrodeBlock& block);

// After OK: the cycle count follows the segments; the i-t copy of the sample interval.
Rule CyclesFromSegments();
Rule StepIntervalFromInterval();
// A plan followed by more rules.
RulePlan Plus(RulePlan plan, const RulePlan& more);
// The SSF sweeps (init, final, rate) and steps (potential, time) of six sequences.
Bindings SweepStepSequences(int stepEFirst);

} // namespace blocks
