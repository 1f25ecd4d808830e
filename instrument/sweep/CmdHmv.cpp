// Hydrodynamic modulation voltammetry: command 50 takes the 200-word rotation table (one
// acknowledgement byte), the start command 51 steps the potential along the staircase of its
// block and, per step, sums the current over the first and the second half of each
// modulation period: two 40-bit sums, then a status byte (1 when the converter clipped).
// The current of the redox couple is the rotating disk's steady state: the Levich limiting
// current, which follows the square root of the rotation rate, on the couple's sigmoid.
#include "CommandRegistry.h"
#include "InstrumentSession.h"
#include "InstrumentStream.h"
#include "PhysicalConstants.h"
#include "ReadingFormat.h"
#include "SweepPlan.h"
#include "cells/CellRedox.h"
#include "cells/CellResistor.h"
#include "link/InstrumentProtocol.h"

#include <algorithm>
#include <cmath>
#include <memory>

using namespace vnk::protocol;

namespace {

using phys::kFaraday;
constexpr double kViscosity = 0.01; // cm2/s, water
constexpr double kDacGain = 1.02564;

// Steady-state anodic current at a rotating disk (A).
double DiskCurrent(const InstrumentState& st, double e, double rpm)
{
    if (!st.cellOn) return st.cell ? e / kDummyCellOhms : 0.0; // the internal dummy
    if (const auto redox = CoupleOf(st)) {
        const RedoxOptions& o = redox->Options();
        const double w = 2 * phys::kPi * std::max(rpm, 0.0) / 60;
        // Levich's mass-transfer rate per unit concentration, times the R the surface takes
        // from the bulk: the surface holds the Nernst share of the couple.
        const double perConc = 0.620 * o.n * kFaraday * o.area * std::pow(o.diff, 2.0 / 3) *
                               std::sqrt(w) * std::pow(kViscosity, -1.0 / 6);
        const double f = phys::NFOverRT(o.n, o.tempC);
        const double surface = o.conc / (1 + std::exp(std::clamp(f * (e - o.e0), -200.0, 200.0)));
        return perConc * (redox->BulkReduced() - surface);
    }
    return st.cell ? DcCurrentOf(*st.cell, e) : 0.0;
}

class HmvStream : public InstrumentStream {
public:
    HmvStream(const InstrumentState& st, const CommandFrame& f)
    {
        m_points = f.Long(15);
        m_cycles = std::max<int>(f.Word(17), 1);
        m_readings = f.Word(21);
        const int32_t step = int32_t(f.Long(3));
        m_step = step / 65536.0 * (10.0 / 32768) * kDacGain;
        m_start = AppliedPotential(st);
        m_stepSeconds = TimerInterval(f.Word(9), f.Word(10), f.Long(11)) * 200 * m_cycles;
        for (uint16_t w : st.rotationTable)
            m_rpm.push_back((w - 32768.0) * 10000 * kDacGain / 32767);
        if (m_rpm.size() != 200) m_rpm.assign(200, 0.0);
    }
    const char* Name() const override { return "hmv"; }

    bool Step(InstrumentSession& s, double clockS) override
    {
        while (m_done < m_points && (m_done + 1) * m_stepSeconds <= clockS && !s.SliceSpent()) {
            const InstrumentState& st = s.State();
            const double e = m_start + (m_done + 1.0) * m_step;
            uint64_t sums[2] = {0, 0};
            bool clipped = false;
            for (int k = 0; k < 200; ++k) {
                const uint16_t code =
                    st.CodeOfVolts(0, CurrentOutputVolts(st, DiskCurrent(st, e, m_rpm[k])));
                clipped = clipped || code == 0 || code == 65535;
                sums[k < 100 ? 0 : 1] += uint64_t(code) * m_readings * m_cycles;
            }
            SendTotal(s, sums[0], 5);
            SendTotal(s, sums[1], 5);
            s.Send(uint8_t(clipped ? 1 : 0));
            ++m_done;
        }
        return m_done < m_points;
    }

private:
    uint32_t m_points = 0, m_done = 0;
    int m_cycles = 1, m_readings = 0;
    double m_step = 0, m_start = 0, m_stepSeconds = 0;
    std::vector<double> m_rpm; // rotation of table points 1..200
};

// clang-format off
const CommandRegistrar kRotationTable(kCmdRotationTable, 0, "rotation table",
    [](InstrumentSession& s, const CommandFrame&) {
        s.ExpectRaw(400, [](InstrumentSession& session, const std::vector<uint8_t>& raw) {
            std::vector<uint16_t>& table = session.State().rotationTable;
            table.clear();
            for (size_t i = 0; i + 1 < raw.size(); i += 2) table.push_back(uint16_t(raw[i] | (raw[i + 1] << 8)));
            session.Send(kReplyAck);
        });
    });

const CommandRegistrar kStartHmv(kCmdStartHmv, 37, "start hmv",
    [](InstrumentSession& s, const CommandFrame& f) {
        s.StartStream(std::make_unique<HmvStream>(s.State(), f));
    });
// clang-format on

} // namespace
