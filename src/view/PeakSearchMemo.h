#pragma once
// The peak tables of the searches the results beside the plot ran, kept with what each was
// searched from: a repaint (a resize, a window uncovered, the cursor's readout) answers from
// them and searches again only a pass whose settings or points changed. A search of a
// million-point file costs a good share of a second; a repaint of the same data costs none
// of it.
#include "view/CDataProc.h"

#include <cstdint>
#include <vector>

// What a search reads besides the points: the engine's settings for one pass.
struct PeakSearchSettings {
    int technique = 0, shape = 0, currentPeakPolarity = 1, cathodicPositive = 1, points = 0;
    float searchRange = 0, maxHalfWidth = 0, minHeight = 0, interval = 0, scanRate = 0;
    float scanPolarity = 0;
    bool currentPeaks = false; // the amperometric search, else the voltammetric one
    bool operator==(const PeakSearchSettings& o) const;
};

// The found rows: the engine's peak table and its count.
struct PeakSearchTable {
    int peaks = 0;
    float table[CDataProc::kPeakColumns][CDataProc::kMaxPeaks] = {};
};

class PeakSearchMemo {
public:
    // The table of a search of [first, last) of x and y with the settings, searched only when
    // no table kept here was searched from the same settings and the same values. False when
    // the engine's memory could not be had (out is then empty).
    bool Search(const PeakSearchSettings& s, const float* x, const float* y, int first, int last,
                PeakSearchTable& out);
    // The searches run, not answered from the tables kept.
    long long Searches() const { return m_nSearches; }

private:
    struct Entry {
        PeakSearchSettings settings;
        int first = 0, last = 0;
        uint64_t print = 0;
        PeakSearchTable table;
    };
    std::vector<Entry> m_entries;
    long long m_nSearches = 0;
};
