// FT AC voltammetry: the start command 21 plays the stored 512-point sine (waveform memory
// from address 0) on the scan converter over a potential ramp on the bias converter and
// reports one converter word every d-th table point (d = 2 x block word 30), N words in all
// (words 16/17). With two sweep segments the ramp turns after each segment of word-19
// periods. The current is the redox couple's, driven by the whole waveform.
#include "CommandRegistry.h"
#include "InstrumentSession.h"
#include "InstrumentStream.h"
#include "cells/CellRedox.h"
#include "cells/CellResistor.h"
#include "link/InstrumentProtocol.h"
#include "sweep/SweepPlan.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

class FtacvStream : public InstrumentStream {
public:
    FtacvStream(InstrumentState& st, const CommandFrame& f)
    {
        m_points = f.Long(15);
        m_tick = TimerInterval(f.Word(9), f.Word(10), f.Long(11));
        m_perReading = std::max(2 * int(f.Word(29)), 1);
        m_step = int32_t(f.Long(3)) / 65536.0 * (10.0 / 32768);
        const int segments = std::max<int>(f.Word(24), 1);
        m_segmentPoints = segments > 1 ? uint64_t(f.Word(18)) * 512 / m_perReading : 0;
        m_start = AppliedPotential(st);
        m_eStep = ScanStepVolts(st);
        if (st.waveform.size() != 65536) st.waveform.assign(65536, 32768);
        StartCellAt(st, m_start);
    }
    const char* Name() const override { return "ftacv"; }

    bool Step(InstrumentSession& s, double clockS) override
    {
        const InstrumentState& st = s.State();
        while (m_done < m_points && (m_done + 1) * m_perReading * m_tick <= clockS &&
               !s.SliceSpent()) {
            // The ramp potential of this reading, turned at the end of each segment.
            if (m_segmentPoints > 0 && m_done > 0 && m_done % m_segmentPoints == 0) m_dir = -m_dir;
            m_ramp += m_done > 0 ? m_dir * m_step : 0.0;
            // The waveform between readings in a few linear pieces.
            const int pieces = std::min(m_perReading, 8);
            double amps = 0;
            for (int k = 1; k <= pieces; ++k) {
                const uint64_t tick = m_done * m_perReading + uint64_t(m_perReading) * k / pieces;
                amps = CellCurrent(st, Potential(st, tick), m_perReading * m_tick / pieces);
            }
            s.SendWord(st.CodeOfVolts(0, CurrentOutputVolts(st, amps)));
            ++m_done;
        }
        return m_done < m_points;
    }

private:
    double Potential(const InstrumentState& st, uint64_t tick) const
    {
        const uint16_t w = st.waveform[tick % 512];
        return m_start + m_ramp + (w - 32768.0) * m_eStep;
    }

    uint32_t m_points = 0;
    uint64_t m_done = 0, m_segmentPoints = 0;
    int m_perReading = 1, m_dir = 1;
    double m_tick = 0, m_step = 0, m_start = 0, m_eStep = 0, m_ramp = 0;
};

// clang-format off
const CommandRegistrar kStartFtacv(kCmdStartFtacv, 37, "start ftacv",
    [](InstrumentSession& s, const CommandFrame& f) {
        s.StartStream(std::make_unique<FtacvStream>(s.State(), f));
    });
// clang-format on

} // namespace
