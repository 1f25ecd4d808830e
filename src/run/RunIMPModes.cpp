// The A.C. impedance measurement modes other than frequency by frequency. Until their
// procedures are in place the run says so and measures nothing.
#include "run/CRunEngine.h"

#include "platform/Prompt.h"

namespace {

void RefuseMode(const char* mode)
{
    vnk::Prompt::Beep();
    vnk::Prompt::MessageBox(std::string("The ") + mode +
                                " measurement mode is not available in this version. Choose \"Single Freq.\" "
                                "under \"Measurement Mode above 100 Hz\" in the A.C. Impedance Parameters.",
                            "Error", vnk::MB_OK | vnk::MB_ICONEXCLAMATION);
}

} // namespace

void CRunEngine::RunIMPFT(DC*) { RefuseMode("FT"); }

void CRunEngine::RunIMPMode2(DC*) { RefuseMode("Galvanostatic"); }
