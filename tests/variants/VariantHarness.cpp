/*
 * Drives table dialogs without a user. OpenVariant builds a dialog directly on its members, and
 * ExpectBounds uses it to try OK with one chosen value among valid ones. OnNextModal reaches a
 * dialog opened by other code from inside its modal loop. AllOpenings swaps in a runner that
 * records and cancels, then lets the series classes ask for their dialogs.
 */
#include "VariantHarness.h"

#include "series/SeriesCatalog.h"
#include "support/PromptRecorder.h"
#include "variants/ui/VariantRunner.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace vnk::test {

// An id that Find does not know leaves dlg null. The dialog works on this object's `members`,
// where tests read back what it changed.
OpenVariant::OpenVariant(int id, const std::vector<DialogMember>& set)
{
    SeriesDialogCall call;
    call.dialogId = id;
    call.members = set;
    members = variants::MembersFor(call);
    const variants::Variant* v = variants::Find(id);
    if (!v) return;
    dlg = std::make_unique<vnk::ui::CTableDialog>(v->table, members);
    dlg->InitDialog();
}

void OpenVariant::Type(int id, const QString& text)
{
    if (auto* e = Ctl<QLineEdit>(*dlg, id)) e->setText(text);
}

bool OpenVariant::Enabled(int id)
{
    QWidget* w = Ctl(*dlg, id);
    return w && w->isEnabled();
}

void OpenVariant::Click(int id)
{
    if (auto* b = Ctl<QAbstractButton>(*dlg, id)) b->click();
}

void OpenVariant::FillEdits()
{
    // Requires a dialog that was built: Find has to know the id here.
    for (const variants::Row& r : variants::Find(members.dialogId)->table.controls)
        if (r.kind == variants::Kind::EditFloat || r.kind == variants::Kind::EditInt)
            Type(r.id, InRange(r));
}

void ExpectBounds(const std::vector<BoundCase>& cases)
{
    for (const BoundCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.dialog) + " " + c.text);
        PromptRecorder boxes;
        OpenVariant d(c.dialog);
        ASSERT_TRUE(d.dlg);
        // The other edits are made valid first, so that a refusal comes from the value typed next.
        d.FillEdits();
        d.Type(c.control, c.text);
        EXPECT_EQ(d.dlg->OnOK(), *c.refusal == 0);
        if (*c.refusal) {
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{c.refusal});
        }
    }
}

void OnNextModal(std::function<void(vnk::ui::CTableDialog&)> inside)
{
    // The timer fires once an event loop runs, which is the modal loop of the dialog opened next,
    // so this has to be called before opening it.
    QTimer::singleShot(0, [inside] {
        auto* d = qobject_cast<vnk::ui::CTableDialog*>(QApplication::activeModalWidget());
        if (!d) {
            ADD_FAILURE() << "no dialog";
            return;
        }
        inside(*d);
        // `inside` may have closed the dialog already. Cancelling one left open ends its modal
        // loop, which would otherwise keep the test waiting.
        if (QApplication::activeModalWidget() == d) d->OnCancel();
    });
}

QString InRange(const variants::Row& row)
{
    // A range of -10 to 10 gives "0", one of 0.2 to 50 gives "0.2".
    const double v = row.lo <= 0 && row.hi >= 0 ? 0.0 : row.lo;
    return QString::number(v, 'g', 9);
}

namespace {

class Recorder : public SeriesDialogRunner {
public:
    std::vector<SeriesDialogCall> calls;
    int DoModal(SeriesDialogCall& call) override
    {
        calls.push_back(call);
        return 2; // Cancel: the record stays as it was
    }
};

template <class S> void Open(int series, std::vector<SeriesOpening>& out)
{
    Recorder rec;
    SeriesDialogRunner* old = seriesdlg::SetRunner(&rec);
    std::set<int> seen;
    for (int t = 0; t < 44; ++t)
        for (int second = 0; second < 2; ++second) {
            S p;
            p.m_nTechnique = t;
            p.m_bElectrode2 = second;
            rec.calls.clear();
            p.EditParameters();
            // The key is unique because t stays below 100: dialog 794 with technique 5 gives
            // 79405. A dialog that both electrode forms open is listed once.
            for (const SeriesDialogCall& c : rec.calls)
                if (seen.insert(c.dialogId * 100 + t).second) out.push_back({series, t, c});
        }
    seriesdlg::SetRunner(old);
}

} // namespace

std::vector<SeriesOpening> AllOpenings()
{
    std::vector<SeriesOpening> out;
// The number goes through its text because a literal such as 08 would be an invalid octal one.
#define VNK_OPEN(nn) Open<CTechParamsSeries##nn>(std::stoi(#nn, nullptr, 10), out);
    VNK_SERIES_LIST(VNK_OPEN)
#undef VNK_OPEN
    return out;
}

const SeriesDescriptor& SeriesByNumber(int series)
{
#define VNK_SERIES_CASE(nn)                                                                        \
    if (series == std::stoi(#nn, nullptr, 10)) return Series##nn();
    VNK_SERIES_LIST(VNK_SERIES_CASE)
#undef VNK_SERIES_CASE
    return Series01();
}

} // namespace vnk::test
