// Cyclic and linear sweep voltammetry: command 14 (fast-sweep set-up, answered with one
// byte) and the start command 13 with its 37-word block. The stream sweeps the potential
// between the vertices the block gives and reports the cell current (and, in the two-channel
// and swapped-electrode modes, the second channel) in the block's acquisition mode (see
// SweepPlan.h): real-time modes per millivolt or per point until the host's abort byte, the
// stored modes as one burst after the sweep. The current is the cell's at the potential the
// sweep applies (with the cell off the internal dummy's on the working-electrode lead, and none
// on electrode 2); a real-time point of several
// millivolts is the mean over its group, as the summing converter gives it, and the trace
// notes the group's mean potential. During a real-time sweep the host may pause
// (19), resume (17) and reverse (18); after a reversal the stream stays silent until the
// host has read the old direction's data, then kReverseSilenceMs more, so the host sees the
// end of the old direction however late its reader takes the bytes off the line.
#include "CommandRegistry.h"
#include "InstrumentSession.h"
#include "InstrumentStream.h"
#include "PauseClock.h"
#include "ReadingFormat.h"
#include "SweepPlan.h"
#include "cells/CellRedox.h"
#include "cells/CellResistor.h"
#include "cells/SecondElectrode.h"
#include "link/InstrumentProtocol.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

using namespace vnk::protocol;

namespace {

// The quiet at a turn (real time, whatever --speed): long enough for a host's reader that a
// busy machine holds back a few time slices to see the line fall quiet between the two
// directions' readings, short against the sweep (2 mV at 0.1 V/s).
constexpr double kReverseSilenceMs = 20;

class SweepStream : public InstrumentStream {
public:
    SweepStream(InstrumentState& st, SweepPlan plan) : m_plan(plan)
    {
        m_redox = CoupleOf(st);
        m_e = plan.eStart;
        StartCellAt(st, plan.eStart);
        // With swapped electrodes electrode 1 holds the scan and bias converters' potential.
        m_fixedE1 = AppliedPotential(st);
        if (m_redox) {
            if (plan.secondInput == 1)
                m_second.emplace(m_redox->Options(),
                                 plan.swapped ? m_fixedE1
                                              : SecondElectrodePotential(st, plan.eStart));
        }
        m_dir = plan.direction;
        // Position in units from the start potential; the two vertices.
        if (m_dir > 0) {
            m_high = plan.first;
            m_low = plan.first - plan.segment;
        } else {
            m_low = -plan.first;
            m_high = plan.segment - plan.first;
        }
    }

    const char* Name() const override { return "sweep"; }
    double StoodS(double clockS) const override { return m_clock.HeldS(clockS); }

    bool OnHostByte(InstrumentSession& s, uint8_t byte) override
    {
        // clang-format off
        switch (byte) {
        case kAbort: return false;
        case kPause: if (!m_plan.stored) m_clock.Pause(); break;
        case kResume: m_clock.Resume(); break;
        case kReverse:
            if (m_plan.stored) break;
            m_clock.Resume();
            m_dir = -m_dir;
            m_reverseHold = true;
            m_drainedAt = -1;
            s.Note("SWEEP reverse at E=" + std::to_string(m_e));
            break;
        default: break;
        }
        // clang-format on
        return true;
    }

    bool Step(InstrumentSession& s, double clockS) override
    {
        double t = 0;
        if (!m_clock.Running(clockS, t, Holding(s))) return true;
        if (m_plan.stored) return StepStored(s, t);
        while (m_nextUnit * m_plan.unitTime <= t) {
            Unit(s);
            if (m_reverseHold || s.SliceSpent()) break;
        }
        return true;
    }

private:
    // A stored sweep goes out in one burst when the sweep is over. An emulator that a busy
    // machine holds back still has readings to work out then; it sends what it has at that
    // time and each further one as it is made, so the burst starts when the instrument's
    // would and the line never waits on the emulator's arithmetic as a whole.
    bool StepStored(InstrumentSession& s, double t)
    {
        const uint64_t lastUnit = uint64_t(m_plan.points) * uint64_t(m_plan.unitsPerPoint);
        const bool due = double(lastUnit) * m_plan.unitTime <= t;
        while (m_taken < m_plan.points && (due || m_nextUnit * m_plan.unitTime <= t)) {
            Unit(s);
            if (s.SliceSpent()) break;
        }
        if (!due) return true;
        for (; m_burstSent < m_burst.size(); ++m_burstSent) s.SendWord(m_burst[m_burstSent]);
        return m_taken < m_plan.points;
    }

    bool Holding(InstrumentSession& s)
    {
        if (m_clock.Paused()) return true;
        if (!m_reverseHold) return false;
        if (s.PendingOutput() > 0 || s.LineBacklog() > 0) return true;
        if (m_drainedAt < 0) m_drainedAt = s.NowMs();
        if (s.NowMs() - m_drainedAt < kReverseSilenceMs) return true;
        m_reverseHold = false;
        return false;
    }

    // The two readings of a unit: channel 1 and channel 2 as the instrument reports them
    // (electrode 1 first), as output volts; amps for the range choice.
    struct Reading {
        double amps[2] = {};
        double volts[2] = {};
        bool current[2] = {true, true};
    };

    // The currents of the unit that moves the electrode from `from` to e: at its end, and for
    // a summed group channel 1's mean over the unit (channel 2 is sampled once a unit).
    Reading Read(const InstrumentState& st, double from, double e)
    {
        Reading r;
        const double dt = m_plan.unitTime;
        if (!st.cellOn) {
            // The cell off: the working-electrode lead on the internal dummy at the potential
            // its converters hold (with swapped electrodes the fixed one), electrode 2 in a
            // cell that is not connected.
            const LeadCurrent lead = m_plan.swapped ? DriveCell(st, m_fixedE1, m_fixedE1, dt)
                                                    : DriveCell(st, from, e, dt, true);
            r.amps[0] = GroupMean() ? lead.mean : lead.end;
            if (m_plan.secondInput == 2) r.current[1] = false;
            return r;
        }
        // The sweeping electrode makes the product; the other one collects it.
        const LeadCurrent lead = DriveCell(st, from, e, dt, true);
        const double generator = GroupMean() ? lead.mean : lead.end;
        double collector = 0;
        if (m_second) {
            const double ec = m_plan.swapped ? m_fixedE1 : SecondElectrodePotential(st, e);
            collector = m_second->Advance(ec, dt, m_redox->LastFaradaic());
        }
        r.amps[0] = m_plan.swapped ? collector : generator;
        r.amps[1] = m_plan.swapped ? generator : collector;
        if (m_plan.secondInput == 2) r.current[1] = false;
        return r;
    }

    // Output volts of a reading's channels (channel 2 in its voltage role reads e).
    void ToVolts(const InstrumentState& st, Reading& r, double e) const
    {
        r.volts[0] = CurrentOutputVolts(st, r.amps[0]);
        r.volts[1] = r.current[1] ? SecondCurrentVolts(st, r.amps[1]) : e;
    }

    // A real-time point that reports once per group of units: the converter sums through
    // the group, so the point is the group's mean and sits at its mean potential.
    bool GroupMean() const { return m_plan.perPoint && !m_plan.stored; }

    // One sweep unit: move the potential, reflect at the vertices, report as the mode says.
    void Unit(InstrumentSession& s)
    {
        InstrumentState& st = s.State();
        const double from = m_e;
        // The reading of a unit belongs to the potential the unit reaches; the first
        // reading is the start potential's.
        m_e = m_plan.eStart + m_pos * m_plan.unit;
        if (GroupMean()) {
            // A group spans the units that move the electrode from the start of its first
            // millivolt to the end of its last one; the start itself begins the first group.
            if (m_nextUnit++ > 0) {
                const Reading r = Read(st, from, m_e);
                for (int c = 0; c < 2; ++c) m_group.amps[c] += r.amps[c];
                m_groupE += 0.5 * (from + m_e);
                ++m_groupUnits;
            }
            Turn();
            if (m_nextUnit <= 1 || (m_nextUnit - 1) % uint64_t(m_plan.unitsPerPoint) != 0) return;
            Reading r = m_group;
            for (int c = 0; c < 2; ++c) r.amps[c] /= m_groupUnits;
            r.current[1] = m_plan.secondInput != 2;
            ToVolts(st, r, m_e);
            s.Note("SWEEP point E=" + std::to_string(m_groupE / m_groupUnits));
            m_group = Reading{};
            m_groupE = 0;
            m_groupUnits = 0;
            Report(s, r);
            return;
        }
        Reading r = Read(st, from, m_e);
        ToVolts(st, r, m_e);
        Turn();
        ++m_nextUnit;
        const bool pointDue = m_nextUnit % uint64_t(m_plan.unitsPerPoint) == 0;
        if (m_plan.perPoint && !pointDue) return;
        if (m_plan.stored) {
            if (m_taken >= m_plan.points) return;
            for (int c = 0; c < m_plan.channels; ++c) m_burst.push_back(Code(st, c, r.volts[c]));
            ++m_taken;
            return;
        }
        s.Note("SWEEP point E=" + std::to_string(m_e));
        Report(s, r);
    }

    // The next unit's position, reflected at the vertices.
    void Turn()
    {
        m_pos += m_dir;
        if (m_pos >= m_high) m_dir = -1;
        if (m_pos <= m_low) m_dir = 1;
    }

    uint16_t Code(const InstrumentState& st, int channel, double volts) const
    {
        // Channel 1 on converter channel 1; channel 2 on converter channel 2 (input 2, or
        // the auxiliary input 4).
        return st.CodeOfVolts(channel == 0 ? 0 : (m_plan.secondInput == 2 ? 4 : 2), volts);
    }

    void SendSum(InstrumentSession& s, uint16_t code, int bytes) const
    {
        ::SendSum(s, code, m_plan.sumCount, bytes);
    }

    void Report(InstrumentSession& s, const Reading& r)
    {
        const InstrumentState& st = s.State();
        const int n = m_plan.channels;
        // clang-format off
        switch (m_plan.value) {
        case SweepValue::Sum32: case SweepValue::Sum40:
            for (int c = 0; c < n; ++c) SendSum(s, Code(st, c, r.volts[c]), m_plan.value == SweepValue::Sum32 ? 4 : 5);
            break;
        case SweepValue::CodeWord: case SweepValue::CodeSum32: {
            // Automatic sensitivity: both channels on one decade, so the host may exchange
            // the values; channel 2 reports its code in the command-121 form (one less).
            int k = AutoRangeCode(r.amps[0]);
            if (n == 2) k = std::min(k, AutoRangeCode(r.amps[1]));
            for (int c = 0; c < n; ++c) {
                const double v = r.current[c] ? r.amps[c] * std::pow(10.0, k) : r.volts[c];
                s.Send(uint8_t(c == 0 ? k : k - 1));
                const uint16_t code = st.CodeOfVolts(c == 0 ? 0 : 2, v);
                if (m_plan.value == SweepValue::CodeWord) s.SendWord(code);
                else SendSum(s, code, 4);
            }
            break;
        }
        default:
            for (int c = 0; c < n; ++c) s.SendWord(Code(st, c, r.volts[c]));
            break;
        }
        // clang-format on
    }

    SweepPlan m_plan;
    std::shared_ptr<CellRedox> m_redox;
    std::optional<SecondElectrode> m_second;
    double m_fixedE1 = 0;
    PauseClock m_clock;
    bool m_reverseHold = false;
    double m_drainedAt = -1;
    uint64_t m_nextUnit = 0;
    int64_t m_pos = 0, m_high = 0, m_low = 0;
    int m_dir = 1;
    double m_e = 0;
    uint32_t m_taken = 0;
    std::vector<uint16_t> m_burst;
    size_t m_burstSent = 0; // of m_burst, words sent
    Reading m_group;        // sums of the summed group so far
    double m_groupE = 0;    // sum of its units' mean potentials
    int m_groupUnits = 0;
};

// clang-format off
const CommandRegistrar kSweepSetup(kCmdSweepSetup, 5, "sweep setup",
    [](InstrumentSession& s, const CommandFrame& f) {
        s.Reply({kReplyAck});
    });

const CommandRegistrar kStartSweep(kCmdStartSweep, 37, "start sweep",
    [](InstrumentSession& s, const CommandFrame& f) {
        s.StartStream(std::make_unique<SweepStream>(s.State(), PlanSweep(s.State(), f)));
    });
// clang-format on

} // namespace
