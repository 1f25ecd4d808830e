/*
 * Shows five filter lists, each beside a disabled box with the filter that results from the
 * choice. A list change is stored through Selection in the caller's values, passed on to the
 * private selector for the two converter columns, resolved by Effective and displayed by Show. The
 * column number ties everything together: the id arrays, Selection and Effective must all use the
 * same order.
 */
#include "hardware/CFilterSelectionDlg521.h"

#include <QLineEdit>

#include <vector>

namespace {

using M = SFilterValues;
using R = vnk::ui::Control<M>;

const std::vector<std::string> kSignalList = {"Automatic", "None",  "150K Hz", "15K Hz", "1500 Hz",
                                              "150 Hz",    "15 Hz", "1.5 Hz",  "0.15 Hz"};
const std::vector<std::string> kConverterList = {
    "Automatic", "None", "32K Hz", "3200 Hz", "320 Hz", "32 Hz", "3.2 Hz", "0.32 Hz", "0.032 Hz"};

// Columns 1 and 3 use the converter list, and their fixed choices may be altered by the selector.
bool IsConverter(int column) { return column == 1 || column == 3; }

const vnk::ui::DialogTable<M>& FilterTable()
{
    // Makes the box and list rows of one column. The member pointer is captured by value because
    // the getter outlives this call.
    auto column = [](int box, const char* label, int list, int32_t M::*sel, bool converter) {
        return std::vector<R>{
            R::Text(box, label, nullptr).In(label),
            R::List(list,
                    "Selection:", vnk::ui::Derived<M>([sel](const M& m) { return double(m.*sel); }),
                    converter ? kConverterList : kSignalList)
                .In(label),
        };
    };
    static const vnk::ui::DialogTable<M> table = [&] {
        vnk::ui::DialogTable<M> t{521, "Filter Selection", {}};
        for (auto rows : {column(314, "&Potential Filter:", 317, &M::potential, false),
                          column(315, "&i/E Conv Filter:", 318, &M::ie, true),
                          column(316, "&Signal Filter:", 319, &M::signal, false),
                          column(320, "&2nd i/E Filter:", 321, &M::ie2, true),
                          column(322, "2nd Signal &Filter:", 323, &M::signal2, false)})
            t.controls.insert(t.controls.end(), rows.begin(), rows.end());
        return t;
    }();
    return table;
}

} // namespace

// These ids repeat those given to the table rows above, in the same order. Both places must be
// changed together, or a list would update the wrong box.
const int CFilterSelectionDlg521::kBoxIds[kColumns] = {314, 315, 316, 320, 322};
const int CFilterSelectionDlg521::kListIds[kColumns] = {317, 318, 319, 321, 323};

const std::string& CFilterSelectionDlg521::EntryText(int column, int k)
{
    const std::vector<std::string>& list = IsConverter(column) ? kConverterList : kSignalList;
    // Both lists have nine entries, so one limit serves them: -1 gives entry 0 and 9 gives entry
    // 8.
    return list[std::size_t(k < 0 ? 0 : k > 8 ? 8 : k)];
}

CFilterSelectionDlg521::CFilterSelectionDlg521(SFilterValues& values, QWidget* parent)
    : CTableDialog(FilterTable(), values, parent), m_v(values)
{
}

// Returns a reference so that callers can read a selection and also assign it. The column must be
// from 0 to 4, as it is not checked.
int32_t& CFilterSelectionDlg521::Selection(int column)
{
    int32_t* const sel[kColumns] = {&m_v.potential, &m_v.ie, &m_v.signal, &m_v.ie2, &m_v.signal2};
    return *sel[column];
}

void CFilterSelectionDlg521::OnInitDialog()
{
    // The private selector keeps its own automatic-sensitivity, accessory and probe-time
    // defaults: the display does not follow those options.
    const CFilterSelector& in = m_v.selector;
    m_selector = CFilterSelector::DisplayCopy(in);
    // Set after DisplayCopy, which replaces the whole selector, and before the loop, whose first
    // Effective calls already need them. The other three columns have no choice to pass on,
    // because their fixed selections are used directly.
    m_selector.m_nIEFilterChoice = m_v.ie;
    m_selector.m_nIEFilter2Choice = m_v.ie2;
    for (int c = 0; c < kColumns; ++c) {
        if (auto* box = qobject_cast<QLineEdit*>(Item(kBoxIds[c]))) {
            box->setReadOnly(true);
            box->setEnabled(false);
        }
        Show(c, Effective(c));
    }
}

// Only 0 means automatic; 1, the entry for no filter, counts as a fixed choice. For the converters
// a fixed choice is resolved from the selector's own fields, not from sel.
int CFilterSelectionDlg521::Effective(int column)
{
    const int sel = Selection(column);
    switch (column) {
    case 0: return sel == 0 ? m_selector.AutoPotentialFilter() : sel;
    case 1: return sel == 0 ? m_selector.AutoIEFilter() : m_selector.IEFilterWithGain();
    case 2: return sel == 0 ? m_selector.AutoSignalFilter() : sel;
    case 3: return sel == 0 ? m_selector.AutoIEFilter2() : m_selector.IEFilter2WithGain();
    default: return sel == 0 ? m_selector.AutoSignalFilter2() : sel;
    }
}

void CFilterSelectionDlg521::Show(int column, int k)
{
    SetItemText(kBoxIds[column], EntryText(column, k));
}

void CFilterSelectionDlg521::OnControlChanged(int id)
{
    for (int c = 0; c < kColumns; ++c) {
        if (kListIds[c] != id) continue;
        const int index = ItemValue(id);
        // Without a valid list entry the stored selection stays as it is.
        if (index < 0) return;
        Selection(c) = index;
        // Passed on before Effective is called, which would otherwise resolve the previous
        // converter choice.
        if (c == 1) m_selector.m_nIEFilterChoice = index;
        if (c == 3) m_selector.m_nIEFilter2Choice = index;
        // If 3200 Hz, entry 3, is picked for a converter and the selector answers 4, then 4 is
        // stored and 320 Hz displayed. An automatic choice stays stored as 0.
        const int k = Effective(c);
        // A fixed converter cut-off is kept as the one the sensitivity lets take effect.
        if (IsConverter(c) && index != 0) Selection(c) = k;
        Show(c, k);
        return;
    }
}
