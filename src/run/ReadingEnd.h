#pragma once
// The end of a reading of the time-based and current-controlled procedures: the live time
// axis grown by the procedure's rule once a reading has passed it, and the repaint the view
// asked for (or a grown axis needs), after which the procedure's pens begin a new line.
#include "run/CRunEngine.h"

namespace engine {

enum class AxisGrowth {
    // Doubles, at most to run time + dt/2; the live display is drawn again by the repaint.
    DoubleCapped,
    // Doubles; the live display is drawn again by the repaint.
    Double,
    // Doubles; the plot in view is drawn again at once over the stored points.
    Replot,
};

// How one procedure's time axis grows.
struct TimeAxisRule {
    AxisGrowth growth;
    int keepPlot;      // Replot: the plot (1 or 2) whose ranges are stored after it grew, or 0
    bool halvesFollow; // the two plots' X maxima follow a grown axis
};

// clang-format off
// The clock-paced procedures: one plot or stacked panels; the two plots side by side.
inline constexpr TimeAxisRule kClockPaced       = {AxisGrowth::DoubleCapped, 0, false};
inline constexpr TimeAxisRule kClockPacedHalves = {AxisGrowth::DoubleCapped, 0, true};
// Bulk electrolysis: its axis is not capped at the run time.
inline constexpr TimeAxisRule kElectrolysis     = {AxisGrowth::Double,       0, false};
// The current-controlled procedures with one plot; the multi-current steps keep no ranges.
inline constexpr TimeAxisRule kCurrentControlled = {AxisGrowth::Replot,      1, false};
inline constexpr TimeAxisRule kCurrentSteps      = {AxisGrowth::Replot,      0, false};
// The second input's plot on the right of the two-channel form.
inline constexpr TimeAxisRule kCurrentControlledRight = {AxisGrowth::Replot, 2, false};
// clang-format on

// The stored points a replotted axis draws again: m_pfX[first + k] against
// m_pfY[first + yOffset + k] for k below count.
struct StoredPoints {
    int first = 0, count = 0, yOffset = 0;
};

// The time axis after a reading at t (dt the interval) by rule; true when it grew.
bool GrowTimeAxis(CRunEngine& e, CRunEngine::DC* dc, const TimeAxisRule& rule, double t, float dt,
                  StoredPoints points = {});
// The live display drawn again when `needed` or when the view asked for it; true when drawn.
bool Repaint(CRunEngine& e, CRunEngine::DC* dc, bool needed = false);
// Both after a reading at t: the axis grown by rule, then the repaint (which a doubled axis
// needs). True when the axis grew or the display was drawn again: the pens lift.
bool EndOfReading(CRunEngine& e, CRunEngine::DC* dc, const TimeAxisRule& rule, double t, float dt,
                  StoredPoints points = {});

} // namespace engine
