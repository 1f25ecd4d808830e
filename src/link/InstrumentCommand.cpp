/*
 * Looks up how many parameter words follow a command code, in a separate table for each kind of
 * sender. CommandWordCount picks the table and Find scans it. The tables do not fall back on one
 * another: code 36 has two words for Direct and one for the cell panels, but no entry for Engine,
 * which therefore gets -1.
 */
#include "link/InstrumentCommand.h"

#include <cstddef>

namespace {

struct CountEntry {
    uint16_t code;
    int16_t count;
};

// The run engine's payload table.
// clang-format off
constexpr CountEntry kEngineCounts[] = {
    {0, 1}, {1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 2}, {6, 3}, {7, 2}, {8, 3}, {9, 2}, {10, 1},
    {11, 1}, {12, 1}, {13, 37}, {14, 5}, {15, 37}, {16, 37}, {17, 37}, {18, 1}, {19, 37},
    {20, 37}, {21, 37}, {22, 37}, {23, 3}, {24, 37}, {25, 10}, {26, 37}, {27, 37}, {28, 37},
    {29, 37}, {30, 37}, {31, 0}, {32, 0}, {33, 1}, {34, 1}, {35, 0}, {38, 0}, {39, 0},
    {40, 1}, {41, 0}, {43, 1}, {46, 1}, {47, 0}, {48, 0}, {49, 0}, {50, 0}, {51, 37},
    {52, 37}, {53, 17}, {54, 10}, {55, 37}, {56, 37}, {57, 1}, {58, 10}, {59, 10},
    {61, 37}, {62, 0}, {63, 0}, {64, 2}, {65, 0}, {67, 0}, {68, 37}, {69, 56}, {70, 56},
    {71, 56}, {72, 37}, {73, 9}, {74, 1}, {75, 25}, {76, 43}, {77, 1}, {78, 8}, {80, 30},
    {81, 152}, {82, 152}, {83, 1}, {84, 1}, {85, 152}, {86, 1}, {87, 1}, {88, 152},
    {89, 2}, {90, 5}, {91, 1}, {92, 1}, {93, 1}, {94, 1}, {95, 1}, {96, 1}, {97, 0},
    {98, 7}, {99, 17}, {100, 17}, {101, 0}, {102, 0}, {103, 1}, {111, 2}, {112, 2},
    {116, 1}, {117, 1}, {118, 1}, {120, 1}, {121, 1}, {122, 3}, {123, 3}, {126, 2},
    {131, 6}, {132, 9}, {133, 6}, {134, 1}, {139, 0}, {145, 1},
};
// clang-format on

// CInstrumentCommand's own table.
constexpr CountEntry kDirectCounts[] = {
    {0, 1}, {1, 0}, {2, 0},   {31, 0}, {32, 0}, {35, 0}, {37, 0},  {59, 0}, {63, 0},
    {3, 1}, {4, 1}, {10, 12}, {33, 1}, {34, 1}, {36, 2}, {66, 20}, {74, 1}, {84, 1},
};

// The document's auxiliary commands.
constexpr CountEntry kAuxCounts[] = {{108, 1}, {109, 1}, {114, 2}};

// The two-potential cell panels' own encoders: the plain one sends the range commands
// (0, 9, 74) as the code alone, the ranged one with their word.
constexpr CountEntry kCellPanelCounts[] = {
    {1, 0},  {2, 0},  {3, 1},  {4, 1},  {31, 0}, {32, 0}, {33, 1}, {34, 1},
    {35, 0}, {36, 1}, {37, 0}, {91, 1}, {92, 1}, {93, 1}, {94, 1},
};
// Holds the plain panel's entries with the same counts, plus 0, 9 and 74 with one word each; the
// plain table gives -1 for those three. A code both panels send needs an entry in both tables.
constexpr CountEntry kCellPanelRangedCounts[] = {
    {0, 1},  {1, 0},  {2, 0},  {3, 1},  {4, 1},  {9, 1},  {31, 0}, {32, 0}, {33, 1},
    {34, 1}, {35, 0}, {36, 1}, {37, 0}, {74, 1}, {91, 1}, {92, 1}, {93, 1}, {94, 1},
};

// Scans from the front, so the entries need no order. A result of 0 means a listed command without
// parameters, which callers must keep apart from -1, not listed.
template <std::size_t N> int Find(const CountEntry (&table)[N], uint16_t code)
{
    for (const CountEntry& e : table)
        if (e.code == code) return e.count;
    return -1;
}

} // namespace

int CommandWordCount(uint16_t code, CommandSender sender)
{
    switch (sender) {
    case CommandSender::Direct: return Find(kDirectCounts, code);
    case CommandSender::Aux: return Find(kAuxCounts, code);
    case CommandSender::CellPanel: return Find(kCellPanelCounts, code);
    case CommandSender::CellPanelRanged: return Find(kCellPanelRangedCounts, code);
    // Engine leaves the switch for the final return, which also serves a value outside the enum.
    // Without a default label, compilers can warn when a new sender has no case.
    case CommandSender::Engine: break;
    }
    return Find(kEngineCounts, code);
}
