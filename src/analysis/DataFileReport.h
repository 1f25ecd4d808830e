#pragma once
// The data file report: for each selected data file the height of the first peak in each
// species' potential window, as a current or through the species' calibration line as a
// concentration; the report text and the ".rep" settings file.
//
// ".rep", little-endian: int32 identifier 102, int32 version 1, int32 species count, peak
// shape, data type and report data type, five reserved int32, float32 slopes[4],
// intercepts[4] and windows[8] (from, to per species), five reserved int32, eight strings
// (four species names, report name, concentration unit, header, note) and five reserved
// strings that repeat the note.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CDataFile;
class CMissedPeaks;

struct SReportValues {
    std::string species[4];
    float intercepts[4] = {};
    int32_t nSpecies = 1;
    std::string reportName;
    float slopes[4] = {};
    std::string unit;
    int32_t peakShape = 0;
    float windows[8] = {};
    int32_t dataType = 0;
    std::string header, note;
    int32_t reportType = 0; // 0 concentration, 1 current
};

std::vector<uint8_t> EncodeReportFile(const SReportValues& v);
// False (v unchanged) for another identifier, a short file or a damaged string.
bool DecodeReportFile(const std::vector<uint8_t>& bytes, SReportValues& v);

// The report's own check: 0, 1 (a slope not positive) or 2 (an empty window); species N
// down to 1, concentration reports only.
int CheckReport(const SReportValues& v);

// The techniques a report reads peaks of.
bool IsReportTechnique(int32_t technique);

// The species' values of one file (0 where no peak), converted for concentration
// reports; false when the file's technique gives no line.
bool ReportFileValues(const CDataFile& f, const SReportValues& v, int32_t cathodicPositive,
                      float values[4], CMissedPeaks* missed = nullptr,
                      const std::string& path = std::string());

// The report text in parts ("\n" line ends).
std::string ReportHead(const SReportValues& v);
std::string ReportLine(const std::string& path, const float values[4], const SReportValues& v);
std::string ReportTail(const SReportValues& v);

// The report name with ".txt", or "temp.txt" when none is given.
std::string ReportTextPath(const std::string& reportName);

// "R&eport" after the exchange: the checks (their code), the warnings, the file
// selection, the report file and the report window (showReport). Returns 0 when the
// report was shown, -1 when it ended early without a code, else the code. Files in which
// a species' peak was not found are told in a message before the report window.
int RunDataFileReport(SReportValues& v, int32_t dataLength,
                      const std::function<void(const std::string&)>& showReport);

// Questions both reports ask before they start; false when the user answers No.
bool ConfirmReportName(const std::string& reportName);
// The multi-selection of data files of the reports (empty on Cancel); the data folder
// becomes the first file's folder.
std::vector<std::string> SelectReportFiles(const std::string& title, const std::string& folder,
                                           bool* cancelled);
