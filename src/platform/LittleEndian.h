#pragma once
// Fixed-width little-endian fields for every binary file the program reads or writes.
// Files are built in memory with LeWriter and parsed from memory with LeReader, so a short
// or damaged file can never read past its end:
//   LeWriter w; w.I32(62080); w.F32(1.0f); WriteFileBytes(path, w.Data());
//   std::vector<uint8_t> bytes; ReadFileBytes(path, bytes);
//   LeReader r(bytes); int32_t id = 0; if (!r.I32(id)) ...   // id unchanged on failure
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace vnk {

// One field at a place in memory, for loops over large blocks of values.
inline uint32_t LoadU32(const uint8_t* b)
{
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
           (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
}
inline void StoreU32(uint8_t* b, uint32_t v)
{
    b[0] = static_cast<uint8_t>(v);
    b[1] = static_cast<uint8_t>(v >> 8);
    b[2] = static_cast<uint8_t>(v >> 16);
    b[3] = static_cast<uint8_t>(v >> 24);
}
inline float LoadF32(const uint8_t* b)
{
    const uint32_t u = LoadU32(b);
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}
inline void StoreF32(uint8_t* b, float v)
{
    uint32_t u;
    std::memcpy(&u, &v, 4);
    StoreU32(b, u);
}

// Builds the bytes in memory, or streams them to an open file: then the buffer goes out to
// the file whenever it holds a few megabytes, and Finish writes the rest.
class LeWriter {
public:
    LeWriter() = default;
    explicit LeWriter(int fd) : m_fd(fd) {}
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void U32(uint32_t v);
    void I16(int16_t v) { U16(static_cast<uint16_t>(v)); }
    void U16(uint16_t v);
    void U8(uint8_t v)
    {
        Room();
        m_data.push_back(v);
    }
    void F32(float v);
    void F64(double v);
    void Bytes(const void* p, size_t n);
    void Zeros(size_t n)
    {
        Room();
        m_data.insert(m_data.end(), n, 0);
    }
    void I32Array(const int32_t* p, size_t n);
    void F32Array(const float* p, size_t n);
    // n bytes added at the end for the caller to fill before the next call.
    uint8_t* Extend(size_t n);

    // Streaming: writes what is buffered; false when any write to the file failed.
    bool Finish();
    // The errno of the first failed write, 0 while none failed.
    int Error() const { return m_error; }

    // The bytes built (streaming: those not yet written).
    const std::vector<uint8_t>& Data() const { return m_data; }
    size_t Size() const { return m_data.size(); }
    void Reserve(size_t n) { m_data.reserve(n); }

private:
    static constexpr size_t kChunk = size_t(4) << 20;
    void Room()
    {
        if (m_fd >= 0 && m_data.size() >= kChunk) Drain();
    }
    void Drain();

    std::vector<uint8_t> m_data;
    int m_fd = -1;
    bool m_failed = false;
    int m_error = 0;
};

// Every read either fills its target completely and returns true, or leaves the target
// unchanged and returns false (the field lies past the end). A failed read does not move
// the position, so a later, shorter field may still be read unless the caller stops.
// The bytes are a block in memory, or an open file read through a window of a few
// megabytes (a large data file is decoded as it comes, never held whole).
class LeReader {
public:
    LeReader(const uint8_t* data, size_t size) : m_data(data), m_size(size), m_filled(size) {}
    explicit LeReader(const std::vector<uint8_t>& bytes) : LeReader(bytes.data(), bytes.size()) {}
    // The file's `size` bytes from its current offset; the file stays the caller's to close.
    LeReader(int fd, size_t size);

    bool I32(int32_t& v);
    bool U32(uint32_t& v);
    bool I16(int16_t& v);
    bool U16(uint16_t& v);
    bool U8(uint8_t& v);
    bool F32(float& v);
    bool F64(double& v);
    bool Bytes(void* p, size_t n);
    bool Skip(size_t n);
    bool I32Array(int32_t* p, size_t n);
    bool F32Array(float* p, size_t n);
    // The next n bytes in place (and the position past them), or null when fewer remain.
    // Reading from a file, they stay valid until the next read.
    const uint8_t* Take(size_t n);
    // The next `count` records of `size` bytes, handed to `each` as consecutive runs of
    // whole records: each(bytes, first record, records). A large read from a file is spread
    // over a few threads with positioned reads, so `each` may run on several threads at
    // once, always for disjoint runs. False, with the position unchanged, when fewer bytes
    // remain or the file ends or fails first (runs handed over before stay handed over; a
    // file that cannot tell its offset, a pipe, then reads nothing more).
    using RecordRun = std::function<void(const uint8_t* bytes, size_t first, size_t n)>;
    bool Records(size_t size, size_t count, const RecordRun& each);

    size_t Pos() const { return m_pos; }
    size_t Remaining() const { return m_size - m_pos; }
    bool AtEnd() const { return m_pos >= m_size; }

private:
    // The next n bytes are at hand: in memory, or read into the window (false when the
    // file ends or fails first).
    bool Have(size_t n) { return m_pos + n <= m_base + m_filled || Refill(n); }
    bool Refill(size_t n);
    const uint8_t* At() const { return m_data + (m_pos - m_base); }

    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
    // From a file: the window holds the file's bytes m_base .. m_base + m_filled, and the
    // file's offset is m_origin + m_base + m_filled (m_origin: where the reader's bytes begin
    // in the file, -1 when the file cannot tell).
    int m_fd = -1;
    int64_t m_origin = -1;
    size_t m_base = 0;
    size_t m_filled = 0;
    std::vector<uint8_t> m_window;
};

// Reads a whole file; false when it cannot be opened or read (`error`, when given, gets the
// errno of the step that failed).
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes, int* error = nullptr);
// Reads at most `limit` + 1 bytes of a file, so that a caller sees whether it is longer than
// `limit`; false when the name is no regular file (a device, a pipe, a folder: they are not
// opened so far as to wait for a writer) or it cannot be read (`error`, when given, gets the
// errno of the step that failed).
bool ReadFileBytesUpTo(const std::string& path, std::vector<uint8_t>& bytes, size_t limit,
                       int* error = nullptr);
// Writes the file whole, created or replaced, through ReplaceFileBytes (platform/SafeWrite.h):
// a write that fails keeps any file of that name as it was. False when it fails, with the
// errno of the failed step in `error` when given.
bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes,
                    int* error = nullptr);

} // namespace vnk
