/*
 * Shows a modal list of the toolbar's buttons with a check each and turns the checks into a new
 * layout. The candidates in buttons come in resource order with 0 for a separator; the list leaves
 * separators out, and each row carries its command id, from which the layout is rebuilt after OK.
 * The caller's ids give the first checks and are overwritten only on acceptance, so Cancel leaves
 * them as they were.
 */
#include "app/ToolbarCustomizeDlg.h"

#include "app/CMainFrame.h"
#include "document/CommandIds.h"
#include "document/FrameServices.h"
#include "res/ResourceTables.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

bool RunToolbarCustomizeDlg(QWidget* parent, const std::vector<unsigned>& buttons,
                            std::vector<unsigned>& ids)
{
    QDialog dlg(parent);
    dlg.setObjectName("ToolbarCustomizeDlg");
    dlg.setWindowTitle("Customize Toolbar");
    auto* list = new QListWidget(&dlg);
    // Rebuilds every row from buttons and takes only the checks from shown, so the same lambda
    // serves the current layout and Reset.
    auto fill = [&](const std::vector<unsigned>& shown) {
        list->clear();
        for (unsigned id : buttons) {
            if (id == 0) continue;
            auto* item = new QListWidgetItem(QString::fromStdString(res::CommandCustomizeText(id)));
            item->setData(Qt::UserRole, id);
            const bool on = std::find(shown.begin(), shown.end(), id) != shown.end();
            item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
            if (CToolBarVNK::IsFixedButton(id)) item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
            list->addItem(item);
        }
    };
    fill(ids);
    auto* box = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Reset, &dlg);
    QPushButton* help = box->addButton("&Help", QDialogButtonBox::HelpRole);
    help->setObjectName("ToolbarHelp");
    QObject::connect(box, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    // The help topic of the Customize toolbar command.
    QObject::connect(help, &QPushButton::clicked, &dlg,
                     [] { CFrameServices::Get().WinHelp(0x10000 + ID_CUSTOMIZE_TOOLBAR); });
    // Reset changes the checks alone; ids stays untouched until OK.
    QObject::connect(box->button(QDialogButtonBox::Reset), &QPushButton::clicked, &dlg, [&] {
        std::vector<unsigned> def;
        for (unsigned id : buttons)
            if (!CToolBarVNK::IsOptionalButton(id)) def.push_back(id);
        fill(def);
    });
    auto* layout = new QVBoxLayout(&dlg);
    layout->addWidget(list);
    layout->addWidget(box);
    if (dlg.exec() != QDialog::Accepted) return false;
    // Kept buttons in resource order, with the separators that stand between them.
    std::vector<unsigned> out;
    for (unsigned id : buttons) {
        if (id == 0) {
            // A separator is taken only after a button, so leading and doubled ones drop out: 0,
            // A, 0, B, 0, C with B unchecked gives A, 0, C.
            if (!out.empty() && out.back() != 0) out.push_back(0);
            continue;
        }
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toUInt() == id &&
                list->item(i)->checkState() == Qt::Checked)
                out.push_back(id);
    }
    while (!out.empty() && out.back() == 0) out.pop_back();
    ids = out;
    return true;
}
