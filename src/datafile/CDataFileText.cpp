// Text import of the current layout: opening, the layout choice, the date and title lines,
// the header section and the parameter section. The data rows and the finishing steps are in
// CDataFileTextData.cpp, the older layout in CDataFileTextLegacy.cpp.
#include "datafile/CDataFile.h"
#include "datafile/DataFileDialogs.h"
#include "datafile/TextImportHelpers.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "platform/SafeWrite.h"

#include <algorithm>
#include <cctype>
#include <cstring>

using namespace textimport;

namespace {

constexpr int kSsf = 27, kStep = 29, kSstep = 31;

struct STitle {
    int32_t technique;
    const char* plain;
    const char* polarography;
    const char* stripping;
};

// clang-format off
const STitle kTitles[] = {
    {0, "Cyclic Voltammetry", nullptr, nullptr},
    {1, "Linear Sweep Voltammetry", nullptr, "Linear Sweep Stripping Voltammetry"},
    {2, "Staircase Voltammetry", "Sampled Current Polarography", "Staircase Stripping Voltammetry"},
    {3, "Tafel Plot", nullptr, nullptr},
    {4, "Chronoamperometry", nullptr, nullptr},
    {5, "Chronocoulometry", nullptr, nullptr},
    {6, "Differential Pulse Voltammetry", "Differential Pulse Polarography",
     "Differential Pulse Stripping Voltammetry"},
    {7, "Normal Pulse Voltammetry", "Normal Pulse Polarography", "Normal Pulse Stripping Voltammetry"},
    {22, "Differential Normal Pulse Voltammetry", "Differential Normal Pulse Polarography",
     "Differential Normal Pulse Stripping Voltammetry"},
    {8, "Square Wave Voltammetry", nullptr, "Square Wave Stripping Voltammetry"},
    {9, "A.C. Voltammetry", "A.C. Polarography", "A.C. Stripping Voltammetry"},
    {10, "2nd Harmonic A.C. Voltammetry", "2nd Harmonic A.C. Polarography",
     "2nd Harmonic A.C. Stripping Voltammetry"},
    {11, "Amperometric i-t Curve", nullptr, nullptr},
    {12, "Bulk Electrolysis with Coulometry", nullptr, nullptr},
    {13, "Hydrodynamic Modulation Voltammetry", nullptr, nullptr},
    {14, "A.C. Impedance", nullptr, nullptr},
    {17, "Impedance - Time", nullptr, nullptr},
    {28, "Impedance - Potential", nullptr, nullptr},
    {15, "Chronopotentiometry", nullptr, nullptr},
    {43, "Galvanostatic Charge-Discharge", nullptr, nullptr},
    {32, "Multi-Current Steps", nullptr, nullptr},
    {21, "Chronopotentiometry with Current Ramp", nullptr, nullptr},
    {16, "Potentiometric Stripping Analysis", nullptr, nullptr},
    {27, "Sweep-Step Functions", nullptr, nullptr},
    {29, "Multi-Potential Steps", nullptr, nullptr},
    {31, "Special Step Functions", nullptr, nullptr},
    {37, "Electrochemical Noise Measurement", nullptr, nullptr},
    {26, "Open Circuit Potential - Time", nullptr, nullptr},
    {18, "Differential Pulse Amperometry", nullptr, nullptr},
    {20, "Double Differential Pulse Amperometry", nullptr, nullptr},
    {19, "Triple Pulse Amperometry", nullptr, nullptr},
    {33, "Integrated Pulse Amperometric Detection", nullptr, nullptr},
    {34, "Surface Patterned Conditioning", nullptr, nullptr},
    {25, "Probe Scan Curve", nullptr, nullptr},
    {24, "Probe Approach Curve", nullptr, nullptr},
    {23, "Scanning Electrochemical Microscope", nullptr, nullptr},
    {30, "Quartz Crystal Microbalance", nullptr, nullptr},
    {40, "Linear Variable Differential Transformer", nullptr, nullptr},
    {41, "FT A.C. Voltammetry", nullptr, nullptr},
    {42, "Z Probe Constant Current Control", nullptr, nullptr},
};
// clang-format on

// A parameter line: the label, the value's column and what the value sets. s is the
// segment index of the step techniques (always within 0..11).
struct SParam {
    const char* label;
    int column;
    void (*apply)(CDataFile& f, double v, int& s);
};

float& Seg6(float (&a)[6], int s) { return a[std::clamp(s / 2, 0, 5)]; }

#define VNK_SET(member) [](CDataFile& f, double v, int&) { f.member = ToFloat(v); }
#define VNK_FIX(member, value) [](CDataFile& f, double, int&) { f.member = value; }

// clang-format off
const SParam kParams[] = {
    {"Segment =", 10, nullptr}, // handled by the reader (needs the raw line)
    {"Init E", 13, [](CDataFile& f, double v, int& s) {
         (f.m_nTechnique == kSsf ? Seg6(f.m_afSweepInitE, s) : f.m_fInitE) = ToFloat(v); }},
    {"Final E", 14, [](CDataFile& f, double v, int& s) {
         (f.m_nTechnique == kSsf ? Seg6(f.m_afSweepFinalE, s) : f.m_fFinalE) = ToFloat(v); }},
    {"Scan Rate", 18, [](CDataFile& f, double v, int& s) {
         (f.m_nTechnique == kSsf ? Seg6(f.m_afSampleWidthN, s) : f.m_fScanRate) = ToFloat(v); }},
    {"High E (V)", 13, VNK_SET(m_fHighE)},
    {"High E Limit", 19, VNK_SET(m_fHighE)},
    {"Low E (V)", 12, VNK_SET(m_fLowE)},
    {"Low E Limit", 18, VNK_SET(m_fLowE)},
    {"2nd E", 12, [](CDataFile& f, double v, int&) { f.m_afStepE[1] = ToFloat(v); f.m_bDualChannel = 1; }},
    {"Probe E", 14, VNK_SET(m_fProbeE)},
    {"Probe E On", 17, VNK_SET(m_fProbeEOn)},
    {"Subt. E", 14, VNK_SET(m_fSubstrateE)},
    {"Subt. E On", 17, VNK_SET(m_fSubstrateEOn)},
    {"Center E", 15, VNK_SET(m_fCenterE)},
    {"E1 (V)", 9, VNK_SET(m_afStepE[0])},
    {"E2 (V)", 9, VNK_SET(m_afStepE[1])},
    {"E3 (V)", 9, VNK_SET(m_afStepE[2])},
    {"E4 (V)", 9, VNK_SET(m_afStepE[3])},
    {"E5 (V)", 9, VNK_SET(m_afStepE[4])},
    {"E6 (V)", 9, VNK_SET(m_afStepE[5])},
    {"t1 (s)", 9, VNK_SET(m_afStepTime[0])},
    {"t2 (s)", 9, VNK_SET(m_afStepTime[1])},
    {"t3 (s)", 9, VNK_SET(m_afStepTime[2])},
    {"T1 (s)", 9, VNK_SET(m_afStepTime[0])},
    {"T2 (s)", 9, VNK_SET(m_afStepTime[1])},
    {"T3 (s)", 9, VNK_SET(m_afStepTime[2])},
    {"T4 (s)", 9, VNK_SET(m_afStepTime[3])},
    {"T5 (s)", 9, VNK_SET(m_afStepTime[4])},
    {"T6 (s)", 9, VNK_SET(m_afStepTime[5])},
    {"Init P/N = N", -1, VNK_FIX(m_fInitPN, 0)},
    {"Init P/N = P", -1, VNK_FIX(m_fInitPN, 1)},
    {"Incr E", 13, VNK_SET(m_fIncrE)},
    {"Step E", 13, [](CDataFile& f, double v, int& s) { f.m_afStepE[std::clamp(s / 2, 0, 19)] = ToFloat(v); }},
    {"Step Time", 16, [](CDataFile& f, double v, int& s) { Seg6(f.m_afStepTime, s) = ToFloat(v); }},
    {"Sweep Smpl Int", 21, VNK_SET(m_fSampleInterval)},
    {"Step Smpl Int", 20, VNK_SET(m_fRunTime)},
    {"Smpl Width 1 (s)", 19, VNK_SET(m_afSampleWidthN[0])},
    {"Smpl Width 2 (s)", 19, VNK_SET(m_afSampleWidthN[1])},
    {"Smpl Width 3 (s)", 19, VNK_SET(m_afSampleWidthN[2])},
    {"Smpl Width 4 (s)", 19, VNK_SET(m_afSampleWidthN[3])},
    {"Smpl Width 5 (s)", 19, VNK_SET(m_afSampleWidthN[4])},
    {"Smpl Width 6 (s)", 19, VNK_SET(m_afSampleWidthN[5])},
    {"Cycle =", 8, VNK_SET(m_fSegments)},
    {"Step =", 7, VNK_SET(m_fSegments)},
    {"Sample Interval", 22, VNK_SET(m_fSampleInterval)},
    {"Data Storage", 28, VNK_SET(m_fSampleInterval)},
    {"RDE Rate", 17, VNK_SET(m_fRdeRate)},
    {"Precond E1", 17, VNK_SET(m_fPrecondE[0])},
    {"Precond E2", 17, VNK_SET(m_fPrecondE[1])},
    {"Precond E3", 17, VNK_SET(m_fPrecondE[2])},
    {"Precond T1", 17, VNK_SET(m_fPrecondT[0])},
    {"Precond T2", 17, VNK_SET(m_fPrecondT[1])},
    {"Precond T3", 17, VNK_SET(m_fPrecondT[2])},
    {"Hold Time at Ef", 24, VNK_SET(m_fHoldTime)},
    {"Quiet Time", 19, VNK_SET(m_fQuietTime)},
    {"Sample Width", 21, VNK_SET(m_fSampleWidth)},
    {"Pulse Width", 20, VNK_SET(m_fPulseWidth)},
    {"1st Pulse Width", 24, VNK_SET(m_fPulseWidth)},
    {"2nd Pulse Width", 24, VNK_SET(m_fPulseWidth2)},
    {"Pulse Period", 21, VNK_SET(m_fPulsePeriod)},
    {"Amplitude", 16, VNK_SET(m_fAmplitude)},
    {"Modul Amplitude", 24, VNK_SET(m_fAmplitude)},
    {"Frequency", 17, VNK_SET(m_fFrequency)},
    {"Modul Frequency", 23, VNK_SET(m_fFrequency)},
    {"Clean E", 14, VNK_SET(m_afStepE[0])},
    {"Clean E1", 15, VNK_SET(m_afStepE[0])},
    {"Clean T", 16, VNK_SET(m_afStepTime[0])},
    {"Clean T1", 15, VNK_SET(m_afStepTime[0])},
    {"Clean E2", 15, VNK_SET(m_afStepE[3])},
    {"Clean T2", 15, VNK_SET(m_afStepTime[3])},
    {"Pulse E1", 15, VNK_SET(m_afStepE[1])},
    {"Pulse E2", 15, VNK_SET(m_afStepE[2])},
    {"Pulse E3", 15, VNK_SET(m_afStepE[3])},
    {"Pulse E4", 15, VNK_SET(m_afStepE[4])},
    {"Pulse T1", 15, VNK_SET(m_afStepTime[1])},
    {"Pulse T2", 15, VNK_SET(m_afStepTime[2])},
    {"Pulse T3", 15, VNK_SET(m_afStepTime[3])},
    {"Pulse T4", 15, VNK_SET(m_afStepTime[4])},
    {"Run Time", 17, VNK_SET(m_fRunTime)},
    // FT A.C. voltammetry's point counts and the impedance mode, as the listing writes them:
    // without them their lines would end the parameters and leave those after them unread.
    {"Total Data Points", 20, VNK_SET(m_fTotalPoints)},
    {"Data Points per Sine", 23, VNK_SET(m_fRunTime)},
    {"Imp FT", -1, VNK_FIX(m_nImpMode, 0)},
    {"Imp SF", -1, VNK_FIX(m_nImpMode, 1)},
    {"Imp GS", -1, VNK_FIX(m_nImpMode, 2)},
    {"Step Period", 20, VNK_SET(m_fPulsePeriod)},
    {"Sample Period", 22, VNK_SET(m_fPulsePeriod)},
    {"End Current Ratio", 24, VNK_SET(m_fEndCurrentRatio)},
    {"End Current Level", 24, VNK_SET(m_fEndCurrentLevel)},
    {"Preelectrolysis E", 24, VNK_SET(m_fPreelectrolysisE)},
    {"Preelectrolysis Time", 27, VNK_SET(m_fHoldTime)},
    {"Cathodic Current", 23, VNK_SET(m_fCurrent)},
    {"Anodic Current", 21, VNK_SET(m_fAnodicCurrent)},
    {"Current (A)", 14, VNK_SET(m_fCurrent)},
    {"Cathodic Time (s) = ", 20, VNK_SET(m_afStepTime[0])},
    {"Anodic Time (s) = ", 18, VNK_SET(m_afStepTime[1])},
    {"High E Hold Time (s) = ", 23, VNK_SET(m_afStepTime[2])},
    {"Low E Hold Time (s) = ", 22, VNK_SET(m_afStepTime[3])},
    {"Current Switching Polarity = Potential", -1, VNK_FIX(m_nSwitchPolarity, 0)},
    {"Current Switching Polarity = Time", -1, VNK_FIX(m_nSwitchPolarity, 1)},
    {"Deposition E", 19, VNK_SET(m_fDepositionE)},
    {"Deposition Time", 24, VNK_SET(m_fDepositionTime)},
    {"High Frequency", 22, VNK_SET(m_fHighFreq)},
    {"Low Frequency", 21, VNK_SET(m_fLowFreq)},
    {"Meas Time", 18, VNK_SET(m_fMeasTime)},
    {"Cycles (1-10Hz)", 18, VNK_SET(m_afImpCycles[5])},
    {"Cycles (.1-1Hz)", 18, VNK_SET(m_afImpCycles[6])},
    {"Cycles (.01-.1Hz)", 20, VNK_SET(m_afImpCycles[7])},
    {"Cycles (.001-.01Hz)", 22, VNK_SET(m_afImpCycles[8])},
    {"Cycles (.0001-.001Hz)", 24, VNK_SET(m_afImpCycles[9])},
    {"Cycles (.00001-.0001Hz)", 26, VNK_SET(m_afImpCycles[10])},
    {"Sensitivity", 20, VNK_SET(m_fSensitivity)},
    {"Sens 2", 15, [](CDataFile& f, double v, int&) { f.m_fSens2 = ToFloat(v); f.m_bDualChannel = 1; }},
    {"QCM Init Freq", 21, [](CDataFile& f, double v, int&) {
         f.m_fQcmInitFreq = ToFloat(double(f.m_fQcmParam) - v); }},
    {"Max Incr", 16, VNK_SET(m_fMaxIncr)},
    {"X Distance", 18, VNK_SET(m_fXDist)},
    {"Y Distance", 18, VNK_SET(m_fYDist)},
    {"Incr. Dist", 19, VNK_SET(m_fIncrDist)},
    {"Incr. Time", 17, VNK_SET(m_fIncrTime)},
    {"Scan Direction = X", -1, VNK_FIX(m_nScanDirection, 0)},
    {"Scan Direction = Y", -1, VNK_FIX(m_nScanDirection, 1)},
    {"Scan Direction = Z", -1, VNK_FIX(m_nScanDirection, 2)},
    {"Withdraw Dist", 21, VNK_SET(m_fWithdrawDist)},
    {"Long Move = X", -1, VNK_FIX(m_bXLongDirection, 0)},
    {"Long Move = Y", -1, VNK_FIX(m_bXLongDirection, 1)},
};
// clang-format on
#undef VNK_SET
#undef VNK_FIX

} // namespace

bool CDataFile::ReadLine()
{
    m_strLine.clear();
    if (!m_pText) {
        m_bLineTooLong = 1;
        return false;
    }
    const std::vector<uint8_t>& t = *m_pText;
    if (m_nTextPos >= t.size()) {
        m_bLineTooLong = 1;
        return false;
    }
    const uint8_t* begin = t.data() + m_nTextPos;
    const size_t left = t.size() - m_nTextPos;
    const size_t window = std::min(left, kMaxTextLine);
    const void* lf = std::memchr(begin, '\n', window);
    const size_t len = lf ? size_t(static_cast<const uint8_t*>(lf) - begin) : window;
    m_strLine.assign(reinterpret_cast<const char*>(begin), len);
    ++m_nTextLine;
    // Zero bytes add nothing to a line.
    if (std::memchr(begin, 0, len))
        m_strLine.erase(std::remove(m_strLine.begin(), m_strLine.end(), '\0'), m_strLine.end());
    m_nTextPos += len;
    if (lf) {
        ++m_nTextPos;
        return true;
    }
    m_bLineTooLong = 1;
    if (len == kMaxTextLine && m_nTextPos < t.size()) {
        // A line past the limit: the reading ends here, and the import is refused.
        m_bOverlongLine = true;
    }
    // The end of the text: a last line without a line feed is still a line.
    return !m_strLine.empty();
}

int CDataFile::ImportTextDialog()
{
    m_nTechnique = 0;
    SFileDialogRequest req;
    req.title = "Import Text File";
    req.filter = "Data Files (*.txt;*.csv) |*.txt;*.csv||";
    req.initialFolder = m_strFolder;
    req.bMustExist = true;
    const SFileDialogResult res = DataFileDialogs::Show(req);
    if (!res.bOk || res.paths.empty()) return 0;
    std::string path = res.paths.front();
    m_strPathName = path;
    const size_t sep = path.find_last_of("/\\");
    if (sep != std::string::npos && sep > 0) m_strFolder = path.substr(0, sep);
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) {
        path += ".txt";
    } else if (LowerAscii(path.substr(dot + 1)) != "txt" &&
               LowerAscii(path.substr(dot + 1)) != "csv") {
        ShowError(DFE_NEED_TXT_EXTENSION);
        return 0;
    }
    return ImportText(path);
}

int CDataFile::ImportText(const std::string& path)
{
    m_strPathName = m_strImportedPath = path;
    if (!vnk::FileExists(path)) {
        ShowError(DFE_NO_TEXT_FILE);
        return 0;
    }
    std::vector<uint8_t> bytes;
    int error = 0;
    if (!vnk::ReadFileBytes(path, bytes, &error)) {
        if (m_bShowMessages)
            vnk::Prompt::MessageBox(vnk::CannotOpenForReadText(error), "Error", vnk::MB_OK);
        return 0;
    }
    m_strFileName = m_strPathName = path;
    return ImportTextBytes(bytes);
}

int CDataFile::ImportTextBytes(const std::vector<uint8_t>& bytes)
{
    m_bImportOk = 0;
    m_bLineTooLong = 0;
    m_bOverlongLine = false;
    m_nRowsLeftOut = 0;
    m_nRowRoomShare = 3;
    m_pText = &bytes;
    m_nTextPos = 0;
    m_nTextLine = m_nBadColumnLine = 0;
    m_bTextImport = true;
    m_strReadName.clear();
    m_strReadName = ErrorFileName(); // the listing names a file of its own
    // Control characters other than tabs and line ends: no text at all.
    const size_t head = std::min<size_t>(bytes.size(), 4096);
    m_bBinaryText = std::any_of(bytes.begin(), bytes.begin() + long(head), [](uint8_t c) {
        return c < 0x20 && c != '\t' && c != '\r' && c != '\n';
    });
    ParseText();
    m_pText = nullptr;
    if (m_bImportOk && (m_bOverlongLine || m_nPoints <= 0)) {
        // A damaged or cut file, or one without a single data row, is not taken over.
        m_bImportOk = 0;
        if (!m_bOverlongLine && !m_bBinaryText)
            m_strErrorDetail = ErrorFileName() + " holds no data points.";
        ShowError(DFE_NOT_PROPER_TEXT);
    }
    m_bTextImport = false;
    m_strReadName.clear();
    return m_bImportOk;
}

std::string CDataFile::TextErrorDetail() const
{
    const std::string name = ErrorFileName();
    if (m_bBinaryText) return name + " is not a text file: it holds bytes that no text has.";
    if (m_bOverlongLine)
        return "Line " + std::to_string(m_nTextLine) + " of " + name + " is longer than " +
               std::to_string(kMaxTextLine) + " characters.";
    // A file of rows that breaks off into something else, or one whose first line is no
    // listing's either: the bad row is what is wrong.
    if (m_nBadColumnLine > 0 && (m_bRowsBeforeBadLine || m_nTextLine <= 1)) {
        std::string shown = m_strBadColumnLine;
        while (!shown.empty() && (shown.back() == '\r' || shown.back() == ' ')) shown.pop_back();
        if (shown.size() > 60) shown = shown.substr(0, 60) + "...";
        return "Line " + std::to_string(m_nBadColumnLine) + " of " + name +
               " is not a row of numbers: \"" + shown + "\".";
    }
    if (m_nTextLine <= 1 && m_strLine.find_first_not_of(" \t\r") == std::string::npos)
        return name + " holds no text.";
    return "Line " + std::to_string(m_nTextLine) + " of " + name +
           " is not as the listing layout has it.";
}

void CDataFile::ParseText()
{
    m_nPoints = 0;
    ReadLine();
    if (Contains(m_strLine, "Date:")) return ParseLegacyTextHeader();
    const std::string first = m_strLine;
    const size_t next = m_nTextPos;
    if (ParseColumnText()) return;
    m_strLine = first;
    m_nTextPos = next;
    m_nTextLine = 1;
    m_bLineTooLong = 0;
    ParseTextHeader();
}

void CDataFile::StoreTextTechnique(int32_t technique, int32_t polarographic, int32_t stripping)
{
    m_nTechnique = technique;
    if (polarographic) m_bPolarography = 1;
    if (stripping) m_bStrippingMode = 1;
    if (m_hooks.lookupTechnique)
        m_hooks.lookupTechnique(technique, m_bPolarography, m_bStrippingMode, m_strTechCode,
                                m_strTechName);
}

void CDataFile::ParseTextHeader()
{
    // Line 1: date and time.
    m_bSourceFit = 0;
    static const char* const kMonths[] = {"Jan.", "Feb.", "Mar.",  "Apr.", "May",  "June",
                                          "July", "Aug.", "Sept.", "Oct.", "Nov.", "Dec."};
    int month = 0;
    for (int k = 0; k < 12 && !month; ++k)
        if (Contains(m_strLine, kMonths[k])) month = k + 1;
    if (!month) return ShowError(DFE_NOT_PROPER_TEXT);
    m_nMonth = month;
    size_t dayEnd = std::string::npos;
    for (size_t c = 0; c < 10 && c < m_strLine.size(); ++c)
        if (std::isdigit(static_cast<unsigned char>(m_strLine[c]))) {
            dayEnd = c;
            if (c + 1 < m_strLine.size() &&
                std::isdigit(static_cast<unsigned char>(m_strLine[c + 1])))
                dayEnd = c + 1;
            m_nDay = Integer(m_strLine, c, dayEnd - c + 1);
            break;
        }
    if (dayEnd != std::string::npos) {
        m_nYear = Integer(m_strLine, dayEnd + 3, 4);
        m_nHour = Integer(m_strLine, dayEnd + 10, 2);
        m_nMinute = Integer(m_strLine, dayEnd + 13, 2);
        m_nSecond = Integer(m_strLine, dayEnd + 16, 2);
    }

    // Line 2: technique title.
    ReadLine();
    m_strTechName = WithoutCr(m_strLine);
    const std::string title = LowerAscii(m_strTechName);
    const STitle* found = nullptr;
    int32_t polar = 0, strip = 0;
    for (const STitle& t : kTitles) {
        if (title == LowerAscii(t.plain)) found = &t;
        else if (t.polarography && title == LowerAscii(t.polarography)) found = &t, polar = 1;
        else if (t.stripping && title == LowerAscii(t.stripping)) found = &t, strip = 1;
        if (found) break;
    }
    if (!found) return ShowError(DFE_NOT_PROPER_TEXT);
    if (m_hooks.techniqueAvailable && !m_hooks.techniqueAvailable(found->technique)) {
        ShowError(DFE_INVALID_TECHNIQUE);
        m_nPoints = 0;
        m_nTechnique = 0;
        return;
    }
    StoreTextTechnique(found->technique, polar, strip);

    // Header section, up to an empty line.
    while (!m_bLineTooLong) {
        if (!ReadLine() && m_strLine.empty()) break;
        const std::string& l = m_strLine;
        if (l.size() < 2) break;
        if (Contains(l, "File:")) {
            m_strFileName = m_strPathName = WithoutCr(l.size() > 6 ? l.substr(6, 101) : "");
        } else if (Contains(l, "Data Source:  Experiment")) {
            m_bSourceExperiment = 1;
        } else if (Contains(l, "Data Source:  Int Dummy")) {
            m_bSourceExperiment = m_bSourceIntDummy = 1;
        } else if (Contains(l, "Data Source:  Simulation")) {
            m_bSourceSimulation = 1;
        } else if (Contains(l, "Data Source:  Exp_Fit")) {
            m_bSourceExperiment = m_bSourceFit = 1;
        } else if (Contains(l, "Data Source:  Sim_Fit")) {
            m_bSourceSimulation = m_bSourceFit = 1;
        } else if (Contains(l, "Instrument Model:")) {
            const std::string field = l.size() > 22 ? l.substr(22, 6) : "";
            m_nDataModel = Integer(field, 0, 6);
            m_nModelExt = 0;
            for (int k = 0; k < 5; ++k)
                if (field.find(char('A' + k)) != std::string::npos) m_nModelExt = k + 1;
        } else {
            const struct {
                const char* text;
                int32_t CDataFile::*flag;
            } kProc[] = {
                {"Smoothing", &CDataFile::m_bSmoothed},
                {"1st Derivative", &CDataFile::m_bDeriv1},
                {"2nd Derivative", &CDataFile::m_bDeriv2},
                {"3rd Derivative", &CDataFile::m_bDeriv3},
                {"4th Derivative", &CDataFile::m_bDeriv4},
                {"5th Derivative", &CDataFile::m_bDeriv5},
                {"Integration", &CDataFile::m_bIntegrated},
                {"Semi-Derivative", &CDataFile::m_bSemiDerivative},
                {"Semi-Integral", &CDataFile::m_bSemiIntegral},
                {"Interpolation", &CDataFile::m_bInterpolated},
                {"Baseline", &CDataFile::m_bBaselineCorrected},
                {"Data Point Removing", &CDataFile::m_bPointsRemoved},
                {"Data Point Modifying", &CDataFile::m_bPointsModified},
                {"Background Subtraction", &CDataFile::m_bBackgroundSubtracted},
                {"Signal Averaging", &CDataFile::m_bSignalAveraged},
                {"Fourier Spectra", &CDataFile::m_bFourierSpectrum},
                {"X Math Operation", &CDataFile::m_bXMathOperation},
                {"Y Math Operation", &CDataFile::m_bYMathOperation},
            };
            bool done = false;
            for (const auto& p : kProc)
                if (Contains(l, p.text)) {
                    this->*(p.flag) = 1;
                    done = true;
                    break;
                }
            if (done) continue;
            if (Contains(l, "Ref. Electrode: ")) {
                m_bHasRefElectrode = 1;
                m_strRefElectrode = WithoutCr(l.size() > 16 ? l.substr(16, 30) : "");
            } else if (Contains(l, "Header:")) {
                const std::string h = WithoutCr(l.size() > 8 ? l.substr(8, 200) : "");
                m_strHeader = h.size() < 1 ? "" : h;
            } else if (Contains(l, "Note:")) {
                m_strNote = WithoutCr(l.size() > 6 ? l.substr(6, 200) : "");
            }
        }
    }

    // Parameter section, up to a line that holds no label.
    const bool stepTechnique =
        m_nTechnique == kSsf || m_nTechnique == kStep || m_nTechnique == kSstep;
    int s = 0;
    while (!m_bLineTooLong) {
        if (!ReadLine() && m_strLine.empty()) break;
        const std::string& l = m_strLine;
        if (l.size() < 2) continue;
        const int row = LongestLabel(l, kParams);
        if (row < 0) break;
        const SParam& p = kParams[row];
        if (!p.apply) { // "Segment ="
            if (stepTechnique) {
                const int32_t k = Integer(l, 10, 2) - 1;
                // Segments outside 1..12 are ignored.
                if (k >= 0 && k < 12) s = k;
            } else {
                m_fSegments = ToFloat(Number(l, 10));
            }
            continue;
        }
        p.apply(*this, p.column >= 0 ? Number(l, size_t(p.column)) : 0.0, s);
    }
    ParseTextData(false);
}
