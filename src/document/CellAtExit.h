#pragma once
// The cell the program leaves behind when it ends: a cell that the last frames left connected
// (a run that kept it on between runs, a cell panel) is in nobody's hands once the program has
// gone. File > Exit says at what potential it is held and switches it off unless the user
// keeps it on or stays; an exit nobody watches (a macro's forcequit) switches it off.
#include <string>

namespace cellexit {

// The question of File > Exit about a connected cell; empty when no cell is known to be on.
std::string Question();
// Switches a connected cell off and the bias converter to 0 V (the instrument's model
// code), when the port is open and the cell is known to be on.
void SwitchOff(int model);
// File > Exit, before any window closes: asks the question. False when the user cancels the
// exit (Cancel, Escape, the box's close button): the program stays open and the cell as it is.
// Otherwise *switchOff says whether the cell goes off once the windows have closed (Yes), or
// stays on (No, or nothing to ask).
bool AskBeforeExit(bool* switchOff);

} // namespace cellexit
