// Bulk electrolysis with coulometry: the start command 27 runs one phase (word 21: 0 the
// preelectrolysis, 1 the electrolysis) at the block's potential with the cell on, until the
// abort byte. The reading forms: word 20 mode 3 a 24-bit sum of word-22 conversions one timer
// tick apart (one reading per word-22 ticks), 4 and 5 a 32- and 40-bit sum per timer interval;
// with word 31 = 1 (Auto Sens) each reading is preceded by the range code the instrument chose.
//
// The model: the stirred solution of a finite volume V holds the couple's reduced form R at
// c_R (bulk c0 at the start), and O at c0 - c_R. Mass transfer to the electrode (area A,
// coefficient m) against a Nernstian surface (c_R,s = c0 / (1 + theta), theta = exp(nF(E -
// E0)/RT)) gives the current i = nFAm (c_R - c_R,s), which depletes the solution:
// dc_R/dt = -i / (nFV). So c_R falls exponentially to c_R,s with the rate p = mA/V, the
// current decays as exp(-pt) and the charge approaches nFV (c0 - c_R,s). An electrolysis that
// follows a preelectrolysis goes on with the solution that one left; any other phase starts
// from a fresh solution. A resistor cell gives its Ohm's-law current.
#include "CommandRegistry.h"
#include "InstrumentSession.h"
#include "PhysicalConstants.h"
#include "ReadingFormat.h"
#include "TimedStream.h"
#include "cells/CellRedox.h"
#include "cells/CellResistor.h"
#include "link/InstrumentProtocol.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace {

using phys::kFaraday;

// The solution between the phases of one run.
struct Solution {
    double cR = -1; // mol/cm3; below 0: fresh
    bool afterPreelectrolysis = false;
};
Solution& SolutionOf(const InstrumentState& st)
{
    static std::map<const InstrumentState*, Solution> solutions;
    return solutions[&st];
}

TimedPlan PlanBulk(const CommandFrame& f)
{
    TimedPlan p = PlanTimeBase(f);
    p.readings = 0; // every phase runs until the abort byte
    if (f.Word(19) == 3) {
        const uint64_t n = std::max<uint64_t>(1, f.Word(21));
        p.encoding = {3, n};
        p.interval *= double(n);
    }
    return p;
}

class BulkStream : public TimedStream {
public:
    BulkStream(InstrumentState& st, const TimedPlan& plan, bool autoSens, double e)
        : TimedStream(st, plan), m_autoSens(autoSens), m_e(e), m_solution(SolutionOf(st))
    {
        if (const CellRedox* r = Redox()) {
            if (m_solution.cR < 0) m_solution.cR = r->BulkReduced();
        }
    }
    const char* Name() const override { return "bulk"; }

private:
    double Current(const InstrumentState& st, double t)
    {
        const double dt = t - m_lastT;
        m_lastT = t;
        const CellRedox* r = Redox();
        if (!r) return CellCurrent(st, m_e, t);
        const RedoxOptions& o = r->Options();
        const double f = phys::NFOverRT(o.n, o.tempC);
        const double surface =
            o.conc / (1.0 + std::exp(std::clamp(f * (m_e - o.e0), -200.0, 200.0)));
        const double p = o.massTransfer * o.area / o.volume;
        m_solution.cR = surface + (m_solution.cR - surface) * std::exp(-p * dt);
        return o.n * kFaraday * o.area * o.massTransfer * (m_solution.cR - surface);
    }

    void Reading(InstrumentSession& s, uint64_t, double t) override
    {
        const InstrumentState& st = s.State();
        const double amps = Current(st, t);
        if (!m_autoSens) {
            SendReading(s, CurrentCode(st, amps));
            return;
        }
        const int code = AutoRangeCode(amps);
        s.Send(uint8_t(code));
        SendReading(s, st.CodeOfVolts(0, amps * std::pow(10.0, code)));
    }

    bool m_autoSens;
    double m_e;
    double m_lastT = 0;
    Solution& m_solution;
};

// clang-format off
const CommandRegistrar kStartBulk(kCmdStartBulk, 37, "start bulk electrolysis",
    [](InstrumentSession& s, const CommandFrame& f) {
        InstrumentState& st = s.State();
        st.lastWords[3] = {f.Word(0)};
        st.lastWords[4] = {f.Word(1)};
        st.cellOn = true;
        const bool electrolysis = f.Word(20) == 1;
        Solution& solution = SolutionOf(st);
        if (!(electrolysis && solution.afterPreelectrolysis)) solution.cR = -1;
        solution.afterPreelectrolysis = !electrolysis;
        s.StartStream(std::make_unique<BulkStream>(st, PlanBulk(f), f.Word(30) == 1, AppliedPotential(st)));
    });
// clang-format on

} // namespace
