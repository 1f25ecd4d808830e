#pragma once
// The circuit editor's dialogs on Qt: the frequency grid (411) and the ten element dialogs,
// all tables over CTableDialog.
#include "document/CircuitDialogs.h"

#include <string>

namespace vnk::ui {
class CTableDialog;
}

// Installs them as the document's circuit dialogs.
void InstallQtCircuitDialogs();

// The element dialog's model: name, up to three values and their fix boxes in the order of
// the element's parameters.
struct SElementEdit {
    std::string name;
    float value[3] = {};
    int32_t fixed[3] = {};
};
