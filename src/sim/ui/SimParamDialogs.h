#pragma once
// The simulation parameter dialogs of "Digital Simulation", each over the set-up: IDOK (1)
// stores its edits in it, IDCANCEL (2) leaves it. The row dialogs show the species and the
// lines of the parsed set-up (species letters and compact lines).
#include "sim/ApproachTheory.h"
#include "sim/SimSetup.h"

class QWidget;

int RunSimScanDialog(vnk::sim::SimSetup& s, QWidget* parent);              // 190
int RunSimConcDialog(vnk::sim::SimSetup& s, QWidget* parent);              // 240 or 241 (surface)
int RunSimEquilibriumDialog(const vnk::sim::SimSetup& s, QWidget* parent); // 242
// 243; determined lists the Determined line numbers.
int RunSimKineticsDialog(vnk::sim::SimSetup& s, const int* determined, int count, QWidget* parent);
int RunSimVariablesDialog(vnk::sim::SimSetup& s, QWidget* parent);   // 244
int RunApproachDialog(vnk::sim::ApproachParams& p, QWidget* parent); // 827
