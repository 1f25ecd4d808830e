// The redox couple behind the emulated instrument against the textbook results of linear
// sweep and cyclic voltammetry at a planar electrode: the reversible peak (Randles-Sevcik,
// its potential and the peak separation) over three decades of scan rate, the
// quasi-reversible peak separation on Nicholson's working curve, the totally irreversible
// peak width and the Tafel slope of a slow couple. The couple is driven as a sweep drives it,
// in 1 mV units; the double layer is left out so the faradaic current is what is read.
#include "cells/CellRedox.h"
#include "support/EmulatedCouple.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kF = couple::kFaraday, kR = couple::kGas, kT = couple::kT;
constexpr double kE0 = couple::kE0, kArea = couple::kArea, kConc = couple::kConc,
                 kDiff = couple::kDiff;
const double kFrt = kF / (kR * kT);

RedoxOptions Couple(double k0 = 1e4, double alpha = 0.5)
{
    RedoxOptions o;
    o.cdl = 0;
    o.k0 = k0;
    o.alpha = alpha;
    return o;
}

struct Voltammogram {
    std::vector<double> e, i;
};

// A cyclic sweep from `start` up to `vertex` and back at v (V/s) in units of `unit` volts,
// one reading per unit at the potential the unit reaches.
Voltammogram Sweep(const RedoxOptions& o, double v, double start, double vertex, bool back = true,
                   double unit = 0.001)
{
    CellRedox cell(o);
    cell.Reset(start);
    Voltammogram r;
    const int up = int(std::lround((vertex - start) / unit));
    const int n = back ? 2 * up : up;
    for (int k = 1; k <= n; ++k) {
        const double e = start + unit * (k <= up ? k : 2 * up - k);
        r.e.push_back(e);
        r.i.push_back(cell.SweepTo(e, unit / v));
    }
    return r;
}

// The extreme sample of [from, to) and the vertex of the parabola through it and its
// neighbours: potential and current.
struct Peak {
    double e = 0, i = 0;
};
Peak PeakOf(const Voltammogram& r, size_t from, size_t to, bool anodic)
{
    size_t k = from + 1;
    for (size_t j = from + 1; j + 1 < to; ++j)
        if (anodic ? r.i[j] > r.i[k] : r.i[j] < r.i[k]) k = j;
    const double y0 = r.i[k - 1], y1 = r.i[k], y2 = r.i[k + 1];
    const double den = y0 - 2 * y1 + y2;
    const double x = den != 0 ? 0.5 * (y0 - y2) / den : 0.0;
    return {r.e[k] + x * (r.e[k + 1] - r.e[k]), y1 - 0.25 * (y0 - y2) * x};
}

double RandlesSevcik(double v) { return 0.4463 * kF * kArea * kConc * std::sqrt(kFrt * v * kDiff); }

TEST(CellRedox, ReversiblePeakFollowsRandlesSevcikAtEveryScanRate)
{
    // Switching 272 mV past E0 in the sweep's 1 mV units: the reversible peak separation
    // there is 57.8 mV, the anodic peak 28.5 mV past E0. The solver's own error, against the
    // slowest sweep, stays under 0.1 mV at every rate.
    Peak slowA, slowC;
    for (double v : {0.01, 0.1, 1.0, 10.0}) {
        SCOPED_TRACE(v);
        const Voltammogram r = Sweep(Couple(), v, kE0 - 0.228, kE0 + 0.272);
        const size_t half = r.e.size() / 2;
        const Peak a = PeakOf(r, 0, half, true), c = PeakOf(r, half, r.e.size(), false);
        EXPECT_NEAR(a.i, RandlesSevcik(v), 0.005 * RandlesSevcik(v));
        EXPECT_NEAR((a.e - kE0) * 1e3, 28.5, 0.5);
        EXPECT_NEAR((a.e - c.e) * 1e3, 57.8, 0.5);
        if (v == 0.01) slowA = a, slowC = c;
        EXPECT_NEAR(a.e, slowA.e, 1e-4);
        EXPECT_NEAR(c.e, slowC.e, 1e-4);
    }
}

TEST(CellRedox, QuasiReversibleSeparationFollowsNicholsonsWorkingCurve)
{
    // psi = k0 / sqrt(pi D f v) at alpha 0.5, and n dEp (mV), switching 112.5 mV past E0.
    const struct {
        double psi, dEp;
    } cases[] = {{2, 72}, {1, 84}, {0.5, 105}};
    const double v = 0.1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.psi);
        const double k0 = c.psi * std::sqrt(3.14159265358979 * kDiff * kFrt * v);
        const Voltammogram r = Sweep(Couple(k0), v, kE0 - 0.3875, kE0 + 0.1125, true, 0.0005);
        const size_t half = r.e.size() / 2;
        const Peak a = PeakOf(r, 0, half, true), cp = PeakOf(r, half, r.e.size(), false);
        EXPECT_NEAR((a.e - cp.e) * 1e3, c.dEp, 2.0);
    }
}

// The potential on the rising wave where the current first reaches `current`.
double HalfPeakPotential(const Voltammogram& r, double current)
{
    for (size_t k = 1; k < r.i.size(); ++k)
        if (r.i[k] >= current)
            return r.e[k - 1] +
                   (current - r.i[k - 1]) / (r.i[k] - r.i[k - 1]) * (r.e[k] - r.e[k - 1]);
    return NAN;
}

TEST(CellRedox, IrreversiblePeakWidthAndTafelSlopeGoWithTheAnodicTransferCoefficient)
{
    // alpha is the cathodic coefficient: the oxidation the sweep drives goes with 1 - alpha.
    for (double alpha : {0.5, 0.3}) {
        SCOPED_TRACE(alpha);
        const double anodic = 1 - alpha;
        const Voltammogram r = Sweep(Couple(1e-5, alpha), 0.1, kE0 - 0.2, kE0 + 0.8, false, 0.0005);
        const Peak p = PeakOf(r, 0, r.e.size() - 1, true);
        const double width = p.e - HalfPeakPotential(r, p.i / 2);
        const double expected = 1.857 / (anodic * kFrt);
        EXPECT_NEAR(width, expected, 0.02 * expected);
        // Tafel: ln i against E at the foot of the wave (0.2 % to 2 % of the peak, where
        // neither the back reaction nor the depletion of R counts).
        double sx = 0, sy = 0, sxx = 0, sxy = 0;
        int n = 0;
        for (size_t k = 0; k < r.e.size() && r.i[k] < 0.02 * p.i; ++k) {
            if (r.i[k] < 0.002 * p.i) continue;
            const double x = r.e[k], y = std::log(r.i[k]);
            sx += x, sy += y, sxx += x * x, sxy += x * y, ++n;
        }
        ASSERT_GT(n, 10);
        const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx); // per volt
        const double tafel = 1 / (anodic * kFrt);
        EXPECT_NEAR(1 / slope, tafel, 0.03 * tafel);
    }
}

// Steps of the reversible couple against superposition (support/EmulatedCouple.h): a single
// step, a double step and a pulse train, held as the pulse streams hold them (a jump, then the
// hold), read at the end of each hold and as the mean of a window, within 1 % of the exact
// current from 1 ms after each step.
TEST(CellRedox, StepsGiveTheSuperposedCottrellCurrentsFromTheFirstMillisecond)
{
    struct Hold {
        double e, seconds;
    };
    struct Case {
        const char* name;
        std::vector<Hold> holds;
    };
    const Case cases[] = {
        {"step", {{0.6, 10.0}}},
        {"double step", {{0.6, 0.25}, {-0.2, 0.25}}},
        {"to E0 and past", {{0.2, 0.05}, {0.23, 0.05}, {0.17, 0.05}}},
        {"square wave", {{0.25, 0.005}, {0.2, 0.005}, {0.26, 0.005}, {0.21, 0.005}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CellRedox cell(Couple());
        cell.Reset(-0.2);
        couple::Superposition exact;
        double t0 = 0;
        for (const Hold& h : c.holds) {
            exact.StepTo(t0, h.e);
            cell.Advance(h.e, 0);
            // End values at 1, 2, 5, 10, ... ms into the hold (0.1 % of the first beside 1 %
            // of each, for a current that passes through zero), then a window mean to its end.
            const double scale = 1e-3 * std::fabs(exact.Current(t0 + 0.001));
            double t = 0;
            for (double decade = 0.001; decade < h.seconds; decade *= 10)
                for (double at : {decade, 2 * decade, 5 * decade}) {
                    if (at >= h.seconds) break;
                    const double i = cell.Advance(h.e, at - t);
                    t = at;
                    const double want = exact.Current(t0 + t);
                    EXPECT_NEAR(i, want, 0.01 * std::fabs(want) + scale) << "at " << t << " s";
                }
            const double window = (h.seconds - t) / 2;
            cell.Advance(h.e, h.seconds - window - t);
            cell.Advance(h.e, window);
            const double want = exact.Mean(t0 + h.seconds, window);
            EXPECT_NEAR(cell.MeanCurrent(), want, 0.01 * std::fabs(want) + scale) << "window";
            t0 += h.seconds;
        }
    }
}

// With a rest ratio the solution holds both forms, c_O / c_R at that ratio and together the
// couple's concentration: a step far past E0 either way draws the Cottrell current of the
// form it consumes, anodic (positive) for R and cathodic for O, and a hold at the rest
// potential draws nothing.
TEST(CellRedox, RestRatioPutsBothFormsInTheSolution)
{
    const double t = 1.0;
    const auto cottrell = [&](double c) { return kF * kArea * c * std::sqrt(kDiff / (M_PI * t)); };
    struct Case {
        double ratio, e, want;
    };
    const Case cases[] = {
        {1, kE0 + 0.3, cottrell(kConc / 2)},
        {1, kE0 - 0.3, -cottrell(kConc / 2)},
        {1, kE0, 0},
        {3, kE0 + 0.3, cottrell(kConc / 4)},
        {3, kE0 - 0.3, -cottrell(3 * kConc / 4)},
        {0, kE0 + 0.3, cottrell(kConc)}, // no ratio: the reduced form alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ratio " << c.ratio << ", E " << c.e);
        RedoxOptions o = Couple();
        o.restRatio = c.ratio;
        CellRedox cell(o);
        cell.Reset(CoupleRestPotential(o));
        const double i = cell.HeldCurrent(c.e, t);
        EXPECT_NEAR(i, c.want, 0.01 * cottrell(kConc));
    }
}

TEST(CellRedox, MeanCurrentIsTheAverageOverTheMove)
{
    CellRedox cell(Couple());
    cell.Reset(0);
    cell.SweepTo(0.3, 0.003); // through the wave: the current rises over the move
    EXPECT_LT(cell.MeanCurrent(), cell.LastCurrent());
    EXPECT_GT(cell.MeanCurrent(), 0);
}

} // namespace

namespace {

// The double layer charged through Ru: a step where the couple draws nothing (R alone, far
// below E0) draws dE / Ru exp(-t / (Ru Cdl)); through the couple's wave the same decay rides on
// the faradaic current. Ru 100 ohm and Cdl 1 uF: RC = 100 us.
TEST(CellRedox, AStepChargesTheDoubleLayerThroughRuAsExpOfMinusTOverRC)
{
    RedoxOptions o = Couple();
    o.cdl = 1e-6;
    o.ru = 100;
    o.restRatio = 1e-12; // R alone: nothing the step could reduce
    const double rc = o.ru * o.cdl;
    CellRedox cell(o);
    cell.Reset(-0.5);
    cell.Advance(-0.4, 0);
    double t = 0;
    for (const double at : {1e-6, 1e-5, 5e-5, 1e-4, 2e-4, 5e-4}) {
        const double i = cell.Advance(-0.4, at - t);
        t = at;
        const double want = 0.1 / o.ru * std::exp(-t / rc);
        EXPECT_NEAR(i, want, 0.01 * want) << "at " << t << " s";
    }
    // The charge the step took: Cdl dE in all.
    CellRedox again(o);
    again.Reset(-0.5);
    again.Advance(-0.4, 0);
    again.Advance(-0.4, 20 * rc);
    EXPECT_NEAR(again.MeanCurrent() * 20 * rc, o.cdl * 0.1, 0.01 * o.cdl * 0.1);
}

// With no Ru the double layer takes its charge at the step itself: the currents after it are
// the couple's alone, and the mean over the move that follows carries Cdl dE.
TEST(CellRedox, WithoutRuTheDoubleLayerChargesAtTheStep)
{
    RedoxOptions o = Couple();
    o.cdl = 1e-6;
    o.restRatio = 1e-12; // R alone: nothing the step could reduce
    CellRedox cell(o);
    cell.Reset(-0.5);
    cell.Advance(-0.4, 0);
    EXPECT_NEAR(cell.Advance(-0.4, 1e-3), 0, 1e-12);
    EXPECT_NEAR(cell.MeanCurrent() * 1e-3, o.cdl * 0.1, 1e-3 * o.cdl * 0.1);
}

// A bulk ratio c_O / c_R rests the couple at its Nernst potential E0 + RT / nF ln(ratio), at
// the couple's n and temperature.
TEST(CellRedox, TheRestPotentialOfARatioIsNernsts)
{
    struct Case {
        double ratio, n, tempC;
    };
    for (const Case c :
         {Case{0.1, 1, 25}, Case{1, 1, 25}, Case{3, 1, 25}, Case{10, 2, 25}, Case{10, 1, 50}}) {
        SCOPED_TRACE(testing::Message() << c.ratio << " " << c.n << " " << c.tempC);
        RedoxOptions o = Couple();
        o.restRatio = c.ratio;
        o.n = c.n;
        o.tempC = c.tempC;
        const double want = kE0 + kR * (c.tempC + 273.15) / (c.n * kF) * std::log(c.ratio);
        EXPECT_NEAR(CoupleRestPotential(o), want, 1e-6);
        // Held there, the couple draws nothing.
        CellRedox cell(o);
        cell.Reset(want);
        EXPECT_NEAR(cell.HeldCurrent(want, 1.0), 0, 1e-10);
    }
}

} // namespace

namespace {

// Under current control a step of anodic current I oxidises R at the surface until the
// transition time tau = pi D (n F A C / 2 I)^2 (Sand); before it the reversible couple's
// potential is E0 + RT/nF ln(sqrt(t) / (sqrt(tau) - sqrt(t))), after it the potential runs
// away.
TEST(CellRedox, ACurrentStepFollowsSandsTransitionAndItsPotentialTimeCurve)
{
    CellRedox cell(Couple());
    cell.Reset(0);
    const double amps = 1e-5;
    const double tau = M_PI * kDiff * std::pow(kF * kArea * kConc / (2 * amps), 2);
    double t = 0;
    for (const double share : {1.0 / 100, 1.0 / 9, 1.0 / 4, 4.0 / 9, 0.81}) {
        const double at = share * tau;
        const double e = cell.AdvanceCurrent(amps, at - t);
        t = at;
        const double want = kE0 + std::log(std::sqrt(t) / (std::sqrt(tau) - std::sqrt(t))) / kFrt;
        EXPECT_NEAR(e, want, 0.001) << "at " << share << " tau";
    }
    EXPECT_GT(cell.AdvanceCurrent(amps, 0.25 * tau), kE0 + 0.5); // past the transition
}

} // namespace

namespace {

// The DC current an impedance record takes of the couple held past its wave since a moment:
// Cottrell's from the first millisecond, whether read once or brought up to date on the way.
TEST(CellRedox, TheHeldCurrentIsCottrellsFromTheFirstMillisecond)
{
    CellRedox followed(Couple());
    for (const double t : {0.001, 0.002, 0.01, 0.1, 1.0}) {
        SCOPED_TRACE(t);
        CellRedox once(Couple());
        EXPECT_NEAR(once.HeldCurrent(0.6, t), couple::Cottrell(t), 0.01 * couple::Cottrell(t));
        EXPECT_NEAR(followed.HeldCurrent(0.6, t), couple::Cottrell(t), 0.01 * couple::Cottrell(t));
    }
}

} // namespace

namespace {

// The couple between streams (KeepUp, the session's call before every frame): the time a
// cell was held goes into the current that follows, a cell off for seconds still shows what
// it was given (couple_open_circuit_test.cpp has the exact values), a stirred one (Renew) is
// fresh again.
TEST(CellRedox, TheCoupleGoesOnBetweenStreamsUntilTheSolutionIsRenewed)
{
    auto fresh = [](double t) { // a step to the limit from the bulk, t seconds old
        couple::Superposition exact;
        exact.StepTo(0, 0.6);
        return exact.Current(t);
    };
    CellRedox cell(Couple());
    CellModel& model = cell;
    model.KeepUp(false, 0.0, 1.0); // off for its first second
    model.KeepUp(true, 0.6, 3.0);  // held at the limit from 1 s to 3 s
    EXPECT_NEAR(cell.Advance(0.6, 0.01), fresh(2.01), 0.01 * fresh(2.01))
        << "the stream goes on from the hold";
    struct Case {
        const char* name;
        double off;
        bool stir, renewed;
    };
    const Case cases[] = {
        {"off 5 s", 5.0, false, false},
        {"off 13 s", 13.0, false, false},
        {"stirred", 0.1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CellRedox again(Couple());
        CellModel& m = again;
        m.KeepUp(false, 0.0, 0.0);
        m.KeepUp(true, 0.6, 2.0); // 2 s at the limit
        if (c.stir) m.Renew();
        m.KeepUp(false, 0.0, 2.0 + c.off);
        again.Advance(0.6, 0); // the next stream steps the electrode to the limit
        const double i = again.Advance(0.6, 0.01);
        if (c.renewed) EXPECT_NEAR(i, fresh(0.01), 0.01 * fresh(0.01));
        else EXPECT_LT(i, 0.9 * fresh(0.01));
    }
}

// With no current the couple holds the potential it rests at: its bulk carries the trace of
// O that sets that potential, so the electrode neither oxidises nor reduces anything.
TEST(CellRedox, ZeroCurrentHoldsTheRestPotential)
{
    for (const double ratio : {0.0, 1.0, 0.01}) {
        SCOPED_TRACE(ratio);
        RedoxOptions o;
        o.restRatio = ratio;
        CellRedox cell(o);
        cell.Renew();
        double e = 0;
        for (int k = 0; k < 10; ++k) e = cell.AdvanceCurrent(0, 1.0);
        const double want = ratio > 0 ? kE0 + std::log(ratio) / kFrt : kE0 - 0.15;
        EXPECT_NEAR(e, want, 1e-4) << "after 10 s";
    }
}

} // namespace

namespace {

// The fastest square waves a run asks for, 10 and 20 kHz about E0 (+-25 mV), each half held
// as the pulse streams hold it (the step, then the hold): the current at every half's end and
// its mean over the half's last quarter within 1 % of the exact ones (superposed Cottrell
// currents of the whole wave), 0.5 % of the forward-reverse swing beside for a current
// passing zero.
TEST(CellRedox, SquareWavesAt10And20KHzFollowTheExactCurrent)
{
    for (const double f : {1e4, 2e4}) {
        SCOPED_TRACE(f);
        const double half = 0.5 / f;
        CellRedox cell(Couple());
        cell.Reset(-0.2);
        couple::Superposition exact;
        double t = 0;
        for (int k = 0; k < 400; ++k) {
            const double e = kE0 - 0.1 + 0.001 * (k / 2) + (k % 2 ? -0.025 : 0.025);
            exact.StepTo(t, e);
            cell.Advance(e, 0);
            cell.Advance(e, 0.75 * half);
            const double end = cell.Advance(e, 0.25 * half);
            const double mean = cell.MeanCurrent();
            t += half;
            const double swing = 0.005 * std::fabs(exact.Current(t) - exact.Current(t - half));
            EXPECT_NEAR(end, exact.Current(t), 0.01 * std::fabs(exact.Current(t)) + swing)
                << "half " << k;
            const double want = exact.Mean(t, 0.25 * half);
            EXPECT_NEAR(mean, want, 0.01 * std::fabs(want) + swing) << "half " << k;
        }
    }
}

} // namespace
