/*
 * Builds a text table of peak values from data files the user picks, and encodes and decodes the
 * settings behind it. RunDataFileReport drives a run: check the settings, ask the questions, pick
 * the files, then append head, file lines and tail to one string that goes both to disk and to the
 * report window. ReportFileValues measures one file through SearchFilePeaks and FirstPeakInWindow.
 * Head, lines and tail take their species count from Species, so they agree on the columns even
 * when the stored count is outside 1 to 4.
 */
#include "analysis/DataFileReport.h"

#include "analysis/AnalysisText.h"
#include "analysis/FilePeakSearch.h"
#include "datafile/CDataFile.h"
#include "datafile/DataFileDialogs.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "platform/SafeWrite.h"
#include "settings/SettingsGlobals.h"
#include "technique/TechniqueTraits.h"
#include "view/CDataProc.h"

#include <algorithm>
#include <cctype>
#include <cmath>

using analysis::FormatE4;
using analysis::PadRight;

namespace {

constexpr int32_t kReportFileId = 102;

int Species(const SReportValues& v) { return std::clamp(int(v.nSpecies), 1, 4); }

std::string Field(float value)
{
    // Zero is also what a current report holds for a peak that was not found; 16 blanks keep the
    // columns after it in place.
    return value == 0 ? std::string(16, ' ') : PadRight(FormatE4(value), 16);
}

} // namespace

// The order of the writes is the format: DecodeReportFile reads the same fields in the same order,
// so the two must change together.
std::vector<uint8_t> EncodeReportFile(const SReportValues& v)
{
    vnk::LeWriter w;
    analysis::PutFileHeader(w, kReportFileId);
    w.I32(v.nSpecies);
    w.I32(v.peakShape);
    w.I32(v.dataType);
    w.I32(v.reportType);
    w.Zeros(20);
    w.F32Array(v.slopes, 4);
    w.F32Array(v.intercepts, 4);
    w.F32Array(v.windows, 8);
    w.Zeros(20);
    analysis::PutTexts(w,
                       {&v.species[0], &v.species[1], &v.species[2], &v.species[3], &v.reportName,
                        &v.unit, &v.header, &v.note},
                       v.note);
    return w.Data();
}

bool DecodeReportFile(const std::vector<uint8_t>& bytes, SReportValues& v)
{
    vnk::LeReader r(bytes);
    // Reading goes into a copy that starts from v; v is assigned after the last text has been
    // read, so an early return leaves it untouched.
    SReportValues got = v;
    if (!analysis::GetFileHeader(r, kReportFileId)) return false;
    if (!r.I32(got.nSpecies) || !r.I32(got.peakShape) || !r.I32(got.dataType) ||
        !r.I32(got.reportType) || !r.Skip(20))
        return false;
    if (!r.F32Array(got.slopes, 4) || !r.F32Array(got.intercepts, 4) ||
        !r.F32Array(got.windows, 8) || !r.Skip(20))
        return false;
    if (!analysis::GetTexts(r, {&got.species[0], &got.species[1], &got.species[2], &got.species[3],
                                &got.reportName, &got.unit, &got.header, &got.note}))
        return false;
    // Values the dialog's lists and range cannot show are held to them.
    got.nSpecies = std::clamp(got.nSpecies, 1, 4);
    got.peakShape = std::clamp(got.peakShape, 0, 2);
    got.dataType = std::clamp(got.dataType, 0, 2);
    got.reportType = got.reportType ? 1 : 0;
    v = got;
    return true;
}

int CheckReport(const SReportValues& v)
{
    if (v.reportType != 0) return 0;
    // Counting down lets the highest-numbered faulty species decide the code: a zero slope in
    // species 1 and an empty window in species 2 give 2.
    for (int k = Species(v) - 1; k >= 0; --k) {
        // Negated so that a NaN slope is refused along with zero and negative ones.
        if (!(v.slopes[k] > 0)) return 1;
        if (v.windows[2 * k] == v.windows[2 * k + 1]) return 2;
    }
    return 0;
}

bool IsReportTechnique(int32_t t) { return IsVoltammetricTechnique(t); }

// Searches the file once and looks up each species' window in that one peak table, so overlapping
// windows can return the same peak. When it returns true the four values are set, with 0 beyond
// the species count.
bool ReportFileValues(const CDataFile& f, const SReportValues& v, int32_t cathodicPositive,
                      float values[4], CMissedPeaks* missed, const std::string& path)
{
    if (!IsReportTechnique(f.m_nTechnique)) return false;
    SFileSearch s;
    s.peakShape = std::clamp(v.peakShape, 0, 2);
    s.dataType = v.dataType;
    s.cathodicPositive = cathodicPositive;
    s.segment = FileFirstSegment(f);
    CDataProc dp(std::max(1, int(f.m_nDataLength)));
    SSegmentRange range;
    const std::vector<SFoundPeak> peaks = SearchFilePeaks(f, s, dp, &range);
    for (int k = 0; k < 4; ++k) {
        values[k] = 0;
        if (k >= Species(v)) continue;
        SFoundPeak p;
        // The sign of the height is dropped, so peaks of either current direction enter the report
        // as positive.
        if (FirstPeakInWindow(peaks, v.windows[2 * k], v.windows[2 * k + 1], p))
            values[k] = std::fabs(p.height);
        else if (missed)
            missed->Add(path, f, s.segment, range, v.windows[2 * k], v.windows[2 * k + 1]);
        // Solves height = slope * concentration + intercept for the concentration: height 5,
        // intercept 1 and slope 2 give 2. The zero test keeps the division defined for a caller
        // that has not run CheckReport.
        if (v.reportType == 0 && v.slopes[k] != 0)
            values[k] = float((double(values[k]) - v.intercepts[k]) / v.slopes[k]);
    }
    return true;
}

std::string ReportHead(const SReportValues& v)
{
    std::string s = (v.header.empty() ? std::string("Data File Report") : v.header) + "\n\n";
    s += std::string(32, ' ');
    for (int k = 0; k < Species(v); ++k) s += PadRight(v.species[k], 16);
    return s + "\n";
}

std::string ReportLine(const std::string& path, const float values[4], const SReportValues& v)
{
    std::string s = PadRight(path, 32) + ":  ";
    for (int k = 0; k < Species(v); ++k) s += Field(values[k]);
    return s + "\n";
}

std::string ReportTail(const SReportValues& v)
{
    std::vector<std::string> lines;
    if (v.reportType == 0) {
        const int n = Species(v);
        for (int k = 0; k < n; ++k) {
            // A single species goes unnumbered ("Slope = "); with two or more they count from 1
            // ("Slope 2 = ").
            const std::string no = n == 1 ? "" : " " + std::to_string(k + 1);
            lines.push_back("Slope" + no + " = " + FormatE4(v.slopes[k]));
            lines.push_back("Intercept" + no + " = " + FormatE4(v.intercepts[k]));
        }
        if (!v.unit.empty()) lines.push_back("Concentration Unit: " + v.unit);
    }
    if (!v.note.empty()) lines.push_back("Note: " + v.note);
    // Without this a current report with no note would end in a stray blank line.
    if (lines.empty()) return "";
    std::string s = "\n";
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

std::string ReportTextPath(const std::string& reportName)
{
    if (reportName.empty()) return "temp.txt";
    // A name typed with its extension keeps it: "report1.txt" is not made "report1.txt.txt".
    const std::size_t n = reportName.size();
    // More than four characters means something stands before the extension; the comparison
    // ignores case, so "A.TXT" stays as it is.
    if (n > 4) {
        std::string ext = reportName.substr(n - 4);
        for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (ext == ".txt") return reportName;
    }
    return reportName + ".txt";
}

bool ConfirmReportName(const std::string& reportName)
{
    const int buttons = vnk::MB_YESNO | vnk::MB_ICONEXCLAMATION;
    if (reportName.empty() &&
        vnk::Prompt::BeepAndShow(
            "Report name is not given, Report will not be saved.\nDo you still want to continue?",
            buttons, "Warning") != vnk::IDYES)
        return false;
    // Tests the path that RunDataFileReport will write, so the name "report1" finds an existing
    // report1.txt. A nameless report skips this question, and temp.txt is not asked about.
    if (!reportName.empty() && vnk::FileExists(ReportTextPath(reportName)) &&
        vnk::Prompt::BeepAndShow("Report name exists, Do you want to override?", buttons,
                                 "Warning") != vnk::IDYES)
        return false;
    return true;
}

std::vector<std::string> SelectReportFiles(const std::string& title, const std::string& folder,
                                           bool* cancelled)
{
    SFileDialogRequest req;
    req.title = title;
    req.filter = "Data Files (*.bin) |*.bin||";
    req.initialName = "*.bin";
    req.initialFolder = folder;
    req.bMustExist = true;
    req.bMultiSelect = true;
    const SFileDialogResult res = DataFileDialogs::Show(req);
    *cancelled = !res.bOk;
    // The flag tells Cancel from an accepted but empty selection; RunDataFileReport returns -1 for
    // the first and 3 for the second.
    if (!res.bOk) return {};
    if (!res.paths.empty()) {
        const std::string& first = res.paths.front();
        const size_t cut = first.find_last_of("\\/");
        // This global is also the folder RunDataFileReport opens the dialog in, so the next report
        // starts where this one picked its files. A path without a separator leaves it unchanged.
        if (cut != std::string::npos) g_strDataFolder = first.substr(0, cut);
    }
    return res.paths;
}

int RunDataFileReport(SReportValues& v, int32_t dataLength,
                      const std::function<void(const std::string&)>& showReport)
{
    if (const int code = CheckReport(v)) return code;
    if (!ConfirmReportName(v.reportName)) return -1;
    bool cancelled = false;
    const std::vector<std::string> files =
        SelectReportFiles("Data File Report", g_strDataFolder, &cancelled);
    if (cancelled) return -1;
    if (files.empty()) return 3;
    std::string text = ReportHead(v);
    CMissedPeaks missed;
    for (const std::string& path : files) {
        // A new object for each path, so nothing read from one file carries over into the next.
        CDataFile f(std::max(1, int(dataLength)));
        // A file that cannot be read gets no line, and the run goes on with the rest.
        if (!ReadDataFileAt(path, f, true)) continue;
        float values[4];
        if (ReportFileValues(f, v, g_bCathodicPositive, values, &missed, path))
            text += ReportLine(path, values, v);
    }
    text += ReportTail(v);
    int error = 0;
    // A failed write ends the run here, before the list of missed peaks and the report window.
    if (!analysis::WriteTextFile(ReportTextPath(v.reportName), text, &error)) {
        vnk::ShowCannotWrite(error);
        return -1;
    }
    if (!missed.Empty())
        vnk::Prompt::MessageBox(missed.Text(), "Data File Report",
                                vnk::MB_OK | vnk::MB_ICONINFORMATION);
    if (showReport) showReport(text);
    return 0;
}
