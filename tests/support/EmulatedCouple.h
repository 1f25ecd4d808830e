#pragma once
// The emulated instrument's default redox couple and cell, as the tests compute their
// expected currents from them (vnk-instrument started without cell options).
#include <cmath>

namespace couple {

constexpr double kE0 = 0.2;            // formal potential (V)
constexpr double kConc = 1e-6;         // bulk concentration (mol/cm3: 1 mM)
constexpr double kDiff = 1e-5;         // diffusion coefficient (cm2/s)
constexpr double kArea = 0.0707;       // electrode area (cm2)
constexpr double kFaraday = 96485.332; // C/mol
constexpr double kGas = 8.314462;      // J/(mol K)
constexpr double kT = 298.15;          // K
// With no bulk ratio given the solution holds R and a trace of O, c_O / c_R = 0.29 %: the
// cell rests (cell off, open circuit) 0.15 V below E0.
constexpr double kRest = kE0 - 0.15;

// The Cottrell current (A) of the couple at its defaults t seconds into a step to the
// diffusion limit: n F A C sqrt(D / (pi t)).
inline double Cottrell(double t)
{
    return kFaraday * kArea * kConc * std::sqrt(kDiff / (M_PI * t));
}

// Randles-Sevcik peak current (A) of the one-electron couple at a bulk concentration
// (mol/cm3) and scan rate (V/s): 2.69e5 n^1.5 A C sqrt(D v).
inline double RandlesSevcikPeak(double conc, double rate)
{
    return 2.69e5 * kArea * conc * std::sqrt(kDiff * rate);
}

} // namespace couple
