// The chronoamperometric, chronocoulometric, pulse, AC and i-t variants: the bounds that
// differ between dialogs, the lists chosen by selectors, retitling, the filter types that check
// first, the toggles given to the twins without handlers; and the i-t edit of a series through
// the real widgets.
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

using namespace vnk::test;

namespace {

// Control ids are shared between dialogs, but limits and even types are not: 128 runs to 320 in
// 683, to 32 in 435 and to 2 in 138, and 157 takes a number in 723 but an integer in 155. Lower
// limits differ too, as for 156, where 0.005 passes in 681 and is refused in 437. The text 1.5 in
// an integer edit meets the integer prompt, not the range one.
TEST(FamilyVariants, BoundsDifferByDialog)
{
    ExpectBounds({
        {683, 128, "320", ""},
        {683, 128, "321", "Please enter an integer between 1 and 320."},
        {435, 128, "33", "Please enter an integer between 1 and 32."},
        {138, 128, "3", "Please enter an integer between 1 and 2."},
        {435, 134, "3.276", ""},
        {435, 134, "3.277", "Please enter a number between -3.276 and 3.276."},
        {435, 522, "2.1", "Please enter a number between -2 and 2."},
        {299, 134, "3.276", "Please enter a number between -3.275 and 3.275."},
        {526, 138, "4e-07", ""},
        {333, 138, "4e-07", "Please enter a number between 2e-06 and 10."},
        {183, 152, "0.05", "Please enter a number between 0.1 and 1000."},
        {684, 128, "321", "Please enter an integer between 1 and 320."},
        {308, 152, "0.05", "Please enter a number between 0.1 and 1000."},
        {681, 156, "0.005", ""},
        {437, 156, "0.005", "Please enter a number between 0.01 and 50."},
        {488, 154, "0", "Please enter a number between 0.001 and 0.5."},
        {148, 154, "-0.5", ""},
        {534, 156, "0.049", "Please enter a number between 0.05 and 50."},
        {617, 522, "2.4", "Please enter a number between -2 and 2."},
        {723, 157, "8001", "Please enter a number between 0.1 and 8000."},
        {840, 157, "10000", ""},
        {134, 156, "0.5", "Please enter a number between 1 and 50."},
        {786, 128, "3", "Please enter an integer between 1 and 2."},
        {786, 128, "1.5", "Please enter an integer."},
        {155, 157, "6", "Please enter an integer between 1 and 5."},
        {155, 154, "3600", ""},
        {795, 1639, "50", "Please enter an integer between 3 and 49."},
        {795, 1641, "0", "Please enter a number between 0.0001 and 10000."},
        {803, 138, "0.19", "Please enter a number between 0.2 and 50."},
        {202, 158, "19", "Please enter a number between 20 and 1e+07."},
        {515, 128, "4", "Please enter an integer between 5 and 65535."},
        {515, 1075, "0.1", "Please enter a number between 0.15 and 1."},
        {191, 525, "0", "Please enter a number between 0.01 and 32."},
        {316, 531, "3.276", "Please enter a number between -3.275 and 3.275."},
        {307, 134, "3.275", ""},
        {307, 503, "3.1", "Please enter a number between -3 and 3."},
        {181, 138, "0.05", "Please enter a number between 0.1 and 100."},
        {512, 1072, "0", "Please enter a number between 0.001 and 10000."},
        {512, 1075, "0", ""},
        {577, 137, "0.002", "Please enter a number between 1e-12 and 0.001."},
        {802, 138, "0.1", "Please enter a number between 0.2 and 500."},
    });
}

TEST(FamilyVariants, SelectorsChooseTheLists)
{
    // A `count` of 0 stands for a selector value that has no list; `first` is then not compared.
    struct Case {
        int dialog;
        double scale;
        int count;
        const char* first;
    };
    // clang-format off
    const Case cases[] = {
        {334, 0, 34, "1.e-001"}, {334, 1, 34, "2.e-001"}, {334, 5, 34, "2.e-001"}, {196, 1, 12, "1.e-001"},
        {196, 3, 0, ""},         {180, 2, 34, "1.e-001"}, {155, 1, 34, "2.e-001"}, {199, 0, 0, ""},
        {795, 2, 12, "2.e-001"}, {794, 1, 12, "1.e-001"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dialog) + " scale " + std::to_string(int(c.scale)));
        OpenVariant d(c.dialog, {{"m_nSensScale", c.scale}});
        auto* list = Ctl<QComboBox>(*d.dlg, 321);
        EXPECT_EQ(list->count(), c.count);
        if (c.count) {
            EXPECT_EQ(list->itemText(0).toStdString(), c.first);
        }
    }
    // One selector serves two lists here: with value 3, OK stores -1 for both indexes.
    OpenVariant both(795, {{"m_nSensScale", 3}});
    both.FillEdits();
    ASSERT_TRUE(both.dlg->OnOK());
    EXPECT_EQ(both.members.Get("m_nSensIndex"), -1);
    EXPECT_EQ(both.members.Get("m_nSensIndex2"), -1);
    // Index 34 is the 35th entry, so this list is longer than the lists of 34 above, and its
    // entries are in C/V.
    OpenVariant charge(513, {{"m_nSensIndex", 34}});
    EXPECT_EQ(Ctl<QComboBox>(*charge.dlg, 321)->currentText(), "1.e-6 C/V");
}

TEST(FamilyVariants, SecondHarmonicRetitlesAtExactlyOne)
{
    // The value 2 shows that the title depends on the flag being exactly 1, not merely nonzero.
    const std::pair<double, const char*> cases[] = {{1, "2nd Harmonic AC Voltammetry Parameters"},
                                                    {0, "AC Voltammetry Parameters"},
                                                    {2, "AC Voltammetry Parameters"}};
    for (int id : {723, 840})
        for (const auto& [flag, caption] : cases) {
            OpenVariant d(id, {{"m_bSecondHarmonic", flag}});
            EXPECT_EQ(d.dlg->windowTitle().toStdString(), caption) << id << " " << flag;
        }
}

TEST(FamilyVariants, FilterTypesCheckFirstThenEnableTheCutoff)
{
    // The edits are filled first because choosing a filter type checks them.
    OpenVariant d(795, {{"m_fFilter1Cutoff", 1}, {"m_fFilter2Cutoff", 1}});
    d.FillEdits();
    auto* type = Ctl<QComboBox>(*d.dlg, 1637);
    auto choose = [&](int k) {
        // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice,
        // so the signal is emitted by hand to reach the handler.
        type->setCurrentIndex(k);
        Q_EMIT type->activated(k);
    };
    // The cutoff edit starts disabled even though its member holds 1. Type 3 opens it; type 1
    // closes it again and has 1639 enabled.
    EXPECT_FALSE(d.Enabled(1641));
    choose(3); // "Hamming"
    EXPECT_TRUE(d.Enabled(1641));
    choose(1); // "Moving Avg"
    EXPECT_FALSE(d.Enabled(1641));
    EXPECT_TRUE(d.Enabled(1639));
    PromptRecorder boxes;
    // 11 lies outside the -10 to 10 of edit 134, so the choice of type 2 stops at the prompt and
    // the cutoff stays disabled, as type 1 left it.
    d.Type(134, "11");
    choose(2);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Please enter a number between -10 and 10."});
    EXPECT_FALSE(d.Enabled(1641));
}

// The twins that carry their siblings' Scan or Step boxes without handlers get the same toggle.
TEST(FamilyVariants, TwinsWithoutHandlersToggleLikeTheirSiblings)
{
    // Each entry is a dialog, a box and the edit that the box controls; 841 has two such pairs.
    const std::pair<int, std::pair<int, int>> cases[] = {
        {841, {1199, 522}}, {841, {1201, 532}}, {563, {538, 522}}};
    for (const auto& [dialog, ids] : cases) {
        SCOPED_TRACE(dialog);
        // The scan flags are set, so the edits start disabled and a single click on the box frees
        // them.
        OpenVariant d(dialog, {{"m_bE2Scan", 1}, {"m_bE4Scan", 1}});
        EXPECT_FALSE(d.Enabled(ids.second));
        d.Click(ids.first);
        EXPECT_TRUE(d.Enabled(ids.second));
    }
}

// Lists and radios outside the exchange: their handlers alone carry the choice.
TEST(FamilyVariants, HandlersCarryTheMembersTheExchangeLeaves)
{
    // The list shows the entry of index 5 on opening, and OK without a new pick must leave 5 in
    // place.
    OpenVariant be(181, {{"m_nSensIndex", 5}});
    auto* list = Ctl<QComboBox>(*be.dlg, 321);
    EXPECT_EQ(list->currentText(), "2.e-005");
    be.FillEdits();
    ASSERT_TRUE(be.dlg->OnOK());
    EXPECT_EQ(be.members.Get("m_nSensIndex"), 5);
    // A pick made after OK still reaches the member, through the handler alone and without another
    // OK.
    list->setCurrentIndex(7);
    Q_EMIT list->activated(7);
    EXPECT_EQ(be.members.Get("m_nSensIndex"), 7);

    // m_nSwitchPriority goes with the radio pair: button 201 is its 0, and the click on 202 stores
    // 1 at once, with no OK needed.
    OpenVariant cp(377);
    EXPECT_TRUE(Ctl<QAbstractButton>(*cp.dlg, 201)->isChecked()); // plain default 0
    cp.Click(202);
    EXPECT_EQ(cp.members.Get("m_nSwitchPriority"), 1);

    // With open circuit on, 531 is disabled and 532 is open. The click on 452 disables 532 too and
    // does not bring 531 back.
    OpenVariant ddpa(191, {{"m_bOpenCircuit", 1}});
    EXPECT_FALSE(ddpa.Enabled(531));
    EXPECT_TRUE(ddpa.Enabled(532));
    ddpa.Click(452);
    EXPECT_FALSE(ddpa.Enabled(532));
    EXPECT_FALSE(ddpa.Enabled(531));
}

// Series 23's i-t dialog from its defaults: "Hamming" for the first filter, OK.
TEST(FamilyVariants, SeriesItEditThroughTheDialog)
{
    variants::InstallVariantRunner();
    PromptRecorder boxes;
    CTechParamsSeries23 p;
    p.m_nTechnique = TECH_IT;
    int shown = 0;
    // Queued first, since EditParameters does not return until the dialog is closed. The click on
    // button 1 (OK) inside ends the modal loop.
    OnNextModal([&](vnk::ui::CTableDialog& d) {
        shown = d.TemplateId();
        auto* type = Ctl<QComboBox>(d, 1637);
        type->setCurrentIndex(3);
        Q_EMIT type->activated(3);
        EXPECT_TRUE(Ctl(d, 1641)->isEnabled());
        Ctl<QPushButton>(d, 1)->click();
    });
    EXPECT_EQ(p.EditParameters(), 1);
    EXPECT_EQ(shown, 794);
    EXPECT_EQ(p.m_nFilterIndex[0], 3);
    // No prompt may appear: the values the class starts with must pass the dialog's checks, both
    // on the filter choice and on OK.
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{});
    seriesdlg::SetRunner(nullptr);
}

} // namespace

namespace {

// Series 03 reads AC voltammetry sensitivities on 0.2 and then decades; its dialog lists 1-2-5
// steps from 0.1: the dialog shows the entry of the class's value, and a pick between two
// decades comes back as the nearer one.
TEST(FamilyVariants, AListThatIsNotTheScaleCarriesTheValue)
{
    variants::InstallVariantRunner();
    PromptRecorder boxes;
    CTechParamsSeries03 p;
    p.m_nTechnique = TECH_ACV;
    p.m_nSensIndex[0] = 2; // 1e-3
    p.m_fPulsePeriod = 2;  // inside the dialog's range (the class starts at 0)
    std::string shown;
    OnNextModal([&](vnk::ui::CTableDialog& d) {
        auto* list = Ctl<QComboBox>(d, 321);
        // Read before the pick: index 2 of the class arrives as the list's own entry for 1e-3,
        // matched by value and not by position.
        shown = list->currentText().toStdString();
        // 2e-4 is a factor of 5 below 1e-3 but only a factor of 2 above 1e-4, so it comes back as
        // index 3, the 1e-4 entry.
        list->setCurrentIndex(list->findText("2.e-004"));
        Ctl<QPushButton>(d, 1)->click();
    });
    // If the edit is refused, the first prompt is printed as the reason.
    EXPECT_EQ(p.EditParameters(), 1) << (boxes.Texts().empty() ? "" : boxes.Texts().front());
    EXPECT_EQ(shown, "1.e-003");
    EXPECT_EQ(p.m_nSensIndex[0], 3);
    EXPECT_FLOAT_EQ(p.m_fSensitivity[0], 1e-4f);
    seriesdlg::SetRunner(nullptr);
}

} // namespace

namespace {

// Series 04's own list of 34 sensitivities, 0.2, 0.1, 0.04 and 0.01 A/V first, in every dialog
// it opens: OK on a setting left as shown gives it back unchanged.
TEST(FamilyVariants, SeriesFourKeepsItsSensitivitiesInEveryDialog)
{
    variants::InstallVariantRunner();
    PromptRecorder boxes;
    const struct {
        int technique, dialog;
    } cases[] = {{TECH_CC, 334},   {TECH_ACV, 543},  {TECH_HMV, 155},
                 {TECH_DDPA, 191}, {TECH_DNPV, 193}, {TECH_DPV, 148}};
    // Six techniques with three indexes each make 18 openings. Indexes 0, 2 and 5 must show 0.2,
    // 0.04 and 0.002 in all six dialogs.
    for (const auto& c : cases)
        for (const auto& [index, text] :
             {std::pair<int, const char*>{0, "2.e-001"}, {2, "4.e-002"}, {5, "2.e-003"}}) {
            SCOPED_TRACE(testing::Message() << "dialog " << c.dialog << " index " << index);
            // A fresh object each time, so an index stored by the previous OK cannot hide a wrong
            // one.
            CTechParamsSeries04 p;
            p.m_nTechnique = c.technique;
            p.m_nSensIndex[0] = index;
            p.m_fPulsePeriod = 2; // inside every dialog's ranges
            // OK checks the dialog's other edits as well, so these values must be valid too;
            // otherwise the edit would be refused and the index would prove nothing.
            p.m_fFrequency = 2;
            p.m_fSegments = 10;
            for (float& t : p.m_fStepTime) t = 1;
            int shownDialog = 0;
            std::string shown;
            OnNextModal([&](vnk::ui::CTableDialog& d) {
                shownDialog = d.TemplateId();
                // The list is only read, not changed, so the index compared after OK has made the
                // whole trip into the dialog and back.
                auto* list = Ctl<QComboBox>(d, 321);
                shown = list->currentText().toStdString();
                EXPECT_EQ(list->count(), 34);
                Ctl<QPushButton>(d, 1)->click();
            });
            EXPECT_EQ(p.EditParameters(), 1)
                << (boxes.Texts().empty() ? "" : boxes.Texts().front());
            // shownDialog stays 0 if the queued step found no dialog, so this check fails then as
            // well.
            EXPECT_EQ(shownDialog, c.dialog);
            EXPECT_EQ(shown, text);
            EXPECT_EQ(p.m_nSensIndex[0], index);
        }
    // The variant runner would otherwise stay installed for later tests in the same program.
    seriesdlg::SetRunner(nullptr);
}

} // namespace
