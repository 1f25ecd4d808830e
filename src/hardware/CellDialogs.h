#pragma once
// The cell-tool dialogs of the Control menu behind the document's CCellDialogs, and the
// panel forms of other instrument configurations that share their tables.
#include "document/CellDialogHost.h"
#include "platform/ui/DialogTable.h"

// Installs the dialogs (once at start, with the parameter dialogs).
void InstallCellDialogs();

namespace celldlg {

// 224 (this configuration) or 819 (without stir and purge, +-2.4 V).
const vnk::ui::DialogTable<SPrecondValues>& PreconditioningTable(int templateId);
// 739 (fan and static discharge), 854 (static discharge only) or 779 (fan only).
const vnk::ui::DialogTable<SOtherValues>& OtherControlsTable(int templateId);
// A preconditioning form: "Electrode 2" is enabled only when the values allow it.
int RunPreconditioningDialog(const vnk::ui::DialogTable<SPrecondValues>& table,
                             SPrecondValues& values);

} // namespace celldlg
