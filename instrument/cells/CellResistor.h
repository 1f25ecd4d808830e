#pragma once
// The first cell model: a resistor between the working electrode and the reference and
// counter electrodes, in series with a source that sets the cell's open-circuit potential.
// With the cell switched on the working electrode sits at the applied potential and the
// anodic current is (E - Eoc) / R; switched off, the current channel reads the internal
// dummy cell (CellModel.h) and the potential input the open-circuit potential while switch 92
// connects it (CellOffPotential).
#include "CellModel.h"

struct InstrumentState;

// Applied working-electrode potential (V): scan converter (command 3, range of command 74)
// plus bias converter (high word of command 4).
double AppliedPotential(const InstrumentState& state);
// Potential of one scan-converter step in the range command 74 set (the AC tables play on
// this scale).
double ScanStepVolts(const InstrumentState& state);
// The working-electrode potential a scan-converter word sets, with the bias converter's
// part (the level words of the pulse and segment tables decode so).
double ScanWordPotential(const InstrumentState& state, uint16_t word);
// The x10 stages and range code channel 1's current path is set to (commands 0, 8, 120).
struct Channel1Gain {
    int range = 0;
    int a = 0, b = 0, c = 0;
};
Channel1Gain CurrentChannelGain(const InstrumentState& state);
// Channel 1's output for an input signal: the x10 stages, the range and the aux offset.
// A current input is the anodic current in amperes times 10^range (v = +I_anodic / S).
double Channel1Volts(const InstrumentState& state, double input);
// The potential (V) the potential inputs see of a cell switched off, which rests at `rest`:
// the cell itself while switch 92 holds its reference lead on the input (every open-circuit
// reading sets it), else the internal dummy cell, which sits at the applied potential (the
// self test's potential offset reads so, whatever cell is on the leads).
double CellOffPotential(const InstrumentState& state, double rest);
// Channel 1 in its current role for an anodic current (A).
double CurrentOutputVolts(const InstrumentState& state, double anodicAmps);
// The instrument's own test circuit, read when no cell model is attached: with the cell off
// the current channel reads the internal dummy cell, the potential inputs read -E; in
// galvanostat mode the current channel reads the E Bias output; the second current channel
// reads the second output through a 1 kohm test resistor.
double TestCircuitVolts(const InstrumentState& state, int channel);
// The CC test (command 103): the converter codes of the integrator before and after the
// charge for the scan-converter word given.
struct CcTestReadings {
    uint16_t first = 32768, second = 32768;
};
CcTestReadings CcTest(const InstrumentState& state, uint16_t e1Word);

class CellResistor : public CellModel {
public:
    explicit CellResistor(double ohms = 10000.0, double openCircuit = 0.0)
        : m_ohms(ohms), m_openCircuit(openCircuit)
    {
    }
    double ChannelVolts(const InstrumentState& state, int channel, double t) const override;
    void Reset(double e) override { m_e = m_mean = e; }
    double Advance(double e, double dt) override;
    double MeanCurrent() const override { return (m_mean - m_openCircuit) / m_ohms; }
    double Ohms() const { return m_ohms; }
    double OpenCircuit() const { return m_openCircuit; }
    double RestPotential() const override { return m_openCircuit; }
    double DcOhms() const override { return m_ohms; }
    std::complex<double> Impedance(const InstrumentState&, double, double) const override
    {
        return m_ohms;
    }
    StepLoad Load() const override { return {m_ohms, 0}; }

private:
    double m_ohms;
    double m_openCircuit;
    double m_e = 0;    // the working electrode's potential now
    double m_mean = 0; // its mean over the last move
};
