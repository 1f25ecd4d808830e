#pragma once
// Small-signal impedance of the cell behind the converters, for the impedance commands: the
// circuit cells (series RC, Randles: Rs + (Cdl || (Rct + Warburg))), a resistor cell, and the
// redox couple's own impedance at its DC potential (uncompensated resistance, double layer,
// a Nernstian surface whose charge transfer is free, semi-infinite diffusion of both forms).
// Z follows the electrochemical convention: a capacitive cell has a negative imaginary part.
#include "CellModel.h"

#include <complex>

struct InstrumentState;

struct CircuitOptions {
    enum Kind { SeriesRC, Randles } kind = Randles;
    double rs = 100;     // ohm: series (solution) resistance
    double rct = 1000;   // ohm: charge-transfer resistance (Randles)
    double cdl = 1e-6;   // F: double layer (Randles) or the series capacitor (RC)
    double sigma = 0;    // ohm s^-1/2: Warburg coefficient (0: none)
};

// A dummy cell built of ideal parts. Its DC path: the resistors in series when nothing
// blocks it (Randles without a Warburg term), else no DC current at all.
class CellCircuit : public CellModel {
public:
    explicit CellCircuit(CircuitOptions o) : m_o(o) {}
    std::complex<double> Impedance(double f) const;
    // DC resistance (ohm), 0 when the circuit passes no DC current.
    double DcOhms() const;
    const CircuitOptions& Options() const { return m_o; }
    double ChannelVolts(const InstrumentState& state, int channel, double t) const override;

private:
    CircuitOptions m_o;
};

// The cell's impedance (ohm) at f (Hz) with the working electrode at eDc: the model's own,
// or an open cell (1e12 ohm) when the instrument has no cell or the cell is off.
std::complex<double> CellImpedanceAt(const InstrumentState& state, double f, double eDc);
// The cell's DC current (A, anodic) at eDc.
double CellDcCurrent(const InstrumentState& state, double eDc);

// The internal 1 kohm reference that the galvanostatic calibration measures before the cell
// is switched on.
constexpr double kInternalReferenceOhms = 1000.0;
