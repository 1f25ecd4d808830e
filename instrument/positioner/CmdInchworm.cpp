// The inchworm stage of the stepper scanning-probe model. Moves (70-72) run as a stream of
// reply bytes: 0 for each update, 1 with the two currents every tenth update, 2 or 3 at the
// reverse or forward limit; after the last update nothing more (the host counts them); the
// abort byte 27 ends them. The calibration moves (76-78) answer one byte per click (the counter's
// direction after it) and 2 at the reverse limit or 4 after the clicks asked for. 73-75 and the
// converter set-ups 6 and 7 answer one byte, 99 the link byte 1, 14 and 15 a 24-bit converter
// reading.
#include "CommandRegistry.h"
#include "InstrumentSession.h"
#include "InstrumentState.h"
#include "ServiceStage.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr int32_t kModel = vnk::protocol::kModelStepperProbe;
constexpr double kUpdateS = 0.01; // one update of a move on the instrument clock

std::vector<uint8_t> Reading(double volts)
{
    const uint32_t raw =
        uint32_t(std::clamp(8388608.0 + volts / 20.0 * 8388608.0, 0.0, 16777215.0));
    return {uint8_t(raw), uint8_t(raw >> 8), uint8_t(raw >> 16)};
}

class InchwormMove : public InstrumentStream {
public:
    InchwormMove(int axis, int steps, bool forward, uint32_t updates)
        : m_axis(axis), m_steps(steps), m_forward(forward), m_left(updates)
    {
    }
    bool Step(InstrumentSession& s, double clockS) override
    {
        ServiceStage& st = ServiceStageOf(s.State());
        while (m_done * kUpdateS <= clockS) {
            if (m_left == 0) return false; // the host counts the updates
            double& p = st.inchworm[m_axis];
            p += m_forward ? m_steps : -m_steps;
            if (p <= 0) {
                p = 0;
                s.Send(2);
                return false;
            }
            if (p >= st.inchwormLimit) {
                p = st.inchwormLimit;
                s.Send(3);
                return false;
            }
            s.Send(0);
            --m_left;
            if (++m_done % 10 == 0 && m_left > 0) {
                std::vector<uint8_t> b = {1};
                for (uint8_t x : Reading(-0.5)) b.push_back(x);
                for (uint8_t x : Reading(0.25)) b.push_back(x);
                s.Send(b);
            }
        }
        return true;
    }
    const char* Name() const override { return "inchworm-move"; }

private:
    int m_axis, m_steps;
    bool m_forward;
    uint32_t m_left, m_done = 0;
};

// A calibration move: one click per byte until the limit or the clicks asked for.
class InchwormCalibration : public InstrumentStream {
public:
    InchwormCalibration(int axis, bool forward, bool countUp, int span, uint32_t clicks)
        : m_axis(axis), m_forward(forward), m_rising(countUp), m_span(span), m_clicks(clicks)
    {
    }
    bool Step(InstrumentSession& s, double clockS) override
    {
        ServiceStage& st = ServiceStageOf(s.State());
        while (m_sent * kUpdateS <= clockS) {
            double& p = st.inchworm[m_axis];
            p += m_forward ? m_span : -m_span;
            ++m_sent;
            if (!m_forward && p <= 0) {
                p = 0;
                s.Send(2);
                return false;
            }
            if (m_forward && m_sent >= m_clicks) {
                s.Send(4);
                return false;
            }
            if (m_sent >= 50000) return false;
            m_rising = !m_rising;
            s.Send(m_rising ? 1 : 0);
        }
        return true;
    }
    const char* Name() const override { return "inchworm-calibration"; }

private:
    int m_axis;
    bool m_forward, m_rising;
    int m_span;
    uint32_t m_clicks, m_sent = 0;
};

// clang-format off
const CommandRegistrar kLink(kModel, 99, 0, "inchworm link check", [](InstrumentSession& s, const CommandFrame&) { s.Reply({1}); });
// clang-format on

void OneByte(InstrumentSession& s, const CommandFrame& f) { s.Reply({0}); }
const CommandRegistrar kSetup6(kModel, 6, 2, "inchworm converter set-up", OneByte);
const CommandRegistrar kSetup7(kModel, 7, 2, "inchworm converter set-up", OneByte);
const CommandRegistrar kRisingX(kModel, 73, 1, "inchworm direction x", OneByte);
const CommandRegistrar kRisingY(kModel, 74, 1, "inchworm direction y", OneByte);
const CommandRegistrar kRisingZ(kModel, 75, 1, "inchworm direction z", OneByte);

// The reading after a set-up: channel 57888 of 6 the probe (its potential), 57889 the
// inverted probe channel, 7 the substrate; each with the converters' offset.
void Convert(InstrumentSession& s, uint16_t setup)
{
    InstrumentState& st = s.State();
    const double offset = ServiceStageOf(st).converterOffsetV;
    const auto words = st.lastWords[setup];
    const uint16_t channel = words.empty() ? 0 : words[0];
    const auto pot = st.lastWords[3];
    const double e = pot.empty() ? 0 : (double(pot[0]) - 32768.0) / 32768.0 * 3.2768;
    double v = offset;
    if (setup == 6 && channel == 57888) v += e;
    if (setup == 6 && channel == 57889) v -= e;
    s.Reply(Reading(v));
}
// clang-format off
const CommandRegistrar kConvert14(kModel, 14, 0, "inchworm conversion", [](InstrumentSession& s, const CommandFrame&) { Convert(s, 6); });
const CommandRegistrar kConvert15(kModel, 15, 0, "inchworm conversion", [](InstrumentSession& s, const CommandFrame&) { Convert(s, 7); });
// clang-format on

struct Keeps {
    Keeps()
    {
        const std::pair<uint16_t, int> codes[] = {{3, 1},  {8, 1},  {49, 1}, {50, 1},
                                                  {51, 1}, {52, 1}, {63, 2}, {93, 1}};
        for (const auto& c : codes)
            CommandRegistry::Instance().RegisterForModel(kModel, c.first, c.second,
                                                         "inchworm setting", TakeSetting);
    }
} const kKeeps;

void StartInchwormMove(InstrumentSession& s, const CommandFrame& f, int axis)
{
    const uint32_t updates = uint32_t(f.Word(9)) | uint32_t(f.Word(10)) << 16;
    s.StartStream(
        std::make_unique<InchwormMove>(axis, std::max<int>(1, f.Word(6)), f.Word(8) != 0, updates));
}
// clang-format off
const CommandRegistrar kMoveX(kModel, 70, 12, "inchworm move x", [](InstrumentSession& s, const CommandFrame& f) { StartInchwormMove(s, f, 0); });
const CommandRegistrar kMoveY(kModel, 71, 12, "inchworm move y", [](InstrumentSession& s, const CommandFrame& f) { StartInchwormMove(s, f, 1); });
const CommandRegistrar kMoveZ(kModel, 72, 12, "inchworm move z", [](InstrumentSession& s, const CommandFrame& f) { StartInchwormMove(s, f, 2); });
// clang-format on

void StartCalibration(InstrumentSession& s, const CommandFrame& f, int axis)
{
    s.StartStream(std::make_unique<InchwormCalibration>(axis, f.Word(2) != 0, f.Word(1) != 0,
                                                        std::max<int>(1, f.Word(0)), f.Word(3)));
}
// clang-format off
const CommandRegistrar kCalX(kModel, 76, 5, "inchworm calibration x", [](InstrumentSession& s, const CommandFrame& f) { StartCalibration(s, f, 0); });
const CommandRegistrar kCalY(kModel, 77, 5, "inchworm calibration y", [](InstrumentSession& s, const CommandFrame& f) { StartCalibration(s, f, 1); });
const CommandRegistrar kCalZ(kModel, 78, 5, "inchworm calibration z", [](InstrumentSession& s, const CommandFrame& f) { StartCalibration(s, f, 2); });
// clang-format on

} // namespace
