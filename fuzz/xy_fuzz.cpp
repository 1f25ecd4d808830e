// libFuzzer target of the X-Y Plot's ".xy" reader and its editor text: any bytes are refused
// (the table unchanged) or read into a table that encodes to a file reading back the same;
// any text parses into points up to its first bad line. Seeded with files the program
// writes.
#include "FuzzSupport.h"
#include "analysis/XyTable.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool SameBits(const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), 4 * a.size()) == 0);
}

bool Same(const SXyTable& a, const SXyTable& b)
{
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && a.text == b.text && a.xTitle == b.xTitle &&
           a.xUnit == b.xUnit && a.yTitle == b.yTitle && a.yUnit == b.yUnit &&
           a.header == b.header && a.note == b.note && a.bLinearFit == b.bLinearFit;
}

} // namespace

namespace {

// Decodes the input as an XY table file and parses it as XY text; true when the decode took
// it or the text gave a pair.
bool Exercise(const vnkfuzz::Bytes& bytes)
{
    SXyTable table;
    table.note = "unchanged";
    const SXyTable before = table;
    const bool decoded = DecodeXyFile(bytes, table);
    if (!decoded) {
        if (!Same(table, before)) __builtin_trap();
    } else {
        SXyTable again;
        if (!DecodeXyFile(EncodeXyFile(table), again) || !Same(table, again)) __builtin_trap();
    }
    std::vector<float> x, y;
    std::string bad;
    const int line = ParseXyText(std::string(bytes.begin(), bytes.end()), x, y, &bad);
    if (line < 0 || x.size() != y.size()) __builtin_trap();
    return decoded || !x.empty();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SXyTable t;
    t.text = "1 2\r\n3 4.5\r\n";
    ParseXyText(t.text, t.x, t.y);
    t.xTitle = "E", t.xUnit = "V", t.header = "head", t.bLinearFit = 1;
    vnkfuzz::SeedAndRequireReach("xy", {EncodeXyFile(SXyTable{}), EncodeXyFile(t)}, Exercise);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Exercise(vnkfuzz::Bytes(data, data + size));
    return 0;
}
