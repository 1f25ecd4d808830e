#pragma once
// The readings chronopotentiometry plans before its start: the storage interval, doubled
// until every phase's reading count fits the 16-bit word the instrument keeps of it, and the
// counts of a cathodic and an anodic segment and of the holds. The instrument holds at High E
// before each cathodic segment and at Low E before each anodic one, so a hold before segments
// of a kind the run has none of does not take place. The run's planning and the parameters'
// rules work from this one plan.
#include <cstdint>

namespace cpplan {

struct Plan {
    float interval = 0;
    uint32_t cathodic = 0, anodic = 0, highHold = 0, lowHold = 0; // readings of each phase
};

// Whether the run records a second input in place of its holds: "Ext Voltage" or "Current
// Control" chosen for the auxiliary signal. Such a run (the two-input form) has no holds; the
// parameters' plan and the run's choice of its form both ask here.
inline bool RecordsSecondInput(bool extVoltage, bool currentControl)
{
    return extVoltage || currentControl;
}

// Whether the run has a cathodic (or an anodic) segment: segments alternate from the initial
// polarity (0 cathodic first).
bool HasSegments(bool cathodic, float segments, float initPolarity);
// The segments a run takes: the whole part of Number of Segments (a thousandth below a whole
// number counts as that number).
int SegmentCount(float segments);
// The interval and counts for Cathodic Time, Anodic Time, High E and Low E Hold Time in
// `times`, starting from `interval`; holds false counts no hold.
Plan PlanReadings(float interval, const float times[4], bool holds);

} // namespace cpplan
