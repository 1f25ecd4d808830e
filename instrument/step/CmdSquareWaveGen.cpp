// Square wave generator (command 73, 9 words): the output switches between the two level
// words every half period of the timer words for the cycle count (words 3 to 5: high, low,
// middle 16 bits). Nothing is measured or sent; the wave ends by itself after its cycles or
// at the host's abort byte.
#include "CommandRegistry.h"
#include "InstrumentSession.h"
#include "InstrumentStream.h"
#include "link/InstrumentProtocol.h"
#include "sweep/SweepPlan.h"

#include <memory>
#include <string>

namespace {

class SquareWaveStream : public InstrumentStream {
public:
    explicit SquareWaveStream(const CommandFrame& f)
    {
        const double cycles = f.Word(2) * 65536.0 * 65536.0 + f.Word(4) * 65536.0 + f.Word(3);
        m_halfPeriod = TimerInterval(f.Word(5), f.Word(6), f.Long(7));
        m_duration = cycles * 2 * m_halfPeriod;
    }
    const char* Name() const override { return "square-wave"; }
    bool Step(InstrumentSession&, double clockS) override { return clockS < m_duration; }

private:
    double m_halfPeriod = 0, m_duration = 0;
};

// clang-format off
const CommandRegistrar kSquareWave(kCmdSquareWaveGenerator, 9, "square wave generator",
    [](InstrumentSession& s, const CommandFrame& f) {
        auto stream = std::make_unique<SquareWaveStream>(f);
        s.StartStream(std::move(stream));
    });
// clang-format on

} // namespace
