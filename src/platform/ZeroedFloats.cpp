#include "platform/ZeroedFloats.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>

namespace vnk {

namespace {
constexpr size_t kPage = 4096 / sizeof(float);

// From this size a run is mapped page by page from the system; below it the heap's own
// zeroing is cheaper than a mapping.
constexpr size_t kMapFrom = size_t(64) << 10;
} // namespace

ZeroedFloats::ZeroedFloats(size_t n) : m_n(n)
{
    const size_t bytes = (n ? n : 1) * sizeof(float);
    if (bytes >= kMapFrom) {
        void* p =
            ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        m_p = static_cast<float*>(p);
        m_mapped = bytes;
        return;
    }
    m_p = static_cast<float*>(std::calloc(n ? n : 1, sizeof(float)));
    if (!m_p) throw std::bad_alloc();
}

ZeroedFloats::~ZeroedFloats()
{
    if (m_mapped) ::munmap(m_p, m_mapped);
    else std::free(m_p);
}

void CopyFloatsKeepingZeroPages(float* to, const float* from, size_t n)
{
    if (to == from) return;
    for (size_t i = 0; i < n; i += kPage) {
        const size_t bytes = (n - i < kPage ? n - i : kPage) * sizeof(float);
        // Reading a page that was never written costs no memory; writing it would.
        if (std::memcmp(to + i, from + i, bytes) != 0) std::memcpy(to + i, from + i, bytes);
    }
}

void ZeroFloatsKeepingZeroPages(float* to, size_t n)
{
    static const float zeros[kPage] = {};
    for (size_t i = 0; i < n; i += kPage) {
        const size_t bytes = (n - i < kPage ? n - i : kPage) * sizeof(float);
        if (std::memcmp(to + i, zeros, bytes) != 0) std::memset(to + i, 0, bytes);
    }
}

} // namespace vnk
