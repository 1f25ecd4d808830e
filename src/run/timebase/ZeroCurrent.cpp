#include "run/timebase/ZeroCurrent.h"

#include "control/RunRequests.h"
#include "link/InstrumentProtocol.h"
#include "platform/Ticks.h"
#include "run/LinkLoss.h"
#include "run/timebase/TimeBase.h"

#include <algorithm>

namespace {

constexpr int kSyncByte = 254;
// The wait for the two sync bytes: a second, plus two reading intervals for the readings
// still on their way.
constexpr uint32_t kSyncLimitMs = 1000;
constexpr float kOffsetLimit = 9.99f;

} // namespace

bool ZeroCurrentOffset::Apply(CRunEngine::DC*)
{
    CRunEngine& e = m_e;
    e.m_link.WriteByte(vnk::protocol::kZeroCurrent);
    const uint32_t limit =
        kSyncLimitMs + static_cast<uint32_t>(std::min(2000.0 * e.m_fSampleInterval, 1e7));
    const uint32_t start = vnk::GetTickCount();
    int previous = -1;
    for (;;) {
        const int b = e.m_link.ReadByteNoWait();
        if (b == kSyncByte && previous == kSyncByte) break;
        if (b >= 0) {
            previous = b;
            continue;
        }
        if (vnk::GetTickCount() - start > limit) {
            // No answer: the instrument is gone or out of step; stop it and end as a lost link.
            timebase::SendAbortTwice(e);
            NoteLinkLost(e);
            g_bZeroCurrentRequest = 0;
            return false;
        }
        e.PumpMessages();
        vnk::Sleep(1);
    }
    double u = m_u;
    if (e.m_wGainSwitch[1] == 1) u /= 10;
    if (e.m_wGainSwitch[2] == 1) u /= 10;
    m_offset = static_cast<float>(
        std::clamp(double(m_offset) - u, double(-kOffsetLimit), double(kOffsetLimit)));
    e.SetAuxDacValue(m_offset);
    e.SendWord(e.m_wAuxDac);
    e.SleepMs(2);
    g_bZeroCurrentRequest = 0;
    return true;
}
