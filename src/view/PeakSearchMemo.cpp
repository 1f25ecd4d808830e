// The peak tables of the results beside the plot, kept per pass and data.
#include "view/PeakSearchMemo.h"

#include <algorithm>
#include <cstring>

namespace {

// A few hundred passes (the segments of a long CV) are kept; beyond that the oldest go.
constexpr size_t kKept = 256;

// A 64-bit print of the bits of the values of [first, last) of x and y (FNV-1a over 32-bit
// words, both arrays interleaved): any changed value changes it but by a chance of 2^-64.
uint64_t PrintOf(const float* x, const float* y, int first, int last)
{
    uint64_t h = 1469598103934665603ull;
    for (int i = first; i < last; ++i) {
        uint32_t a, b;
        std::memcpy(&a, x + i, 4);
        std::memcpy(&b, y + i, 4);
        h = (h ^ a) * 1099511628211ull;
        h = (h ^ b) * 1099511628211ull;
    }
    return h;
}

} // namespace

bool PeakSearchSettings::operator==(const PeakSearchSettings& o) const
{
    // Bitwise, so that a NaN setting compares equal to itself and +0 differs from -0.
    const auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    return technique == o.technique && shape == o.shape &&
           currentPeakPolarity == o.currentPeakPolarity && cathodicPositive == o.cathodicPositive &&
           points == o.points && same(searchRange, o.searchRange) &&
           same(maxHalfWidth, o.maxHalfWidth) && same(minHeight, o.minHeight) &&
           same(interval, o.interval) && same(scanRate, o.scanRate) &&
           same(scanPolarity, o.scanPolarity) && currentPeaks == o.currentPeaks;
}

bool PeakSearchMemo::Search(const PeakSearchSettings& s, const float* x, const float* y, int first,
                            int last, PeakSearchTable& out)
{
    out = PeakSearchTable{};
    const uint64_t print = PrintOf(x, y, first, last);
    for (const Entry& e : m_entries) {
        if (e.first == first && e.last == last && e.print == print && e.settings == s) {
            out = e.table;
            return true;
        }
    }
    // The engine's arrays need only reach the pass's end: the search reads [first, last).
    CDataProc dp(std::max(last, 1));
    if (!dp.IsValid()) return false;
    ++m_nSearches;
    dp.m_bCathodicPositive = s.cathodicPositive;
    dp.m_nTechnique = s.technique;
    dp.m_nPeakShape = s.shape;
    dp.m_nCurrentPeakPolarity = s.currentPeakPolarity;
    dp.m_fSearchRange = s.searchRange;
    dp.m_fMaxHalfWidth = s.maxHalfWidth;
    dp.m_fMinHeight = s.minHeight;
    dp.m_fInterval = s.interval;
    dp.m_fScanRate = s.scanRate;
    dp.m_fScanPolarity = s.scanPolarity;
    dp.m_nPoints = s.points;
    std::copy(x + first, x + last, dp.m_pfX + first);
    std::copy(y + first, y + last, dp.m_pfY + first);
    if (s.currentPeaks) dp.FindCurrentPeaks(first, last);
    else dp.FindPeaks(first, last);
    out.peaks = std::min<int>(dp.m_nPeaks, CDataProc::kMaxPeaks);
    std::memcpy(out.table, dp.m_afPeakTable, sizeof out.table);
    if (m_entries.size() >= kKept) m_entries.erase(m_entries.begin());
    m_entries.push_back({s, first, last, print, out});
    return true;
}
