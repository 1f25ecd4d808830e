#pragma once
// A fixed run of floats that starts as zeros. A large run takes its pages from the system
// only as they are first written, so an array sized for the longest data a file may hold
// costs what the file puts in it, not its whole length:
//   vnk::ZeroedFloats x(1 << 18);  // no page touched yet; every value reads 0
#include <cstddef>

namespace vnk {

class ZeroedFloats {
public:
    explicit ZeroedFloats(size_t n);
    ~ZeroedFloats();
    ZeroedFloats(const ZeroedFloats&) = delete;
    ZeroedFloats& operator=(const ZeroedFloats&) = delete;

    float* data() { return m_p; }
    const float* data() const { return m_p; }
    size_t size() const { return m_n; }
    const float* begin() const { return m_p; }
    const float* end() const { return m_p + m_n; }
    float& operator[](size_t i) { return m_p[i]; }
    float operator[](size_t i) const { return m_p[i]; }

private:
    float* m_p = nullptr;
    size_t m_n = 0;
    size_t m_mapped = 0; // bytes mapped from the system, 0 for a small run from the heap
};

// Copies n floats, writing only the pages of `to` whose bytes differ from `from`: a copy of
// zeros over zeros leaves pages the system has not given yet as they are. The two runs do
// not overlap.
void CopyFloatsKeepingZeroPages(float* to, const float* from, size_t n);

// Sets n floats to 0.0f, writing only the pages of `to` that hold other bytes.
void ZeroFloatsKeepingZeroPages(float* to, size_t n);

} // namespace vnk
