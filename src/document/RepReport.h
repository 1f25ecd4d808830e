#pragma once
// The report of a repetitive series ("<base>Rep.txt"): every data file the series saved is
// read back, analysed by its technique (peaks, regression lines or charges) and described by
// one tab-separated line: file name, date and time of the run, the results.
#include <cstdint>
#include <string>
#include <vector>

struct SRepReportSettings {
    int32_t peakShape = 0; // 0 Default (by technique), 1 Gaussian, 2 Diffusive, 3 Sigmoidal
    int32_t dataType = 0;  // 0 Original, 1 Semi-derivative, 2 derivative
    int32_t cathodicPositive = 1;
    int32_t currentPeakPolarity = 1;            // the peak definition's current polarity
    float peakReals[3] = {0.5f, 100.0f, 1e-9f}; // search range, max half width, min height
    int32_t dataLength = 0;                     // points per array of the files
};

// What the report reads of one data file.
struct SRepFileData {
    int32_t technique = 0;
    int32_t points = 0;       // n
    int32_t stepPoints = 0;   // m, points per step
    int32_t dateTime[6] = {}; // year, month 1..12, day, hour, minute, second
    std::vector<float> x, y;  // the whole arrays (blocks of n points)
    float initE = 0, highE = 0, lowE = 0, scanRate = 0;
    float option = 0;   // the value after the scan rate (triple pulse: peak search)
    float polarity = 0; // initial scan polarity 0/1
    float segments = 0; // segment or step count
    float interval = 0, sensitivity = 0;
    int32_t polarographic = 0;
    float residueCorrection = 0, residueCurrent = 0; // bulk electrolysis
};

// The line of one file (ends with "\n").
std::string RepReportLine(const std::string& fileName, const SRepFileData& file,
                          const SRepReportSettings& settings);

// Writes base + "Rep.txt" for the files base + k + ".bin", k from `numbers`. A file that
// cannot be read ends the report there. The report is written whole: when it cannot be, an
// older report stays as it was, a box says "Can not open file for write." and the reason, and
// the result is false.
bool WriteRepReport(const std::string& base, const std::vector<int>& numbers,
                    const SRepReportSettings& settings);
