// The dialogs shown from the member tables (sweep, staircase, Tafel, pulse, square wave,
// steps, sweep-step, stripping, probe, the techniques without a live editor): their bounds,
// the lists their selectors choose, the handlers the tables imply; and an edit of a series
// through the real widgets.
#include "VariantHarness.h"

#include "document/TechniqueId.h"
#include "series/SeriesCatalog.h"
#include "series/SeriesDialogMembers.h"
#include "support/PromptRecorder.h"
#include "variants/ui/VariantRunner.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vnk::test;

namespace {

TEST(TableVariants, EveryTabledDialogIsShownOnTheFrame)
{
    for (const VariantDialog& d : variantdlg::Dialogs()) {
        SCOPED_TRACE(d.id);
        const variants::Variant* v = variants::Find(d.id);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->table.caption, d.caption);
        EXPECT_EQ(v->table.hasHelp, d.help);
        // Every member with a control has its row, in the table's exchange order.
        std::vector<int> tabled, shown;
        for (const VariantMember& m : d.members)
            if (m.kind != MemberKind::Plain) tabled.push_back(m.control);
        for (const variants::Row& r : v->table.controls)
            if (r.member.set) shown.push_back(r.id);
        EXPECT_EQ(shown, tabled);
    }
}

TEST(TableVariants, BoundsDifferByDialog)
{
    ExpectBounds({
        {524, 137, "0.000001", ""},
        {524, 137, "20000", ""},
        {524, 137, "20001", "Please enter a number between 1e-06 and 20000."},
        {746, 138, "0.0005", "Please enter a number between 0.001 and 0.064."},
        {524, 138, "0.0005", ""},
        {426, 134, "3.276", ""},
        {317, 134, "3.276", "Please enter a number between -3.275 and 3.275."},
        {318, 134, "3.275", ""},
        {858, 137, "0.005", ""},
        {858, 137, "0.006", "Please enter a number between 1e-06 and 0.005."},
        {692, 128, "10001", "Please enter an integer between 1 and 10000."},
        {692, 128, "1.5", "Please enter an integer."},
        {303, 1006, "3.3", "Please enter a number between -3.276 and 3.276."},
        {303, 1006, "3.276", ""},
        {550, 1006, "9", ""},
        {298, 1010, "1000000", ""},
        {298, 1011, "1000000", "Please enter a number between -50000 and 50000."},
        {551, 139, "0", ""},
        {550, 139, "0", "Please enter a number between 1 and 100000."},
        {343, 351, "51", "Please enter a number between 0.0001 and 50."},
    });
}

TEST(TableVariants, SelectorsChooseTheLists)
{
    struct Case {
        int dialog;
        double selector;
        int entries;
        const char* first;
    };
    // clang-format off
    const Case cases[] = {
        {342, 0, 34, "1.e-001"}, {342, 4, 34, "2.e-001"}, {212, 1, 12, "1.e-001"}, {212, 2, 34, "1.e-001"},
        {212, 3, 0, ""},         {361, 1, 12, "1.e-001"}, {343, 0, 12, "1.e-001"}, {343, 1, 12, "2.e-001"},
        {858, 0, 11, "1.0e+1"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dialog) + " selector " + std::to_string(int(c.selector)));
        OpenVariant d(c.dialog, {{"m_nSensScale", c.selector}, {"m_nSensIndex", 0}});
        auto* list = Ctl<QComboBox>(*d.dlg, 321);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->count(), c.entries);
        EXPECT_EQ(list->currentText().toStdString(), c.first);
    }
}

TEST(TableVariants, HandlersFollowTheTables)
{
    // Electrode 2's Scan box, also in the twin that had no handler of its own.
    for (int id : {609, 483}) {
        SCOPED_TRACE(id);
        OpenVariant d(id, {{"m_bE2Scan", 1}});
        EXPECT_FALSE(d.Enabled(522));
        d.Click(538);
        EXPECT_TRUE(d.Enabled(522));
        d.FillEdits();
        ASSERT_TRUE(d.dlg->OnOK());
        EXPECT_EQ(d.members.Get("m_bE2Scan"), 0);
    }
    // The mode group opened with no flag: "Off", both edits disabled; "Constant E" sets its flags.
    {
        OpenVariant d(524);
        EXPECT_TRUE(Ctl<QAbstractButton>(*d.dlg, 201)->isChecked());
        EXPECT_FALSE(d.Enabled(522));
        EXPECT_FALSE(d.Enabled(1257));
        d.Click(202);
        EXPECT_TRUE(d.Enabled(522));
        d.FillEdits();
        ASSERT_TRUE(d.dlg->OnOK());
        EXPECT_EQ(d.members.Get("m_bE2On"), 1);
        EXPECT_EQ(d.members.Get("m_bE2Scan"), 0);
        EXPECT_EQ(d.members.Get("m_nE2Mode"), 1);
    }
    // Eight electrodes with the gain block: only electrodes 2 to 4 have potential edits.
    {
        OpenVariant d(847, {{"m_bE3Scan", 1}});
        EXPECT_FALSE(d.Enabled(535));
        d.Click(1200);
        EXPECT_TRUE(d.Enabled(535));
        EXPECT_FALSE(Ctl(*d.dlg, 523));
    }
    // Radio groups kept in plain members: shown on opening, set by their buttons.
    {
        OpenVariant d(327, {{"m_nScanDirection", 2}});
        EXPECT_TRUE(Ctl<QAbstractButton>(*d.dlg, 203)->isChecked());
        d.Click(202);
        d.FillEdits();
        ASSERT_TRUE(d.dlg->OnOK());
        EXPECT_EQ(d.members.Get("m_nScanDirection"), 1);
    }
    {
        OpenVariant d(551, {{"m_nProbeMode", -1}});
        for (int id : {1106, 1107, 1108})
            EXPECT_FALSE(Ctl<QAbstractButton>(*d.dlg, id)->isChecked());
        d.FillEdits();
        ASSERT_TRUE(d.dlg->OnOK());
        EXPECT_EQ(d.members.Get("m_nProbeMode"), -1);
    }
}

// "Create New Pattern" sets its flag and takes the OK path: a bad distance keeps it open.
TEST(TableVariants, CreateNewPatternAcceptsOnlyValidValues)
{
    PromptRecorder boxes;
    OpenVariant d(553);
    d.FillEdits();
    d.Type(1010, "60000");
    d.Click(1335);
    EXPECT_EQ(d.members.Get("m_bCreateNewPattern"), 1);
    EXPECT_EQ(d.dlg->result(), 0);
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{"Please enter a number between -50000 and 50000."});
    d.Type(1010, "100");
    d.Click(1335);
    EXPECT_EQ(d.dlg->result(), 1);
    EXPECT_EQ(d.members.Get("m_fXDistance"), 100);
}

// Series 20's linear sweep through the real dialog: "Constant E" and OK reach the class.
TEST(TableVariants, SeriesLsvEditThroughTheDialog)
{
    variants::InstallVariantRunner();
    PromptRecorder boxes;
    CTechParamsSeries20 p;
    p.m_nTechnique = TECH_LSV;
    p.m_bElectrode2 = 1;
    int shown = 0;
    OnNextModal([&](vnk::ui::CTableDialog& d) {
        shown = d.TemplateId();
        Ctl<QAbstractButton>(d, 202)->click();
        Ctl<QLineEdit>(d, 522)->setText("0.25");
        Ctl<QPushButton>(d, 1)->click();
    });
    EXPECT_EQ(p.EditParameters(), 1);
    EXPECT_EQ(shown, 524);
    EXPECT_EQ(p.m_bE2On, 1);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{});
    seriesdlg::SetRunner(nullptr);
}

} // namespace
