#pragma once
// The check every test that drives the program against vnk-instrument makes of the cell:
// walking the instrument's trace, a connected cell under potential control may carry after
// any frame (one word of a change of potential as much as its last) only potentials within
// the span of what the setting words held when a
// sender of the program last said what its user asked for (AskCellPotentials) and what it
// asked. A trace whose frames cannot be matched one for one to those the program sent (a
// garbled or muted line, a second instrument, an instrument switched off) is held to the
// span of 0 V and everything asked for since the instrument started. A sender that writes a
// layout of its own model (AskCellPotentials' ownLayout) is not held to a span until the
// next ask: the emulated instrument's decode of its words is not what they mean.
#include "link/HeldCell.h"
#include "support/InstrumentTrace.h"
#include "support/RunRecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vnk::test {

// The connected potentials beyond the span, each with the frame it followed; empty when none.
// `asks` come from CellAsksSince(frameBase); `framesSent` counts the frames the program noted
// since frameBase.
std::string CellBeyondAsked(const std::vector<TraceEntry>& trace, const std::vector<CellAsk>& asks,
                            uint64_t frameBase, uint64_t framesSent, double tolerance = 0.0015);

// The same walk held to the suite's own measure of each run: from a run's first frame the
// span of what the cell held then and what its user entered for it (RunRecord), whatever
// the run itself asked; the asks of the senders outside a run (the Control and Setup
// commands, the panels) as they made them.
std::string CellBeyondEntered(const std::vector<TraceEntry>& trace,
                              const std::vector<CellAsk>& asks, const std::vector<RunRecord>& runs,
                              uint64_t frameBase, uint64_t framesSent, double tolerance = 0.0015);

// The readings of a potential-controlled run (a stream of the run's data, a converter sum of
// the current in a pre-run phase) taken while the cell was not connected to the electrodes,
// or taken under current control; empty when none, or when the trace's frames cannot be
// matched one for one to those the program sent. A run on the internal dummy that its user
// chose is not held to it.
std::string ReadingsOffTheCell(const std::vector<TraceEntry>& trace,
                               const std::vector<RunRecord>& runs, uint64_t frameBase,
                               uint64_t framesSent);

} // namespace vnk::test
