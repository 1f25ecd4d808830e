// Setup > System... against vnk-instrument: with detection off in the profile, ticking
// "Automatically detect Com port" and pressing "Set Com Port" scans for the instrument.
#include "document/CRoDoc.h"
#include "document/FrameServices.h"
#include "document/SystemSetupValues.h"
#include "link/LinkState.h"
#include "settings/SettingsGlobals.h"
#include "support/DocumentFixture.h"

#include <gtest/gtest.h>

namespace {

// The profile's auto-detect setting as the application keeps it.
struct ProfileHost : CRoDocHost {
    bool enabled = false;
    bool IsAutoscanEnabled() const override { return enabled; }
    void EnableAutoscan(bool b) override { enabled = b; }
};

// The dialog: the user ticks the box and presses "Set Com Port", then OK.
struct SetComPortShell : CFrameServices {
    SetComPortShell() : old(CFrameServices::Install(this)) {}
    ~SetComPortShell() override { CFrameServices::Install(old); }
    int RunSystemSetupDialog(SSystemSetupValues& v) override
    {
        v.bAutoDetect = 1;
        found = v.detectAndTest();
        profileDuring = host->enabled;
        portDuring = g_nComPort;
        v.nComPortIndex = g_nComPort - 1; // the dialog shows the port the scan chose
        return 1;                         // IDOK
    }
    CFrameServices* old;
    ProfileHost* host = nullptr;
    bool found = false, profileDuring = true;
    int portDuring = 0;
};

using SystemSetupOnInstrument = vnk::test::DocumentOnInstrument;

TEST_F(SystemSetupOnInstrument, SetComPortWithDetectionTickedFindsTheInstrumentOnAnotherPort)
{
    StartOnPort({}); // the instrument on COM3; COM1 names a port with nothing on it
    ProfileHost host;
    CRoDocHost* old = CRoDocHost::Install(&host);
    CloseComPort();
    g_bLinkOk = 0;
    g_nComPort = 1;
    SetComPortShell shell;
    shell.host = &host;
    boxes.Clear();
    doc->OnSystem();
    EXPECT_TRUE(shell.found);
    EXPECT_EQ(shell.portDuring, 3);
    EXPECT_FALSE(shell.profileDuring); // the profile's setting came back after the scan
    EXPECT_EQ(g_nComPort, 3);
    EXPECT_TRUE(host.enabled); // OK stores the ticked box
    // No "Cannot open com port."; OK reopens the port the scan moved to.
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Serial port change successful."});
    CRoDocHost::Install(old);
}

} // namespace
