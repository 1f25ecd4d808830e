// Setup > System... against vnk-instrument, through the application object: with detection
// off in the profile, ticking "Automatically detect Com port" and pressing "Set Com Port"
// scans for the instrument.
#include "app/CRoApp.h"
#include "document/CRoDoc.h"
#include "document/FrameServices.h"
#include "document/SystemSetupValues.h"
#include "link/LinkState.h"
#include "settings/SettingsGlobals.h"
#include "support/DocumentFixture.h"

#include <gtest/gtest.h>

namespace {

// The dialog: the user ticks the box and presses "Set Com Port", then OK.
struct SetComPortShell : CFrameServices {
    SetComPortShell() : old(CFrameServices::Install(this)) {}
    ~SetComPortShell() override { CFrameServices::Install(old); }
    int RunSystemSetupDialog(SSystemSetupValues& v) override
    {
        v.bAutoDetect = 1;
        found = v.detectAndTest();
        profileDuring = app->IsAutoscanEnabled();
        portDuring = g_nComPort;
        v.nComPortIndex = g_nComPort - 1; // the dialog shows the port the scan chose
        return 1;                         // IDOK
    }
    CFrameServices* old;
    CRoApp* app = nullptr;
    bool found = false, profileDuring = true;
    int portDuring = 0;
};

using SystemSetupOnInstrument = vnk::test::DocumentOnInstrument;

TEST_F(SystemSetupOnInstrument, SetComPortWithDetectionTickedFindsTheInstrumentOnAnotherPort)
{
    StartOnPort({}); // the instrument on COM3; COM1 names a port with nothing on it
    CRoApp app;
    app.m_bAutoscanDisabled = 1; // detection off in the profile
    CRoDoc* active = app.CreateNewDocument();
    ASSERT_TRUE(active);
    CloseComPort();
    g_bLinkOk = 0;
    g_nComPort = 1;
    SetComPortShell shell;
    shell.app = &app;
    boxes.Clear();
    active->OnSystem();
    EXPECT_TRUE(shell.found);
    EXPECT_EQ(shell.portDuring, 3);
    EXPECT_FALSE(shell.profileDuring); // the profile's setting came back after the scan
    EXPECT_EQ(g_nComPort, 3);
    EXPECT_TRUE(app.IsAutoscanEnabled()); // OK stores the ticked box
    // No "Cannot open com port."; OK reopens the port the scan moved to.
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Serial port change successful."});
}

TEST_F(SystemSetupOnInstrument, WithoutAnActiveDocumentNothingIsScannedOrOpened)
{
    StartOnPort({});
    CRoApp app;
    CloseComPort();
    g_bLinkOk = 0;
    g_nComPort = 1;
    app.RunAutoscan(true, false);
    EXPECT_EQ(g_nComPort, 1);
    EXPECT_EQ(g_bLinkOk, 0);
    g_nComPort = 3; // the instrument's port: still nothing to open it with
    EXPECT_FALSE(app.OpenPort());
    EXPECT_EQ(g_bLinkOk, 0);
}

} // namespace
