#pragma once
// Setup > Technique... "A.C. Impedance" with its parameter dialog set to Single Freq. from
// 10 kHz to 10 Hz (amplitude 5 mV, 4 points a decade), as the impedance tests choose it.
#include "GuiSession.h"

namespace vnk::test {

void ChooseSingleFreqImpedance(GuiSession& s);

} // namespace vnk::test
