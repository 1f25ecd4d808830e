// The emulated instrument's cell models against their closed forms, through the cell-model
// interface the techniques use: the resistor cell, the circuit cells (series RC, Randles with
// and without a Warburg term) and the redox couple (its rest potential, Cottrell current and
// small-signal limits).
#include "CellModel.h"
#include "InstrumentState.h"
#include "cells/CellImpedance.h"
#include "cells/CellRedox.h"
#include "cells/CellResistor.h"
#include "support/DiffusionHistory.h"
#include "support/EmulatedCouple.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>

namespace {

using cd = std::complex<double>;
constexpr double kPi = 3.14159265358979323846;

void ExpectNear(cd got, cd want, double rel)
{
    EXPECT_NEAR(got.real(), want.real(), rel * std::abs(want));
    EXPECT_NEAR(got.imag(), want.imag(), rel * std::abs(want));
}

TEST(CellModels, ResistorCellFollowsOhmsLawFromItsSource)
{
    struct Case {
        double ohms, source, from, to;
    };
    const Case cases[] = {{10000, 0, 0, 0.5}, {1000, 0.2, -0.3, 0.7}, {50, -0.1, 0.4, -0.6}};
    InstrumentState st;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ohms);
        CellResistor cell(c.ohms, c.source);
        const CellModel& model = cell;
        cell.Reset(c.from);
        EXPECT_DOUBLE_EQ(cell.Advance(c.to, 0.01), (c.to - c.source) / c.ohms);
        EXPECT_DOUBLE_EQ(cell.MeanCurrent(), (0.5 * (c.from + c.to) - c.source) / c.ohms);
        EXPECT_DOUBLE_EQ(model.RestPotential(), c.source);
        EXPECT_DOUBLE_EQ(DcCurrentOf(model, c.to), (c.to - c.source) / c.ohms);
        EXPECT_EQ(model.Impedance(st, 1234.0, c.to), cd(c.ohms, 0));
        EXPECT_DOUBLE_EQ(model.Load().ohms, c.ohms);
        EXPECT_DOUBLE_EQ(model.Load().farads, 0);
        EXPECT_EQ(model.Couple(), nullptr);
    }
}

TEST(CellModels, CircuitCellsMatchTheirImpedanceAtEveryFrequency)
{
    const double rs = 100, rct = 1000, cdl = 1e-6, sigma = 300;
    auto randles = [&](double f, double s) {
        const double w = 2 * kPi * f;
        const cd warburg = s > 0 ? cd(s / std::sqrt(w), -s / std::sqrt(w)) : cd(0);
        return rs + 1.0 / (cd(0, w * cdl) + 1.0 / (rct + warburg));
    };
    struct Case {
        const char* name;
        CircuitOptions::Kind kind;
        double sigma;
        double dcOhms;
    };
    const Case cases[] = {
        {"series RC", CircuitOptions::SeriesRC, 0, 0},
        {"Randles", CircuitOptions::Randles, 0, rs + rct},
        {"Randles with Warburg", CircuitOptions::Randles, sigma, 0},
    };
    InstrumentState st;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CircuitOptions o;
        o.kind = c.kind;
        o.rs = rs;
        o.rct = rct;
        o.cdl = cdl;
        o.sigma = c.sigma;
        const CellCircuit cell(o);
        const CellModel& model = cell;
        for (double f : {0.1, 10.0, 159.15, 1e3, 1e5}) {
            SCOPED_TRACE(f);
            const cd want = c.kind == CircuitOptions::SeriesRC ? cd(rs, -1 / (2 * kPi * f * cdl))
                                                               : randles(f, c.sigma);
            ExpectNear(model.Impedance(st, f, 0.3), want, 1e-12);
        }
        EXPECT_DOUBLE_EQ(model.DcOhms(), c.dcOhms);
        EXPECT_DOUBLE_EQ(DcCurrentOf(model, 0.5), c.dcOhms > 0 ? 0.5 / c.dcOhms : 0.0);
        EXPECT_DOUBLE_EQ(model.Load().ohms, rs);
        EXPECT_DOUBLE_EQ(model.Load().farads, cdl);
    }
    // Randles without diffusion: Rs + Rct at DC, Rs alone at high frequency.
    CircuitOptions o;
    const CellCircuit cell(o);
    EXPECT_NEAR(cell.Impedance(1e-4).real(), o.rs + o.rct, 1e-3);
    EXPECT_NEAR(cell.Impedance(1e9).real(), o.rs, 1e-3);
}

TEST(CellModels, CoupleRestsAtItsNernstPotentialAndShowsItsSmallSignalLimits)
{
    const double frt = couple::kFaraday / (couple::kGas * couple::kT);
    InstrumentState st;
    for (double ratio : {0.0, 0.1, 10.0}) {
        SCOPED_TRACE(ratio);
        RedoxOptions o;
        o.restRatio = ratio;
        o.ru = 50;
        CellRedox cell(o);
        const CellModel& model = cell;
        // No ratio: the trace of O that puts the couple 0.15 V below E0.
        const double want = couple::kE0 + std::log(ratio > 0 ? ratio : 0.0029) / frt;
        EXPECT_NEAR(model.RestPotential(), want, 2e-4);
        // With the cell off both potential inputs read minus that same rest while switch 92
        // holds the reference lead on them, and the internal dummy cell at 0 V otherwise.
        for (int channel : {3, 9}) {
            st.lastWords[92] = {1};
            EXPECT_NEAR(model.ChannelVolts(st, channel, 0), -want, 2e-4);
            st.lastWords[92] = {0};
            EXPECT_NEAR(model.ChannelVolts(st, channel, 0), 0, 1e-9);
        }
        EXPECT_EQ(cell.Couple(), &cell);
        EXPECT_DOUBLE_EQ(model.Load().ohms, 50);
        EXPECT_DOUBLE_EQ(model.Load().farads, o.cdl);
        EXPECT_DOUBLE_EQ(model.DcOhms(), 0) << "a couple carries no steady current at rest";
        // At high frequency the double layer shorts the faradaic branch: Z tends to Ru.
        EXPECT_NEAR(std::abs(model.Impedance(st, 1e8, couple::kE0) - cd(50, 0)), 0, 0.1);
    }
}

TEST(CellModels, CoupleSteppedPastItsPeakFollowsCottrell)
{
    // A step from where no O forms to 300 mV past E0: the surface empties of R and the
    // current falls as nFAC sqrt(D / (pi t)).
    RedoxOptions o;
    o.cdl = 0;
    CellRedox cell(o);
    cell.Reset(couple::kE0 - 0.3);
    cell.Advance(couple::kE0 + 0.3, 1e-7);
    double t = 1e-7, i = 0;
    const double dt = 1e-3;
    for (double at : {0.05, 0.2, 1.0}) {
        while (t < at - 1e-12) {
            i = cell.Advance(couple::kE0 + 0.3, dt);
            t += dt;
        }
        SCOPED_TRACE(at);
        const double cottrell =
            couple::kFaraday * couple::kArea * couple::kConc * std::sqrt(couple::kDiff / (kPi * t));
        EXPECT_NEAR(i, cottrell, 0.02 * cottrell);
    }
}

TEST(CellModels, CoupleUnderAnImpedanceRecordCarriesTheCurrentAnITReads)
{
    // The DC current an impedance record rides on, with the couple held 300 mV past E0 from
    // 2 s on the instrument clock (off before: the session keeps the cell up before each
    // frame): the Cottrell decay an i-t at that potential reads, not 0.
    RedoxOptions o;
    o.cdl = 0;
    InstrumentState st;
    st.cell = std::make_shared<CellRedox>(o);
    st.cell->KeepUp(false, 0, 2);
    st.cellOn = true;
    for (double at : {0.05, 0.2, 1.0, 4.0}) {
        SCOPED_TRACE(at);
        st.clockS = 2 + at;
        const double want = couple::Cottrell(at);
        EXPECT_NEAR(CellDcCurrent(st, couple::kE0 + 0.3), want, 0.02 * want);
    }
    // Off for 13 s and held anew: the decay starts again from the layer the relaxation left,
    // the exact solution of that history.
    st.cell->KeepUp(false, 0, 19);
    st.clockS = 19.2;
    couple::DiffusionHistory exact;
    exact.Hold(couple::kE0 + 0.3, 4.0);
    exact.Open(13.0);
    exact.Hold(couple::kE0 + 0.3, 0.2);
    EXPECT_NEAR(CellDcCurrent(st, couple::kE0 + 0.3), exact.Current(), 0.02 * exact.Current());
    EXPECT_LT(exact.Current(), 0.8 * couple::Cottrell(0.2)) << "not a fresh solution's";
    st.cellOn = false;
    EXPECT_EQ(CellDcCurrent(st, couple::kE0 + 0.3), 0) << "the cell off carries nothing";
}

// A step or ramp on a circuit cell charges its capacitor: the series RC reads
// (dE / R) exp(-t / RC) after a step and C v (1 - exp(-t / RC)) on a ramp of v; the Randles
// circuit, its capacitor at E0 Rct / (Rs + Rct) after a rest at E0, starts at
// (E1 - E0 Rct / (Rs + Rct)) / Rs on a step to E1 and settles to E1 / (Rs + Rct) with
// tau = C Rs Rct / (Rs + Rct). The mean over a move is the integral of the same closed form.
TEST(CellModels, CircuitCellsChargeTheirCapacitorOnAStepOrARamp)
{
    const double rs = 100, rct = 1000, c = 1e-6, e0 = 0.2, e1 = 0.3, dE = e1 - e0;
    CircuitOptions series;
    series.kind = CircuitOptions::SeriesRC, series.rs = rs, series.cdl = c;
    CircuitOptions randles;
    randles.rs = rs, randles.rct = rct, randles.cdl = c;
    struct Case {
        const char* name;
        CircuitOptions o;
        double tau, start, settled; // s, A, A
    };
    const double share = rct / (rs + rct);
    const Case cases[] = {
        {"series RC", series, rs * c, dE / rs, 0},
        {"Randles", randles, c * rs * share, (e1 - e0 * share) / rs, e1 / (rs + rct)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto exact = [&](double t) {
            return k.settled + (k.start - k.settled) * std::exp(-t / k.tau);
        };
        CellCircuit cell(k.o);
        cell.Reset(e0);
        cell.Advance(e1, 0); // the step
        double t = 0;
        for (const double at : {1e-6, 1e-5, 5e-5, 1e-4, 3e-4, 1e-3}) {
            const double before = t;
            const double i = cell.Advance(e1, at - t);
            t = at;
            EXPECT_NEAR(i, exact(t), 1e-6 * dE / rs) << "at " << t;
            // The mean: the charge of the closed form over the move, by Simpson's rule on a
            // fine split.
            const int n = 2000;
            double q = 0;
            for (int j = 0; j <= n; ++j) {
                const double w = j == 0 || j == n ? 1 : (j % 2 ? 4 : 2);
                q += w * exact(before + (t - before) * j / n);
            }
            q *= (t - before) / (3 * n);
            EXPECT_NEAR(cell.MeanCurrent(), q / (t - before), 1e-6 * dE / rs) << "mean to " << t;
        }
    }
    // A ramp of v on the series RC: C v (1 - exp(-t / RC)), the current of a sweep.
    CellCircuit cell(series);
    cell.Reset(0);
    const double v = 1.0; // V/s
    double t = 0;
    for (const double at : {5e-5, 1e-4, 2e-4, 1e-3}) {
        const double i = cell.Advance(v * at, at - t);
        t = at;
        EXPECT_NEAR(i, c * v * (1 - std::exp(-t / (rs * c))), 1e-3 * c * v) << "at " << t;
    }
}

} // namespace
