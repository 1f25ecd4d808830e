#pragma once
// The electrochemistry behind the emulated instrument: a pure function of the applied
// settings and the time, so it can be tested without a pseudo-terminal. Techniques ask it
// for the channel voltages they convert; the default instrument has none (0 V inputs).
//
// The cell switch: with the cell on (command 2 or 36, or relay 93 at 1 with relay 91 or 94
// closing the loop after it, service/CmdCellRelays.cpp) the working-electrode lead goes to
// the cell model; with it off (1, 37 or 93 at 0, and none of those since) the
// instrument connects its internal dummy cell, a 1 kOhm resistor from the working-electrode
// output to ground, and the cell model is left at open circuit (it is not driven, its
// potential inputs read its rest).
#include <complex>
#include <cstdint>
#include <memory>

struct InstrumentState;
class CellRedox;

// The internal dummy cell of the cell-off state.
constexpr double kDummyCellOhms = 1000.0;
// The impedance of a cell that is not there (no model, the cell off, or no small-signal path).
constexpr double kOpenCellOhms = 1e12;

// What a potential step meets first: the resistance in series with the cell and the
// capacitance behind it that the step charges (0 F: none, the current settles at once).
struct StepLoad {
    double ohms = 0; // 0: nothing connected
    double farads = 0;
};

class CellModel {
public:
    virtual ~CellModel() = default;
    // Voltage (V, after the instrument's gain stages) on a converter channel at the
    // instrument-clock time t (s).
    virtual double ChannelVolts(const InstrumentState& state, int channel, double t) const = 0;
    // Brings the cell back to rest with the working electrode at e (V).
    virtual void Reset(double e) = 0;
    // Moves the working electrode linearly from where it is to e over dt seconds; the
    // anodic current (A) at the end. A move faster than the potentiostat's rise (dt 0 among
    // them) is a step to e at the start of dt.
    virtual double Advance(double e, double dt) = 0;
    // The same move as one unit of a potential sweep, which the model resolves finely
    // enough that the sweep's peaks do not depend on the scan rate.
    virtual double SweepTo(double e, double dt) { return Advance(e, dt); }
    // The mean anodic current over the last Advance: what a converter summing through it
    // reads.
    virtual double MeanCurrent() const = 0;

    // The potential the cell rests at with no current (V): 0 for a cell without a source.
    virtual double RestPotential() const { return 0; }
    // The potential of the electrode at open circuit now (V): where what the cell was given
    // left it; the rest potential for a cell without a memory.
    virtual double OpenCircuitPotential() const { return RestPotential(); }
    // The resistance (ohm) of the cell's DC path; 0 when it passes no steady current.
    virtual double DcOhms() const { return 0; }
    // The steady anodic current (A) with the working electrode at e, on which the small
    // signal rides: through the DC path (DcCurrentOf below) unless the cell says otherwise.
    virtual double SteadyAmps(const InstrumentState& state, double e) const;
    // The small-signal impedance (ohm) at f (Hz) with the working electrode at eDc.
    virtual std::complex<double> Impedance(const InstrumentState&, double /*f*/,
                                           double /*eDc*/) const
    {
        return kOpenCellOhms;
    }
    virtual StepLoad Load() const { return {}; }
    // The redox couple of the cell, for the techniques that drive its surface themselves
    // (current control, a second electrode, an adsorbed layer); null for a cell without one.
    virtual CellRedox* Couple() { return nullptr; }
    const CellRedox* Couple() const { return const_cast<CellModel*>(this)->Couple(); }

    // The cell goes on between streams as it does during them: brings it up to the
    // instrument clock `now` (s), the time since the last call that no move of a stream took
    // passing with the working electrode held at e (the cell on) or at open circuit (off).
    void KeepUp(bool on, double e, double now);
    // The solution at the electrode is renewed (stirred): the cell back to its rest.
    virtual void Renew() {}
    // A stream that leaves the cell at open circuit takes dt of it there as it goes.
    void LeaveOpen(double dt) { Disconnected(dt); }

protected:
    // The cell held at e for dt between streams, stepped there first; a cell without a memory
    // of what it was given has nothing to do.
    virtual void Hold(double /*e*/, double /*dt*/) {}
    // The cell left at open circuit for dt (counted as Driven, when it does anything).
    virtual void Disconnected(double /*dt*/) {}
    // Each move (Advance, SweepTo, current control) adds its time here, so KeepUp knows what
    // the streams took.
    void Driven(double dt) { m_driven += dt; }

private:
    double m_keptAt = 0, m_drivenAtKeep = 0, m_driven = 0;
};

// The current on the working-electrode lead as a stream reads it.
struct LeadCurrent {
    double end = 0;  // anodic current (A) at the end of the move
    double mean = 0; // its mean over the move
};

// The working electrode moved linearly from `from` to e over dt seconds (as a sweep unit
// when `sweep`) with the cell switch as the host set it: the cell model's current when on,
// the internal dummy's when off; no cell model reads 0 A either way.
LeadCurrent DriveCell(const InstrumentState& state, double from, double e, double dt,
                      bool sweep = false);
// The same for a stream that only needs the end value.
double CellCurrent(const InstrumentState& state, double e, double dt);
// A stream takes the cell as it finds it (KeepUp brought it up to the stream's start): with
// the cell on, the potentiostat steps the working electrode to the stream's first potential e.
void StartCellAt(const InstrumentState& state, double e);
// The steady current (A, anodic) of a cell's DC path at e: from its rest potential through
// its DC resistance, none without a DC path.
inline double DcCurrentOf(const CellModel& cell, double e)
{
    const double r = cell.DcOhms();
    return r > 0 ? (e - cell.RestPotential()) / r : 0.0;
}
// The potential the instrument's cell rests at with no current (0 V without a model).
double RestPotentialOf(const InstrumentState& state);
// The potential of the instrument's cell at open circuit now (CellModel::OpenCircuitPotential).
double OpenCircuitOf(const InstrumentState& state);
// The redox couple of the instrument's cell model, or null (no model, or one without a couple).
std::shared_ptr<CellRedox> CoupleOf(const InstrumentState& state);
