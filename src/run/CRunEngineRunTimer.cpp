// The instrument's sample timer: an interval in seconds as reload, mode and divider words
// (10 ns counts; mode 1 divides by 12, mode 2 by the divider, mode 3 by both).
#include "run/CRunEngine.h"

void CRunEngine::SetSampleTimer(float seconds)
{
    float x = static_cast<float>(double(seconds) * 1e8 + 0.001);
    if (x < 65536.0f) {
        m_wTimerMode = 0;
        m_wTimerReload = 0x10000 - static_cast<int32_t>(x);
    } else if (x < 786432.0f) {
        m_wTimerMode = 1;
        m_wTimerReload = 0x10000 - static_cast<int32_t>(double(x) / 12.0);
    } else {
        m_wTimerMode = 2;
        uint32_t d = static_cast<uint32_t>(double(x) / 65536.0) + 1;
        if (d >= 0x10000) {
            m_wTimerMode = 3;
            x = static_cast<float>(double(x) / 12.0);
            d = static_cast<uint32_t>(double(x) / 65536.0) + 1;
        }
        m_dwTimerDivider = d;
        m_wTimerReload = 0x10000 - static_cast<int32_t>(static_cast<uint32_t>(x) / d);
    }
}
