#pragma once
// Dialogs 221 and 222 "Peak Definition": the general peak settings and those of amperometric
// current-time data, as tables over the CPeakDefinition record.
#include "document/PeakDefinition.h"
#include "platform/ui/DialogTable.h"

// Control ids of the two dialogs.
enum : int {
    IDC_PEAK_GAUSSIAN = 1001, // radios 1001..1003: Gaussian, Diffusive, Sigmoidal
    IDC_PEAK_POTENTIAL = 1004,
    IDC_PEAK_HALF = 1005,
    IDC_PEAK_CURRENT = 1006,
    IDC_PEAK_AREA = 1007,
    IDC_PEAK_RANGE = 1008,
    IDC_PEAK_MIN_WIDTH = 1009,
    IDC_PEAK_MAX_WIDTH = 1010,
    IDC_PEAK_THRESHOLD = 1011,
    IDC_PEAK_POLARITY = 1012,
};

const vnk::ui::DialogTable<CPeakDefinition>& PeakDefinitionTable221();
const vnk::ui::DialogTable<CPeakDefinition>& CurrentPeakDefinitionTable222();

// Installs the window side of CPeakDefinition::Edit for the life of the process.
void InstallPeakDefinitionDialogs();
