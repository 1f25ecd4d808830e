#pragma once
// The runs and the Control menu's cell commands the program made while a test watched, each
// with the frames it sent (counted as the link counts them, HeldCellFrames) and the suite's
// own measure of what it may hold (support/EnteredPotentials.h). The first instrument a test
// starts begins the watch.
#include "support/EnteredPotentials.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace vnk::test {

struct RunRecord {
    int technique = -1;            // a run's
    const char* command = nullptr; // or the command's name
    uint64_t firstFrame = 0;       // the frames noted when the run was given
    uint64_t endFrame = std::numeric_limits<uint64_t>::max(); // when it returned
    // The asks of the cell made in the first and in the end frame before it began and ended.
    size_t asksBeforeStart = 0;
    size_t asksBeforeEnd = std::numeric_limits<size_t>::max();
    EnteredMeasure measure;
};

// Watches every run and cell command from now on (once per program).
void WatchRuns();
// The runs given once `frame` frames had been noted, in order.
std::vector<RunRecord> RunsSince(uint64_t frame);

} // namespace vnk::test
