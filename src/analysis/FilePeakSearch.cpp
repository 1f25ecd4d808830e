/*
 * Finds the peaks of a stored data file by copying a range of its points into a CDataProc,
 * transforming them if asked, and running the engine's search. SearchFilePeaks chooses the range
 * and polarity, sets the engine's fields before calling it, and returns its table as a plain
 * vector, which FirstPeakInWindow then filters. CMissedPeaks gathers the files where a caller
 * found nothing, for one message at the end. Ranges are half open, [first, last), and points keep
 * their index when copied, so a range fits the file's arrays and the engine's alike.
 */
#include "analysis/FilePeakSearch.h"

#include "datafile/CDataFile.h"
#include "platform/NumericCast.h"
#include "technique/SquareWaveBlocks.h"
#include "technique/TechniqueId.h"
#include "view/CDataProc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

SSegmentRange SweepSegmentRange(float initE, float highE, float lowE, float interval,
                                float initPolarity, int u, int n)
{
    SSegmentRange r;
    r.polarity = initPolarity;
    double F = 0, L = 0;
    if (interval != 0) {
        // F is the number of intervals from the initial potential to the first turn, L that of a
        // full sweep. From 0 V with limits 0.5 and -0.5, interval 0.001 and polarity 0, F is 500
        // and L 1000: segment 1 is [0, 500), segment 2 [500, 1500), segment 3 [1500, 2500). The
        // float interval makes F about 499.99998, which truncation would turn into 499 without the
        // added 0.001. A zero interval leaves both at 0 and the range empty.
        F = (initPolarity != 0 ? double(highE) - initE : double(initE) - lowE) / interval;
        L = (double(highE) - lowE) / interval;
    }
    if (u <= 1) {
        r.first = 0;
        r.last = vnk::TruncSymmetric(F + 0.001); // the guard of every other end
    } else {
        r.first = vnk::TruncSymmetric((u - 2) * L + F + 0.001);
        r.last = vnk::TruncSymmetric((u - 1) * L + F + 0.001);
        if (u % 2 == 0) r.polarity = 1.0f - initPolarity;
    }
    // The order matters: last is cut to n, first is held to that, then a negative last is raised
    // to first. With 1200 points, [1500, 2500) becomes the empty [1200, 1200).
    r.last = std::min(r.last, n);
    r.first = std::clamp(r.first, 0, std::max(0, r.last));
    r.last = std::max(r.last, r.first);
    return r;
}

// A stored 0 becomes 1, so a sweep file searched with this number is never searched whole.
int FileFirstSegment(const CDataFile& f) { return std::max(1, int(f.m_nSegmentParam2)); }

std::vector<SFoundPeak> SearchFilePeaks(const CDataFile& f, const SFileSearch& s, CDataProc& dp,
                                        SSegmentRange* out)
{
    std::vector<SFoundPeak> peaks;
    // Held to the lengths of both the file and dp, so the copies below stay inside either one's
    // arrays.
    const int n = std::clamp(int(f.m_nPoints), 0, std::min(int(f.m_nDataLength), dp.Length()));
    // This early return leaves *out unwritten.
    if (!dp.IsValid() || n < 2) return peaks;
    SSegmentRange r;
    r.first = 0;
    r.last = n;
    r.polarity = f.m_fInitPN;
    const bool sweeps = f.m_nTechnique == TECH_CV || f.m_nTechnique == TECH_SCV;
    if (sweeps && s.segment > 0)
        r = SweepSegmentRange(f.m_fInitE, f.m_fHighE, f.m_fLowE, f.m_fSampleInterval, f.m_fInitPN,
                              s.segment, n);
    // A square wave's difference current is searched by the sign it is stored with, whatever
    // the file's scan polarity says.
    if (f.m_nTechnique == TECH_SWV) r.polarity = swv::PeakDirection(f.m_pfX[0], f.m_pfX[n - 1]);
    if (out) *out = r;

    dp.m_bCathodicPositive = s.cathodicPositive;
    dp.m_nTechnique = f.m_nTechnique;
    dp.m_nPeakShape = s.peakShape;
    dp.m_nCurrentPeakPolarity = f.m_nPlotParam3;
    dp.m_fSearchRange = f.m_afPeakParam[0];
    dp.m_fMaxHalfWidth = f.m_afPeakParam[1];
    dp.m_fMinHeight = f.m_afPeakParam[2];
    dp.m_fInterval = f.m_fSampleInterval;
    dp.m_fScanRate = f.m_fScanRate;
    dp.m_fScanPolarity = r.polarity;
    dp.m_nPoints = n;
    // Clearing first keeps points of an earlier search out when dp is reused; outside the range
    // the arrays stay zero.
    std::fill(dp.m_pfX, dp.m_pfX + dp.Length(), 0.0f);
    std::fill(dp.m_pfY, dp.m_pfY + dp.Length(), 0.0f);
    std::copy(f.m_pfX + r.first, f.m_pfX + r.last, dp.m_pfX + r.first);
    std::copy(f.m_pfY + r.first, f.m_pfY + r.last, dp.m_pfY + r.first);
    if (s.dataType == 1) {
        dp.m_bSemiIntegral = 0;
        dp.SemiDerivative(0, n);
    } else if (s.dataType == 2) {
        dp.m_nDerivOrder = 1;
        dp.m_nDerivPoints = 15;
        dp.Derivative(0, n);
    }
    // When the range is too short for FindPeaks, the loop below must see no peaks rather than a
    // count left in dp.
    dp.m_nPeaks = 0;
    if (r.last - r.first >= 2) dp.FindPeaks(r.first, r.last);
    for (int k = 0; k < dp.m_nPeaks && k < CDataProc::kMaxPeaks; ++k)
        peaks.push_back({dp.m_afPeakTable[0][k], dp.m_afPeakTable[1][k]});
    return peaks;
}

std::vector<SFoundPeak> SearchFilePeaks(const CDataFile& f, const SFileSearch& s)
{
    CDataProc dp(std::max(1, int(f.m_nDataLength)));
    return SearchFilePeaks(f, s, dp);
}

bool FirstPeakInWindow(const std::vector<SFoundPeak>& peaks, float a, float b, SFoundPeak& out)
{
    // The limits may come in either order: -0.3 and -0.6 search from -0.6 to -0.3, both ends
    // included.
    const float lo = std::min(a, b), hi = std::max(a, b);
    for (const SFoundPeak& p : peaks) {
        if (p.position >= lo && p.position <= hi && p.height != 0) {
            out = p;
            return true;
        }
    }
    return false;
}

std::string SegmentPotentials(int segment, const float* x, int first, int last)
{
    char buf[96];
    if (x && first < last)
        std::snprintf(buf, sizeof buf, "segment %d (%.3f to %.3f V)", segment, double(x[first]),
                      double(x[last - 1]));
    else std::snprintf(buf, sizeof buf, "segment %d (no points)", segment);
    return buf;
}

void CMissedPeaks::Add(const std::string& path, const CDataFile& f, int segment,
                       const SSegmentRange& r, float a, float b)
{
    char window[80];
    std::snprintf(window, sizeof window, ", none between %.3f and %.3f V", double(std::min(a, b)),
                  double(std::max(a, b)));
    const bool sweeps = f.m_nTechnique == TECH_CV || f.m_nTechnique == TECH_SCV;
    std::string where = ": the whole file";
    if (sweeps && segment > 0 && r.first < r.last) {
        where = ": " + SegmentPotentials(segment, f.m_pfX, r.first, r.last);
        // One line that names a segment is enough for Text to add the advice on choosing another.
        m_bSegments = true;
    }
    m_lines.push_back(path + where + window);
}

std::string CMissedPeaks::Text() const
{
    if (m_lines.empty()) return "";
    std::string s = "No peak was found in these files:";
    for (const std::string& l : m_lines) s += "\n" + l;
    if (m_bSegments)
        s += "\n\nA cyclic voltammogram is searched in its first displayed segment. To search "
             "another, open the file, set that segment as the first under \"Segments:\" in "
             "Graphics > Graph Options... and save the file.";
    return s;
}

bool ReadDataFileAt(const std::string& path, CDataFile& f, bool messages)
{
    // Tries to open the file before the reader is involved, so a missing file returns false
    // without a message from it.
    if (!std::ifstream(path, std::ios::binary)) return false;
    f.m_bReading = 1;
    f.m_nFileId = kDataFileId;
    f.m_bShowMessages = messages;
    f.m_strPathName = path;
    return f.OpenAndRead() == 1;
}
