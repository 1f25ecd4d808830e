#include "document/CRoDoc.h"
#include "document/CmdUI.h"
#include "document/CommandIds.h"
#include "document/FrameServices.h"
#include "document/ShellGlobals.h"
#include "link/LinkState.h"
#include "settings/SettingsGlobals.h"
#include "support/FreshSettings.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using vnk::test::FreshSettings;
using vnk::test::TempFolder;

namespace {
// Keeps only the latest status text and title. SetStatusText returns true through the comma
// operator after storing the text.
struct StatusCapture : CFrameServices {
    std::string text, title;
    bool SetStatusText(const std::string& t) override { return text = t, true; }
    void SetMainWindowTitle(const std::string& t) override { title = t; }
};
} // namespace

TEST(IdleHook, StatusTextWithThePortCheckOffAndOn)
{
    TempFolder folder;
    FreshSettings();
    StatusCapture capture;
    // The capture lives on the stack, so the former services must be back in place before this
    // test returns.
    CFrameServices* old = CFrameServices::Install(&capture);
    CRoDoc doc;
    doc.m_strTechCode = "CV";
    g_bCheckPortWhileIdle = 0;
    CCmdUI ui(ID_PRESENT_DATA_PLOT);
    doc.OnUpdatePresentDataPlot(ui);
    EXPECT_EQ(capture.text, "CV       3-Electrode");
    EXPECT_FALSE(ui.m_bEnabled); // no data
    EXPECT_NE(capture.title.find(" - Legacy Version (Windows 98 / 2000 / Me)"), std::string::npos);
    g_bFourElectrode = 1;
    g_bCheckPortWhileIdle = 1;
    g_nComPort = 12; // nothing behind it here: reopened quietly, no box
    doc.OnUpdatePresentDataPlot(ui);
    EXPECT_EQ(capture.text, "CV       4-Electrode        No COM");
    // These globals outlive the document, and a later test would otherwise start with four
    // electrodes and the port check on.
    g_bFourElectrode = 0;
    g_bCheckPortWhileIdle = 0;
    CFrameServices::Install(old);
}

TEST(IdleHook, WindowTitleSeriesLetter)
{
    const std::string base = "VNK900D Kind";
    // The series number picks the letter after 900: 4 gives D, 1 gives A and 0 drops the letter.
    // An unlisted number such as 7 leaves the base name as it is.
    EXPECT_EQ(CRoDoc::BuildWindowTitle(base, 4),
              "VNK900D Kind - Legacy Version (Windows 98 / 2000 / Me)");
    EXPECT_EQ(CRoDoc::BuildWindowTitle(base, 1),
              "VNK900A Kind - Legacy Version (Windows 98 / 2000 / Me)");
    EXPECT_EQ(CRoDoc::BuildWindowTitle(base, 0),
              "VNK900 Kind - Legacy Version (Windows 98 / 2000 / Me)");
    EXPECT_EQ(CRoDoc::BuildWindowTitle(base, 7),
              "VNK900D Kind - Legacy Version (Windows 98 / 2000 / Me)");
}

TEST(IdleHook, PiezoBelowTwentyIsNotWatched)
{
    TempFolder folder;
    FreshSettings();
    CRoDoc doc;
    // With all three positions under 20 the pass returns no trace: the last X position stays at
    // its initial 0.
    g_fPiezoX = g_fPiezoY = g_fPiezoZ = 19.9f;
    doc.WatchPiezo();
    EXPECT_EQ(doc.m_fLastPiezoX, 0.0f);
    // One axis above 20 is enough for the pass to record all three.
    g_fPiezoX = 61;
    doc.WatchPiezo();
    EXPECT_EQ(doc.m_fLastPiezoX, 61.0f);
    EXPECT_EQ(doc.m_fLastPiezoY, 19.9f); // the others are kept up to date too
    g_fPiezoX = g_fPiezoY = g_fPiezoZ = 0;
}

namespace {

std::string PiezoWarning(char axis, int volts, int minutes)
{
    const std::string a(1, axis);
    return a + " piezo voltage is greater than " + std::to_string(volts) + "V for " +
           std::to_string(minutes) + " minutes. Please move " + a + " piezo to lower position.";
}

// One minute in milliseconds, the unit of the times given to WatchPiezo.
constexpr uint32_t kMin = 60000;

struct PiezoWatch : ::testing::Test {
    PiezoWatch() { FreshSettings(); }
    ~PiezoWatch() override { g_fPiezoX = g_fPiezoY = g_fPiezoZ = 0; }
    // Zeroes the other axes first, so that a warning can come only from the axis under test.
    void Hold(int axis, float position)
    {
        g_fPiezoX = g_fPiezoY = g_fPiezoZ = 0;
        (axis == 0 ? g_fPiezoX : axis == 1 ? g_fPiezoY : g_fPiezoZ) = position;
    }
    TempFolder folder;
    vnk::test::PromptRecorder boxes;
};

} // namespace

TEST_F(PiezoWatch, EachLevelWarnsOnlyPastItsPeriod)
{
    struct Case {
        int axis;
        float position;
        uint32_t period; // silent at exactly this hold, the warning 1 ms later
        std::string text;
    };
    // The limits are strict: above 60 warns after 10 minutes, above 40 after 20, above 20 after
    // 40. So 60 falls in the middle level and 40 in the lowest.
    const Case cases[] = {
        {0, 61, 10 * kMin, PiezoWarning('X', 115, 10)},
        {0, 60, 20 * kMin, PiezoWarning('X', 75, 20)}, // 60 is not above 60
        {0, 50, 20 * kMin, PiezoWarning('X', 75, 20)},
        {0, 40, 40 * kMin, PiezoWarning('X', 45, 40)},
        {0, 25, 40 * kMin, PiezoWarning('X', 45, 40)},
        {1, 61, 10 * kMin, PiezoWarning('Y', 115, 10)},
        {1, 41, 20 * kMin, PiezoWarning('Y', 75, 20)},
        {1, 21, 40 * kMin, PiezoWarning('Y', 45, 40)},
        {2, 99, 10 * kMin, PiezoWarning('Z', 115, 10)},
        {2, 45, 20 * kMin, PiezoWarning('Z', 75, 20)},
        {2, 20.5f, 40 * kMin, PiezoWarning('Z', 45, 40)},
    };
    // Near the counter's wrap too: the elapsed time is an unsigned difference.
    for (uint32_t start : {1000u, 0xFFFFFFFFu - 5 * kMin}) {
        // The second start lies 300000 ms before the counter's maximum. Adding 600000 wraps it to
        // 299999, yet the unsigned difference is still 600000.
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.axis) + " at " + std::to_string(c.position));
            // A new document for each case starts without a recorded position or a running timer
            // from the case before.
            CRoDoc doc;
            Hold(c.axis, c.position);
            boxes.Clear();
            doc.WatchPiezo(start); // the first pass records the position
            doc.WatchPiezo(start + c.period);
            EXPECT_TRUE(boxes.Texts().empty());
            doc.WatchPiezo(start + c.period + 1);
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{c.text});
        }
    }
}

TEST_F(PiezoWatch, AtTwentyOrBelowNothingWarns)
{
    // Exactly 20 is still too low to warn, even after 120 minutes, three times the longest period.
    for (float position : {20.0f, 19.9f}) {
        CRoDoc doc;
        Hold(0, position);
        boxes.Clear(); // what the document said at its start
        doc.WatchPiezo(1000);
        doc.WatchPiezo(1000 + 120 * kMin);
        EXPECT_TRUE(boxes.Texts().empty()) << position;
    }
}

TEST_F(PiezoWatch, AHeldPositionWarnsAgainEachPeriodAndAMoveRestartsTheTimer)
{
    CRoDoc doc;
    Hold(0, 61);
    boxes.Clear(); // what the document said at its start
    const uint32_t t0 = 5000;
    doc.WatchPiezo(t0);
    doc.WatchPiezo(t0 + 10 * kMin + 1);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    // The warning restarted the period: 10 minutes after it, not after the first pass.
    doc.WatchPiezo(t0 + 20 * kMin + 1);
    EXPECT_EQ(boxes.Texts().size(), 1u);
    // The last warning came at 10 minutes plus 1 ms, so this pass is 600001 ms after it, the first
    // moment past the period.
    doc.WatchPiezo(t0 + 20 * kMin + 2);
    EXPECT_EQ(boxes.Texts().size(), 2u);

    // The smallest move restarts the timer.
    const uint32_t moved = t0 + 25 * kMin;
    g_fPiezoX = 61.0001f;
    doc.WatchPiezo(moved);
    // Without the move this pass would warn, being 600001 ms after the second warning.
    doc.WatchPiezo(t0 + 30 * kMin + 3); // 10 minutes after the last warning, 5 after the move
    EXPECT_EQ(boxes.Texts().size(), 2u);
    doc.WatchPiezo(moved + 10 * kMin + 1);
    EXPECT_EQ(boxes.Texts().size(), 3u);
}
