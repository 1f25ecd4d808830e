#pragma once
// The electrochemistry behind the emulated instrument: a pure function of the applied
// settings and the time, so it can be tested without a pseudo-terminal. Techniques ask it
// for the channel voltages they convert; the default instrument has none (0 V inputs).
#include <cstdint>

struct InstrumentState;

class CellModel {
public:
    virtual ~CellModel() = default;
    // Voltage (V, after the instrument's gain stages) on a converter channel at the
    // instrument-clock time t (s).
    virtual double ChannelVolts(const InstrumentState& state, int channel, double t) const = 0;
};
