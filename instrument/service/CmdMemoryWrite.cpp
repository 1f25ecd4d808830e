// Command 111: guarded memory write (address, byte count). The four guard bytes are each
// echoed, then the ready byte goes out, the data bytes come in, and the completion byte
// (the ready value) says they are stored. A wrong guard byte or silence ends the write with
// nothing stored.
#include "CommandRegistry.h"
#include "InstrumentMemory.h"
#include "InstrumentSession.h"
#include "stage/StageProtocol.h"

#include <memory>

using namespace vnk::stage;

namespace {

constexpr double kSilenceMs = 12000; // longer than the host's own limits

class GuardedWrite : public InstrumentStream {
public:
    GuardedWrite(uint32_t address, size_t count) : m_address(address), m_count(count) {}
    bool Step(InstrumentSession& s, double) override
    {
        return m_silence.Within(s, kSilenceMs); // false: the host went silent, give up
    }
    bool OnHostByte(InstrumentSession& s, uint8_t byte) override
    {
        m_silence.Heard();
        if (m_guards < 4) {
            if (byte != kWriteGuard[m_guards]) {
                s.Note("WRITE refused guard=" + std::to_string(m_guards + 1));
                return false;
            }
            s.Send(byte);
            if (++m_guards < 4) return true;
            s.Send(kWriteReady);
            if (m_count > 0) return true;
            s.Send(kWriteReady); // nothing to store
            return false;
        }
        m_data.push_back(byte);
        if (m_data.size() < m_count) return true;
        std::vector<uint8_t>& memory = InstrumentMemory(s.State());
        for (size_t i = 0; i < m_data.size(); ++i)
            memory[(m_address + i) % kMemoryBytes] = m_data[i];
        s.Note("WRITE address=" + std::to_string(m_address) +
               " n=" + std::to_string(m_data.size()));
        s.Send(kWriteReady);
        return false;
    }
    const char* Name() const override { return "memory-write"; }

private:
    uint32_t m_address;
    size_t m_count;
    int m_guards = 0;
    HostSilence m_silence;
    std::vector<uint8_t> m_data;
};

// clang-format off
const CommandRegistrar kMemoryWrite(kCmdMemoryWrite, 2, "memory write",
    [](InstrumentSession& s, const CommandFrame& f) {
        s.StartStream(std::make_unique<GuardedWrite>(f.Word(0), f.Word(1)));
    });
// clang-format on

} // namespace
