// Command 75: the probe approach. After its 25 words the instrument takes one reading per
// step the host asks for: control byte 1 and a stepper distance (nm, low and high word), or
// byte 2 and the Z piezo's drive word (calibration off) or target reading and divider word
// (on). It moves the probe, then answers the sum of the block's conversions of the probe
// current (and the substrate's with acquisition mode 1), one byte more with probe pulses,
// and one byte after a stepper step. The abort byte 27 ends it.
#include "CommandRegistry.h"
#include "InstrumentSession.h"
#include "ReadingFormat.h"
#include "StageModel.h"
#include "link/InstrumentProtocol.h"

#include <algorithm>
#include <memory>

namespace {

class ProbeApproach : public InstrumentStream {
public:
    explicit ProbeApproach(const CommandFrame& f)
        : m_twoChannels(f.Word(0) == 1), m_pulses(f.Word(1) != 0), m_calibrated(f.Word(16) != 0),
          m_samples(std::max<int>(1, f.Word(17))), m_forward((f.Word(23) & 1) != 0)
    {
    }
    bool Step(InstrumentSession&, double) override { return true; }
    bool OnHostByte(InstrumentSession& s, uint8_t byte) override
    {
        if (m_control == 0) {
            if (byte == vnk::protocol::kAbort) return false;
            if (byte != 1 && byte != 2) return true; // stray pause and resume bytes
            m_control = byte;
            m_bytes.clear();
            return true;
        }
        m_bytes.push_back(byte);
        const size_t need = m_control == 1 ? 4 : (m_calibrated ? 6 : 2);
        if (m_bytes.size() < need) return true;
        auto word = [this](size_t i) {
            return uint32_t(m_bytes[2 * i] | (m_bytes[2 * i + 1] << 8));
        };
        StageModel& st = s.State().stage;
        if (m_control == 1) {
            const double nm = double(word(0) | (word(1) << 16));
            st.stepper[2].positionNm += m_forward ? nm : -nm;
        } else if (m_calibrated) {
            PiezoAxis& z = st.piezo[2];
            z.positionUm = z.PositionOf(double(word(0) | (word(1) << 16)));
        } else {
            PiezoAxis& z = st.piezo[2];
            z.positionUm =
                std::clamp((word(0) * 10.0 / 65535 - 0.5) / 9 * z.travelUm, 0.0, z.travelUm);
        }
        InstrumentState& state = s.State();
        SendSum(s, state.AdcCode(0), uint64_t(m_samples), 4);
        if (m_twoChannels) SendSum(s, state.AdcCode(2), uint64_t(m_samples), 4);
        if (m_pulses) s.Send(0);
        if (m_control == 1) s.Send(0);
        m_control = 0;
        return true;
    }
    const char* Name() const override { return "probe-approach"; }

private:
    bool m_twoChannels, m_pulses, m_calibrated;
    int m_samples;
    bool m_forward;
    int m_control = 0;
    std::vector<uint8_t> m_bytes;
};

// clang-format off
const CommandRegistrar kProbeApproach(kCmdProbeApproach, 25, "probe approach",
    [](InstrumentSession& s, const CommandFrame& f) { s.StartStream(std::make_unique<ProbeApproach>(f)); });
// clang-format on

} // namespace
