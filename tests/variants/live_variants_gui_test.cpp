// The dialogs the series classes share with the live editor: every dialog a series opens is on
// the frame, a shared dialog shows the live editor's controls and enables as it does, Help is
// there where the dialog has it; and one series edit per dialog family through the real widgets.
#include "VariantHarness.h"

#include "params/ui/ParamDialogRegistry.h"
#include "series/CTechParamsSeries.h"
#include "support/PromptRecorder.h"
#include "variants/ui/LiveVariants.h"
#include "variants/ui/VariantRunner.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <set>

using namespace vnk::test;

namespace {

TEST(LiveVariants, EveryDialogASeriesOpensIsOnTheFrame)
{
    std::set<int> missing;
    for (const SeriesOpening& o : AllOpenings())
        if (!variants::Find(o.call.dialogId)) missing.insert(o.call.dialogId);
    EXPECT_EQ(missing, std::set<int>{});
}

// A template the live editor has a table for is the same dialog on the frame: its controls in
// exchange order with their kinds, labels, ranges, lists and groups, and its Help button.
TEST(LiveVariants, ASharedTemplateShowsTheLiveEditorsControls)
{
    const std::vector<int> shared = variants::LiveVariantIds();
    for (int id : shared) {
        const paramrows::Table* live = paramdlg::FindTable(id);
        ASSERT_TRUE(live);
        SCOPED_TRACE(id);
        const variants::Variant& v = *variants::Find(id);
        EXPECT_EQ(v.table.caption, live->caption);
        EXPECT_EQ(v.table.hasHelp, live->hasHelp);
        ASSERT_EQ(v.table.controls.size(), live->controls.size());
        for (std::size_t i = 0; i < live->controls.size(); ++i) {
            const auto& a = v.table.controls[i];
            const auto& b = live->controls[i];
            SCOPED_TRACE(b.id);
            EXPECT_EQ(a.id, b.id);
            EXPECT_EQ(a.kind, b.kind);
            EXPECT_EQ(a.label, b.label);
            EXPECT_EQ(a.entries, b.entries);
            EXPECT_EQ(a.group, b.group);
            EXPECT_EQ(a.lo, b.lo);
            EXPECT_EQ(a.hi, b.hi);
            EXPECT_EQ(a.enableIf, b.enableIf);
        }
    }
    EXPECT_FALSE(shared.empty());
}

} // namespace

namespace {

// One edit per family through the real widgets: the series class that opens the dialog first
// shows it, a value typed into one edit and OK reach the class; Cancel leaves it as it was.
TEST(LiveVariants, OneSeriesEditPerFamilyReachesTheClass)
{
    variants::InstallVariantRunner();
    struct Case {
        int dialog, control;
        const char* text;
        SeriesField field;
        int element;
        double expected;
    };
    // clang-format off
    const Case cases[] = {
        {683, 139, "2", F_m_fQuietTime, 0, 2},  {684, 139, "2", F_m_fQuietTime, 0, 2},
        {681, 139, "2", F_m_fQuietTime, 0, 2},  {723, 139, "2", F_m_fQuietTime, 0, 2},
        {689, 139, "2", F_m_fQuietTime, 0, 2},  {452, 139, "2", F_m_fQuietTime, 0, 2},
        {727, 504, "2", F_m_fPreelecTime, 0, 2},  {777, 1550, "2", F_m_fStepTime, 2, 2},
        {632, 139, "2", F_m_fQuietTime, 0, 2},  {651, 139, "2", F_m_fQuietTime, 0, 2},
        {667, 139, "2", F_m_fQuietTime, 0, 2},
    };
    // clang-format on
    const std::vector<SeriesOpening> openings = AllOpenings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        const SeriesOpening* o = nullptr;
        for (const SeriesOpening& x : openings)
            if (x.call.dialogId == c.dialog && !o) o = &x;
        ASSERT_TRUE(o) << "no series opens it";
        const SeriesDescriptor& s = SeriesByNumber(o->series);
        const DialogCase* dc = s.Find(o->technique);
        ASSERT_TRUE(dc);
        for (bool ok : {false, true}) {
            PromptRecorder boxes;
            CTechParamsSeries p(s);
            p.m_nTechnique = o->technique;
            p.m_bElectrode2 = dc->dialog != c.dialog;
            const double before = seriesfield::Get(p, c.field, c.element);
            int shown = 0;
            OnNextModal([&](vnk::ui::CTableDialog& d) {
                shown = d.TemplateId();
                for (const variants::Row& r : variants::Find(c.dialog)->table.controls)
                    if (r.kind == variants::Kind::EditFloat || r.kind == variants::Kind::EditInt)
                        Ctl<QLineEdit>(d, r.id)->setText(InRange(r));
                auto* edit = Ctl<QLineEdit>(d, c.control);
                if (!edit) {
                    ADD_FAILURE() << "no edit " << c.control;
                    return;
                }
                edit->setText(c.text);
                Ctl<QPushButton>(d, ok ? 1 : 2)->click();
            });
            EXPECT_EQ(p.EditParameters(), ok ? 1 : 0)
                << (boxes.Texts().empty() ? "" : boxes.Texts().front());
            EXPECT_EQ(shown, c.dialog);
            EXPECT_EQ(seriesfield::Get(p, c.field, c.element), ok ? c.expected : before);
        }
    }
    seriesdlg::SetRunner(nullptr);
}

// The live tables' enable rules on the frame: electrode 2's "Scan" disables its potential, an
// "Open Circuit" box the potential it replaces; both boxes still go back on OK.
TEST(LiveVariants, TheSharedDialogsEnableAsTheLiveOnes)
{
    struct Case {
        int dialog, box, edit;
        const char* member;
    };
    for (const Case& c :
         {Case{658, 538, 522, "m_bE2Scan"}, Case{639, 450, 531, "m_bOpenCircuit"}}) {
        SCOPED_TRACE(c.dialog);
        OpenVariant d(c.dialog);
        ASSERT_TRUE(d.dlg);
        EXPECT_TRUE(d.Enabled(c.edit));
        d.Click(c.box);
        EXPECT_FALSE(d.Enabled(c.edit));
        d.FillEdits();
        ASSERT_TRUE(d.dlg->OnOK());
        EXPECT_EQ(d.members.Get(c.member), 1);
    }
}

// Help beside OK and Cancel wherever the dialog has it: not in the sonication dialog.
TEST(LiveVariants, HelpIsThereWhereTheDialogHasIt)
{
    for (const auto& [id, help] :
         std::vector<std::pair<int, bool>>{{666, false}, {632, true}, {651, true}, {343, true}}) {
        SCOPED_TRACE(id);
        OpenVariant d(id);
        ASSERT_TRUE(d.dlg);
        EXPECT_EQ(Ctl(*d.dlg, 57670) != nullptr, help);
    }
}

} // namespace
