// The course of EditParameters that every series shares, shown on series 01 and 03: Cancel,
// a dialog that cannot be shown, a technique without a dialog, indexes off the scale and the
// conversions of the copy in and out.
#include "ScriptedRunner.h"
#include "document/TechniqueId.h"
#include "series/SeriesCatalog.h"
#include "support/PromptRecorder.h"

#include <gtest/gtest.h>

#include <cstring>

using vnk::test::PromptRecorder;
using vnk::test::ScriptedRunner;

namespace {

// Compares the whole record byte by byte, so a change in a field that no check names still shows.
// Float bits must match exactly: 0.0 and -0.0 count as different.
bool SameRecord(const SeriesParams& a, const SeriesParams& b)
{
    return std::memcmp(&a, &b, sizeof(SeriesParams)) == 0;
}

// Values that normalising would alter: 0.12345 becomes 0.123, 2.05 becomes 2.0, and index 0 sets
// the sensitivity to 1e-3. A record that comes back unchanged therefore proves that neither
// conversion nor validation ran.
CTechParamsSeries01 OffGrid(int technique)
{
    CTechParamsSeries01 p;
    p.m_nTechnique = technique;
    p.m_fInitE = 0.12345f;
    p.m_fQuietTime = 2.05f;
    p.m_nSensIndex[0] = 0;
    return p;
}

} // namespace

TEST(SeriesEngine, CancelAndAFailedDialogLeaveEveryFieldAsItWas)
{
    for (int answer : {int(vnk::IDCANCEL), seriesdlg::kDialogFailed}) {
        SCOPED_TRACE(answer);
        PromptRecorder boxes;
        ScriptedRunner dialogs;
        // The edits are scripted although the answer discards them: they must stay in the dialog's
        // copy and never reach the record.
        dialogs.Next().Edit("m_fInitE", 0.5).Edit("m_nSensIndex", 6).Answer(answer);
        CTechParamsSeries01 p = OffGrid(TECH_CV);
        const SeriesParams before = p;
        EXPECT_EQ(p.EditParameters(), 0);
        EXPECT_TRUE(SameRecord(p, before));
        EXPECT_EQ(dialogs.Calls().size(), 1u);
        EXPECT_TRUE(boxes.Texts().empty());
    }
}

// No ScriptedRunner is built here, so the test holds only while no earlier test leaves a runner
// installed.
TEST(SeriesEngine, WithoutARunnerNoDialogCanBeShown)
{
    CTechParamsSeries01 p = OffGrid(TECH_LSV);
    const SeriesParams before = p;
    EXPECT_EQ(p.EditParameters(), 0);
    EXPECT_TRUE(SameRecord(p, before));
}

TEST(SeriesEngine, OkWithoutChangesStillConvertsTheIndexesAndValidates)
{
    ScriptedRunner dialogs;
    CTechParamsSeries01 p = OffGrid(TECH_CV);
    EXPECT_EQ(p.EditParameters(), 1);
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].dialogId, 425);
    EXPECT_FLOAT_EQ(p.m_fSensitivity[0], 1e-3f);
    EXPECT_FLOAT_EQ(p.m_fInitE, 0.123f);
    EXPECT_FLOAT_EQ(p.m_fQuietTime, 2.0f);
}

TEST(SeriesEngine, ATechniqueWithoutADialogOpensNothingAndStillNormalises)
{
    // The result 1 means that the record was normalised, not that a dialog was accepted.
    for (int technique : {int(TECH_IMP), int(TECH_SCV), 44, 99, -1}) {
        SCOPED_TRACE(technique);
        PromptRecorder boxes;
        ScriptedRunner dialogs;
        CTechParamsSeries01 p = OffGrid(technique);
        p.m_fFinalE = -0.2f;
        EXPECT_EQ(p.EditParameters(), 1);
        EXPECT_TRUE(dialogs.Calls().empty());
        EXPECT_TRUE(boxes.Texts().empty());
        EXPECT_FLOAT_EQ(p.m_fSensitivity[0], 1e-3f);
        EXPECT_FLOAT_EQ(p.m_fInitE, 0.123f);
        // Every other id takes its limits from Init and Final E.
        EXPECT_FLOAT_EQ(p.m_fHighE, 0.123f);
        // The larger of Init and Final E becomes High E and the smaller Low E: 0.123 and -0.2.
        EXPECT_FLOAT_EQ(p.m_fLowE, -0.2f);
    }
}

TEST(SeriesEngine, AnIndexOffTheScaleKeepsItsValue)
{
    ScriptedRunner dialogs;
    CTechParamsSeries01 p;
    p.m_nTechnique = TECH_CV;
    p.m_fSensitivity[0] = 3e-5f;
    p.m_fSensitivity[7] = 4e-5f;
    // Index 6 is the last on the scale (1e-3 down six decades is 1e-9), so 7 is the first past its
    // end and -1 is no selection. Both leave the sensitivity alone, and the 7 itself is kept.
    dialogs.Next().Edit("m_nSensIndex", 7).Edit("m_nSensIndex8", -1).Edit("m_nSensIndex2", 6);
    EXPECT_EQ(p.EditParameters(), 1);
    EXPECT_EQ(p.m_nSensIndex[0], 7);
    EXPECT_FLOAT_EQ(p.m_fSensitivity[0], 3e-5f);
    EXPECT_FLOAT_EQ(p.m_fSensitivity[7], 4e-5f);
    EXPECT_FLOAT_EQ(p.m_fSensitivity[1], 1e-9f);
}

// The copy into the dialog truncates, so 2.7 segments come back as 2 even when the user edits
// nothing; the cycles then follow the segments.
TEST(SeriesEngine, CountsShownAsIntegersComeBackTruncated)
{
    ScriptedRunner dialogs;
    CTechParamsSeries01 p;
    p.m_nTechnique = TECH_CV;
    p.m_fSegments = 2.7f;
    p.m_fInitPolarity = 0.9f;
    p.m_nScalesDuringRun = 3;
    EXPECT_EQ(p.EditParameters(), 1);
    const SeriesDialogCall& shown = dialogs.Calls().at(0);
    EXPECT_EQ(shown.Get("m_fSegments"), 2);
    EXPECT_EQ(shown.Get("m_fInitPolarity"), 0);
    EXPECT_EQ(p.m_fSegments, 2.0f);
    EXPECT_EQ(p.m_fCycles, 2.0f);
    EXPECT_EQ(p.m_fInitPolarity, 0.0f);

    // The scales combo shows the count minus one and gives it back plus one.
    p.m_nTechnique = TECH_IT;
    // The first call had no script and was a plain OK. This one is the second, hence at(1): a
    // count of 3 shows as 2, and the picked 0 returns as 1.
    dialogs.Next().Edit("m_nScalesDuringRun", 0);
    EXPECT_EQ(p.EditParameters(), 1);
    EXPECT_EQ(dialogs.Calls().at(1).Get("m_nScalesDuringRun"), 2);
    EXPECT_EQ(p.m_nScalesDuringRun, 1);
}

TEST(SeriesEngine, ObjectsAreIndependentValues)
{
    CTechParamsSeries01 a;
    CTechParamsSeries03 b;
    EXPECT_EQ(a.m_nSensIndex[0], 3);
    EXPECT_EQ(b.m_nSensIndex[0], 15);
    CTechParamsSeries01 c = a;
    c.m_fInitE = 1;
    EXPECT_EQ(a.m_fInitE, 0.0f);
    // Copies keep their own fields but refer to one and the same series descriptor.
    EXPECT_EQ(&c.Series(), &a.Series());
}
