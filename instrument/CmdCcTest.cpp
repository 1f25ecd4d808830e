// Command 103: the CC test (scan-converter word, timer reload, timer mode, divider low and
// high word). The instrument charges its test capacitor for the timer's interval and
// answers the integrator's reading before and after, each a 16-bit converter code.
#include "CellResistor.h"
#include "CommandRegistry.h"
#include "InstrumentSession.h"
#include "link/InstrumentProtocol.h"

namespace {

const CommandRegistrar kCcTest(kCmdCcTest, 5, "cc test",
    [](InstrumentSession& s, const CommandFrame& f) {
        s.State().lastWords[f.code] = f.words;
        const CcTestReadings r = CcTest(s.State(), f.Word(0));
        s.Reply({uint8_t(r.first & 0xFF), uint8_t(r.first >> 8), uint8_t(r.second & 0xFF), uint8_t(r.second >> 8)});
    });

} // namespace
