#pragma once
// The automatic peak search over one stored data file, as the analysis commands that walk
// through many files run it: the file's sweep segment, the data type transform, the
// engine's peak table, and the first peak of the table inside a potential window.
#include <cstdint>
#include <string>
#include <vector>

class CDataFile;
class CDataProc;

struct SFileSearch {
    int32_t peakShape = 0;        // 0 Gaussian, 1 Diffusive, 2 Sigmoidal
    int32_t dataType = 0;         // 0 original, 1 semi-derivative, 2 derivative
    int32_t cathodicPositive = 1; // the process-wide current convention
    // Cyclic and staircase voltammetry: the sweep segment searched (from 1); 0 or less
    // searches the whole file.
    int32_t segment = 0;
};

struct SFoundPeak {
    float position = 0; // V
    float height = 0;   // signed
};

// The points [first, last) of sweep segment u (from 1) of a sweep from initE between lowE
// and highE with the given sample interval and initial polarity, clamped to n points, and
// the polarity the search takes there (inverted on even segments).
struct SSegmentRange {
    int first = 0, last = 0;
    float polarity = 0;
};
SSegmentRange SweepSegmentRange(float initE, float highE, float lowE, float interval,
                                float initPolarity, int u, int n);

// The first segment shown by a file (its first displayed segment, at least 1).
int FileFirstSegment(const CDataFile& f);

// Sets up `dp` from the file (its peak-definition copies, interval, scan rate, polarity),
// copies the searched points into it, applies the data type and runs the search; the peak
// table in table order. dp must hold the file's points.
std::vector<SFoundPeak> SearchFilePeaks(const CDataFile& f, const SFileSearch& s, CDataProc& dp,
                                        SSegmentRange* range = nullptr);
std::vector<SFoundPeak> SearchFilePeaks(const CDataFile& f, const SFileSearch& s);

// The first peak whose position lies in [min(a, b), max(a, b)] and whose height is not 0.
bool FirstPeakInWindow(const std::vector<SFoundPeak>& peaks, float a, float b, SFoundPeak& out);

// "segment 1 (0.000 to -0.498 V)": a segment by its number and the potentials of its first
// and last points [first, last) of x ("segment 1 (no points)" when empty).
std::string SegmentPotentials(int segment, const float* x, int first, int last);

// The files in which a search over many files found no peak in a window, told once at the
// end: each file with the part of it that was searched, and how to have another searched.
class CMissedPeaks {
public:
    // One file without a peak between a and b V; `range` is what SearchFilePeaks searched
    // for `segment` (0: the whole file).
    void Add(const std::string& path, const CDataFile& f, int segment, const SSegmentRange& range,
             float a, float b);
    bool Empty() const { return m_lines.empty(); }
    // The message; empty when every file had its peak.
    std::string Text() const;

private:
    std::vector<std::string> m_lines;
    bool m_bSegments = false;
};

// Reads a data file quietly (false when it cannot be opened); messages of a damaged file
// are the reader's own when `messages` is set.
bool ReadDataFileAt(const std::string& path, CDataFile& f, bool messages);
