// The panel forms of the other instrument configurations share the live tables: the
// preconditioning form without stir and purge and with +-2.4 V, the two halves of Other
// Controls, and the cell control panels with their controls, ranges and capacitor rules.
#include "hardware/CCellControlDlg.h"
#include "hardware/CellDialogs.h"
#include "platform/ui/CTableDialog.h"
#include "support/PromptRecorder.h"

#include "technique/TechniqueId.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

// Looks a control up by the object name made from its number, for example "ctl_326", at any depth
// below the dialog. A control that the form lacks gives null, which the tests use to check for
// absence.
QWidget* Find(QWidget& w, int id)
{
    return w.findChild<QWidget*>(QStringLiteral("ctl_%1").arg(id));
}

} // namespace

TEST(CellDialogVariants, PreconditioningWithoutStirAndPurge)
{
    vnk::test::PromptRecorder boxes;
    SPrecondValues v;
    v.electrode2Allowed = 1;
    vnk::ui::CTableDialog dlg(celldlg::PreconditioningTable(819), v);
    dlg.InitDialog();
    EXPECT_EQ(dlg.windowTitle().toStdString(), "Preconditioning before Run");
    EXPECT_EQ(Find(dlg, 453), nullptr);
    EXPECT_EQ(Find(dlg, 454), nullptr);
    // 2.5 lies just outside the range and must be refused by OnOK, which returns false and leaves
    // the form open for another try.
    qobject_cast<QLineEdit*>(Find(dlg, 485))->setText("2.5");
    EXPECT_FALSE(dlg.OnOK());
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{"Please enter a number between -2.4 and 2.4."});
    // The limit itself is allowed, and the entry reaches the values once OnOK succeeds.
    qobject_cast<QLineEdit*>(Find(dlg, 485))->setText("2.4");
    EXPECT_TRUE(dlg.OnOK());
    EXPECT_EQ(v.e[0], 2.4f);
}

TEST(CellDialogVariants, OtherControlHalves)
{
    SOtherValues v;
    // Both forms are built from one set of values, and each table brings a different half: 201 and
    // 202 here, 450 and 452 in the other.
    vnk::ui::CTableDialog staticOnly(celldlg::OtherControlsTable(854), v);
    EXPECT_NE(Find(staticOnly, 201), nullptr);
    EXPECT_NE(Find(staticOnly, 202), nullptr);
    EXPECT_EQ(Find(staticOnly, 450), nullptr);
    vnk::ui::CTableDialog fanOnly(celldlg::OtherControlsTable(779), v);
    EXPECT_NE(Find(fanOnly, 450), nullptr);
    EXPECT_NE(Find(fanOnly, 452), nullptr);
    EXPECT_EQ(Find(fanOnly, 201), nullptr);
    EXPECT_EQ(staticOnly.windowTitle().toStdString(), "Other Control");
}

namespace {

bool Has(QWidget& w, int id) { return Find(w, id) != nullptr; }

// Reads the "on" button of the stabilizing capacitor. It does not test for null, so it may be used
// only with panels that have control 203.
bool CapacitorOn(QWidget& w)
{
    return w.findChild<QRadioButton*>(QStringLiteral("ctl_203"))->isChecked();
}

} // namespace

TEST(CellControlPanels, EachPanelHasItsControlsAndPotentialRange)
{
    // One panel with the controls it must have and must lack, and an entry just above its
    // potential limit with the message that entry brings.
    struct Case {
        int panel;
        std::vector<int> present, absent;
        const char* tooHigh; // for edit 326
        const char* refusal;
    };
    const Case cases[] = {
        {131,
         {322, 332, 203, 1000, 328, 325, 337},
         {1016, 330, 157, 522},
         "10.5",
         "Please enter a number between -10 and 10."},
        {503,
         {333, 1178, 1263, 351, 352},
         {322, 329, 328, 325, 337, 201, 203, 1000, 1205},
         "2.1",
         "Please enter a number between -2 and 2."},
        {432,
         {157, 203, 1000, 328},
         {522, 1016},
         "10.5",
         "Please enter a number between -10 and 10."},
        {431,
         {522, 521, 203, 1000},
         {157, 1016},
         "10.5",
         "Please enter a number between -10 and 10."},
        {140,
         {322, 328, 201, 1205},
         {332, 203, 1000, 1016},
         "2.1",
         "Please enter a number between -2 and 2."},
        {300,
         {1016, 330, 1017, 328, 201},
         {332, 203, 1000},
         "3.3",
         "Please enter a number between -3.276 and 3.276."},
        {578,
         {1016, 330, 1017, 332, 203, 1000},
         {157, 522},
         "10.5",
         "Please enter a number between -10 and 10."},
    };
    // Ties the table to the list of panels: adding or removing a panel without changing the table
    // stops the test here.
    ASSERT_EQ(CCellControlDlg::PanelIds().size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        vnk::test::PromptRecorder boxes;
        SCellControlValues v;
        // Valid values for the other ranged entries, so that edit 326 is the only one that can be
        // refused. 5e6, for instance, lies between the crystal limits of 1e6 and 1e7.
        v.collectDrops = 1, v.dropInterval = 1, v.crystalFrequency = 5e6f;
        CCellControlDlg dlg(c.panel, v);
        dlg.InitDialog();
        EXPECT_EQ(dlg.windowTitle().toStdString(), "Cell Control");
        for (int id : c.present) EXPECT_TRUE(Has(dlg, id)) << id;
        for (int id : c.absent) EXPECT_FALSE(Has(dlg, id)) << id;
        qobject_cast<QLineEdit*>(Find(dlg, 326))->setText(c.tooHigh);
        EXPECT_FALSE(dlg.OnOK());
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{c.refusal});
        // The same dialog has to recover from the refusal: with 1, inside the range of every panel
        // listed, it closes and stores 1.0.
        qobject_cast<QLineEdit*>(Find(dlg, 326))->setText("1");
        EXPECT_TRUE(dlg.OnOK());
        EXPECT_EQ(v.cellOnE, 1.0f);
    }
}

TEST(CellControlPanels, CrystalAndElectrode2ValuesAreExchanged)
{
    vnk::test::PromptRecorder boxes;
    SCellControlValues v;
    v.collectDrops = 1, v.dropInterval = 1;
    {
        CCellControlDlg dlg(432, v);
        dlg.InitDialog();
        // One below the lower limit of 1e6, on a panel that shows the crystal frequency.
        qobject_cast<QLineEdit*>(Find(dlg, 157))->setText("999999");
        EXPECT_FALSE(dlg.OnOK());
        EXPECT_EQ(boxes.Texts(),
                  std::vector<std::string>{"Please enter a number between 1e+06 and 1e+07."});
        qobject_cast<QLineEdit*>(Find(dlg, 157))->setText("4194304");
        EXPECT_TRUE(dlg.OnOK());
    }
    // The value survives the first dialog in the shared values. Exact comparison works because
    // 4194304 is a power of two and -0.25 below is also exact in a float.
    EXPECT_EQ(v.crystalFrequency, 4194304.0f);
    CCellControlDlg dlg(431, v);
    dlg.InitDialog();
    qobject_cast<QLineEdit*>(Find(dlg, 522))->setText("-0.25");
    // The box starts unchecked, so one click turns electrode 2 on, and OnOK stores it as 1.
    qobject_cast<QCheckBox*>(Find(dlg, 521))->click();
    EXPECT_TRUE(dlg.OnOK());
    EXPECT_EQ(v.electrode2E, -0.25f);
    EXPECT_EQ(v.electrode2On, 1);
}

TEST(CellControlPanels, PanelWithoutAPathOffersNoCellOn)
{
    vnk::test::PromptRecorder boxes;
    SCellControlValues v;
    v.cellOnTime = 5;
    CCellControlDlg dlg(503, v);
    dlg.InitDialog();
    auto* button = qobject_cast<QPushButton*>(Find(dlg, CCellControlDlg::kCellOn));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled());
    // Called directly because a disabled button does not pass clicks on; the handler has to hold
    // back by itself.
    dlg.OnCellOn(); // the handler itself switches nothing: no prompt, no message
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST(CellControlPanels, CapacitorRulesOfThePanels)
{
    // Per panel and technique in automatic mode: the state at opening, after "O&n", after
    // "O&ff", and after switching automatic off and on again.
    struct Case {
        int panel, technique;
        bool opened, on, off, automatic;
    };
    // In automatic mode the technique can overrule the button pressed. With panel 578 and
    // TECH_ICHRG, "O&n" ends with the capacitor off and "O&ff" with it on; with TECH_PSC both
    // buttons do what they say.
    const Case cases[] = {
        // Only the two crystal techniques keep it on, applied already at opening.
        {432, TECH_CP, false, false, false, false},
        {432, TECH_BE, true, true, true, true},
        {431, TECH_HMV, true, true, true, true},
        {431, TECH_SECM, false, false, false, false},
        // Its own sets: 25 in "O&n"'s, 43 in "O&ff"'s; it opens as stored.
        {578, TECH_PSC, false, true, false, false},
        {578, TECH_ICHRG, false, false, true, true},
        {578, TECH_CP, false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.panel << " technique " << c.technique);
        SCellControlValues v;
        v.collectDrops = 1, v.dropInterval = 1, v.crystalFrequency = 5e6f;
        // Each case opens with the capacitor stored as off, so a case that opens with it on shows
        // that the rule was applied during InitDialog.
        v.technique = c.technique, v.stabCapAuto = 1, v.stabCapOn = 0;
        CCellControlDlg dlg(c.panel, v);
        dlg.InitDialog();
        EXPECT_EQ(CapacitorOn(dlg), c.opened);
        dlg.findChild<QRadioButton*>(QStringLiteral("ctl_203"))->click();
        EXPECT_EQ(CapacitorOn(dlg), c.on);
        dlg.findChild<QRadioButton*>(QStringLiteral("ctl_204"))->click();
        EXPECT_EQ(CapacitorOn(dlg), c.off);
        auto* automatic = qobject_cast<QCheckBox*>(Find(dlg, 332));
        // Two clicks leave the automatic mode on as before, but pass through its handler, which
        // applies the rule afresh.
        automatic->click();
        automatic->click();
        EXPECT_EQ(CapacitorOn(dlg), c.automatic);
        // The button shown and the stored value must agree without OnOK having been called.
        EXPECT_EQ(v.stabCapOn, c.automatic ? 1 : 0);
    }
}

TEST(CellControlPanels, RangedPanelsCapacitorHandlersCheckTheEntriesFirst)
{
    vnk::test::PromptRecorder boxes;
    SCellControlValues v;
    v.collectDrops = 1, v.dropInterval = 1;
    v.technique = TECH_CP, v.stabCapAuto = 1, v.stabCapOn = 0;
    CCellControlDlg dlg(578, v);
    dlg.InitDialog();
    // 40000 is above the limit of 32767, so the exchange inside the handler fails and the
    // capacitor value must stay 0.
    qobject_cast<QLineEdit*>(Find(dlg, 351))->setText("40000");
    dlg.findChild<QRadioButton*>(QStringLiteral("ctl_203"))->click();
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{"Please enter an integer between 0 and 32767."});
    EXPECT_EQ(v.stabCapOn, 0);
    qobject_cast<QLineEdit*>(Find(dlg, 351))->setText("4");
    // Once the time is valid, the same click goes through: TECH_CP on this panel allows "O&n", so
    // the value becomes 1.
    dlg.findChild<QRadioButton*>(QStringLiteral("ctl_203"))->click();
    EXPECT_EQ(v.stabCapOn, 1);
    EXPECT_EQ(v.cellOnTime, 4); // read by the handler's exchange
}
