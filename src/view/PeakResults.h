#pragma once
// The texts of the peak table beside the plot: per peak (or wave) the lines the report
// options ask for, worded and with units by technique, and the header of each searched
// segment or part. Plain functions over the peak values; the view, the data file report and
// the time dependence share them.
#include <string>
#include <vector>

class CDataProc;

// Which of a peak's values are written (the Peak Definition report options).
struct PeakReport {
    bool potential = true; // peak or wave potential (retention time)
    bool halfPeak = false; // half-peak potential (half-peak width)
    bool current = true;   // peak or wave current
    bool area = true;      // peak area
};
// The options as they stand in the settings.
PeakReport CurrentPeakReport();

struct PeakTextInput {
    int technique = 0;
    int plotMode = 0;
    int shape = 0;      // 0 Gaussian, 1 Diffusive, 2 Sigmoidal
    float incrE = 0;    // data set "Incr E": triple pulse amperometry is a time trace at 0
    float scanRate = 0; // CV and LSV areas are divided by it (and TPA's at Incr E 0)
};

struct PeakValues {
    float x = 0, halfX = 0, halfWidth = 0, height = 0, area = 0;
};

// The lines of one peak or wave; gap is set when half a line follows them. A height of 0
// gives no lines and no gap.
std::vector<std::string> PeakTableLines(const PeakTextInput& in, const PeakReport& report,
                                        const PeakValues& v, bool& gap);

// The header of one searched pass: "Segment %d:" for CV and SCV (segment numbered from 1),
// the curve of square-wave data by plot mode and part (0 first); empty when none.
std::string PeakPassHeader(int technique, int plotMode, int segment, int part);

// Whether the pass the search has just run on found a peak: a pass's header stands, on screen
// and in the listing alike, only over a pass that did (a run stopped before its first peak
// heads no empty table).
bool PassFoundPeak(const CDataProc& searched);
// The same over the heights of a peak table's first rows.
bool PassFoundPeak(const float* heights, int peaks);

// The amperometric current-time techniques, searched by half-peak width and threshold.
bool IsCurrentPeakData(int technique, float incrE);
