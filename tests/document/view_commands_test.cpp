// The View menu's small commands of the document: Equations asks the help for the topic of
// the setup technique, Clock shows its dialog, SECM Probe Status toggles the one panel.
#include "document/CRoDoc.h"
#include "document/FrameServices.h"
#include "settings/ProcessGlobals.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class RecordingFrame : public CFrameServices {
public:
    RecordingFrame() : m_old(CFrameServices::Install(this)) {}
    ~RecordingFrame() override { CFrameServices::Install(m_old); }
    void WinHelp(uint32_t context) override { help.push_back(context); }
    int RunClockDialog() override
    {
        ++clocks;
        return 1;
    }
    void ShowProbeStatusPanel(bool show) override { shown = show; }
    bool IsProbeStatusPanelShown() const override { return shown; }

    std::vector<uint32_t> help;
    int clocks = 0;
    bool shown = false;

private:
    CFrameServices* m_old;
};

TEST(ViewCommands, EquationsAsksForTheTechniquesTopic)
{
    struct Case {
        int technique;
        uint32_t context;
    };
    // clang-format off
    const Case cases[] = {
        {0, 0x32002},  {1, 0x32002},  {2, 0x32006},  {3, 0x32008},  {4, 0x32010},
        {5, 0x32012},  {8, 0x32018},  {10, 0x32022}, {11, 0x32024}, {12, 0x32028},
        {13, 0x32032}, {14, 0x32030}, {17, 0x32030}, {28, 0x32030}, {15, 0x32026},
        {21, 0x32026}, {32, 0x32026}, {43, 0x32026}, {16, 0x32034},
        // Every other technique, and ids outside the table, fall back to the command's topic.
        {18, 0x28047}, {26, 0x28047}, {38, 0x28047}, {42, 0x28047}, {-1, 0x28047}, {99, 0x28047},
    };
    // clang-format on
    RecordingFrame frame;
    CRoDoc doc;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.technique);
        frame.help.clear();
        doc.m_nTechnique = c.technique;
        doc.OnEquations();
        EXPECT_EQ(frame.help, std::vector<uint32_t>{c.context});
    }
}

TEST(ViewCommands, EquationsAndClockWaitForTheRunButProbeStatusDoesNot)
{
    RecordingFrame frame;
    CRoDoc doc;
    doc.m_bRunning = 1;
    doc.OnEquations();
    doc.OnClock();
    EXPECT_TRUE(frame.help.empty());
    EXPECT_EQ(frame.clocks, 0);
    doc.OnProbeStatus();
    EXPECT_TRUE(frame.shown);
    EXPECT_EQ(doc.m_bProbeStatusShown, 1);
    doc.OnProbeStatus();
    EXPECT_FALSE(frame.shown);
    EXPECT_EQ(doc.m_bProbeStatusShown, 0);

    doc.m_bRunning = 0;
    g_bSpecialViewMode = 1;
    doc.OnClock();
    EXPECT_EQ(frame.clocks, 0);
    g_bSpecialViewMode = 0;
    doc.OnClock();
    EXPECT_EQ(frame.clocks, 1);
}

TEST(ViewCommands, OnePanelForEveryDocument)
{
    // A second document's command hides the panel the first one showed.
    RecordingFrame frame;
    CRoDoc first, second;
    first.OnProbeStatus();
    EXPECT_TRUE(frame.shown);
    second.OnProbeStatus();
    EXPECT_FALSE(frame.shown);
    first.OnProbeStatus();
    EXPECT_TRUE(frame.shown);
}

} // namespace
