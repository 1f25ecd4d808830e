#pragma once
// What the instrument's couple was given before a stream, read back from its trace: the CELL
// lines (the cell switch and the applied potential as each frame left them) up to the start
// frame, as the steps of the exact solution (couple::Superposition) on the stream's own time
// axis: the start frame at 0, what came before at negative times (instrument seconds, the
// trace's milliseconds times the instrument's --speed).
#include "link/InstrumentProtocol.h"
#include "support/DiffusionHistory.h"
#include "support/EmulatedCouple.h"
#include "support/InstrumentTrace.h"

#include <string>
#include <vector>

namespace couple {

// The history into `exact` (a fresh Superposition of the instrument's concentration). The
// cell starts at rest with the solution at the bulk; false when it went off and on again
// before the stream (open-circuit relaxation is no sum of Nernst steps) or no start frame of
// `startCode` came.
inline bool HistoryBefore(const std::vector<vnk::test::TraceEntry>& trace, int startCode,
                          double speed, Superposition& exact)
{
    size_t start = trace.size();
    for (size_t k = 0; k < trace.size(); ++k)
        if (trace[k].kind == "CMD" && trace[k].Int("code") == startCode) start = k;
    if (start == trace.size()) return false;
    const double t0 = trace[start].ms / 1000.0 * speed;
    bool on = false, wasOn = false;
    double e = 0;
    for (size_t k = 0; k < start; ++k) {
        const vnk::test::TraceEntry& c = trace[k];
        if (c.kind != "CELL") continue;
        const bool nowOn = c.Field("on") == "1";
        const double nowE = std::stod(c.Field("e"));
        if (nowOn && !on && wasOn) return false;
        if (nowOn && (!on || nowE != e)) exact.StepTo(c.ms / 1000.0 * speed - t0, nowE);
        on = nowOn, e = nowE;
        wasOn = wasOn || on;
    }
    return true;
}

// The same history for any switching of the cell: from the trace's start to the last start
// frame of `startCode`, each stretch between CELL lines held at its potential with the cell
// on or at open circuit with it off, a stir-on frame renewing the solution, into `exact` (a
// fresh DiffusionHistory) up to the start frame; false without one. The stream's readings
// then follow at their times after it.
inline bool HistoryBefore(const std::vector<vnk::test::TraceEntry>& trace, int startCode,
                          double speed, DiffusionHistory& exact)
{
    size_t start = trace.size();
    for (size_t k = 0; k < trace.size(); ++k)
        if (trace[k].kind == "CMD" && trace[k].Int("code") == startCode) start = k;
    if (start == trace.size()) return false;
    bool on = false;
    double e = 0, at = 0;
    auto until = [&](double ms) {
        const double t = ms / 1000.0 * speed;
        if (t <= at) return;
        if (on) exact.Hold(e, t - at);
        else exact.Open(t - at);
        at = t;
    };
    for (size_t k = 0; k <= start; ++k) {
        const vnk::test::TraceEntry& c = trace[k];
        if (c.kind == "CMD" && c.Int("code") == kCmdStirOn) {
            until(c.ms);
            exact.Renew();
        }
        if (c.kind != "CELL") continue;
        until(c.ms);
        on = c.Field("on") == "1";
        e = std::stod(c.Field("e"));
    }
    until(trace[start].ms);
    return true;
}

} // namespace couple
