// Command 103: the CC test (scan-converter word, timer reload, timer mode, divider low and
// high word). The instrument charges its test capacitor for the timer's interval and then
// answers the integrator's reading before and after, each a 16-bit converter code; a raw 27
// during the charge ends the test without readings.
#include "CommandRegistry.h"
#include "InstrumentSession.h"
#include "InstrumentStream.h"
#include "cells/CellResistor.h"
#include "link/InstrumentProtocol.h"

#include <memory>

namespace {

// The interval the timer words give, in seconds (a 100 MHz clock; mode 1 and 3 divide it
// by 12, modes 2 and 3 count the reload period `divider` times).
double TimerInterval(const CommandFrame& f)
{
    const double period = 65536.0 - f.Word(1);
    const uint32_t mode = f.Word(2), divider = f.Long(3);
    double counts = period;
    if (mode == 1) counts = period * 12;
    else if (mode == 2) counts = period * divider;
    else if (mode == 3) counts = period * divider * 12;
    return counts / 100000000.0;
}

class CcCharge : public InstrumentStream {
public:
    CcCharge(double seconds, CcTestReadings readings) : m_seconds(seconds), m_readings(readings) {}
    bool Step(InstrumentSession& s, double clockS) override
    {
        if (clockS < m_seconds) return true;
        s.SendWord(m_readings.first);
        s.SendWord(m_readings.second);
        return false;
    }
    const char* Name() const override { return "cc-test"; }

private:
    double m_seconds;
    CcTestReadings m_readings;
};

// clang-format off
const CommandRegistrar kCcTest(kCmdCcTest, 5, "cc test",
    [](InstrumentSession& s, const CommandFrame& f) {
        const CcTestReadings r = CcTest(s.State(), f.Word(0));
        const double seconds = TimerInterval(f);
        if (seconds < 0.05) {
            s.Reply({uint8_t(r.first & 0xFF), uint8_t(r.first >> 8), uint8_t(r.second & 0xFF), uint8_t(r.second >> 8)});
            return;
        }
        s.StartStream(std::make_unique<CcCharge>(seconds, r));
    });
// clang-format on

} // namespace
