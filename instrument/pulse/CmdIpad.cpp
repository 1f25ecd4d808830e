// Integrated pulsed amperometric detection (85): the segment tables and the start block of
// the 152-word frame. Per point the instrument runs the six-step waveform: it holds the
// first potential for row 0's time and 655 scan ticks, scans for the ticks of points entry 1
// by the step of mode/average entries 1 (16.16 converter steps, two's complement), scans back
// by entries 2, holds the fourth potential for row 3 and 655 ticks, then the oxidising and
// reducing potentials for rows 4 and 5. It integrates one conversion per tick over the last
// 655 ticks of each hold and over both scans (the count comes from the tables, not from
// block word 22, which may not hold it) and sends the largest code, the smallest code and
// the 32-bit sum. It repeats until the host's abort byte.
#include "CommandRegistry.h"
#include "InstrumentSession.h"
#include "InstrumentStream.h"
#include "cells/CellRedox.h"
#include "cells/CellResistor.h"
#include "link/InstrumentProtocol.h"
#include "sweep/SweepPlan.h"

#include <algorithm>
#include <memory>

namespace {

constexpr double kTick = 1.5259e-5; // s
constexpr uint32_t kHoldTicks = 655;
constexpr int kIpadSubsteps = 24; // cell-model steps per scan or hold

struct IpadPlan {
    uint16_t level[6] = {};
    double rowSeconds[6] = {};
    uint32_t ticks[2] = {};
    int32_t step[2] = {}; // 16.16 converter steps per tick
};

IpadPlan PlanIpad(const CommandFrame& f)
{
    IpadPlan p;
    for (int k = 0; k < 6; ++k) {
        const size_t at = 4 * size_t(k);
        p.rowSeconds[k] = TimerInterval(f.Word(at), f.Word(at + 1), f.Long(at + 2));
        p.level[k] = f.Word(84 + size_t(k));
    }
    for (int s = 0; s < 2; ++s) {
        p.ticks[s] = f.Word(73 + size_t(s));
        p.step[s] = int32_t((uint32_t(f.Word(49 + size_t(s))) << 16) | f.Word(61 + size_t(s)));
    }
    return p;
}

class IpadStream : public InstrumentStream {
public:
    IpadStream(InstrumentState& st, IpadPlan plan) : m_plan(plan)
    {
        StartCellAt(st, AppliedPotential(st));
        const double hold = kHoldTicks * kTick;
        m_period = m_plan.rowSeconds[0] + hold + (m_plan.ticks[0] + m_plan.ticks[1]) * kTick +
                   m_plan.rowSeconds[3] + hold + m_plan.rowSeconds[4] + m_plan.rowSeconds[5];
    }

    const char* Name() const override { return "ipad"; }

    bool Step(InstrumentSession& s, double clockS) override
    {
        if (!(m_period > 0)) return true;
        while ((m_done + 1) * m_period <= clockS && !s.SliceSpent()) {
            Point(s);
            ++m_done;
        }
        return true;
    }

private:
    // Moves from e0 to e1 over `ticks` ticks; integrated when `integrate`.
    void Segment(const InstrumentState& st, double e0, double e1, double seconds, uint32_t ticks,
                 bool integrate)
    {
        for (int k = 1; k <= kIpadSubsteps; ++k) {
            const double e = e0 + (e1 - e0) * k / kIpadSubsteps;
            const double i = CellCurrent(st, e, seconds / kIpadSubsteps);
            if (!integrate) continue;
            const uint16_t code = st.CodeOfVolts(0, CurrentOutputVolts(st, i));
            const uint64_t n =
                uint64_t(ticks) * k / kIpadSubsteps - uint64_t(ticks) * (k - 1) / kIpadSubsteps;
            m_sum += uint64_t(code) * n;
            if (n) m_max = std::max(m_max, code), m_min = std::min(m_min, code);
        }
    }

    void Point(InstrumentSession& s)
    {
        const InstrumentState& st = s.State();
        const IpadPlan& p = m_plan;
        double E[6];
        for (int k = 0; k < 6; ++k) E[k] = ScanWordPotential(st, p.level[k]);
        const double unit = ScanWordPotential(st, 32769) - ScanWordPotential(st, 32768);
        const double hold = kHoldTicks * kTick;
        m_sum = 0;
        m_max = 0;
        m_min = 65535;
        Segment(st, E[0], E[0], p.rowSeconds[0], 0, false);
        Segment(st, E[0], E[0], hold, kHoldTicks, true);
        const double peak = E[0] + double(p.step[0]) / 65536 * unit * p.ticks[0];
        Segment(st, E[0], peak, p.ticks[0] * kTick, p.ticks[0], true);
        const double back = peak + double(p.step[1]) / 65536 * unit * p.ticks[1];
        Segment(st, peak, back, p.ticks[1] * kTick, p.ticks[1], true);
        Segment(st, E[3], E[3], p.rowSeconds[3], 0, false);
        Segment(st, E[3], E[3], hold, kHoldTicks, true);
        Segment(st, E[4], E[4], p.rowSeconds[4], 0, false);
        Segment(st, E[5], E[5], p.rowSeconds[5], 0, false);
        s.SendWord(m_max);
        s.SendWord(m_min);
        s.SendU32(uint32_t(std::min<uint64_t>(m_sum, 0xFFFFFFFFu)));
    }

    IpadPlan m_plan;
    double m_period = 0;
    uint64_t m_done = 0;
    uint64_t m_sum = 0;
    uint16_t m_max = 0, m_min = 65535;
};

// clang-format off
const CommandRegistrar kStartIpad(kCmdStartIpad, 152, "start ipad", [](InstrumentSession& s, const CommandFrame& f) {
    s.StartStream(std::make_unique<IpadStream>(s.State(), PlanIpad(f)));
});
// clang-format on

} // namespace
