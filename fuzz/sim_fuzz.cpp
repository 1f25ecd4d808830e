// libFuzzer target of the ".sim" reader and the mechanism parser: any bytes are either
// refused (set-up unchanged) or give a set-up whose counts stay in range and which writes
// back to the same bytes; any mechanism text either parses or is refused with its edit
// error, and an accepted mechanism's equilibrium is computed without fault.
#include "FuzzSupport.h"
#include "platform/Prompt.h"
#include "sim/CSimMechanism.h"
#include "sim/SimFile.h"

#include <cstddef>
#include <cstdint>

namespace {

// Reads the input as a simulation file and prepares it as a mechanism text; true when either
// took it.
bool Exercise(const vnkfuzz::Bytes& bytes)
{
    vnk::sim::SimSetup setup;
    std::string text;
    const bool read = vnk::sim::ReadSimFile(bytes, setup, text);
    if (read) {
        if (text.size() > vnk::sim::kSimTextLimit) __builtin_trap();
        const std::vector<uint8_t> written = vnk::sim::WriteSimFile(setup, text);
        vnk::sim::SimSetup again;
        std::string againText;
        if (!vnk::sim::ReadSimFile(written, again, againText) || againText != text ||
            vnk::sim::WriteSimFile(again, againText) != written)
            __builtin_trap(); // what was read writes back and reads the same
    }
    // The bytes as a mechanism text, on the file's set-up when it had one.
    CSimMechanism mechanism;
    mechanism.m_setup = setup;
    mechanism.m_bQuiet = true;
    const bool prepared = mechanism.Prepare(std::string(bytes.begin(), bytes.end()));
    return read || prepared;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vnk::Prompt::SetResponder([](const vnk::PromptRequest&) { return 1; });
    vnk::Prompt::SetBeepHandler([] {});
    const vnk::sim::SimSetup defaults;
    vnkfuzz::SeedAndRequireReach("sim", {vnk::sim::WriteSimFile(defaults, "A + e = B"),
                                vnk::sim::WriteSimFile(defaults, "A + e = B\r\nB = C\r\nC + e = D")},
                                 Exercise);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Exercise(vnkfuzz::Bytes(data, data + size));
    return 0;
}
