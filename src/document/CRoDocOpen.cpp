// File Open: a binary data file read into a new document's present data (the load), with the
// impedance range adjustment, the CV simulation set-up and the circuit of simulated data; the
// file a window shows, unchanged since it was read, imported or saved.
#include "document/CRoDoc.h"
#include "sim/CircuitRecords.h"

#include "datafile/CDataFile.h"
#include "document/DocFileTwin.h"
#include "document/FileCommandGlobals.h"
#include "document/FrameServices.h"
#include "document/TechniqueId.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "platform/SafeWrite.h"
#include "platform/ZeroedFloats.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"
#include "view/ViewGlobals.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <iterator>

namespace {

// The last four characters when the path holds a dot and is at least four long, else "".
std::string OpenExtension(const std::string& path)
{
    if (path.find('.') == std::string::npos || path.size() < 4) return {};
    std::string ext = path.substr(path.size() - 4);
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// A fingerprint of the data a save would write (FNV-1a over their bytes): the technique, the
// point counts, the processing history and the points, with as many again after them, where
// an impedance record keeps its second part. The present arrays are left out: a display form
// rearranges them without changing the data.
uint64_t DataPrint(const CRoDoc& d)
{
    uint64_t h = 14695981039346656037ull;
    const auto mix = [&h](const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    const int32_t counts[] = {d.m_nPoints, d.m_nPoints2, d.m_nPoints3, d.m_nAuxPoints};
    mix(&d.m_nTechnique, sizeof d.m_nTechnique);
    mix(counts, sizeof counts);
    mix(d.m_abProcessed, sizeof d.m_abProcessed);
    const int64_t most = *std::max_element(std::begin(counts), std::end(counts));
    const size_t n = size_t(std::clamp<int64_t>(2 * most, 0, d.m_nArrayLength));
    for (const float* a : {d.m_pfX, d.m_pfY, d.m_pfY2})
        if (a) mix(a, n * sizeof(float));
    if (d.m_nTechnique == TECH_SECM || d.m_nTechnique == TECH_SPC)
        for (const float* a : {d.m_pfImage, d.m_pfImage2})
            if (a) mix(a, size_t(CRoDoc::kImageSize) * sizeof(float));
    return h;
}

// Frequencies of impedance data extend the stored range, and the points per decade follow
// the first point one decade away from the first frequency.
void AdjustImpedanceRange(CDataFile& f)
{
    const int32_t n = std::min(f.m_nPoints, f.m_nDataLength);
    if (f.m_nTechnique != TECH_IMP || n < 1) return;
    const float* x = f.m_pfX;
    if (x[0] == x[n - 1]) return;
    const bool descending = x[0] > x[n - 1];
    if (descending) {
        if (f.m_fHighFreq < x[0]) f.m_fHighFreq = x[0];
        if (f.m_fLowFreq > x[n - 1]) f.m_fLowFreq = x[n - 1];
    } else {
        if (f.m_fLowFreq > x[0]) f.m_fLowFreq = x[0];
        if (f.m_fHighFreq < x[n - 1]) f.m_fHighFreq = x[n - 1];
    }
    // Distance of point i from one decade off the first point, and the tolerance taken from
    // the point a decade below the first one.
    auto offDecade = [&](int32_t i) {
        return descending ? std::fabs(double(x[0]) - 10.0 * x[i])
                          : std::fabs(double(x[i]) - 10.0 * x[0]);
    };
    const int32_t k = int32_t(f.m_fImpParam);
    const bool indexes = k >= 1 && k < n;
    // A stored value outside the points is searched for as if it missed the decade.
    const double tolerance =
        (descending ? (indexes ? double(x[k]) : double(x[0]) / 10.0) : double(x[0])) * 0.00001;
    if (indexes && !(offDecade(k) > tolerance)) return;
    for (int32_t i = 1; i < n; ++i)
        if (offDecade(i) < tolerance) {
            f.m_fImpParam = float(i);
            return;
        }
}

bool StabilizedTechnique(int32_t t)
{
    // clang-format off
    switch (t) {
    case TECH_CP: case TECH_PSA: case TECH_CPCR: case TECH_SECM: case TECH_PAC: case TECH_ISTEP:
    case TECH_SPC: case TECH_SISECM: return true;
    default: return false;
    }
    // clang-format on
}

using vnk::AfterLastSeparator;
} // namespace

bool CRoDoc::OnOpenDocument(const std::string& path)
{
    if (m_bRunning || g_bSpecialViewMode) return false;
    if (const int error = vnk::RegularFileError(path)) {
        vnk::Prompt::MessageBox(vnk::CannotReadText(path, error), "Error", vnk::MB_OK);
        return false;
    }
    const std::string ext = OpenExtension(path);
    if (ext == ".txt" || ext == ".csv") {
        // A text file that cannot be imported leaves the document as it was, without the
        // file's name.
        if (!OpenTextDocument(path)) return false;
        m_strLastFilePath = path;
        m_strPathName = path;
        m_bTitleChanged = 1;
        return true;
    }
    m_strOpenPath = g_strOpenPath = path;
    if (!LoadData()) return false;
    m_strLastFilePath = path;
    m_strPathName = path;
    m_bTitleChanged = 1;
    return true;
}

// The file's points (and, for a probe scan, its images) into the present data. The whole
// length is copied, but a page that already holds the file's bytes is not written, so the
// zeros after a short file's points take no memory.
void CRoDoc::CopyFileArraysToData(const CDataFile& file, bool images)
{
    const size_t n = size_t(std::max(0, std::min(m_nArrayLength, file.m_nDataLength)));
    vnk::CopyFloatsKeepingZeroPages(m_pfDataX, file.m_pfX, n);
    vnk::CopyFloatsKeepingZeroPages(m_pfDataY, file.m_pfY, n);
    if (m_bDataHasY2 && m_pfDataY2) vnk::CopyFloatsKeepingZeroPages(m_pfDataY2, file.m_pfY2, n);
    const int32_t t = file.m_nTechnique;
    if (images && (t == TECH_SECM || t == TECH_SPC) && m_pfDataImage && m_pfDataImage2) {
        vnk::CopyFloatsKeepingZeroPages(m_pfDataImage, file.m_pfImage, size_t(kImageSize));
        vnk::CopyFloatsKeepingZeroPages(m_pfDataImage2, file.m_pfImage2, size_t(kImageSize));
    }
}

bool CRoDoc::LoadData()
{
    if (!MayDropPresentData(EPresentDataLoss::Override)) return false;

    CDataFile file(m_nArrayLength);
    PrepareDataFile(file, true, m_nModel);
    file.m_strFolder = g_strDataFolder;
    file.m_strPathName = g_strOpenPath;
    if (!file.OpenAndRead()) return false;
    // A file that reads but holds no point says so (the reader has shown nothing).
    if (file.m_nPoints == 0) {
        ShowError(ERR_NO_DATA);
        return false;
    }

    m_strDataTitle = AfterLastSeparator(g_strOpenPath);
    g_strDataFolder = file.m_strFolder;
    m_astrOverlayFiles = file.m_astrOverlayFiles;
    m_astrParallelFiles = file.m_astrParallelFiles;

    AdjustImpedanceRange(file);
    CopyFileToDoc(file, *this, ETwinSet::Data);
    m_bDataClipped = 0;
    m_nDataVersion = file.m_nVersion;
    m_nElectrodeSequence = file.m_nElectrodeSequence;
    m_nRomVersion = file.m_nRomVersion;
    m_nProgVersion = file.m_nProgVersion;

    const int32_t t = file.m_nTechnique;
    CopyFileArraysToData(file, true);

    m_nTextCount = std::clamp<int32_t>(file.m_nTextCount, 0, kInsertedTexts);
    for (int i = 0; i < m_nTextCount; ++i) {
        m_anTextPlot[i] = file.m_anTextPlot[i];
        m_afTextAngle[i] = float(file.m_anTextAngle[i]);
        m_afTextX[i] = float(file.m_anTextX[i]);
        m_afTextY[i] = float(file.m_anTextY[i]);
        m_astrStrings50[i] = file.m_astrText[i];
    }

    if ((t == TECH_CV || t == TECH_LSV) && file.m_bSourceSimulation) TakeSimulationSetUp(file);
    if (t == TECH_IMP && (file.m_bSourceSimulation || file.m_bSourceFit)) TakeCircuit(file);

    m_nPlotStyle = m_nPeakPlotMode = m_nDataPlotMode;
    m_nSelectedSegment = (t >= TECH_CV && t <= TECH_TAFEL) ? 1 : 0;
    if (StabilizedTechnique(t)) m_bStabilizingCapacitor = 1;
    CFrameServices::Get().SetDisplayMode(t);

    ResetResultFlags();
    m_bHasFitCurve = 0; // a CV fit belonged to the data before
    CopyDataToSetup();
    PreparePlotData();
    if (m_nDataLastPoint - m_nDataFirstPoint < 1) {
        ShowError(ERR_NO_DATA);
        return true;
    }
    m_bDataSaved = 1;
    RememberFileShown(g_strOpenPath, false);
    m_bImpRunStateValid = 0;
    UpdateVtkSources();
    CFrameServices::Get().UpdateAllViews(*this);
    return true;
}

void CRoDoc::RememberFileShown(const std::string& path, bool bImported)
{
    m_strFileWritten = path;
    m_bFileImported = bImported ? 1 : 0;
    m_nFilePrint = DataPrint(*this);
}

std::string CRoDoc::FileShown() const
{
    // Saved data, or a text file's data as imported, and nothing changed since.
    if (m_strFileWritten.empty() || !(m_bDataSaved || m_bFileImported)) return {};
    return DataPrint(*this) == m_nFilePrint ? m_strFileWritten : std::string();
}

void CRoDoc::TakeSimulationSetUp(const CDataFile& f)
{
    m_bSimShowProfile = f.m_nSimValueA;
    m_bSimEquilibrium = f.m_nSimValueB;
    m_nMechanismPreset = f.m_nMechanismPreset;
    m_nSimSystem = f.m_nSimSystem;
    m_nSpecies = f.m_nSpecies;
    m_nReactions = f.m_nReactions;
    m_fSimTemperature = f.m_fTemperature;
    m_fElectrodeArea = m_fDataElectrodeArea = m_fSimArea = f.m_fElectrodeArea;
    m_fSimResistance = f.m_fResistance;
    m_fSimCapacitance = f.m_fCapacitance;
    // A reaction line holds E0 (or kb) and k0 (or kf).
    std::copy_n(f.m_afReactionE0, kReactionLines, m_afReactionK2);
    std::copy_n(f.m_afReactionK, kReactionLines, m_afReactionK1);
    std::copy_n(f.m_afReactionAlpha, kReactionLines, m_afReactionAlpha);
    std::copy_n(f.m_afSpeciesConc, kSpeciesCount, m_afSpeciesConc);
    std::copy_n(f.m_afSpeciesD, kSpeciesCount, m_afSpeciesDiff);
    std::memcpy(m_szSpecies, f.m_szSpeciesLetters, sizeof m_szSpecies);
    std::memcpy(m_abReactions, f.m_abReactionCodes, sizeof m_abReactions);
    m_strMechanism = f.m_strMechanism;
}

void CRoDoc::TakeCircuit(CDataFile& f)
{
    const int32_t nodes = std::clamp<int32_t>(f.m_nCircuitNodes, 0, kCircuitElements - 1);
    m_nCircuitNodes = f.m_nCircuitNodes;
    m_nCircuitWires = f.m_nCircuitWires;
    // Records of older editors: a missing parameter count by element type, and the old
    // "T" marker of a fixed first parameter.
    for (int32_t r = 0; r <= nodes; ++r) {
        uint8_t* rec = f.m_aElements[r];
        if (CDataFile::RecordInt(rec, 24) <= 0) {
            const int32_t type = CDataFile::RecordInt(rec, 12);
            const int32_t count = type < 5 ? 1 : type == 5 ? 2 : 3;
            CDataFile::SetRecordInt(rec, 24, count);
            CDataFile::SetRecordInt(rec, 48, count);
        }
        if (rec[10] == 'T') {
            rec[52] = 1;
            CDataFile::SetRecordInt(rec, 48, CDataFile::RecordInt(rec, 48) - 1);
        }
        rec[10] = 0;
    }
    // The copy is checked as an .imp file is: a damaged one leaves the spectrum with an
    // empty circuit.
    if (!f.CircuitIsSound()) {
        vnk::Prompt::MessageBox("The circuit kept with this data file is damaged: the spectrum "
                                "is shown without it.",
                                "Error", vnk::MB_OK | vnk::MB_ICONWARNING);
        f.ResetCircuit();
        f.m_nCircuitNodes = m_nCircuitNodes = 2;
        f.m_nCircuitWires = m_nCircuitWires = 0;
        TakeCircuitRecords(f, 2);
        m_impSim.ClearCircuit();
        return;
    }
    TakeCircuitRecords(f, nodes);
}

void CRoDoc::TakeCircuitRecords(CDataFile& f, int32_t nodes)
{
    for (int r = 1; r < kCircuitElements; ++r) {
        for (int w = 0; w < kCircuitElementWords; ++w)
            m_anCircuitElements[r][w] = CDataFile::RecordInt(f.m_aElements[r], 4 * w);
        circuit::LoadElement(f.m_aElements[r], m_impSim.m_elements[r]);
    }
    for (int r = 0; r < kCircuitWires; ++r) {
        for (int w = 0; w < kCircuitWireWords; ++w)
            m_anCircuitWireRecords[r][w] = CDataFile::RecordInt(f.m_aWires[r], 4 * w);
        circuit::LoadWire(f.m_aWires[r], m_impSim.m_wires[r]);
    }
    m_impSim.MarkEdited();
    m_impSim.m_nNodes = std::clamp<int32_t>(m_nCircuitNodes, 2, circuit::kMaxNodeIndex);
    m_impSim.m_nWires = std::clamp<int32_t>(m_nCircuitWires, 0, circuit::kMaxWireIndex);
    m_impSim.PlaceTerminals();
    m_impSim.ResetHistory();
    m_impSim.PushHistory();
    m_impSim.m_bShowFitStatus = 0;
    for (int32_t r = 0; r <= nodes; ++r)
        for (int p = 0; p < 5; ++p)
            m_impSim.m_fFitParams[r][p] = CDataFile::RecordFloat(f.m_aElements[r], 28 + 4 * p);
    m_impSim.m_bOwnFreqSettings = 0;
}

void CRoDoc::UpdateVtkSources() { UpdateVtkSourcesFor(m_nDataTechnique); }

void CRoDoc::UpdateVtkSourcesFor(int32_t technique)
{
    m_bShowVtkImage = (technique == TECH_SECM && m_nPlotStyle == 1) ? 1 : 0;
    if (m_bShowVtkImage) ++m_n3DImageRequests;
    // New data under a 3D view already on: the next synchronisation rebuilds the source and
    // the pipeline from them instead of keeping the earlier surface.
    if (m_bShowVtkImage && m_bVtkImageSource) m_n3DImageZData = -1;
    if (m_bShowVtkImage && !m_bVtkImageSource) {
        vtk_makeSource();
        m_bVtkImageSource = 1;
    } else if (!m_bShowVtkImage && m_bVtkImageSource) {
        vtk_deleteSource();
        m_bVtkImageSource = 0;
    }
    m_bShowVtkZplot = (technique == TECH_IMP && m_nPlotStyle == 4) ? 1 : 0;
    if (m_bShowVtkZplot) ++m_n3DZplotRequests;
    if (m_bShowVtkZplot && m_bVtkZplotSource) m_iVtkZplotTypeApplied = -1;
    if (m_bShowVtkZplot && !m_bVtkZplotSource) {
        vtk_makeSource_Zplot();
        m_bVtkZplotSource = 1;
    } else if (!m_bShowVtkZplot && m_bVtkZplotSource) {
        vtk_deleteSource_Zplot();
        m_bVtkZplotSource = 0;
    }
}

void CRoDoc::SetPathName(const std::string& path) { m_strPathName = path; }
