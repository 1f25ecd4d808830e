// Command 112: memory read (address, byte count) -> exactly that many bytes.
#include "CommandRegistry.h"
#include "InstrumentMemory.h"
#include "InstrumentSession.h"
#include "StageModel.h"
#include "stage/StageProtocol.h"

#include <cmath>

namespace {

void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// Sum of the calibration samples of a potential input reading v volts (it reads -E) on a
// converter of full scale fs.
uint32_t SumAt(double v, double fs, int offsetCodes)
{
    const long code = std::lround(32768.0 + offsetCodes + v * 32768.0 / fs);
    return uint32_t(kCalibrationSamples) * uint32_t(code);
}

// clang-format off
const CommandRegistrar kMemoryRead(vnk::stage::kCmdMemoryRead, 2, "memory read",
    [](InstrumentSession& s, const CommandFrame& f) {
        const std::vector<uint8_t>& memory = InstrumentMemory(s.State());
        std::vector<uint8_t> r;
        for (uint32_t i = 0; i < f.Word(1); ++i) r.push_back(memory[(f.Word(0) + i) % kMemoryBytes]);
        s.Reply(r);
    });
// clang-format on

} // namespace

std::vector<uint8_t> FactoryCalibrationRecord(int offsetCodes)
{
    std::vector<uint8_t> rec;
    // Offsets: channels 1 and 2 at 10 V and 2.5 V with 0 V applied.
    for (double fs : {10.0, 2.5, 10.0, 2.5}) PutU32(rec, SumAt(0.0, fs, offsetCodes));
    // Full scale: E Bias 9.0 V / 2.4 V on the potential inputs, which read -E.
    const double level[4] = {9.0, 2.4, 9.0, 2.4};
    const double fs[4] = {10.0, 2.5, 10.0, 2.5};
    for (int i = 0; i < 4; ++i) PutU32(rec, SumAt(-level[i], fs[i], offsetCodes));
    // The integrator test readings: 4 V apart on the 10 V scale.
    PutU32(rec, 40960);
    PutU32(rec, 24576);
    // Potential ranges 2..5 at scan words 32500 above and below mid-scale, read through
    // gains 1, 10, 100 and 100.
    const double step[4] = {0.65535 / 32768, 0.1 / 32768, 0.05 / 32768, 0.01 / 32768};
    const double gain[4] = {1, 10, 100, 100};
    for (int r = 0; r < 4; ++r) {
        const double e = 32500 * step[r] * gain[r];
        PutU32(rec, SumAt(-e, 10.0, offsetCodes));
        PutU32(rec, SumAt(e, 10.0, offsetCodes));
    }
    return rec;
}

std::vector<uint8_t>& InstrumentMemory(InstrumentState& state)
{
    if (state.memory.size() != kMemoryBytes) {
        state.memory.assign(kMemoryBytes, 255);
        if (!state.erasedCalibration) {
            const std::vector<uint8_t> rec = FactoryCalibrationRecord(state.adcOffsetCodes);
            std::copy(rec.begin(), rec.end(), state.memory.begin());
            // DAC reference factor 1.0 x 2^31.
            const uint8_t reference[4] = {0x00, 0x00, 0x00, 0x80};
            std::copy(reference, reference + 4, state.memory.begin() + 136);
        }
        StorePiezoCalibration(state.stage, state.memory);
    }
    return state.memory;
}
