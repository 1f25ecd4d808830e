// The settings a piezo calibration makes before its boundary approaches and takes back after
// them: the current range (0) and the bias potential (4), one word each. Nothing is measured
// while they hold, so they are only taken; registering them keeps a host that pauses between
// a frame's code and its count from having the frame read as a bare code.
#include "CommandRegistry.h"
#include "InstrumentSession.h"

namespace {

// clang-format off
const CommandRegistrar kCurrentRange(0, 1, "current range", [](InstrumentSession&, const CommandFrame&) {});
const CommandRegistrar kBiasPotential(4, 1, "bias potential", [](InstrumentSession&, const CommandFrame&) {});
// clang-format on

} // namespace
