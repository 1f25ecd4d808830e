#pragma once
// Test-side encoder of binary data files of any version, written from the format's field
// tables independently of the reader: the tests build files of old versions with it.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace dftest {

class OldFileEncoder {
public:
    explicit OldFileEncoder(int version) : m_version(version)
    {
        U(62080, 2);
        U(uint32_t(version), 2);
    }
    int I() const { return m_version >= 13 ? 4 : 2; } // information width
    int C() const { return m_version >= 10 ? 4 : 2; } // count width
    void U(uint32_t v, int width)
    {
        for (int k = 0; k < width; ++k) bytes.push_back(uint8_t(v >> (8 * k)));
    }
    void F(float f)
    {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        U(u, 4);
    }
    void Str(const std::string& s)
    {
        U(uint32_t(s.size()), C());
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
    // The strings of the header: six always, four more and seven reserved from version 2,
    // the two file lists (empty) from version 27.
    void Header(const std::string& code)
    {
        Str(code);
        for (int k = 0; k < 5; ++k) Str("");
        if (m_version >= 2)
            for (int k = 0; k < 11; ++k) Str("");
        if (m_version >= 27) U(0, C()), U(0, C());
    }
    // Blocks given as value lists in stored order; missing values are written as 0.
    void Info(std::vector<int32_t> v) { Block(v, InfoCount(), I()); }
    void Ints(std::vector<int32_t> v) { Block(v, IntCount(), C()); }
    void Floats(std::vector<float> v)
    {
        v.resize(size_t(FloatCount()));
        for (float f : v) F(f);
    }
    int InfoCount() const { return 41 + (m_version >= 12 ? 10 : 0) + (m_version >= 18 ? 40 : 0); }
    int IntCount() const { return 34 + (m_version >= 14 ? 20 : 0) + (m_version >= 18 ? 40 : 0); }
    // Float groups without the text items (none in these files).
    int FloatCount() const
    {
        int n = 50;
        const int from[] = {4, 5, 12, 15, 17, 23};
        const int size[] = {10, 20, 10, 20, 20, 20};
        for (int g = 0; g < 6; ++g)
            if (m_version >= from[g]) n += size[g];
        return n;
    }
    std::vector<uint8_t> bytes;

private:
    void Block(std::vector<int32_t> v, int count, int width)
    {
        v.resize(size_t(count));
        for (int32_t x : v) U(uint32_t(x), width);
    }
    int m_version;
};

} // namespace dftest
