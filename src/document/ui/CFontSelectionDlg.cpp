/*
 * Runs the font dialog as a set of equal rows, each holding five consecutive control ids that the
 * fontrow helpers add, fill and change. Fonts, sizes and colours are written to the record
 * directly and then shown again, while the rotation list goes through the table. Edits reach the
 * caller when OK copies the working record back.
 */
#include "document/ui/CFontSelectionDlg.h"

#include "document/ui/FontRows.h"

#include <QApplication>

namespace {
using F = CFontSelection;
using R = vnk::ui::Control<F>;

// The order is that of the record's arrays, since the row number indexes both.
const char* const kRowNames[F::kRows] = {
    "Axis Label:", "Axis Title:", "Header:", "Parameter:", "Results:", "Numerical:"};
} // namespace

const vnk::ui::DialogTable<F>& FontSelectionTable153()
{
    static const vnk::ui::DialogTable<F> table = [] {
        vnk::ui::DialogTable<F> t{153, "Font Selection", {}};
        auto& v = t.controls;
        // Six rows fill ids 1201 to 1230, right up to the rotation list at 1231.
        for (int r = 0; r < F::kRows; ++r) fontrow::Add(v, IDC_FONT_ROW + 5 * r, kRowNames[r]);
        v.push_back(R::List(IDC_FONT_ROTATION, "Y axis Title Rotation on Printer", &F::m_nRotation,
                            {" 90 degree", "270 degree"}));
        v.push_back(R::Button(IDC_FONT_DEFAULT, "&Default"));
        v.push_back(R::Button(IDC_FONT_MONOCHROME, "&Monochrome"));
        return t;
    }();
    return table;
}

CFontSelectionDlg::CFontSelectionDlg(CFontSelection& values, QWidget* parent)
    : CTableDialog(FontSelectionTable153(), values, parent), m_values(values)
{
}

void CFontSelectionDlg::OnInitDialog() { ShowRowTexts(); }

void CFontSelectionDlg::ShowRowTexts()
{
    for (int r = 0; r < F::kRows; ++r)
        fontrow::Show(*this, IDC_FONT_ROW + 5 * r, m_values.m_alf[r], m_values.m_anPointSize[r],
                      m_values.m_acr[r]);
}

void CFontSelectionDlg::OnControlChanged(int id)
{
    if (id == IDC_FONT_DEFAULT) {
        m_values.SetDefault();
        ShowRowTexts();
    } else if (id == IDC_FONT_MONOCHROME) {
        m_values.SetMonochrome();
        ShowRowTexts();
    } else if (id >= IDC_FONT_ROW && id < IDC_FONT_ROW + 5 * F::kRows &&
               (id - IDC_FONT_ROW) % 5 == 4) {
        // For id 1215 the distance is 14: remainder 4 marks the "Change" button and 14 / 5 gives
        // row 2.
        const int r = (id - IDC_FONT_ROW) / 5;
        // Change takes the colour before the point size, the reverse of Show.
        fontrow::Change(*this, IDC_FONT_ROW + 5 * r, m_values.m_alf[r], m_values.m_acr[r],
                        m_values.m_anPointSize[r], m_values.m_acrCustom);
    }
}

void InstallFontSelectionDialog()
{
    CFontSelection::s_editor = [](CFontSelection& values) {
        CFontSelection work = values;
        CFontSelectionDlg dlg(work, QApplication::activeWindow());
        if (dlg.DoModal() != vnk::ui::IDC_OK) return 0;
        values = work;
        return 1;
    };
}
