#include "run/RunUnderWay.h"

#include "platform/Profile.h"

namespace {
const char* const kRunSection = "Run";
const char* const kUnderWayKey = "UnderWay";
// -1: the settings hold the mark; else the mark of this process (settings not writable).
int& UnderWayInProcess()
{
    static int underWay = -1;
    return underWay;
}
} // namespace

void SetRunUnderWay(bool underWay)
{
    const int mark = underWay ? 1 : 0;
    UnderWayInProcess() = vnk::Profile::WriteInt(kRunSection, kUnderWayKey, mark) ? -1 : mark;
}

bool RunLeftUnderWay()
{
    const int kept = UnderWayInProcess();
    return (kept >= 0 ? kept : vnk::Profile::GetInt(kRunSection, kUnderWayKey, 0)) != 0;
}
