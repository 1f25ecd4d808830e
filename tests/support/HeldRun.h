#pragma once
// What a cell kept on between runs goes through after a run far from a new potential, read
// on the emulated instrument's trace (its CELL lines: the switch, and the potential the
// setting words hold on the working electrode after each frame).
//   RunItAt(8.0f, true);                         // an i-t at +8 V, the cell kept on
//   const size_t mark = instrument->Trace().size();
//   ... a command ...
//   const CellAway away = ConnectedAwayFrom(instrument->Trace(), mark, 8.0);
//   EXPECT_TRUE(away.text.empty()) << away.text;
#include "support/InstrumentTrace.h"
#include "support/RunHost.h"

#include <string>
#include <vector>

namespace vnk::test {

// A run far from the potential a test then asks: at +e and -e kept on, at +e kept off.
struct FarRun {
    float held;
    bool keptOn;
    std::string Name() const; // "after an i-t at 8.000000 V, kept on"
};
std::vector<FarRun> FarRuns(float e);

// An i-t of 0.2 s at `e` on the closed-loop probe model, at 1e-3 A/V, the cell kept on between
// runs or not; the port opened first.
RunResult RunItAt(float e, bool keptOn);

// The connected cell from entry `from` on, until it is first switched off, at a potential
// other than `held` (beyond `tolerance`): each such potential with how long it was held, the
// frames that went out meanwhile, the time in all and the farthest from `held`.
struct CellAway {
    std::string text;
    double ms = 0;
    int frames = 0;
    double farthest = 0;
};
CellAway ConnectedAwayFrom(const std::vector<TraceEntry>& trace, size_t from, double held,
                           double tolerance = 0.001);
// The same for every connection from entry `from` to the end (the cell may go off and on
// again), at a potential other than each of `allowed`; the potentials of a galvanostat are
// not the cell's potential and pass.
CellAway ConnectedOutside(const std::vector<TraceEntry>& trace, size_t from,
                          const std::vector<double>& allowed, double tolerance = 0.001);

} // namespace vnk::test
