// The cyclic voltammetry variants: bounds that differ between dialogs, the list chosen by the
// selector, the electrode 2 mode group, the toggles, the exclusive QCM and automatic
// sensitivity boxes; and one series edit through the real widgets.
#include "VariantHarness.h"

#include "document/TechniqueId.h"
#include "platform/ui/DialogWidgets.h"
#include "series/SeriesCatalog.h"
#include "support/PromptRecorder.h"
#include "variants/ui/VariantRunner.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace vnk::test;

namespace {

// The same control id can have different limits in different dialogs: 0.3 in 1257 passes in 636
// but not in 722. The last rows pin down the number syntax: blanks around 12 are accepted and so
// is 0.0, while -0, .0 and 12ab are refused as not being numbers.
TEST(CvVariants, PotentialBoundsDifferByDialog)
{
    ExpectBounds({
        {425, 134, "3.276", ""},
        {425, 134, "3.2760001", ""},
        {425, 134, "3.2761", "Please enter a number between -3.276 and 3.276."},
        {425, 522, "2.5", "Please enter a number between -2 and 2."},
        {309, 134, "3.276", "Please enter a number between -3.275 and 3.275."},
        {310, 134, "3.276", "Please enter a number between -3.275 and 3.275."},
        {510, 134, "3.276", "Please enter a number between -3.275 and 3.275."},
        {636, 1257, "0.3", ""},
        {722, 1257, "0.3", "Please enter a number between -0.2 and 0.2."},
        {187, 137, "0.0005", "Please enter a number between 0.001 and 10000."},
        {363, 128, "10001", "Please enter an integer between 1 and 10000."},
        {857, 128, "65536", "Please enter an integer between 1 and 65535."},
        {144, 128, "0", "Please enter an integer between 1 and 1000000."},
        {144, 128, "", "Please enter an integer."},
        {144, 139, "-0", "Please enter a number."},
        {144, 139, ".0", "Please enter a number."},
        {144, 139, " 12 ", ""},
        {144, 139, "12ab", "Please enter a number."},
        {144, 139, "0.0", ""},
    });
}

TEST(CvVariants, TheSelectorChoosesTheSensitivityList)
{
    const std::pair<int, int> cases[] = {{0, 10}, {1, 12}, {2, 12}, {3, 0}};
    for (const auto& [scale, count] : cases) {
        SCOPED_TRACE(scale);
        OpenVariant d(721, {{"m_nSensScale", double(scale)}, {"m_nSensIndex", 3}});
        EXPECT_EQ(Ctl<QComboBox>(*d.dlg, 321)->count(), count);
        // With an empty list there is nothing to select, so OK replaces the starting index 3 by
        // -1.
        if (count == 0) {
            d.FillEdits();
            ASSERT_TRUE(d.dlg->OnOK());
            EXPECT_EQ(d.members.Get("m_nSensIndex"), -1);
        }
    }
    OpenVariant plain(721, {{"m_nSensIndex", 2}});
    EXPECT_EQ(Ctl<QComboBox>(*plain.dlg, 321)->currentText(), "1.e-003"); // default selector 1: S5
    // The two dialogs write 0.001 differently, and it stands at index 4 here but at index 2 above.
    OpenVariant s19(857, {{"m_nSensIndex", 4}});
    EXPECT_EQ(Ctl<QComboBox>(*s19.dlg, 321)->currentText(), "1.0e-3");
}

TEST(CvVariants, TheModeGroupFollowsItsFlags)
{
    // Button 204 goes with m_bE2DiffScan. It opens edit 1257 and closes 522; button 202 does the
    // reverse.
    OpenVariant d(722, {{"m_bE2On", 1}, {"m_bE2DiffScan", 1}});
    EXPECT_TRUE(Ctl<QRadioButton>(*d.dlg, 204)->isChecked());
    EXPECT_FALSE(d.Enabled(522));
    EXPECT_TRUE(d.Enabled(1257));
    // The click writes the flags to the members at once, before OK: m_bE2DiffScan goes from 1 to 0
    // while m_bE2On stays 1.
    d.Click(202);
    EXPECT_TRUE(d.Enabled(522));
    EXPECT_FALSE(d.Enabled(1257));
    EXPECT_EQ(d.members.Get("m_bE2On"), 1);
    EXPECT_EQ(d.members.Get("m_bE2DiffScan"), 0);
    d.Click(201);
    for (const char* flag : {"m_bE2On", "m_bE2Scan", "m_bE2DiffScan"})
        EXPECT_EQ(d.members.Get(flag), 0) << flag;
    // m_nE2Mode is read after OK, and the edits must be in range for OK to pass.
    d.FillEdits();
    ASSERT_TRUE(d.dlg->OnOK());
    EXPECT_EQ(d.members.Get("m_nE2Mode"), 0);
}

TEST(CvVariants, TogglesEnableTheirEdits)
{
    // A set scan flag starts with edit 522 disabled. The first click on 538 clears the flag and
    // frees the edit, the second sets it again.
    OpenVariant e480(480, {{"m_bE2Scan", 1}});
    EXPECT_FALSE(e480.Enabled(522));
    e480.Click(538);
    EXPECT_TRUE(e480.Enabled(522));
    e480.Click(538);
    EXPECT_FALSE(e480.Enabled(522));
    EXPECT_EQ(e480.members.Get("m_bE2Scan"), 1);

    // Dialog 685 opens with edit 135 disabled until box 1461 is clicked; 722 has the same edit
    // free from the start.
    OpenVariant e685(685);
    EXPECT_FALSE(e685.Enabled(135));
    e685.Click(1461);
    EXPECT_TRUE(e685.Enabled(135));
    OpenVariant e722(722);
    EXPECT_TRUE(e722.Enabled(135)); // no handler: always enabled

    // m_bE5Scan closes its own edit and leaves 522 enabled.
    OpenVariant e425(425, {{"m_bE5Scan", 1}});
    EXPECT_FALSE(e425.Enabled(523)); // electrode 5's potential
    EXPECT_TRUE(e425.Enabled(522));
}

TEST(CvVariants, QcmOnKeepsAutomaticSensitivityOff)
{
    OpenVariant d(363, {{"m_bQcmOn", 1}, {"m_bAutoSens", 1}});
    auto* autoSens = Ctl<QCheckBox>(*d.dlg, 523);
    EXPECT_TRUE(autoSens->isChecked()); // both shown set until one is clicked
    // This click simply unchecks the box. The next one would check it again, but it is cleared
    // because QCM is on.
    d.Click(523);
    EXPECT_FALSE(autoSens->isChecked());
    d.Click(523);
    EXPECT_FALSE(autoSens->isChecked());
    // With 1113 off the box can be checked; switching 1113 on again clears both the box and
    // m_bAutoSens.
    d.Click(1113); // QCM off
    d.Click(523);
    EXPECT_TRUE(autoSens->isChecked());
    d.Click(1113); // QCM on clears it
    EXPECT_FALSE(autoSens->isChecked());
    EXPECT_EQ(d.members.Get("m_bAutoSens"), 0);
}

TEST(CvVariants, HelpAsksForTheDialogsContext)
{
    int context = 0;
    // The handler captures the local `context` by reference and is shared by the whole class, so
    // it is removed before the test ends.
    vnk::ui::CTableDialog::SetHelpHandler([&](int c) { context = c; });
    OpenVariant d(425);
    Ctl<QPushButton>(*d.dlg, 57670)->click();
    EXPECT_EQ(context, 0x20000 + 425);
    vnk::ui::CTableDialog::SetHelpHandler(nullptr);
}

// Series 23's second cyclic voltammetry dialog on the real widgets: "Constant E" at 150 V/s
// comes back as 100 V/s with the two-channel warning.
TEST(CvVariants, SeriesEditThroughTheDialog)
{
    variants::InstallVariantRunner();
    PromptRecorder boxes;
    CTechParamsSeries23 p;
    p.m_nTechnique = TECH_CV;
    p.m_bElectrode2 = 1;
    bool shown = false;
    // Must be queued before EditParameters, which blocks in the modal loop until the lambda clicks
    // OK. The captured locals are still alive then.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<vnk::ui::CTableDialog*>(QApplication::activeModalWidget());
        if (!d) {
            ADD_FAILURE() << "no dialog";
            return;
        }
        shown = d->TemplateId() == 744;
        Ctl<QRadioButton>(*d, 202)->click();
        Ctl<QLineEdit>(*d, 137)->setText("150");
        Ctl<QPushButton>(*d, 1)->click();
    });
    // The result is 1, as for a plain OK: the warning lowers the scan rate but does not refuse the
    // edit.
    EXPECT_EQ(p.EditParameters(), 1);
    EXPECT_TRUE(shown);
    EXPECT_EQ(p.m_bE2On, 1);
    EXPECT_EQ(p.m_fScanRate, 100.0f);
    EXPECT_EQ(
        boxes.Texts(),
        std::vector<std::string>{
            "Maximum 100 V/s for two channel measurements. Automatically changed to 100 V/s."});
    // Takes out the runner installed above, so that it does not serve later tests.
    seriesdlg::SetRunner(nullptr);
}

} // namespace
