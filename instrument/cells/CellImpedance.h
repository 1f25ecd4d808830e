#pragma once
// Small-signal impedance of the cell behind the converters, for the impedance commands: the
// circuit cells (series RC, Randles: Rs + (Cdl || (Rct + Warburg))), a resistor cell, and the
// redox couple's own impedance at its DC potential (uncompensated resistance, double layer,
// the charge transfer of its kinetics, semi-infinite diffusion of both forms).
// Z follows the electrochemical convention: a capacitive cell has a negative imaginary part.
#include "CellModel.h"

#include <complex>

struct InstrumentState;

struct CircuitOptions {
    enum Kind { SeriesRC, Randles } kind = Randles;
    double rs = 100;   // ohm: series (solution) resistance
    double rct = 1000; // ohm: charge-transfer resistance (Randles)
    double cdl = 1e-6; // F: double layer (Randles) or the series capacitor (RC)
    double sigma = 0;  // ohm s^-1/2: Warburg coefficient (0: none)
};

// A dummy cell built of ideal parts. Its DC path: the resistors in series when nothing
// blocks it (Randles without a Warburg term), else no DC current at all.
class CellCircuit : public CellModel {
public:
    explicit CellCircuit(CircuitOptions o) : m_o(o) {}
    std::complex<double> Impedance(double f) const;
    // DC resistance (ohm), 0 when the circuit passes no DC current.
    double DcOhms() const override;
    std::complex<double> Impedance(const InstrumentState&, double f, double) const override
    {
        return Impedance(f);
    }
    StepLoad Load() const override { return {m_o.rs, m_o.cdl}; }
    const CircuitOptions& Options() const { return m_o; }
    double ChannelVolts(const InstrumentState& state, int channel, double t) const override;
    // A step or sweep charges the capacitor through Rs (with Rct beside it in the Randles
    // circuit): solved exactly for a potential held or moved linearly, so a step reads
    // (dE / Rs) exp(-t / (Rs Cdl)) on the series RC. A Warburg term is left to the small
    // signal: the capacitor's branch then passes no DC current.
    void Reset(double e) override;
    double Advance(double e, double dt) override;
    double MeanCurrent() const override { return m_mean; }

protected:
    void Hold(double e, double dt) override;

private:
    double DcCurrent(double e) const;
    // The resistance beside the capacitor (0: none, it blocks DC).
    double ParallelOhms() const;
    CircuitOptions m_o;
    double m_e = 0;    // the working electrode's potential now
    double m_vc = 0;   // the capacitor's voltage
    double m_last = 0; // the current at the end of the last move (A, anodic)
    double m_mean = 0; // its mean over the last move
};

// The cell's impedance (ohm) at f (Hz) with the working electrode at eDc: the model's own,
// or an open cell (1e12 ohm) when the instrument has no cell or the cell is off.
std::complex<double> CellImpedanceAt(const InstrumentState& state, double f, double eDc);
// The cell's DC current (A, anodic) at eDc.
double CellDcCurrent(const InstrumentState& state, double eDc);

// The internal 1 kohm reference that the galvanostatic calibration measures before the cell
// is switched on.
constexpr double kInternalReferenceOhms = 1000.0;
