/*
 * Turns numbers into little-endian bytes and back by shifts, so the processor's own byte order
 * does not matter, and reads or writes whole files. The writer appends to one buffer and drains it
 * to the file, if there is one, once it has grown large. A field read checks what remains of the
 * declared size, then that the bytes are at hand, and only then moves the position; Refill slides
 * the window along when they are not. Position, window and file offset have to move together.
 */
#include "platform/LittleEndian.h"

#include "platform/SafeWrite.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vnk {

// 62080 (0xF280) goes out as 80 F2 00 00.
void LeWriter::U32(uint32_t v)
{
    Room();
    const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                          static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
    m_data.insert(m_data.end(), b, b + 4);
}

void LeWriter::U16(uint16_t v)
{
    Room();
    m_data.push_back(static_cast<uint8_t>(v));
    m_data.push_back(static_cast<uint8_t>(v >> 8));
}

void LeWriter::F32(float v)
{
    uint32_t u;
    std::memcpy(&u, &v, 4);
    U32(u);
}

void LeWriter::F64(double v)
{
    uint64_t u;
    std::memcpy(&u, &v, 8);
    U32(static_cast<uint32_t>(u));
    U32(static_cast<uint32_t>(u >> 32));
}

void LeWriter::Bytes(const void* p, size_t n)
{
    Room();
    const auto* b = static_cast<const uint8_t*>(p);
    m_data.insert(m_data.end(), b, b + n);
}

void LeWriter::I32Array(const int32_t* p, size_t n)
{
    for (size_t i = 0; i < n; ++i) I32(p[i]);
}

void LeWriter::F32Array(const float* p, size_t n)
{
    uint8_t* b = Extend(n * 4);
    for (size_t i = 0; i < n; ++i) StoreF32(b + 4 * i, p[i]);
}

uint8_t* LeWriter::Extend(size_t n)
{
    // Room comes before the size is taken, because a drain empties the buffer and would make the
    // offset stale. The returned pointer holds only until the buffer next grows or drains.
    Room();
    const size_t at = m_data.size();
    m_data.resize(at + n);
    return m_data.data() + at;
}

void LeWriter::Drain()
{
    size_t done = 0;
    while (!m_failed && done < m_data.size()) {
        const ssize_t n = ::write(m_fd, m_data.data() + done, m_data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write that returns 0 sets no errno, so it is recorded as a full disk.
        if (n <= 0) m_failed = true, m_error = n < 0 ? errno : ENOSPC;
        else done += static_cast<size_t>(n);
    }
    // The buffer empties after a failure too: m_failed is never reset, later drains skip the loop,
    // and a long stream does not pile up in memory.
    m_data.clear();
}

// Without a file there is nothing to drain and the result is true. The descriptor stays open.
bool LeWriter::Finish()
{
    if (m_fd >= 0) Drain();
    return !m_failed;
}

// Seeking by 0 only asks for the offset; a pipe answers -1. The window starts empty, so the first
// field read goes through Refill.
LeReader::LeReader(int fd, size_t size)
    : m_data(nullptr), m_size(size), m_fd(fd), m_origin(::lseek(fd, 0, SEEK_CUR))
{
}

bool LeReader::Refill(size_t n)
{
    if (m_fd < 0) return false;
    // What is left of the window moves to its start, and the file fills the rest. The window
    // is no larger than what is left to read: a small file costs only its own size.
    constexpr size_t kWindow = size_t(4) << 20;
    // Bytes already read from the file but not yet consumed. This cannot drop below zero, since
    // Skip restarts the window when it passes its end.
    const size_t kept = m_base + m_filled - m_pos;
    const size_t room = std::max(n, std::min(kWindow, m_size - m_pos));
    // An array longer than the window widens it. The kept bytes are copied while At() still refers
    // to the old m_data and m_base, which is why both are updated afterwards.
    if (m_window.size() < room) {
        std::vector<uint8_t> wider(room);
        std::copy_n(At(), kept, wider.data());
        m_window.swap(wider);
    } else if (kept) {
        // The two ranges may overlap, which memcpy does not allow.
        std::memmove(m_window.data(), At(), kept);
    }
    m_data = m_window.data();
    m_base = m_pos;
    m_filled = kept;
    // Stops at m_size, so bytes that follow the reader's share of the file are left unread.
    const size_t want = std::min(m_window.size(), m_size - m_base);
    while (m_filled < want) {
        const ssize_t got = ::read(m_fd, m_window.data() + m_filled, want - m_filled);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        m_filled += size_t(got);
    }
    // A file that ends early still satisfies this call if the n bytes arrived; if not, m_pos has
    // not moved.
    return m_pos + n <= m_base + m_filled;
}

bool LeReader::U32(uint32_t& v)
{
    if (Remaining() < 4 || !Have(4)) return false;
    v = LoadU32(At());
    m_pos += 4;
    return true;
}

bool LeReader::I32(int32_t& v)
{
    uint32_t u;
    if (!U32(u)) return false;
    v = static_cast<int32_t>(u);
    return true;
}

bool LeReader::U16(uint16_t& v)
{
    if (Remaining() < 2 || !Have(2)) return false;
    const uint8_t* b = At();
    v = static_cast<uint16_t>(b[0] | (b[1] << 8));
    m_pos += 2;
    return true;
}

bool LeReader::I16(int16_t& v)
{
    uint16_t u;
    if (!U16(u)) return false;
    v = static_cast<int16_t>(u);
    return true;
}

bool LeReader::U8(uint8_t& v)
{
    if (Remaining() < 1 || !Have(1)) return false;
    v = *At();
    ++m_pos;
    return true;
}

bool LeReader::F32(float& v)
{
    uint32_t u;
    if (!U32(u)) return false;
    std::memcpy(&v, &u, 4);
    return true;
}

bool LeReader::F64(double& v)
{
    // All eight bytes are checked together; two U32 calls could consume the first half and then
    // fail.
    if (Remaining() < 8 || !Have(8)) return false;
    const uint8_t* b = At();
    const uint64_t u =
        static_cast<uint64_t>(LoadU32(b)) | (static_cast<uint64_t>(LoadU32(b + 4)) << 32);
    std::memcpy(&v, &u, 8);
    m_pos += 8;
    return true;
}

bool LeReader::Bytes(void* p, size_t n)
{
    const uint8_t* b = Take(n);
    if (!b) return false;
    if (n) std::memcpy(p, b, n);
    return true;
}

bool LeReader::Skip(size_t n)
{
    if (Remaining() < n) return false;
    // The file's offset stands at the window's end, so only the excess is sought: with the window
    // ending at 100, position 90 and n 30, the file moves on by 20.
    if (m_fd >= 0 && m_pos + n > m_base + m_filled) {
        // Past the window: the file's offset moves on instead.
        if (::lseek(m_fd, off_t(m_pos + n - (m_base + m_filled)), SEEK_CUR) < 0) return false;
        m_pos += n;
        m_base = m_pos;
        m_filled = 0;
        return true;
    }
    m_pos += n;
    return true;
}

bool LeReader::I32Array(int32_t* p, size_t n)
{
    // Dividing avoids n * 4 wrapping round for a huge count.
    if (Remaining() / 4 < n) return false;
    const uint8_t* b = Take(n * 4);
    if (!b) return false;
    for (size_t i = 0; i < n; ++i) p[i] = static_cast<int32_t>(LoadU32(b + 4 * i));
    return true;
}

bool LeReader::F32Array(float* p, size_t n)
{
    if (Remaining() / 4 < n) return false;
    const uint8_t* b = Take(n * 4);
    if (!b) return false;
    for (size_t i = 0; i < n; ++i) p[i] = LoadF32(b + 4 * i);
    return true;
}

const uint8_t* LeReader::Take(size_t n)
{
    // Testing Remaining first also keeps m_pos + n in Have from overflowing.
    if (Remaining() < n || !Have(n)) return nullptr;
    const uint8_t* at = At();
    m_pos += n;
    return at;
}

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes, int* error)
{
    bytes.clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        if (error) *error = errno;
        return false;
    }
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    // After a read error the bytes that came before it stay in the vector.
    const bool ok = !std::ferror(f);
    if (!ok && error) *error = errno;
    std::fclose(f);
    return ok;
}

bool ReadFileBytesUpTo(const std::string& path, std::vector<uint8_t>& bytes, size_t limit,
                       int* error)
{
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = errno;
        return false;
    }
    struct stat st {};
    // Asked of the open descriptor rather than the name, so the file checked is the file read.
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok && error) *error = errno;
    if (ok && !S_ISREG(st.st_mode)) {
        ok = false;
        if (error) *error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    }
    const size_t want = limit + 1;
    while (ok && bytes.size() < want) {
        const size_t at = bytes.size();
        // Grown before the read and cut back to what arrived. With a limit of 100000, want is
        // 100001: room for 65536 bytes first, then for 34465.
        bytes.resize(std::min(want, at + 65536));
        const ssize_t n = ::read(fd, bytes.data() + at, bytes.size() - at);
        if (n < 0 && errno == EINTR) {
            bytes.resize(at);
            continue;
        }
        if (n < 0 && error) *error = errno;
        bytes.resize(at + size_t(std::max<ssize_t>(n, 0)));
        if (n <= 0) ok = n == 0;
        if (n == 0) break;
    }
    ::close(fd);
    if (!ok) bytes.clear();
    return ok;
}

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes, int* error)
{
    return ReplaceFileBytes(path, bytes, error);
}

} // namespace vnk
