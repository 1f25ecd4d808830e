#pragma once
// The suite's own measure of what a run may put on its working electrode, worked from the
// settings its user entered (the engine as the run was given it, before the run used them)
// and what each technique's description says the run applies: its window or its levels, the
// pulses or the sine on top of them, the electrode-2 arrangements that move electrode 1, and
// the pre-run phases (preconditioning, deposition, quiet time at Quiet E); and what the
// Control menu's cell commands were given. It reads no code of the run: a potential the
// program asks for itself is no potential entered.
#include "link/CellSenderWatch.h"
#include "link/InstrumentCommandWatch.h"

#include <vector>

class CRunEngine;

namespace vnk::test {

struct EnteredMeasure {
    std::vector<double> potentials;  // every potential the run may hold on electrode 1
    bool anyPotential = false;       // the window follows a reading (LSV about the OCP)
    bool potentialControlled = true; // the run reads its currents under potential control
    bool onDummyByChoice = false;    // the user chose the internal dummy cell
};

EnteredMeasure MeasureEntered(const CRunEngine& e);
// The same for a cell command of the Control menu: Cell On at its potential, Step Functions
// at its three levels (and stopped at any of them), the cell switched off at none.
EnteredMeasure MeasureEntered(const CInstrumentCommand& c, CellCommand what);
// The same for a sender outside a run: the Hardware Test panel's converters (E1 and E Bias
// together on the working electrode) and its CC test (E1 and E Bias at 0 V, the step to its
// E1 and back), the iR compensation test (Test E and its step of Step Amplitude centred on
// it), the probe calibration (its bias of 3 V).
EnteredMeasure MeasureEntered(const CellSenderEntry& s);

} // namespace vnk::test
