#include "run/RunUnderWay.h"

#include "link/LinkState.h"
#include "platform/LittleEndian.h"
#include "platform/Profile.h"

#include <cstdio>
#include <set>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {
const char* const kRunSection = "Run";
const char* const kOldUnderWayKey = "UnderWay"; // an earlier version's mark, of no port

struct SProcessMark {
    bool inProcess = false;      // the mark of this process (the settings could not be written)
    int markedPort = -1;         // the port whose key this process's run wrote, -1 none
    std::set<std::string> ended; // marks ended here that the settings could not lose
    std::set<std::string> taken; // marks taken up here that the settings could not keep so
    bool inProcessTaken = false;
};
SProcessMark& Marks()
{
    static SProcessMark marks;
    return marks;
}

std::string KeyOf(int port) { return std::string(kOldUnderWayKey) + std::to_string(port); }

// The start of a process in clock ticks since boot (field 22 of its stat line); empty when
// there is no such process. With its id it names the process for as long as the system runs.
std::string ProcessStart(long pid)
{
    std::vector<uint8_t> bytes;
    if (!vnk::ReadFileBytesUpTo("/proc/" + std::to_string(pid) + "/stat", bytes, 4096)) return {};
    const std::string line(bytes.begin(), bytes.end());
    const size_t name = line.rfind(')'); // the command's name may hold spaces and brackets
    if (name == std::string::npos) return {};
    // The fields after the name, the first of them field 3.
    std::vector<std::string> fields;
    for (size_t at = name + 1; at < line.size();) {
        const size_t from = line.find_first_not_of(" \n", at);
        if (from == std::string::npos) break;
        const size_t to = line.find_first_of(" \n", from);
        fields.push_back(
            line.substr(from, to == std::string::npos ? std::string::npos : to - from));
        at = to == std::string::npos ? line.size() : to;
    }
    return fields.size() > 19 ? fields[19] : std::string();
}

std::string OwnMark()
{
    const long pid = long(::getpid());
    return std::to_string(pid) + " " + ProcessStart(pid);
}

bool Unmarked(const std::string& value) { return value.empty() || value == "0"; }

const std::string kTaken = " taken";
bool IsTaken(const std::string& value)
{
    return value.size() > kTaken.size() &&
           value.compare(value.size() - kTaken.size(), kTaken.size(), kTaken) == 0;
}

// A mark whose process has gone, or that names none: nobody is running its run any more.
bool OwnerGone(const std::string& value)
{
    long pid = 0;
    char start[32] = {};
    if (std::sscanf(value.c_str(), "%ld %31s", &pid, start) != 2 || pid <= 0) return true;
    return ProcessStart(pid) != start;
}

// The mark of the key when it is one this process may end: its own, or one whose process
// has gone; empty otherwise.
std::string EndableMark(const std::string& key)
{
    const std::string value = vnk::Profile::GetString(kRunSection, key, "");
    if (Unmarked(value) || Marks().ended.count(key + "=" + value)) return {};
    return value == OwnMark() || OwnerGone(value) ? value : std::string();
}

// Takes the key's mark out of the settings; a full disk or a folder without room for the
// rewrite still takes the value written over in place. False when the mark stays.
bool Clear(const std::string& key, const std::string& value)
{
    if (vnk::Profile::DeleteKey(kRunSection, key) || vnk::Profile::ClearInPlace(kRunSection, key))
        return true;
    Marks().ended.insert(key + "=" + value);
    return false;
}

// An earlier version's mark not ended here; empty when there is none.
std::string OldMark()
{
    const std::string old = vnk::Profile::GetString(kRunSection, kOldUnderWayKey, "");
    return Unmarked(old) || Marks().ended.count(std::string(kOldUnderWayKey) + "=" + old)
               ? std::string()
               : old;
}

// The mark left standing for this copy's port, by its key; empty when there is none.
std::pair<std::string, std::string> LeftMark()
{
    const std::string key = KeyOf(g_nComPort);
    const std::string value = EndableMark(key);
    if (!value.empty()) return {key, value};
    const std::string old = OldMark();
    if (!old.empty()) return {kOldUnderWayKey, old};
    return {};
}

} // namespace

bool SetRunUnderWay(bool underWay)
{
    SProcessMark& marks = Marks();
    if (underWay) {
        const std::string key = KeyOf(g_nComPort);
        marks.inProcess = !vnk::Profile::WriteString(kRunSection, key, OwnMark());
        marks.inProcessTaken = false;
        marks.markedPort = marks.inProcess ? -1 : int(g_nComPort);
        if (!marks.inProcess) marks.ended.erase(key + "=" + OwnMark());
        return true;
    }
    marks.inProcess = false;
    bool cleared = true;
    std::vector<int> ports{int(g_nComPort)};
    if (marks.markedPort >= 0 && marks.markedPort != g_nComPort) ports.push_back(marks.markedPort);
    for (int port : ports) {
        const std::string key = KeyOf(port);
        const std::string value = EndableMark(key);
        if (!value.empty()) cleared = Clear(key, value) && cleared;
    }
    marks.markedPort = -1;
    const std::string old = OldMark();
    if (!old.empty()) cleared = Clear(kOldUnderWayKey, old) && cleared;
    return cleared;
}

bool RunLeftUnderWay() { return Marks().inProcess || !LeftMark().second.empty(); }

bool RunLeftToTakeUp()
{
    if (Marks().inProcess) return !Marks().inProcessTaken;
    const auto [key, value] = LeftMark();
    return !value.empty() && !IsTaken(value) && !Marks().taken.count(key + "=" + value);
}

void SetRunTakenUp()
{
    if (Marks().inProcess) Marks().inProcessTaken = true;
    const auto [key, value] = LeftMark();
    if (value.empty() || IsTaken(value)) return;
    if (!vnk::Profile::WriteString(kRunSection, key, value + kTaken))
        Marks().taken.insert(key + "=" + value);
}
