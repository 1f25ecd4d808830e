// The sampling-scheme and LVDT procedures as they stand until they are built: the
// dispatcher's paths to them are complete, the procedures acquire nothing yet.
#include "run/CRunEngine.h"

void CRunEngine::RunSMPL(DC*) {}

void CRunEngine::RunSMPLTest(DC*) {}

void CRunEngine::RunLVDT(DC*) {}
