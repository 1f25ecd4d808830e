/*
 * Gives a file's bytes either from a mapping or from a copy in memory; m_map tells which one is in
 * use, and Close resets both.
 */
#include "platform/MappedFile.h"

#include "platform/LittleEndian.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vnk {

MappedFile::~MappedFile() { Close(); }

void MappedFile::Close()
{
    // Unmapping needs the length, so m_size is cleared afterwards.
    if (m_map) ::munmap(const_cast<uint8_t*>(m_map), m_size);
    m_map = nullptr;
    m_size = 0;
    m_copy.clear();
}

bool MappedFile::Open(const std::string& path)
{
    Close();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // A mapping of length zero fails, so an empty file takes the copying path.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        // Populated at once: one pass over the pages in place of a fault for each.
        void* p = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        if (p != MAP_FAILED) {
            ::madvise(p, size_t(st.st_size), MADV_SEQUENTIAL);
            // The mapping outlives the descriptor, which can be closed at once.
            m_map = static_cast<const uint8_t*>(p);
            m_size = size_t(st.st_size);
            ::close(fd);
            return true;
        }
    }
    ::close(fd);
    return ReadFileBytes(path, m_copy);
}

} // namespace vnk
