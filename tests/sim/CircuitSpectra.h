#pragma once
// Synthetic impedance spectra for fitting tests and benchmarks: 71 frequencies from 1 MHz
// down to 0.01 Hz, the analytic spectrum of a circuit, optionally with relative noise.
#include "CircuitBuilder.h"

#include <vector>

namespace vnk::test {

// The fitting cases: a circuit with its true values, built into b.
// DoubleLayer7: Rs - (Rct || Q) - FD - C with a 3.4 F capacitor, beyond the capacitor's
// fit bound of 1 F.
enum class FitCase { RC3, Randles5, TwoArc7, DoubleLayer7 };
// Builds the circuit with the true values; returns the (node, parameter) pairs that are free.
std::vector<std::pair<int, int>> BuildFitCase(CircuitBuilder& b, FitCase c);
// Fills the object's spectrum arrays with the circuit's own spectrum (relative Gaussian
// noise of the given size, fixed seed), then puts every free parameter at its inserted value.
void FillSpectrum(CImpSim& s, double noise, unsigned seed = 7);
void ResetToInsertedValues(CImpSim& s);

} // namespace vnk::test
