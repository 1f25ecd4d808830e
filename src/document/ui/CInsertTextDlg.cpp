/*
 * Edits one inserted text through a table for its string, position, rotation and display flag,
 * plus one font row handled by the fontrow helpers. Font, size and colour bypass the table, so the
 * row is redrawn after a preset changes them. The installed editor works on a copy and hands it
 * back on OK.
 */
#include "document/ui/CInsertTextDlg.h"

#include "document/ui/FontRows.h"

#include <QApplication>

namespace {
using T = CInsertText;
using R = vnk::ui::Control<T>;
} // namespace

const vnk::ui::DialogTable<T>& InsertTextTable501()
{
    static const vnk::ui::DialogTable<T> table = [] {
        vnk::ui::DialogTable<T> t{501, "Insert Text", {}};
        auto& v = t.controls;
        v.push_back(R::Text(IDC_IT_TEXT, "&Text:", &T::m_strText, 100));
        v.push_back(R::Button(IDC_IT_ERASE, "&Erase"));
        // X and Y are given no limits, in contrast to the rotation, which is held to 0 to 360.
        v.push_back(R::Make(IDC_IT_X, vnk::ui::Kind::EditFloat, "&X:", &T::m_fX));
        v.push_back(R::Make(IDC_IT_Y, vnk::ui::Kind::EditFloat, "&Y:", &T::m_fY));
        v.push_back(R::Int(IDC_IT_ROTATION, "&Rotation:", &T::m_nRotation, 0, 360));
        // Takes five ids, 1306 to 1310, so the next free one is 1311, used by "&Default".
        fontrow::Add(v, IDC_IT_FONT, "Font", "&Change");
        v.push_back(R::Button(IDC_IT_DEFAULT, "&Default"));
        v.push_back(R::Button(IDC_IT_MONOCHROME, "&Monochrome"));
        v.push_back(R::Check(IDC_IT_SHOW, "Text Display Enabled", &T::m_bShowTexts));
        return t;
    }();
    return table;
}

CInsertTextDlg::CInsertTextDlg(CInsertText& values, QWidget* parent)
    : CTableDialog(InsertTextTable501(), values, parent), m_values(values)
{
}

void CInsertTextDlg::OnInitDialog() { ShowFontTexts(); }

void CInsertTextDlg::ShowFontTexts()
{
    fontrow::Show(*this, IDC_IT_FONT, m_values.m_logFont, m_values.m_nPointSize,
                  m_values.m_crColor);
}

void CInsertTextDlg::OnControlChanged(int id)
{
    if (id == IDC_IT_ERASE) {
        m_values.m_strText.clear();
        // The edit box shows the record only through the table, so the cleared string has to be
        // loaded back into it.
        UpdateData(false);
    } else if (id == IDC_IT_DEFAULT) {
        m_values.SetDefault();
        ShowFontTexts();
    } else if (id == IDC_IT_MONOCHROME) {
        // Zero is black as a COLORREF; font and size are kept.
        m_values.m_crColor = 0;
        ShowFontTexts();
    } else if (id == IDC_IT_FONT + 4) {
        fontrow::Change(*this, IDC_IT_FONT, m_values.m_logFont, m_values.m_crColor,
                        m_values.m_nPointSize, m_values.m_acrCustom);
    }
}

void InstallInsertTextDialog()
{
    CInsertText::s_editor = [](CInsertText& values) {
        // Buttons alter the record at once, so cancelling has to discard a copy.
        CInsertText work = values;
        CInsertTextDlg dlg(work, QApplication::activeWindow());
        if (dlg.DoModal() != vnk::ui::IDC_OK) return 0;
        values = work;
        return 1;
    };
}
