#include "support/CellCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

namespace vnk::test {
namespace {

struct Span {
    double lo, hi;
    void Take(double e) { lo = std::min(lo, e), hi = std::max(hi, e); }
    bool Holds(double e, double tolerance) const
    {
        return e >= lo - tolerance && e <= hi + tolerance;
    }
};

Span SpanOf(double held, const std::vector<double>& asked)
{
    Span s{held, held};
    for (const double e : asked) s.Take(e);
    return s;
}

size_t CommandFrames(const std::vector<TraceEntry>& trace)
{
    size_t frames = 0;
    for (const TraceEntry& t : trace) frames += t.kind == "CMD";
    return frames;
}

// One span's start: an ask, or a run's or a command's measure as an ask; `heldWhenOff`: its
// span takes in the potential held even where the cell was not connected then (a sender's
// ask), or only where it was (a measure of what was entered: a cell connected after it at
// the words it found was not entered).
struct Measure {
    CellAsk ask;
    bool heldWhenOff = true;
};

// The walk of both measures.
std::string Walk(const std::vector<TraceEntry>& trace, const std::vector<Measure>& asks,
                 uint64_t frameBase, uint64_t framesSent, double tolerance)
{
    const bool matched = CommandFrames(trace) == framesSent;
    // Unmatched: 0 V (where the instrument starts) and every potential asked for.
    Span wide{0, 0};
    for (const Measure& m : asks) {
        const CellAsk& a = m.ask;
        if (a.ownLayout) wide = {-HUGE_VAL, HUGE_VAL};
        for (const double e : a.potentials) wide.Take(e);
    }

    std::ostringstream out;
    size_t cmd = 0, nextAsk = 0;
    double held = 0; // the instrument starts at 0 V, off
    bool on = false;
    Span span{0, 0};
    std::string lastFrame = "(none)";
    for (size_t i = 0; i < trace.size(); ++i) {
        const TraceEntry& t = trace[i];
        if (t.kind == "CMD") {
            // The asks made before this frame was sent take effect from it on.
            while (matched && nextAsk < asks.size() && asks[nextAsk].ask.frame - frameBase <= cmd) {
                const bool fromHeld = asks[nextAsk].heldWhenOff;
                const CellAsk& a = asks[nextAsk++].ask;
                span = a.ownLayout ? Span{-HUGE_VAL, HUGE_VAL}
                       : on || fromHeld || a.potentials.empty()
                           ? SpanOf(held, a.potentials)
                           : SpanOf(a.potentials[0], a.potentials);
            }
            ++cmd;
            lastFrame = t.Field("code") + " (" + t.Field("name") + ")";
            continue;
        }
        if (t.kind != "CELL") continue;
        const double e = std::strtod(t.Field("e").c_str(), nullptr);
        held = e;
        on = t.Int("on") == 1;
        if (!on || t.Has("galvanostat")) continue;
        if ((matched ? span : wide).Holds(e, tolerance)) continue;
        // Carried even between two words of one change of potential: the connected cell holds
        // what each frame leaves until the next one comes (tens of milliseconds after a range
        // frame), as the link's own rule (PlanCellMove) counts every setting of a path.
        const Span& s = matched ? span : wide;
        out << " " << e << " V after frame " << lastFrame << " at " << t.ms << " ms (span " << s.lo
            << " .. " << s.hi << (matched ? "" : ", frames not matched") << ");";
    }
    return out.str();
}

} // namespace

std::string CellBeyondAsked(const std::vector<TraceEntry>& trace, const std::vector<CellAsk>& asks,
                            uint64_t frameBase, uint64_t framesSent, double tolerance)
{
    std::vector<Measure> measures;
    for (const CellAsk& a : asks) measures.push_back({a, true});
    return Walk(trace, measures, frameBase, framesSent, tolerance);
}

namespace {

bool WithinRun(uint64_t frame, const RunRecord& r)
{
    return frame >= r.firstFrame && frame < r.endFrame;
}

} // namespace

std::string CellBeyondEntered(const std::vector<TraceEntry>& trace,
                              const std::vector<CellAsk>& asks, const std::vector<RunRecord>& runs,
                              uint64_t frameBase, uint64_t framesSent, double tolerance)
{
    // Each run's asks give way to its own measure; the other senders' stand.
    std::vector<Measure> measures;
    // An ask in the frame a run began or ended in is the run's when it came after the asks
    // made before the run began, and before those made after it ended.
    std::map<uint64_t, size_t> seen; // the asks so far in each frame
    for (const CellAsk& a : asks) {
        const size_t k = seen[a.frame]++;
        bool inRun = false;
        for (const RunRecord& r : runs) {
            const bool afterStart =
                a.frame > r.firstFrame || (a.frame == r.firstFrame && k >= r.asksBeforeStart);
            const bool beforeEnd =
                a.frame < r.endFrame || (a.frame == r.endFrame && k < r.asksBeforeEnd);
            inRun = inRun || (afterStart && beforeEnd);
        }
        if (!inRun) measures.push_back({a, true});
    }
    for (const RunRecord& r : runs) {
        Measure m;
        m.ask.frame = r.firstFrame;
        m.ask.potentials = r.measure.potentials;
        m.ask.ownLayout = r.measure.anyPotential;
        m.heldWhenOff = false;
        measures.push_back(m);
    }
    std::stable_sort(measures.begin(), measures.end(),
                     [](const Measure& a, const Measure& b) { return a.ask.frame < b.ask.frame; });
    return Walk(trace, measures, frameBase, framesSent, tolerance);
}

std::string ReadingsOffTheCell(const std::vector<TraceEntry>& trace,
                               const std::vector<RunRecord>& runs, uint64_t frameBase,
                               uint64_t framesSent)
{
    std::ostringstream out;
    if (CommandFrames(trace) != framesSent) return out.str();
    const auto runOf = [&](uint64_t frame) -> const RunRecord* {
        for (const RunRecord& r : runs)
            if (WithinRun(frame, r)) return &r;
        return nullptr;
    };
    bool on = false, galvanostat = false; // the instrument starts with the cell off
    bool potentialChannel = false;        // channel 1 reads the current until told otherwise
    uint64_t cmd = 0;
    std::string lastFrame = "(none)";
    for (const TraceEntry& t : trace) {
        if (t.kind == "CELL") {
            on = t.Int("on") == 1;
            galvanostat = t.Has("galvanostat");
            continue;
        }
        bool reading = false;
        std::string what;
        if (t.kind == "CMD") {
            ++cmd;
            lastFrame = t.Field("code") + " (" + t.Field("name") + ")";
            const std::vector<int> words = t.Words();
            if (t.Int("code") == 47 || t.Int("code") == 48) potentialChannel = t.Int("code") == 48;
            // A converter sum of channel 0, the current: the pre-run phases' readings. Its
            // state is the one the frames before it left.
            reading = t.Int("code") == 7 && !words.empty() && words[0] == 0;
            what = "a current sum";
        } else if (t.kind == "STREAM" && t.Has("start")) {
            // A stream of the current: not the stages' moves and downloads, the trigger's
            // wait, the generator's own output, nor a reading of the applied potential.
            static const char* const kNoReading[] = {
                "stepper-move", "inchworm-move",  "inchworm-calibration", "loader",
                "memory-write", "motor-download", "trigger-wait",         "square-wave"};
            reading = !potentialChannel;
            for (const char* n : kNoReading) reading = reading && t.Field("name") != n;
            what = "the stream " + t.Field("name");
        }
        if (!reading || cmd == 0) continue;
        const RunRecord* r = runOf(frameBase + cmd - 1);
        if (!r || !r->measure.potentialControlled || r->measure.onDummyByChoice) continue;
        if (on && !galvanostat) continue;
        out << " " << what << " at " << t.ms << " ms after frame " << lastFrame << " (technique "
            << r->technique << ") with the cell " << (on ? "under current control" : "off") << ";";
    }
    return out.str();
}

} // namespace vnk::test
