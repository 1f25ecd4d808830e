// The rules of the two-channel series that also run the scanning probe: the two-channel pulse
// limits and the probe travel.
#include "document/TechniqueId.h"
#include "series/SeriesRules.h"

#include <cmath>

namespace rules {

Rule TwoChannelPulseLimits(int widthWarning, int frequencyWarning)
{
    return {"two-channel pulse limits",
            {TECH_DPV, TECH_NPV, TECH_SWV},
            [=](SeriesParams& p, RuleContext& c) {
                if (!p.m_bE2On && !p.m_bE2Scan) return;
                if (p.m_nTechnique == TECH_SWV) {
                    // Written as a negated comparison so that a NaN frequency leaves without a
                    // warning or a change.
                    if (!(p.m_fFrequency > 20.0f)) return;
                    c.Warn(frequencyWarning);
                    p.m_fFrequency = 20;
                    return;
                }
                // The bound sits just under 0.1, so a width a rounding error short of 0.1 s is
                // accepted as it is.
                if (!(double(p.m_fPulseWidth) < 0.09999)) return;
                c.Warn(widthWarning);
                p.m_fPulseWidth = 0.1f;
                // Reached only after the width was raised: width 0.05 with period 0.15 becomes 0.1
                // and 0.2, while width 0.1 with period 0.15 stays.
                if (double(p.m_fPulsePeriod) < 0.2) p.m_fPulsePeriod = 0.2f;
            }};
}

Rule ProbeTravel(TechSet t, int xWarning, int yWarning)
{
    return {"probe travel", t, [=](SeriesParams& p, RuleContext& c) {
                const float x = std::fabs(p.m_fXDistance);
                const float y = std::fabs(p.m_fYDistance);
                // A reference, so each doubling below changes the record itself.
                float& incr = p.m_fIncrDist;
                if (!(incr > 0) || !std::isfinite(incr)) {
                    c.Warn(xWarning);
                    c.Warn(yWarning);
                    return;
                }
                // Doubling ends once the increment is no longer finite (an endless distance).
                while (std::isfinite(incr) && double(x) / double(incr) > 512) incr *= 2;
                while (std::isfinite(incr) && double(y) / double(incr) > 512) incr *= 2;
                // Both directions share one increment, so a long X can starve a short Y: X 1000, Y
                // 3 and increment 1 end with increment 2, and 3 / 2 = 1.5 raises yWarning.
                if (double(x) / double(incr) < 2) c.Warn(xWarning);
                if (double(y) / double(incr) < 2) c.Warn(yWarning);
            }};
}

Rule NonZeroTravel(TechSet t, int warning)
{
    return {"non-zero travel", t, [=](SeriesParams& p, RuleContext& c) {
                // Only the X distance is tested, and the new value is in the record before the
                // warning goes out.
                if (p.m_fXDistance != 0) return;
                p.m_fXDistance = 1;
                c.Warn(warning);
            }};
}

} // namespace rules
