// Differential normal pulse voltammetry (command 72, 37 words): every period rests at level
// word 1 for timer row 0, then holds the first pulse (level word 2 plus one more step words'
// increment each period) for rows 1 and 3 and the second pulse (level word 3 plus the same
// increment) for rows 2 and 3; each pulse is sampled over its last row 3, and the two sums
// (sample mode 3: 24-bit, 4: 32-bit, 5: 40-bit, of the averaging words' conversions) go out
// at the end of the period, the first pulse's first. Until the host's abort byte.
#include "CommandRegistry.h"
#include "InstrumentSession.h"
#include "InstrumentStream.h"
#include "PauseClock.h"
#include "ReadingFormat.h"
#include "cells/CellResistor.h"
#include "link/InstrumentProtocol.h"
#include "step/CmdStepFunctionsTable.h"
#include "sweep/SweepPlan.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

using namespace vnk::protocol;

namespace {

class DnpvStream : public PausableStream {
public:
    DnpvStream(const InstrumentState& st, const CommandFrame& f) : m_cell(st)
    {
        const double eStep = ScanStepVolts(st);
        // The bias converter of the last command 4 carries the shift.
        const auto bias = st.lastWords.find(4);
        const double b =
            bias != st.lastWords.end() && !bias->second.empty()
                ? (bias->second[0] - 32768.0) * kDacFullScaleVolts * kDacOutputGain / 32767.0
                : 0.0;
        auto level = [&](size_t i) { return (f.Word(i) - 32768.0) * eStep + b; };
        m_base = level(0);
        m_pulse1 = level(1);
        m_pulse2 = level(2);
        const int32_t stepValue = int32_t(f.Word(3) | (uint32_t(f.Word(4)) << 16));
        m_increment = stepValue / 65536.0 * eStep;
        m_mode = f.Word(5);
        for (int r = 0; r < 4; ++r)
            m_row[r] = TimerInterval(f.Word(size_t(8 + 4 * r)), f.Word(size_t(9 + 4 * r)),
                                     f.Long(size_t(10 + 4 * r)));
        m_count = std::max<uint64_t>(1, uint64_t(f.Word(25)) * 65536 + f.Word(24));
        m_period = std::max(m_row[0] + m_row[1] + m_row[2] + 2 * m_row[3], 1e-6);
        m_cell.Start(m_base);
    }

    const char* Name() const override { return "dnpv"; }

    bool StepAt(InstrumentSession& s, double t) override
    {
        const double due = std::floor(t / m_period);
        while (double(m_done) < due) Period(s);
        return true;
    }

private:
    // The current at the end of a pulse held at e for the time before its sampling and the
    // sampling itself.
    double Pulse(double e, double before)
    {
        m_cell.Jump(e);
        m_cell.Advance(e, before);
        return m_cell.Advance(e, m_row[3]);
    }

    void Period(InstrumentSession& s)
    {
        const InstrumentState& st = s.State();
        ++m_done;
        const double shift = double(m_done) * m_increment;
        m_cell.Jump(m_base);
        m_cell.Advance(m_base, m_row[0]);
        const double a = Pulse(m_pulse1 + shift, m_row[1]);
        const double b = Pulse(m_pulse2 + shift, m_row[2]);
        const int bytes = m_mode == 3 ? 3 : m_mode == 5 ? 5 : 4;
        SendSum(s, st.CodeOfVolts(0, CurrentOutputVolts(st, a)), m_count, bytes);
        SendSum(s, st.CodeOfVolts(0, CurrentOutputVolts(st, b)), m_count, bytes);
    }

    HeldCell m_cell;
    double m_base = 0, m_pulse1 = 0, m_pulse2 = 0, m_increment = 0;
    double m_row[4] = {};
    double m_period = 1;
    uint64_t m_count = 1, m_done = 0;
    int m_mode = 3;
};

// clang-format off
const CommandRegistrar kDnpv(kCmdStartDnpv, 37, "differential normal pulse",
    [](InstrumentSession& s, const CommandFrame& f) {
        s.StartStream(std::make_unique<DnpvStream>(s.State(), f));
    });
// clang-format on

} // namespace
