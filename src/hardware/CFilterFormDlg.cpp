/*
 * Serves several filter forms with one class, driven by the rows of kForms. Each row becomes a
 * control table, and each column's rule decides how its selection turns into the filter shown in
 * its box. While a form is open, selections live in m_sel and the choices that influence other
 * results are mirrored in m_selector. A list change updates both, then Effective works out the
 * index and Show displays it. Only OnOK copies m_sel back to the caller's values.
 */
#include "hardware/CFilterFormDlg.h"

#include <QLineEdit>

#include <algorithm>

namespace {

using M = SFilterFormValues;
using R = vnk::ui::Control<M>;
using Form = CFilterFormDlg::Form;
using Rule = CFilterFormDlg::Rule;
using ListKind = CFilterFormDlg::ListKind;

// List positions are the filter indexes used throughout: 0 is automatic, 1 is none, and from 2 on
// each entry is a cut-off one decade lower. The selector's results index the same lists, so
// reordering or inserting entries would change what they mean.
const std::vector<std::string> kP = {"Automatic", "None",  "150K Hz", "15K Hz", "1500 Hz",
                                     "150 Hz",    "15 Hz", "1.5 Hz",  "0.15 Hz"};
const std::vector<std::string> kC = {"Automatic", "None",   "32K Hz",  "3200 Hz", "320 Hz",
                                     "32 Hz",     "3.2 Hz", "0.32 Hz", "0.032 Hz"};
const std::vector<std::string> kW = {"Automatic", "None",   "320K Hz", "32K Hz",
                                     "3200 Hz",   "320 Hz", "32 Hz",   "3.2 Hz"};
const std::vector<std::string> kL = {"Automatic", "None", "150 Hz", "15 Hz", "1.5 Hz"};

// Names the rules under which a fixed choice may be replaced by another index. WideConverter is
// not among them: its fixed choices stand as picked.
bool Coupled(Rule r) { return r == Rule::Converter || r == Rule::Converter2 || r == Rule::Stage2; }

// clang-format off
const std::vector<Form> kForms = {
    {450, "Filter Settting", {
        {1217, 1216, "i/E Conv &1 Filter:", ListKind::W, Rule::WideConverter},
        {316, 319, "&Signal Filter:", ListKind::P, Rule::Signal}}},
    {477, "Filter Setting", {
        {315, 318, "i/E Conv &1 Filter:", ListKind::C, Rule::Converter},
        {316, 319, "i/E Conv &2 Filter:", ListKind::C, Rule::Stage2}}},
    {581, "Filter Setting", {
        {315, 318, "&i/E Conv Filter:", ListKind::C, Rule::Converter},
        {316, 319, "&Signal Filter:", ListKind::P, Rule::Signal}}, 1369},
    {151, "Filter Selection", {
        {314, 317, "&Potential Filter:", ListKind::P, Rule::Potential},
        {315, 318, "&i/E Conv Filter:", ListKind::C, Rule::Converter},
        {316, 319, "&Signal Filter:", ListKind::P, Rule::Signal}}},
    {152, "Filter Selection", {
        {314, 317, "&Potential Filter:", ListKind::P, Rule::Potential},
        {315, 318, "i/E Conv &1 Filter:", ListKind::C, Rule::Converter},
        {316, 319, "i/E Conv &2 Filter:", ListKind::C, Rule::Stage2}}},
    {306, "Filter Selection", {
        {315, 318, "i/E Conv &1 Filter:", ListKind::L, Rule::LowRange},
        {316, 319, "i/E Conv &2 Filter:", ListKind::L, Rule::LowRange}}, 0, true},
    {546, "Filter Selection", {
        {315, 318, "i/E Conv &1 Filter:", ListKind::P, Rule::Signal},
        {316, 319, "i/E Conv &2 Filter:", ListKind::P, Rule::Signal}}, 0, true},
    {708, "Filter Selection", {
        {314, 317, "&i/E Conv Filter:", ListKind::C, Rule::Converter},
        {315, 318, "&Signal Filter:", ListKind::P, Rule::Signal},
        {316, 319, "&2nd i/E Filter:", ListKind::C, Rule::Converter2},
        {320, 321, "2nd Signal &Filter:", ListKind::P, Rule::Signal}}},
    {679, "Filter Setting", {
        {314, 317, "Filter 1-8:", ListKind::C, Rule::Signal}}},
};
// clang-format on

vnk::ui::DialogTable<M> BuildTable(const Form& f)
{
    vnk::ui::DialogTable<M> t{f.id, f.caption, {}};
    for (std::size_t i = 0; i < f.columns.size(); ++i) {
        const CFilterFormDlg::Column& c = f.columns[i];
        // The box is bound to no value; Show fills it once the effective filter is known.
        t.controls.push_back(R::Text(c.boxId, c.label, nullptr).In(c.label));
        // The index is captured by value because the getter is called after this loop has ended.
        // Only a getter is given, so choices travel back through m_sel instead.
        t.controls.push_back(R::List(c.listId, "Selection:", vnk::ui::Derived<M>([i](const M& m) {
                                         return double(m.sel[i]);
                                     }),
                                     CFilterFormDlg::Entries(c.list))
                                 .In(c.label));
    }
    // Of the forms in the table only 581 has a notch id; 0 leaves the check box out.
    if (f.notchId) t.controls.push_back(R::Check(f.notchId, "Line Freq Notch Filter", &M::notch));
    return t;
}

const vnk::ui::DialogTable<M>& TableOf(const Form& f)
{
    // All tables are built together on the first call, in the order of kForms, which the index
    // below depends on.
    static const std::vector<vnk::ui::DialogTable<M>> tables = [] {
        std::vector<vnk::ui::DialogTable<M>> v;
        for (const Form& form : kForms) v.push_back(BuildTable(form));
        return v;
    }();
    // The position is found by pointer distance, so f must be an element of kForms itself and not
    // a copy of one.
    return tables[std::size_t(&f - kForms.data())];
}

} // namespace

const std::vector<Form>& CFilterFormDlg::Forms() { return kForms; }

// Gives null for an unknown id. The constructor dereferences the result, so its formId must be one
// from the table.
const Form* CFilterFormDlg::FindForm(int id)
{
    for (const Form& f : kForms)
        if (f.id == id) return &f;
    return nullptr;
}

const std::vector<std::string>& CFilterFormDlg::Entries(ListKind list)
{
    switch (list) {
    case ListKind::P: return kP;
    case ListKind::C: return kC;
    case ListKind::W: return kW;
    default: return kL;
    }
}

CFilterFormDlg::CFilterFormDlg(int formId, SFilterFormValues& values, QWidget* parent)
    : CTableDialog(TableOf(*FindForm(formId)), values, parent), m_form(*FindForm(formId)),
      m_v(values)
{
    // Works on a copy so that cancelling leaves the caller's selections alone. The values are also
    // held by reference and must outlive the dialog.
    std::copy(std::begin(values.sel), std::end(values.sel), std::begin(m_sel));
}

bool CFilterFormDlg::OnOK()
{
    // The base class goes first: if it refuses to close, the caller's selections are not touched.
    if (!CTableDialog::OnOK()) return false;
    std::copy(std::begin(m_sel), std::end(m_sel), std::begin(m_v.sel));
    return true;
}

void CFilterFormDlg::OnInitDialog()
{
    // The private selector keeps its own automatic-sensitivity and accessory defaults: the
    // display does not follow those options.
    const CFilterSelector& in = m_v.selector;
    m_selector = CFilterSelector::DisplayCopy(in);
    // Forms 306 and 546 set this flag; the others keep what DisplayCopy put in these two fields.
    if (m_form.approachInputs) {
        m_selector.m_bProbeOption = in.m_bProbeOption;
        m_selector.m_fProbeTime = in.m_fProbeTime;
    }
    // All choices are loaded before anything is shown, because one column's result can depend on
    // another's choice. The second stage uses the selector's signal choice field, which is free
    // for it: no form with a Stage2 column also has a Signal column.
    for (std::size_t c = 0; c < m_form.columns.size(); ++c) {
        const Column& col = m_form.columns[c];
        if (col.rule == Rule::Converter) m_selector.m_nIEFilterChoice = m_sel[c];
        if (col.rule == Rule::Converter2) m_selector.m_nIEFilter2Choice = m_sel[c];
        if (col.rule == Rule::Stage2) m_selector.m_nSignalFilterChoice = m_sel[c];
    }
    // In column order: a second converter stage follows the first column's stage count.
    for (std::size_t c = 0; c < m_form.columns.size(); ++c) {
        if (auto* box = qobject_cast<QLineEdit*>(Item(m_form.columns[c].boxId))) {
            box->setReadOnly(true);
            box->setEnabled(false);
        }
        Show(int(c), Effective(int(c)));
    }
}

// Selection 0 asks the selector for its automatic filter. A fixed choice is returned as picked,
// except under the coupled rules, where the selector works it out from its own choice fields;
// those must therefore be up to date before this is called.
int CFilterFormDlg::Effective(int column)
{
    const int sel = m_sel[column];
    // clang-format off
    switch (m_form.columns[std::size_t(column)].rule) {
    case Rule::Potential: return sel == 0 ? m_selector.AutoPotentialFilter() : sel;
    case Rule::Converter: return sel == 0 ? m_selector.AutoIEFilter() : m_selector.IEFilterWithGain();
    // The wide list has one extra decade at the top, so the same cut-off sits one place later: 32K
    // Hz is entry 2 of the converter list and entry 3 of the wide one.
    case Rule::WideConverter: return sel == 0 ? m_selector.AutoIEFilter() + 1 : sel;
    case Rule::Signal: return sel == 0 ? m_selector.AutoSignalFilter() : sel;
    case Rule::Converter2: return sel == 0 ? m_selector.AutoIEFilter2() : m_selector.IEFilter2WithGain();
    case Rule::Stage2: return sel == 0 ? m_selector.AutoIEFilterStage2() : m_selector.IEFilterStage2WithGain();
    case Rule::LowRange: return sel == 0 ? m_selector.AutoLowRangeFilter() : sel;
    default: return sel;
    }
    // clang-format on
}

void CFilterFormDlg::Show(int column, int k)
{
    const std::vector<std::string>& list = Entries(m_form.columns[std::size_t(column)].list);
    // The wide list starts a decade higher and is one entry shorter: the converter's lowest
    // automatic cut-offs fall past its end and show its last entry.
    const int last = int(list.size()) - 1;
    // For example, automatic index 8 becomes 9 under the wide rule and is limited to 7, shown as
    // 3.2 Hz.
    SetItemText(m_form.columns[std::size_t(column)].boxId,
                list[std::size_t(std::clamp(k, 0, last))]);
}

void CFilterFormDlg::OnControlChanged(int id)
{
    for (std::size_t c = 0; c < m_form.columns.size(); ++c) {
        const Column& col = m_form.columns[c];
        if (col.listId != id) continue;
        const int index = ItemValue(id);
        // A negative value means there is no usable selection, so the previous one is kept.
        if (index < 0) return;
        m_sel[c] = index;
        // The selector must learn the new choice before Effective runs, since the coupled rules
        // read it from there and not from m_sel.
        if (col.rule == Rule::Converter) m_selector.m_nIEFilterChoice = index;
        if (col.rule == Rule::Converter2) m_selector.m_nIEFilter2Choice = index;
        if (col.rule == Rule::Stage2) m_selector.m_nSignalFilterChoice = index;
        // If entry 4 of the converter list, 320 Hz, is picked and the selector answers 5, then 5
        // is kept and 32 Hz shown. Automatic stays stored as 0, not as the index it yields, so it
        // remains automatic.
        const int k = Effective(int(c));
        // A coupled cut-off is kept as the one the sensitivity lets take effect.
        if (Coupled(col.rule) && index != 0) m_sel[c] = k;
        Show(int(c), k);
        return;
    }
}
