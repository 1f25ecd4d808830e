#pragma once
// Time dependence: one peak followed through a series of data files, dated by each file's
// recorded date and time, as a report or an x-y plot against elapsed seconds; the ".td"
// settings file; and the joining of numbered data files into one time-based file.
//
// ".td", little-endian: int32 identifier 103, int32 version 1, int32 peak shape, data type
// and report data type, five reserved int32, float32 slope, intercept, Ep From, Ep To, five
// reserved int32, five strings (report name, Y axis title, Y axis unit, header, note) and
// five reserved strings that repeat the note.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CDataFile;
class CMissedPeaks;

struct STimeValues {
    int32_t dataType = 0, peakShape = 0;
    float epFrom = 0, epTo = 0;
    std::string header;
    float intercept = 0;
    std::string note;
    float slope = 0;
    std::string yTitle, yUnit, reportName;
    int32_t reportType = 0; // 0 concentration, 1 current
    std::string baseName;
    int32_t nFiles = 10;
    int32_t bOnePointPerFile = 1;
};

struct STimePoint {
    int64_t stamp = 0; // seconds of the recording
    float time = 0;    // seconds since the earliest point
    float value = 0;
};

std::vector<uint8_t> EncodeTimeFile(const STimeValues& v);
// False (v unchanged) for another identifier, a short file or a damaged string.
bool DecodeTimeFile(const std::vector<uint8_t>& bytes, STimeValues& v);

// Seconds since 1 January of year 0 of the calendar date and time (months outside 1..12
// are held to them).
int64_t TimeStamp(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                  int32_t second);
int64_t FileTimeStamp(const CDataFile& f);

// 0, 1 (a concentration report with a slope not positive) or 2 (an empty window).
int CheckTimeValues(const STimeValues& v);
// The point of one file: false when the file's technique gives none or no peak lies in
// the window. The value is the peak's signed height.
bool CollectTimePoint(const CDataFile& f, const STimeValues& v, int32_t cathodicPositive,
                      STimePoint& p, CMissedPeaks* missed = nullptr,
                      const std::string& path = std::string());
// Orders the points by stamp and sets each time to its stamp minus the earliest.
void SortByTime(std::vector<STimePoint>& points);
// Concentration reports: each value through the calibration line.
void ApplyCalibration(std::vector<STimePoint>& points, const STimeValues& v);

// The report text ("\n" line ends) of points already sorted and converted.
std::string TimeReportText(const std::vector<STimePoint>& points, const STimeValues& v);

// Selection and collection of "R&eport" and "Plot" after the checks: 0 with the points
// sorted and converted, -1 on Cancel, 3 with no file selected. Files without the peak are
// told in a message.
int CollectTimeSeries(const STimeValues& v, const std::string& folder, int32_t dataLength,
                      std::vector<STimePoint>& points);

// The base name of "Combine": the text cut before its first dot unless the dot comes first.
std::string CombineBaseName(const std::string& text);
// "Combine": 0 written; 10 no base name, 5 fewer than four numbered files, 4 too many
// points (the file is still written with the points gathered), -1 ended without a
// message, 11 the output could not be written (the errno in `writeError` when given).
int CombineFiles(const STimeValues& v, int32_t dataLength, int* writeError = nullptr);
constexpr int kCombineMaxPoints = 65534;
// The fewest numbered files Combine joins: the least "Number of Files:" takes.
constexpr int kCombineLeastFiles = 3;
