#pragma once
// Setup > Technique... "A.C. Impedance" with its parameter dialog set to a measurement mode from
// 10 kHz to 10 Hz (amplitude 5 mV, 4 points a decade), as the impedance tests choose it.
#include "GuiSession.h"

namespace vnk::test {

void ChooseSingleFreqImpedance(GuiSession& s);
// The same with the measurement mode 0 "FT", 1 "Single Freq." or 2 "Galvanostatic", and Init E
// (V, as the dialog takes it).
void ChooseImpedance(GuiSession& s, int mode, const char* initE = "0");

} // namespace vnk::test
