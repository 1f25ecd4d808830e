// The impedance variants: the automatic flag kept from the band indexes, the "Manual"
// sub-dialogs, the FT mode flag, the bounds of the band table and the single-frequency lists.
#include "VariantHarness.h"

#include "document/TechniqueId.h"
#include "series/SeriesCatalog.h"
#include "support/PromptRecorder.h"
#include "variants/ui/VariantRunner.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace vnk::test;

namespace {

// The id must name a button of the open dialog, because the result of the lookup is dereferenced
// at once.
bool Checked(OpenVariant& d, int id) { return Ctl<QAbstractButton>(*d.dlg, id)->isChecked(); }

// Builds the members m_nBandSensIndex0 to count - 1, all at value except band manualAt, which gets
// 3. The default -1 matches no band, so all stay equal. Bands(10, 0, 4) gives nine zeros and a 3
// in m_nBandSensIndex4.
std::vector<DialogMember> Bands(int count, double value, int manualAt = -1)
{
    std::vector<DialogMember> m;
    for (int k = 0; k < count; ++k)
        m.push_back({"m_nBandSensIndex" + std::to_string(k), k == manualAt ? 3.0 : value});
    return m;
}

// No m_bAutoSens is handed in, so what box 508 shows on opening has to come from the indexes
// alone: set when all are 0, cleared when one of them is not.
TEST(ImpedanceVariants, AutomaticFollowsTheBandIndexes)
{
    {
        OpenVariant d(664, Bands(10, 0));
        EXPECT_TRUE(Checked(d, 508));
    }
    {
        OpenVariant d(664, Bands(10, 0, 4));
        EXPECT_FALSE(Checked(d, 508));
        // A click on the cleared box sets every band automatic.
        d.Click(508);
        EXPECT_TRUE(Checked(d, 508));
        EXPECT_EQ(d.members.Get("m_nBandSensIndex4"), 0);
    }
    {
        // A click on the set box leaves it set.
        OpenVariant d(671, Bands(11, 0));
        d.Click(508);
        EXPECT_TRUE(Checked(d, 508));
        EXPECT_EQ(d.members.Get("m_bAutoSens"), 1);
    }
}

TEST(ImpedanceVariants, ManualOpensTheSubDialogAndKeepsItsAnswer)
{
    struct Case {
        int dialog, sub, bands;
    };
    for (const Case c : {Case{664, 665, 10}, Case{525, 157, 10}, Case{671, 674, 11}}) {
        SCOPED_TRACE(c.dialog);
        // "Automatic" in the sub-dialog, then OK: the parent's box is set.
        {
            // Starting from 2 in every band keeps the box cleared, so that "Automatic" has
            // something to change.
            OpenVariant d(c.dialog, Bands(c.bands, 2));
            EXPECT_FALSE(Checked(d, 508));
            int shown = 0;
            // The handler has to be in place before button 507 is clicked, since the sub-dialog is
            // run and answered within that click. If none opens, shown stays 0 and the template
            // check fails.
            OnNextModal([&](vnk::ui::CTableDialog& s) {
                shown = s.TemplateId();
                Ctl<QPushButton>(s, 519)->click();
                EXPECT_EQ(Ctl<QComboBox>(s, 509)->currentText(), "Automatic");
                Ctl<QPushButton>(s, 1)->click();
            });
            d.Click(507);
            EXPECT_EQ(shown, c.sub);
            EXPECT_TRUE(Checked(d, 508));
            EXPECT_EQ(d.members.Get("m_nBandSensIndex1"), 0);
        }
        // A band set by hand clears it; Cancel after "Automatic" changes nothing.
        {
            OpenVariant d(c.dialog, Bands(c.bands, 0));
            OnNextModal([](vnk::ui::CTableDialog& s) {
                auto* list = Ctl<QComboBox>(s, 512);
                list->setCurrentIndex(4);
                Ctl<QPushButton>(s, 1)->click();
            });
            d.Click(507);
            EXPECT_FALSE(Checked(d, 508));
            // The second visit needs a handler of its own, as each one answers a single dialog.
            OnNextModal([](vnk::ui::CTableDialog& s) {
                Ctl<QPushButton>(s, 519)->click();
                s.OnCancel();
            });
            d.Click(507);
            EXPECT_FALSE(Checked(d, 508));
            // List 512 is band 3 in the ten-band sub-dialogs, whose lists start at 509, but band 4
            // in the eleven-band one, where 520 is band 0 and 509 is band 1. The 4 chosen on the
            // first visit has to survive the cancelled one.
            EXPECT_EQ(d.members.Get("m_nBandSensIndex" + std::to_string(c.bands == 11 ? 4 : 3)), 4);
        }
    }
}

// 336 and 156 hand nine bands to a ten-band sub-dialog: its last list opens empty and is dropped.
TEST(ImpedanceVariants, TheTenthBandOf336And156IsDropped)
{
    for (int id : {336, 156}) {
        SCOPED_TRACE(id);
        OpenVariant d(id, Bands(9, 0));
        OnNextModal([](vnk::ui::CTableDialog& s) {
            // Lists start at 509 for band 0, so 518 is band 9, for which the parent has no member;
            // hence the position -1.
            auto* last = Ctl<QComboBox>(s, 518);
            EXPECT_EQ(last->currentIndex(), -1);
            last->setCurrentIndex(5);
            Ctl<QPushButton>(s, 1)->click();
        });
        d.Click(507);
        // The 5 chosen in the tenth list must not count as a manual band: the nine real ones are
        // still 0.
        EXPECT_TRUE(Checked(d, 508));
        EXPECT_FALSE(d.members.Has("m_nBandSensIndex9"));
    }
}

TEST(ImpedanceVariants, FtModeIsKeptByItsButtons)
{
    OpenVariant d(336, {{"m_bFtMode", 0}});
    EXPECT_TRUE(Checked(d, 202));
    d.FillEdits();
    ASSERT_TRUE(d.dlg->OnOK());
    EXPECT_EQ(d.members.Get("m_bFtMode"), 0);
    // The click alone has to change the member; there is no second OnOK after it.
    d.Click(201);
    EXPECT_EQ(d.members.Get("m_bFtMode"), 1);
}

TEST(ImpedanceVariants, BoundsDifferByDialog)
{
    // Each row gives the dialog, the control, the text typed and the message expected, where an
    // empty message means the value is accepted. Limits are inclusive: 283 in dialog 671 refuses
    // 0.05 but takes 0.1.
    ExpectBounds({
        {671, 1419, "0", ""},
        {671, 466, "0", "Please enter an integer between 1 and 25."},
        {671, 283, "0.05", "Please enter a number between 0.1 and 4."},
        {671, 283, "0.1", ""},
        {671, 159, "2000000", ""},
        {671, 469, "1e-05", ""},
        {664, 159, "200000", "Please enter a number between 0.001 and 100000."},
        {525, 278, "11", "Please enter a number between 1 and 10."},
        {156, 466, "4096", ""},
        {200, 158, "99", "Please enter a number between 100 and 500000."},
        {544, 158, "1", ""},
    });
}

TEST(ImpedanceVariants, TheSelectorOf200ChoosesItsList)
{
    // Each pair is the value of m_nSensScale and the length of the list it chooses; 3 leaves the
    // list empty.
    const std::pair<double, int> cases[] = {{1, 8}, {2, 35}, {3, 0}};
    for (const auto& [selector, count] : cases) {
        SCOPED_TRACE(selector);
        OpenVariant d(200, {{"m_nSensScale", selector}, {"m_nImpSensIndex", 2}});
        EXPECT_EQ(Ctl<QComboBox>(*d.dlg, 321)->count(), count);
        d.FillEdits();
        ASSERT_TRUE(d.dlg->OnOK());
        // Position 2 exists in the lists of 8 and 35 entries and comes back unchanged. An empty
        // combo box has no current entry, so its index comes back as -1.
        EXPECT_EQ(d.members.Get("m_nImpSensIndex"), count ? 2 : -1);
    }
}

// Series 13's A.C. impedance through the real dialog: a band set by hand in the sub-dialog
// reaches the class.
TEST(ImpedanceVariants, SeriesImpedanceEditThroughTheDialog)
{
    variants::InstallVariantRunner();
    PromptRecorder boxes;
    CTechParamsSeries13 p;
    p.m_nTechnique = TECH_IMP;
    int shown = 0;
    OnNextModal([&](vnk::ui::CTableDialog& d) {
        shown = d.TemplateId();
        // Registered inside the outer handler, before the click on 507, so that it answers the
        // sub-dialog and not dialog 671 itself.
        OnNextModal([](vnk::ui::CTableDialog& s) {
            Ctl<QComboBox>(s, 520)->setCurrentIndex(3);
            Ctl<QPushButton>(s, 1)->click();
        });
        Ctl<QPushButton>(d, 507)->click();
        EXPECT_FALSE(Ctl<QAbstractButton>(d, 508)->isChecked());
        Ctl<QPushButton>(d, 1)->click();
    });
    EXPECT_EQ(p.EditParameters(), 1);
    EXPECT_EQ(shown, 671);
    EXPECT_EQ(p.m_nBandSensIndex[0], 3);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{});
    // The runner outlives this test unless it is taken out again, and later tests would then run
    // with it.
    seriesdlg::SetRunner(nullptr);
}

} // namespace
