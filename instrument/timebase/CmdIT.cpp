// Amperometric i-t and open circuit potential - time: the start command 26 with its 37-word
// block. The block's scan and bias words load the converters; with command 48 after the last
// 47 (the potential input on channel 1) the stream reports the cell's open-circuit potential,
// otherwise the current of the cell held at the block's potential: on the redox couple a step
// beyond E0 gives the Cottrell decay. One reading per timer interval in the sample mode's
// encoding (TimedStream). Word 35 adds channel 2 after channel 1 in every reading: 1 the
// current of working electrode 2 (held at its converter's potential, collecting what
// electrode 1 makes), 2 the auxiliary voltage input (electrode 1's potential through the
// follower). Zero Current (byte 2): the instrument answers 254 254 and takes the next raw word
// as its aux converter word, the offset after the first x10 stage.
#include "CommandRegistry.h"
#include "InstrumentSession.h"
#include "TimedStream.h"
#include "cells/CellRedox.h"
#include "cells/CellResistor.h"
#include "cells/SecondElectrode.h"
#include "link/InstrumentProtocol.h"

#include <cmath>
#include <memory>
#include <optional>

using namespace vnk::protocol;

namespace {

constexpr uint8_t kZeroCurrentSync = 254;

class ItStream : public TimedStream {
public:
    ItStream(InstrumentState& st, const TimedPlan& plan, bool openCircuit, int second)
        : TimedStream(st, plan), m_openCircuit(openCircuit), m_second(second),
          m_e(AppliedPotential(st))
    {
        StartCell(st, m_e);
        if (second == 1 && Redox())
            m_electrode2.emplace(Redox()->Options(), SecondElectrodePotential(st, m_e));
    }
    const char* Name() const override { return m_openCircuit ? "open-circuit" : "i-t"; }

private:
    void Reading(InstrumentSession& s, uint64_t, double t) override
    {
        const InstrumentState& st = s.State();
        if (m_openCircuit) { // channel 1 on the potential input reads -E
            SendReading(s, st.CodeOfVolts(0, Channel1Volts(st, -OpenCircuitAt(st, t))));
            return;
        }
        const double dt = t - m_lastT;
        m_lastT = t;
        SendReading(s, CurrentCode(st, CellCurrent(st, m_e, t)));
        if (m_second == 1) {
            const double i2 = m_electrode2 && st.cellOn
                                  ? m_electrode2->Advance(SecondElectrodePotential(st, m_e), dt,
                                                          Redox()->LastFaradaic())
                                  : 0.0;
            SendReading(s, st.CodeOfVolts(2, SecondCurrentVolts(st, i2)));
        } else if (m_second == 2) {
            SendReading(s, st.CodeOfVolts(4, m_e));
        }
    }

    bool OnControl(InstrumentSession& s, uint8_t byte) override
    {
        if (byte != kZeroCurrent) return true;
        s.Send({kZeroCurrentSync, kZeroCurrentSync});
        TakeHostWord([](InstrumentSession& session, uint16_t word) {
            session.State().lastWords[11] = {word};
            session.Note("ZERO-CURRENT aux=" + std::to_string(word));
        });
        return true;
    }

    bool m_openCircuit;
    int m_second; // word 35: 0 none, 1 electrode 2's current, 2 the auxiliary voltage
    double m_e;
    double m_lastT = 0;
    std::optional<SecondElectrode> m_electrode2;
};

// clang-format off
const CommandRegistrar kStartIt(kCmdStartIt, 37, "start i-t",
    [](InstrumentSession& s, const CommandFrame& f) {
        InstrumentState& st = s.State();
        // The block's scan (word 1) and bias (word 2) words load the converters.
        st.lastWords[3] = {f.Word(0)};
        st.lastWords[4] = {f.Word(1)};
        const int second = f.Word(34) == 1 || f.Word(34) == 2 ? f.Word(34) : 0;
        s.StartStream(std::make_unique<ItStream>(st, PlanTimeBase(f), st.Later(48, 47), second));
    });
// clang-format on

} // namespace
