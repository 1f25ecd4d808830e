// Command 80: one line of surface patterned conditioning. After its 30 words the instrument
// waits for one control byte per pixel: 0 holds the probe and substrate at the first
// potential pair for the first hold time, 1 at the second pair for the second; it then moves
// the probe one pixel along the line (piezo start and step words, or the prepared stepper
// step) and answers the probe current's converter code (then the substrate's with
// acquisition mode 1), low byte first. It ends after the line's pixels or at the byte 27.
#include "CommandRegistry.h"
#include "InstrumentSession.h"
#include "ReadingFormat.h"
#include "ScanAxis.h"
#include "StageModel.h"
#include "link/InstrumentProtocol.h"
#include "timebase/TimedStream.h"

#include <algorithm>
#include <memory>

namespace {

class ProbeCondition : public InstrumentStream {
public:
    explicit ProbeCondition(const CommandFrame& f)
        : m_twoChannels(f.Word(4) == 1), m_points(f.Word(13))
    {
        m_holdS[0] = TimerSeconds(f.Word(5), f.Word(6), f.Long(7));
        m_holdS[1] = TimerSeconds(f.Word(9), f.Word(10), f.Long(11));
        m_scan.byPiezo = f.Word(18);
        m_scan.axis = f.Word(19) % 2;
        m_scan.calibrated = f.Word(23) != 0;
        m_scan.stepperAxis = std::clamp<int>(f.Word(24), 1, 3);
        m_scan.start = double((uint32_t(f.Word(14)) << 16) | f.Word(15));
        m_scan.step = double(int32_t(f.Long(16)));
        const double nm = double(f.Long(25));
        m_scan.stepperStepNm = (f.Word(29) & 1) != 0 ? nm : -nm;
    }
    bool Step(InstrumentSession& s, double clockS) override
    {
        if (m_pending && clockS >= m_dueS) {
            m_pending = false;
            m_scan.MoveTo(s.State().stage, ++m_done);
            InstrumentState& st = s.State();
            SendSum(s, st.AdcCode(0), 1, 2);
            if (m_twoChannels) SendSum(s, st.AdcCode(2), 1, 2);
        }
        m_clockS = clockS;
        return m_pending || m_done < m_points;
    }
    bool OnHostByte(InstrumentSession&, uint8_t byte) override
    {
        if (byte == vnk::protocol::kAbort) return false;
        if (m_pending || (byte != 0 && byte != 1)) return true;
        m_pending = true;
        m_dueS = m_clockS + m_holdS[byte];
        return true;
    }
    const char* Name() const override { return "probe-condition"; }

private:
    bool m_twoChannels;
    int m_points;
    ScanAxis m_scan;
    double m_holdS[2] = {};
    double m_clockS = 0, m_dueS = 0;
    bool m_pending = false;
    int m_done = 0;
};

// clang-format off
const CommandRegistrar kCondition(kCmdProbeCondition, 30, "probe conditioning line",
    [](InstrumentSession& s, const CommandFrame& f) { s.StartStream(std::make_unique<ProbeCondition>(f)); });
// clang-format on

} // namespace
