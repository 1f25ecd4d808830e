// The link-level commands: information, accessory, stored waveform, multiplexer and digital
// outputs, converter reads and the wait for a trigger (the sweep set-up is the sweep's).
#include "CommandRegistry.h"
#include "InstrumentSession.h"
#include "InstrumentState.h"
#include "cells/CellResistor.h"
#include "link/InstrumentProtocol.h"

#include <algorithm>
#include <cstring>

using namespace vnk::protocol;

namespace {

uint32_t SumOf(uint32_t count, uint16_t code)
{
    const uint64_t sum = uint64_t(count) * code;
    return uint32_t(std::min<uint64_t>(sum, 0xFFFFFFFFull));
}

// Build date digits for the information reply.
void BuildDate(int& year, int& month, int& day)
{
    static const char* months = "JanFebMarAprMayJunJulAugSepOctNovDec";
    const char* date = __DATE__; // "Mmm dd yyyy"
    month = int((std::strstr(months, std::string(date, 3).c_str()) - months) / 3) + 1;
    day = (date[4] == ' ' ? 0 : date[4] - '0') * 10 + (date[5] - '0');
    year = (date[9] - '0') * 10 + (date[10] - '0');
}

std::vector<uint8_t> InformationReply(const InstrumentState& s)
{
    std::vector<uint8_t> r(kInfoTextBytes, 0);
    std::copy_n(s.serialText.begin(), std::min<size_t>(s.serialText.size(), kInfoTextBytes - 2),
                r.begin());
    r[kInfoTextBytes - 1] = s.hardwareVersion;
    r.push_back(uint8_t(s.romVersion >> 8)); // this word goes high byte first
    r.push_back(uint8_t(s.romVersion & 0xFF));
    int year = 0, month = 0, day = 0;
    BuildDate(year, month, day);
    for (int v : {year, month, day}) {
        r.push_back(uint8_t(v / 10));
        r.push_back(uint8_t(v % 10));
    }
    r.push_back(kInfoCheck1);
    r.push_back(kInfoCheck2);
    return r;
}

// Command 101: nothing until the trigger arrives, then one 0 byte. A raw 27 cancels it.
class TriggerWait : public InstrumentStream {
public:
    bool Step(InstrumentSession& s, double) override
    {
        if (!s.State().triggerPending) return true;
        s.State().triggerPending = false;
        s.Send(kTriggerArrived);
        return false;
    }
    const char* Name() const override { return "trigger-wait"; }
};

// clang-format off
const CommandRegistrar kInfo(kCmdInstrumentInfo, 0, "instrument information",
    [](InstrumentSession& s, const CommandFrame&) { s.Reply(InformationReply(s.State())); });

const CommandRegistrar kAccessory(kCmdAccessoryQuery, 0, "accessory query",
    [](InstrumentSession& s, const CommandFrame&) { s.Reply({s.State().accessoryCode}); });

const CommandRegistrar kStoredWaveform(kCmdStoredWaveform, 0, "stored waveform",
    [](InstrumentSession& s, const CommandFrame&) {
        const uint16_t id = s.State().storedWaveform;
        s.Reply({uint8_t(id & 0xFF), uint8_t(id >> 8)});
    });
// clang-format on

void MuxReply(InstrumentSession& s, const CommandFrame& f)
{
    s.Reply({s.State().multiplexer ? kMuxPresent : uint8_t(0)});
}
const CommandRegistrar kMuxMode(kCmdMuxMode, 1, "mux mode", MuxReply);
const CommandRegistrar kMuxChannel(kCmdMuxChannel, 1, "mux channel", MuxReply);

// clang-format off
const CommandRegistrar kDigitalOutput(kCmdDigitalOutput, 2, "digital output",
    [](InstrumentSession& s, const CommandFrame& f) {
        s.Reply({kReplyAck});
    });

const CommandRegistrar kAdcSum(kCmdAdcSum, 2, "converter sum",
    [](InstrumentSession& s, const CommandFrame& f) {
        const uint16_t channel = f.Word(0), count = f.Word(1);
        std::vector<uint8_t> r;
        auto put = [&r](uint32_t v) {
            for (int i = 0; i < 4; ++i)
                r.push_back(uint8_t(v >> (8 * i)));
        };
        if (channel == 11) { // probe, then substrate
            put(SumOf(count, s.State().AdcCode(3)));
            put(SumOf(count, s.State().AdcCode(2)));
        } else {
            put(SumOf(count, s.State().AdcCode(channel)));
        }
        s.Reply(r);
    });

// The connection check's read: the instrument holds the cell at the applied potential for it,
// so a cell whose electrodes are all connected reads that potential on its potential input.
// With the reference or counter open no current flows and the electrode stays where it rests,
// as an idle read gives it; so does the test circuit, which reads -E by itself.
const CommandRegistrar kAveragedRead(kCmdAveragedRead, 1, "averaged read",
    [](InstrumentSession& s, const CommandFrame& f) {
        const InstrumentState& st = s.State();
        const uint16_t code =
            st.cell ? st.CodeOfVolts(9, -(st.electrodesOpen ? OpenCircuitOf(st)
                                                            : AppliedPotential(st)))
                    : st.AdcCode(9);
        const uint32_t sum = SumOf(f.Word(0), code);
        s.Reply({uint8_t(sum), uint8_t(sum >> 8), uint8_t(sum >> 16), uint8_t(sum >> 24)});
    });

const CommandRegistrar kWaitTrigger(kCmdWaitTrigger, 0, "wait for trigger",
    [](InstrumentSession& s, const CommandFrame&) { s.StartStream(std::make_unique<TriggerWait>()); });
// clang-format on

} // namespace
