/*
 * Gives a test a size-limited tmpfs that it can fill up or turn read-only, to provoke real write
 * errors. The constructor detaches the thread's mount namespace before it mounts anything, and the
 * mount result decides whether the destructor has something to unmount. The other methods work on
 * the folder path alone, so they are meant for use only once Mounted() is true.
 */
#include "support/PrivateDisk.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace vnk::test {

PrivateDisk::PrivateDisk(std::string folder, int sizeKb)
    : m_folder(std::move(folder)), m_sizeKb(sizeKb)
{
    // The order matters: unshare gives this thread its own mount table, and the recursive
    // MS_PRIVATE then stops later mounts from propagating back to the system's.
    if (::geteuid() != 0 || ::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return;
    // The folder must not exist yet; an existing one leaves the disk unmounted.
    if (::mkdir(m_folder.c_str(), 0755) != 0) return;
    const std::string options = "size=" + std::to_string(m_sizeKb) + "k";
    m_mounted = ::mount("tmpfs", m_folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

PrivateDisk::~PrivateDisk()
{
    // MNT_DETACH takes the mount out of the tree even while a file on it is still open.
    if (m_mounted) ::umount2(m_folder.c_str(), MNT_DETACH);
}

void PrivateDisk::Fill()
{
    const std::vector<uint8_t> block(512, 0x55);
    for (int k = 0; k < 100000; ++k) {
        std::FILE* f = std::fopen(File("filler" + std::to_string(k)).c_str(), "wb");
        if (!f) break;
        const size_t w = std::fwrite(block.data(), 1, block.size(), f);
        // stdio buffers the block, so a full disk may show only when fclose flushes it; both
        // results count.
        const bool closed = std::fclose(f) == 0;
        if (w < block.size() || !closed) break;
    }
    for (int b = 0; b < 4096; ++b) { // the last partial block, byte by byte
        std::FILE* f = std::fopen(File("tail").c_str(), "ab");
        if (!f) break;
        const bool wrote = std::fputc(0x55, f) != EOF;
        if (std::fclose(f) != 0 || !wrote) break;
    }
}

bool PrivateDisk::MakeReadOnly()
{
    // The size given at the first mount is passed again, so the remount asks for the same limit.
    const std::string options = "size=" + std::to_string(m_sizeKb) + "k";
    return ::mount(nullptr, m_folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, options.c_str()) ==
           0;
}

bool PrivateDisk::MakeWritable()
{
    const std::string options = "size=" + std::to_string(m_sizeKb) + "k";
    return ::mount(nullptr, m_folder.c_str(), nullptr, MS_REMOUNT, options.c_str()) == 0;
}

std::vector<std::string> PrivateDisk::Names() const
{
    std::vector<std::string> names;
    if (DIR* d = ::opendir(m_folder.c_str())) {
        while (dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.push_back(e->d_name);
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace vnk::test
