// Runs of floats that start as zeros, from the heap and mapped from the system alike: every
// value reads 0 until written, and each value written stays apart from its neighbours.
#include "platform/ZeroedFloats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <limits>
#include <unistd.h>
#include <vector>

TEST(ZeroedFloats, EveryValueStartsAtZeroAndKeepsWhatIsWritten)
{
    // Around the size where a run moves from the heap to a mapping (16384 floats), and the
    // length a data file's arrays take.
    for (size_t n : {size_t(0), size_t(1), size_t(16383), size_t(16384), size_t(1) << 18}) {
        SCOPED_TRACE(n);
        // Heap blocks left dirty before, so a run that is not zeroed shows it.
        {
            std::vector<float> dirty(n + 64, 7.0f);
            volatile float seen = dirty.back();
            (void)seen;
        }
        vnk::ZeroedFloats z(n);
        ASSERT_EQ(z.size(), n);
        ASSERT_NE(z.data(), nullptr);
        size_t nonzero = 0;
        for (float v : z) nonzero += v != 0.0f;
        EXPECT_EQ(nonzero, 0u);
        if (n == 0) continue;
        z[0] = 1.5f;
        z[n - 1] = -2.5f;
        EXPECT_EQ(z[0], n == 1 ? -2.5f : 1.5f);
        EXPECT_EQ(z[n - 1], -2.5f);
        if (n > 2) {
            EXPECT_EQ(z[n / 2], 0.0f);
        }
    }
}

// A copy leaves every value as the source has it, bit for bit (a negative zero over a zero, a
// value in the last short page), and copying zeros over a run never written costs it no page.
TEST(ZeroedFloats, CopyGivesTheSourceAndTakesNoPageForZeros)
{
    constexpr size_t n = (size_t(1) << 20) + 3; // 4 MB and a piece of a page
    vnk::ZeroedFloats from(n), to(n);
    auto resident = [] {
        long long size = 0, pages = -1;
        std::FILE* f = std::fopen("/proc/self/statm", "r");
        if (f && std::fscanf(f, "%lld %lld", &size, &pages) != 2) pages = -1;
        if (f) std::fclose(f);
        return pages * sysconf(_SC_PAGESIZE);
    };
    const long long before = resident();
    vnk::CopyFloatsKeepingZeroPages(to.data(), from.data(), n);
    EXPECT_LT(resident() - before, (long long)(n * sizeof(float) / 8));

    from[0] = -0.0f;
    from[1023] = 1.0f;
    from[1024] = std::numeric_limits<float>::quiet_NaN();
    from[500000] = 3e-7f;
    from[n - 1] = -5.0f;
    vnk::CopyFloatsKeepingZeroPages(to.data(), from.data(), n);
    EXPECT_EQ(std::memcmp(to.data(), from.data(), n * sizeof(float)), 0);
}

// Zeroing sets every value to +0.0 bit for bit (a negative zero too, a value in the last
// short page), and zeroing a run never written costs it no page.
TEST(ZeroedFloats, ZeroingClearsEveryValueAndTakesNoPageWhereThereWereZeros)
{
    constexpr size_t n = (size_t(1) << 20) + 3;
    vnk::ZeroedFloats z(n);
    auto resident = [] {
        long long size = 0, pages = -1;
        std::FILE* f = std::fopen("/proc/self/statm", "r");
        if (f && std::fscanf(f, "%lld %lld", &size, &pages) != 2) pages = -1;
        if (f) std::fclose(f);
        return pages * sysconf(_SC_PAGESIZE);
    };
    const long long before = resident();
    vnk::ZeroFloatsKeepingZeroPages(z.data(), n);
    EXPECT_LT(resident() - before, (long long)(n * sizeof(float) / 8));

    z[0] = -0.0f;
    z[1024] = std::numeric_limits<float>::quiet_NaN();
    z[500000] = 3e-7f;
    z[n - 1] = -5.0f;
    vnk::ZeroFloatsKeepingZeroPages(z.data() + 1, n - 1); // the first value is left
    const std::vector<float> zeros(n);
    EXPECT_EQ(std::memcmp(z.data() + 1, zeros.data(), (n - 1) * sizeof(float)), 0);
    EXPECT_TRUE(std::signbit(z[0]));
    vnk::ZeroFloatsKeepingZeroPages(z.data(), 1);
    EXPECT_FALSE(std::signbit(z[0]));
}
