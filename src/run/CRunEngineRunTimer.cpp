// The instrument's sample timer: an interval in seconds as reload, mode and divider words
// (10 ns counts; mode 1 divides by 12, mode 2 by the divider, mode 3 by both).
#include "run/CRunEngine.h"

#include "link/SampleTimer.h"

void CRunEngine::SetSampleTimer(float seconds)
{
    // The start block's count carries a thousandth of a tick against the rounding of the
    // interval, and mode 3 its twelfth in single precision.
    const float count = static_cast<float>(double(seconds) * 1e8 + 0.001);
    const SSampleTimer t = SampleTimerFromCount(count, ETimerTwelfth::Single);
    m_wTimerMode = t.mode;
    m_wTimerReload = t.reload;
    if (t.HasDivider()) m_dwTimerDivider = uint32_t(t.divider); // modes 0 and 1 keep it
}
