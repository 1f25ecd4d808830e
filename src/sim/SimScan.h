#pragma once
// The scan of a simulation set-up made consistent after the user edited it: the limits in
// order, the initial potential inside them, the first sweep going away from the limit it
// starts at, a positive scan rate.
#include "sim/SimSetup.h"

namespace vnk::sim {
void MakeScanConsistent(SimSetup& s);
}
