// The impedance parameter dialogs driven offscreen: the A.C. impedance band table and its
// measurement mode, the Automatic / Manual sensitivity scale with the manual sensitivity
// dialog on top, and the ranges of the impedance-potential and impedance-time dialogs.
#include "ParamDialogDriver.h"
#include "params/CTechParams.h"
#include "params/ParamDialogHost.h"
#include "params/ui/ParamDialogRegistry.h"

#include "document/TechniqueId.h"
#include "support/PromptRecorder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using paramtest::Find;
using paramtest::Open;
using paramtest::Type;
using paramtest::WhenShown;
using vnk::test::PromptRecorder;
using vnk::ui::CTableDialog;

namespace {

class ImpedanceDialogs : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The dialogs have to be installed before Open
    // asks the registry for one by template id.
    static void SetUpTestSuite() { paramdlg::InstallParamDialogs(); }
};

bool Automatic(CTableDialog& d) { return Find<QCheckBox>(d, 508)->isChecked(); }

TEST_F(ImpedanceDialogs, AcImpedanceBandTableAndModeRoundTrip)
{
    CTechParams p;
    p.m_fBandCycles[6] = 2.95f; // an integer row shows the value plus 0.1, truncated
    p.m_nPointsPerDecade[10] = 7;
    // Open works on its own copy of the record, so results are read from o.work and p keeps what
    // was set above.
    Open o(826, p);
    ASSERT_TRUE(o.dlg);
    CTableDialog& d = *o.dlg;
    EXPECT_EQ(d.windowTitle(), "A.C. Impedance Parameters");
    EXPECT_EQ(Find<QLineEdit>(d, 466)->text(), "3");
    EXPECT_EQ(Find<QLineEdit>(d, 1419)->text(), "7");
    EXPECT_EQ(Find<QComboBox>(d, 1338)->count(), 5);
    Type(d, 159, "100000");
    Type(d, 469, "0.1");
    Type(d, 1429, "0"); // 0 points skips a band
    Type(d, 283, "0.5");
    // This button stands for mode 2, and the list below stores its position, 3, as it is. Neither
    // is checked in the record until OnOK has accepted the dialog.
    Find<QRadioButton>(d, 203)->click();
    Find<QComboBox>(d, 1338)->setCurrentIndex(3);
    ASSERT_TRUE(d.OnOK());
    EXPECT_EQ(o.work.m_fHighFreq, 100000);
    EXPECT_FLOAT_EQ(o.work.m_fLowFreq, 0.1f);
    EXPECT_EQ(o.work.m_nPointsPerDecade[4], 0);
    EXPECT_EQ(o.work.m_fBandCycles[0], 0.5f);
    // The row was not edited, but OK stores the integer it showed, so 2.95 comes back as 3.
    EXPECT_EQ(o.work.m_fBandCycles[6], 3.0f);
    EXPECT_EQ(o.work.m_nImpMode, 2);
    EXPECT_EQ(o.work.m_bBiasDCCurrent, 3);
}

// A refused value keeps OnOK from succeeding and gives exactly one message. The wording follows
// the kind of row: whole-number rows ask for an integer, the others for a number.
TEST_F(ImpedanceDialogs, BandLimitsRefuseWithTheStandardText)
{
    struct Case {
        int id;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {471, "5", "Please enter an integer between 1 and 4."},
        {470, "17", "Please enter an integer between 1 and 16."},
        {466, "26", "Please enter an integer between 1 and 25."},
        {279, "5", "Please enter a number between 0.1 and 4."},
        {282, "300", "Please enter a number between 1 and 256."},
        {1425, "101", "Please enter an integer between 0 and 100."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        PromptRecorder boxes;
        // A new dialog for each row leaves one edit out of range, so the single message can only
        // be about that edit.
        Open o(826);
        Type(*o.dlg, c.id, c.text);
        EXPECT_FALSE(o.dlg->OnOK());
        ASSERT_EQ(boxes.Texts().size(), 1u);
        EXPECT_EQ(boxes.Texts()[0], c.message);
    }
}

TEST_F(ImpedanceDialogs, AutomaticFollowsTheBandsAndManualSetsThem)
{
    {
        // A default record has every band at 0, which counts as automatic. One band with another
        // index, as in the record further down, is enough to open the dialog unchecked.
        Open o(826);
        EXPECT_TRUE(Automatic(*o.dlg));
        Find<QCheckBox>(*o.dlg, 508)->click(); // a checked box stays checked
        EXPECT_TRUE(Automatic(*o.dlg));
    }
    CTechParams p;
    p.m_nBandSensIndex[4] = 3;
    Open o(826, p);
    CTableDialog& d = *o.dlg;
    EXPECT_FALSE(Automatic(d));
    // Manual, "1.e-000" for 100K - 1M Hz, OK.
    WhenShown([](CTableDialog& m) {
        EXPECT_EQ(m.windowTitle(), "Manual Sensitivity Setting");
        // This list belongs to band element 4, so it opens on the 3 set in the record. List 520
        // belongs to element 0, where the choice of 1 is found after OK.
        EXPECT_EQ(Find<QComboBox>(m, 512)->currentIndex(), 3);
        EXPECT_EQ(Find<QComboBox>(m, 520)->count(), 14);
        Find<QComboBox>(m, 520)->setCurrentIndex(1);
        Find<QPushButton>(m, 1)->click();
    });
    // The click opens a modal dialog and returns only when that closes, so the act must be queued
    // beforehand. Its checks run inside this call.
    Find<QPushButton>(d, 507)->click();
    EXPECT_FALSE(Automatic(d));
    // Manual, then Cancel: nothing changes.
    WhenShown([](CTableDialog& m) {
        Find<QComboBox>(m, 509)->setCurrentIndex(5);
        Find<QPushButton>(m, 2)->click();
    });
    // The manual dialog was cancelled, so the 5 chosen there is dropped, and the main dialog's OK
    // stores the bands from the earlier accepted visit.
    Find<QPushButton>(d, 507)->click();
    ASSERT_TRUE(d.OnOK());
    EXPECT_EQ(o.work.m_nBandSensIndex[0], 1);
    EXPECT_EQ(o.work.m_nBandSensIndex[1], 0);
    EXPECT_EQ(o.work.m_nBandSensIndex[4], 3);

    // Manual, "&Automatic" there, OK: every band automatic and the box checked again.
    Open again(826, o.work);
    WhenShown([](CTableDialog& m) {
        // The button resets the lists at once, but the main dialog sees the change only after the
        // OK that follows.
        Find<QPushButton>(m, 519)->click();
        EXPECT_EQ(Find<QComboBox>(m, 512)->currentIndex(), 0);
        Find<QPushButton>(m, 1)->click();
    });
    Find<QPushButton>(*again.dlg, 507)->click();
    EXPECT_TRUE(Automatic(*again.dlg));
    ASSERT_TRUE(again.dlg->OnOK());
    for (int v : again.work.m_nBandSensIndex) EXPECT_EQ(v, 0);

    // Unchecked, a click on "Automatic" checks it and clears the bands.
    Open third(826, p);
    // p still holds 3 for band 4, because the earlier dialogs changed their own copies.
    EXPECT_FALSE(Automatic(*third.dlg));
    Find<QCheckBox>(*third.dlg, 508)->click();
    EXPECT_TRUE(Automatic(*third.dlg));
    ASSERT_TRUE(third.dlg->OnOK());
    EXPECT_EQ(third.work.m_nBandSensIndex[4], 0);
}

TEST_F(ImpedanceDialogs, PotentialAndTimeDialogsRefuseTheirLimits)
{
    struct Case {
        int templateId, id;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {642, 153, "0.0005", "Please enter a number between 0.001 and 0.25."},
        {642, 153, "0.3", "Please enter a number between 0.001 and 0.25."},
        {643, 156, "0.5", "Please enter a number between 1 and 20000."},
        {643, 465, "101", "Please enter an integer between 1 and 100."},
    };
    for (const Case& c : cases) {
        // Puts template and control in one number for the trace: 642 and 153 give 642153.
        SCOPED_TRACE(c.templateId * 1000 + c.id);
        PromptRecorder boxes;
        Open o(c.templateId);
        ASSERT_TRUE(o.dlg);
        Type(*o.dlg, c.id, c.text);
        EXPECT_FALSE(o.dlg->OnOK());
        ASSERT_EQ(boxes.Texts().size(), 1u);
        EXPECT_EQ(boxes.Texts()[0], c.message);
    }
    CTechParams time;
    time.m_fSampleInterval = 10; // the record's defaults are those of the fast techniques
    Open t(643, time);
    EXPECT_EQ(t.dlg->windowTitle(), "Impedance - Time Parameters");
    QComboBox* sens = Find<QComboBox>(*t.dlg, 321);
    ASSERT_EQ(sens->count(), 13);
    EXPECT_EQ(sens->itemText(0), "Automatic");
    sens->setCurrentIndex(3);
    ASSERT_TRUE(t.dlg->OnOK());
    // The single list of this dialog uses one element of the band array. "Automatic" takes
    // position 0, so position 3 is stored as 3 without an offset.
    EXPECT_EQ(t.work.m_nBandSensIndex[CTechParams::kImpSensIndexElement], 3);
}

} // namespace
