#pragma once
// Whether a code (a technique, a mode) is one of a short list of them.
#include <cstdint>
#include <initializer_list>

namespace vnk {

inline bool IsOneOf(int32_t v, std::initializer_list<int32_t> set)
{
    for (int32_t s : set)
        if (s == v) return true;
    return false;
}

} // namespace vnk
