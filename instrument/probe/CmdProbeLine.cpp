// Command 76: one probe line. After its 43 words the instrument moves the probe along the
// line's axis point by point, by the piezo (start and step in 16.16 drive-word units, or in
// sensor readings with closed-loop control) or by the stepper (the whole travel, or one
// step per point), and answers per point the sum of the block's conversions of the probe
// current (then the substrate's with acquisition mode 1); with tilt on the Z piezo follows
// the tilt words' start and step. With probe pulses each point first takes the two pulses
// and the delay after them (the phase timers of the block). It ends by itself after the
// line's points, or at the abort byte 27.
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

constexpr double kMinPointS = 0.001;

class ProbeLine : public InstrumentStream {
public:
    explicit ProbeLine(const CommandFrame& f)
        : m_twoChannels(f.Word(0) == 1), m_points(f.Word(16)),
          m_samples(std::max<int>(1, f.Word(26)))
    {
        m_scan.byPiezo = f.Word(21);
        m_scan.axis = f.Word(22) % 3;
        m_scan.calibrated = f.Word(25) != 0;
        m_scan.stepperAxis = std::clamp<int>(f.Word(31), 1, 3);
        m_scan.start = double((uint32_t(f.Word(17)) << 16) | f.Word(18));
        m_scan.step = double(int32_t(f.Long(19)));
        const double nm = double(f.Long(32));
        const bool forward = (f.Word(36) & 1) != 0;
        m_scan.stepperStepNm =
            (forward ? nm : -nm) / (m_scan.byPiezo == 0 && m_points > 0 ? m_points : 1);
        m_pointS = std::max(m_samples * kConversionS * (m_twoChannels ? 2 : 1), kMinPointS);
        if (f.Word(1) == 1)
            for (int phase = 0; phase < 3; ++phase)
                m_pointS += TimerSeconds(f.Word(4 + 4 * phase), f.Word(5 + 4 * phase),
                                         f.Long(6 + 4 * phase));
        m_tilt = f.Word(37) != 0 && m_scan.calibrated;
        m_tiltStart = double(f.Long(38));
        m_tiltStep = double(int32_t(f.Long(40)));
    }
    bool Step(InstrumentSession& s, double clockS) override
    {
        while (m_done < m_points && clockS >= (m_done + 1) * m_pointS) {
            Move(s.State().stage, m_done + 1);
            InstrumentState& st = s.State();
            SendSum(s, st.AdcCode(0), uint64_t(m_samples), 4);
            if (m_twoChannels) SendSum(s, st.AdcCode(2), uint64_t(m_samples), 4);
            ++m_done;
        }
        return m_done < m_points;
    }
    const char* Name() const override { return "probe-line"; }

private:
    void Move(StageModel& st, int k)
    {
        // With tilt the Z piezo follows the slope point by point (sensor readings, 16.16).
        if (m_tilt)
            st.piezo[2].positionUm = st.piezo[2].PositionOf(m_tiltStart + k * m_tiltStep / 65536.0);
        m_scan.MoveTo(st, k);
    }

    bool m_twoChannels;
    int m_points;
    int m_samples;
    ScanAxis m_scan;
    double m_pointS = kMinPointS;
    bool m_tilt = false;
    double m_tiltStart = 0, m_tiltStep = 0;
    int m_done = 0;
};

// clang-format off
const CommandRegistrar kLine(kCmdProbeLine, 43, "probe line",
    [](InstrumentSession& s, const CommandFrame& f) { s.StartStream(std::make_unique<ProbeLine>(f)); });
// clang-format on

} // namespace
