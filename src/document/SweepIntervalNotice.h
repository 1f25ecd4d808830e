#pragma once
// The word at the end of a sweep whose run (or simulation) sampled at another interval than the one
// set: a sweep takes its interval in whole millivolts, and wider where its points would not fit the
// data length or its scan rate allows no finer one. A macro or a file may set a finer one
// than the parameter dialog allows.
#include <string>

// The notice for a CV or LSV set to `set` volts whose run sampled every `taken` volts; empty
// for the other techniques and when the two print alike.
std::string SweepIntervalNotice(int technique, float set, float taken);
// The notice for a CV simulation set to `set` volts that stepped every `taken` volts: it steps
// at least 1 mV, and wider where its points would not fit the data length.
std::string SimulationIntervalNotice(float set, float taken);
