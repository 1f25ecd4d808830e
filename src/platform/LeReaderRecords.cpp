// Runs of whole records: from memory in place, from a file by positioned reads of a
// megabyte each, on as many threads (up to four) as the processors and the size allow.
#include "platform/LittleEndian.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <sched.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vnk {

namespace {

constexpr size_t kPiece = size_t(1) << 20;
// Below this much a thread, a second one costs more than it saves.
constexpr size_t kPerThread = size_t(8) << 20;
constexpr size_t kMostThreads = 4;

size_t UsableProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0) return size_t(std::max(1, CPU_COUNT(&set)));
    return std::max(1u, std::thread::hardware_concurrency());
}

// All n bytes at the file's offset `at`, or false when the file ends or fails first.
bool ReadAt(int fd, uint8_t* p, size_t n, int64_t at)
{
    while (n > 0) {
        const ssize_t got = ::pread(fd, p, n, off_t(at));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        p += got;
        n -= size_t(got);
        at += got;
    }
    return true;
}

} // namespace

bool LeReader::Records(size_t size, size_t count, const RecordRun& each)
{
    if (size == 0 || count == 0) return true;
    if (Remaining() / size < count) return false;
    const size_t perPiece = std::max<size_t>(1, kPiece / size);
    const size_t total = size * count;
    if (m_fd < 0 || m_origin < 0) {
        // Memory, or a file that cannot tell its offset (a pipe), is taken in order: memory
        // in place, the pipe through the window. A pipe that ends early cannot be read
        // again, so nothing after it reads either.
        for (size_t first = 0; first < count; first += perPiece) {
            const size_t n = std::min(perPiece, count - first);
            const uint8_t* b = Take(n * size);
            if (!b) {
                m_size = m_pos;
                return false;
            }
            each(b, first, n);
        }
        return true;
    }

    // Pieces are taken in turn from a shared counter; the bytes already in the window are
    // read again rather than spliced (a few megabytes at most, from the page cache).
    const int64_t start = m_origin + int64_t(m_pos);
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    auto work = [&] {
        std::vector<uint8_t> bytes(std::min(perPiece, count) * size);
        for (;;) {
            const size_t first = next.fetch_add(perPiece);
            if (first >= count || failed.load()) return;
            const size_t n = std::min(perPiece, count - first);
            if (!ReadAt(m_fd, bytes.data(), n * size, start + int64_t(first * size))) {
                failed.store(true);
                return;
            }
            each(bytes.data(), first, n);
        }
    };
    const size_t threads =
        std::max<size_t>(1, std::min({kMostThreads, UsableProcessors(), total / kPerThread}));
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break; // fewer threads do the same work
        }
    }
    work();
    for (std::thread& t : helpers) t.join();
    if (failed.load()) return false;

    m_pos += total;
    m_base = m_pos;
    m_filled = 0;
    // The file's offset follows, for the reads after the records; where it cannot, nothing
    // after them reads.
    if (::lseek(m_fd, off_t(m_origin + int64_t(m_pos)), SEEK_SET) < 0) m_size = m_pos;
    return true;
}

} // namespace vnk
