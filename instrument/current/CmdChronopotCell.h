#pragma once
// The galvanostat side that the current-controlled streams share (chronopotentiometry and
// potentiometric stripping, multi-current steps, the current ramp): the current a control
// word asks for, the cell driven by a current or held at a potential, and the potential
// input's reading with the gain stages of command 8.
//
// Sign: a control voltage V (a scan-converter word, (w - 32768) x step) on range code c asks
// for the cathodic current +V x 10^-c; the potential input reads -G x E.
#include "timebase/TimedStream.h"

#include <cstdint>
#include <memory>

class CellRedox;
class CellResistor;
struct InstrumentState;

// The byte a current-controlled run sends after its last reading (chronopotentiometry's last
// segment, stripping's end potential reached).
constexpr uint8_t kCurrentRunEndCode = 99;

// The reading stream of a current-controlled start block (37 words from `block` in the
// frame): the timer at words 10 to 13; sample modes 1 and 2 (11, 16 with two inputs) a 16-bit
// code, 3 (13, 18) a 24-bit and 4 (14, 19) a 32-bit sum of word23 x 65536 + word22
// conversions; no reading count.
TimedPlan PlanCurrentControlled(const CommandFrame& f, size_t block = 0);
// Volts of a control word on the scan converter's scale (command 74's range).
double ControlVolts(const InstrumentState& st, uint16_t word);
// The anodic current (A) of a control word on range code `code`.
double ControlAnodicAmps(const InstrumentState& st, uint16_t word, int code);
// Gain of the potential input: 10 per x10 stage set by command 8.
double PotentialGain(const InstrumentState& st);
// Channel 1's converter code for the electrode at potential e (V).
uint16_t PotentialCode(const InstrumentState& st, double e);

// The cell under current or potential control: the redox couple, a resistor to the cell's
// open-circuit source, or (no model) a 10 kOhm resistor at 0 V.
class GalvanostatCell {
public:
    explicit GalvanostatCell(const InstrumentState& st);
    // Drives the anodic current for dt seconds; the electrode potential.
    double DriveCurrent(double anodicAmps, double dt);
    // Holds the electrode at e for dt seconds; the anodic current.
    double HoldPotential(double e, double dt);
    double Potential() const { return m_e; }

private:
    std::shared_ptr<CellRedox> m_redox;
    double m_ohms = 10000, m_openCircuit = 0;
    double m_e = 0;
};
