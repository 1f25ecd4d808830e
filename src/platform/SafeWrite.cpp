#include "platform/SafeWrite.h"

#include "platform/Paths.h"
#include "platform/Prompt.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vnk {

namespace {

std::string FolderOf(const std::string& path)
{
    const size_t sep = path.find_last_of('/');
    return sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
}

// The file a name stands for: a symbolic link is followed to its target (a chain of them to
// the last), so that the link stays a link and its target gets the new bytes. A name that is
// no link (or does not exist yet) stands for itself.
bool FollowLinks(const std::string& path, std::string& target, int& error)
{
    target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        std::string to(PATH_MAX, '\0');
        const ssize_t n = ::readlink(target.c_str(), to.data(), to.size());
        if (n < 0 || size_t(n) >= to.size()) {
            error = n < 0 ? errno : ENAMETOOLONG;
            return false;
        }
        to.resize(size_t(n));
        target = to[0] == '/' ? to : FolderOf(target) + to;
    }
    error = ELOOP;
    return false;
}

bool WriteAll(int fd, const void* data, size_t size, int& error)
{
    const char* p = static_cast<const char*>(data);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, p + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// The folder's entry of a renamed file reaches the disk too.
void SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A file with further hard links is one file under several names: its bytes are replaced in
// place, copied from the whole new file `from`, so that every name keeps showing it. The room
// is taken first, so that a full disk refuses before a byte of the old file has changed.
// Returns false with `started` false when nothing of the file was touched.
bool OverwriteInPlace(const std::string& path, off_t oldSize, const std::string& from, int& error,
                      bool& started)
{
    started = false;
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (in < 0 || ::fstat(in, &st) != 0) {
        error = errno;
        if (in >= 0) ::close(in);
        return false;
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        ::close(in);
        return false;
    }
    const int room = st.st_size > 0 ? ::posix_fallocate(fd, 0, st.st_size) : 0;
    if (room != 0) {
        // What a partly taken room may have added goes again.
        const int undone = ::ftruncate(fd, oldSize);
        (void)undone;
        ::close(fd);
        ::close(in);
        error = room;
        return false;
    }
    started = true;
    bool ok = true;
    std::vector<char> buf(size_t(1) << 20);
    for (;;) {
        const ssize_t n = ::read(in, buf.data(), buf.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno, ok = false;
        if (n <= 0) break;
        if (!WriteAll(fd, buf.data(), size_t(n), error)) {
            ok = false;
            break;
        }
    }
    ::close(in);
    if (ok && ::ftruncate(fd, st.st_size) != 0) error = errno, ok = false;
    if (ok && ::fsync(fd) != 0) error = errno, ok = false;
    if (::close(fd) != 0 && ok) error = errno, ok = false;
    return ok;
}

// A lock on a temporary file of a replacement, from its making to its rename or removal.
class CTempHold {
public:
    explicit CTempHold(const std::string& temp)
        : m_fd(::open(temp.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW))
    {
        if (m_fd >= 0) ::flock(m_fd, LOCK_EX);
    }
    ~CTempHold()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    CTempHold(const CTempHold&) = delete;
    CTempHold& operator=(const CTempHold&) = delete;

private:
    int m_fd;
};

bool IsTempSuffix(const std::string& s)
{
    if (s.size() != 6) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

} // namespace

void RemoveStaleReplacements(const std::string& path, int olderThanSeconds)
{
    std::string target;
    int e = 0;
    if (!FollowLinks(path, target, e)) return;
    const std::string folder = FolderOf(target);
    const size_t sep = target.find_last_of('/');
    const std::string prefix =
        "." + (sep == std::string::npos ? target : target.substr(sep + 1)) + ".";
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return;
    const time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0 ||
            !IsTempSuffix(name.substr(prefix.size())))
            continue;
        const std::string temp = folder + name;
        const int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat held {
        }, named{};
        // A write going on holds its file; one that has just made it is younger than the age.
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
            now - held.st_mtime >= olderThanSeconds && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::lstat(temp.c_str(), &named) == 0 && named.st_ino == held.st_ino &&
            named.st_dev == held.st_dev)
            ::unlink(temp.c_str());
        ::close(fd);
    }
    ::closedir(dir);
}

bool ReplaceFileWith(const std::string& path, const std::function<int(int fd)>& fill, int* error)
{
    auto fail = [error](int e) {
        if (error) *error = e;
        return false;
    };
    int e = 0;
    std::string target;
    if (!FollowLinks(path, target, e)) return fail(e);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode) && !S_ISDIR(old.st_mode)) {
        // A device or a pipe is no file to replace: the bytes go into it, as into any
        // opened file (a device that refuses them, a pipe nobody reads, fail).
        const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return fail(errno);
        e = fill(fd);
        if (::close(fd) != 0 && e == 0) e = errno;
        return e == 0 || fail(e);
    }
    const size_t sep = target.find_last_of('/');
    const std::string folder = FolderOf(target);
    const std::string name = sep == std::string::npos ? target : target.substr(sep + 1);
    std::string temp = (folder.empty() ? "./." : folder + ".") + name + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return fail(errno);
    // Held while the temporary file has its name: RemoveStaleReplacements leaves it alone.
    const CTempHold hold(temp);
    // The new file keeps the old one's permissions; a new name gets the usual ones.
    ::fchmod(fd, exists ? (old.st_mode & 07777) : 0644);
    e = fill(fd);
    if (e == 0 && ::fsync(fd) != 0) e = errno;
    if (::close(fd) != 0 && e == 0) e = errno;
    if (e == 0 && exists && S_ISREG(old.st_mode) && old.st_nlink > 1) {
        // The whole new file is on the disk beside the old one; should the copy into the
        // shared file fail half-way, it takes the name at least, whole.
        bool started = false;
        if (OverwriteInPlace(target, old.st_size, temp, e, started)) {
            ::unlink(temp.c_str());
            return true;
        }
        if (!started) {
            ::unlink(temp.c_str());
            return fail(e);
        }
        e = 0;
    }
    if (e == 0 && ::rename(temp.c_str(), target.c_str()) != 0) e = errno;
    if (e != 0) {
        ::unlink(temp.c_str());
        return fail(e);
    }
    SyncFolder(folder);
    return true;
}

bool ReplaceFileBytes(const std::string& path, const void* data, size_t size, int* error)
{
    return ReplaceFileWith(
        path,
        [data, size](int fd) {
            int e = 0;
            WriteAll(fd, data, size, e);
            return e;
        },
        error);
}

bool ReplaceFileBytes(const std::string& path, const std::vector<uint8_t>& bytes, int* error)
{
    return ReplaceFileBytes(path, bytes.data(), bytes.size(), error);
}

std::string WriteFailureReason(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return "The disk is full.";
    case EACCES:
    case EPERM: return "No permission to write in this folder.";
    case EROFS: return "The file system is read-only.";
    case ENOENT:
    case ENOTDIR: return "The folder does not exist.";
    default: return std::strerror(error);
    }
}

std::string CannotWriteText(int error)
{
    return "Can not open file for write.\n" + WriteFailureReason(error);
}

std::string ReadFailureReason(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR: return "The file does not exist.";
    case EACCES:
    case EPERM: return "No permission to read this file.";
    case EISDIR: return "The name is a folder, not a file.";
    case ELOOP: return "The name is a link that leads round in a loop.";
    case kErrNamePipe: return "The name is a pipe, not a file.";
    case kErrNameDevice: return "The name is a device, not a file.";
    case kErrNameSocket: return "The name is a socket, not a file.";
    default: return std::strerror(error);
    }
}

std::string CannotReadText(const std::string& path, int error)
{
    return "Can not read " + path + ".\n" + ReadFailureReason(error);
}

std::string CannotOpenForReadText(int error)
{
    return "Can not open file for read.\n" + ReadFailureReason(error);
}

void ShowCannotWrite(int error) { Prompt::MessageBox(CannotWriteText(error), "Error", MB_OK); }

bool WriteFileOrTell(const std::string& path, const std::vector<uint8_t>& bytes)
{
    int error = 0;
    if (ReplaceFileBytes(path, bytes, &error)) return true;
    ShowCannotWrite(error);
    return false;
}

} // namespace vnk
