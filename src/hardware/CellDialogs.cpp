// The small cell-tool dialogs of the Control menu as tables: Open Circuit Potential
// Measurement, Preconditioning before Run, Rotating Disk Electrode Control and Other
// Controls, with the panel forms of the other instrument configurations; and the
// installation of every cell-tool dialog behind the document's CCellDialogs.
#include "hardware/CellDialogs.h"

#include "hardware/CCellControlDlg.h"
#include "hardware/CFilterSelectionDlg521.h"
#include "hardware/CHwTestResultsDlg.h"
#include "hardware/CIRCompDlg.h"
#include "platform/ui/CTableDialog.h"
#include "platform/ui/DialogBuilder.h"

#include <QLineEdit>
#include <QPushButton>

#include <cstdio>

namespace celldlg {
namespace {

using P = SPrecondValues;
using RP = vnk::ui::Control<P>;

std::vector<RP> PrecondRows(double eLimit, bool stirPurge)
{
    using vnk::ui::Elem;
    auto e = [eLimit](int id, const char* label, std::size_t i, const char* group) {
        return RP::Float(id, label, Elem(&P::e, i), -eLimit, eLimit).Unit("V").In(group);
    };
    auto t = [](int id, const char* label, std::size_t i, const char* group) {
        return RP::Float(id, label, Elem(&P::t, i), 0, 6400).Unit("s").In(group);
    };
    std::vector<RP> rows = {
        RP::Check(450, "&Enable Preconditioning", &P::enable),
        e(485, "&Potential (V)", 0, "First step"),
        t(487, "&Time (s)", 0, "First step"),
        e(486, "P&otential (V)", 1, "Second step"),
        t(351, "T&ime (s)", 1, "Second step"),
        e(488, "Pote&ntial (V)", 2, "Third step"),
        t(352, "Ti&me (s)", 2, "Third step"),
        RP::Check(452, "Electrode 2", &P::electrode2),
    };
    // Without these rows, stir and purge keep the values they came with, since the dialog works on
    // a copy of the whole struct.
    if (stirPurge) {
        rows.push_back(RP::Check(453, "Stir On", &P::stir));
        rows.push_back(RP::Check(454, "Purge On", &P::purge));
    }
    return rows;
}

const vnk::ui::DialogTable<P> kPrecondDlg224{224, "Preconditioning before Run",
                                             PrecondRows(10, true)};
const vnk::ui::DialogTable<P> kPrecondDlg819{819, "Preconditioning before Run",
                                             PrecondRows(2.4, false)};

using D = SRdeValues;
using RD = vnk::ui::Control<D>;
// clang-format off
const vnk::ui::DialogTable<D> kRdeDlg227{227, "Rotating Disk Electrode Control", {
    RD::Check(450, "Rotate during &Deposition Time", &D::duringDeposition),
    RD::Float(451, "Rotation &Speed (rpm)", &D::rate, 0, 10000).Unit("rpm"),
    RD::Check(452, "Rotate during &Quiet Time", &D::duringQuiet),
    RD::Check(453, "Rotate during &Run", &D::duringRun),
    RD::Check(454, "Rotate &between Run", &D::betweenRuns),
}};
// clang-format on

using O = SOtherValues;
using RO = vnk::ui::Control<O>;
// These helpers return a new row at each call, so the three tables below hold their own copies
// with the same ids and labels.
RO FanDuringRun()
{
    return RO::Check(450, "Fan On during Run", &O::fanDuringRun).In("Fan Control ");
}
RO FanBetweenRuns()
{
    return RO::Check(452, "Fan On between Runs", &O::fanBetweenRuns).In("Fan Control ");
}
RO StaticProtection()
{
    return RO::Radio(201, "", &O::staticProtection, {"Off at High Sensitivity", "On All Times"})
        .In("WE Static Discharge Protection ");
}
const vnk::ui::DialogTable<O> kOtherDlg739{
    739, "Other Controls", {FanDuringRun(), FanBetweenRuns(), StaticProtection()}};
const vnk::ui::DialogTable<O> kOtherDlg854{854, "Other Control", {StaticProtection()}};
const vnk::ui::DialogTable<O> kOtherDlg779{
    779, "Other Control", {FanDuringRun(), FanBetweenRuns()}};

// The potential is shown as ready-made text, not as a number to edit.
struct SOcpText {
    std::string text;
};
using RT = vnk::ui::Control<SOcpText>;
const vnk::ui::DialogTable<SOcpText> kOcpDlg229{
    229,
    "Open Circuit Potential Measurement",
    {
        RT::Text(359, "Open Circuit Potential (V)", &SOcpText::text),
    },
    false};

// Runs a table dialog on a copy of the values; OK copies the edited values back.
template <class M>
int RunOnCopy(const vnk::ui::DialogTable<M>& table, M& values,
              const std::function<void(vnk::ui::CTableDialog&)>& init = {})
{
    // The dialog edits only the copy, so any ending other than OK leaves the caller's values
    // untouched. init runs after InitDialog and before the dialog is shown, which makes it the
    // place to adjust single controls.
    M work = values;
    vnk::ui::CTableDialog dlg(table, work);
    dlg.InitDialog();
    if (init) init(dlg);
    const int result = dlg.DoModal();
    if (result == vnk::ui::IDC_OK) values = work;
    return result;
}

// Holds no data of its own. Each method works on the caller's values and returns what DoModal
// returned, so the caller can tell OK from Cancel.
class CQtCellDialogs : public CCellDialogs {
public:
    int RunOcp(SOcpValues& v) override
    {
        char buf[64];
        // Five decimals: 0.1234567 is shown as "0.12346".
        std::snprintf(buf, sizeof buf, "%.5f", double(v.potential));
        SOcpText text{buf};
        // On OK only the local text is copied back; v.potential is not changed by this dialog.
        return RunOnCopy(kOcpDlg229, text, [](vnk::ui::CTableDialog& dlg) {
            if (auto* e = qobject_cast<QLineEdit*>(dlg.Item(359))) e->setReadOnly(true);
            // The measurement dialog has only its OK button.
            if (auto* cancel =
                    dlg.findChild<QPushButton*>(vnk::ui::ControlName(vnk::ui::IDC_CANCEL)))
                cancel->hide();
        });
    }
    int RunPreconditioning(SPrecondValues& v) override
    {
        return RunPreconditioningDialog(kPrecondDlg224, v);
    }
    int RunRde(SRdeValues& v) override { return RunOnCopy(kRdeDlg227, v); }
    int RunOtherControls(SOtherValues& v) override { return RunOnCopy(kOtherDlg739, v); }
    int RunCellControl(SCellControlValues& v) override { return RunWork<CCellControlDlg131>(v); }
    int RunFilterSelection(SFilterValues& v) override { return RunWork<CFilterSelectionDlg521>(v); }
    int RunIrCompensation(SIrCompValues& v) override { return RunWork<CIRCompDlg>(v); }

private:
    // A dialog class of its own on a copy of the values; OK copies them back.
    template <class Dlg, class V> static int RunWork(V& values)
    {
        // The dialog gets a reference to the copy and may write to it before OK, as CIRCompDlg
        // does with each click and with its test results. Cancel drops all of that, a finished
        // test included. The copy is declared before the dialog so that it outlives it.
        V work = values;
        Dlg dlg(work);
        const int result = dlg.DoModal();
        if (result == vnk::ui::IDC_OK) values = work;
        return result;
    }
};

} // namespace

int RunPreconditioningDialog(const vnk::ui::DialogTable<SPrecondValues>& table, SPrecondValues& v)
{
    // "Electrode 2" is open only where the configuration allows it.
    return RunOnCopy(table, v, [&v](vnk::ui::CTableDialog& dlg) {
        // v is captured by reference, which is fine because the lambda runs before RunOnCopy
        // returns. The check allows for a table without this row.
        if (QWidget* box = dlg.Item(452)) box->setEnabled(v.electrode2Allowed != 0);
    });
}

const vnk::ui::DialogTable<SPrecondValues>& PreconditioningTable(int templateId)
{
    // Any id other than 819 gives the 224 form, so an unknown id is not reported.
    return templateId == 819 ? kPrecondDlg819 : kPrecondDlg224;
}

const vnk::ui::DialogTable<SOtherValues>& OtherControlsTable(int templateId)
{
    // 854 and 779 have their own tables, and any other id falls back to 739.
    return templateId == 854 ? kOtherDlg854 : templateId == 779 ? kOtherDlg779 : kOtherDlg739;
}

} // namespace celldlg

void InstallCellDialogs()
{
    // Install receives a pointer, so the object is static and lives until the program ends. A
    // second call installs the same object again.
    static celldlg::CQtCellDialogs dialogs;
    CCellDialogs::Install(&dialogs);
    InstallHwTestResultsWindow();
}
