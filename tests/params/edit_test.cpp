// EditParameters without widgets: the dialog runner is a script.
#include "params/CTechParams.h"
#include "params/ParamDialogHost.h"

#include "document/TechniqueId.h"
#include "platform/Prompt.h"
#include "settings/ProcessGlobals.h"
#include "support/PromptRecorder.h"

#include <gtest/gtest.h>

#include <functional>

using vnk::test::PromptRecorder;

namespace {

// Installs a runner for one test: records the template and what the dialog was shown.
class ScriptedDialog {
public:
    // With no act the scripted user accepts the record unchanged. The runner captures this object,
    // so it has to stay in scope for as long as EditParameters may be called.
    explicit ScriptedDialog(std::function<int(CTechParams&)> act = nullptr) : m_act(std::move(act))
    {
        // SetRunner hands back the runner it replaces. It is kept so the destructor can put it
        // back, which makes nested scripts unwind correctly when the last one made is the first
        // destroyed.
        m_old = paramdlg::SetRunner([this](int templateId, CTechParams& work) {
            m_template = templateId;
            // The copy is taken before m_act edits work. Shown() therefore holds the record after
            // the adjustments made ahead of the dialog and before the scripted input.
            m_shown = work;
            ++m_runs;
            // The value returned stands for the button pressed: IDOK or IDCANCEL.
            return m_act ? m_act(work) : vnk::IDOK;
        });
    }
    ~ScriptedDialog() { paramdlg::SetRunner(std::move(m_old)); }
    int Template() const { return m_template; }
    int Runs() const { return m_runs; }
    const CTechParams& Shown() const { return m_shown; }

private:
    std::function<int(CTechParams&)> m_act;
    paramdlg::Runner m_old;
    int m_template = 0;
    int m_runs = 0;
    CTechParams m_shown;
};

// Index 5 and 1e-6 agree on the sensitivity scale, where index n stands for 10 to the power
// -(n+1). A test that wants to see the index converted has to change one of the two, as those
// using index 2 do.
CTechParams Record(int technique, bool second = false)
{
    CTechParams p;
    p.m_nTechnique = technique;
    p.m_bElectrode2 = second ? 1 : 0;
    p.m_nSensIndex = 5;
    p.m_fSensitivity = 1e-6f;
    return p;
}

} // namespace

// The template depends on the technique and, for some techniques only, on the second-electrode
// flag: CV gives 820 or 821, while TAFEL gives 654 either way. The probe rows also set the model,
// because a probe technique opens a dialog only for a suitable one.
TEST(EditParameters, ChoosesTheDialogByTechniqueVariantAndModel)
{
    struct Case {
        int technique;
        bool second;
        int model;
        int expected;
    };
    const int closed = MODEL_SECM_CLOSED_LOOP;
    // clang-format off
    const Case cases[] = {
        {TECH_CV, false, closed, 820},    {TECH_CV, true, closed, 821},
        {TECH_LSV, false, closed, 646},   {TECH_LSV, true, closed, 720},
        {TECH_SCV, false, closed, 649},   {TECH_SCV, true, closed, 658},
        {TECH_TAFEL, false, closed, 654}, {TECH_TAFEL, true, closed, 654},
        {TECH_DPV, false, closed, 640},   {TECH_DPV, true, closed, 659},
        {TECH_NPV, false, closed, 648},   {TECH_NPV, true, closed, 657},
        {TECH_SWV, false, closed, 652},   {TECH_SWV, true, closed, 653},
        {TECH_DNPV, false, closed, 638},  {TECH_DNPV, true, closed, 638},
        {TECH_CC, true, closed, 633},     {TECH_ZCCC, true, closed, 796},
        {TECH_PAC, true, closed, 736},    {TECH_PAC, false, MODEL_SECM_PIEZO, 736},
        {TECH_SECM, true, MODEL_SECM_STEPPER, 731},
        {TECH_PSC, false, closed, 734},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.technique << (c.second ? " second" : " first"));
        // A new script for each row starts with template 0, so a row that opens no dialog fails
        // instead of passing on the id of the row before.
        ScriptedDialog dlg;
        CTechParams p = Record(c.technique, c.second);
        p.m_nModel = c.model;
        EXPECT_EQ(p.EditParameters(), 1);
        EXPECT_EQ(dlg.Template(), c.expected);
    }
}

// A known probe technique on an unsuitable model skips the dialog silently and still returns 1, so
// the caller cannot tell this from an accepted dialog by the result alone. A technique with no
// dialog at all gets a message instead.
TEST(EditParameters, ProbeTechniqueWithoutProbeModelOpensNothing)
{
    PromptRecorder boxes;
    ScriptedDialog dlg;
    CTechParams p = Record(TECH_PAC);
    p.m_nModel = MODEL_BATTERY_8CH;
    EXPECT_EQ(p.EditParameters(), 1);
    EXPECT_EQ(dlg.Runs(), 0);
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST(EditParameters, TechniqueWithoutDialogIsReportedThenValidated)
{
    PromptRecorder boxes;
    ScriptedDialog dlg;
    CTechParams p = Record(TECH_QCM);
    // Four decimals, so that validation leaves a visible trace when it rounds to three: 0.2346
    // becomes 0.235.
    p.m_fInitE = 0.2346f;
    // Index 2 stands for 0.001 while Record left the value at 1e-6, so the later check can only
    // pass if the index was converted.
    p.m_nSensIndex = 2;
    EXPECT_EQ(p.EditParameters(), 1);
    EXPECT_EQ(dlg.Runs(), 0);
    ASSERT_EQ(boxes.Requests().size(), 1u);
    // rfind with start position 0 matches at the beginning or not at all, so this tests the prefix
    // and leaves the rest of the message open.
    EXPECT_EQ(boxes.Requests()[0].text.rfind("Invalid technique ID = 30.\n\n", 0), 0u);
    EXPECT_EQ(boxes.Requests()[0].type, vnk::MB_OK);
    EXPECT_FLOAT_EQ(p.m_fInitE, 0.235f); // validated
    EXPECT_EQ(p.m_fSensitivity, 0.001f); // index converted
}

// The rule compares scan rate divided by sample interval with a limit that depends on the variant,
// and clears automatic sensitivity above it. A ratio of 8 keeps the flag for LSV's first variant
// and clears it for the second.
TEST(EditParameters, AutoSensitivityRuleBeforeTheDialog)
{
    struct Case {
        int technique;
        bool second;
        float rate, interval;
        int shown;
    };
    // clang-format off
    const Case cases[] = {
        {TECH_CV, false, 0.1f, 0.001f, 0},  // ratio 100
        {TECH_CV, false, 0.01f, 0.001f, 1}, // ratio 10
        {TECH_CV, true, 0.1f, 0.001f, 0},
        {TECH_LSV, false, 0.008f, 0.001f, 1},
        {TECH_LSV, true, 0.008f, 0.001f, 0}, // ratio 8 above the 5.001 of the second variant
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.technique << " " << c.second << " " << c.rate);
        // Cancel keeps the steps that follow OK out of the picture, so a changed flag comes from
        // the rule that runs before the dialog.
        ScriptedDialog dlg([](CTechParams&) { return vnk::IDCANCEL; });
        CTechParams p = Record(c.technique, c.second);
        // The flag starts set, so a 0 in the shown column means the rule cleared it.
        p.m_bAutoSens = 1;
        p.m_fScanRate = c.rate;
        p.m_fSampleInterval = c.interval;
        EXPECT_EQ(p.EditParameters(), 0);
        EXPECT_EQ(dlg.Shown().m_bAutoSens, c.shown);
        EXPECT_EQ(p.m_bAutoSens, c.shown); // the adjustment stays after Cancel
    }
}

TEST(EditParameters, LsvSecondVariantKeepsTheBoxAsTheUserLeftIt)
{
    // The ratio is 0.008 / 0.001 = 8, so the flag is cleared before the dialog. The script then
    // ticks it again, and it must survive OK: running the rule a second time for this variant
    // would undo the user's choice.
    ScriptedDialog dlg([](CTechParams& w) {
        w.m_bAutoSens = 1;
        return vnk::IDOK;
    });
    CTechParams p = Record(TECH_LSV, true);
    p.m_fScanRate = 0.008f;
    p.m_fSampleInterval = 0.001f;
    EXPECT_EQ(p.EditParameters(), 1);
    // Proves that the box really was shown cleared, so the 1 in the record comes from the script.
    EXPECT_EQ(dlg.Shown().m_bAutoSens, 0);
    EXPECT_EQ(p.m_bAutoSens, 1);
}

TEST(EditParameters, RulesAfterOk)
{
    {
        // After OK the second CV variant drops the electrode swap entered here and copies the
        // segment count, 5, into the cycles.
        ScriptedDialog dlg([](CTechParams& w) {
            w.m_fScanRate = 30;
            w.m_bSwapElectrodes = 1;
            w.m_fSegments = 5;
            return vnk::IDOK;
        });
        CTechParams p = Record(TECH_CV, true);
        p.EditParameters();
        EXPECT_EQ(p.m_bSwapElectrodes, 0);
        EXPECT_EQ(p.m_fCycles, 5.0f);
    }
    {
        // CV second variant raises the sample interval whether or not auxiliary recording is on.
        ScriptedDialog dlg([](CTechParams& w) {
            // Half the 0.001 floor. Whether it is raised depends on the technique variant and, for
            // LSV's first variant, on the auxiliary recording flag.
            w.m_fSampleInterval = 0.0005f;
            return vnk::IDOK;
        });
        CTechParams second = Record(TECH_CV, true);
        second.EditParameters();
        EXPECT_FLOAT_EQ(second.m_fSampleInterval, 0.001f);
        CTechParams first = Record(TECH_LSV, false);
        first.m_fScanRate = 0.001f;
        first.EditParameters();
        EXPECT_FLOAT_EQ(first.m_fSampleInterval, 0.0005f);
        // This flag is all that is set between the two runs. The script enters 0.0005 again in the
        // second one, so the 0.001 that follows is the work of that run's rule.
        first.m_bAuxRecording = 1;
        first.EditParameters();
        EXPECT_FLOAT_EQ(first.m_fSampleInterval, 0.001f);
    }
    {
        ScriptedDialog dlg([](CTechParams& w) {
            w.m_fSampleInterval = 0.25f;
            return vnk::IDOK;
        });
        // The i-t technique keeps its interval in two fields, and OK copies the edited one into
        // the other. 0.25 is exact in binary, so the comparison can be exact.
        CTechParams it = Record(TECH_IT);
        it.EditParameters();
        EXPECT_EQ(it.m_fTimeSampleInterval, 0.25f);
    }
}

// The record is changed before the dialog opens, then the dialog edits a working copy that Cancel
// drops. The sign change to 1e-6 therefore stays, while the 5 and the index 0 typed by the script
// never reach the record.
TEST(EditParameters, CancelReturnsZeroAndRunsNothingAfterTheDialog)
{
    ScriptedDialog dlg([](CTechParams& w) {
        w.m_fCathodicCurrent = 5;
        w.m_nSensIndex = 0;
        return vnk::IDCANCEL;
    });
    CTechParams p = Record(TECH_PSA);
    p.m_fCathodicCurrent = -1e-6f;
    // Validation would round this to 0.235, and converting index 2 would turn the sensitivity into
    // 0.001. Both values staying as they are shows that neither step ran.
    p.m_fInitE = 0.2346f;
    p.m_nSensIndex = 2;
    EXPECT_EQ(p.EditParameters(), 0);
    EXPECT_EQ(dlg.Shown().m_fCathodicCurrent, 1e-6f);
    EXPECT_EQ(p.m_fCathodicCurrent, 1e-6f); // the pre-dialog adjustment stays
    EXPECT_EQ(p.m_fInitE, 0.2346f);         // no validation
    EXPECT_EQ(p.m_fSensitivity, 1e-6f);     // no index conversion
    EXPECT_EQ(p.m_nSensIndex, 2);
}

// Each channel converts its own index. Position 13 gives channel 1 the value 1e-7 but leaves
// channel 2 alone, and an index off the scale, such as 16 or -1, keeps the earlier value.
TEST(EditParameters, SensitivityFromTheChosenPositions)
{
    struct Case {
        int index1, index2;
        float value1, value2;
    };
    // clang-format off
    const Case cases[] = {
        {13, 13, 1e-7f, 1e-6f},  // channel 1 takes the extension whatever the technique
        {16, 0, 1e-6f, 0.1f},    // off the scale: unchanged
        {-1, -1, 1e-6f, 1e-6f},
        {11, 11, 1e-12f, 1e-12f},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index1 << " " << c.index2);
        ScriptedDialog dlg([&c](CTechParams& w) {
            w.m_nSensIndex = c.index1;
            w.m_nSensIndex2 = c.index2;
            return vnk::IDOK;
        });
        CTechParams p = Record(TECH_DPV);
        // Channel 2 starts at 1e-6 like channel 1, so 1e-6 in the table means that the index
        // changed nothing.
        p.m_fSensitivity2 = 1e-6f;
        EXPECT_EQ(p.EditParameters(), 1);
        EXPECT_EQ(p.m_fSensitivity, c.value1);
        EXPECT_EQ(p.m_fSensitivity2, c.value2);
    }
}

TEST(EditParameters, WithoutARunnerTheRecordIsOnlyNormalised)
{
    // The runner is shared by the whole process, so the old one must go back at the end. The
    // checks between are EXPECTs, which do not leave the test early and so cannot skip that.
    const auto old = paramdlg::SetRunner(nullptr);
    CTechParams p = Record(TECH_CV);
    // With no runner the result is still 1 and the interval is still rounded, here from 0.0016 to
    // 0.002.
    p.m_fSampleInterval = 0.0016f;
    EXPECT_EQ(p.EditParameters(), 1);
    EXPECT_FLOAT_EQ(p.m_fSampleInterval, 0.002f);
    paramdlg::SetRunner(old);
}

// The probe's speed cap says in its own warning that it lengthened the increment time: the
// report of values the rules changed names that change no second time, and still names the
// others.
TEST(EditParameters, TheSpeedCapSaysItsChangeOnce)
{
    PromptRecorder boxes;
    std::vector<std::pair<float, float>> incrTimes; // entered and used, as reported
    std::vector<std::pair<float, float>> quietTimes;
    paramdlg::ChangeReporter old =
        paramdlg::SetChangeReporter([&](int, const CTechParams& entered, const CTechParams& used) {
            // Both vectors grow together, one entry per report, so the size check on incrTimes
            // also covers the indexing of quietTimes.
            incrTimes.emplace_back(entered.m_fIncrTime, used.m_fIncrTime);
            quietTimes.emplace_back(entered.m_fQuietTime, used.m_fQuietTime);
        });
    ScriptedDialog dialog([](CTechParams& work) {
        work.m_fXDistance = work.m_fYDistance = 1000; // um: 21 points a line
        work.m_fIncrDist = 50;                        // um
        work.m_fIncrTime = 0.01f;                     // s: 5000 um/s against the cap's 1500
        work.m_fQuietTime = 2.04f; // rounded to tenths: a change the report still names
        return vnk::IDOK;
    });
    CTechParams p = Record(TECH_SECM);
    p.m_nModel = MODEL_SECM_STEPPER;
    EXPECT_EQ(p.EditParameters(), 1);
    // The reporter holds references to the local vectors, so it has to be replaced before they go
    // out of scope.
    paramdlg::SetChangeReporter(std::move(old));
    // 50 um in 0.01 s is 5000 um/s, in 0.02 s 2500 and in 0.04 s 1250, the first speed under the
    // cap.
    EXPECT_FLOAT_EQ(p.m_fIncrTime, 0.04f); // doubled twice: 1250 um/s
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{
                                 "(Incrment distance / increment time) should not exceed maximum "
                                 "motor moving speed (1500um/s). Automatically increase the "
                                 "increment time."}));
    ASSERT_EQ(incrTimes.size(), 1u);
    // The dialog left 0.01 and the record ends at 0.04, yet the two reported times are equal, so a
    // report that compares them has nothing to say about the increment time.
    EXPECT_EQ(incrTimes[0].first, incrTimes[0].second);
    EXPECT_FLOAT_EQ(quietTimes[0].first, 2.04f);
    EXPECT_NE(quietTimes[0].second, 2.04f);
}
