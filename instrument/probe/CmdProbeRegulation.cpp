// Command 89: the regulation stream of the constant-current and constant-impedance probe
// runs. Its two words are the conversions per reading and the stepper axis (3, Z). Each
// correction the host sends moves the probe and is answered by the sum of that many
// conversions of the probe current: control byte 1, the flags byte and a stepper distance
// (nm, low and high word; flag bit 1 forward), answered by the sum and one status byte; or
// control byte 2 and the Z piezo target, one drive word or, while the closed-loop control
// runs, the target reading (low, high) and a divider word, answered by the sum alone. Pause
// (19) holds the stream until resume (17); the abort byte 27 ends it.
#include "CommandRegistry.h"
#include "InstrumentSession.h"
#include "ReadingFormat.h"
#include "StageModel.h"
#include "link/InstrumentProtocol.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

class ProbeRegulation : public InstrumentStream {
public:
    ProbeRegulation(int samples, int axis)
        : m_samples(std::max(1, samples)), m_axis(std::clamp(axis, 1, 3))
    {
    }
    bool Step(InstrumentSession&, double) override { return true; }
    bool OnHostByte(InstrumentSession& s, uint8_t byte) override
    {
        if (m_control == 0) {
            if (byte == vnk::protocol::kAbort) return false;
            if (byte == vnk::protocol::kPause) m_paused = true;
            else if (byte == vnk::protocol::kResume) m_paused = false;
            else if (!m_paused && (byte == 1 || byte == 2)) {
                m_control = byte;
                m_bytes.clear();
            }
            return true;
        }
        m_bytes.push_back(byte);
        StageModel& st = s.State().stage;
        const size_t need = m_control == 1 ? 5 : (st.closedLoopRunning ? 6 : 2);
        if (m_bytes.size() < need) return true;
        if (m_control == 1) {
            const bool forward = (m_bytes[0] & 1) != 0;
            const double nm = double(Word(1) | (Word(3) << 16));
            StepperAxis& a = st.stepper[m_axis - 1];
            a.positionNm = std::clamp(a.positionNm + (forward ? nm : -nm), 0.0, a.travelNm);
        } else if (st.closedLoopRunning) {
            PiezoAxis& z = st.piezo[2];
            z.positionUm = z.PositionOf(double(Word(0) | (Word(2) << 16)));
        } else {
            PiezoAxis& z = st.piezo[2];
            z.positionUm =
                std::clamp((Word(0) * 10.0 / 65535 - 0.5) / 9 * z.travelUm, 0.0, z.travelUm);
        }
        SendSum(s, s.State().AdcCode(0), uint64_t(m_samples), 4);
        if (m_control == 1) s.Send(0);
        m_control = 0;
        return true;
    }
    const char* Name() const override { return "probe-regulation"; }

private:
    // The little-endian word at byte offset i of the correction's bytes.
    uint32_t Word(size_t i) const { return uint32_t(m_bytes[i] | (m_bytes[i + 1] << 8)); }
    int m_samples, m_axis;
    int m_control = 0;
    bool m_paused = false;
    std::vector<uint8_t> m_bytes;
};

const CommandRegistrar kRegulation(kCmdProbeRegulation, 2, "probe regulation",
                                   [](InstrumentSession& s, const CommandFrame& f) {
                                       s.StartStream(
                                           std::make_unique<ProbeRegulation>(f.Word(0), f.Word(1)));
                                   });

// 83: the generator's amplitude word alone (0 switches the excitation off).
const CommandRegistrar kAmplitude(kCmdGeneratorAmplitude, 1, "generator amplitude", TakeSetting);

} // namespace
