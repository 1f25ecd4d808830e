// The list-based filter forms: each form's columns with their labels and lists, the
// selections returned on OK and kept on Cancel, and the forms' own display rules.
#include "hardware/CFilterFormDlg.h"
#include "support/DialogControl.h"
#include "technique/TechniqueId.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

std::string BoxText(QWidget& w, int id)
{
    return vnk::test::Control<QLineEdit>(w, id)->text().toStdString();
}

// Acts as a user choosing an entry. Qt emits activated only for user interaction, so
// setCurrentIndex alone would move the list without reaching a slot connected to that signal.
void Pick(QWidget& w, int listId, int index)
{
    auto* list = vnk::test::Control<QComboBox>(w, listId);
    list->setCurrentIndex(index);
    Q_EMIT list->activated(index);
}

class FilterForms : public ::testing::TestWithParam<int> {};

struct Expected {
    // In the form's column order, since the test pairs them by index. The count includes
    // "Automatic" and "None", so 9 means seven cut-offs and 5 means three.
    int id;
    const char* caption;
    std::vector<std::pair<int, int>> boxesAndCounts; // box id, entries of the list below it
};

const Expected& ExpectedFor(int id)
{
    static const std::vector<Expected> all = {
        {450, "Filter Settting", {{1217, 8}, {316, 9}}},
        {477, "Filter Setting", {{315, 9}, {316, 9}}},
        {581, "Filter Setting", {{315, 9}, {316, 9}}},
        {151, "Filter Selection", {{314, 9}, {315, 9}, {316, 9}}},
        {152, "Filter Selection", {{314, 9}, {315, 9}, {316, 9}}},
        {306, "Filter Selection", {{315, 5}, {316, 5}}},
        {546, "Filter Selection", {{315, 9}, {316, 9}}},
        {708, "Filter Selection", {{314, 9}, {315, 9}, {316, 9}, {320, 9}}},
        {679, "Filter Setting", {{314, 9}}},
    };
    for (const Expected& e : all)
        if (e.id == id) return e;
    // An id without a row gets id 0, which fails the caller's id check. Both objects are static
    // because the function returns a reference.
    static const Expected none{};
    return none;
}

} // namespace

TEST_P(FilterForms, ColumnsListsOkAndCancel)
{
    const CFilterFormDlg::Form& form = *CFilterFormDlg::FindForm(GetParam());
    const Expected& want = ExpectedFor(GetParam());
    ASSERT_EQ(want.id, form.id);
    // Has to stop the test on a mismatch, because the loop below indexes boxesAndCounts by the
    // form's column number.
    ASSERT_EQ(want.boxesAndCounts.size(), form.columns.size());

    SFilterFormValues v;
    {
        // The inner scope destroys this dialog before v is checked and handed to a second one.
        CFilterFormDlg dlg(form.id, v);
        dlg.InitDialog();
        EXPECT_EQ(dlg.windowTitle().toStdString(), want.caption);
        for (std::size_t c = 0; c < form.columns.size(); ++c) {
            const CFilterFormDlg::Column& col = form.columns[c];
            SCOPED_TRACE(col.label);
            auto* box = vnk::test::Control<QLineEdit>(dlg, want.boxesAndCounts[c].first);
            ASSERT_NE(box, nullptr);
            EXPECT_FALSE(box->isEnabled());
            EXPECT_FALSE(box->text().isEmpty()); // the automatic rule's filter is shown
            auto* list = vnk::test::Control<QComboBox>(dlg, col.listId);
            ASSERT_NE(list, nullptr);
            ASSERT_EQ(list->count(), want.boxesAndCounts[c].second);
            EXPECT_EQ(list->itemText(0).toStdString(), "Automatic");
            EXPECT_EQ(list->itemText(1).toStdString(), "None");
            EXPECT_EQ(list->currentIndex(), 0);
        }
        // Checks both ways: the box exists on form 581 and is absent from every other form.
        EXPECT_EQ(vnk::test::Control<QCheckBox>(dlg, 1369) != nullptr, form.id == 581);

        // "None" everywhere: shown and stored as "None" in every column, coupled or not.
        for (const CFilterFormDlg::Column& col : form.columns) Pick(dlg, col.listId, 1);
        // Read in a second loop, after all the picks, so that a later column's pick changing an
        // earlier box would show.
        for (const CFilterFormDlg::Column& col : form.columns)
            EXPECT_EQ(BoxText(dlg, col.boxId), "None");
        if (form.id == 581) vnk::test::Control<QCheckBox>(dlg, 1369)->click();
        dlg.OnCancel();
    }
    for (int s : v.sel) EXPECT_EQ(s, 0);
    EXPECT_EQ(v.notch, 0);

    CFilterFormDlg dlg(form.id, v);
    dlg.InitDialog();
    for (const CFilterFormDlg::Column& col : form.columns) Pick(dlg, col.listId, 1);
    if (form.id == 581) vnk::test::Control<QCheckBox>(dlg, 1369)->click();
    ASSERT_TRUE(dlg.OnOK());
    // Runs over four slots whatever the form, so slots without a column must stay 0: form 679
    // expects 1, 0, 0, 0 and form 708 expects 1 in all four.
    for (std::size_t c = 0; c < 4; ++c) EXPECT_EQ(v.sel[c], c < form.columns.size() ? 1 : 0);
    EXPECT_EQ(v.notch, form.id == 581 ? 1 : 0);
}

// Each id needs a row in ExpectedFor and must be known to FindForm, whose result is dereferenced
// unchecked.
INSTANTIATE_TEST_SUITE_P(AllForms, FilterForms,
                         ::testing::Values(450, 477, 581, 151, 152, 306, 546, 708, 679));

TEST(FilterForms, LowRangeAutomaticStaysWithinItsList)
{
    // Sweeps from very slow to very fast and a pulse width far past the list: "None" to "1.5 Hz".
    struct Case {
        int technique;
        float scanRate, pulseWidth;
        const char* shown;
    };
    // CV varies only the scan rate and CC only the pulse width, each reaching both ends of the
    // list. PAC repeats the second CV case's rate and width but expects 1.5 Hz instead of 150 Hz,
    // so the technique matters too.
    const Case cases[] = {
        {TECH_CV, 1e-4f, 0.05f, "1.5 Hz"}, {TECH_CV, 0.1f, 0.05f, "150 Hz"},
        {TECH_CV, 1000.0f, 0.05f, "None"}, {TECH_CC, 0.1f, 1000.0f, "1.5 Hz"},
        {TECH_CC, 0.1f, 1e-6f, "None"},    {TECH_PAC, 0.1f, 0.05f, "1.5 Hz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.technique);
        SFilterFormValues v;
        v.selector.m_nTechnique = c.technique;
        v.selector.m_fScanRate = c.scanRate;
        v.selector.m_fPulseWidth = c.pulseWidth;
        CFilterFormDlg dlg(306, v);
        dlg.InitDialog();
        // Nothing was picked, so the boxes show what "Automatic" resolves to.
        EXPECT_EQ(BoxText(dlg, 315), c.shown);
        EXPECT_EQ(BoxText(dlg, 316), c.shown);
    }
}

TEST(FilterForms, SecondConverterStageIsNoneWhileTheFirstHasNoGain)
{
    for (int form : {477, 152}) {
        SCOPED_TRACE(form);
        const int first = 318, second = 319, secondBox = 316;
        SFilterFormValues v;
        v.selector.m_nSensIndex = 6;
        CFilterFormDlg dlg(form, v);
        dlg.InitDialog();
        Pick(dlg, first, 1); // "None" in the first converter column: no stage gain
        Pick(dlg, second, 4);
        EXPECT_EQ(BoxText(dlg, secondBox), "None");
        ASSERT_TRUE(dlg.OnOK());
        // The stored choice is forced to "None" as well, not left at the picked 4. The second
        // converter column is the last one: slot 1 on the two-column form 477, slot 2 on the
        // three-column form 152.
        EXPECT_EQ(v.sel[form == 477 ? 1 : 2], 1);
    }
}

TEST(FilterForms, WideConverterListShowsTheAutomaticIndexOneDecadeUp)
{
    // Automatic converter indices 1 and 2, and 8, which would run past the shorter list.
    struct Case {
        float scanRate;
        int sens;
    };
    for (const Case c : {Case{1000.0f, 0}, Case{100.0f, 0}, Case{1e-4f, 11}}) {
        SFilterFormValues v;
        v.selector.m_fScanRate = c.scanRate;
        v.selector.m_nSensIndex = c.sens;
        // The automatic index is computed on a copy, leaving the values given to the dialog as set
        // above.
        CFilterSelector s = v.selector;
        const int automatic = s.AutoIEFilter();
        SCOPED_TRACE(automatic);
        CFilterFormDlg dlg(450, v);
        dlg.InitDialog();
        // Indexed by the automatic index. The six different cut-offs plus "Automatic" and "None"
        // make up this list's 8 entries, so automatic index 1 lands on entry 2 (320K Hz) and 6 on
        // entry 7 (3.2 Hz), the last. Indices 7 and 8 would pass the end and stay at 3.2 Hz.
        const char* expected[] = {"",      "320K Hz", "32K Hz", "3200 Hz", "320 Hz",
                                  "32 Hz", "3.2 Hz",  "3.2 Hz", "3.2 Hz"};
        EXPECT_EQ(BoxText(dlg, 1217), expected[automatic]);
    }
}
