#include "platform/Profile.h"

#include "platform/LittleEndian.h"
#include "platform/Paths.h"
#include "platform/SafeWrite.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vnk {
namespace {

std::string g_path;

// A profile holds a few hundred short lines; a longer file is none of ours.
constexpr size_t kProfileLimit = size_t(1) << 20;

// The file as lines; sections and keys compare without regard to case, as on the
// systems that wrote the first profiles. False when the name stands for something that is no
// profile: no regular file (a device, a pipe) or one past the limit. Its keys then take their
// defaults, and it is not written over. A missing file is an empty profile.
bool ReadLines(const std::string& path, std::vector<std::string>& lines)
{
    lines.clear();
    std::vector<uint8_t> bytes;
    if (!ReadFileBytesUpTo(path, bytes, kProfileLimit)) return !PathExists(path);
    if (bytes.size() > kProfileLimit) return false;
    std::string line;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = char(bytes[i]);
        if (c != '\n') {
            line += c;
            if (i + 1 < bytes.size()) continue;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        line.clear();
    }
    return true;
}

// The profile's folder held locked from its reading to its rewrite: another copy of the program
// on the same folder waits for its own change meanwhile. A folder that cannot be opened is
// not locked.
class CFolderTurn {
public:
    explicit CFolderTurn(const std::string& path)
    {
        const size_t sep = path.find_last_of('/');
        const std::string folder = sep == std::string::npos ? "." : path.substr(0, sep + 1);
        m_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_fd >= 0)
            while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~CFolderTurn()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    CFolderTurn(const CFolderTurn&) = delete;
    CFolderTurn& operator=(const CFolderTurn&) = delete;

private:
    int m_fd = -1;
};

std::string Joined(const std::vector<std::string>& lines);

bool WriteLines(const std::string& path, const std::vector<std::string>& lines)
{
    if (!SettingsWritable(path)) return false;
    const std::string text = Joined(lines);
    return ReplaceFileBytes(path, text.data(), text.size());
}

std::string Trim(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

bool SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool IsSection(const std::string& line, std::string* name = nullptr)
{
    const std::string t = Trim(line);
    if (t.size() < 2 || t.front() != '[' || t.back() != ']') return false;
    if (name) *name = Trim(t.substr(1, t.size() - 2));
    return true;
}

bool IsKey(const std::string& line, const std::string& key, std::string* value = nullptr)
{
    const auto eq = line.find('=');
    if (eq == std::string::npos) return false;
    if (!SameName(Trim(line.substr(0, eq)), key)) return false;
    if (value) *value = Trim(line.substr(eq + 1));
    return true;
}

// Index of the section header line, or -1.
long FindSection(const std::vector<std::string>& lines, const std::string& section)
{
    std::string name;
    for (size_t i = 0; i < lines.size(); ++i)
        if (IsSection(lines[i], &name) && SameName(name, section)) return static_cast<long>(i);
    return -1;
}

// End of the section that starts at header: the next header or the end.
size_t SectionEnd(const std::vector<std::string>& lines, long header)
{
    size_t i = static_cast<size_t>(header) + 1;
    while (i < lines.size() && !IsSection(lines[i])) ++i;
    return i;
}

// Index of the key's line within its section, or -1.
long FindKey(const std::vector<std::string>& lines, const std::string& section,
             const std::string& key)
{
    const long h = FindSection(lines, section);
    if (h < 0) return -1;
    const size_t end = SectionEnd(lines, h);
    for (size_t i = static_cast<size_t>(h) + 1; i < end; ++i)
        if (IsKey(lines[i], key)) return static_cast<long>(i);
    return -1;
}

bool Lookup(const std::string& path, const std::string& section, const std::string& key,
            std::string& value)
{
    std::vector<std::string> lines;
    if (!ReadLines(path, lines)) return false;
    const long i = FindKey(lines, section, key);
    return i >= 0 && IsKey(lines[size_t(i)], key, &value);
}

std::string FileOr(const std::string& file) { return file.empty() ? Profile::Path() : file; }

// Sets the key's entry in the lines: over the key's line, after the section's last non-blank
// line, or in a new section at the end. The index of the entry's line, and whether it replaced
// one, to `*at` and `*replaced`.
void SetEntry(std::vector<std::string>& lines, const std::string& section, const std::string& key,
              const std::string& value, size_t* at, bool* replaced)
{
    const std::string entry = key + "=" + value;
    *replaced = false;
    const long h = FindSection(lines, section);
    if (h < 0) {
        if (!lines.empty() && !Trim(lines.back()).empty()) lines.push_back("");
        lines.push_back("[" + section + "]");
        lines.push_back(entry);
        *at = lines.size() - 1;
        return;
    }
    size_t end = SectionEnd(lines, h);
    for (size_t i = static_cast<size_t>(h) + 1; i < end; ++i) {
        if (IsKey(lines[i], key)) {
            lines[i] = entry;
            *at = i;
            *replaced = true;
            return;
        }
    }
    while (end > static_cast<size_t>(h) + 1 && Trim(lines[end - 1]).empty()) --end;
    lines.insert(lines.begin() + static_cast<long>(end), entry);
    *at = end;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& l : lines) text += l + '\n';
    return text;
}

// Writes the whole of `count` bytes at `offset`; false at the first write that fails.
bool WriteAt(int fd, const char* data, size_t count, size_t offset)
{
    while (count > 0) {
        const ssize_t n = ::pwrite(fd, data, count, off_t(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n, count -= size_t(n), offset += size_t(n);
    }
    return true;
}

} // namespace

bool Profile::TooLarge(const std::string& file)
{
    struct stat st {};
    return ::stat(FileOr(file).c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           uint64_t(st.st_size) > kProfileLimit;
}

std::string Profile::LimitText() { return std::to_string(kProfileLimit >> 20) + " MB"; }

void Profile::SetPath(const std::string& path) { g_path = path; }

std::string Profile::Path() { return g_path.empty() ? SettingsFile(".ini") : g_path; }

int Profile::GetInt(const std::string& section, const std::string& key, int nDefault)
{
    std::string v;
    if (!Lookup(Path(), section, key, v)) return nDefault;
    const char* s = v.c_str();
    char* end = nullptr;
    const long n = std::strtol(s, &end, 10);
    return end == s ? nDefault : static_cast<int>(n);
}

bool Profile::WriteInt(const std::string& section, const std::string& key, int value)
{
    return WriteString(section, key, std::to_string(value));
}

std::string Profile::GetString(const std::string& section, const std::string& key,
                               const std::string& strDefault, const std::string& file)
{
    std::string v;
    return Lookup(FileOr(file), section, key, v) ? v : strDefault;
}

bool Profile::WriteString(const std::string& section, const std::string& key,
                          const std::string& value, const std::string& file)
{
    const std::string path = FileOr(file);
    const CFolderTurn turn(path);
    std::vector<std::string> lines;
    if (!ReadLines(path, lines)) return false;
    size_t at = 0;
    bool replaced = false;
    SetEntry(lines, section, key, value, &at, &replaced);
    return WriteLines(path, lines);
}

bool Profile::WriteInPlace(const std::string& section, const std::string& key,
                           const std::string& value, const std::string& file)
{
    const std::string path = FileOr(file);
    if (!SettingsWritable(path)) return false;
    const CFolderTurn turn(path);
    std::vector<std::string> lines;
    std::vector<uint8_t> bytes;
    if (!ReadLines(path, lines)) return false;
    if (FileExists(path) && !ReadFileBytesUpTo(path, bytes, kProfileLimit)) return false;
    const std::string old(bytes.begin(), bytes.end());
    // Lines ended "\r\n" would all move: that is a rewrite.
    if (old.find('\r') != std::string::npos) return false;
    const std::vector<std::string> before = lines;
    size_t at = 0;
    bool replaced = false;
    SetEntry(lines, section, key, value, &at, &replaced);
    // A shorter line keeps the length of the one it replaces.
    if (replaced && lines[at].size() < before[at].size())
        lines[at].append(before[at].size() - lines[at].size(), ' ');
    const std::string text = Joined(lines);
    if (text.size() < old.size()) return false;
    size_t same = 0;
    while (same < old.size() && same < text.size() && old[same] == text[same]) ++same;
    if (same == text.size() && text.size() == old.size()) return true;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // The room first, as blanks at the end (a blank line should the program stop here), then
    // the text from its first changed byte in one write.
    const std::string room(text.size() - old.size(), ' ');
    bool written = WriteAt(fd, room.data(), room.size(), old.size());
    if (written) written = WriteAt(fd, text.data() + same, text.size() - same, same);
    if (!written) {
        WriteAt(fd, old.data() + same, old.size() - same, same);
        (void)::ftruncate(fd, off_t(old.size()));
    }
    written = written && ::fsync(fd) == 0;
    return ::close(fd) == 0 && written;
}

bool Profile::DeleteKey(const std::string& section, const std::string& key, const std::string& file)
{
    const std::string path = FileOr(file);
    const CFolderTurn turn(path);
    std::vector<std::string> lines;
    if (!ReadLines(path, lines)) return false;
    const long i = FindKey(lines, section, key);
    if (i < 0) return true;
    lines.erase(lines.begin() + i);
    return WriteLines(path, lines);
}

bool Profile::ClearInPlace(const std::string& section, const std::string& key,
                           const std::string& file)
{
    const std::string path = FileOr(file);
    const CFolderTurn turn(path);
    std::vector<std::string> lines;
    std::vector<uint8_t> bytes;
    if (!ReadLines(path, lines) || !ReadFileBytesUpTo(path, bytes, kProfileLimit)) return false;
    const long i = FindKey(lines, section, key);
    if (i < 0) return false;
    // Where the key's line starts in the file: every line before it ends with its '\n' (the
    // '\r' of a line ended "\r\n" was taken off its text, not off the file).
    size_t at = 0;
    for (long k = 0; k < i; ++k)
        at = size_t(std::find(bytes.begin() + long(at), bytes.end(), '\n') - bytes.begin()) + 1;
    const std::string& line = lines[size_t(i)];
    const size_t from = at + line.find('=') + 1, to = at + line.size();
    if (from >= to) return false;
    std::string blank(to - from, ' ');
    blank[0] = '0';
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool written =
        ::pwrite(fd, blank.data(), blank.size(), off_t(from)) == ssize_t(blank.size()) &&
        ::fsync(fd) == 0;
    return ::close(fd) == 0 && written;
}

} // namespace vnk
