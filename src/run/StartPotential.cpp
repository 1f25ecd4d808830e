#include "run/StartPotential.h"

#include "platform/IsOneOf.h"
#include "technique/TechniqueId.h"

#include <algorithm>

namespace startpot {

using vnk::IsOneOf;

Split SplitStart(const Window& w)
{
    const int t = w.technique;
    Split out;
    out.initE = w.initE;
    const auto held = [&out](double e) {
        out.bias = std::clamp(e, -10.0, 10.0);
        return out;
    };
    // clang-format off
    if (IsOneOf(t, {TECH_ACV, TECH_SHACV, TECH_IT, TECH_BE, TECH_HMV, TECH_IMP, TECH_IMPT,
                    TECH_DPA, TECH_TPA, TECH_DDPA, TECH_IMPE, TECH_IPAD, TECH_SMPL, TECH_LVDT,
                    TECH_FTACV}))
        return held(w.initE);
    if (IsOneOf(t, {TECH_SECM, TECH_PAC, TECH_PSC, TECH_ZCCC})) return held(w.probeE);
    if (t == TECH_PSA) return held(w.depositionE);
    // Current-controlled and open-circuit runs: both converters at 0 V.
    if (IsOneOf(t, {TECH_CP, TECH_CPCR, TECH_OCPT, TECH_ISTEP, TECH_ECN})) return out;
    // clang-format on
    const double D = w.reach;
    double I = w.initE, top = w.highE, bottom = w.lowE;
    if (t == TECH_CV) top = std::max(I, top), bottom = std::min(I, bottom);
    if (t == TECH_CA) {
        if (I > top && I > D) I = top;
        if (I < bottom && I < -D) I = bottom;
    }
    // The staircase keeps a margin of the reach in hand at the window's far end.
    const double edge = t == TECH_SCV ? 32500 * w.eStep : D;
    double s = 0;
    if (top > D) s = top - edge;
    if (bottom < -D) s = bottom + edge;
    out.initE = I;
    out.scan = I - s;
    out.bias = s;
    return out;
}

} // namespace startpot
