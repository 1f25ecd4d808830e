// Text import of the older layout ("Date:" on the first line): millivolts and milliseconds,
// older technique titles and parameter wording, the parameter block ended by "##".
#include "datafile/CDataFile.h"
#include "datafile/TextImportHelpers.h"
#include "technique/TechniqueId.h"

#include <algorithm>

using namespace textimport;

namespace {

// Fills the run parameters from the header of an older text file and hands its rows to
// ParseTextData. Date, time, label and title must come in that order, and a missing one ends the
// import with an error before a row is read. The title selects the technique number and flags from
// one table; the parameter lines then go through a second table giving the value's column, its
// scale and the field that takes it. The technique has to be known first, because it decides which
// field a label such as "Init E" sets. Values that depend on several parameters are worked out
// once the block has ended.
constexpr int kSsf = 27, kTpa = 19, kHmv = 13;

// One title of the older layout and what it sets. Several titles share a technique number and
// differ only in the flags, as the voltammetry and polarography forms of number 6 do.
struct SLegacyTitle {
    const char* title;
    int32_t technique;
    int32_t polarographic, stripping, osteryoung;
};

const SLegacyTitle kLegacyTitles[] = {
    {"Cyclic Voltammetry", 0, 0, 0, 0},
    {"Linear Sweep Voltammetry", 1, 0, 0, 0},
    {"Rotating Disk Electrode", 1, 0, 0, 0},
    {"Linear Sweep Stripping Voltammetry", 1, 0, 1, 0},
    {"LSV with Logarithm of Current", 3, 0, 0, 0},
    {"Chronoamperometry", 4, 0, 0, 0},
    {"Chronocoulometry", 5, 0, 0, 0},
    {"Differential Pulse Voltammetry", 6, 0, 0, 0},
    {"Differential Pulse Polarography", 6, 1, 0, 0},
    {"Differential Pulse Stripping Voltammetry", 6, 0, 1, 0},
    {"Normal Pulse Voltammetry", 7, 0, 0, 0},
    {"Normal Pulse Polarography", 7, 1, 0, 0},
    {"Differential Normal Pulse Voltammetry", 22, 0, 0, 0},
    {"Differential Normal Pulse Polarography", 22, 1, 0, 0},
    {"Differential Normal Pulse Stripping Voltammetry", 22, 0, 1, 0},
    {"B Square Wave Voltammetry", 8, 0, 0, 0},
    {"B Square Wave Polarography", 8, 0, 0, 0},
    {"B Square Wave Stripping Voltammetry", 8, 0, 1, 0},
    {"O Square Wave Voltammetry", 8, 0, 0, 1},
    {"O Square Wave Stripping Voltammetry", 8, 0, 1, 1},
    {"A.C. Voltammetry", 9, 0, 0, 0},
    {"Phase Selective A.C. Voltammetry", 9, 0, 0, 0},
    {"Triangular Wave A.C. Voltammetry", 9, 0, 0, 0},
    {"Differential Triangular Wave A.C. Voltammetry", 9, 0, 0, 0},
    {"A.C. Polarography", 9, 1, 0, 0},
    {"Phase Selective A.C. Polarography", 9, 1, 0, 0},
    {"Triangular Wave A.C. Polarography", 9, 1, 0, 0},
    {"Differential Triangular Wave A.C. Polarography", 9, 1, 0, 0},
    {"Second Harmonic A.C. Voltammetry", 10, 0, 0, 0},
    {"Second Harmonic A.C. Polarography", 10, 1, 0, 0},
    {"Single Potential Time Base", 11, 0, 0, 0},
    {"Hydrodynamic Modulation", 13, 0, 0, 0},
    {"AC Impedance", 14, 0, 0, 0},
    {"Differential Pulse Time Base", 18, 0, 0, 0},
    {"Triple Pulse Time Base", 19, 0, 0, 0},
    {"Integrated Pulse Amperometric Detection", 33, 0, 0, 0},
};

struct SLegacyParam {
    const char* label;
    // Zero-based position of the value in the line, or -1 when the label alone carries the
    // meaning. For "Step E (mV) = 4" the value starts at 14, and 4 / 1000 stores 0.004.
    int column;
    double divisor; // 0: no value (a fixed effect), -1: an integer
    // Takes the scaled value and the current segment index s, which matters only to entries that
    // write per-sweep arrays.
    void (*apply)(CDataFile& f, double v, int s);
};

// Two neighbouring segments share one entry: "Segment = 5" makes s = 4 and selects entry 2. The
// clamp keeps the index inside the six elements.
float& Seg6(float (&a)[6], int s) { return a[std::clamp(s / 2, 0, 5)]; }

#define VNK_SET(member) [](CDataFile& f, double v, int) { f.member = ToFloat(v); }
// The three rate labels differ only in their divisor and share this target: a per-sweep entry for
// technique 27, the single scan rate otherwise.
#define VNK_RATE                                                                                   \
    [](CDataFile& f, double v, int s) {                                                            \
        (f.m_nTechnique == kSsf ? Seg6(f.m_afSampleWidthN, s) : f.m_fScanRate) = ToFloat(v);       \
    }

// clang-format off
const SLegacyParam kLegacyParams[] = {
    {"Init E", 14, 1000, [](CDataFile& f, double v, int s) {
         (f.m_nTechnique == kSsf ? Seg6(f.m_afSweepInitE, s) : f.m_fInitE) = ToFloat(v); }},
    {"Final E", 15, 1000, [](CDataFile& f, double v, int s) {
         (f.m_nTechnique == kSsf ? Seg6(f.m_afSweepFinalE, s) : f.m_fFinalE) = ToFloat(v); }},
    {"V (V/sec)", 12, 1, VNK_RATE},
    {"V (mV/sec)", 13, 1000, VNK_RATE},
    {"V (uV/sec)", 13, 1000000, VNK_RATE},
    {"High E", 14, 1000, VNK_SET(m_fHighE)},
    {"Low E", 13, 1000, VNK_SET(m_fLowE)},
    {"Number of Segments", 21, -1, VNK_SET(m_fSegments)},
    {"Init P/N = N", -1, 0, [](CDataFile& f, double, int) { f.m_fInitPN = 0; }},
    {"Init P/N = P", -1, 0, [](CDataFile& f, double, int) { f.m_fInitPN = 1; }},
    {"Step E (mV)", 14, 1000, VNK_SET(m_fIncrE)},
    {"Increment E (mV)", 19, 1000, VNK_SET(m_fIncrE)},
    {"Number of Cycles", 19, 1, VNK_SET(m_fSegments)},
    {"Number of Steps", 18, 1, VNK_SET(m_fSegments)},
    {"Sample Interval (mV)", 23, 1000, VNK_SET(m_fSampleInterval)},
    {"Sample Interval (msec)", 25, 1000, VNK_SET(m_fSampleInterval)},
    {"RDE Rate", 17, 1, VNK_SET(m_fRdeRate)},
    {"Quiet Time", 19, 1, VNK_SET(m_fQuietTime)},
    {"Sample Width", 22, 1000, VNK_SET(m_fSampleWidth)},
    {"Pulse Width", 21, 1000, VNK_SET(m_fPulseWidth)},
    {"Pulse Period", 22, 1000, VNK_SET(m_fPulsePeriod)},
    {"Dropping Time (msec)", 23, 1000, VNK_SET(m_fPulsePeriod)},
    {"A.C. Amplitude (mV)", 22, 1000, VNK_SET(m_fAmplitude)},
    {"Pulse Amplitude (mV)", 23, 1000, VNK_SET(m_fAmplitude)},
    {"S.W. Amplitude (mV)", 22, 1000, VNK_SET(m_fAmplitude)},
    {"Modulation Amplitude", 29, 1, VNK_SET(m_fAmplitude)},
    {"Frequency", 17, 1, VNK_SET(m_fFrequency)},
    {"Phase Shift", 23, 1, VNK_SET(m_fPhase)},
    {"Rotation Rate", 22, 1, [](CDataFile& f, double v, int) { f.m_fRdeRate = ToFloat(v); f.m_nRdeOption = 1; }},
    {"Sampling Time (sec)", 22, 1, VNK_SET(m_fRunTime)},
    {"Deposit Time", 21, 1, VNK_SET(m_fDepositionTime)},
    {"High Frequency", 22, 1, VNK_SET(m_fHighFreq)},
    {"Low Frequency", 21, 1, VNK_SET(m_fLowFreq)},
    {"Sensitivity", 20, 1, VNK_SET(m_fSensitivity)},
    {"R (ohm)", 10, 1, VNK_SET(m_fRunStatus1)},
    {"UC R (ohm)", 13, 1, VNK_SET(m_fRunStatus2)},
    {"Samples per Point", -1, 0, nullptr},
    {"Frequency Coverage", -1, 0, nullptr},
};
// clang-format on
#undef VNK_SET
#undef VNK_RATE

} // namespace

void CDataFile::ParseLegacyTextHeader()
{
    m_nDataModel = 0;
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug",
                                          "Sep", "Oct", "Nov", "Dec", "JAN", "FEB", "MAR", "APR",
                                          "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    int month = 0;
    // The table holds two spellings of the twelve months, so the remainder gives the month for
    // both: "JUN" at index 17 is 17 % 12 + 1 = 6.
    for (int k = 0; k < 24 && !month; ++k)
        if (Contains(m_strLine, kMonths[k])) month = k % 12 + 1;
    if (!month) return ShowError(DFE_NOT_PROPER_TEXT);
    m_nMonth = month;
    int32_t year = Integer(m_strLine, 13, 4);
    // Two-digit years: 97 becomes 1997 and 5 becomes 2005, with 91 the first one placed in the
    // 1900s.
    if (year < 1990) year += year < 91 ? 2000 : 1900;
    m_nYear = year;
    m_nDay = Integer(m_strLine, 6, 2);

    ReadLine();
    if (!Contains(m_strLine, "Time:")) return ShowError(DFE_NOT_PROPER_TEXT);
    m_nHour = Integer(m_strLine, 6, 2);
    m_nMinute = Integer(m_strLine, 9, 2);
    m_nSecond = Integer(m_strLine, 12, 2);

    ReadLine();
    if (!Contains(m_strLine, "Label:")) return ShowError(DFE_NOT_PROPER_TEXT);
    // substr throws when its start lies past the end, so a line with nothing after the label gives
    // an empty header.
    m_strHeader = WithoutCr(m_strLine.size() > 7 ? m_strLine.substr(7, 200) : "");

    ReadLine();
    m_strTechName = WithoutCr(m_strLine);
    const std::string title = LowerAscii(m_strTechName);
    const SLegacyTitle* found = nullptr;
    // Whole titles are compared without regard to case. A partial match would not do, since "A.C.
    // Voltammetry" is also the end of several longer titles.
    for (const SLegacyTitle& t : kLegacyTitles)
        if (title == LowerAscii(t.title)) {
            found = &t;
            break;
        }
    if (!found) return ShowError(DFE_NOT_PROPER_TEXT);
    // Without a hook every technique of the table is accepted. A refused one leaves no points and
    // technique 0, and the rows are not read.
    if (m_hooks.techniqueAvailable && !m_hooks.techniqueAvailable(found->technique)) {
        ShowError(DFE_INVALID_TECHNIQUE);
        m_nPoints = 0;
        m_nTechnique = 0;
        return;
    }
    StoreTextTechnique(found->technique, found->polarographic, found->stripping);
    if (found->osteryoung) m_bOsteryoung = 1;
    // A file without an "Increment E" line must end up with 0 here, because FinishTextImport takes
    // 0 to mean that x is to be scaled by the cycle length.
    if (m_nTechnique == kTpa) m_fIncrE = 0;

    ReadLine();
    ReadLine();
    int s = 0, dataSet = 0;
    while (!m_bLineTooLong) {
        if (!ReadLine() && m_strLine.empty()) break;
        const std::string& l = m_strLine;
        // A blank line does not end the block, not even one holding a lone carriage return.
        if (l.size() < 2) continue;
        bool handled = false;
        if (m_nTechnique == kTpa) {
            handled = true;
            // The order of these tests matters: "Increment E (mV)" also contains "E (mV)" and has
            // to be caught first. The step lines apply to the data set named last and are dropped
            // when none has been named.
            if (Contains(l, "Init E")) m_fInitE = ToFloat(Number(l, 14) / 1000);
            else if (Contains(l, "Increment E")) m_fIncrE = ToFloat(Number(l, 19) / 1000);
            else if (Contains(l, "Data Set 1")) dataSet = 1;
            else if (Contains(l, "Data Set 2")) dataSet = 2;
            else if (Contains(l, "Data Set 3")) dataSet = 3;
            else if (Contains(l, "E (mV)")) {
                if (dataSet >= 1 && dataSet <= 3)
                    m_afStepE[dataSet - 1] = ToFloat(Number(l, 9) / 1000);
            } else if (Contains(l, "Time (msec)")) {
                if (dataSet >= 1 && dataSet <= 3)
                    m_afStepTime[dataSet - 1] = ToFloat(Number(l, 14) / 1000);
            } else handled = false;
        } else if (m_nTechnique == kSsf && Contains(l, "Segment =")) {
            // The file counts segments from 1. A number outside 1 to 12 leaves the current segment
            // as it was.
            const int32_t k = Integer(l, 10, 2) - 1;
            if (k >= 0 && k < 12) s = k;
            handled = true;
        } else if (m_nTechnique == kHmv && Contains(l, "Modulation Frequency")) {
            // Taken before the table because its "Frequency" entry reads column 17, while the
            // value of this longer label starts at 28.
            m_fFrequency = ToFloat(Number(l, 28));
            handled = true;
        }
        if (handled) continue;
        const int row = LongestLabel(l, kLegacyParams);
        // The first line that matches no label ends the parameter block.
        if (row < 0) break;
        const SLegacyParam& p = kLegacyParams[row];
        // Labels without a function are known but carry nothing to store. They need their table
        // entries, or such a line would end the block early.
        if (!p.apply) continue;
        double v = p.column >= 0 ? Number(l, size_t(p.column)) : 0.0;
        if (p.divisor == -1) v = double(Integer(l, size_t(p.column), 10));
        else if (p.divisor > 0) v /= p.divisor;
        p.apply(*this, v, s);
    }

    // Has to wait for the end of the block, as the values come from separate lines. A pulse width
    // of 0.05 s in a period of 0.2 s gives step times of 0.05 and 0.15 s.
    if (m_nTechnique == TECH_DPA) {
        m_afStepE[1] = m_fInitE;
        m_afStepE[2] = m_fFinalE;
        m_afStepTime[1] = m_fPulseWidth;
        m_afStepTime[2] = m_fPulsePeriod - m_fPulseWidth;
    }
    if (m_nTechnique == kTpa)
        m_fRunTime =
            ToFloat((double(m_afStepTime[0]) + m_afStepTime[1] + m_afStepTime[2]) * m_fSegments);
    // Up to the line with "##" (the line that ended the block counts).
    while (!Contains(m_strLine, "##") && !m_bLineTooLong) ReadLine();
    ParseTextData(true);
}
