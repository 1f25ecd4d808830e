#include "run/RunUnderWay.h"

#include "link/LinkState.h"
#include "platform/LittleEndian.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/SerialPort.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
const char* const kRunSection = "Run";
const char* const kOldUnderWayKey = "UnderWay"; // an earlier version's mark, of no port
const char* const kElsewhere = "Elsewhere";     // what became of a mark of another folder
const std::string kTaken = " taken";
const std::string kEnded = " ended";

struct SProcessMark {
    bool inProcess = false;      // the mark of this process (the settings could not be written)
    bool inProcessTaken = false; // and its run taken up
    std::string markedKey;       // the key this process's run wrote, empty none
    std::set<std::string> ended; // marks ended here that the settings could not lose
    std::set<std::string> taken; // marks taken up here that the settings could not keep so
    std::string leftFolder;      // the folder of the mark RunLeftToTakeUp found, empty: in use
    uint64_t leftRunId = 0;      // the run id of that mark, 0 none
    uint64_t runId = 0;          // the id of this process's last run marked under way
};
SProcessMark& Marks()
{
    static SProcessMark marks;
    return marks;
}

// A mark as one file of settings holds it; no value when there is none.
struct SMark {
    std::string file, key, value;
    bool Found() const { return !value.empty(); }
};

std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    for (size_t at = 0; at < text.size();) {
        const size_t from = text.find_first_not_of(" \n", at);
        if (from == std::string::npos) break;
        const size_t to = text.find_first_of(" \n", from);
        words.push_back(text.substr(from, to == std::string::npos ? std::string::npos : to - from));
        at = to == std::string::npos ? text.size() : to;
    }
    return words;
}

// The fields of a /proc stat line after the command's name (which may hold spaces and
// brackets), the first of them field 3; with the process id, field 1, in front.
std::vector<std::string> StatFields(const std::string& which)
{
    std::vector<uint8_t> bytes;
    if (!vnk::ReadFileBytesUpTo("/proc/" + which + "/stat", bytes, 4096)) return {};
    const std::string line(bytes.begin(), bytes.end());
    const size_t name = line.rfind(')');
    if (name == std::string::npos) return {};
    const std::vector<std::string> id = Words(line.substr(0, line.find('(')));
    if (id.empty()) return {};
    std::vector<std::string> fields = Words(line.substr(name + 1));
    fields.insert(fields.begin(), id.front());
    return fields;
}

// The start of a process in clock ticks since boot (field 22 of its stat line); empty when
// there is no such process. With its id it names the process for as long as the system runs.
std::string ProcessStart(const std::string& which)
{
    const std::vector<std::string> fields = StatFields(which);
    return fields.size() > 20 ? fields[20] : std::string();
}

std::string FirstWordOf(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!vnk::ReadFileBytesUpTo(path, bytes, 256)) return "-";
    const std::vector<std::string> words = Words(std::string(bytes.begin(), bytes.end()));
    return words.empty() ? "-" : words.front();
}

// What tells this computer, its boot and the processes this one can see from any other.
struct SHost {
    std::string name, machine, boot, space;
};
SHost ThisHost()
{
    SHost host;
    char name[256] = {};
    host.name = ::gethostname(name, sizeof name - 1) == 0 && name[0] ? name : "localhost";
    host.machine = FirstWordOf("/etc/machine-id");
    host.boot = FirstWordOf("/proc/sys/kernel/random/boot_id");
    char link[64] = {};
    const ssize_t n = ::readlink("/proc/self/ns/pid", link, sizeof link - 1);
    const std::string space = n > 0 ? std::string(link, size_t(n)) : std::string();
    const size_t open = space.find('['), close = space.find(']');
    host.space = open != std::string::npos && close > open + 1
                     ? space.substr(open + 1, close - open - 1)
                     : std::string("-");
    return host;
}

// A name as a key may hold it: '%', '=', brackets, ';', blanks and control bytes as %XX.
std::string KeyText(const std::string& name)
{
    std::string text;
    for (const char c : name) {
        const auto b = static_cast<unsigned char>(c);
        if (b <= 0x20 || b >= 0x7F || std::string("%=[];").find(c) != std::string::npos) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", b);
            text += hex;
        } else {
            text += c;
        }
    }
    return text;
}

// The mark's key of this copy: its computer and its port's device.
std::string OwnKey()
{
    return std::string(kOldUnderWayKey) + "@" + KeyText(ThisHost().name) + ":" +
           KeyText(vnk::ComDevicePath(g_nComPort));
}
std::string OldKeyOf(int port) { return std::string(kOldUnderWayKey) + std::to_string(port); }

// This process as /proc names it (its id as the processes that share its /proc see it).
std::string OwnProcess()
{
    const std::vector<std::string> fields = StatFields("self");
    const SHost host = ThisHost();
    const std::string pid = fields.empty() ? std::to_string(long(::getpid())) : fields[0];
    const std::string start = fields.size() > 20 ? fields[20] : "-";
    return pid + " " + start + " " + host.machine + " " + host.boot + " " + host.space;
}

// Whether the mark names this process, whichever of its runs it marks.
bool OfThisProcess(const std::string& stem)
{
    const std::vector<std::string> mark = Words(stem), own = Words(OwnProcess());
    return mark.size() >= own.size() && std::equal(own.begin(), own.end(), mark.begin());
}

// A run's id as the mark writes it: 16 hexadecimal digits; 0 for none.
std::string RunIdText(uint64_t id)
{
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(id));
    return text;
}
uint64_t RunIdOf(const std::string& stem)
{
    const std::vector<std::string> words = Words(stem);
    if (words.size() < 6 || words[5].size() != 16 ||
        words[5].find_first_not_of("0123456789abcdef") != std::string::npos)
        return 0;
    return std::strtoull(words[5].c_str(), nullptr, 16);
}
uint64_t NewRunId()
{
    std::random_device random;
    uint64_t id = 0;
    while (id == 0) id = (uint64_t(random()) << 32) ^ random();
    return id;
}

bool Unmarked(const std::string& value) { return value.empty() || value == "0"; }

bool EndsWith(const std::string& value, const std::string& end)
{
    return value.size() > end.size() &&
           value.compare(value.size() - end.size(), end.size(), end) == 0;
}
bool IsTaken(const std::string& value) { return EndsWith(value, kTaken); }
// The mark without what was noted of it.
std::string Stem(const std::string& value)
{
    return IsTaken(value) ? value.substr(0, value.size() - kTaken.size()) : value;
}

// Whether the mark's process has provably gone: it names no process, or a process of this
// computer that no longer runs or ran before the computer started again. A mark of another
// computer has not. Nor has one of a process namespace this one cannot see into, unless this
// process holds the mark's device (deviceHeld): the device's lock holds across namespaces, so
// no process that could still be running that run has the instrument.
bool OwnerGone(const std::string& stem, bool deviceHeld)
{
    const std::vector<std::string> words = Words(stem);
    if (words.size() < 2 || words[0].find_first_not_of("0123456789") != std::string::npos ||
        std::atol(words[0].c_str()) <= 0)
        return true;
    if (words.size() >= 5) {
        const SHost host = ThisHost();
        if (words[2] != host.machine) return false;
        if (words[3] != host.boot) return true;
        if (words[4] != host.space) return deviceHeld;
    }
    return ProcessStart(words[0]) != words[1];
}

// Whether this process holds the device the key names: this copy's port, opened here.
bool DeviceHeldHere(const std::string& key)
{
    if (key != OwnKey() && key != OldKeyOf(g_nComPort)) return false;
    return g_hComPort && g_hComPort->HoldsDevice(vnk::ComDevicePath(g_nComPort));
}

std::string Present() { return vnk::Profile::Path(); }

// The settings in use, then those of the other folders the program keeps its settings in.
// Settings named by hand stand alone.
std::vector<std::string> MarkFiles()
{
    const std::string present = Present();
    std::vector<std::string> files{present};
    if (present != vnk::SettingsFile(".ini")) return files;
    for (const std::string& folder : vnk::SettingsFolders()) {
        const std::string file = folder + "/" + vnk::ProgramName() + ".ini";
        if (file != present && vnk::FileExists(file)) files.push_back(file);
    }
    return files;
}

std::string IdOf(const SMark& m) { return m.file + "\n" + m.key + "=" + Stem(m.value); }
// What other settings keep of a mark that its own could not: the settings in use, of a mark of
// a folder that cannot be written; or, once that folder is in use again, the folder's that
// were.
std::string RecordOf(const SMark& m)
{
    const std::string stem = Stem(m.value);
    for (const std::string& file : MarkFiles()) {
        if (file == m.file) continue;
        const std::string record =
            vnk::Profile::GetString(kRunSection, kElsewhere + m.key, "", file);
        if (record.rfind(stem + " ", 0) == 0) return record;
    }
    return {};
}
bool Ended(const SMark& m)
{
    return Marks().ended.count(IdOf(m)) || RecordOf(m) == Stem(m.value) + kEnded;
}
bool Taken(const SMark& m)
{
    return IsTaken(m.value) || Marks().taken.count(IdOf(m)) ||
           RecordOf(m) == Stem(m.value) + kTaken;
}

bool Write(const std::string& key, const std::string& value, const std::string& file)
{
    return vnk::Profile::WriteString(kRunSection, key, value, file) ||
           vnk::Profile::WriteInPlace(kRunSection, key, value, file);
}

// The file's mark of the key when it is one this process may end: its own, or one whose
// process has provably gone; none otherwise.
SMark EndableMark(const std::string& file, const std::string& key)
{
    SMark m{file, key, vnk::Profile::GetString(kRunSection, key, "", file)};
    if (Unmarked(m.value) || Ended(m)) return {};
    const std::string stem = Stem(m.value);
    return OfThisProcess(stem) || OwnerGone(stem, DeviceHeldHere(key)) ? m : SMark{};
}

// Takes the mark out of its settings; a full disk or a folder without room for the rewrite
// still takes the value written over in place, and a mark of another folder that cannot be
// written is noted as ended in the settings in use. False when the mark stays.
bool Clear(const SMark& m)
{
    // This copy's own key in the settings in use stays, cleared, as the slot its next mark
    // goes into should the disk have filled up meanwhile.
    const bool slot = m.key == OwnKey() && m.file == Present();
    if ((slot && vnk::Profile::ClearInPlace(kRunSection, m.key, m.file)) ||
        vnk::Profile::DeleteKey(kRunSection, m.key, m.file) ||
        vnk::Profile::ClearInPlace(kRunSection, m.key, m.file))
        return true;
    if (m.file != Present() && Write(kElsewhere + m.key, Stem(m.value) + kEnded, Present()))
        return true;
    Marks().ended.insert(IdOf(m));
    return false;
}

// The mark left standing for this copy's device; none when there is none.
SMark LeftMark()
{
    const std::string keys[] = {OwnKey(), OldKeyOf(g_nComPort), kOldUnderWayKey};
    for (const std::string& file : MarkFiles())
        for (const std::string& key : keys)
            if (SMark m = EndableMark(file, key); m.Found()) return m;
    return {};
}

// The folder of a mark of another folder than the settings in use; empty for one of those,
// or for none.
std::string FolderOf(const SMark& m)
{
    if (!m.Found() || m.file == Present()) return {};
    const size_t sep = m.file.find_last_of('/');
    return sep == std::string::npos ? std::string(".") : m.file.substr(0, sep);
}

} // namespace

bool SetRunUnderWay(bool underWay)
{
    SProcessMark& marks = Marks();
    if (underWay) {
        marks.runId = NewRunId();
        const std::string key = OwnKey(), mark = OwnProcess() + " " + RunIdText(marks.runId);
        const bool kept = Write(key, mark, Present());
        marks.inProcess = !kept;
        marks.inProcessTaken = false;
        marks.markedKey = kept ? key : std::string();
        if (kept) marks.ended.erase(IdOf({Present(), key, mark}));
        return kept;
    }
    marks.inProcess = false;
    bool cleared = true;
    std::vector<std::string> keys{OwnKey(), OldKeyOf(g_nComPort), kOldUnderWayKey};
    if (!marks.markedKey.empty() && marks.markedKey != keys.front())
        keys.push_back(marks.markedKey);
    for (const std::string& file : MarkFiles())
        for (const std::string& key : keys)
            if (const SMark m = EndableMark(file, key); m.Found()) cleared = Clear(m) && cleared;
    marks.markedKey.clear();
    return cleared;
}

std::string RunMarkNotKeptText()
{
    // Said at start-up, with what the file is.
    if (vnk::Profile::TooLarge(Present())) return {};
    return "The settings file " + Present() +
           " cannot be written.\n\nThe run goes on, but should the program stop before the run's "
           "end, its next start cannot end the instrument's run and switch its cell off.";
}

std::string KeepRunMarkSlot()
{
    // Settings that cannot be kept at all, or a file too large to be settings, are said at
    // start-up as such.
    if (!vnk::SettingsKept() || vnk::Profile::TooLarge(Present())) return {};
    const std::string key = OwnKey();
    // A mark standing (of a run that could not be ended) holds its own room.
    if (!Unmarked(vnk::Profile::GetString(kRunSection, key, "", Present()))) return {};
    // Room for a mark of this process, a longer process id or start, and the note that its run
    // was taken up.
    const size_t width = OwnProcess().size() + 1 + RunIdText(0).size() + kTaken.size() + 16;
    const std::string slot = "0" + std::string(width - 1, ' ');
    if (vnk::Profile::WriteString(kRunSection, key, slot, Present()) ||
        vnk::Profile::WriteInPlace(kRunSection, key, slot, Present()))
        return {};
    return "The settings file " + Present() +
           " has no room for the mark of a run under way: the disk is full.\n\nShould the "
           "program stop during a run, its next start cannot end the instrument's run and switch "
           "its cell off. Make room on the disk and start the program again.";
}

bool RunLeftUnderWay() { return Marks().inProcess || LeftMark().Found(); }

bool RunLeftToTakeUp()
{
    Marks().leftFolder.clear();
    Marks().leftRunId = 0;
    if (Marks().inProcess) return !Marks().inProcessTaken;
    const SMark m = LeftMark();
    Marks().leftFolder = FolderOf(m);
    Marks().leftRunId = RunIdOf(Stem(m.value));
    return m.Found() && !Taken(m);
}

void SetRunTakenUp()
{
    if (Marks().inProcess) Marks().inProcessTaken = true;
    const SMark m = LeftMark();
    if (!m.Found() || Taken(m)) return;
    const std::string taken = Stem(m.value) + kTaken;
    if (Write(m.key, taken, m.file)) return;
    if (m.file != Present() && Write(kElsewhere + m.key, taken, Present())) return;
    Marks().taken.insert(IdOf(m));
}

std::string LeftRunFolder()
{
    return Marks().leftFolder.empty() ? vnk::SettingsFolder() : Marks().leftFolder;
}

uint64_t LeftRunId() { return Marks().leftRunId; }

uint64_t MarkedRunId() { return Marks().runId; }
