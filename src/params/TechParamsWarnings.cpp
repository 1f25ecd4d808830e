// The numbered parameter warnings and the sensitivity snaps of the record.
#include "params/CTechParams.h"

#include "params/SensitivityScale.h"
#include "platform/Prompt.h"

namespace {

const char* const kWarnings[] = {
    "",
    "Maximum 100 V/s for two channel measurements. Automatically changed to 100 V/s.",
    "Minimum 2 points needed for X direction.\nPlease readjust distance or increment.",
    "Minimum 2 points needed for Y direction.\nPlease readjust distance or increment.",
    "Distance can not be zero.\nPlease readjust distance.",
    "Scan rate must be less than 0.25V/s for electrodes swap.",
    "No electrodes swap if both electrode potentials scan.",
    "No electrodes swap if auxiliary channel is turned on.",
    "No constant current mode for Z scan. Automatically change to Amperometric mode.",
    "No auxiliary channel when two current channels are turned on.",
    "No 2nd channel available for potentiometric mode.",
    "No 2nd channel available for constant current mode.",
    "Minimum 2e-5 sec sample interval for two channel measurements. Automatically changed to "
    "2e-5 sec.",
    "Maximum 25K Hz for two channel measurements. Automatically changed to 25K Hz.",
    "No 2nd channel available for impedance mode.",
    "The max freq for galvanostatic impedance is 10000 Hz. Automatically changed to 10000 Hz.",
    "No galvanostatic impedance mode is available. \nAutomatically changed to single frequency "
    "potentiostat mode.",
    "The max freq for FT impedance is 100000 Hz. Automatically changed to 100000 Hz.",
    "Electrode swap works if scan rate is less than 6.25V/s for single channel measurements.",
    "(Incrment distance / increment time) should not exceed maximum motor moving speed "
    "(1500um/s). Automatically increase the increment time.",
};

} // namespace

void CTechParams::ShowWarning(int code)
{
    const int count = int(sizeof kWarnings / sizeof kWarnings[0]);
    const char* text = code >= 1 && code < count ? kWarnings[code] : "";
    vnk::Prompt::BeepAndShow(text, vnk::MB_OK | vnk::MB_ICONEXCLAMATION, "Warning");
}

void CTechParams::SnapSensitivity()
{
    sensitivity::SnapChannel1(m_nTechnique, m_fSensitivity, m_nSensIndex);
}

void CTechParams::SnapSensitivity2() { sensitivity::Snap(m_fSensitivity2, m_nSensIndex2); }
