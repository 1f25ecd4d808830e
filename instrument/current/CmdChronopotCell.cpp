/*
 * Decodes the start block and control words of current-controlled runs and models the cell they
 * drive. A stream gives the current to DriveCurrent and sends the potential it returns through
 * PotentialCode.
 */
#include "CmdChronopotCell.h"

#include "CommandRegistry.h"
#include "InstrumentState.h"
#include "cells/CellRedox.h"
#include "cells/CellResistor.h"

#include <cmath>

TimedPlan PlanCurrentControlled(const CommandFrame& f, size_t block)
{
    // Takes word numbers counted from 1, while f.Word counts from 0: w(10) is f.Word(block + 9).
    auto w = [&](size_t n) { return f.Word(block + n - 1); };
    TimedPlan p;
    p.interval = TimerSeconds(w(10), w(11), f.Long(block + 11));
    const uint64_t count = uint64_t(w(23)) * 65536 + w(22);
    // clang-format off
    switch (w(20)) {
    case 3: case 13: case 18: p.encoding = {3, count}; break;
    case 4: case 14: case 19: p.encoding = {4, count}; break;
    default: p.encoding = {2, 1}; break;
    }
    // clang-format on
    return p;
}

double ControlVolts(const InstrumentState& st, uint16_t word)
{
    const double step = ScanStepVolts(st);
    return (word - 32768.0) * step;
}

double ControlAnodicAmps(const InstrumentState& st, uint16_t word, int code)
{
    // With a 1 mV step, word 32868 on code 3 is 0.1 V and gives -1e-4 A.
    return -ControlVolts(st, word) * std::pow(10.0, -code);
}

double PotentialGain(const InstrumentState& st)
{
    const int stages =
        (LastWord(st, 8, 0, 0) & 1) + (LastWord(st, 8, 1, 0) & 1) + (LastWord(st, 8, 2, 0) & 1);
    return std::pow(10.0, stages);
}

uint16_t PotentialCode(const InstrumentState& st, double e)
{
    return st.CodeOfVolts(0, -PotentialGain(st) * e);
}

GalvanostatCell::GalvanostatCell(const InstrumentState& st)
{
    m_redox = CoupleOf(st);
    // The couple takes precedence over the resistor. A cell model without a positive DC resistance
    // leaves the member defaults, so HoldPotential never divides by zero.
    if (m_redox) {
        m_e = m_redox->Potential(); // where the cell was left, held or at open circuit
    } else if (st.cell && st.cell->DcOhms() > 0) {
        m_ohms = st.cell->DcOhms();
        m_openCircuit = m_e = st.cell->RestPotential();
    }
}

double GalvanostatCell::DriveCurrent(double anodicAmps, double dt)
{
    if (m_redox) return m_e = m_redox->AdvanceCurrent(anodicAmps, dt);
    // The resistor keeps no charge, so dt has no effect here.
    return m_e = m_openCircuit + anodicAmps * m_ohms;
}

double GalvanostatCell::HoldPotential(double e, double dt)
{
    m_e = e;
    if (m_redox) return m_redox->Advance(e, dt);
    return (e - m_openCircuit) / m_ohms;
}
