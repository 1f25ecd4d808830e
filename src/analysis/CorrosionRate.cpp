/*
 * Computes a corrosion current and corrosion rates from a potential-current curve by fitting
 * straight lines to the log current on both sides of the equilibrium potential. SegmentRange picks
 * the points of a segment, Indexes narrows them to a potential window and FitIndexRange fits them;
 * the other methods build on that chain. SetDefaultRanges proposes the windows, Fit shifts them
 * until the two lines meet near the equilibrium potential, and both Fit and a direct caller end in
 * Calculate. Calculate returns 0 on success or a nonzero code for the reason it stopped, and it
 * writes the adjusted windows back into its inputs.
 */
#include "analysis/CorrosionRate.h"

#include "analysis/FilePeakSearch.h"
#include "platform/NumericCast.h"
#include "view/CDataProc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// An end put on whole millivolts: a hair short of a millivolt counts as that millivolt.
double WholeMillivolt(double e)
{
    // The added 0.001 mV makes up for float storage: 0.29f is really 0.28999999, which gives
    // 289.99999 + 0.001 and truncates to 290. A true 0.2995 gives 299.501 and stays at 299.
    const double k = e / 0.001 + (e >= 0 ? 0.001 : -0.001);
    return double(vnk::TruncSymmetric(k)) / 1000.0;
}

float Round3(float v) { return float(std::round(double(v) * 1000.0) / 1000.0); }

// Prints the value and reads it back, so that a number used later equals the digits on display.
float Shown(float v, const char* format)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, format, double(v));
    return std::strtof(buf, nullptr);
}

} // namespace

// Copies the data, so the caller's arrays need not outlive the object; a negative n gives an empty
// curve.
CCorrosionRate::CCorrosionRate(const float* x, const float* y, int n, float segments, float initE,
                               float finalE, float interval)
    : m_x(x, x + std::max(0, n)), m_y(y, y + std::max(0, n))
{
    m_nSegments = std::max(1, vnk::TruncSymmetric(segments));
    // Points per segment from the programmed sweep: 1 V at 1 mV steps gives about 1000. Without an
    // interval the whole curve is one segment.
    m_fLength = interval != 0 ? std::fabs(finalE - initE) / std::fabs(interval) : float(n);
    m_fEmax = std::max(initE, finalE);
    m_fEmin = std::min(initE, finalE);
    m_fInitE = initE, m_fInterval = interval;
}

// From here on segments follow the sweep's turning potentials, and Emin and Emax come from the
// segment's own points instead of the programmed limits.
void CCorrosionRate::UseSweepSegments(float highE, float lowE, float initPolarity)
{
    m_bSweeps = true;
    m_fHighE = highE, m_fLowE = lowE, m_fInitPN = initPolarity;
}

float CCorrosionRate::Emin(int segment) const
{
    int first = 0, last = 0;
    SegmentRange(segment, first, last);
    // min_element over an empty range would return the end iterator, which must not be
    // dereferenced, so an empty segment falls back on the programmed limit.
    if (!m_bSweeps || first >= last) return m_fEmin;
    return *std::min_element(m_x.begin() + first, m_x.begin() + last);
}

float CCorrosionRate::Emax(int segment) const
{
    int first = 0, last = 0;
    SegmentRange(segment, first, last);
    if (!m_bSweeps || first >= last) return m_fEmax;
    return *std::max_element(m_x.begin() + first, m_x.begin() + last);
}

std::string CCorrosionRate::SegmentText(int segment) const
{
    int first = 0, last = 0;
    SegmentRange(segment, first, last);
    return "data " + SegmentPotentials(segment + 1, m_x.data(), first, last);
}

// Gives a half-open range, first included and last not. Segments count from 0 here, while
// SweepSegmentRange and SegmentPotentials get them counted from 1.
void CCorrosionRate::SegmentRange(int segment, int& first, int& last) const
{
    const int n = int(m_x.size());
    if (m_bSweeps) {
        const SSegmentRange r =
            SweepSegmentRange(m_fInitE, m_fHighE, m_fLowE, m_fInterval, m_fInitPN, segment + 1, n);
        first = r.first, last = r.last;
        return;
    }
    // With 1000 points per segment and 1500 in the data, segment 1 covers 1000 to 1500 and any
    // other number 0 to 1000. Clamping last to at least first turns a segment beyond the data into
    // an empty one.
    first = std::clamp(vnk::TruncSymmetric(double(m_fLength) * (segment == 1 ? 1 : 0)), 0, n);
    last = std::clamp(vnk::TruncSymmetric(double(m_fLength) * (segment == 1 ? 2 : 1)), first, n);
}

// Ties keep the earliest point, and an empty segment gives 0.
float CCorrosionRate::SmallestCurrentE(int segment) const
{
    int first = 0, last = 0;
    SegmentRange(segment, first, last);
    if (first >= last) return 0;
    int best = first;
    for (int i = first + 1; i < last; ++i)
        if (std::fabs(m_y[size_t(i)]) < std::fabs(m_y[size_t(best)])) best = i;
    float e = m_x[size_t(best)];
    // Potentials from just above -0.51 mV up to 0 become a plain 0, which also removes a negative
    // zero.
    if (e > -0.00051f && e <= 0) e = 0;
    return e;
}

void CCorrosionRate::SetDefaultRanges(SCorrosionInputs& in) const
{
    const float emin = Emin(in.segment), emax = Emax(in.segment);
    const float eq = Round3(SmallestCurrentE(in.segment));
    in.equilibriumE = eq;
    // More than 90 mV on this side leaves a window of over 30 mV after the 60 mV gap; with less,
    // the caller's values stay as they are.
    if (emin < eq - 0.09f) {
        in.cathodicStart = Round3(std::max(emin, eq - (in.tafelRange + 0.06f)));
        in.cathodicEnd = Round3(eq - 0.06f);
    }
    if (emax > eq + 0.09f) {
        in.anodicStart = Round3(eq + 0.06f);
        in.anodicEnd = Round3(std::min(emax, eq + (in.tafelRange + 0.06f)));
    }
}

// Turns a potential window into point indexes, both included, for data that rise or fall steadily
// through the segment. upper must not be below lower.
void CCorrosionRate::Indexes(int segment, double upper, double lower, int& first, int& last) const
{
    int s0 = 0, s1 = 0;
    SegmentRange(segment, s0, s1);
    first = last = 0;
    if (s1 - s0 < 1) return;
    const auto X = [&](int i) { return double(m_x[size_t(i)]); };
    // The direction comes from the segment's second and third points, so its first point has no
    // say; with fewer than three points the data count as falling.
    const bool rising = s0 + 2 < s1 && X(s0 + 2) > X(s0 + 1);
    int i = s0;
    if (rising) {
        while (i < s1 && !(X(i) >= lower)) ++i;
        if (i < s1) first = i;
        while (i < s1 && !(X(i) >= upper)) ++i;
        // The scan stops at the first point at or past the end, and a point past it is left out.
        // For 0.25, 0.375, 0.5, 0.625 an upper end of 0.5 stops at index 2 and keeps it, while
        // 0.55 stops at 3 and steps back to 2.
        if (i < s1) last = X(i) == upper ? i : i - 1;
        else last = s1 - 1;
    } else {
        while (i < s1 && !(X(i) <= upper)) ++i;
        if (i < s1) first = i;
        while (i < s1 && !(X(i) <= lower)) ++i;
        if (i < s1) last = X(i) == lower ? i : i - 1;
        else last = s1 - 1;
    }
    // A window that lies between two neighbouring points would end before it starts; it becomes a
    // single point, which the callers' minimum of three then rejects.
    if (last < first) last = first;
}

// Both indexes are included, so 3 to 7 is five points. With logarithm set, the fit is of log10 of
// the absolute current, which lets cathodic and anodic branches share the code; otherwise it is of
// the signed current.
CCorrosionRate::SLine CCorrosionRate::FitIndexRange(int first, int last, bool logarithm) const
{
    SLine line;
    line.first = first;
    line.last = last;
    const int n = last - first + 1;
    if (n < 1 || first < 0 || size_t(last) >= m_x.size()) return line;
    line.count = n;
    CDataProc dp(n);
    if (!dp.IsValid()) return line;
    for (int i = 0; i < n; ++i) {
        const double y = m_y[size_t(first + i)];
        dp.m_pfX[i] = m_x[size_t(first + i)];
        // A current of exactly 0 has no logarithm and enters as 1e-15, that is -15.
        dp.m_pfY[i] = logarithm ? float(std::log10(y == 0 ? 1e-15 : std::fabs(y))) : float(y);
    }
    dp.LinearRegression(0, n);
    line.slope = dp.m_fSlope;
    line.intercept = dp.m_fIntercept;
    line.correlation = dp.m_fCorrelation;
    return line;
}

// The ends are first put on whole millivolts, so a typed potential and its float neighbour select
// the same points. Callers order the two ends with max and min.
CCorrosionRate::SLine CCorrosionRate::FitPotentialRange(int segment, float upper, float lower) const
{
    int first = 0, last = 0;
    Indexes(segment, WholeMillivolt(upper), WholeMillivolt(lower), first, last);
    return FitIndexRange(first, last, true);
}

// Pulls the window ends at least 2 mV inside the segment's limits.
void CCorrosionRate::ClampRanges(SCorrosionInputs& in) const
{
    const float emin = Emin(in.segment), emax = Emax(in.segment);
    // In a segment narrower than 4 mV lo exceeds hi, and std::clamp is undefined for reversed
    // bounds, hence the min and max below: limits 0 and 0.003 give 0.002 and 0.001, which are
    // swapped.
    const float lo = emin + 0.002f, hi = emax - 0.002f;
    for (float* p : {&in.cathodicStart, &in.cathodicEnd, &in.anodicStart, &in.anodicEnd})
        *p = std::clamp(*p, std::min(lo, hi), std::max(lo, hi));
}

// Codes: 1 for an equilibrium potential outside the segment or no usable window, 4 for two windows
// without a sign change of the current, 6 for no polarization resistance, 7 for a flat Tafel line.
// Codes 4, 6 and 7 come after parts of out have been written, so out is complete only on 0.
int CCorrosionRate::Calculate(SCorrosionInputs& in, SCorrosionResults& out) const
{
    const float emin = Emin(in.segment), emax = Emax(in.segment);
    const float eq = in.equilibriumE;
    if (eq < emin || eq > emax) return 1;
    using Unused = SCorrosionResults::Unused;
    // Why a range is not used: no data on its side of Eeq, an end outside them, too narrow.
    const auto unusable = [](float a, float b, float lo, float hi) {
        // The 1e-6 V slack lets a window typed as 10 mV pass although the float difference may
        // fall slightly short. The order of the tests decides which reason is reported.
        if (hi - lo < 0.01f - 1e-6f) return Unused::NoBranch;
        if (!(a >= lo && a <= hi && b >= lo && b <= hi)) return Unused::Outside;
        if (!(std::fabs(b - a) >= 0.01f - 1e-6f)) return Unused::Narrow;
        return Unused::None;
    };
    // Judged on the values as typed; after ClampRanges an end outside the data would no longer be
    // recognisable.
    Unused cathodicWhy = unusable(in.cathodicStart, in.cathodicEnd, emin, eq);
    Unused anodicWhy = unusable(in.anodicStart, in.anodicEnd, eq, emax);
    bool cathodic = cathodicWhy == Unused::None;
    bool anodic = anodicWhy == Unused::None;
    if (!cathodic && !anodic) return 1;
    const SCorrosionInputs typed = in;
    ClampRanges(in);
    // A Tafel line needs three points: a range holding fewer is unusable.
    const auto points = [&](float a, float b) {
        return FitPotentialRange(in.segment, std::max(a, b), std::min(a, b)).count;
    };
    if (cathodic && points(in.cathodicStart, in.cathodicEnd) < 3)
        cathodic = false, cathodicWhy = Unused::FewPoints;
    if (anodic && points(in.anodicStart, in.anodicEnd) < 3)
        anodic = false, anodicWhy = Unused::FewPoints;
    if (!cathodic && !anodic) return 1;
    // The range not used keeps what was typed into it.
    if (!cathodic) in.cathodicStart = typed.cathodicStart, in.cathodicEnd = typed.cathodicEnd;
    if (!anodic) in.anodicStart = typed.anodicStart, in.anodicEnd = typed.anodicEnd;
    // With both windows in use this is anodicWhy, which is then None. windowLow and windowHigh
    // bound the side on which the rejected window had to lie.
    out.unused = cathodic ? anodicWhy : cathodicWhy;
    out.unusedStart = cathodic ? typed.anodicStart : typed.cathodicStart;
    out.unusedEnd = cathodic ? typed.anodicEnd : typed.cathodicEnd;
    out.windowLow = cathodic ? eq : emin;
    out.windowHigh = cathodic ? emax : eq;

    int s0 = 0, s1 = 0;
    SegmentRange(in.segment, s0, s1);
    bool crossing = false;
    for (int k = s0; k + 1 < s1 && !crossing; ++k) {
        const float a = m_y[size_t(k)], b = m_y[size_t(k + 1)];
        // A zero current counts as a crossing, whichever sign its neighbour has.
        crossing = (a >= 0 && b <= 0) || (a <= 0 && b >= 0);
    }
    double s = 0;
    out.polarizationR = 0;
    out.zeroCrossing = crossing;
    if (crossing) {
        int first = 0, last = 0;
        // The resistance comes from a straight line through the signed current within 10 mV of the
        // equilibrium potential. A slope of 2e-5 A/V gives 50000 ohm.
        Indexes(in.segment, double(eq) + 0.01, double(eq) - 0.01, first, last);
        const SLine rp = FitIndexRange(first, last, false);
        s = std::fabs(rp.slope);
        // No line through fewer than three points or a current that does not change: no
        // resistance, and nothing computed from one.
        if (rp.count < 3 || !(s > 0) || !std::isfinite(s)) return 6;
        out.polarizationR = float(1 / s);
    } else if (cathodic && anodic) {
        // One branch alone goes on without a crossing, since its current comes from the Tafel line
        // and does not need s.
        return 4;
    }

    const auto fit = [&](float a, float b) {
        return FitPotentialRange(in.segment, std::max(a, b), std::min(a, b));
    };
    // A Tafel line whose log current does not change with the potential has no slope to
    // give a corrosion current.
    const auto sloped = [&](bool used, float a, float b) {
        if (!used) return false;
        const double m = FitPotentialRange(in.segment, std::max(a, b), std::min(a, b)).slope;
        return m != 0 && std::isfinite(m);
    };
    const bool cathodicSloped = sloped(cathodic, in.cathodicStart, in.cathodicEnd);
    const bool anodicSloped = sloped(anodic, in.anodicStart, in.anodicEnd);
    // sloped is false for an unused side, just as its flag is, so a mismatch means that a used
    // line is flat or not finite.
    if (cathodic != cathodicSloped || anodic != anodicSloped) return 7;
    out.bothSides = cathodic && anodic;
    // One Tafel line: its signed slope for the drawing, the absolute slope, the log current
    // at the equilibrium potential and the points. An unusable side keeps its signed slope
    // but shows no Tafel slope or intercept: what an earlier calculation gave is not this
    // one's.
    const auto side = [&](bool used, float a, float b, float& fitSlope, float& tafel,
                          float& intercept, int32_t& first, int32_t& last) {
        // Equal indexes mark a side as unused, and OneBranchNote relies on that; a used side has
        // at least three points, so its indexes differ.
        first = last = 0;
        if (!used) {
            tafel = intercept = 0;
            return;
        }
        const SLine l = fit(a, b);
        fitSlope = float(l.slope);
        tafel = float(std::fabs(l.slope));
        // The line's log10 current extended to the equilibrium potential, which lies outside the
        // fitted window.
        intercept = float(l.slope * eq + l.intercept);
        first = l.first, last = l.last;
    };
    side(cathodic, in.cathodicStart, in.cathodicEnd, out.cathodicFitSlope, out.cathodicTafel,
         out.cathodicIntercept, out.cathodicFirst, out.cathodicLast);
    side(anodic, in.anodicStart, in.anodicEnd, out.anodicFitSlope, out.anodicTafel,
         out.anodicIntercept, out.anodicFirst, out.anodicLast);
    if (out.bothSides) {
        // The fitted slopes are decades per volt, and their inverses are the volts per decade that
        // the Stern-Geary relation needs. Slopes of 10 give ba = bc = 0.1, so with s = 2e-5 the
        // current is 0.01 / 0.46 * 2e-5 = 4.35e-7.
        const double ba = out.anodicTafel != 0 ? 1 / double(out.anodicTafel) : 0;
        const double bc = out.cathodicTafel != 0 ? 1 / double(out.cathodicTafel) : 0;
        out.corrosionCurrent = ba + bc != 0 ? float(ba * bc / (2.3 * (ba + bc)) * s) : 0;
    } else {
        const double intercept = cathodic ? out.cathodicIntercept : out.anodicIntercept;
        // Close to 10 to the power of the intercept: -6 gives 9.98e-7.
        out.corrosionCurrent = float(std::exp(2.303 * intercept));
    }
    out.rateMilYear = out.rateAngsMin = out.rateGramHour = 0;
    // A missing area, density, weight or electron count leaves the three rates at 0 and avoids a
    // division by zero; the corrosion current still stands.
    if (in.area != 0 && in.density != 0 && in.formulaWeight != 0 && in.electrons != 0) {
        const double i = out.corrosionCurrent;
        // Faraday's law as a penetration speed, in cm/s for A, cm2 and g/cm3. With 1e-6 A, 1 cm2,
        // 55.85 g/mol, 2 electrons and 7.87 g/cm3 it is 3.68e-11 cm/s, or about 0.46 mil per year.
        const double v = i / in.area * in.formulaWeight / (in.electrons * 96484.0 * in.density);
        out.rateMilYear = float(v * 60 * 60 * 24 * 365 / 2.54 * 1000);
        out.rateAngsMin = float(v * 60 * 1e8);
        // The mass loss is for the whole electrode, so neither area nor density enters.
        out.rateGramHour = float(i * 60 * 60 / 96484.0 / in.electrons * in.formulaWeight);
    }
    out.equilibriumIndex = EquilibriumIndex(in);
    return 0;
}

std::string OneBranchNote(const SCorrosionResults& r)
{
    if (r.bothSides) return "";
    // Tells the used side by its differing indexes, so r must come from a Calculate call that
    // returned 0.
    const bool cathodic = r.cathodicFirst != r.cathodicLast;
    const std::string used = cathodic ? "cathodic" : "anodic";
    const std::string missing = cathodic ? "anodic" : "cathodic";
    char range[96];
    std::snprintf(range, sizeof range, "the %s range, %.3f to %.3f V, ", missing.c_str(),
                  double(r.unusedStart), double(r.unusedEnd));
    char why[240] = "";
    using Unused = SCorrosionResults::Unused;
    switch (r.unused) {
    case Unused::NoBranch:
        // The reach is the width of the side without a usable branch: with the equilibrium at -0.5
        // V and data ending at -0.494 V the text says 6 mV above.
        std::snprintf(why, sizeof why,
                      "the data hold no %s branch: they reach %.0f mV %s the equilibrium "
                      "potential, less than the 10 mV a range needs.",
                      missing.c_str(), 1000.0 * (double(r.windowHigh) - r.windowLow),
                      cathodic ? "above" : "below");
        break;
    case Unused::Outside:
        std::snprintf(why, sizeof why, "%sdoes not lie between %s (%.3f to %.3f V).", range,
                      cathodic ? "the equilibrium potential and the data's highest potential"
                               : "the data's lowest potential and the equilibrium potential",
                      double(r.windowLow), double(r.windowHigh));
        break;
    case Unused::Narrow: std::snprintf(why, sizeof why, "%sis narrower than 10 mV.", range); break;
    case Unused::FewPoints:
        std::snprintf(why, sizeof why, "%sholds fewer than 3 points of the data.", range);
        break;
    case Unused::None: break;
    }
    std::string text = "The corrosion current comes from the " + used + " Tafel line alone: " + why;
    if (!r.zeroCrossing)
        text += "\nThe current does not change sign in this segment, so the potential at zero "
                "current is not in the data: the equilibrium potential used is the one typed or "
                "proposed, the potential of the smallest current.";
    return text;
}

int CCorrosionRate::EquilibriumIndex(const SCorrosionInputs& in) const
{
    int s0 = 0, s1 = 0;
    SegmentRange(in.segment, s0, s1);
    // The search starts at the segment's second point, so the first is chosen only when it is the
    // sole one: a range of 5 to 6 gives 5.
    int best = std::min(s0 + 1, std::max(s0, s1 - 1));
    for (int i = s0 + 1; i < s1; ++i)
        if (std::fabs(m_x[size_t(i)] - in.equilibriumE) <
            std::fabs(m_x[size_t(best)] - in.equilibriumE))
            best = i;
    return best;
}

// Finds the windows that are not fixed, then hands over to Calculate. Its own codes are 1 for a
// smallest current at the segment's edge, 2 and 3 for 80 mV or less on the cathodic or anodic
// side, and 4 for no sign change; codes from Calculate can come back as well.
int CCorrosionRate::Fit(SCorrosionInputs& in, SCorrosionResults& out) const
{
    const float emin = Emin(in.segment), emax = Emax(in.segment);
    if (in.bFixCathodic && in.bFixAnodic) return Calculate(in, out);
    // The search works on a copy, so these early returns leave the caller's windows alone.
    SCorrosionInputs w = in;
    ClampRanges(w);
    const float eq = SmallestCurrentE(w.segment);
    if (!(eq > emin && eq < emax)) return 1;
    // Also tested when the cathodic window is fixed, so a fixed window does not lift the need for
    // data on that side.
    if (!(emin < eq - 0.08f)) return 2;
    if (!w.bFixCathodic) {
        w.cathodicStart = std::max(emin, eq - (w.tafelRange + 0.06f));
        w.cathodicEnd = eq - 0.06f;
    }
    if (!(emax > eq + 0.08f)) return 3;
    if (!w.bFixAnodic) {
        w.anodicStart = eq + 0.06f;
        w.anodicEnd = std::min(emax, eq + (w.tafelRange + 0.06f));
    }
    int s0 = 0, s1 = 0;
    SegmentRange(w.segment, s0, s1);
    bool crossing = false;
    for (int k = s0; k + 1 < s1 && !crossing; ++k) {
        const float a = m_y[size_t(k)], b = m_y[size_t(k + 1)];
        crossing = (a >= 0 && b <= 0) || (a <= 0 && b >= 0);
    }
    if (!crossing) return 4;

    // The two lines' log currents at the equilibrium potential.
    const auto atEq = [&](float a, float b) {
        const SLine l = FitPotentialRange(w.segment, std::max(a, b), std::min(a, b));
        return l.slope * eq + l.intercept;
    };
    // N belongs to the cathodic line and M to the anodic one; the search tries to bring them
    // together, since both lines should give the same current at the equilibrium potential.
    double N = atEq(w.cathodicStart, w.cathodicEnd), M = atEq(w.anodicStart, w.anodicEnd);
    const bool s0Dir = M > N;
    // Moves one window (true: the cathodic) in halving steps toward the lines' meeting at
    // the equilibrium potential; true when a move went against the first direction.
    const auto search = [&](bool cathodicWindow, bool d) {
        float& lo = cathodicWindow ? w.cathodicStart : w.anodicStart;
        float& hi = cathodicWindow ? w.cathodicEnd : w.anodicEnd;
        const bool firstDir = d;
        bool turned = false;
        // At most six moves of 50, 25, 12.5, 6.25, 3.125 and 1.5625 mV, together about 98 mV. The
        // test at the end runs after the move, so the first step below 2 mV is still taken.
        for (double step = 0.05;; step /= 2) {
            const bool outward = cathodicWindow ? d : !d; // cathodic down, anodic up
            const bool guarded = cathodicWindow ? (s0Dir && d) : (!s0Dir && !d);
            if (guarded && outward) {
                // The window already touches the data's limit and the next move would push it
                // further out, so more steps would change nothing.
                if (cathodicWindow && lo <= emin) break;
                if (!cathodicWindow && hi >= emax) break;
            }
            const float shift = float(d ? -step : step);
            lo += shift;
            hi += shift;
            if (cathodicWindow && lo < emin) {
                // The overshoot is added to the far end before lo is reset, which keeps the width:
                // with emin = -0.8, a window of -0.83 to -0.73 becomes -0.80 to -0.70.
                hi += emin - lo;
                lo = emin;
            }
            if (!cathodicWindow && hi > emax) {
                lo -= hi - emax;
                hi = emax;
            }
            (cathodicWindow ? N : M) = atEq(lo, hi);
            // The comparison after the move sets the next direction, so a window that went too far
            // comes back by half the step.
            d = M > N;
            if (d != firstDir) turned = true;
            if (!(step > 0.002)) break;
        }
        return std::make_pair(turned, d);
    };
    if (w.bFixAnodic) {
        search(true, s0Dir);
    } else if (w.bFixCathodic) {
        search(false, s0Dir);
    } else {
        const SCorrosionInputs before = w;
        const double n0 = N, m0 = M;
        // The line with the lower log current moves first, away from the equilibrium potential:
        // the cathodic window down when M > N, otherwise the anodic window up.
        const auto [turned, d] = search(s0Dir, s0Dir);
        if (!turned) {
            // That window alone did not make the lines change places, so its moves are undone and
            // the other one is tried, toward the equilibrium potential. N and M have to go back
            // with the windows, because search compares them.
            w = before;
            N = n0, M = m0;
            search(!s0Dir, d);
        }
    }
    // Start is stored as the lower potential of each window, on whole millivolts; Calculate then
    // checks the rounded values again.
    in.cathodicStart = Round3(std::min(w.cathodicStart, w.cathodicEnd));
    in.cathodicEnd = Round3(std::max(w.cathodicStart, w.cathodicEnd));
    in.anodicStart = Round3(std::min(w.anodicStart, w.anodicEnd));
    in.anodicEnd = Round3(std::max(w.anodicStart, w.anodicEnd));
    return Calculate(in, out);
}

void RoundAsShown(SCorrosionResults& r)
{
    // Slopes and intercepts get three decimals when both branches were used and four significant
    // digits for a single one. The signed fit slopes used for drawing are left unrounded.
    const char* f = r.bothSides ? "%.3f" : "%.3e";
    for (float* p : {&r.cathodicTafel, &r.anodicTafel, &r.cathodicIntercept, &r.anodicIntercept})
        *p = Shown(*p, f);
    r.polarizationR = Shown(r.polarizationR, "%.1f");
    for (float* p : {&r.corrosionCurrent, &r.rateMilYear, &r.rateAngsMin, &r.rateGramHour})
        *p = Shown(*p, "%.3e");
}
