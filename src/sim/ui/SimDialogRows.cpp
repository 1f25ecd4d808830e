/*
 * Moves controls that a table dialog has already built out of its form layouts into one grid, and
 * shows or hides single controls. The grid is added as one row at the end of the target form,
 * below whatever rows stay there.
 */
#include "sim/ui/SimDialogRows.h"

#include "platform/ui/CTableDialog.h"
#include "platform/ui/DialogBuilder.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>

void ArrangeSimDialogRows(vnk::ui::CTableDialog& dialog, int groupBoxId,
                          const std::vector<SimDialogRow>& rows)
{
    QFormLayout* target = nullptr;
    if (groupBoxId) {
        // A box too tall for one column holds a form per column: the first takes the rows.
        if (auto* box = dialog.findChild<QGroupBox*>(vnk::ui::ControlName(groupBoxId)))
            target = box->findChild<QFormLayout*>();
    } else {
        target = dialog.findChild<QFormLayout*>();
    }
    // Without a matching group box or form the dialog keeps its layout.
    if (!target) return;
    const QList<QFormLayout*> forms = dialog.findChildren<QFormLayout*>();
    auto* holder = new QWidget(target->parentWidget());
    auto* grid = new QGridLayout(holder);
    grid->setContentsMargins(0, 0, 0, 0);
    for (size_t r = 0; r < rows.size(); ++r)
        for (const auto& [id, column] : rows[r]) {
            QWidget* w = dialog.Item(id);
            if (!w) continue;
            // A control must leave its old form before the grid takes it; takeRow detaches the row
            // without deleting the widget.
            for (QFormLayout* form : forms)
                if (form->indexOf(w) >= 0) form->takeRow(w);
            grid->addWidget(w, int(r), column);
        }
    target->addRow(holder);
}

void ShowSimDialogItem(vnk::ui::CTableDialog& dialog, int id, bool shown)
{
    if (QWidget* w = dialog.Item(id)) w->setVisible(shown);
}
