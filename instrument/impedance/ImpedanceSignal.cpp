#include "ImpedanceSignal.h"
#include "PhysicalConstants.h"

#include "CommandRegistry.h"
#include "InstrumentState.h"
#include "cells/CellImpedance.h"
#include "cells/CellResistor.h"
#include "cells/SecondElectrode.h"

#include <algorithm>
#include <cmath>

GeneratorSetting DecodeGeneratorWords(const CommandFrame& f, int first)
{
    const double divider2 = f.Word(first), on = f.Word(first + 1);
    const double prescaler = std::max<int>(1, f.Word(first + 2));
    double clock = 5e7 / prescaler;
    if (on != 0 && divider2 < 256) clock /= (256 - divider2);
    const double k = f.Word(first + 3) + 16384.0 * f.Word(first + 4);
    GeneratorSetting g;
    g.frequency = clock * k / 268435456.0;
    g.peak = f.Word(first + 5) / (f.Word(first + 6) ? 4095.0 : 40950.0);
    return g;
}

ImpedanceSignal::ImpedanceSignal(const InstrumentState& st, double f,
                                 std::complex<double> amplitude)
    : m_st(st), m_f(f), m_w(2 * phys::kPi * f), m_a(amplitude)
{
    m_eDc = AppliedPotential(st);
    m_iDc = CellDcCurrent(st, m_eDc);
    m_i = amplitude / CellImpedanceAt(st, f, m_eDc);
    m_null = LastWord(st, 5, 1) == 1 ? SecondElectrodeDacPotential(st) : 0.0;
    m_gain2 = (LastWord(st, 123, 0) & 1) + (LastWord(st, 123, 1) & 1) + (LastWord(st, 123, 2) & 1);
}

double ImpedanceSignal::Potential(double t) const
{
    return m_eDc + std::real(m_a * std::exp(std::complex<double>(0, m_w * t)));
}

uint16_t ImpedanceSignal::Code1(double t) const
{
    if (m_st.Later(48, 47)) return m_st.CodeOfVolts(0, Channel1Volts(m_st, -Potential(t)));
    const double amps = m_iDc + std::real(m_i * std::exp(std::complex<double>(0, m_w * t)));
    return m_st.CodeOfVolts(0, CurrentOutputVolts(m_st, amps));
}

uint16_t ImpedanceSignal::Code2(double t) const
{
    // The potential input reads minus the potential, less the null the second converter holds.
    return m_st.CodeOfVolts(10, -std::pow(10.0, m_gain2) * (Potential(t) - m_null));
}

namespace {

struct Harmonic {
    int m;
    std::complex<double> a; // x(j) holds Re{a e^(2 pi i m j / P)}
};

// The last few tables' harmonics.
struct SpectrumCache {
    std::vector<double> x;
    std::vector<Harmonic> harmonics;
};

const std::vector<Harmonic>& HarmonicsOf(const std::vector<double>& x)
{
    static std::vector<SpectrumCache> cache;
    for (const SpectrumCache& c : cache)
        if (c.x == x) return c.harmonics;
    const size_t p = x.size();
    std::vector<Harmonic> all;
    double largest = 0;
    const double pi = phys::kPi;
    for (size_t m = 1; m <= p / 2; ++m) {
        const std::complex<double> w = std::polar(1.0, -2 * pi * double(m) / double(p));
        std::complex<double> z = 1, sum = 0;
        for (size_t j = 0; j < p; ++j) {
            sum += x[j] * z;
            z *= w;
            if ((j & 255) == 255) z /= std::abs(z); // hold the rotation on the unit circle
        }
        sum *= (m == p - m ? 1.0 : 2.0) / double(p);
        largest = std::max(largest, std::abs(sum));
        all.push_back({int(m), sum});
    }
    SpectrumCache c;
    c.x = x;
    for (const Harmonic& h : all)
        if (std::abs(h.a) > 1e-6 * largest) c.harmonics.push_back(h);
    if (cache.size() >= 4) cache.erase(cache.begin());
    cache.push_back(std::move(c));
    return cache.back().harmonics;
}

} // namespace

std::vector<double> PeriodicResponse(const std::vector<double>& x, double f0,
                                     const std::function<std::complex<double>(double)>& h)
{
    std::vector<double> y(x.size(), 0.0);
    if (x.empty()) return y;
    const double pi = phys::kPi;
    const double p = double(x.size());
    for (const Harmonic& k : HarmonicsOf(x)) {
        const std::complex<double> a = k.a * h(k.m * f0);
        for (size_t j = 0; j < y.size(); ++j)
            y[j] += std::real(a * std::polar(1.0, 2 * pi * k.m * double(j) / p));
    }
    return y;
}

std::vector<double> PlayedTable(const InstrumentState& st, int address, int period, double scale,
                                int sign)
{
    std::vector<double> x(size_t(std::max(period, 0)), 0.0);
    if (st.waveform.size() != 65536) return x;
    for (size_t j = 0; j < x.size(); ++j)
        x[j] = sign * (st.waveform[(size_t(address) + j) & 0xFFFF] - 32768.0) * scale;
    return x;
}
