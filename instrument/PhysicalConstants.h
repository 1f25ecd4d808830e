#pragma once
// The physical constants of the emulated cells, once.
namespace phys {

constexpr double kPi = 3.14159265358979323846;
constexpr double kFaraday = 96485.332;  // C/mol
constexpr double kGas = 8.314462;       // J/(mol K)
constexpr double kZeroCelsius = 273.15; // K

// RT (J/mol) at a temperature in degrees Celsius.
constexpr double RT(double tempC) { return kGas * (tempC + kZeroCelsius); }
// nF/RT (1/V) of an n-electron couple.
constexpr double NFOverRT(double n, double tempC) { return n * kFaraday / RT(tempC); }

} // namespace phys
