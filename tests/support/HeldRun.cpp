/*
 * Runs an i-t at a chosen potential and measures on the trace how long the connected cell stood
 * elsewhere afterwards. Both measuring functions share one walk over the CELL entries; they differ
 * in the allowed potentials and in whether the first switch-off ends the walk. The caller notes
 * the trace size beforehand and passes it as the starting entry.
 */
#include "support/HeldRun.h"

#include "link/InstrumentProtocol.h"
#include "run/CRunEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace vnk::test {

std::string FarRun::Name() const
{
    return "after an i-t at " + std::to_string(held) + " V" + (keptOn ? ", kept on" : ", kept off");
}

std::vector<FarRun> FarRuns(float e) { return {{e, true}, {-e, true}, {e, false}}; }

RunResult RunItAt(float e, bool keptOn)
{
    RunHost host;
    return host.Run([&](CRunEngine& r) {
        r.m_nModel = vnk::protocol::kModelClosedLoopProbe;
        r.m_nTechnique = 11;
        r.m_bCathodicPositive = 1;
        r.m_bCheckConnection = 0;
        r.m_fSampleInterval = r.m_fSampleIntervalParam = 0.01f;
        r.m_fQuietTime = 0;
        r.m_fInitE = e;
        r.m_fRunTime = 0.2f;
        r.m_fSensitivity = 1e-3f, r.m_nSensIndex = 2;
        r.m_bCellOnBetweenRuns = keptOn;
        r.m_link.OpenPort();
    });
}

namespace {

// A CELL entry holds until the next one, so a stretch away is opened at one entry and closed at
// the following one. With 8 V allowed, on at 0 V at 100 ms and on at 8 V at 130 ms give " 0 V for
// 30 ms;" and ms 30.
CellAway Connected(const std::vector<TraceEntry>& trace, size_t from,
                   const std::vector<double>& allowed, double tolerance, bool untilOff)
{
    CellAway away;
    const auto distance = [&](double e) {
        double d = HUGE_VAL;
        for (const double a : allowed) d = std::min(d, std::fabs(e - a));
        return d;
    };
    std::ostringstream out;
    bool isAway = false;
    double since = 0, at = 0, farthest = 0;
    for (size_t i = from; i < trace.size(); ++i) {
        const TraceEntry& t = trace[i];
        if (t.kind == "CMD" && isAway) ++away.frames;
        if (t.kind != "CELL") continue;
        if (isAway) {
            out << " " << at << " V for " << t.ms - since << " ms;";
            away.ms += t.ms - since;
        }
        isAway = false;
        if (t.Int("on") != 1) {
            if (untilOff) break;
            continue;
        }
        const double e = std::strtod(t.Field("e").c_str(), nullptr);
        isAway = !t.Has("galvanostat") && distance(e) > tolerance;
        since = t.ms, at = e;
        if (isAway && distance(e) > farthest) farthest = distance(e), away.farthest = e;
    }
    // No later entry closes this stretch, so it appears in the text but adds nothing to ms.
    if (isAway) out << " " << at << " V to the end;";
    away.text = out.str();
    return away;
}

} // namespace

CellAway ConnectedAwayFrom(const std::vector<TraceEntry>& trace, size_t from, double held,
                           double tolerance)
{
    CellAway away = Connected(trace, from, {held}, tolerance, true);
    // Without a stretch away farthest would read 0 V, which could pass for a real potential.
    if (away.text.empty()) away.farthest = held;
    return away;
}

CellAway ConnectedOutside(const std::vector<TraceEntry>& trace, size_t from,
                          const std::vector<double>& allowed, double tolerance)
{
    return Connected(trace, from, allowed, tolerance, false);
}

} // namespace vnk::test
