/*
 * Derives starting values and narrow fit bounds for circuit elements from a measured impedance
 * spectrum. EstimateFromData works on copies of the data: it reads a series capacitor or inductor
 * off the ends of the spectrum, subtracts its share, and then looks for a series resistor. What
 * follows depends on the element types present: values from the lowest frequency for a Warburg or
 * CPE circuit, or a search for circular arcs matched to parallel pairs. The estimated flags link
 * the steps, since a resistor flagged earlier is not chosen again for an arc.
 */
#include "sim/CircuitEstimate.h"

#include "sim/CircuitElements.h"

#include <cmath>
#include <vector>

namespace circuit {

namespace {

// Compares as a set: the count must match and each value must occur, in whatever order. Slots are
// read from index 1.
bool ListIs(const int32_t* slots, int32_t count, std::initializer_list<int> values)
{
    if (count != static_cast<int32_t>(values.size())) return false;
    for (int v : values) {
        bool found = false;
        for (int i = 1; i <= count; ++i) found = found || slots[i] == v;
        if (!found) return false;
    }
    return true;
}

bool AtTerminal(const CircuitElementRecord* nodes, int k)
{
    // Nodes 1 and 2 are the terminals. Element 3 qualifies if its left list is just {1} and the
    // right list of node 1 is just {-3}, or likewise at node 2. Both lists are tested so that
    // nothing else branches off at that point.
    const CircuitElementRecord& e = nodes[k];
    return (ListIs(e.left, e.nLeft, {1}) && ListIs(nodes[1].right, nodes[1].nRight, {-k})) ||
           (ListIs(e.right, e.nRight, {-2}) && ListIs(nodes[2].left, nodes[2].nLeft, {k}));
}

// Also refuses NaN and infinity, so the formulas below may divide by zero or take a bad root and
// be judged afterwards.
bool Good(double v) { return std::isfinite(v) && v > 0; }

void Pin(CircuitElementRecord& e, int k, double v, double lo, double hi)
{
    e.fParam[k] = static_cast<float>(v);
    e.fMin[k] = static_cast<float>(lo);
    e.fMax[k] = static_cast<float>(hi);
}

// The list of a connector: the left list of node -c for c < 0, the right list of c otherwise.
void ListOf(const CircuitElementRecord* nodes, int c, const int32_t*& slots, int32_t& count)
{
    const CircuitElementRecord& e = nodes[c < 0 ? -c : c];
    slots = c < 0 ? e.left : e.right;
    // The cap keeps a bad count in a record from running past the list.
    count = std::min(c < 0 ? e.nLeft : e.nRight, kMaxListEntries);
}

// Tells whether connector a leads to b, directly or, with viaOne, across one connector in between.
// Entries of 0 or outside the node range are skipped before ListOf could index nodes with them.
bool Linked(const CircuitElementRecord* nodes, int nNodes, int a, int b, bool viaOne)
{
    const int32_t* s = nullptr;
    int32_t n = 0;
    ListOf(nodes, a, s, n);
    for (int i = 1; i <= n; ++i) {
        const int v = s[i];
        if (v == b) return true;
        if (!viaOne || v == 0 || v < -nNodes || v > nNodes) continue;
        const int32_t* s2 = nullptr;
        int32_t n2 = 0;
        ListOf(nodes, v, s2, n2);
        for (int j = 1; j <= n2; ++j)
            if (s2[j] == b) return true;
    }
    return false;
}

} // namespace

// Solves for the centre that is equally far from all three points. For (0,0), (1,1), (2,0), a is
// -8, the centre (1,0) and the radius 1. Points on a line give 1e20, which the arc search does not
// accept.
double Circumradius(double x1, double y1, double x2, double y2, double x3, double y3)
{
    const double dx2 = 2 * (x2 - x1), dy2 = 2 * (y2 - y1), dx3 = 2 * (x3 - x1), dy3 = 2 * (y3 - y1);
    const double a = dx2 * dy3 - dx3 * dy2;
    if (std::fabs(a) <= 1e-20) return 1e20;
    const double g = x2 * x2 - x1 * x1 + y2 * y2 - y1 * y1;
    const double t = x3 * x3 - x1 * x1 + y3 * y3 - y1 * y1;
    const double cx = (dy3 * g - dy2 * t) / a, cy = (dx2 * t - dx3 * g) / a;
    return std::hypot(x1 - cx, y1 - cy);
}

bool FindParallelPair(const CircuitElementRecord* nodes, int nNodes, const bool* marks,
                      int& resistor, int& other)
{
    resistor = other = 0;
    auto isRC = [&](int k) {
        return nodes[k].nType == CET_CAPACITOR || nodes[k].nType == CET_INDUCTOR;
    };
    auto freeR = [&](int k) { return nodes[k].nType == CET_RESISTOR && !marks[k]; };
    // The simplest circuit, with elements 3 and 4 alone between the terminals, is settled before
    // the general search.
    if (nNodes >= 4 && ListIs(nodes[1].right, nodes[1].nRight, {-3, -4}) &&
        ListIs(nodes[2].left, nodes[2].nLeft, {3, 4})) {
        if (freeR(3) && isRC(4)) return resistor = 3, other = 4, true;
        if (freeR(4) && isRC(3)) return resistor = 4, other = 3, true;
    }
    // Direct links are tried over all pairs first, so a pair joined through an extra connector is
    // taken only if no direct one exists.
    for (bool viaOne : {false, true})
        for (int i = 3; i <= nNodes; ++i) {
            if (!freeR(i) || nodes[i].nLeft + nodes[i].nRight == 0) continue;
            for (int j = 3; j <= nNodes; ++j) {
                if (j == i || !isRC(j) || marks[j] || nodes[j].nLeft + nodes[j].nRight == 0)
                    continue;
                // Parallel means both ends meet. The two elements may point the same way (left to
                // left) or opposite ways (left to right).
                const bool same =
                    Linked(nodes, nNodes, -j, -i, viaOne) && Linked(nodes, nNodes, j, i, viaOne);
                const bool cross =
                    Linked(nodes, nNodes, -j, i, viaOne) && Linked(nodes, nNodes, j, -i, viaOne);
                if (same || cross) return resistor = i, other = j, true;
            }
        }
    return false;
}

// Writes into nodes and flags in estimated which elements got a value from the series or arc
// steps. nNodes must stay below kMaxNodes, because estimated is indexed up to it.
void EstimateFromData(CircuitElementRecord* nodes, int nNodes, const EstimateInput& in,
                      bool estimated[kMaxNodes])
{
    const int n = in.n;
    for (int k = 0; k < kMaxNodes; ++k) estimated[k] = false;
    // The flatness test compares four neighbouring points.
    if (n < 4) return;
    std::vector<double> X(in.zre, in.zre + n), Y(in.zim, in.zim + n);
    const float* w = in.w;
    int count[11] = {};
    for (int k = 3; k <= nNodes; ++k)
        if (IsElementType(nodes[k].nType) && !(in.shorted && in.shorted[k]))
            ++count[nodes[k].nType];
    // Four points with a constant real part mean that only a reactance is changing at that end of
    // the spectrum.
    auto flat = [&](int from) {
        for (int i = from; i < from + 3; ++i)
            if (std::fabs(X[i] - X[i + 1]) >= 1e-6) return false;
        return true;
    };
    const bool rising = w[0] < w[n - 1];
    double cs = 0, ls = 0;
    // At the low end of the frequencies a capacitor dominates, at the high end an inductor; the
    // direction of w tells which end index 0 is. With w = 1 and Y = -1000, cs is 0.001. A
    // reactance of the wrong sign yields a negative value, which Good refuses below.
    if (flat(0)) {
        if (rising) cs = -1 / (w[0] * Y[0]);
        else if (w[0] > w[n - 1]) ls = w[0] != 0 ? Y[0] / w[0] : 1.0;
    }
    if (flat(n - 4)) {
        if (rising) ls = Y[n - 1] / w[n - 1];
        else if (w[0] > w[n - 1]) cs = -1 / (w[n - 1] * Y[n - 1]);
    }
    auto usable = [&](int k) { return !(in.shorted && in.shorted[k]); };
    if (Good(cs) && cs <= 1)
        for (int k = 3; k <= nNodes; ++k)
            if (nodes[k].nType == CET_CAPACITOR && usable(k) && AtTerminal(nodes, k)) {
                Pin(nodes[k], 0, cs, 0.995 * cs, 1.005 * cs);
                estimated[k] = true;
                // Takes the capacitor's -1/(wC) out of the working copy so that the resistor and
                // arc steps see only the rest of the circuit.
                for (int i = 0; i < n; ++i) Y[i] += 1 / (w[i] * cs);
                break;
            }
    if (Good(ls) && ls <= 1)
        for (int k = 3; k <= nNodes; ++k)
            if (nodes[k].nType == CET_INDUCTOR && usable(k) &&
                (ListIs(nodes[k].left, nodes[k].nLeft, {1}) ||
                 ListIs(nodes[k].right, nodes[k].nRight, {-2}))) {
                Pin(nodes[k], 0, ls, 0.995 * ls, 1.005 * ls);
                estimated[k] = true;
                for (int i = 0; i < n; ++i) Y[i] -= w[i] * ls;
                break;
            }
    const bool bothCL = count[CET_CAPACITOR] > 0 && count[CET_INDUCTOR] > 0;
    if (count[CET_RESISTOR] > 0 && !bothCL) {
        // The smallest real part is the first guess for the series resistance.
        int wk = 0;
        for (int i = 1; i < n; ++i)
            if (X[i] < X[wk]) wk = i;
        double rs = X[wk];
        if (rs > 0)
            for (int k = 3; k <= nNodes; ++k)
                if (nodes[k].nType == CET_RESISTOR && usable(k) && !estimated[k] &&
                    AtTerminal(nodes, k)) {
                    // The curve has not reached the real axis here, so the guess is moved further
                    // left using a neighbour. With X = 100, Y = -10 and a neighbour at X = 104, Y
                    // = -20, the shift is 4 * 2 * 1.07 = 8.56 and rs becomes 91.44.
                    if (std::fabs(Y[wk]) > 0.1) {
                        const int j = wk > n - 2 ? wk - 1 : wk + 1;
                        rs -= std::fabs((X[j] - X[wk]) * Y[j] / Y[wk]) * 1.07;
                    }
                    if (Good(rs)) {
                        Pin(nodes[k], 0, rs, rs - 0.005 * rs, rs + 0.005 * rs);
                        estimated[k] = true;
                    }
                    break;
                }
    }
    // With one of these types present, only the series values above are estimated.
    const bool special = count[CET_COLE_COLE] + count[CET_COLE_DAVIDSON] + count[CET_OPEN_FLD] +
                             count[CET_FLD] + count[CET_GERISCHER] >
                         0;
    if (!special) {
        const bool wOnly = count[CET_WARBURG] > 0 && count[CET_CPE] == 0;
        const bool qOnly = count[CET_CPE] > 0 && count[CET_WARBURG] == 0;
        if (wOnly || qOnly) {
            // Index of the lowest frequency, whichever way the data runs.
            const int m = w[0] > w[n - 1] ? n - 1 : 0;
            for (int k = 3; k <= nNodes; ++k) {
                CircuitElementRecord& e = nodes[k];
                if (estimated[k] || !usable(k) || e.bFixed[0]) continue;
                double v = 0;
                // clang-format off
                switch (e.nType) {
                // Resistors, capacitors and inductors only get a plain starting value here; their
                // bounds stay and estimated is not set.
                case CET_RESISTOR: v = 10000; Pin(e, 0, v, e.fMin[0], e.fMax[0]); break;
                case CET_CAPACITOR:
                case CET_INDUCTOR: Pin(e, 0, 0.618, e.fMin[0], e.fMax[0]); break;
                case CET_WARBURG:
                    // The imaginary part of the Warburg impedance solved for its parameter.
                    v = -1 / (1.414 * Y[m] * in.sqrtW[m]);
                    if (Good(v)) {
                        Pin(e, 0, v, 0.95 * v, 1.05 * v);
                        e.fParam[1] = 0.5f;
                    }
                    break;
                case CET_CPE:
                    // The real part of the CPE impedance solved for its first parameter, taking
                    // the current exponent as given.
                    v = std::cos(-e.fParam[1] * 3.1415926536 / 2) / (std::pow(double(w[m]), double(e.fParam[1])) * X[m]);
                    if (Good(v)) Pin(e, 0, v, 0.95 * v, 1.05 * v);
                    break;
                default: break;
                }
                // clang-format on
            }
        } else if (count[CET_RESISTOR] > 0 && !bothCL) {
            std::vector<bool> used(size_t(n), false);
            double prev = 0;
            int run = 0;
            for (int p = 1; p < n - 3; ++p) {
                if (used[size_t(p)]) continue;
                const double r = Circumradius(X[p], Y[p], X[p + 1], Y[p + 1], X[p + 2], Y[p + 2]);
                // A radius counts when it agrees with the one before it (none at the start
                // and after a find).
                if (r > 1e-20 && r < 1e20 && prev > 0 && std::fabs(r - prev) / r < 0.0382) ++run;
                else run = 0;
                prev = r;
                // Three agreements in a row take four radii. Starting at p = 1, the earliest find
                // is at p = 4, using points 1 to 6, so at least 8 data points are needed.
                if (run < 3) continue;
                used[size_t(p)] = used[size_t(p) + 1] = used[size_t(p) + 2] = true;
                // A resistor in parallel with a capacitor or inductor draws a semicircle whose
                // diameter is the resistance.
                const double rp = 2 * r;
                double cp = 1.0, lp = 1.0;
                if (w[p] > 1e-20) {
                    // From X = R / (1 + (wRC)^2) for the capacitor and its counterpart for the
                    // inductor. R = 1000, X = 500 and w = 10 give C = 1e-4 or L = 100. If X
                    // exceeds R the roots are NaN and the pair is left alone.
                    cp = std::sqrt(rp / X[p] - 1) / (w[p] * rp);
                    lp = rp * std::sqrt(X[p]) / (w[p] * std::sqrt(rp - X[p]));
                }
                int ri = 0, oi = 0;
                if (FindParallelPair(nodes, nNodes, estimated, ri, oi)) {
                    const double ov = nodes[oi].nType == CET_CAPACITOR ? cp : lp;
                    if (Good(rp) && Good(ov)) {
                        // Flagging both makes the next arc go to another pair.
                        estimated[ri] = estimated[oi] = true;
                        Pin(nodes[ri], 0, rp, 0.8 * rp, 1.2 * rp);
                        Pin(nodes[oi], 0, ov, 0.8 * ov, 1.2 * ov);
                    }
                }
                // Starts afresh so that radii of this arc don't count towards the next one, even
                // if no pair was found.
                run = 0;
                prev = 0;
            }
        }
    }
}

} // namespace circuit
