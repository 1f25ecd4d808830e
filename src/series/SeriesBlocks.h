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

// The second electrode in a two-channel dialog: its potential (the second step potential) and
// its sensitivity; with its "On" and "Scan" boxes; with the three modes of the sweep dialogs
// (On, Scan, Diff Scan) and the difference potential.
Bindings SecondPotential();
Bindings SecondElectrode();
Bindings SecondElectrodeModes();

// The sweep options around a sweep dialog: automatic sensitivity cleared above ratioAbove
// points a second (scan rate over sample interval; 0: no such rule), auxiliary recording
// cleared above auxAbove V/s and its sample interval raised to 1 mV.
RulePlan SweepOptions(double ratioAbove, double auxAbove);
// The high-resolution converter off with any electrode-2 mode above scanAbove V/s, or with
// the second current sampled faster than every 3.125 ms.
Rule HighResWithElectrode2(double scanAbove);
Rule HighResWithSecondCurrent();

// After OK: the cycle count follows the segments; the i-t copy of the sample interval.
Rule CyclesFromSegments();
Rule StepIntervalFromInterval();
// The rules the eight-electrode series begin and end their checks with: the potentials (the
// electrodes' own included) to 1 mV, the quiet time, at least `least` of `electrodes` electrodes
// on; the sweep interval, pulse width, pulse increment and timing grids.
RulePlan ElectrodeChecks(int electrodes, int least);
RulePlan ElectrodeGrids();
// A plan followed by more rules.
RulePlan Plus(RulePlan plan, const RulePlan& more);
// The SSF sweeps (init, final, rate) and steps (potential, time) of six sequences.
Bindings SweepStepSequences(int stepEFirst);
// The multi-electrode dialogs after their electrode block: the double-potential-step
// (DPA) and triple-pulse (TPA) amperometry dialogs, SSF with the sequences' potentials from
// stepEFirst, and the step dialog with its second step times and potentials from m_fStepE[8].
Bindings ElectrodeDpa(const Bindings& electrodes);
Bindings ElectrodeTpa(const Bindings& electrodes);
Bindings ElectrodeSsf(const Bindings& electrodes, int stepEFirst);
Bindings ElectrodeStep(const Bindings& electrodes);

} // namespace blocks
