#pragma once
// A whole file for reading in place: mapped read-only where the system can map it, read
// into memory otherwise (an empty file, a pipe). The bytes stay valid while it lives.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vnk {

class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // False when the file cannot be opened or read.
    bool Open(const std::string& path);
    const uint8_t* Data() const { return m_map ? m_map : m_copy.data(); }
    size_t Size() const { return m_map ? m_size : m_copy.size(); }

private:
    void Close();

    const uint8_t* m_map = nullptr;
    size_t m_size = 0;
    std::vector<uint8_t> m_copy;
};

} // namespace vnk
