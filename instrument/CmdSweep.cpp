// Cyclic and linear sweep voltammetry: command 14 (fast-sweep set-up, answered with one
// byte) and the start command 13 with its 37-word block. The stream sweeps the potential
// between the vertices the block gives and reports the cell current in the block's
// acquisition mode: real-time modes per millivolt (or per point in mode 3) until the host's
// abort byte, the stored modes 0 and 1 as one burst of words after the sweep. During a
// real-time sweep the host may pause (19), resume (17) and reverse (18); after a reversal
// the stream stays silent until its output has drained plus 5 ms, so the host can see the
// end of the old direction's data.
#include "CellRedox.h"
#include "CellResistor.h"
#include "CommandRegistry.h"
#include "InstrumentSession.h"
#include "InstrumentStream.h"
#include "link/InstrumentProtocol.h"

#include <algorithm>
#include <cmath>
#include <memory>

using namespace vnk::protocol;

namespace {

constexpr double kReverseSilenceMs = 5;

double TimerInterval(uint16_t reload, uint16_t mode, uint32_t divider)
{
    const double base = 65536.0 - reload;
    const double d = divider ? double(divider) : 1.0;
    const double counts = mode == 0 ? base : mode == 1 ? 12 * base : mode == 2 ? d * base : 12 * d * base;
    return counts / 1e8;
}

struct SweepPlan {
    int mode = 2;
    double eStart = 0;     // V
    double unit = 0.001;   // potential of one sweep unit (V)
    double unitTime = 0.01; // s per unit
    int first = 0, segment = 0; // segment lengths in units
    int direction = 1;     // +1 positive-going
    int unitsPerPoint = 1; // stored and mode-3 points
    uint32_t points = 0;   // stored modes
    uint64_t sumCount = 1; // modes 4 and 5
    int averageExp = 0;    // mode 14
};

SweepPlan Plan(const InstrumentState& st, const CommandFrame& f)
{
    SweepPlan p;
    auto w = [&](int k) { return f.Word(size_t(k - 1)); };
    const auto r74 = st.lastWords.find(74);
    const int range = (r74 != st.lastWords.end() && !r74->second.empty()) ? r74->second[0] : 1;
    const double eStep = range == 0 ? 0.0002 : 0.0001;
    const double bias = (w(2) + w(3) / 65536.0 - 32768.0) * kDacFullScaleVolts * kDacOutputGain / 32767.0;
    p.eStart = (w(1) - 32768.0) * eStep + bias;
    p.mode = w(20);
    p.first = w(18);
    p.segment = w(19);
    p.direction = w(26) ? 1 : -1;
    p.points = f.Long(15);
    const double interval = TimerInterval(w(10), w(11), f.Long(11));
    if (p.mode == 0) {
        const auto c14 = st.lastWords.find(14);
        const int steps = (c14 != st.lastWords.end() && c14->second.size() > 1) ? c14->second[1] : 1;
        p.unit = steps * eStep;
        p.unitTime = interval;
        p.unitsPerPoint = std::max<int>(1, w(21));
        return p;
    }
    const double rate = eStep / std::max(interval, 1e-9);
    if (p.mode == 1 && w(23) == 0) { // lengths in DAC steps
        p.unit = eStep;
        p.unitsPerPoint = std::max<int>(1, w(21));
    } else {
        p.unitsPerPoint = std::max<int>(1, w(22));
    }
    p.unitTime = p.unit / rate;
    if (p.mode == 4 || p.mode == 5)
        p.sumCount = (uint64_t(w(23)) * 65536 + w(22)) * std::max<int>(1, w(21));
    if (p.mode == 14) p.averageExp = w(23);
    return p;
}

class SweepStream : public InstrumentStream {
public:
    SweepStream(InstrumentState& st, SweepPlan plan) : m_plan(plan)
    {
        m_redox = std::dynamic_pointer_cast<CellRedox>(st.cell);
        if (m_redox) m_redox->Reset(plan.eStart);
        m_e = plan.eStart;
        m_dir = plan.direction;
        // Position in units from the start potential; the two vertices.
        if (m_dir > 0) {
            m_high = plan.first;
            m_low = plan.first - plan.segment;
        } else {
            m_low = -plan.first;
            m_high = plan.segment - plan.first;
        }
        m_stored = plan.mode == 0 || plan.mode == 1;
    }

    const char* Name() const override { return "sweep"; }

    bool OnHostByte(InstrumentSession& s, uint8_t byte) override
    {
        switch (byte) {
        case kAbort: return false;
        case kPause: if (!m_stored) m_paused = true; break;
        case kResume: m_paused = false; break;
        case kReverse:
            if (m_stored) break;
            m_paused = false;
            m_dir = -m_dir;
            m_reverseHold = true;
            m_drainedAt = -1;
            s.Note("SWEEP reverse at E=" + std::to_string(m_e));
            break;
        default: break;
        }
        return true;
    }

    bool Step(InstrumentSession& s, double clockS) override
    {
        if (Holding(s)) {
            if (m_holdStart < 0) m_holdStart = clockS;
            return true;
        }
        if (m_holdStart >= 0) {
            m_heldS += clockS - m_holdStart;
            m_holdStart = -1;
        }
        const double t = clockS - m_heldS;
        while (m_nextUnit * m_plan.unitTime <= t) {
            if (m_stored && m_taken >= m_plan.points) {
                for (uint16_t code : m_burst) s.SendWord(code);
                return false;
            }
            Unit(s);
            if (m_reverseHold) break;
        }
        return true;
    }

private:
    bool Holding(InstrumentSession& s)
    {
        if (m_paused) return true;
        if (!m_reverseHold) return false;
        if (s.PendingOutput() > 0) return true;
        if (m_drainedAt < 0) m_drainedAt = s.NowMs();
        if (s.NowMs() - m_drainedAt < kReverseSilenceMs) return true;
        m_reverseHold = false;
        return false;
    }

    double CurrentAt(double e)
    {
        if (m_redox) return m_redox->Advance(e, m_plan.unitTime);
        return 0.0;
    }

    // One sweep unit: move the potential, reflect at the vertices, report as the mode says.
    void Unit(InstrumentSession& s)
    {
        InstrumentState& st = s.State();
        // The reading of a unit belongs to the potential the unit reaches; the first
        // reading is the start potential's.
        m_e = m_plan.eStart + m_pos * m_plan.unit;
        const double amps = CurrentAt(m_e);
        m_pos += m_dir;
        if (m_pos >= m_high) m_dir = -1;
        if (m_pos <= m_low) m_dir = 1;
        ++m_nextUnit;
        const bool pointDue = m_nextUnit % uint64_t(m_plan.unitsPerPoint) == 0;
        switch (m_plan.mode) {
        case 0: case 1:
            if (pointDue && m_taken < m_plan.points) {
                m_burst.push_back(Code(st, amps));
                ++m_taken;
            }
            break;
        case 3:
            if (pointDue) s.SendWord(Code(st, amps));
            break;
        case 4: case 5: {
            const uint64_t sum = uint64_t(Code(st, amps)) * m_plan.sumCount;
            const int bytes = m_plan.mode == 4 ? 4 : 5;
            const uint64_t top = (uint64_t(1) << (8 * bytes)) - 1;
            const uint64_t v = std::min(sum, top);
            for (int i = 0; i < bytes; ++i) s.Send(uint8_t(v >> (8 * i)));
            break;
        }
        case 14: {
            // Automatic sensitivity: the largest range code that keeps the output in 5 V.
            int code = 12;
            while (code > 1 && std::fabs(amps) * std::pow(10.0, code) > 5.0) --code;
            s.Send(uint8_t(code));
            s.SendWord(st.CodeOfVolts(0, amps * std::pow(10.0, code)));
            break;
        }
        default: // 2: one word per millivolt
            s.SendWord(Code(st, amps));
            break;
        }
    }

    uint16_t Code(const InstrumentState& st, double amps) const
    {
        return st.CodeOfVolts(0, st.cell && !m_redox ? st.cell->ChannelVolts(st, 0, 0)
                                                      : CurrentOutputVolts(st, amps));
    }

    SweepPlan m_plan;
    std::shared_ptr<CellRedox> m_redox;
    bool m_stored = false;
    bool m_paused = false;
    bool m_reverseHold = false;
    double m_drainedAt = -1;
    double m_holdStart = -1, m_heldS = 0;
    uint64_t m_nextUnit = 0;
    int64_t m_pos = 0, m_high = 0, m_low = 0;
    int m_dir = 1;
    double m_e = 0;
    uint32_t m_taken = 0;
    std::vector<uint16_t> m_burst;
};

const CommandRegistrar kSweepSetup(14, 5, "sweep setup",
    [](InstrumentSession& s, const CommandFrame& f) {
        s.State().lastWords[14] = f.words;
        s.Reply({kReplyAck});
    });

const CommandRegistrar kStartSweep(13, 37, "start sweep",
    [](InstrumentSession& s, const CommandFrame& f) {
        s.State().lastWords[13] = f.words;
        s.StartStream(std::make_unique<SweepStream>(s.State(), Plan(s.State(), f)));
    });

} // namespace
