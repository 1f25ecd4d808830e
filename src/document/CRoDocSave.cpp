// File Save and Save As, and the save without dialog of chained runs and macros: the present
// data of the setup set and the working arrays into one data file object and onto disk.
#include "document/CRoDoc.h"

#include "datafile/CDataFile.h"
#include "document/DocFileTwin.h"
#include "document/FrameServices.h"
#include "document/TechniqueId.h"
#include "platform/LittleEndian.h"
#include "platform/Prompt.h"
#include "platform/SafeWrite.h"
#include "platform/TextCase.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

using vnk::Lower;

// The path up to the last dot of its file name (the whole path without one).
std::string WithoutExtension(const std::string& path)
{
    const size_t sep = path.find_last_of("\\/");
    const size_t dot = path.rfind('.');
    const bool hasDot = dot != std::string::npos && (sep == std::string::npos || dot > sep);
    return hasDot ? path.substr(0, dot) : path;
}

// The text listing beside a data file: its path with ".txt" in place of its extension (a
// name without a dot gets ".txt" added).
std::string CompanionTextName(const std::string& path) { return WithoutExtension(path) + ".txt"; }

// The name Save As proposes: a text or CSV file's name with ".bin" in place of its extension.
std::string BinaryProposal(const std::string& title)
{
    const std::string base = WithoutExtension(title);
    const std::string ext = Lower(title.substr(std::min(base.size(), title.size())));
    return ext == ".txt" || ext == ".csv" ? base + ".bin" : title;
}

} // namespace

void CRoDoc::FillDataFile(CDataFile& file)
{
    CopyDocToFile(*this, ETwinSet::Setup, file);
    file.m_nElectrodeSequence = m_nElectrodeSequence;
    file.m_nRomVersion = m_nRomVersion;
    file.m_nProgVersion = m_nProgVersion;

    const size_t n = size_t(std::min(m_nArrayLength, file.m_nDataLength));
    std::copy_n(m_pfX, n, file.m_pfX);
    std::copy_n(m_pfY, n, file.m_pfY);
    if (m_bHasY2) std::copy_n(m_pfY2, n, file.m_pfY2);
    if (m_nTechnique == TECH_SECM || m_nTechnique == TECH_SPC) {
        std::copy_n(m_pfImage, size_t(kImageSize), file.m_pfImage);
        std::copy_n(m_pfImage2, size_t(kImageSize), file.m_pfImage2);
    }

    file.m_nTextCount = std::clamp<int32_t>(m_nTextCount, 0, kInsertedTexts);
    for (int i = 0; i < file.m_nTextCount; ++i) {
        file.m_anTextPlot[i] = m_anTextPlot[i];
        file.m_anTextAngle[i] = int32_t(m_afTextAngle[i]);
        file.m_anTextX[i] = int32_t(m_afTextX[i]);
        file.m_anTextY[i] = int32_t(m_afTextY[i]);
        file.m_astrText[i] = m_astrStrings50[i];
    }

    file.m_nSimValueA = m_bSimShowProfile;
    file.m_nSimValueB = m_bSimEquilibrium;
    file.m_nMechanismPreset = m_nMechanismPreset;
    file.m_nSimSystem = m_nSimSystem;
    file.m_nSpecies = m_nSpecies;
    file.m_nReactions = m_nReactions;
    file.m_fTemperature = m_fSimTemperature;
    file.m_fResistance = m_fSimResistance;
    file.m_fCapacitance = m_fSimCapacitance;
    std::copy_n(m_afReactionK2, kReactionLines, file.m_afReactionE0);
    std::copy_n(m_afReactionK1, kReactionLines, file.m_afReactionK);
    std::copy_n(m_afReactionAlpha, kReactionLines, file.m_afReactionAlpha);
    std::copy_n(m_afSpeciesConc, kSpeciesCount, file.m_afSpeciesConc);
    std::copy_n(m_afSpeciesDiff, kSpeciesCount, file.m_afSpeciesD);
    std::memcpy(file.m_szSpeciesLetters, m_szSpecies, sizeof m_szSpecies);
    std::memcpy(file.m_abReactionCodes, m_abReactions, sizeof m_abReactions);
    file.m_strMechanism = m_strMechanism;

    file.m_nCircuitNodes = m_nCircuitNodes;
    file.m_nCircuitWires = m_nCircuitWires;
    // The document keeps the first 216 bytes of each element record; the rest of the file's
    // record keeps its defaults.
    for (int r = 1; r < kCircuitElements; ++r)
        for (int w = 0; w < kCircuitElementWords; ++w)
            CDataFile::SetRecordInt(file.m_aElements[r], 4 * w, m_anCircuitElements[r][w]);
    for (int r = 0; r < kCircuitWires; ++r)
        for (int w = 0; w < kCircuitWireWords; ++w)
            CDataFile::SetRecordInt(file.m_aWires[r], 4 * w, m_anCircuitWireRecords[r][w]);

    file.m_astrOverlayFiles = m_astrOverlayFiles;
    file.m_astrParallelFiles = m_astrParallelFiles;
}

int CRoDoc::SaveData()
{
    CDataFile file(m_nArrayLength);
    PrepareDataFile(file, false, m_nModel);
    file.m_strFolder = g_strDataFolder;
    FillDataFile(file);

    int written = 0;
    if (m_nSaveMode == 0) {
        // The dialog opens on the data type: data imported or saved as text are proposed
        // under the binary name, so that accepting the proposal never writes binary data
        // over the text file.
        file.m_strFileName = BinaryProposal(m_strDataTitle);
        std::string path, ext;
        if (file.SaveAsDialog(path, ext, m_strLastFilePath)) {
            ext = Lower(ext);
            // A text form that could not be written leaves the data as they were: unsaved,
            // under their old title and path.
            bool ok = true;
            if (ext == "csv") {
                const int32_t separator = g_nTextSeparator;
                g_nTextSeparator = 0; // comma
                ok = WriteFileAsText(file, path);
                g_nTextSeparator = separator;
            } else if (ext == "txt") {
                ok = WriteFileAsText(file, path);
            }
            if (ok) {
                m_strDataTitle = ext == "csv" || ext == "txt" ? path : file.m_strFileName;
                m_strLastFilePath = path;
                SetPathName(path);
                CFrameServices::Get().AddRecentFile(path);
                written = 1;
            }
        }
        g_strDataFolder = file.m_strFolder;
    } else {
        int error = 0;
        if (vnk::ReplaceFileBytes(m_strSaveFileName, file.WriteBytes(), &error)) {
            written = 1;
        } else if (m_bShowErrors) {
            // A macro's save names its file: the macro built the name, nobody chose it.
            const std::string file = m_nSaveMode == 2 ? m_strSaveFileName + ": " : "";
            vnk::Prompt::BeepAndShow(ErrorText(ERR_CANNOT_WRITE, m_strFilePath) + "\n" + file +
                                         vnk::WriteFailureReason(error),
                                     vnk::MB_OK | vnk::MB_ICONEXCLAMATION, "Error");
        }
    }
    if (written) {
        m_bDataSaved = 1;
        RememberFileShown(m_nSaveMode == 0 ? m_strLastFilePath : m_strSaveFileName, false);
    }
    return written;
}

void CRoDoc::OnSave()
{
    if (m_bRunning || g_bSpecialViewMode) return;
    m_nSaveMode = 0;
    const int written = SaveData();
    CFrameServices::Get().SetDocumentTitle(*this, m_strDataTitle);
    m_bWindowTitleSet = 0;
    // The side text names the file the data now belong to.
    if (written) CFrameServices::Get().UpdateAllViews(*this);
    if (g_bSaveTextToo && written) {
        m_strTextFileName = CompanionTextName(GetPathName());
        ListPresentData(1);
    }
}

bool CRoDoc::OnSaveDocument(const std::string& path)
{
    const int32_t mode = m_nSaveMode;
    m_nSaveMode = 1;
    m_strSaveFileName = path;
    const int written = SaveData();
    m_nSaveMode = mode;
    if (written && g_bSaveTextToo) {
        m_strTextFileName = CompanionTextName(path);
        ListPresentData(1);
    }
    return written != 0;
}
