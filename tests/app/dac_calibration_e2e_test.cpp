// The DAC Calibration panel against vnk-instrument: the output buttons drive all eight DACs,
// the typed readings are checked, kept, saved at address 244 and read back; a record never
// stored is reported.
#include "DialogInput.h"
#include "GuiSession.h"

#include "document/CRoDoc.h"
#include "hardware/CDacCalibrationDlg.h"
#include "run/calibration/DacCalibration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vnk::test::Click;
using vnk::test::GuiSession;
using vnk::test::TraceEntry;
using vnk::test::Type;
using D = CDacCalibrationDlg;

// Waits for a command 5 with eight words whose first is `first`; its words, or none.
std::vector<int> DacWords(GuiSession& s, int first)
{
    std::vector<int> words;
    // The wait's own result is dropped: on a timeout words stays empty, and the caller's
    // comparison with eight values fails instead.
    s.Instrument().WaitFor(
        [&](const TraceEntry& e) {
            // The count is tested before Words()[0] is read, so a command without words never
            // reaches the index.
            if (e.kind != "CMD" || e.Int("code") != 5 || e.Words().size() != 8 ||
                e.Words()[0] != first)
                return false;
            words = e.Words();
            return true;
        },
        30000);
    return words;
}

void TypeAll(D& dlg, int (*id)(int), const char* text)
{
    for (int i = 0; i < 8; ++i) Type(dlg, id(i), text);
}

// Gains and offsets are globals that outlive the session. The destructor puts back gain 1 and
// offset 0 even when an ASSERT leaves the test early.
struct Restore {
    ~Restore()
    {
        for (int i = 0; i < 8; ++i) SetDacGain(i, 1.0f), g_fDacOffset[i] = 0;
    }
};

} // namespace

TEST(DacCalibrationPanel, CalibratesSavesAndReadsBack)
{
    Restore restore;
    GuiSession s({"--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    D dlg(s.Doc().m_nModel);
    dlg.InitDialog();
    s.Boxes().Clear();

    // Before any calibration the calibrated outputs are refused.
    Click(dlg, D::kPlus9);
    EXPECT_EQ(
        s.Boxes().Texts(),
        std::vector<std::string>{"DAC calibration data is not stored. Please calibrate and save."});
    Click(dlg, D::kPlus10);
    // Uncorrected outputs follow volts / 10 * 32767 + 32768: +10 V gives 65535 and -10 V gives 1,
    // not 0.
    EXPECT_EQ(DacWords(s, 65535), std::vector<int>(8, 65535));
    Click(dlg, D::kMinus10);
    EXPECT_EQ(DacWords(s, 1), std::vector<int>(8, 1));

    s.Boxes().Clear();
    // 10.2 V is the reading refused; it stops the whole write, and nothing counts as loaded
    // afterwards.
    TypeAll(dlg, D::Plus10Id, "10.2");
    TypeAll(dlg, D::Minus10Id, "-9.95");
    TypeAll(dlg, D::ZeroId, "0.01");
    Click(dlg, D::kWrite);
    EXPECT_EQ(s.Boxes().Texts(), std::vector<std::string>{"DAC +10V out of range."});
    EXPECT_FALSE(DacCalibrationLoaded());

    s.Boxes().Clear();
    TypeAll(dlg, D::Plus10Id, "10.05");
    // The last DAC gets its own reading, so that a mixed-up channel shows. The -9.95 and 0.01
    // typed before still stand: its gain is 20 / 19.92 = 1.00402, the others' 20 / 20 = 1.
    Type(dlg, D::Plus10Id(7), "9.97");
    Click(dlg, D::kWrite);
    EXPECT_EQ(s.Boxes().Texts(),
              std::vector<std::string>{"DAC gain and offset coefficients saved successfully."});
    EXPECT_NEAR(DacGain(7), 20 / (9.97 + 9.95), 1e-5);
    EXPECT_NEAR(g_fDacOffset[0], 0.01, 1e-6);
    bool written = false;
    for (const TraceEntry& e : s.Instrument().Trace())
        written = written || e.line.find("WRITE address=244 n=48") != std::string::npos;
    EXPECT_TRUE(written);

    Click(dlg, D::kPlus9);
    // DAC 1: gain 1, offset 0.01 V.
    const int expected = int((9 - 0.01) / 10 * 32767 + 32768 + 0.1);
    const std::vector<int> words = DacWords(s, expected);
    // An empty result must end the test here, before words[7] is read.
    ASSERT_EQ(words.size(), 8u);
    // Gain 1.00402 turns 9 V into 9.03614; less 0.01 that is 62343.97, and the added 0.1 lifts it
    // to 62344 before int cuts the fraction off. DAC 1 gives 62225.
    EXPECT_EQ(words[7], int((20 / (9.97 + 9.95) * 9 - 0.01) / 10 * 32767 + 32768 + 0.1));

    // A fresh panel reads the stored record back.
    for (int i = 0; i < 8; ++i) SetDacGain(i, 1.0f), g_fDacOffset[i] = 0;
    // The globals were just reset, so the values checked below must come from the record read
    // through this second panel.
    D again(s.Doc().m_nModel);
    again.InitDialog();
    s.Boxes().Clear();
    Click(again, D::kRead);
    EXPECT_TRUE(s.Boxes().Texts().empty());
    EXPECT_NEAR(DacGain(7), 20 / (9.97 + 9.95), 1e-4);
    EXPECT_NEAR(g_fDacOffset[3], 0.01, 2e-4);
    EXPECT_NEAR(std::stod(vnk::test::Text(again, D::Plus10Id(7))), 9.97, 1e-3);
}

TEST(DacCalibrationPanel, NothingStoredAndNoLinkAreReported)
{
    GuiSession s({"--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    D dlg(s.Doc().m_nModel);
    dlg.InitDialog();
    s.Boxes().Clear();
    Click(dlg, D::kRead);
    EXPECT_EQ(
        s.Boxes().Texts(),
        std::vector<std::string>{"DAC calibration data is not stored. Please calibrate and save."});
    ASSERT_TRUE(s.Instrument().Control("mute"));
    // Cleared again so that the refusal of the read does not mix with the link message.
    s.Boxes().Clear();
    Click(dlg, D::kZero);
    EXPECT_EQ(s.Boxes().Texts(), std::vector<std::string>{"Link failed."});
}
