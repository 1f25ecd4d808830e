#pragma once
// The electrochemistry behind the emulated instrument: a pure function of the applied
// settings and the time, so it can be tested without a pseudo-terminal. Techniques ask it
// for the channel voltages they convert; the default instrument has none (0 V inputs).
//
// The cell switch: with the cell on (command 2 or 36, or relay 93 at 1) the working-electrode
// lead goes to the cell model; with it off (1, 37 or 93 at 0, and none of those since) the
// instrument connects its internal dummy cell, a 1 kOhm resistor from the working-electrode
// output to ground, and the cell model is left at open circuit (it is not driven, its
// potential inputs read its rest).
#include <cstdint>

struct InstrumentState;

// The internal dummy cell of the cell-off state.
constexpr double kDummyCellOhms = 1000.0;

class CellModel {
public:
    virtual ~CellModel() = default;
    // Voltage (V, after the instrument's gain stages) on a converter channel at the
    // instrument-clock time t (s).
    virtual double ChannelVolts(const InstrumentState& state, int channel, double t) const = 0;
    // Brings the cell back to rest with the working electrode at e (V).
    virtual void Reset(double e) = 0;
    // Moves the working electrode linearly from where it is to e over dt seconds; the
    // anodic current (A) at the end.
    virtual double Advance(double e, double dt) = 0;
    // The same move as one unit of a potential sweep, which the model resolves finely
    // enough that the sweep's peaks do not depend on the scan rate.
    virtual double SweepTo(double e, double dt) { return Advance(e, dt); }
    // The mean anodic current over the last Advance: what a converter summing through it
    // reads.
    virtual double MeanCurrent() const = 0;
};

// The current on the working-electrode lead as a stream reads it.
struct LeadCurrent {
    double end = 0;  // anodic current (A) at the end of the move
    double mean = 0; // its mean over the move
};

// The working electrode moved linearly from `from` to e over dt seconds (as a sweep unit
// when `sweep`) with the cell switch as the host set it: the cell model's current when on,
// the internal dummy's when off; no cell model reads 0 A either way.
LeadCurrent DriveCell(const InstrumentState& state, double from, double e, double dt, bool sweep = false);
// The same for a stream that only needs the end value.
double CellCurrent(const InstrumentState& state, double e, double dt);
// Brings the cell model back to rest at e (nothing without one).
void ResetCellModel(const InstrumentState& state, double e);
