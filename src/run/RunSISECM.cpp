// Not acquiring yet: the run prepares, then ends as a stopped run would.
#include "run/CRunEngine.h"

void CRunEngine::RunSISECM(DC*) {}
