// The frame of a data listing: filling from a data set, the section order, the two
// destinations, the number texts and the header section.
#include "datafile/CDataListDlg.h"

#include "datafile/CDataFile.h"
#include "datafile/ListingWriter.h"
#include "platform/Prompt.h"
#include "platform/SafeWrite.h"
#include "platform/TextCase.h"
#include "technique/TechniqueId.h"
#include "view/NumberText.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {
// Copies a data set and its format into the dialog, runs the chosen sections through
// SListingWriter, and collects the lines as text for the screen or a file. Fill comes first;
// BuildListing and WriteTextFile then set the destination flag and call Write, which sends every
// line to a sink. Write empties the copied arrays at the end, so another listing with data needs a
// new Fill. The rest turns numbers into text, puts separators between columns and writes the
// header section.
constexpr int kImageFloats = 512 * 512;

using vnk::Lower;
} // namespace

void CDataListDlg::Fill(const CDataFile& f, const STextFormat& format)
{
    // Only the address is kept, so the data set has to outlive the Write that follows, although
    // the curves themselves are copied below.
    m_pData = &f;
    m_fmt = format;
    m_fmt.nSigFigures = std::clamp<int32_t>(m_fmt.nSigFigures, 1, 10);
    // At least 1, since the point loop advances by this value and would not end at zero.
    m_fmt.nPointInterval = std::max<int32_t>(m_fmt.nPointInterval, 1);
    m_nTechnique = f.m_nTechnique;
    // A negative length becomes 0 first, so the clamp below gets a valid range. A count of 5000
    // with a length of 4096 then lists 4096 points.
    const int32_t length = std::max<int32_t>(f.m_nDataLength, 0);
    m_nDataPoints = std::clamp<int32_t>(f.m_nPoints, 0, length);
    m_nStepPoints = f.m_nSchemePoints;
    m_nExtraPoints = std::max<int32_t>(f.m_nExtraPoints, 0);
    m_nFirstPoint = f.m_nFirstPoint;
    m_nLastPoint = f.m_nLastPoint;
    m_nPoints2 = f.m_nPoints2;
    m_nPoints3 = f.m_nPoints3;
    m_bE1On = f.m_bE1On;
    m_bSecondChannel = f.m_bDualChannel;
    m_bAuxRecording = f.m_bAuxRecording;
    m_bQcm = f.m_bQcmOn;
    m_bHasY2 = f.m_bHasY2;
    m_bDpaAllCurrents = f.m_bDpaSecondCurve;
    m_bDdpaAllCurrents = f.m_bDdpaSecondPair;
    m_bHoldCurrents = f.m_bExtraCurve;
    m_nAcvMode = f.m_nSegmentParam1;
    m_nProbeMode = f.m_nProbeMode;
    m_nProbeStepMode = f.m_nSiMode;
    m_nOcpMode = f.m_nNoiseMode;
    m_nScanDirection = f.m_nScanDirection;
    m_nLongDirection = f.m_bXLongDirection;
    m_bFromFit = f.m_bSourceFit;
    m_bProcFourier = f.m_bFourierSpectrum;
    // Copies as many entries as the source holds, so the target array must not be the shorter one.
    std::copy(std::begin(f.m_anStepPoints), std::end(f.m_anStepPoints), m_anSegmentEnd);
    m_strRefElectrode = f.m_strRefElectrode;

    m_X.assign(f.m_X.begin(), f.m_X.end());
    m_Y.assign(f.m_Y.begin(), f.m_Y.end());
    m_Y2.assign(f.m_Y2.begin(), f.m_Y2.end());
    if (m_nTechnique == TECH_SECM || m_nTechnique == TECH_SPC) {
        m_Image.assign(f.m_Image.begin(), f.m_Image.end());
        m_Image2.assign(f.m_Image2.begin(), f.m_Image2.end());
        // Gives both images exactly 512 x 512 values whatever was stored: a short one is filled up
        // with zeros, a long one is cut.
        m_Image.resize(kImageFloats);
        m_Image2.resize(kImageFloats);
    }
}

void CDataListDlg::Write(const LineSink& sink)
{
    // Before the first Fill there is nothing to list, and BuildListing then returns an empty text.
    if (!m_pData) return;
    SListingWriter w(*this, sink);
    // The order of these four calls is the order of the sections in the listing, and each depends
    // on its own option.
    if (m_fmt.bMemo) w.WriteHeader();
    if (m_fmt.bParameters) w.WriteParameters();
    if (m_fmt.bResults) w.WriteResults();
    if (m_fmt.bNumericData) w.WriteData();
    // A listing is used once: its copies go.
    m_X = {};
    m_Y = {};
    m_Y2 = {};
    m_Image = {};
    m_Image2 = {};
}

std::string CDataListDlg::BuildListing()
{
    // Set before Write, because Sep() chooses the separator from this flag while the lines are
    // being built.
    m_bToScreen = 1;
    std::string text;
    Write([&text](const std::string& line) {
        text += line;
        text += "\r\n";
    });
    return text;
}

int CDataListDlg::WriteTextFile()
{
    // The file destination makes Sep() use the separator chosen in the format instead of the fixed
    // screen one.
    m_bToScreen = 0;
    std::string text;
    Write([&text](const std::string& line) {
        text += line;
        text += "\r\n";
    });
    // Written whole under a temporary name first: a failed write keeps the old listing.
    int error = 0;
    // The whole text is complete in memory by now, so the file is touched once. A failure is shown
    // to the user and returned as 0, success as 1.
    if (!vnk::ReplaceFileBytes(m_strFileName, text.data(), text.size(), &error)) {
        vnk::Prompt::MessageBox("Can not write " + m_strFileName + ".\n" +
                                    vnk::WriteFailureReason(error),
                                "Error", vnk::MB_OK);
        return 0;
    }
    return 1;
}

std::string CDataListDlg::FormatValue(float v)
{
    char buf[64];
    FormatNumberText(v, kGraphNumberScheme, buf, sizeof buf);
    return buf;
}

std::string CDataListDlg::FormatFixed(float v, int decimals)
{
    // Fixed notation can need 39 digits before the point for the largest float, hence more room
    // than the other formatters have.
    char buf[400];
    FormatFixedText(v, decimals, 5, false, buf, sizeof buf);
    return buf;
}

std::string CDataListDlg::FormatExp(float v, int decimals)
{
    char buf[64];
    FormatExponentText(v, decimals, 8, buf, sizeof buf);
    return buf;
}

// Code 3 does not reach this point from Sep(), which handles it itself; codes not listed fall back
// to a comma and a space.
std::string CDataListDlg::GetSeparator(int code)
{
    switch (code) {
    case 1: return "\t";
    case 2: return " ";
    default: return ", ";
    }
}

void SListingWriter::Sep()
{
    if (L.m_bToScreen) {
        line += ",   ";
    } else if (L.m_fmt.nSeparator == 3) {
        // Code 3 ends the output line at every separator, so each column lands on a line of its
        // own.
        Emit();
    } else {
        line += CDataListDlg::GetSeparator(L.m_fmt.nSeparator);
    }
}

// ---- header section ----

void SListingWriter::WriteHeader()
{
    const int t = L.m_nTechnique;
    const bool image = t == TECH_SECM || t == TECH_SPC;
    // These file layouts are written without the usual header. On screen the header stays,
    // whatever the format options say.
    if (InFile() &&
        ((L.m_fmt.bNanoscopeHeader && image) ||
         (L.m_fmt.bDigiSimFormat && (t == TECH_CV || t == TECH_LSV)) ||
         (L.m_fmt.bExcel3DFormat && image) ||
         (L.m_fmt.b3ColumnImpedance && (t == TECH_IMP || t == TECH_IMPT || t == TECH_IMPE))))
        return;

    static const char* const kMonths[] = {"Jan. ", "Feb. ", "Mar. ",  "Apr. ", "May ",  "June ",
                                          "July ", "Aug. ", "Sept. ", "Oct. ", "Nov. ", "Dec. "};
    char time[64];
    std::snprintf(time, sizeof time, "%d, %d   %02d:%02d:%02d", d.m_nDay, d.m_nYear, d.m_nHour,
                  d.m_nMinute, d.m_nSecond);
    // Checked before the table is indexed; a month outside 1 to 12 is simply left out of the date
    // line.
    const bool month = d.m_nMonth >= 1 && d.m_nMonth <= 12;
    Emit(std::string(month ? kMonths[d.m_nMonth - 1] : "") + time);
    Emit(d.m_strTechName);
    Emit("File: " + Lower(L.m_strDataTitle));

    if (d.m_bSourceExperiment || d.m_bSourceSimulation) {
        const char* source = "";
        // Later tests overwrite earlier ones, so their order sets the priority: an experiment with
        // a fit ends as "Exp_Fit", and simulation wins over experiment when both flags are set.
        if (d.m_bSourceExperiment) source = "Data Source:  Experiment";
        if (d.m_bSourceExperiment && d.m_bSourceIntDummy) source = "Data Source:  Int Dummy";
        if (d.m_bSourceSimulation) source = "Data Source:  Simulation";
        if (d.m_bSourceExperiment && d.m_bSourceFit) source = "Data Source:  Exp_Fit";
        if (d.m_bSourceSimulation && d.m_bSourceFit) source = "Data Source:  Sim_Fit";
        Emit(source);
    }
    static const char* const kSeries[] = {"", "A", "B", "C", "D", "E", "F"};
    const int series = d.m_nModelExt;
    // The range test protects the table index; a series outside 0 to 6 prints the model number
    // without a letter.
    Emit("Instrument Model:  VNK" + std::to_string(d.m_nDataModel) +
         (series >= 0 && series <= 6 ? kSeries[series] : ""));
    if (d.m_nListOption) Emit("4-electrode");

    // Each row pairs a flag of the data set with its text through a member pointer. A new
    // processing step needs only a new row, and the row order is the order in the listing.
    const struct {
        int32_t CDataFile::*flag;
        const char* text;
    } kProc[] = {
        {&CDataFile::m_bSmoothed, "Smoothing"},
        {&CDataFile::m_bDeriv1, "1st Derivative"},
        {&CDataFile::m_bDeriv2, "2nd Derivative"},
        {&CDataFile::m_bDeriv3, "3rd Derivative"},
        {&CDataFile::m_bDeriv4, "4th Derivative"},
        {&CDataFile::m_bDeriv5, "5th Derivative"},
        {&CDataFile::m_bIntegrated, "Integration"},
        {&CDataFile::m_bSemiDerivative, "Semi-Derivative"},
        {&CDataFile::m_bSemiIntegral, "Semi-Integral"},
        {&CDataFile::m_bInterpolated, "Interpolation"},
        {&CDataFile::m_bBaselineCorrected, "Baseline"},
        {&CDataFile::m_bPointsRemoved, "Data Point Removing"},
        {&CDataFile::m_bPointsModified, "Data Point Modifying"},
        {&CDataFile::m_bBackgroundSubtracted, "Background Subtraction"},
        {&CDataFile::m_bSignalAveraged, "Signal Averaging"},
        {&CDataFile::m_bFourierSpectrum, "Fourier Spectra"},
        {&CDataFile::m_bXMathOperation, "X Math Operation"},
        {&CDataFile::m_bYMathOperation, "Y Math Operation"},
    };
    // Every flag that is set gives its own line, so data smoothed and then integrated shows both.
    for (const auto& p : kProc)
        if (d.*(p.flag)) Emit(std::string("Data Proc:  ") + p.text);
    if (L.m_bShowRefElectrode) Emit("Ref. Electrode: " + L.m_strRefElectrode);
    Emit("Header: " + d.m_strHeader);
    Emit("Note: " + d.m_strNote);
    Emit();
}
