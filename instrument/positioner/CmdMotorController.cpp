// The stepper motor controller's service commands: 130 waveform table download and 136
// coefficient write (each a guarded exchange, then the data, then the completion byte), 135
// coefficient read (24 words; 65535 words when none are stored), 140 the eight DAC words,
// and 132 the increment move (steps x step size at the step timer's rate, then the status
// byte; the abort byte 27 stops it).
#include "CommandRegistry.h"
#include "InstrumentSession.h"
#include "InstrumentState.h"
#include "ServiceStage.h"
#include "StepperStream.h"
#include "stage/StageProtocol.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

using namespace vnk::stage;

namespace {

constexpr double kSilenceMs = 12000; // longer than the host's own limits

// Guard bytes echoed, the ready byte, count data bytes, then done() and the completion byte
// (left out under the "motor-no-ack" fault).
class GuardedReceive : public InstrumentStream {
public:
    GuardedReceive(size_t count,
                   std::function<void(InstrumentSession&, const std::vector<uint8_t>&)> done)
        : m_count(count), m_done(std::move(done))
    {
    }
    bool Step(InstrumentSession& s, double) override { return m_silence.Within(s, kSilenceMs); }
    bool OnHostByte(InstrumentSession& s, uint8_t byte) override
    {
        m_silence.Heard();
        if (m_guards < 4) {
            if (byte != kWriteGuard[m_guards]) return false;
            s.Send(byte);
            if (++m_guards == 4) s.Send(kWriteReady);
            return true;
        }
        m_data.push_back(byte);
        if (m_data.size() < m_count) return true;
        m_done(s, m_data);
        if (!ServiceStageOf(s.State()).motorNoAck) s.Send(kWriteReady);
        return false;
    }
    const char* Name() const override { return "motor-download"; }

private:
    size_t m_count;
    std::function<void(InstrumentSession&, const std::vector<uint8_t>&)> m_done;
    int m_guards = 0;
    HostSilence m_silence;
    std::vector<uint8_t> m_data;
};

std::vector<uint16_t> Words(const std::vector<uint8_t>& bytes)
{
    std::vector<uint16_t> w;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        w.push_back(uint16_t(bytes[i] | bytes[i + 1] << 8));
    return w;
}

// clang-format off
const CommandRegistrar kWaveform(130, 1, "motor waveform table", [](InstrumentSession& s, const CommandFrame& f) {
    s.StartStream(std::make_unique<GuardedReceive>(f.Word(0), [](InstrumentSession& s2, const std::vector<uint8_t>& b) {
        ServiceStageOf(s2.State()).waveform = Words(b);
        s2.Note("MOTOR waveform words=" + std::to_string(b.size() / 2));
    }));
});

const CommandRegistrar kWriteCoefficients(136, 1, "motor coefficients write", [](InstrumentSession& s, const CommandFrame& f) {
    s.StartStream(std::make_unique<GuardedReceive>(f.Word(0), [](InstrumentSession& s2, const std::vector<uint8_t>& b) {
        ServiceStageOf(s2.State()).coefficients = Words(b);
        s2.Note("MOTOR coefficients words=" + std::to_string(b.size() / 2));
    }));
});

const CommandRegistrar kReadCoefficients(135, 1, "motor coefficients read", [](InstrumentSession& s, const CommandFrame& f) {
    const ServiceStage& st = ServiceStageOf(s.State());
    std::vector<uint8_t> out;
    for (size_t i = 0; i < size_t(f.Word(0)) / 2; ++i) {
        const uint16_t w = i < st.coefficients.size() ? st.coefficients[i] : 0xFFFF;
        out.push_back(uint8_t(w));
        out.push_back(uint8_t(w >> 8));
    }
    s.Reply(out);
});

const CommandRegistrar kSetDacs(140, 8, "motor DACs", [](InstrumentSession& s, const CommandFrame& f) {
    ServiceStageOf(s.State()).dacWords.assign(f.words.begin(), f.words.end());
});

// Axis, timer reload, timer mode, divider (two words), step count (two words), step size
// (nm), control word.
const CommandRegistrar kIncrement(132, 9, "motor increment move", [](InstrumentSession& s, const CommandFrame& f) {
    const int axis = std::clamp<int>(f.Word(0), 1, 3);
    StepperAxis& a = s.State().stage.stepper[axis - 1];
    const int mode = f.Word(2);
    const double reload = 65536.0 - f.Word(1);
    const double divider = std::max(1.0, double(f.Long(3)));
    const double ticks = mode == 0 ? reload : mode == 1 ? reload * 12 : mode == 2 ? reload * divider : reload * divider * 12;
    const double period = ticks / 1e8;
    const double steps = double(f.Long(5));
    const bool forward = (f.Word(8) & 1) != 0;
    double to = a.positionNm + (forward ? 1 : -1) * steps * f.Word(7);
    int status = StepperTarget(s.State().stage, a, to);
    const double seconds = f.Word(7) > 0 ? std::fabs(to - a.positionNm) / f.Word(7) * period : 0;
    s.StartStream(std::make_unique<StepperStream>(axis, a.positionNm, to, seconds, status, false));
});
// clang-format on

} // namespace
