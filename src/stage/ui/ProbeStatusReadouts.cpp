/*
 * Builds, fills and locks the two current read-outs. AddCurrentRows appends their rows to a
 * panel's table, ShowProbeCurrents writes the latest global values into them as text, and
 * MakeReadOnly looks widgets up by id and passes over those a panel lacks.
 */
#include "stage/ui/ProbeStatusReadouts.h"

#include "stage/StageGlobals.h"

#include <QWidget>

#include <cstdio>

namespace vnk::stage {

void AddCurrentRows(std::vector<StatusRow>& rows)
{
    rows.push_back(StatusRow::Text(kProbeCurrentId, "Probe i (A)", nullptr));
    rows.push_back(StatusRow::Text(kSubstrateCurrentId, "Substr i (A)", nullptr));
}

void ShowProbeCurrents(vnk::ui::CTableDialog& dlg)
{
    // A shown 0.00000123 A reads 1.230e-06; even a minus sign and a three-digit exponent need just
    // 11 of the 20 characters.
    auto show = [&dlg](int id, bool shown, double amps) {
        char text[20] = "      ";
        if (shown) std::snprintf(text, sizeof text, "%.3e", amps);
        dlg.SetItemText(id, text);
    };
    show(kProbeCurrentId, g_bShowProbeCurrent != 0, g_fProbeCurrent);
    show(kSubstrateCurrentId, g_bShowSubstrateCurrent != 0, g_fProbeCurrent2);
}

void MakeReadOnly(vnk::ui::CTableDialog& dlg, std::initializer_list<int> readouts)
{
    for (int id : {int(vnk::ui::IDC_OK), int(vnk::ui::IDC_CANCEL)})
        if (QWidget* w = dlg.Item(id)) w->hide();
    for (int id : readouts)
        if (QWidget* w = dlg.Item(id)) w->setEnabled(false);
    for (int id : {kProbeCurrentId, kSubstrateCurrentId})
        if (QWidget* w = dlg.Item(id)) w->setEnabled(false);
}

SNoValues& NoValues()
{
    static SNoValues none;
    return none;
}

} // namespace vnk::stage
