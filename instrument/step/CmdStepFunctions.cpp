// Sweep-step functions (command 81): the instrument runs the twelve segments of the table in
// order, sweeps (1 mV units, one timer tick per DAC step, the length in millivolts in the
// points column) and steps (one reading per timer period). By sample mode:
//   1   kept: nothing live; one averaged word per point after the last segment,
//   2   a word per millivolt (the host averages word 18 of them into a point),
//   3   one 24-bit sum per step point, 4 a 32-bit sum per millivolt or per step point,
//   14  pairs of 32-bit sums, the current and the auxiliary input (reading -E).
// Sweeps report only the whole points (length / word 18 of them); the rest of the sweep runs
// silently. Kept segments last as long in real time as the host waits for them, whatever the
// clock's speed-up, and their words follow 500 ms after the last segment (the host clears its
// input first) or after the host's abort bytes; the stream then ends.
#include "CmdStepFunctionsTable.h"
#include "CommandRegistry.h"
#include "InstrumentSession.h"
#include "InstrumentStream.h"
#include "ReadingFormat.h"
#include "link/InstrumentProtocol.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace vnk::protocol;

namespace {

constexpr double kTransferDelayMs = 500;

class SweepStepStream : public InstrumentStream {
public:
    SweepStepStream(const InstrumentState& st, SegmentTable t) : m_t(std::move(t)), m_cell(st)
    {
        m_mvPerPoint = std::max<int>(1, m_t.Block(18));
        m_stepsPerMv = std::max<int>(1, m_t.Block(21));
        m_e = m_t.Potential(m_t.Block(1));
        m_cell.Start(m_e);
    }

    const char* Name() const override { return "sweep-step"; }

    bool OnHostByte(InstrumentSession& s, uint8_t byte) override
    {
        switch (byte) {
        case kAbort:
            if (m_words.empty()) return false;
            m_transferAt = s.NowMs() + kTransferDelayMs;
            m_k = 12;
            break;
        default: m_clock.OnHostByte(byte); break;
        }
        return true;
    }

    bool Step(InstrumentSession& s, double clockS) override
    {
        if (m_transferAt >= 0) {
            if (s.NowMs() < m_transferAt) return true;
            for (uint16_t w : m_words) s.SendWord(w);
            return false;
        }
        double t = 0;
        if (!m_clock.Running(clockS, t)) return true;
        for (;;) {
            if (m_k >= 0 && m_k < 12 && !Advance(s, t)) return true;
            if (!Begin(s, t)) {
                if (m_words.empty()) return false; // nothing kept: back to idle at once
                m_transferAt = s.NowMs() + kTransferDelayMs;
                return true;
            }
        }
    }

private:
    bool Sweep() const { return m_k % 2 == 0; }
    const SegmentRow& Row() const { return m_t.rows[m_k]; }

    // The next segment that takes part; false after the last.
    bool Begin(InstrumentSession& s, double t)
    {
        for (++m_k; m_k < 12; ++m_k)
            if (Row().enabled && Row().mode != 0) break;
        if (m_k >= 12) return false;
        const SegmentRow& r = Row();
        m_begin = t;
        m_beginMs = s.NowMs();
        m_done = 0;
        m_start = m_t.Potential(r.dacWord);
        m_cell.Jump(m_start);
        if (Sweep()) {
            m_total = uint64_t(r.points); // millivolts
            m_reported = uint64_t(r.points / m_mvPerPoint) * m_mvPerPoint;
            m_unitTime = m_stepsPerMv * r.interval;
            m_dir = m_t.sweepUp[m_k / 2] ? 1 : -1;
        } else {
            m_total = m_reported = uint64_t(r.points);
            m_unitTime = r.interval;
        }
        s.Note("SSF segment=" + std::to_string(m_k + 1) + " mode=" + std::to_string(r.mode) +
               " units=" + std::to_string(m_total) + " unit_s=" + std::to_string(m_unitTime));
        if (r.mode == 1) Keep(s.State());
        return true;
    }

    // Runs the due units of the segment; true when it is over.
    bool Advance(InstrumentSession& s, double t)
    {
        if (Row().mode == 1) return s.NowMs() - m_beginMs >= m_total * m_unitTime * 1000;
        const double due = std::floor((t - m_begin) / std::max(m_unitTime, 1e-9));
        while (m_done < m_total && double(m_done) < due && !s.SliceSpent()) Unit(s);
        return m_done >= m_total;
    }

    double UnitPotential(uint64_t u) const
    {
        return Sweep() ? m_start + m_dir * 0.001 * double(u) : m_start;
    }

    // One unit of a live segment: the reading at the potential it reaches.
    void Unit(InstrumentSession& s)
    {
        const InstrumentState& st = s.State();
        const SegmentRow& r = Row();
        ++m_done;
        m_e = UnitPotential(m_done);
        const double amps = m_cell.Advance(m_e, m_unitTime);
        if (m_done > m_reported) return;
        const uint16_t code = st.CodeOfVolts(0, CurrentOutputVolts(st, amps));
        const uint64_t n = Sweep() && r.mode == 4    ? uint64_t(r.average) * m_stepsPerMv
                           : Sweep() && r.mode == 14 ? uint64_t(r.average) * 10
                                                     : uint64_t(std::max(r.average, 1));
        switch (r.mode) {
        case 2: s.SendWord(code); break;
        case 3: SendSum(s, code, n, 3); break;
        case 14:
            SendSum(s, code, n, 4);
            SendSum(s, st.CodeOfVolts(4, -m_e), n, 4);
            break;
        default: SendSum(s, code, n, 4); break;
        }
    }

    // A kept segment: every point's word now, sent after the last segment.
    void Keep(const InstrumentState& st)
    {
        const uint64_t per = Sweep() ? uint64_t(m_mvPerPoint) : 1;
        for (uint64_t u = 1; u <= m_total; ++u) {
            const double e = UnitPotential(u);
            const double amps = m_cell.Advance(e, m_unitTime);
            if (u <= m_reported && (u - 1) % per == 0)
                m_words.push_back(st.CodeOfVolts(0, CurrentOutputVolts(st, amps)));
            m_e = e;
        }
    }

    SegmentTable m_t;
    HeldCell m_cell;
    int m_mvPerPoint = 1, m_stepsPerMv = 10;
    int m_k = -1;
    double m_begin = 0, m_beginMs = 0, m_unitTime = 0, m_start = 0, m_e = 0;
    uint64_t m_total = 0, m_reported = 0, m_done = 0;
    int m_dir = 1;
    PauseClock m_clock;
    double m_transferAt = -1;
    std::vector<uint16_t> m_words;
};

// clang-format off
const CommandRegistrar kSweepStep(kCmdSweepStep, 152, "sweep-step functions",
    [](InstrumentSession& s, const CommandFrame& f) {
        s.StartStream(std::make_unique<SweepStepStream>(s.State(), ReadSegmentTable(s.State(), f)));
    });
// clang-format on

} // namespace
