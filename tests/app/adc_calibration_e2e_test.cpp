// Setup > System... > "ADC Calibration" against vnk-instrument: the converters are measured
// with the instrument's own outputs and the 72-byte record is stored and reads back the same
// values; an offset out of range is reported and nothing is stored; an erased record met by
// the self test is calibrated when the user agrees.
#include "BoxCursors.h"
#include "DialogInput.h"
#include "GuiSession.h"
#include "MenuPath.h"
#include "ModalScript.h"

#include "app/CMainFrame.h"
#include "document/CRoDoc.h"
#include "run/AdcCalibration.h"
#include "run/CHardwareTestDlg.h"
#include "support/InstrumentProcess.h"

#include <QAction>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vnk::test::Click;
using vnk::test::GuiSession;
using vnk::test::MenuAction;
using vnk::test::ModalScript;
using vnk::test::TraceEntry;

const char* const kWarning =
    "ADC calibration is not recommended, unless you think you have large offset and gain errors. \nDo you "
    "want to proceed?";

// System Setup, "ADC Calibration", then Cancel on the dialog.
std::string CalibrateFromSystemSetup(GuiSession& s)
{
    ModalScript script;
    script.Expect("setup", ModalScript::TitleIs("System Setup"), [](QWidget& w) {
        Click(w, 1373);
        Click(w, 2);
    });
    QAction* a = MenuAction(s.Frame(), "&Setup", "&System...");
    if (!a || !a->isEnabled()) return "no enabled System...";
    a->trigger();
    return script.Done() ? std::string() : script.Report();
}

// The instrument's memory writes; with `expect`, after waiting for the first.
std::vector<TraceEntry> Writes(GuiSession& s, bool expect = false)
{
    if (expect)
        s.Instrument().WaitFor(
            [](const TraceEntry& e) { return e.line.find("WRITE address=") != std::string::npos; },
            30000);
    std::vector<TraceEntry> writes;
    for (const TraceEntry& e : s.Instrument().Trace())
        if (e.line.find("WRITE address=") != std::string::npos) writes.push_back(e);
    return writes;
}

struct Values {
    float offset[4], gain[4], range[4], cc;
};

Values Current()
{
    Values v{};
    for (int i = 0; i < 4; ++i)
        v.offset[i] = g_fAdcOffset[i], v.gain[i] = g_fAdcGain[i], v.range[i] = g_afRangeCal[i];
    v.cc = g_fCcCapCal;
    return v;
}

} // namespace

TEST(AdcCalibration, TheRecordIsStoredAndReadsBackTheSameValues)
{
    GuiSession s({"--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    for (int i = 0; i < 4; ++i) g_fAdcOffset[i] = 0, g_fAdcGain[i] = 1, g_afRangeCal[i] = 1;
    s.Boxes().Clear();
    ASSERT_EQ(CalibrateFromSystemSetup(s), "");
    EXPECT_EQ(s.Boxes().Texts(),
              (std::vector<std::string>{kWarning, "ADC offset check and save successful"}));
    const std::vector<TraceEntry> writes = Writes(s, true);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_NE(writes[0].line.find("address=0 n=72"), std::string::npos) << writes[0].line;

    // The emulated converter's true offset is 2 codes, its gain 1.
    const Values measured = Current();
    EXPECT_NEAR(measured.offset[0], 2 * 10.0 / 32768, 1e-5);
    EXPECT_NEAR(measured.offset[1], 2 * 2.5 / 32768, 1e-5);
    EXPECT_NEAR(measured.offset[2], 2 * 10.0 / 32768, 1e-5);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(measured.gain[i], 1.0, 2e-3) << i;
        EXPECT_NEAR(measured.range[i], 1.0, 2e-3) << i;
    }
    EXPECT_NEAR(measured.cc, 1.0, 2e-3);

    // Read back from the instrument, the record gives the same values.
    for (int i = 0; i < 4; ++i) g_fAdcOffset[i] = 0, g_fAdcGain[i] = 1, g_afRangeCal[i] = 1;
    g_fCcCapCal = 0.9f;
    CHardwareTestDlg test;
    test.m_nModel = s.Doc().m_nModel;
    test.ReadAdcCalibration();
    ASSERT_TRUE(test.m_bLinked);
    const Values back = Current();
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(back.offset[i], measured.offset[i]) << i;
        EXPECT_FLOAT_EQ(back.gain[i], measured.gain[i]) << i;
        EXPECT_NEAR(back.range[i], measured.range[i], 1e-6) << i;
    }
    EXPECT_NEAR(back.cc, measured.cc, 1e-6);
}

TEST(AdcCalibration, CancelSendsNothingAndASilentInstrumentFailsTheLink)
{
    GuiSession s({"--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    s.Boxes().Clear();
    s.Boxes().Answer(vnk::IDCANCEL);
    ASSERT_EQ(CalibrateFromSystemSetup(s), "");
    EXPECT_EQ(s.Boxes().Texts(), std::vector<std::string>{kWarning});
    for (const TraceEntry& e : s.Instrument().Trace())
        EXPECT_FALSE(e.kind == "CMD" && e.Int("code") == 98);

    ASSERT_TRUE(s.Instrument().Control("mute"));
    s.Boxes().Clear();
    ASSERT_EQ(CalibrateFromSystemSetup(s), "");
    EXPECT_EQ(s.Boxes().Texts(), (std::vector<std::string>{kWarning, "Link failed."}));
}

TEST(AdcCalibration, AnOffsetOutOfRangeIsReportedAndNothingStored)
{
    // 500 codes: 0.1526 V on the 10 V range, 0.0381 V on the 2.5 V range.
    GuiSession s({"--speed", "20", "--adc-offset", "500"});
    ASSERT_TRUE(s.Started()) << s.Error();
    s.Boxes().Clear();
    const vnk::test::BoxCursors cursors;
    ASSERT_EQ(CalibrateFromSystemSetup(s), "");
    const auto& requests = s.Boxes().Requests();
    ASSERT_EQ(requests.size(), 3u) << requests.size();
    // The question before the measurement; the failures while the wait cursor still shows.
    EXPECT_EQ(cursors.Waits(), (std::vector<bool>{false, true, true}));
    EXPECT_FALSE(vnk::test::BoxCursors::Waiting());
    EXPECT_EQ(requests[1].text, "ADC offset1 = 0.1526V ");
    EXPECT_EQ(requests[1].caption, "ADC offset 1 test error.");
    EXPECT_EQ(requests[2].text, "ADC offset 3 = 0.1526V ");
    EXPECT_EQ(requests[2].caption, "ADC offset 3 test error.");
    EXPECT_TRUE(Writes(s).empty());
    // The failed offsets are reset for this process; the good ones are kept.
    EXPECT_EQ(g_fAdcOffset[0], 0.0f);
    EXPECT_NEAR(g_fAdcOffset[1], 500 * 2.5 / 32768, 1e-4);
}

TEST(AdcCalibration, TheSelfTestCalibratesAnErasedRecordWhenTheUserAgrees)
{
    GuiSession s({"--speed", "20", "--erased-calibration"});
    ASSERT_TRUE(s.Started()) << s.Error();
    s.Boxes().Clear();
    ModalScript script;
    script.Expect("results", ModalScript::TitleIs("Hardware Test Results"),
                  [](QWidget& w) { Click(w, 1); });
    QAction* a = MenuAction(s.Frame(), "&Setup", "&Hardware Test");
    ASSERT_TRUE(a && a->isEnabled());
    a->trigger();
    const std::vector<std::string> texts = s.Boxes().Texts();
    std::string all;
    for (const std::string& t : texts) all += t + " | ";
    EXPECT_TRUE(script.Done()) << script.Report() << all;
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0], "No ADC calibration data is stored. \nDo you want to calibrate now?");
    EXPECT_EQ(texts[1], "ADC offset check and save successful");
    ASSERT_EQ(Writes(s, true).size(), 1u);
}
