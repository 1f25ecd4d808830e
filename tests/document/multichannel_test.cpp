// The multi-channel switch: a channel's saved values and points become the present data,
// "All Ch" shows every channel, and the check marks follow.
#include "document/CRoDoc.h"
#include "document/CmdUI.h"
#include "document/CommandIds.h"
#include "support/FreshSettings.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"
#include "view/ViewGlobals.h"

#include <gtest/gtest.h>

namespace {

using namespace vnk::test;

// Gives each test a document whose channel 3 holds a saved run while its present data are
// something else, so every value seen later shows where it came from.
struct MultiChannel : ::testing::Test {
    void SetUp() override
    {
        FreshSettings();
        doc = std::make_unique<CRoDoc>();
        g_nChannel = 1;
        g_bAllChannels = 0;
        g_bChannelChanged = 0;
        std::fill(g_abChannelRunning, g_abChannelRunning + kChannelCount, 0);
        // Channel 3 holds an i-t run of 5 + 2 points.
        doc->m_nTechnique = 11;
        doc->m_fInitE = 0.3f;
        doc->m_anGraphFlags[0] = 2;
        doc->m_strInfo[1] = "Amperometric i-t Curve";
        // Stores the document's present parameters in the channel's slot, so the fields above must
        // be set first. Slots count from 0: slot 2 is channel 3.
        doc->SaveChannelParameters(2);
        SChannelSet& c = doc->m_channels.m_aChannels[2];
        c.title = "cell 3";
        c.points = 5;
        c.points2 = 2;
        // Both segments lie in one array, 5 + 2 = 7 values, with x equal to its index.
        for (int i = 0; i < 7; ++i) {
            c.x.push_back(float(i));
            c.y.push_back(float(i) * 1e-6f);
        }
        // Clears what was just saved; technique 11 and 0.3 V can then come back only from the
        // slot.
        doc->m_nTechnique = 0;
        doc->m_fInitE = 0;
        doc->m_anGraphFlags[0] = 0;
        // A marker that no channel holds: it stays as long as the arrays are not overwritten.
        doc->m_pfX[0] = -7;
    }
    void TearDown() override
    {
        // These globals outlive the document and would carry over into the next test.
        g_bAllChannels = 0;
        g_nChannel = 1;
        std::fill(g_abChannelRunning, g_abChannelRunning + kChannelCount, 0);
    }
    int Check(unsigned id)
    {
        CCmdUI ui(id);
        EXPECT_TRUE(doc->OnUpdateCommand(ui));
        EXPECT_TRUE(ui.m_bEnabled);
        return ui.m_nCheck;
    }

    TempFolder folder;
    PromptRecorder boxes;
    std::unique_ptr<CRoDoc> doc;
};

TEST_F(MultiChannel, ChannelCommandWhileAllAreShownMakesThatChannelThePresentData)
{
    EXPECT_TRUE(doc->OnCommand(ID_ALL_CHANNELS));
    EXPECT_EQ(doc->m_nPlotType, 4);
    EXPECT_EQ(Check(ID_ALL_CHANNELS), 1);
    EXPECT_EQ(Check(ID_CHANNEL_1), 0);

    // Channel commands are consecutive, so an offset of 2 means channel 3, while g_nChannel counts
    // from 1.
    EXPECT_TRUE(doc->OnCommand(ID_CHANNEL_1 + 2));
    EXPECT_EQ(g_bAllChannels, 0);
    EXPECT_EQ(g_nChannel, 3);
    EXPECT_EQ(g_bChannelChanged, 1);
    EXPECT_EQ(doc->m_nPlotType, 0);
    EXPECT_EQ(doc->m_nTechnique, 11);
    EXPECT_FLOAT_EQ(doc->m_fInitE, 0.3f);
    EXPECT_EQ(doc->m_strInfo[1], "Amperometric i-t Curve");
    EXPECT_EQ(doc->m_nPlotMode, 2);
    // Counts the first segment only; index 6 below is the last of the seven values.
    EXPECT_EQ(doc->m_nPoints, 5);
    EXPECT_FLOAT_EQ(doc->m_pfX[0], 0);
    EXPECT_FLOAT_EQ(doc->m_pfY[6], 6e-6f); // the second segment too
    EXPECT_EQ(doc->m_nDataTechnique, 11);
    EXPECT_EQ(doc->m_strDataTitle, "cell 3");
    EXPECT_EQ(Check(ID_CHANNEL_1 + 2), 1);
    EXPECT_EQ(Check(ID_CHANNEL_8), 0);
    EXPECT_EQ(Check(ID_ALL_CHANNELS), 0);
}

TEST_F(MultiChannel, EmptyOrRecordingChannelLeavesTheArrays)
{
    doc->OnCommand(ID_CHANNEL_1 + 4); // never filled: no points
    EXPECT_EQ(doc->m_nPoints, 0);
    EXPECT_FLOAT_EQ(doc->m_pfX[0], -7);
    EXPECT_EQ(doc->m_nTechnique, 0);

    // Channel 3 does have saved points, but the running flag keeps them from being loaded.
    g_abChannelRunning[2] = 1;
    doc->OnCommand(ID_CHANNEL_1 + 2);
    EXPECT_EQ(doc->m_bRunning, 1);
    EXPECT_EQ(doc->m_nPoints, 0);
    EXPECT_FLOAT_EQ(doc->m_pfX[0], -7);
    doc->OnAllChannels();
    EXPECT_EQ(g_bAllChannelsWhileRunning, 1);
    doc->m_bRunning = 0;
}

TEST_F(MultiChannel, SelectByIndexReachesEveryChannelAndAll)
{
    // Indexes 0 to 7 are channels 1 to 8, and 8 is all channels, which leaves g_nChannel alone.
    // Index 9 is out of range and changes nothing.
    doc->SelectChannelByIndex(7);
    EXPECT_EQ(g_nChannel, 8);
    doc->SelectChannelByIndex(8);
    EXPECT_EQ(g_bAllChannels, 1);
    doc->SelectChannelByIndex(9);
    EXPECT_EQ(g_nChannel, 8);
    EXPECT_EQ(g_bAllChannels, 1);
}

} // namespace
