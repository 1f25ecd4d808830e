#pragma once
// The live parameter dialogs by template id, and the runner that CTechParams::EditParameters
// calls through (installed once at start by InstallParamDialogs).
//
// A dialog family registers its tables (or, for dialogs with handlers of their own, a
// factory) in its Register... function; InstallParamDialogs calls every family's.
#include "params/ui/ParamDialogRows.h"
#include "platform/ui/CTableDialog.h"

#include <functional>
#include <memory>

namespace paramdlg {

using Factory = std::function<std::unique_ptr<vnk::ui::CTableDialog>(CTechParams& work)>;

void Register(int templateId, Factory factory);
// A table without handlers: the dialog is CTableDialog on the table (kept by the registry).
void Register(paramrows::Table table);

// The table a dialog was registered with (every family registered first), or nullptr for a
// dialog built by a factory of its own or not registered.
const paramrows::Table* FindTable(int templateId);

// The dialog of a template on a working record, or nullptr when none is registered.
std::unique_ptr<vnk::ui::CTableDialog> Create(int templateId, CTechParams& work);

// Registers every family and installs the runner of CTechParams::EditParameters.
void InstallParamDialogs();

// The families.
void RegisterSweepParamDialogs();
void RegisterPulseParamDialogs();
void RegisterAcParamDialogs();
void RegisterSchemeParamDialogs();
void RegisterStepParamDialogs();
void RegisterPulseAmpParamDialogs();
void RegisterPotentiometricParamDialogs();
void RegisterProbeParamDialogs();
void RegisterSurfaceParamDialogs();
void RegisterImpedanceParamDialogs();

} // namespace paramdlg
