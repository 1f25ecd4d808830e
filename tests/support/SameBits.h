#pragma once
// Whether stored floats are the expected ones to the last bit (a rebuilt series against the
// one a run stored): the first that differs is named.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace vnk::test {

inline testing::AssertionResult SameBits(const float* got, const std::vector<float>& expected)
{
    for (size_t k = 0; k < expected.size(); ++k)
        if (std::memcmp(&got[k], &expected[k], sizeof(float)) != 0)
            return testing::AssertionFailure()
                   << "[" << k << "] is " << got[k] << ", expected " << expected[k];
    return testing::AssertionSuccess();
}

} // namespace vnk::test
