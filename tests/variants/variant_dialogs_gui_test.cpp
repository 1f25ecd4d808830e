// Every variant parameter dialog: its controls with their labels and lists, OK and Cancel, the
// join to the series classes that open it, and grabs for review.
#include "VariantHarness.h"

#include "platform/ui/DialogWidgets.h"
#include "series/SeriesCatalog.h"
#include "series/SeriesListTranslation.h"
#include "support/PromptRecorder.h"
#include "support/ScaleGaps.h"
#include "variants/ui/VariantLists.h"
#include "variants/ui/VariantRunner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

using namespace vnk::test;
using variants::Kind;

namespace {

std::string Labelled(QWidget& d, QWidget* field)
{
    for (QLabel* l : d.findChildren<QLabel*>())
        if (l->buddy() == field) return l->text().toStdString();
    return {};
}

TEST(VariantDialogs, TheNotationPlacesEveryItem)
{
    for (int id : variants::Ids()) {
        SCOPED_TRACE(id);
        EXPECT_EQ(variants::Find(id)->errors, std::vector<std::string>{});
    }
}

// Controls, labels, list lengths, Help; in-range values pass OK and come back in the members;
// Cancel after typing leaves the members as they were.
TEST(VariantDialogs, EveryDialogShowsItsControlsAndRoundTripsOnOk)
{
    PromptRecorder boxes;
    for (int id : variants::Ids()) {
        SCOPED_TRACE(id);
        const variants::Variant& v = *variants::Find(id);
        OpenVariant d(id);
        ASSERT_TRUE(d.dlg);
        EXPECT_EQ(Ctl(*d.dlg, 57670) != nullptr, v.table.hasHelp);
        for (const variants::Row& r : v.table.controls) {
            SCOPED_TRACE(r.id);
            QWidget* w = Ctl(*d.dlg, r.id);
            ASSERT_TRUE(w) << "no control";
            switch (r.kind) {
            case Kind::List: {
                auto* c = qobject_cast<QComboBox*>(w);
                ASSERT_TRUE(c);
                if (r.listChoices.empty()) {
                    EXPECT_EQ(c->count(), int(r.entries.size()));
                }
                EXPECT_EQ(Labelled(*d.dlg, w), r.label);
                break;
            }
            case Kind::Check:
                EXPECT_EQ(qobject_cast<QCheckBox*>(w)->text().toStdString(), r.label);
                break;
            case Kind::EditFloat:
            case Kind::EditInt:
                EXPECT_EQ(Labelled(*d.dlg, w), r.label);
                d.Type(r.id, InRange(r));
                break;
            default: break;
            }
        }
        // Cancel reads nothing.
        const SeriesDialogCall before = d.members;
        d.dlg->OnCancel();
        for (const DialogMember& m : before.members)
            EXPECT_EQ(d.members.Get(m.name), m.value) << m.name;

        ASSERT_TRUE(d.dlg->OnOK()) << (boxes.Texts().empty() ? "" : boxes.Texts().back());
        for (const variants::Row& r : v.table.controls)
            if (r.kind == Kind::EditFloat || r.kind == Kind::EditInt) {
                EXPECT_EQ(float(d.members.Get(v.memberOf.at(r.id))), float(InRange(r).toDouble()))
                    << r.id;
            }
    }
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{});
}

// Each call of a series class reaches members of its dialog; each dialog's openers are the
// series whose dispatch names it.
TEST(VariantDialogs, TheSeriesCallsResolveToTheirDialogsMembers)
{
    PromptRecorder boxes;
    std::map<int, std::set<int>> openers;
    std::set<int> built;
    for (const SeriesOpening& o : AllOpenings()) {
        built.insert(o.series);
        const variants::Variant* v = variants::Find(o.call.dialogId);
        if (!v) continue;
        SCOPED_TRACE("series " + std::to_string(o.series) + " dialog " +
                     std::to_string(o.call.dialogId));
        openers[o.call.dialogId].insert(o.series);
        std::vector<std::string> unresolved;
        variants::MembersFor(o.call, &unresolved);
        EXPECT_EQ(unresolved, std::vector<std::string>{});
        // A list member gets a whole position, a check box 0 or 1 (the opener's conversions).
        for (const DialogMember& m : o.call.members) {
            const std::string name = v->Resolve(m.name);
            for (const auto& [ctl, member] : v->memberOf) {
                if (member != name) continue;
                const variants::Row* row = v->table.Find(ctl);
                if (row && (row->kind == Kind::List || row->kind == Kind::Radio ||
                            row->kind == Kind::Check)) {
                    EXPECT_EQ(m.value, std::trunc(m.value)) << m.name;
                }
            }
        }
    }
    // Second dialogs that a series picks on a condition of its own (its model) are named by
    // its dispatch all the same.
    for (int s : built)
        for (const DialogCase& c : SeriesByNumber(s).cases)
            if (c.dialog2 && c.picksSecond && variants::Find(c.dialog2))
                openers[c.dialog2].insert(s);
    for (int id : variants::Ids()) {
        const variants::Variant& v = *variants::Find(id);
        std::set<int> expected;
        for (int s : v.openedBy)
            if (built.count(s)) expected.insert(s);
        EXPECT_EQ(openers[id], expected) << "dialog " << id;
    }
}

TEST(VariantDialogs, GrabsOfEveryDialog)
{
    const QString dir = QStringLiteral(VNK_TEST_OUTPUT_DIR "/variants");
    QDir().mkpath(dir);
    for (int id : variants::Ids()) {
        OpenVariant d(id);
        d.dlg->adjustSize();
        EXPECT_TRUE(d.dlg->grab().save(QStringLiteral("%1/dialog_%2.png").arg(dir).arg(id)));
    }
}

} // namespace

// For each (series, technique, dialog), each entry of a sensitivity list stands for the value the
// class reads back: entry j is scale position j, or, where the series carries the index by value,
// the class position of the nearest value; and each value of the scale has its entry.
TEST(VariantDialogs, SensitivityListsMatchTheScalesIndexByIndex)
{
    variants::InstallVariantRunner();
    std::set<std::string> mismatches, gaps;
    for (const SeriesOpening& o : AllOpenings()) {
        const variants::Variant* v = variants::Find(o.call.dialogId);
        if (!v) continue;
        const SeriesDialogCall members = variants::MembersFor(o.call);
        const SeriesDescriptor& s = SeriesByNumber(o.series);
        const int32_t selector = int32_t(members.Get("m_nSensScale"));
        for (const variants::Row& row : v->table.controls) {
            if (row.kind != Kind::List || !v->memberOf.count(row.id)) continue;
            const std::string member = v->memberOf.at(row.id);
            if (member != "m_nSensIndex" && member != "m_nSensIndex2") continue;
            bool opened = false;
            for (const DialogMember& m : o.call.members)
                opened = opened || v->Resolve(m.name) == member;
            if (!opened) continue;
            const SensScale& scale = member == "m_nSensIndex" ? s.scale1 : s.scale2;
            const auto* carried = listxlat::Mismatch(o.call.dialogId, member, selector, scale);
            if (!carried) carried = listxlat::ShownMismatch(o.call, member, scale);
            const std::vector<std::string> entries = variants::EntriesFor(row, members);
            std::vector<double> values;
            for (const std::string& e : entries)
                values.push_back(variants::EntryValue(e).value_or(NAN));
            if (LeavesOutAScaleValue(values, scale))
                gaps.insert(std::to_string(o.call.dialogId) + " " + member + " series " +
                            std::to_string(o.series));
            for (std::size_t j = 0; j < entries.size(); ++j) {
                const auto value = variants::EntryValue(entries[j]);
                if (!value) continue;
                int32_t c = int32_t(j);
                if (carried) c = listxlat::FromDialog(int32_t(j), scale, *carried);
                const bool same =
                    scale.Holds(c) &&
                    std::fabs(std::log(double(scale.values[size_t(c)]) / *value)) < 1e-6;
                // Carried by value, an entry the scale lacks comes back as its nearest position.
                bool nearest = carried && scale.Holds(c);
                for (std::size_t k = 0; nearest && k < scale.values.size(); ++k)
                    nearest = std::fabs(std::log(double(scale.values[k]) / *value)) >=
                              std::fabs(std::log(double(scale.values[size_t(c)]) / *value)) - 1e-9;
                if (!same && !nearest) {
                    mismatches.insert(std::to_string(o.call.dialogId) + " " + member + " series " +
                                      std::to_string(o.series));
                    break;
                }
            }
        }
    }
    EXPECT_EQ(mismatches, std::set<std::string>{});
    // Every value of the opener's scale has an entry, but where the dialog's list is given
    // otherwise: the sweep-step dialog's decades from 0.1, and the sampling scheme's own
    // thirteen decades from 1 A/V under series 05's 0.2 A/V.
    std::set<std::string> given = {"728 m_nSensIndex series 5"};
    for (int series : {4, 10, 11, 14, 15, 16, 20})
        given.insert("343 m_nSensIndex series " + std::to_string(series));
    EXPECT_EQ(gaps, given);
    seriesdlg::SetRunner(nullptr);
}

// Each member a control reads back on OK is one that a series class opening the dialog hands it
// (and takes back), unless it is on the reviewed list below; and no two members of one call land
// on the same member of the dialog.
TEST(VariantDialogs, EveryControlBoundMemberIsExchanged)
{
    std::map<int, std::set<std::string>> exchanged;
    std::set<std::string> twice;
    for (const SeriesOpening& o : AllOpenings()) {
        const variants::Variant* v = variants::Find(o.call.dialogId);
        if (!v) continue;
        std::map<std::string, std::string> from;
        for (const DialogMember& m : o.call.members) {
            const std::string member = v->Resolve(m.name);
            exchanged[o.call.dialogId].insert(member);
            const auto [it, fresh] = from.emplace(member, m.name);
            if (!fresh && it->second != m.name)
                twice.insert(std::to_string(o.call.dialogId) + " " + it->second + " and " + m.name);
        }
    }
    EXPECT_EQ(twice, std::set<std::string>{});
    // The series 13 class neither sets nor reads the measurement mode of 671.
    const std::set<std::string> reviewed = {"671 m_nImpMode"};
    std::set<std::string> left;
    for (const auto& [id, names] : exchanged) {
        const variants::Variant& v = *variants::Find(id);
        for (const variants::Row& r : v.table.controls) {
            const auto bound = v.memberOf.find(r.id);
            if (!r.member.set || bound == v.memberOf.end()) continue;
            // The electrode 2 mode is shown from its three flags and goes back through them.
            if (bound->second == "m_nE2Mode") continue;
            if (!names.count(bound->second)) left.insert(std::to_string(id) + " " + bound->second);
        }
    }
    EXPECT_EQ(left, reviewed);
}
