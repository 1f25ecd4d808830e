/*
 * Computes the codes both converter channels read while a sine is applied to the cell. The
 * constructor works out the operating point from the instrument's state: DC potential and current,
 * the current phasor, and the second channel's null and gain. Code1 and Code2 then evaluate the
 * sines at a time t and scale them to codes.
 */
#include "ImpedanceSignal.h"

#include "CellImpedance.h"
#include "CellResistor.h"
#include "CommandRegistry.h"
#include "InstrumentState.h"
#include "SecondElectrode.h"

#include <cmath>

namespace {

// A command not yet received, or one with too few words, reads as 0.
uint16_t LastWord(const InstrumentState& s, uint16_t code, size_t i)
{
    const auto it = s.lastWords.find(code);
    return (it == s.lastWords.end() || it->second.size() <= i) ? 0 : it->second[i];
}

} // namespace

// The frequency is clock * k / 2^28. Divider word 206 switched on with prescaler 1 gives a clock
// of 5e7 / 50 = 1 MHz, and k = 268435 then about 1000 Hz.
GeneratorSetting DecodeGeneratorWords(const CommandFrame& f, int first)
{
    const double divider2 = f.Word(first), on = f.Word(first + 1);
    const double prescaler = std::max<int>(1, f.Word(first + 2));
    double clock = 5e7 / prescaler;
    // Divider words from 256 up are left out, so the denominator stays at 1 or more.
    if (on != 0 && divider2 < 256) clock /= (256 - divider2);
    const double k = f.Word(first + 3) + 16384.0 * f.Word(first + 4);
    GeneratorSetting g;
    g.frequency = clock * k / 268435456.0;
    // A word of 4095 gives a peak of 1 when the last word is set and 0.1 when it is 0.
    g.peak = f.Word(first + 5) / (f.Word(first + 6) ? 4095.0 : 40950.0);
    return g;
}

ImpedanceSignal::ImpedanceSignal(const InstrumentState& st, double f, std::complex<double> amplitude)
    : m_st(st), m_f(f), m_w(2 * 3.14159265358979323846 * f), m_a(amplitude)
{
    // Comes first because the DC current and the impedance are both taken at this potential.
    m_eDc = AppliedPotential(st);
    m_iDc = CellDcCurrent(st, m_eDc);
    m_i = amplitude / CellImpedanceAt(st, f, m_eDc);
    m_null = LastWord(st, 5, 1) == 1 ? SecondElectrodeDacPotential(st) : 0.0;
    // Each low bit set adds a decade, so Code2 multiplies by 1, 10, 100 or 1000.
    m_gain2 = (LastWord(st, 123, 0) & 1) + (LastWord(st, 123, 1) & 1) + (LastWord(st, 123, 2) & 1);
}

double ImpedanceSignal::Potential(double t) const
{
    return m_eDc + std::real(m_a * std::exp(std::complex<double>(0, m_w * t)));
}

uint16_t ImpedanceSignal::Code1(double t) const
{
    // In this case channel 1 follows the negated potential and the cell current plays no part.
    if (m_st.Later(48, 47)) return m_st.CodeOfVolts(0, Channel1Volts(m_st, -Potential(t)));
    const double amps = m_iDc + std::real(m_i * std::exp(std::complex<double>(0, m_w * t)));
    return m_st.CodeOfVolts(0, CurrentOutputVolts(m_st, amps));
}

// With m_gain2 = 2 and a potential 0.01 V above the null, the input to the conversion is -1 V.
uint16_t ImpedanceSignal::Code2(double t) const
{
    // The potential input reads minus the potential, less the null the second converter holds.
    return m_st.CodeOfVolts(10, -std::pow(10.0, m_gain2) * (Potential(t) - m_null));
}
