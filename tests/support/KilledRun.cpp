#include "support/KilledRun.h"

#include "link/LinkState.h"
#include "platform/Profile.h"
#include "settings/ProcessGlobals.h"

#include <spawn.h>
#include <string>
#include <sys/wait.h>

namespace vnk::test {

void LeaveRunUnderWay()
{
    // The id of a process that has ended, and a start before any process of that id now.
    pid_t pid = 0;
    char name[] = "true";
    char* argv[] = {name, nullptr};
    if (::posix_spawnp(&pid, "true", nullptr, nullptr, argv, nullptr) == 0)
        ::waitpid(pid, nullptr, 0);
    Profile::WriteString("Run", "UnderWay" + std::to_string(g_nComPort),
                         std::to_string(pid) + " 1");
    g_bPortOpened = 0;
}

} // namespace vnk::test
