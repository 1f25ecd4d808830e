#pragma once
// What the probe status panels share: a read-out panel without data exchange, the two current
// read-outs ("Probe i (A)" 449, "Substr i (A)" 450: the last probe and substrate currents
// while a probe run has shown them, six spaces before), and the read-only look of every
// read-out with no OK or Cancel.
#include "platform/ui/CTableDialog.h"

#include <initializer_list>
#include <vector>

namespace vnk::stage {

struct SNoValues {};
using StatusRow = vnk::ui::Control<SNoValues>;

constexpr int kProbeCurrentId = 449, kSubstrateCurrentId = 450;

void AddCurrentRows(std::vector<StatusRow>& rows);
void ShowProbeCurrents(vnk::ui::CTableDialog& dlg);
// Hides OK and Cancel and makes the read-outs (and both currents) read-only.
void MakeReadOnly(vnk::ui::CTableDialog& dlg, std::initializer_list<int> readouts);
SNoValues& NoValues();

} // namespace vnk::stage
