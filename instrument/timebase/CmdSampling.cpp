// Command 99 in its sampling-scheme form (word 13, the acquisition mode, 2): the sine
// generator runs with the first seven words on the cell's applied potential, and the
// instrument samples channel 1 at its own sample clock, word 10 (256 minus the reload in
// 10 ns units, sent as 16 bits), sending each point as a 24-bit sum of word-14 (256)
// readings of the same value. It stops after word 8 points (0 stands for 65536) or at the
// host's abort byte.
//
// Generator words, as the instrument receives them: divider-2 reload, divider-2 on,
// prescaler, phase increment low (14 bits) and high, amplitude code, full-range flag. The
// clock is 50 MHz / prescaler, or / (256 - reload) more with the second divider on; the
// frequency clock x k / 2^28; the peak amplitude code / 4095 V, or / 40950 V when the
// full-range flag is 0.
//
// The cell: the redox couple driven through its diffusion, a resistor cell by Ohm's law (its
// open-circuit potential subtracted); channel 1 reads the current output, or minus the
// potential once command 48 came after 47.
#include "CommandRegistry.h"
#include "InstrumentSession.h"
#include "InstrumentStream.h"
#include "PhysicalConstants.h"
#include "ReadingFormat.h"
#include "cells/CellRedox.h"
#include "cells/CellResistor.h"
#include "link/InstrumentProtocol.h"

#include <cmath>
#include <memory>

// CmdImpRecords.cpp: command 99 in its impedance-record form; false for the sampling form.
bool ImpedanceRecord99(InstrumentSession& s, const CommandFrame& f);

namespace {

struct Generator {
    double frequency = 0; // Hz
    double peak = 0;      // V
};

Generator DecodeGenerator(const CommandFrame& f)
{
    const double divider2 = f.Word(0), on = f.Word(1), prescaler = std::max<int>(1, f.Word(2));
    double clock = 5e7 / prescaler;
    if (on != 0 && divider2 < 256) clock /= (256 - divider2);
    const double k = f.Word(3) + 16384.0 * f.Word(4);
    Generator g;
    g.frequency = clock * k / 268435456.0;
    g.peak = f.Word(5) / (f.Word(6) ? 4095.0 : 40950.0);
    return g;
}

class SamplingStream : public InstrumentStream {
public:
    SamplingStream(InstrumentState& st, const CommandFrame& f) : m_generator(DecodeGenerator(f))
    {
        m_points = f.Word(7) ? f.Word(7) : 65536;
        const int reload = int16_t(f.Word(9));
        m_interval = std::max(1, 256 - reload) / 1e8;
        m_readings = std::max<int>(1, f.Word(13));
        m_dc = AppliedPotential(st);
        StartCellAt(st, m_dc);
    }
    const char* Name() const override { return "sampling"; }

    bool Step(InstrumentSession& s, double clockS) override
    {
        InstrumentState& st = s.State();
        const double pi = phys::kPi;
        while (m_sent < m_points && m_sent * m_interval <= clockS && !s.SliceSpent()) {
            const double t = m_sent * m_interval;
            const double e = m_dc + m_generator.peak * std::sin(2 * pi * m_generator.frequency * t);
            double volts = 0;
            if (st.Later(48, 47)) {
                volts = Channel1Volts(st, -e);
            } else {
                volts = CurrentOutputVolts(st, CellCurrent(st, e, m_sent ? m_interval : 0));
            }
            SendSum(s, st.CodeOfVolts(0, volts), uint64_t(m_readings), 3);
            ++m_sent;
        }
        return m_sent < m_points;
    }

private:
    Generator m_generator;
    uint32_t m_points = 0, m_sent = 0;
    double m_interval = 1e-5;
    int m_readings = 256;
    double m_dc = 0;
};

// clang-format off
const CommandRegistrar kSamplingScheme(kCmdSamplingScheme, 17, "sampling scheme",
    [](InstrumentSession& s, const CommandFrame& f) {
        if (ImpedanceRecord99(s, f)) return; // acquisition mode 0 or 1: an impedance record
        s.StartStream(std::make_unique<SamplingStream>(s.State(), f));
    });
// clang-format on

} // namespace
