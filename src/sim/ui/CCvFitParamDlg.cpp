// Dialog 783 "CV Fitting Parameter": the start values of each mechanism line with their Fix
// boxes, the capacitance, the error at which the fit stops, the fit window and the point
// skip. The table is made for each fit: the window's range is the scan's and the skip list
// as long as the data allow.
#include "sim/ui/CCvFitParamDlg.h"

#include "platform/ui/CTableDialog.h"
#include "sim/ui/SimDialogRows.h"

#include <QFormLayout>

#include <algorithm>
#include <string>

namespace {

using vnk::sim::CvFitParams;
using vnk::sim::kFitDialogLines;
using R = vnk::ui::Control<CvFitParams>;
using vnk::ui::Elem;

constexpr const char* kGroup = "Potentials and Rate Constants";

// Control ids per line 1 to 14.
constexpr int kFirstValue[] = {349, 350, 353, 354, 355, 356, 357,
                               358, 359, 360, 362, 363, 364, 365};
constexpr int kSecondValue[] = {387, 361, 366, 367, 368, 369, 370,
                                371, 372, 373, 374, 375, 376, 377};
constexpr int kAlphaValue[] = {388,  378,  379,  380,  381,  382, 1594,
                               1595, 1596, 1597, 1600, 1599, 433, 462};
int FixFirst(int j) { return j <= 9 ? 1466 + j - 1 : 1217 + j - 10; }
int FixSecond(int j) { return 1222 + j - 1; }
int FixAlpha(int j) { return 1236 + j - 1; }
int LineText(int j) { return 434 + j - 1; }
int FirstCaption(int j) { return 432 - (j - 1); }
int SecondCaption(int j) { return 418 - (j - 1); }
int DeterminedText(int j) { return 448 + j - 1; }
int AlphaCaption(int j) { return 391 + j - 1; }

// Picks the id of the constants' box by line count: 1 to 6 lines give 1625 to 1630 (0 counts as
// 1), 7 to 13 give 1633 to 1639, more give 1615. Table783 and ArrangeLines must both ask with the
// same count, or the rows would be arranged in a box the dialog does not have.
int GroupFor(int lines)
{
    if (lines <= 6) return 1625 + std::max(lines, 1) - 1;
    if (lines <= 13) return 1633 + lines - 7;
    return 1615;
}

R Unranged(int id, vnk::ui::Member<CvFitParams> m)
{
    return R::Make(id, vnk::ui::Kind::EditFloat, "", std::move(m));
}

// Builds the table from the values at opening time: the window edits take the scan limits as their
// range and the box depends on the reaction count. All kFitDialogLines rows are created, also for
// lines the mechanism lacks; OnInitDialog hides those.
vnk::ui::DialogTable<CvFitParams> Table783(const CvFitParams& p)
{
    std::vector<std::string> skips;
    // At least one entry, even when nSkipMax is 0 or negative; nSkipMax = 3 gives "1", "2" and
    // "3".
    for (int k = 1; k <= std::max(1, p.nSkipMax); ++k) skips.push_back(std::to_string(k));
    // clang-format off
    vnk::ui::DialogTable<CvFitParams> t{783, "CV Fitting Parameter", {
        R::Float(1463, "Error", &CvFitParams::fTolerance, 1e-10, 0.1),
        R::Float(1549, "Fit_el(v)", &CvFitParams::fFitLowE, p.fLowLimit, p.fHighLimit),
        R::Float(1550, "Fit_eh(v)", &CvFitParams::fFitHighE, p.fLowLimit, p.fHighLimit),
        R::Static(1478, "Skip"),
        R::List(1528, "", &CvFitParams::nSkipChoice, skips),
        R::Static(1482, "Skip = 1"),
        R::Static(1689, "Capacitance(uF)"),
        R::Float(352, "", &CvFitParams::fCapacitance, 0, 1e6),
        R::Static(1690, "Fix"),
        R::Check(1593, "", &CvFitParams::bFixCapacitance),
        R::Static(1691, "Dimensionless"),
        R::Static(1692, "Current"),
        R::Group(GroupFor(p.nReactions), kGroup),
    }};
    // clang-format on
    for (int j = 1; j <= kFitDialogLines; ++j) {
        const bool determined = p.abDetermined[j] != 0;
        // ShowLine hides the second edit of a determined line, so its value gets no range; the
        // others are held to -10 to 10.
        R second = determined
                       ? Unranged(kSecondValue[j - 1], Elem(&CvFitParams::afEoKb, j))
                       : R::Float(kSecondValue[j - 1], "", Elem(&CvFitParams::afEoKb, j), -10, 10);
        // The captions ko and Eo are only starting texts; ShowLine sets them by the kind of line.
        for (const R& row :
             {R::Static(LineText(j), ""), R::Static(FirstCaption(j), "ko"),
              Unranged(kFirstValue[j - 1], Elem(&CvFitParams::afKoKf, j)),
              R::Check(FixFirst(j), "Fix", Elem(&CvFitParams::abFixKoKf, j)),
              R::Static(SecondCaption(j), "Eo"), second,
              R::Check(FixSecond(j), "Fix", Elem(&CvFitParams::abFixEoKb, j)),
              R::Static(DeterminedText(j), "Determined"), R::Static(AlphaCaption(j), "alpha"),
              R::Float(kAlphaValue[j - 1], "", Elem(&CvFitParams::afAlpha, j), 0, 1),
              R::Check(FixAlpha(j), "Fix", Elem(&CvFitParams::abFixAlpha, j))})
            t.controls.push_back(row.In(kGroup));
    }
    return t;
}

class CCvFitParamDlg : public vnk::ui::CTableDialog {
public:
    CCvFitParamDlg(const vnk::ui::DialogTable<CvFitParams>& table, CvFitParams& p, QWidget* parent)
        : CTableDialog(table, p, parent), m_p(p)
    {
    }

protected:
    void OnInitDialog() override
    {
        // With one possible skip the fixed text replaces label and list; a dimensionless fit
        // likewise shows two texts in place of the capacitance controls.
        const bool oneSkip = m_p.nSkipMax <= 1;
        Show(1482, oneSkip);
        Show(1478, !oneSkip);
        Show(1528, !oneSkip);
        const bool dimensionless = m_p.bDimensionless != 0;
        for (int id : {1689, 1690, 1593, 352}) Show(id, !dimensionless);
        for (int id : {1691, 1692}) Show(id, dimensionless);
        ArrangeLines();
        SpaceFitSettings();
        for (int j = 1; j <= kFitDialogLines; ++j) {
            if (j <= m_p.nReactions) ShowLine(j);
            else HideLine(j);
        }
    }

private:
    void Show(int id, bool on) { ShowSimDialogItem(*this, id, on); }

    std::vector<int> LineIds(int j) const
    {
        // The order is the column order used by ArrangeLines. HideLine relies on the list being
        // complete, since an id left out would stay visible on unused lines.
        return {LineText(j),      FirstCaption(j),     kFirstValue[j - 1], FixFirst(j),
                SecondCaption(j), kSecondValue[j - 1], FixSecond(j),       DeterminedText(j),
                AlphaCaption(j),  kAlphaValue[j - 1],  FixAlpha(j)};
    }

    // One row per line: its text, then caption, value and Fix box of each constant;
    // "Determined" takes the place of the second value.
    void ArrangeLines()
    {
        std::vector<SimDialogRow> rows;
        for (int j = 1; j <= kFitDialogLines; ++j) {
            SimDialogRow row;
            const std::vector<int> ids = LineIds(j);
            // Column equals position, except that the Determined text, at position 7, goes to
            // column 5, where the second value sits. ShowLine shows just one of the two, so they
            // can share the cell.
            for (size_t c = 0; c < ids.size(); ++c)
                row.emplace_back(ids[c], ids[c] == DeterminedText(j) ? 5 : int(c));
            rows.push_back(row);
        }
        ArrangeSimDialogRows(*this, GroupFor(m_p.nReactions), rows);
    }

    // The fit settings above the constants' box: their edits as wide as a number needs, not
    // the box's width, each clear of its label.
    void SpaceFitSettings()
    {
        QWidget* edit = Item(1463);
        for (QFormLayout* form : findChildren<QFormLayout*>()) {
            bool holds = false;
            // The form is found by searching for the row whose field contains the Error edit, so
            // other forms in the dialog keep their layout.
            for (int r = 0; r < form->rowCount() && !holds; ++r) {
                QLayoutItem* field = form->itemAt(r, QFormLayout::FieldRole);
                holds = field && field->widget() && edit && field->widget()->isAncestorOf(edit);
            }
            if (!holds) continue;
            form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
            form->setHorizontalSpacing(std::max(form->horizontalSpacing(), 8));
        }
    }

    void HideLine(int j)
    {
        for (int id : LineIds(j)) Show(id, false);
    }

    void ShowLine(int j)
    {
        char spaced[32];
        vnk::sim::SpacedLineText(m_p.acReactions[j], 7, spaced, sizeof spaced);
        SetItemText(LineText(j), spaced);
        Show(kFirstValue[j - 1], true);
        Show(FixFirst(j), true);
        // The text decides the meaning of the constants: an electron line has ko, Eo and alpha;
        // other lines have kf and kb, and their alpha controls are hidden.
        const bool electron = vnk::sim::IsElectronLineText(m_p.acReactions[j]);
        const bool determined = m_p.abDetermined[j] != 0;
        SetItemText(FirstCaption(j), electron ? "ko" : "kf");
        SetItemText(SecondCaption(j), electron ? "Eo" : "kb");
        Show(DeterminedText(j), determined);
        Show(SecondCaption(j), !determined);
        Show(kSecondValue[j - 1], !determined);
        Show(FixSecond(j), !determined);
        for (int id : {AlphaCaption(j), kAlphaValue[j - 1], FixAlpha(j)}) Show(id, electron);
    }

    CvFitParams& m_p;
};

} // namespace

int RunCvFitParamDialog(vnk::sim::CvFitParams& params, QWidget* parent)
{
    // The dialog edits a copy, so params changes only on OK. The table is declared before the
    // dialog and so outlives it.
    CvFitParams work = params;
    const vnk::ui::DialogTable<CvFitParams> table = Table783(work);
    CCvFitParamDlg dlg(table, work, parent);
    const int r = dlg.DoModal();
    if (r == vnk::ui::IDC_OK) params = work;
    return r;
}
