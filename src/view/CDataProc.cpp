// CDataProc: the engine's memory, its defaults and the arithmetic operations.
#include "view/CDataProc.h"

#include "settings/ProcessGlobals.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include <sys/mman.h>

// Delegates with the global data length, so that setting must be in place before a
// default-constructed engine is created.
CDataProc::CDataProc() : CDataProc(g_nDataLength) {}

namespace {

constexpr size_t kHugePage = size_t(2) << 20;

// Blocks of 4 MB and more are anonymous mappings: zero pages that cost nothing until
// touched, with huge pages asked for so that first use faults in 2 MB at a time. The
// returned byte count is what FreeBlock needs (0 for a small block from calloc).
float* AllocBlock(size_t n, size_t* bytes)
{
    const size_t want = n * sizeof(float);
    if (want < 2 * kHugePage) {
        *bytes = 0;
        return static_cast<float*>(std::calloc(n, sizeof(float)));
    }
    // Rounds up to whole 2 MB pages: 1,100,000 floats are 4,400,000 bytes and take three pages,
    // 6,291,456 bytes. munmap later needs this rounded length.
    const size_t len = (want + kHugePage - 1) / kHugePage * kHugePage;
    void* p = mmap(nullptr, len, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    // The result is ignored because this is only a hint; the mapping works with ordinary pages
    // too.
    madvise(p, len, MADV_HUGEPAGE);
    *bytes = len;
    return static_cast<float*>(p);
}

void FreeBlock(float* p, size_t bytes)
{
    if (p == nullptr) return;
    if (bytes) munmap(p, bytes);
    else std::free(p);
}

} // namespace

CDataProc::CDataProc(int nLength)
{
    if (nLength < 1) return;
    const size_t n = static_cast<size_t>(nLength);
    float* blocks[5];
    size_t bytes = 0;
    bool ok = true;
    // All five blocks have the same size and so come from the same allocator, which lets one byte
    // count serve them all. A failed mapping leaves the count unchanged, and FreeBlock skips its
    // null pointer.
    for (float*& b : blocks) {
        b = AllocBlock(n, &bytes);
        ok = ok && b != nullptr;
    }
    float* weights = static_cast<float*>(std::malloc(sizeof(float) * kWeightSize * kWeightSize));
    if (!ok || weights == nullptr) {
        for (float* b : blocks) FreeBlock(b, bytes);
        std::free(weights);
        return;
    }
    for (int i = 0; i < kWeightSize * kWeightSize; ++i) weights[i] = 1.0f;
    // Members are set only once every allocation has succeeded, so a failure leaves no partly
    // filled object behind.
    m_pfX = blocks[0];
    m_pfY = blocks[1];
    m_pfRe = blocks[2];
    m_pfIm = blocks[3];
    m_pfBase = blocks[4];
    m_pfWeights = weights;
    m_nLength = nLength;
    m_nBlockBytes = bytes;
}

CDataProc::~CDataProc()
{
    // m_nBlockBytes decides between munmap and free, so a block replaced on its own with another
    // size would be released wrongly.
    for (float* b : {m_pfX, m_pfY, m_pfRe, m_pfIm, m_pfBase}) FreeBlock(b, m_nBlockBytes);
    std::free(m_pfWeights);
    std::free(m_pfTwiddle);
}

int CDataProc::NextPow2(int n)
{
    // Gives the smallest power of two not below n, starting at 2: 1 gives 2, 5 gives 8, 1024 stays
    // 1024. Stopping at 2^30 keeps the shift within int, so a larger n gets a result smaller than
    // itself.
    int N = 2;
    while (N < n && N < (1 << 30)) N <<= 1;
    return N;
}

// Works in place on the first m_nPoints values of m_pfY, so repeated calls build on each other.
// Arithmetic runs in double and is narrowed once when stored. An unknown operation changes nothing
// and still returns DP_OK.
DataProcStatus CDataProc::MathOperation(int operation)
{
    if (!IsValid()) return DP_NO_MEMORY;
    if (m_nPoints < 0 || m_nPoints > m_nLength) return DP_BAD_RANGE;
    float* y = m_pfY;
    const int n = m_nPoints;
    const double addend = m_afOperand[0], subtrahend = m_afOperand[1];
    const double factor = m_afOperand[2], divisor = m_afOperand[3];
    switch (operation) {
    case 0:
        for (int k = 0; k < n; ++k) y[k] = static_cast<float>(y[k] + addend);
        break;
    case 1:
        for (int k = 0; k < n; ++k) y[k] = static_cast<float>(y[k] - subtrahend);
        break;
    case 2:
        for (int k = 0; k < n; ++k) y[k] = static_cast<float>(y[k] * factor);
        break;
    case 3:
        // Checked before the loop, so a zero divisor leaves the data unchanged.
        if (divisor == 0.0) return DP_BAD_PARAMETER;
        for (int k = 0; k < n; ++k) y[k] = static_cast<float>(y[k] / divisor);
        break;
    case 4:
        for (int k = 0; k < n; ++k) {
            // Limits the exponent to -50..50, which keeps results between about 1.9e-22 and
            // 5.2e21, well inside the float range.
            const double v = y[k] < -50.0f ? -50.0 : (y[k] > 50.0f ? 50.0 : y[k]);
            y[k] = static_cast<float>(std::exp(v));
        }
        break;
    case 5:
        for (int k = 0; k < n; ++k)
            y[k] = y[k] == 0.0f ? -20.0f : static_cast<float>(std::log10(std::fabs(double(y[k]))));
        break;
    case 6:
        // Values above 1e10 give the fixed 1e20; so does a square past the float range.
        for (int k = 0; k < n; ++k) {
            const double sq = double(y[k]) * y[k];
            y[k] = y[k] > 1e10f || sq > FLT_MAX ? 1e20f : static_cast<float>(sq);
        }
        break;
    case 7:
        for (int k = 0; k < n; ++k) y[k] = static_cast<float>(std::sqrt(std::fabs(double(y[k]))));
        break;
    case 8:
        for (int k = 0; k < n; ++k) {
            if (y[k] == 0.0f) {
                y[k] = 1e20f;
                continue;
            }
            const double r = 1.0 / y[k];
            // Tiny values such as 1e-39 have a reciprocal beyond float; they become 1e20 with
            // their sign kept, whereas an exact zero gives positive 1e20.
            y[k] = std::fabs(r) > FLT_MAX ? std::copysign(1e20f, float(r)) : static_cast<float>(r);
        }
        break;
    default: break;
    }
    return DP_OK;
}
