#pragma once
// The peak parameter plot: per data file the peak in a potential window (or the current
// difference between two potentials), plotted against the file's scan rate or rotation
// rate by the plot type.
#include <cstdint>
#include <string>

class CDataFile;

struct SPeakParamSettings {
    int32_t bFit = 1;
    float eFrom = 0, eTo = 0;
    int32_t type = 1; // 0 ip-v, 1 ip-sqrt(v), 2 Ep-log v, 3 Levich, 4 Koutecky-Levich
    int32_t bTwoEs = 0;
};

struct SPeakFileResult {
    float scanRate = 0, rdeRate = 0;
    int32_t technique = 0;
    float potential = 0, current = 0; // current 0: no peak
    int32_t segment = 0;              // the sweep segment searched; 0 the whole sweep
};

// The per-file results; false for a file of another technique than cyclic, linear sweep
// or staircase voltammetry.
bool ReadPeakParameters(const CDataFile& f, const SPeakParamSettings& s, int32_t cathodicPositive,
                        SPeakFileResult& r);
// The file's point for the plot type; false when the file gives none.
bool PeakParamPoint(const SPeakFileResult& r, int32_t type, float& x, float& y);
// What the plot says beside its fit of the segment its peaks came from: the one segment all
// its files were searched in (segment above 0), their differing last segments (below 0), or
// nothing (0: whole sweeps).
std::string PeakParamSegmentText(int32_t segment);
// X title, X unit, Y title, Y unit of the plot type.
void PeakParamTitles(int32_t type, std::string titles[4]);
