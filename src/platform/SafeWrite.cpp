#include "platform/SafeWrite.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vnk {

bool ReplaceFileBytes(const std::string& path, const void* data, size_t size, int* error)
{
    auto fail = [error](int e) {
        if (error) *error = e;
        return false;
    };
    const size_t sep = path.find_last_of('/');
    const std::string folder = sep == std::string::npos ? "." : path.substr(0, sep + 1);
    const std::string name = sep == std::string::npos ? path : path.substr(sep + 1);
    std::string temp = folder + (sep == std::string::npos ? "/." : ".") + name + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return fail(errno);
    // The new file keeps the old one's permissions; a new name gets the usual ones.
    struct stat old {};
    ::fchmod(fd, ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
    const char* p = static_cast<const char*>(data);
    size_t done = 0;
    int e = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, p + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            e = n < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (e == 0 && ::fsync(fd) != 0) e = errno;
    if (::close(fd) != 0 && e == 0) e = errno;
    if (e == 0 && ::rename(temp.c_str(), path.c_str()) != 0) e = errno;
    if (e != 0) {
        ::unlink(temp.c_str());
        return fail(e);
    }
    return true;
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
    case EPERM:
    case EROFS: return "No permission to write in this folder.";
    case ENOENT:
    case ENOTDIR: return "The folder does not exist.";
    default: return std::strerror(error);
    }
}

} // namespace vnk
