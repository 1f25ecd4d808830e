#include "document/CRoDoc.h"
#include "document/CmdUI.h"
#include "document/CommandIds.h"
#include "document/FrameServices.h"
#include "document/ShellGlobals.h"
#include "link/LinkState.h"
#include "settings/SettingsGlobals.h"
#include "support/FreshSettings.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using vnk::test::FreshSettings;
using vnk::test::TempFolder;

namespace {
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
    g_bFourElectrode = 0;
    g_bCheckPortWhileIdle = 0;
    CFrameServices::Install(old);
}

TEST(IdleHook, WindowTitleSeriesLetter)
{
    const std::string base = "VNK900D Kind";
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
    g_fPiezoX = g_fPiezoY = g_fPiezoZ = 19.9f;
    doc.WatchPiezo();
    EXPECT_EQ(doc.m_fLastPiezoX, 0.0f);
    g_fPiezoX = 61;
    doc.WatchPiezo();
    EXPECT_EQ(doc.m_fLastPiezoX, 61.0f);
    EXPECT_EQ(doc.m_fLastPiezoY, 19.9f); // the others are kept up to date too
    g_fPiezoX = g_fPiezoY = g_fPiezoZ = 0;
}
