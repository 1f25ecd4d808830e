// Potentiometric stripping on start command 28, and the deposit it strips.
//
// The stripping cell holds a metal couple M(2+) + 2 e- = M beside the cell model: while the
// cell is on below kPlateBelowV the metal plates at the stirred solution's limiting current
// kPlatingA, timed by the instrument's real clock (the host times the deposition so). The
// stripping then oxidises the deposit with the anodic current of the level word (word 6 on
// range code word 30; a 0 V word strips at zero current) plus the dissolved oxidant's
// kOxidantA. A deposit held above kDissolveAboveV with the cell on (a deposition above the
// metal's couple) dissolves. While metal remains the potential follows the couple, E = Em +
// (RT/2F) ln(f / (1 - f)) with f the share already stripped. With no deposit (none plated, or
// all of it stripped or dissolved) the electrode's current goes to the redox couple of the
// cell, when there is one: the current asked, or at zero current the oxidant's, oxidises R at
// the surface, the potential follows the couple (E0 at a quarter of Sand's transition time)
// and runs to the far limit once the surface has no R left. Without a couple nothing takes up
// that charge but the bare electrode's double layer kBareCdl: the potential climbs from where
// it is (the potential the cell was held at since the last run, the deposition's; the cell's
// rest potential when it was not on) at I / kBareCdl (kOxidantA / kBareCdl at zero
// current), until it reaches the far limit. A
// run toward negative potentials (word 26 = 0) finds nothing to reduce and drifts down at
// kDriftVps. The stream ends with code 99 once a reading reaches the far limit (words 35/36
// going positive, 33/34 going negative, as raw readings). Each reading is a code byte 0 (a
// filler follows in mode 1) and the reading of mode 1, 3 or 4.
#include "CmdChronopotCell.h"
#include "CommandRegistry.h"
#include "InstrumentSession.h"
#include "InstrumentState.h"
#include "PhysicalConstants.h"
#include "cells/CellRedox.h"
#include "cells/CellResistor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

constexpr double kMetalE = -0.5; // V
constexpr double kPlateBelowV = -0.55;
constexpr double kDissolveAboveV = -0.4;
constexpr double kPlatingA = 1e-5;                              // A
constexpr double kOxidantA = 2e-6;                              // A
constexpr double kNernst = phys::RT(25) / (2 * phys::kFaraday); // RT/2F (V) at 25 C
constexpr double kBareCdl = 1e-6;                               // F
constexpr double kDriftVps = 5;

class StrippingStream : public TimedStream {
public:
    StrippingStream(InstrumentState& st, const CommandFrame& f, const TimedPlan& plan)
        : TimedStream(st, plan), m_deposit(st.depositC)
    {
        m_positive = f.Word(25) == 1;
        m_filler = f.Word(19) == 1;
        m_anodic = std::max(0.0, ControlAnodicAmps(st, f.Word(5), f.Word(29)));
        m_lowLimit = f.Long(32);
        m_highLimit = f.Long(34);
        m_e = m_deposit > 0        ? kMetalE
              : Redox()            ? Redox()->Potential() // where the deposition left the couple
              : st.heldSinceStream ? st.heldE
                                   : RestPotentialOf(st);
    }
    const char* Name() const override { return "stripping"; }
    bool Step(InstrumentSession& s, double clockS) override
    {
        return TimedStream::Step(s, clockS) && !m_ended;
    }

private:
    void Reading(InstrumentSession& s, uint64_t k, double) override
    {
        if (m_ended) return;
        InstrumentState& st = s.State();
        if (k == 1) { // what the host's deposition plated, however long it took
            char note[64];
            std::snprintf(note, sizeof note, "STRIP deposit=%.4g", m_deposit);
            s.Note(note);
        }
        if (m_reached) {
            s.Send(kCurrentRunEndCode);
            m_ended = true;
            return;
        }
        Advance(Plan().interval);
        st.depositC = std::max(0.0, m_deposit - m_stripped);
        s.Send(0);
        if (m_filler) s.Send(0);
        const uint16_t code = PotentialCode(st, m_e);
        SendReading(s, code);
        const ReadingEncoding& e = Plan().encoding;
        const uint64_t v = e.bytes <= 2 ? code
                                        : std::min<uint64_t>(uint64_t(code) * e.count,
                                                             (uint64_t(1) << (8 * e.bytes)) - 1);
        // The input reads -E: a higher potential gives a lower reading.
        m_reached = m_positive ? v <= m_highLimit : v >= m_lowLimit;
    }

    void Advance(double dt)
    {
        if (!m_positive) {
            m_e -= kDriftVps * dt;
            return;
        }
        if (m_stripped < m_deposit) {
            m_stripped += (m_anodic + kOxidantA) * dt;
            const double f = std::clamp(m_stripped / m_deposit, 1e-6, 1 - 1e-6);
            m_e = kMetalE + kNernst * std::log(f / (1 - f));
            if (Redox()) Redox()->Advance(m_e, dt); // the couple meets the metal's potential
            return;
        }
        // Under current control the electrode passes the current asked; at zero current the
        // oxidant's charge stands for the chemical stripping at open circuit.
        const double amps = m_anodic > 0 ? m_anodic : kOxidantA;
        if (Redox()) m_e = Redox()->AdvanceCurrent(amps, dt);
        else m_e += amps / kBareCdl * dt;
    }

    double m_deposit, m_stripped = 0;
    double m_anodic = 0, m_e = 0;
    bool m_positive = true, m_filler = false, m_reached = false, m_ended = false;
    uint64_t m_lowLimit = 0, m_highLimit = 0;
};

} // namespace

void InstrumentState::UpdateDeposit(double nowMs)
{
    if (depositUpdatedMs >= 0 && cellOn) {
        const double e = AppliedPotential(*this);
        if (e < kPlateBelowV) depositC += kPlatingA * (nowMs - depositUpdatedMs) / 1000.0;
        else if (e > kDissolveAboveV) depositC = 0;
        heldE = e;
        heldSinceStream = true;
    }
    depositUpdatedMs = nowMs;
}

std::unique_ptr<InstrumentStream> MakeStrippingStream(InstrumentState& st, const CommandFrame& f)
{
    return std::make_unique<StrippingStream>(st, f, PlanCurrentControlled(f));
}
