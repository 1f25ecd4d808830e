// The redox couple at open circuit against the exact solution of semi-infinite diffusion for
// the whole history (support/DiffusionHistory.h, a Volterra solution checked here against
// Cottrell first): the electrode's potential is the Nernst potential of its surface, which
// relaxes with no current towards the bulk, and the current of the next step meets the layer
// the relaxation left, however long the cell was off: no time off makes a reading jump.
#include "cells/CellRedox.h"
#include "support/DiffusionHistory.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

RedoxOptions FaradaicCouple()
{
    RedoxOptions o;
    o.cdl = 0; // the faradaic current alone, as the exact solution has it
    return o;
}

// A step to the limit from the bulk, whose R is the couple's concentration less the trace of O.
TEST(DiffusionHistory, AStepFollowsCottrellFromATenthOfAMillisecond)
{
    couple::DiffusionHistory exact;
    const double share = 1 / (1 + std::exp(-0.15 * couple::kFaraday / (couple::kGas * couple::kT)));
    auto cottrell = [&](double t) { return share * couple::Cottrell(t); };
    double t = 0;
    for (const double at : {1e-4, 1e-3, 1e-2, 0.1, 1.0}) {
        exact.Hold(0.8, at - t);
        t = at;
        EXPECT_NEAR(exact.Current(), cottrell(at), 5e-5 * cottrell(at)) << at;
    }
    EXPECT_NEAR(exact.ChargeAt(1.0), 2 * cottrell(1.0), 1e-4 * cottrell(1.0));
    // Q(t) = 2 t i(t): the mean over the last half second (Q(1) - Q(0.5)) / 0.5.
    EXPECT_NEAR(exact.Mean(0.5), 4 * cottrell(1.0) - 2 * cottrell(0.5), 1e-4 * cottrell(1.0));
}

// 2.3 s at 0.5 V oxidised the layer; at open circuit its surface holds the oxidised form
// and relaxes back towards the bulk's 0.05 V, 0.21 V at 1.1 s and 0.165 V at 21 s (natural
// convection, over minutes, takes nothing measurable in that time).
TEST(CellRedox, AtOpenCircuitThePotentialIsTheSurfacesAndRelaxesByDiffusion)
{
    CellRedox cell(FaradaicCouple());
    CellModel& model = cell;
    couple::DiffusionHistory exact;
    model.KeepUp(true, 0.5, 2.3);
    exact.Hold(0.5, 2.3);
    double t = 0;
    for (const double at : {0.1, 1.1, 5.0, 21.0}) {
        SCOPED_TRACE(at);
        model.KeepUp(false, 0.0, 2.3 + at);
        exact.Open(at - t);
        t = at;
        EXPECT_NEAR(model.OpenCircuitPotential(), exact.Potential(), 0.001);
    }
    EXPECT_GT(model.OpenCircuitPotential(), couple::kRest + 0.05) << "not the bulk's rest";
}

// 2 s at the limit, the cell off, then a step to 0 V: the current at 1, 10 and 100 ms
// within 1 % of the exact one for every time off, on either side of 12.7 s.
TEST(CellRedox, TheStepAfterTheCellWasOffMeetsTheRelaxedLayer)
{
    for (const double off : {1.0, 5.0, 11.78, 12.78, 30.0}) {
        SCOPED_TRACE(off);
        CellRedox cell(FaradaicCouple());
        CellModel& model = cell;
        couple::DiffusionHistory exact;
        model.KeepUp(true, 0.5, 2.0);
        exact.Hold(0.5, 2.0);
        model.KeepUp(false, 0.0, 2.0 + off);
        exact.Open(off);
        cell.Advance(0.0, 0);
        double t = 0;
        for (const double at : {0.001, 0.01, 0.1}) {
            const double i = cell.Advance(0.0, at - t);
            exact.Hold(0.0, at - t);
            t = at;
            EXPECT_NEAR(i, exact.Current(), 0.01 * std::fabs(exact.Current())) << at;
        }
    }
}

} // namespace
