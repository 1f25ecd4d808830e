#pragma once
// The cell's steady sinusoidal response that the impedance commands sample: the excitation
// E(t) = Edc + Re{a e^(i w t)} on the working electrode, the current Idc + Re{a / Z e^(i w t)}
// through it, and the two converter channels as the instrument's front end makes them:
// channel 1 the current output (or the potential after command 48), channel 2 the potential
// less the second converter's null, times the gain of command 123. Both are clipped at the
// converter's ends.
#include <complex>
#include <cstdint>
#include <functional>
#include <vector>

struct InstrumentState;
struct CommandFrame;

// The generator words (w[0..6]: divider-2 reload, divider-2 on, prescaler, phase increment
// low and high, amplitude code, full-range flag) as a frequency (Hz) and a peak (V).
struct GeneratorSetting {
    double frequency = 0;
    double peak = 0;
};
GeneratorSetting DecodeGeneratorWords(const CommandFrame& f, int first = 0);

class ImpedanceSignal {
public:
    // amplitude: the complex amplitude (V) of the AC excitation at f (Hz).
    ImpedanceSignal(const InstrumentState& st, double f, std::complex<double> amplitude);
    double Frequency() const { return m_f; }
    // The potential (V) applied at time t.
    double Potential(double t) const;
    // Converter codes of channel 1 and channel 2 at time t.
    uint16_t Code1(double t) const;
    uint16_t Code2(double t) const;

private:
    const InstrumentState& m_st;
    double m_f, m_w, m_eDc, m_iDc, m_null;
    int m_gain2;
    std::complex<double> m_a, m_i;
};

// The steady periodic response y(j), j = 0 .. P - 1, of a linear transfer h(f) to an excitation
// x(j) of one period of P table points at f0 Hz: each harmonic m of x (the DC part left out)
// multiplied by h(m f0). Harmonics below a millionth of the largest are dropped (the table's
// rounding); the transform of a table is kept, so a table played again costs only the sum.
std::vector<double> PeriodicResponse(const std::vector<double>& x, double f0,
                                     const std::function<std::complex<double>(double)>& h);

// A waveform-memory period as played: P words from address, each -(word - 32768) x scale
// (sign -1) or +(word - 32768) x scale (sign +1); an empty memory plays nothing.
std::vector<double> PlayedTable(const InstrumentState& st, int address, int period, double scale,
                                int sign);
