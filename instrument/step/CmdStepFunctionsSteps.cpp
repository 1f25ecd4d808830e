// Multi-potential steps (command 82): the enabled steps of the table held in turn, each for
// its points, the sequence repeated for the cycles (start-block word 29), one reading per
// timer period (words 10 to 13): an averaged word in sample mode 1, a 24-bit sum in mode 3,
// a 32-bit sum in mode 4 of word 22 conversions. The stream ends by itself after the
// readings of words 16 and 17, or at the host's abort byte.
#include "CmdStepFunctionsTable.h"
#include "CommandRegistry.h"
#include "InstrumentSession.h"
#include "InstrumentStream.h"
#include "ReadingFormat.h"
#include "link/InstrumentProtocol.h"
#include "sweep/SweepPlan.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

class PotentialStepStream : public InstrumentStream {
public:
    PotentialStepStream(const InstrumentState& st, const SegmentTable& t) : m_cell(st)
    {
        m_total = t.Block(16) | (uint32_t(t.Block(17)) << 16);
        m_mode = t.Block(20);
        m_count = std::max<int>(1, t.Block(22));
        m_interval = std::max(
            TimerInterval(t.Block(10), t.Block(11), t.Block(12) | (uint32_t(t.Block(13)) << 16)),
            1e-6);
        // The potential of every reading of one cycle.
        for (const SegmentRow& r : t.rows)
            if (r.enabled)
                for (int n = 0; n < r.points; ++n) m_cycle.push_back(t.Potential(r.dacWord));
        m_cell.Start(t.Potential(t.Block(1)));
    }

    const char* Name() const override { return "potential-steps"; }

    bool Step(InstrumentSession& s, double clockS) override
    {
        if (m_cycle.empty()) return false;
        const InstrumentState& st = s.State();
        const double due = std::floor(clockS / m_interval);
        while (m_sent < m_total && double(m_sent) < due && !s.SliceSpent()) {
            const double e = m_cycle[m_sent % m_cycle.size()];
            if (e != m_e) m_cell.Jump(e);
            m_e = e;
            const uint16_t code =
                st.CodeOfVolts(0, CurrentOutputVolts(st, m_cell.Advance(e, m_interval)));
            if (m_mode == 1) s.SendWord(code);
            else SendSum(s, code, uint64_t(m_count), m_mode == 3 ? 3 : 4);
            ++m_sent;
        }
        return m_sent < m_total;
    }

private:
    HeldCell m_cell;
    std::vector<double> m_cycle;
    uint32_t m_total = 0, m_sent = 0;
    int m_mode = 1, m_count = 1;
    double m_interval = 0.001, m_e = 1e9;
};

// clang-format off
const CommandRegistrar kPotentialSteps(kCmdPotentialSteps, 152, "multi-potential steps",
    [](InstrumentSession& s, const CommandFrame& f) {
        s.StartStream(std::make_unique<PotentialStepStream>(s.State(), ReadSegmentTable(s.State(), f)));
    });
// clang-format on

} // namespace
