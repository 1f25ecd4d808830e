#pragma once
// The circuit editor's dialogs on Qt: the frequency grid (411) and the ten element dialogs,
// all tables over CTableDialog.
#include "document/CircuitDialogs.h"

#include <string>

#include "platform/ui/DialogTable.h"

// Installs them as the document's circuit dialogs.
void InstallQtCircuitDialogs();

// The element dialog's model: name, up to three values and their fix boxes in the order of
// the element's parameters.
struct SElementEdit {
    std::string name;
    float value[3] = {};
    int32_t fixed[3] = {};
};

// The six fitting-bound dialogs (399-402, 404, 405): a name, then value[0..2] = the initial
// value, its minimum and its maximum. The program carries them, but no command of it opens
// one; false for another template.
bool FitBoundDialogTable(int templateId, vnk::ui::DialogTable<SElementEdit>& table);
