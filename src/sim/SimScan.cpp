/*
 * Orders the limits first, since the tests of the initial potential need them in order.
 */
#include "sim/SimScan.h"

#include <utility>

namespace vnk::sim {

void MakeScanConsistent(SimSetup& s)
{
    if (s.fHighE < s.fLowE) std::swap(s.fHighE, s.fLowE);
    if (s.fInitE > s.fHighE) {
        s.fHighE = s.fInitE;
        s.fInitPolarity = 0;
    }
    if (s.fInitE < s.fLowE) {
        s.fLowE = s.fInitE;
        s.fInitPolarity = 1;
    }
    // With all three potentials equal neither test holds, so the polarity stays as it was.
    if (s.fInitE == s.fLowE && s.fInitE != s.fHighE) s.fInitPolarity = 1;
    if (s.fInitE == s.fHighE && s.fInitE != s.fLowE) s.fInitPolarity = 0;
    if (s.fScanRate < 0) s.fScanRate = -s.fScanRate;
    if (s.fScanRate == 0) s.fScanRate = 0.1f;
}

} // namespace vnk::sim
