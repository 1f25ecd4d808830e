/*
 * Follows one peak through a series of data files by their recorded times, and joins numbered
 * files into one time-based file. CollectTimeSeries lets the user select files, takes a point from
 * each through CollectTimePoint, then sorts and calibrates the points for TimeReportText or a
 * plot. CombineFiles works apart from this, from a base name, and writes its own output. Both date
 * files in whole 64-bit seconds and go over to float only after subtracting the earliest stamp.
 */
#include "analysis/TimeDependence.h"

#include "analysis/AnalysisText.h"
#include "analysis/DataFileReport.h"
#include "analysis/FilePeakSearch.h"
#include "datafile/CDataFile.h"
#include "platform/LittleEndian.h"
#include "platform/Prompt.h"
#include "settings/SettingsGlobals.h"
#include "view/CDataProc.h"

#include <algorithm>
#include <fstream>
#include <memory>

using analysis::FormatE4;
using analysis::PadRight;

namespace {

constexpr int32_t kTimeFileId = 103;

// Days from 1 January of year 0 to the first of the month (proleptic Gregorian calendar).
int64_t DaysBefore(int64_t y, int64_t m)
{
    // Years are counted from March, so that a leap day comes last: January and February belong to
    // the year before.
    y -= m <= 2;
    // Division rounds toward zero, so negative years are shifted first to round down; January of
    // year 0 needs this, being counted in year -1.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Days from 1 March to the first of the month: April has index 1 and gives (153 + 2) / 5 = 31.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days. For 1 January of year 0, era is -1 and doe 146037, so
    // the sum is 0.
    return era * 146097 + doe + 60; // 1 March of year 0 is day 60
}

bool CanOpen(const std::string& path) { return bool(std::ifstream(path, std::ios::binary)); }

} // namespace

// The order of the writes is the file format; DecodeTimeFile must read the same fields in the same
// order.
std::vector<uint8_t> EncodeTimeFile(const STimeValues& v)
{
    vnk::LeWriter w;
    analysis::PutFileHeader(w, kTimeFileId);
    w.I32(v.peakShape);
    w.I32(v.dataType);
    w.I32(v.reportType);
    w.Zeros(20);
    w.F32(v.slope);
    w.F32(v.intercept);
    w.F32(v.epFrom);
    w.F32(v.epTo);
    w.Zeros(20);
    analysis::PutTexts(w, {&v.reportName, &v.yTitle, &v.yUnit, &v.header, &v.note}, v.note);
    return w.Data();
}

bool DecodeTimeFile(const std::vector<uint8_t>& bytes, STimeValues& v)
{
    vnk::LeReader r(bytes);
    // Filled apart from v, so a failed read changes nothing. The base name, number of files and
    // one-point choice are not in the file and keep their present values.
    STimeValues got = v;
    if (!analysis::GetFileHeader(r, kTimeFileId)) return false;
    if (!r.I32(got.peakShape) || !r.I32(got.dataType) || !r.I32(got.reportType) || !r.Skip(20))
        return false;
    if (!r.F32(got.slope) || !r.F32(got.intercept) || !r.F32(got.epFrom) || !r.F32(got.epTo) ||
        !r.Skip(20))
        return false;
    if (!analysis::GetTexts(r, {&got.reportName, &got.yTitle, &got.yUnit, &got.header, &got.note}))
        return false;
    // Choices out of range are brought to the nearest valid one instead of rejecting the file.
    got.peakShape = std::clamp(got.peakShape, 0, 2);
    got.dataType = std::clamp(got.dataType, 0, 2);
    got.reportType = got.reportType ? 1 : 0;
    v = got;
    return true;
}

int64_t TimeStamp(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                  int32_t second)
{
    // The day is simply added, so 32 January equals 1 February. Day 1 adds nothing, hence the
    // minus 1.
    const int64_t days = DaysBefore(year, std::clamp(month, 1, 12)) + int64_t(day) - 1;
    return days * 86400 + int64_t(hour) * 3600 + int64_t(minute) * 60 + second;
}

int64_t FileTimeStamp(const CDataFile& f)
{
    return TimeStamp(f.m_nYear, f.m_nMonth, f.m_nDay, f.m_nHour, f.m_nMinute, f.m_nSecond);
}

int CheckTimeValues(const STimeValues& v)
{
    // The slope matters only to concentration reports, which divide by it. The negated comparison
    // also catches NaN.
    if (v.reportType == 0 && !(v.slope > 0)) return 1;
    if (v.epFrom == v.epTo) return 2;
    return 0;
}

bool CollectTimePoint(const CDataFile& f, const STimeValues& v, int32_t cathodicPositive,
                      STimePoint& p, CMissedPeaks* missed, const std::string& path)
{
    if (!IsReportTechnique(f.m_nTechnique)) return false;
    SFileSearch s;
    s.peakShape = std::clamp(v.peakShape, 0, 2);
    s.dataType = v.dataType;
    s.cathodicPositive = cathodicPositive;
    s.segment = FileFirstSegment(f);
    SFoundPeak peak;
    // The search works in this buffer, which is sized from the file's data length and never below
    // one point.
    CDataProc dp(std::max(1, int(f.m_nDataLength)));
    SSegmentRange range;
    if (!FirstPeakInWindow(SearchFilePeaks(f, s, dp, &range), v.epFrom, v.epTo, peak)) {
        if (missed) missed->Add(path, f, s.segment, range, v.epFrom, v.epTo);
        return false;
    }
    p.value = peak.height;
    p.stamp = FileTimeStamp(f);
    return true;
}

void SortByTime(std::vector<STimePoint>& points)
{
    // Stable, so files recorded in the same second keep the order in which they were selected.
    std::stable_sort(points.begin(), points.end(),
                     [](const STimePoint& a, const STimePoint& b) { return a.stamp < b.stamp; });
    if (points.empty()) return;
    const int64_t first = points.front().stamp;
    // The difference is taken in integers. A present-day stamp is about 6.3e10, where neighbouring
    // floats lie 4096 seconds apart.
    for (STimePoint& p : points) p.time = float(p.stamp - first);
}

void ApplyCalibration(std::vector<STimePoint>& points, const STimeValues& v)
{
    // Converts in place, so it must run once per collection. With slope 2 and intercept 1, a value
    // of 7 becomes 3.
    if (v.reportType != 0 || v.slope == 0) return;
    for (STimePoint& p : points) p.value = float((double(p.value) - v.intercept) / v.slope);
}

std::string TimeReportText(const std::vector<STimePoint>& points, const STimeValues& v)
{
    const bool current = v.reportType != 0;
    std::string s = (v.header.empty() ? std::string("Time Dependence") : v.header) + "\n\n";
    s += "Time (s)        ";
    s += !v.yTitle.empty() ? v.yTitle : current ? "Current" : "Concentration";
    if (!v.yUnit.empty()) s += "/" + v.yUnit;
    else if (current) s += "/A";
    s += "\n";
    for (const STimePoint& p : points)
        s += PadRight(FormatE4(p.time), 16) + PadRight(FormatE4(p.value), 16) + "\n";
    if (!current)
        s += "\nSlope = " + FormatE4(v.slope) + "\nIntercept = " + FormatE4(v.intercept) + "\n";
    // A current report has no calibration lines before the note, so it adds the blank line here.
    if (!v.note.empty()) s += std::string(current ? "\n" : "") + "Note: " + v.note + "\n";
    return s;
}

int CollectTimeSeries(const STimeValues& v, const std::string& folder, int32_t dataLength,
                      std::vector<STimePoint>& points)
{
    points.clear();
    bool cancelled = false;
    const std::vector<std::string> files = SelectReportFiles("Time Dependence", folder, &cancelled);
    if (cancelled) return -1;
    if (files.empty()) return 3;
    CMissedPeaks missed;
    for (const std::string& path : files) {
        CDataFile f(std::max(1, int(dataLength)));
        // A file that cannot be read is passed over and does not appear among the missed peaks.
        if (!ReadDataFileAt(path, f, true)) continue;
        STimePoint p;
        if (CollectTimePoint(f, v, g_bCathodicPositive, p, &missed, path)) points.push_back(p);
    }
    if (!missed.Empty())
        vnk::Prompt::MessageBox(missed.Text(), "Time Dependence",
                                vnk::MB_OK | vnk::MB_ICONINFORMATION);
    SortByTime(points);
    ApplyCalibration(points, v);
    // Success does not promise points: when no file had the peak, the list is empty.
    return 0;
}

std::string CombineBaseName(const std::string& text)
{
    // "run.old.1" becomes "run", while ".run" stays as it is.
    const size_t dot = text.find('.');
    return dot != std::string::npos && dot > 0 ? text.substr(0, dot) : text;
}

int CombineFiles(const STimeValues& v, int32_t dataLength, int* writeError)
{
    const std::string base = CombineBaseName(v.baseName);
    if (base.empty()) return 10;
    const auto name = [&](int k) { return base + std::to_string(k) + ".bin"; };
    // The join takes the files numbered 1 up to the number of files: as few as the dialog
    // allows (three) are enough.
    int found = 0;
    // Gaps in the numbering are allowed: with 10 files asked for, numbers 1, 4 and 7 are enough.
    for (int k = 1; k <= v.nFiles && found < kCombineLeastFiles; ++k) found += CanOpen(name(k));
    if (found < kCombineLeastFiles) return 5;

    // The runs join in the order they were recorded, whatever their numbers: a first pass
    // reads the stamps (one file at a time), the second the points in that order.
    const int length = std::max(1, int(dataLength));
    struct SRun {
        int64_t stamp;
        int number;
    };
    std::vector<SRun> runs;
    for (int k = 1; k <= v.nFiles; ++k) {
        if (!CanOpen(name(k))) continue;
        CDataFile f(length);
        // One file that opens but cannot be read ends the whole join before anything is written.
        if (!ReadDataFileAt(name(k), f, true)) return -1;
        runs.push_back({FileTimeStamp(f), k});
    }
    std::stable_sort(runs.begin(), runs.end(),
                     [](const SRun& a, const SRun& b) { return a.stamp < b.stamp; });

    std::vector<float> times, values;
    std::string last;
    int32_t firstWhen[6] = {};
    int code = 0;
    for (const SRun& run : runs) {
        if (code != 0) break;
        const std::string path = name(run.number);
        CDataFile f(length);
        if (!ReadDataFileAt(path, f, true)) return -1;
        // An empty `last` marks the earliest run, whose date the joined file will carry.
        if (last.empty()) {
            const int32_t when[6] = {f.m_nYear, f.m_nMonth,  f.m_nDay,
                                     f.m_nHour, f.m_nMinute, f.m_nSecond};
            std::copy(when, when + 6, firstWhen);
        }
        // Set before the point checks below, so even a run without points can lend its parameters
        // to the output.
        last = path;
        const float elapsed = float(FileTimeStamp(f) - runs.front().stamp);
        const int n = std::clamp(int(f.m_nPoints), 0, int(f.m_nDataLength));
        if (v.bOnePointPerFile) {
            if (n == 0) continue; // a file without points has no mean
            double sum = 0;
            for (int j = 0; j < n; ++j) sum += f.m_pfY[j];
            times.push_back(elapsed);
            values.push_back(float(sum / n));
            if (times.size() > size_t(kCombineMaxPoints)) code = 4;
        } else {
            // A run that does not fit is left out whole: with 60000 points gathered, one of 6000
            // stops the join at 60000.
            if (times.size() + size_t(n) > size_t(kCombineMaxPoints)) {
                code = 4;
                break;
            }
            for (int j = 0; j < n; ++j) {
                // Point 10 of a run sampled every 0.1 s that is dated 60 s after the first lands
                // at 61 s.
                times.push_back(float(double(j) * f.m_fSampleInterval + elapsed));
                values.push_back(f.m_pfY[j]);
            }
        }
    }
    if (last.empty()) return code;

    const int count = int(times.size());
    // The buffer must hold both the last run, which is read into it first, and the joined points
    // that replace its data.
    CDataFile out(std::max(length, count));
    if (!ReadDataFileAt(last, out, true)) return -1;
    // The times count from the earliest run, so its date replaces that of the last.
    out.m_nYear = firstWhen[0], out.m_nMonth = firstWhen[1], out.m_nDay = firstWhen[2];
    out.m_nHour = firstWhen[3], out.m_nMinute = firstWhen[4], out.m_nSecond = firstWhen[5];
    out.m_nPoints = count;
    out.m_fRunTime = count > 0 ? times.back() : 0;
    // Clears the whole arrays, so that none of the last run's points remain behind the joined
    // ones.
    std::fill(out.m_pfX, out.m_pfX + out.m_nDataLength, 0.0f);
    std::fill(out.m_pfY, out.m_pfY + out.m_nDataLength, 0.0f);
    std::copy(times.begin(), times.end(), out.m_pfX);
    std::copy(values.begin(), values.end(), out.m_pfY);
    out.m_bXMathOperation = 1;
    // Whatever the runs' technique, the X values are seconds: the file says so in its mark
    // of a joined time series, and carries its own X title, shown as the user's.
    out.m_nSpare1 = CDataFile::kJoinedTimeSeries;
    out.m_nGraphOption1 = 1;
    out.m_strXTitle = "Time";
    out.m_strXTitle2 = "sec";
    out.m_bShowMessages = false;
    out.m_bReading = 0;
    // The output name has no number, so a later join with the same base name does not take it as a
    // run.
    if (!out.OpenForWriteAndSave(base + ".bin", writeError)) return 11;
    // Still 4 when the point limit stopped the join, although the file has been written.
    return code;
}
