#pragma once
// Hardware Test Results: the self test's lines in a read-only, scrolling text box, judged
// and ended with a verdict; one beep when everything passed, two otherwise.
#include "run/HwTestReport.h"

// Shows the results window modally (installed as the hardware test's results window).
void ShowHwTestResults(const SHwTestResults& results);
// Installs it.
void InstallHwTestResultsWindow();
