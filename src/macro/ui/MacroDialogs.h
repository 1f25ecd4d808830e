#pragma once
// The window side of the macro commands: the Macro Command dialog, the delay, purge and
// stir prompts, and the program's exit.
void InstallMacroDialogs();
