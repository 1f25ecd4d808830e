// The A.C. impedance measurement modes other than frequency by frequency. Until their
// procedures are in place the run says so and measures nothing.
#include "run/CRunEngine.h"

#include "platform/Prompt.h"

namespace {

void RefuseMode(int mode)
{
    vnk::Prompt::Beep();
    vnk::Prompt::MessageBox(CRunEngine::UnavailableImpModeText(mode), "Error",
                            vnk::MB_OK | vnk::MB_ICONEXCLAMATION);
}

} // namespace

std::string CRunEngine::UnavailableImpModeText(int nImpMode)
{
    return std::string("The ") + (nImpMode == 2 ? "Galvanostatic" : "FT") +
           " measurement mode is not available in this version. Choose \"Single Freq.\" "
           "under \"Measurement Mode above 100 Hz\" in the A.C. Impedance Parameters.";
}

void CRunEngine::RunIMPFT(DC*) { RefuseMode(0); }

void CRunEngine::RunIMPMode2(DC*) { RefuseMode(2); }
