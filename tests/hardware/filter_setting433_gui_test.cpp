// The one-choice filter form: the technique's automatic cut-off, the buttons following it
// while automatic, free once unchecked, and no button checked when nothing was chosen yet.
#include "hardware/CFilterSettingDlg433.h"
#include "support/DialogControl.h"

#include <QCheckBox>
#include <QRadioButton>
#include <gtest/gtest.h>

TEST(FilterSetting433, AutomaticCutoffByTechnique)
{
    struct Case {
        int technique;
        float scanRate, interval;
        int cutoff;
    };
    const Case cases[] = {
        {0, 0.1f, 0.001f, 1}, {0, 0.2f, 0.001f, 0},  {1, 0.1f, 0.001f, 1},
        {11, 0.1f, 0.01f, 1}, {11, 0.1f, 0.005f, 0}, {3, 0.01f, 1.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.technique);
        SFilter433Values v;
        v.m_nTechnique = c.technique, v.m_fScanRate = c.scanRate, v.m_fSampleInterval = c.interval;
        EXPECT_EQ(CFilterSettingDlg433::AutomaticCutoff(v), c.cutoff);
    }
}

TEST(FilterSetting433, ButtonsFollowTheAutomaticChoiceUntilUnchecked)
{
    SFilter433Values v; // as constructed: automatic off, nothing chosen
    {
        CFilterSettingDlg433 dlg(v);
        dlg.InitDialog();
        EXPECT_EQ(dlg.windowTitle().toStdString(), "Filter Setting");
        EXPECT_FALSE(vnk::test::Control<QRadioButton>(dlg, 201)->isChecked());
        EXPECT_FALSE(vnk::test::Control<QRadioButton>(dlg, 202)->isChecked());

        vnk::test::Control<QCheckBox>(dlg, 450)->click(); // CV at 0.1 V/s: 16 Hz
        EXPECT_TRUE(vnk::test::Control<QRadioButton>(dlg, 202)->isChecked());
        vnk::test::Control<QRadioButton>(dlg, 201)->click(); // undone while automatic
        EXPECT_TRUE(vnk::test::Control<QRadioButton>(dlg, 202)->isChecked());
        vnk::test::Control<QCheckBox>(dlg, 450)
            ->click(); // unchecked: the index stays, the buttons are free
        EXPECT_TRUE(vnk::test::Control<QRadioButton>(dlg, 202)->isChecked());
        vnk::test::Control<QRadioButton>(dlg, 201)->click();
        EXPECT_TRUE(vnk::test::Control<QRadioButton>(dlg, 201)->isChecked());
        EXPECT_TRUE(dlg.OnOK());
    }
    EXPECT_EQ(v.m_bAutomatic, 0);
    EXPECT_EQ(v.m_nCutoff, 0);

    v.m_bAutomatic = 1, v.m_fScanRate = 0.2f; // opened automatic at 0.2 V/s: 1600 Hz
    CFilterSettingDlg433 dlg(v);
    dlg.InitDialog();
    EXPECT_TRUE(vnk::test::Control<QRadioButton>(dlg, 201)->isChecked());
    EXPECT_TRUE(vnk::test::Control<QCheckBox>(dlg, 450)->isChecked());
}
