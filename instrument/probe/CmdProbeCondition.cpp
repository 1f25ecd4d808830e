// Command 80: one line of surface patterned conditioning. After its 30 words the instrument
// waits for one control byte per pixel: 0 holds the probe and substrate at the first
// potential pair for the first hold time, 1 at the second pair for the second; it then moves
// the probe one pixel along the line (piezo start and step words, or the prepared stepper
// step) and answers the probe current's converter code (then the substrate's with
// acquisition mode 1), low byte first. It ends after the line's pixels or at the byte 27.
#include "CommandRegistry.h"
#include "InstrumentSession.h"
#include "ReadingFormat.h"
#include "StageModel.h"
#include "timebase/TimedStream.h"
#include "link/InstrumentProtocol.h"

#include <algorithm>
#include <memory>

namespace {

class ProbeCondition : public InstrumentStream {
public:
    explicit ProbeCondition(const CommandFrame& f)
        : m_twoChannels(f.Word(4) == 1), m_points(f.Word(13)), m_byPiezo(f.Word(18)), m_axis(f.Word(19) % 2),
          m_calibrated(f.Word(23) != 0), m_stepperAxis(std::clamp<int>(f.Word(24), 1, 3))
    {
        m_holdS[0] = TimerSeconds(f.Word(5), f.Word(6), f.Long(7));
        m_holdS[1] = TimerSeconds(f.Word(9), f.Word(10), f.Long(11));
        m_start = double((uint32_t(f.Word(14)) << 16) | f.Word(15));
        m_step = double(int32_t(f.Long(16)));
        const double nm = double(f.Long(25));
        m_stepperStepNm = (f.Word(29) & 1) != 0 ? nm : -nm;
    }
    bool Step(InstrumentSession& s, double clockS) override
    {
        if (m_pending && clockS >= m_dueS) {
            m_pending = false;
            Move(s.State().stage, ++m_done);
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
    void Move(StageModel& st, int k)
    {
        if (m_byPiezo == 1) {
            PiezoAxis& p = st.piezo[m_axis];
            if (m_calibrated) {
                p.positionUm = p.PositionOf(m_start + k * m_step / 65536.0);
            } else {
                const double drive = (m_start + k * m_step) / 65536.0;
                p.positionUm = std::clamp((drive * 10.0 / 65535 - 0.5) / 9 * p.travelUm, 0.0, p.travelUm);
            }
        } else {
            StepperAxis& a = st.stepper[m_stepperAxis - 1];
            a.positionNm = std::clamp(a.positionNm + m_stepperStepNm, 0.0, a.travelNm);
        }
    }

    bool m_twoChannels;
    int m_points, m_byPiezo, m_axis;
    bool m_calibrated;
    int m_stepperAxis;
    double m_holdS[2] = {};
    double m_start = 0, m_step = 0, m_stepperStepNm = 0;
    double m_clockS = 0, m_dueS = 0;
    bool m_pending = false;
    int m_done = 0;
};

// clang-format off
const CommandRegistrar kCondition(kCmdProbeCondition, 30, "probe conditioning line",
    [](InstrumentSession& s, const CommandFrame& f) { s.StartStream(std::make_unique<ProbeCondition>(f)); });
// clang-format on

} // namespace
