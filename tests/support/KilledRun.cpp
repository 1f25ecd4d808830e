#include "support/KilledRun.h"

#include "link/LinkState.h"
#include "platform/Profile.h"
#include "platform/SerialPort.h"
#include "settings/ProcessGlobals.h"

#include <cstdio>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace vnk::test {

namespace {
std::string FirstWord(const std::string& path)
{
    std::ifstream in(path);
    std::string word;
    return in >> word ? word : "-";
}
} // namespace

void LeaveRunUnderWay(uint64_t runId)
{
    // The id of a process that has ended, and a start before any process of that id now.
    pid_t pid = 0;
    char name[] = "true";
    char* argv[] = {name, nullptr};
    if (::posix_spawnp(&pid, "true", nullptr, nullptr, argv, nullptr) == 0)
        ::waitpid(pid, nullptr, 0);
    // Of this computer, its boot and its process namespace, on the port's device.
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    char link[64] = {};
    const ssize_t n = ::readlink("/proc/self/ns/pid", link, sizeof link - 1);
    const std::string ns = n > 0 ? std::string(link, size_t(n)) : "";
    const std::string space = ns.substr(ns.find('[') + 1, ns.find(']') - ns.find('[') - 1);
    char run[24] = {};
    if (runId) std::snprintf(run, sizeof run, " %016llx", static_cast<unsigned long long>(runId));
    Profile::WriteString("Run", std::string("UnderWay@") + host + ":" + ComDevicePath(g_nComPort),
                         std::to_string(pid) + " 1 " + FirstWord("/etc/machine-id") + " " +
                             FirstWord("/proc/sys/kernel/random/boot_id") + " " + space + run);
    g_bPortOpened = 0;
}

} // namespace vnk::test
