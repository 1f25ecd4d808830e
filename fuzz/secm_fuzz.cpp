// libFuzzer target of the scanning-probe settings reader ("secm.cfg"): any bytes are refused
// or read, every speed, position and calibration read is a number, and what was read
// encodes and reads back to the same bytes. Seeded with the file the program writes from its
// defaults.
#include "FuzzSupport.h"
#include "document/SecmConfig.h"
#include "settings/SecmGlobals.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

bool AllNumbers()
{
    bool ok = std::isfinite(g_fStageSpeed);
    for (int a = 0; a < 3; ++a) {
        ok = ok && std::isfinite(g_afPiezoCounts[a]) && std::isfinite(g_afPiezoRange[a]) &&
             std::isfinite(g_adStepperZero[a]) && std::isfinite(g_adStepperPos[a]);
        for (int k = 0; k < kStagePositions; ++k) ok = ok && std::isfinite(g_adStagePositions[k][a]);
    }
    for (float r : g_afProbeReserved) ok = ok && std::isfinite(r);
    return ok;
}

} // namespace

namespace {

// Decodes the input as the probe settings file and encodes it back; true when it was taken.
bool Exercise(const vnkfuzz::Bytes& bytes)
{
    if (DecodeSecmFile(bytes) == SecmReadResult::Ignored) return false;
    if (!AllNumbers()) __builtin_trap(); // no field the dialogs show is left as no number
    const std::vector<uint8_t> written = EncodeSecmFile();
    if (written.size() != kSecmFileSize || DecodeSecmFile(written) != SecmReadResult::Complete ||
        EncodeSecmFile() != written)
        __builtin_trap(); // the program's own file reads back whole
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vnkfuzz::SeedAndRequireReach("secm", {EncodeSecmFile()}, Exercise);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Exercise(vnkfuzz::Bytes(data, data + size));
    return 0;
}
