#pragma once
// The row layout of the simulation dialogs: the controls of each species or mechanism line
// side by side in one grid row, inside the dialog's group box of that id (or, for 0, the
// dialog's own form).
#include <utility>
#include <vector>

namespace vnk::ui {
class CTableDialog;
}

// Each row lists (control id, grid column); two controls may share a cell when only one of
// them is shown at a time.
using SimDialogRow = std::vector<std::pair<int, int>>;
void ArrangeSimDialogRows(vnk::ui::CTableDialog& dialog, int groupBoxId,
                          const std::vector<SimDialogRow>& rows);

// Shows or hides one control of the dialog.
void ShowSimDialogItem(vnk::ui::CTableDialog& dialog, int id, bool shown);
