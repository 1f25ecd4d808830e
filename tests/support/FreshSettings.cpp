/*
 * Resets the settings, SECM, process and link globals in one call, then sets the calibration flag
 * the caller chose.
 */
#include "support/FreshSettings.h"

#include "link/LinkState.h"
#include "settings/ProcessGlobals.h"
#include "settings/SecmGlobals.h"
#include "settings/SettingsGlobals.h"

namespace vnk::test {

void QuietNewUserDefaults()
{
    g_bWarnUnsavedData = 0;
    g_bRetrieveEnabled = 0;
}

void FreshSettings(bool calibrated)
{
    ResetSettingsToDefaults();
    // Has to follow the reset, which would overwrite both switches.
    QuietNewUserDefaults();
    ResetSecmToDefaults();
    ResetProcessGlobals();
    ResetLinkState();
    g_bDelayCalibrated = calibrated ? 1 : 0;
}

} // namespace vnk::test
