// The present data as text and text as present data: Data Listing and the text file of
// Save, the file converter of Save As and Convert to Text, List Data File, Text File Format,
// Data Information and Import Text File.
#include "document/CRoDoc.h"

#include "datafile/CDataFile.h"
#include "datafile/CDataListDlg.h"
#include "datafile/DataFileDialogs.h"
#include "document/DocFileTwin.h"
#include "document/FileCommandGlobals.h"
#include "document/FrameServices.h"
#include "document/TechniqueId.h"
#include "document/TextDialogs.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "platform/TextCase.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"
#include "view/ViewGlobals.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

// clang-format off
const char* const kDataInfoProcessing[18] = {
    "Smoothing",         "1st Derivative",      "2nd Derivative",       "3rd Derivative",
    "4th Derivative",    "5th Derivative",      "Integration",          "Semi-Derivative",
    "Semi-Integral",     "Interpolation",       "Baseline Correction",  "Data Point Removing",
    "Data Point Modifying", "Bkgnd Subtraction", "Signal Averaging",    "X Math Operation",
    "Y Math Operation",  "Fourier Spectra"};
// clang-format on

namespace {

// The rows of an import that the arrays had no room for: how many were read and left out,
// and the Data Length that holds the whole file (the rows may take a share of it).
std::string RowsLeftOutText(const CDataFile& f, const std::string& name)
{
    // Rows that fit are the Data Length divided by the share of it that rows may take. With a
    // length of 65536, a share of 2 and 10000 rows left out, kept is 32768, rows is 42768, and the
    // length reads "64K".
    const int64_t kept = f.m_nDataLength / f.m_nRowRoomShare;
    const int64_t rows = kept + f.m_nRowsLeftOut;
    const auto lengthName = [](int64_t length) { return std::to_string(length / 1024) + "K"; };
    std::string text =
        name + " holds " + std::to_string(rows) + " rows of data, more than the Data Length " +
        lengthName(f.m_nDataLength) + " has room for: the first " + std::to_string(kept) +
        " rows were read, the last " + std::to_string(f.m_nRowsLeftOut) + " left out.\n";
    // Lengths double from kDataLengthBase, so the first one that fits is also the smallest. For
    // 42768 rows at a share of 2 a length of at least 85536 is needed. The widening to int64_t
    // comes before the shift, so the doubling is done in 64 bits.
    for (int s = 0; s <= kMaxDataLengthSetting; ++s) {
        const int64_t length = int64_t(kDataLengthBase) << s;
        if (length / f.m_nRowRoomShare >= rows)
            return text + "The Data Length " + lengthName(length) +
                   " in System Setup holds the whole file once the program is started again.";
    }
    // Reached when even the last setting tried, kMaxDataLengthSetting itself, is too short.
    return text + "Not even the longest Data Length, " +
           lengthName(int64_t(kDataLengthBase) << kMaxDataLengthSetting) +
           ", holds the whole file.";
}

// Returns a reference to the pointer, so Install can replace it through the same call that Get
// reads it with. As a function-local static it is set up on first use, whatever the order in which
// other files initialise.
CTextDialogs*& Installed()
{
    static CTextDialogs fallback;
    static CTextDialogs* current = &fallback;
    return current;
}

using vnk::AfterLastSeparator;
using vnk::Lower;

} // namespace

CTextDialogs& CTextDialogs::Get() { return *Installed(); }

// Returns the dialogs that were in force, so that a caller can put them back with a second call.
// The pointer is stored but not owned: the installed object has to live until it is replaced. Null
// selects a default CSimple set of dialogs held here, so Get has an object to dereference.
CTextDialogs* CTextDialogs::Install(CTextDialogs* dialogs)
{
    static CTextDialogs fallback;
    CTextDialogs* old = Installed();
    Installed() = dialogs ? dialogs : &fallback;
    return old;
}

namespace {

// The creator's values of every listing: the settings and the peak report.
void FillListing(CDataListDlg& list, const CDataFile& file, const CDataFile& setup)
{
    // The data and the text format go in first; the assignments below then stand whatever Fill
    // sets.
    list.Fill(file, STextFormat::Current());
    list.m_bCathodicPositive = g_bCathodicPositive;
    list.m_bReportPeakPotential = g_bPeakRetentionTime;
    list.m_bReportHalfPeak = g_bPeakHalfWidth;
    list.m_bReportPeakCurrent = g_bPeakCurrent;
    list.m_bReportPeakArea = g_bPeakArea;
    // The peak settings come from setup, the document's own values, and not from file. A listing
    // of a file read from disk is therefore reported with the peak settings of the present
    // document.
    list.m_nPeakShape = setup.m_nPlotMode;
    list.m_nPeakDataSet = setup.m_nPlotParam3;
    std::copy(std::begin(setup.m_afPeakParam), std::end(setup.m_afPeakParam), list.m_afPeakParam);
    list.m_strRefElectrode = g_strRefElectrode;
    list.m_bShowRefElectrode = g_strRefElectrode.empty() ? 0 : 1;
}

} // namespace

// Mode 0 shows the listing and mode 1 writes it to m_strTextFileName, returning whether the write
// succeeded; another mode returns false before anything is copied. An empty title stands for the
// document's own title.
bool CRoDoc::ListPresentData(int nMode, const std::string& title)
{
    if (nMode != 0 && nMode != 1) return false;
    // Sized like the document's arrays, because they are copied in full further down. The setup
    // twin next to it carries single values and small tables, so a data length of 1 is enough for
    // it.
    CDataFile file(m_nArrayLength);
    CopyDocToFile(*this, ETwinSet::Data, file);
    CDataFile setup(1);
    CopyDocToFile(*this, ETwinSet::Setup, setup);
    // Texts and the probe and impedance settings of the setup set.
    file.m_strTechCode = setup.m_strTechCode;
    file.m_strTechName = setup.m_strTechName;
    file.m_strHeader = setup.m_strHeader;
    file.m_strNote = setup.m_strNote;
    file.m_bXLongDirection = setup.m_bXLongDirection;
    file.m_nProbeMode = setup.m_nProbeMode;
    file.m_nProbeParam = setup.m_nProbeParam;
    std::copy(std::begin(setup.m_anListParam), std::end(setup.m_anListParam), file.m_anListParam);
    std::copy(setup.m_anImpPointsPerDecade, setup.m_anImpPointsPerDecade + 5,
              file.m_anImpPointsPerDecade);
    file.m_nImpOption = setup.m_nImpOption;
    file.m_fDiffE = setup.m_fDiffE;
    file.m_fCenterE = setup.m_fCenterE;
    file.m_fQcmParam = setup.m_fQcmParam;
    file.m_fQcmInitFreq = setup.m_fQcmInitFreq;
    // The whole arrays are copied, not just m_nPoints values: several techniques store further
    // blocks behind the first one, as the block-wise smoothing shows.
    const size_t n = size_t(m_nArrayLength);
    std::copy_n(m_pfX, n, file.m_pfX);
    std::copy_n(m_pfY, n, file.m_pfY);
    if (m_pfY2) std::copy_n(m_pfY2, n, file.m_pfY2);
    if (m_nDataTechnique == TECH_SECM || m_nTechnique == TECH_SPC) {
        std::copy_n(m_pfImage, size_t(kImageSize), file.m_pfImage);
        std::copy_n(m_pfImage2, size_t(kImageSize), file.m_pfImage2);
    }

    CDataListDlg list;
    FillListing(list, file, setup);
    list.m_strDataTitle = title.empty() ? m_strDataTitle : title;
    if (nMode == 0) {
        CTextDialogs::Get().ShowListing(list.BuildListing());
        return true;
    }
    list.m_strFileName = m_strTextFileName;
    return list.WriteTextFile() != 0;
}

// Lists a file the caller has already filled; the document supplies just the peak settings. The
// path serves both as the title in the listing and as the name of the text file.
bool CRoDoc::WriteFileAsText(CDataFile& file, const std::string& path)
{
    CDataFile setup(1);
    CopyDocToFile(*this, ETwinSet::Setup, setup);
    CDataListDlg list;
    FillListing(list, file, setup);
    list.m_strDataTitle = path;
    list.m_strFileName = path;
    return list.WriteTextFile() != 0;
}

void CRoDoc::OnDataListing()
{
    if (m_bRunning || g_bSpecialViewMode) return;
    ListPresentData(0);
}

SDataInfoTexts CRoDoc::DataInfoTexts()
{
    CDataFile f(1);
    CopyDocToFile(*this, ETwinSet::Setup, f);
    SDataInfoTexts t;
    t.fileName = m_strDataTitle;
    t.header = f.m_strHeader;
    t.note = f.m_strNote;
    t.serialNumber = f.m_strSerialNumber;
    // The order matters, as a later match replaces an earlier one: experiment plus fit first gives
    // "Experiment" and ends as "Exp_Fit". A fit flag without either of the others leaves the
    // source as it was.
    if (f.m_bSourceExperiment) t.source = "Experiment";
    if (f.m_bSourceExperiment && f.m_bSourceIntDummy) t.source = "Int Dummy";
    if (f.m_bSourceSimulation) t.source = "Simulation";
    if (f.m_bSourceExperiment && f.m_bSourceFit) t.source = "Exp_Fit";
    if (f.m_bSourceSimulation && f.m_bSourceFit) t.source = "Sim_Fit";
    static const char* const kLetters[] = {"", "A", "B", "C", "D", "E", "F"};
    t.model = "VNK" + std::to_string(f.m_nDataModel) +
              (f.m_nModelExt >= 0 && f.m_nModelExt <= 6 ? kLetters[f.m_nModelExt] : "");
    static const char* const kMonths[] = {"-Jan-", "-Feb-", "-Mar-", "-Apr-", "-May-", "-Jun-",
                                          "-Jul-", "-Aug-", "-Sep-", "-Oct-", "-Nov-", "-Dec-"};
    // The month is checked before it indexes the table, so an unset 0 adds no month name. Day 7
    // with month 3 begins "7-Mar-".
    t.date = std::to_string(f.m_nDay) +
             (f.m_nMonth >= 1 && f.m_nMonth <= 12 ? kMonths[f.m_nMonth - 1] : "") +
             std::to_string(f.m_nYear);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%2.2d : %2.2d : %2.2d", f.m_nHour, f.m_nMinute, f.m_nSecond);
    t.time = buf;
    // The number holds hundredths: 215 is shown as "2.15". At 200 or below the text is left unset.
    if (m_nRomVersion > 200) {
        std::snprintf(buf, sizeof buf, "%.2f", m_nRomVersion / 100.0);
        t.romVersion = buf;
    }
    if (m_nProgVersion > 1000) {
        std::snprintf(buf, sizeof buf, "%.2f", m_nProgVersion / 100.0);
        t.progVersion = buf;
    }
    // Display order against the document's order of the processing flags.
    static const int kOrder[18] = {0, 1, 2, 3, 4, 5, 6, 8, 7, 9, 10, 11, 12, 13, 14, 16, 17, 15};
    // Row i shows the flag at kOrder[i]. Rows 0 to 6 match directly, row 7 reads flag 8 and row 8
    // flag 7, and rows 15, 16 and 17 read flags 16, 17 and 15. A new flag needs its place in this
    // table as well as in the names.
    for (int i = 0; i < 18; ++i) t.abSelected[i] = m_abProcessed[kOrder[i]] ? 1 : 0;
    return t;
}

void CRoDoc::OnDataInformation()
{
    if (m_bRunning || g_bSpecialViewMode) return;
    CTextDialogs::Get().ShowDataInfo(DataInfoTexts());
}

void CRoDoc::OnTextFileFormat()
{
    if (m_bRunning || g_bSpecialViewMode) return;
    STextFormat format = STextFormat::Current();
    // The dialog edits a local copy, so Cancel leaves the stored format untouched.
    if (CTextDialogs::Get().RunTextFormat(format) != vnk::IDCANCEL) format.Store();
}

void CRoDoc::OnListDataFile()
{
    if (m_bRunning || g_bSpecialViewMode) return;
    SFileDialogRequest req;
    req.title = "List Data File";
    req.filter = "Data Files (*.bin) |*.bin||";
    req.initialFolder = g_strDataFolder;
    req.bMustExist = true;
    const SFileDialogResult res = DataFileDialogs::Show(req);
    if (!res.bOk || res.paths.empty()) return;
    const std::string path = res.paths.front();
    // The name is checked again because the dialog's filter does not bind what is typed. Case is
    // ignored, so "run.BIN" passes; a dot in a folder name does not count as an extension, since
    // the text after it then holds a separator.
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || Lower(path.substr(dot + 1)) != "bin") {
        ShowError(ERR_NOT_BINARY);
        return;
    }
    CDataFile file(m_nArrayLength);
    PrepareDataFile(file, true, 0);
    file.m_strPathName = path;
    const std::string folder = file.m_strFolder;
    if (!file.OpenAndRead()) return;
    CDataFile setup(1);
    CopyDocToFile(*this, ETwinSet::Setup, setup);
    CDataListDlg list;
    // The document lends its peak settings but its data stay as they are: the file read lives in a
    // local object.
    FillListing(list, file, setup);
    list.m_strDataTitle = path;
    CTextDialogs::Get().ShowListing(list.BuildListing());
}

void CRoDoc::OnImportTextFile()
{
    // Asked before anything is read, so a refusal leaves the present data in place.
    if (!MayDropPresentData(EPresentDataLoss::Import)) return;
    CDataFile file(m_nArrayLength);
    PrepareDataFile(file, true, m_nModel);
    file.m_strFolder = g_strDataFolder;
    file.m_strPathName = g_strOpenPath;
    if (!file.ImportTextDialog()) return;
    TakeImportedData(file);
    // Titled with the file imported, as File > Open titles it: the name in its "File:" line is
    // that of the data it was written from, which several files may share.
    m_strDataTitle = AfterLastSeparator(file.m_strImportedPath);
}

// The common end of both import routes; file must already hold the imported data. It sets the
// title from m_strFileName, so callers that want the name of the file on disk set theirs after it
// returns.
void CRoDoc::TakeImportedData(CDataFile& file)
{
    g_strDataFolder = file.m_strFolder;
    m_strDataTitle = file.m_strFileName;
    m_bTitleChanged = 1;

    // The present peak settings stay; the zoom state of the plot starts afresh.
    CDataFile setup(1);
    // The present peak settings are written into file before CopyFileToDoc, so that the copy
    // brings them back instead of replacing them.
    CopyDocToFile(*this, ETwinSet::Setup, setup);
    std::copy(std::begin(setup.m_afPeakParam), std::end(setup.m_afPeakParam), file.m_afPeakParam);
    file.m_nPlotParam3 = setup.m_nPlotParam3;
    std::fill(std::begin(file.m_anSimPlotParam), std::end(file.m_anSimPlotParam), 0);
    // Kept across the copy, so the document's data version does not change to the file's.
    const int32_t version = m_nDataVersion;
    CopyFileToDoc(file, *this, ETwinSet::Data);
    m_nDataVersion = version;

    const int32_t t = file.m_nTechnique;
    CopyFileArraysToData(file, true);

    m_nPlotStyle = m_nPeakPlotMode = m_nDataPlotMode;
    // The sweep techniques, numbered from TECH_CV to TECH_TAFEL, start with segment 1 selected;
    // the others use 0.
    m_nSelectedSegment = (t >= TECH_CV && t <= TECH_TAFEL) ? 1 : 0;
    CFrameServices::Get().SetDisplayMode(t);
    ResetResultFlags();
    m_bHasFitCurve = 0; // a CV fit belonged to the data before
    m_bDataClipped = 0;
    CopyDataToSetup();
    PreparePlotData();
    // The range is tested after the plot data are prepared. By now the import has replaced the
    // previous data, and the return skips the remembered file name, the redraw and the warning.
    if (m_nDataLastPoint - m_nDataFirstPoint < 1) {
        ShowError(ERR_NO_DATA);
        return;
    }
    m_bDataSaved = 0;
    RememberFileShown(file.m_strImportedPath, true);
    m_bImpRunStateValid = 0;
    CFrameServices::Get().UpdateAllViews(*this);
    // Shown last, so the rows that were read are already in the document when the message appears.
    if (file.m_nRowsLeftOut > 0)
        vnk::Prompt::MessageBox(RowsLeftOutText(file, AfterLastSeparator(file.m_strImportedPath)),
                                "Warning", vnk::MB_OK | vnk::MB_ICONEXCLAMATION);
}

// Imports without a dialog. A failed read returns false before the document is touched; true means
// the file was read, while an empty data range is reported by TakeImportedData itself.
bool CRoDoc::OpenTextDocument(const std::string& path)
{
    CDataFile file(m_nArrayLength);
    PrepareDataFile(file, true, m_nModel);
    file.m_strFolder = g_strDataFolder;
    if (!file.ImportText(path)) {
        vnk::Prompt::MessageBox("Open Document: error reading " + path, "", vnk::MB_OK);
        return false;
    }
    const size_t sep = path.find_last_of("\\/");
    // Set before TakeImportedData, which makes this folder the global data folder.
    // "C:\data\run.txt" gives "C:\data"; a bare name, or a path whose one separator comes first,
    // keeps the present folder.
    if (sep != std::string::npos && sep > 0) file.m_strFolder = path.substr(0, sep);
    TakeImportedData(file);
    m_strDataTitle = AfterLastSeparator(path);
    m_strOpenPath = g_strOpenPath = path;
    return true;
}
