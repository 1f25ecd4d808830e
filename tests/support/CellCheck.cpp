#include "support/CellCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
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

} // namespace

std::string CellBeyondAsked(const std::vector<TraceEntry>& trace, const std::vector<CellAsk>& asks,
                            uint64_t frameBase, uint64_t framesSent, double tolerance)
{
    size_t frames = 0;
    for (const TraceEntry& t : trace) frames += t.kind == "CMD";
    const bool matched = frames == framesSent;
    // Unmatched: 0 V (where the instrument starts) and every potential asked for.
    Span wide{0, 0};
    for (const CellAsk& a : asks) {
        if (a.ownLayout) wide = {-HUGE_VAL, HUGE_VAL};
        for (const double e : a.potentials) wide.Take(e);
    }

    std::ostringstream out;
    size_t cmd = 0, nextAsk = 0;
    double held = 0; // the instrument starts at 0 V
    Span span{0, 0};
    std::string lastFrame = "(none)";
    for (size_t i = 0; i < trace.size(); ++i) {
        const TraceEntry& t = trace[i];
        if (t.kind == "CMD") {
            // The asks made before this frame was sent take effect from it on.
            while (matched && nextAsk < asks.size() && asks[nextAsk].frame - frameBase <= cmd) {
                const CellAsk& a = asks[nextAsk++];
                span = a.ownLayout ? Span{-HUGE_VAL, HUGE_VAL} : SpanOf(held, a.potentials);
            }
            ++cmd;
            lastFrame = t.Field("code") + " (" + t.Field("name") + ")";
            continue;
        }
        if (t.kind != "CELL") continue;
        const double e = std::strtod(t.Field("e").c_str(), nullptr);
        held = e;
        if (t.Int("on") != 1 || t.Has("galvanostat")) continue;
        if ((matched ? span : wide).Holds(e, tolerance)) continue;
        // Carried for more than a frame: unless the next frame is one more converter or range
        // word of the same change of potential, which moved it again at once.
        bool carried = true;
        for (size_t j = i + 1; j < trace.size(); ++j) {
            if (trace[j].kind != "CMD") continue;
            const int code = trace[j].Int("code");
            const bool converter = code == 3 || code == 4 || code == 74 || code == 36;
            carried = !(converter && j + 1 < trace.size() && trace[j + 1].kind == "CELL");
            break;
        }
        if (!carried) continue;
        const Span& s = matched ? span : wide;
        out << " " << e << " V after frame " << lastFrame << " at " << t.ms << " ms (span " << s.lo
            << " .. " << s.hi << (matched ? "" : ", frames not matched") << ");";
    }
    return out.str();
}

} // namespace vnk::test
