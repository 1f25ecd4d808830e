// Differential (69), double differential (70) and triple (71) pulse amperometry: the start
// command and its 56-word pulse block. The instrument repeats a cycle of potential steps
// (the block's level words, each held for its timer row; the sampled pulses for three times
// their row, since the row carries a third of the pulse) until the host's abort byte, pausing
// on 19 and resuming on 17. Over the last third of each sampled pulse it sums the block's
// count of conversions of the cell current and sends the sums once per cycle as 40-bit
// values:
//   69: pulse 1, pulse 2; with electrode 2 (word 8 = 1 constant, 2 following) electrode 1
//       pulse 1, electrode 2 pulse 1, electrode 1 pulse 2, electrode 2 pulse 2;
//   70: the four pulses in order;
//   71: the third step; with electrode 2 (word 8 = 1) channel 2 first, then channel 1. A
//       nonzero increment (level words 4 and 5, 16.16 converter steps) moves the third
//       potential by one increment before each cycle's reading.
// A cleaning step held at open circuit (word 7, and word 8 for the second one of 70) lets
// the couple relax to its bulk state. On the dummy cells the current is the resistor's. A
// cycle of no time is refused: no stream starts.
#include "CommandRegistry.h"
#include "InstrumentSession.h"
#include "InstrumentStream.h"
#include "PauseClock.h"
#include "ReadingFormat.h"
#include "cells/CellRedox.h"
#include "cells/CellResistor.h"
#include "cells/SecondElectrode.h"
#include "link/InstrumentProtocol.h"
#include "sweep/SweepPlan.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

using namespace vnk::protocol;

namespace {

// Substeps of the cell model per third of a phase.
constexpr int kPulseSubsteps = 6;

struct Phase {
    uint16_t level = 32768; // scan-converter word
    double seconds = 0;
    bool timed = true;     // its timer words were set (all three zero: a phase of no time)
    bool open = false;     // held at open circuit
    uint64_t count = 0;    // conversions summed over the last third; 0: not sampled
    bool stepping = false; // moves by the increment each cycle
};

struct PulsePlan {
    std::vector<Phase> phases;
    int word8 = 0;
    int32_t increment = 0; // 16.16 converter steps per cycle
    int technique = 69;
};

double RowSeconds(const CommandFrame& f, int row)
{
    const size_t at = 9 + 4 * size_t(row);
    return TimerInterval(f.Word(at), f.Word(at + 1), f.Long(at + 2));
}

// A host asks for a phase of no time with a timer it never loaded: reload, mode and divider
// all zero (the reload of 0 counts wraps to 0).
bool RowTimed(const CommandFrame& f, int row)
{
    const size_t at = 9 + 4 * size_t(row);
    return f.Word(at) != 0 || f.Word(at + 1) != 0 || f.Long(at + 2) != 0;
}

uint64_t Count(const CommandFrame& f, int pulseWord) { return f.Long(33 + size_t(pulseWord)); }

PulsePlan PlanPulseCycle(const CommandFrame& f, int technique)
{
    PulsePlan p;
    p.technique = technique;
    p.word8 = f.Word(7);
    auto cleaning = [&](int level, int row, bool present, bool open) {
        if (present)
            p.phases.push_back(
                {f.Word(size_t(level)), RowSeconds(f, row), RowTimed(f, row), open, 0, false});
    };
    auto pulse = [&](int level, int row, int pulseWord) {
        p.phases.push_back({f.Word(size_t(level)), 3 * RowSeconds(f, row), RowTimed(f, row), false,
                            Count(f, pulseWord), false});
    };
    switch (technique) {
    case 69:
        cleaning(0, 0, f.Word(33) != 0, f.Word(6) != 0);
        pulse(1, 1, 2);
        pulse(2, 2, 4);
        break;
    case 70:
        cleaning(0, 0, f.Word(33) != 0, f.Word(6) != 0);
        pulse(1, 1, 2);
        pulse(2, 2, 4);
        cleaning(3, 3, f.Word(39) != 0, f.Word(7) != 0);
        pulse(4, 4, 8);
        pulse(5, 5, 10);
        break;
    default: // 71
        cleaning(0, 0, f.Word(33) != 0, f.Word(6) != 0);
        cleaning(1, 1, f.Word(35) != 0, false);
        pulse(2, 2, 4);
        p.phases.back().stepping = true;
        p.increment = int32_t(uint32_t(f.Word(3)) | (uint32_t(f.Word(4)) << 16));
        break;
    }
    return p;
}

class PulseCycleStream : public PausableStream {
public:
    PulseCycleStream(InstrumentState& st, PulsePlan plan) : m_plan(std::move(plan))
    {
        for (const Phase& ph : m_plan.phases) m_cycle += ph.seconds;
        m_redox = CoupleOf(st);
        const double e0 = AppliedPotential(st);
        if (m_redox) {
            StartCellAt(st, e0);
            if (Dual()) m_second.emplace(m_redox->Options(), SecondElectrodePotential(st, e0));
        }
    }

    const char* Name() const override { return "pulse amperometry"; }

    bool StepAt(InstrumentSession& s, double t) override
    {
        if (!(m_cycle > 0)) return true;
        while ((m_done + 1) * m_cycle <= t) {
            Cycle(s);
            ++m_done;
        }
        return true;
    }

private:
    bool Dual() const { return m_plan.word8 != 0 && m_plan.technique != 70; }

    // The anodic currents of electrodes 1 and 2 after dt at potential e.
    void Advance(const InstrumentState& st, double e, double dt, bool open, double& i1, double& i2)
    {
        i1 = i2 = 0;
        if (open) {
            if (m_redox) m_redox->Rest(dt);
            return;
        }
        i1 = CellCurrent(st, e, dt);
        if (m_second)
            i2 = m_second->Advance(SecondElectrodePotential(st, e), dt, m_redox->LastFaradaic());
    }

    void Cycle(InstrumentSession& s)
    {
        const InstrumentState& st = s.State();
        struct Sum {
            uint16_t code1, code2;
            uint64_t count;
        };
        std::vector<Sum> sums;
        const double step = ScanWordPotential(st, 32769) - ScanWordPotential(st, 32768);
        for (const Phase& ph : m_plan.phases) {
            double e = ScanWordPotential(st, ph.level);
            if (ph.stepping) e += double(m_done + 1) * m_plan.increment / 65536.0 * step;
            const double dt = ph.seconds / 3 / kPulseSubsteps;
            double mean1 = 0, mean2 = 0;
            for (int k = 0; k < 3 * kPulseSubsteps; ++k) {
                double i1, i2;
                Advance(st, e, dt, ph.open, i1, i2);
                if (k >= 2 * kPulseSubsteps) {
                    mean1 += i1 / kPulseSubsteps;
                    mean2 += i2 / kPulseSubsteps;
                }
            }
            if (ph.count)
                sums.push_back({st.CodeOfVolts(0, CurrentOutputVolts(st, mean1)),
                                st.CodeOfVolts(2, SecondCurrentVolts(st, mean2)), ph.count});
        }
        for (const Sum& v : sums) {
            if (Dual() && m_plan.technique == 71) SendSum(s, v.code2, v.count, 5);
            SendSum(s, v.code1, v.count, 5);
            if (Dual() && m_plan.technique == 69) SendSum(s, v.code2, v.count, 5);
        }
    }

    PulsePlan m_plan;
    double m_cycle = 0;
    std::shared_ptr<CellRedox> m_redox;
    std::optional<SecondElectrode> m_second;
    uint64_t m_done = 0;
};

// A cycle whose every phase is of no time would send its readings without end, faster than
// any host can ask for them: the instrument starts no stream, as for a frame it does not
// know, and says so in its trace.
void StartPulse(InstrumentSession& s, const CommandFrame& f)
{
    PulsePlan plan = PlanPulseCycle(f, f.code);
    if (std::none_of(plan.phases.begin(), plan.phases.end(),
                     [](const Phase& ph) { return ph.timed; })) {
        s.Note("STREAM refused name=pulse-amperometry why=zero-length-cycle");
        return;
    }
    s.StartStream(std::make_unique<PulseCycleStream>(s.State(), std::move(plan)));
}

const CommandRegistrar kStartDpa(kCmdStartDpa, 56, "start dpa", StartPulse);
const CommandRegistrar kStartDdpa(kCmdStartDdpa, 56, "start ddpa", StartPulse);
const CommandRegistrar kStartTpa(kCmdStartTpa, 56, "start tpa", StartPulse);

} // namespace
