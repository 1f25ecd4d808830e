#include "document/CRoDoc.h"

#include "document/SecmConfig.h"
#include "document/SettingsFile.h"
#include "platform/LittleEndian.h"
#include "platform/Paths.h"
#include "settings/SecmGlobals.h"

#include <algorithm>

namespace {

// Moves one value between the document and the settings file's values.
template <typename T> void Pass(T& docField, T& fileField, bool toDoc)
{
    if (toDoc) docField = fileField;
    else fileField = docField;
}

template <typename T, size_t N> void Pass(T (&docField)[N], T (&fileField)[N], bool toDoc)
{
    for (size_t i = 0; i < N; ++i) Pass(docField[i], fileField[i], toDoc);
}

// The document's share of the settings file, copied out before and back after a read so
// that fields the file does not reach keep their values.
void Exchange(CRoDoc& doc, ConfigDocValues& v, bool toDoc)
{
    Pass(doc.m_bSimShowProfile, v.bSimShowProfile, toDoc);
    Pass(doc.m_bSimEquilibrium, v.bSimEquilibrium, toDoc);
    Pass(doc.m_bSimDimensionless, v.bSimDimensionless, toDoc);
    Pass(doc.m_nMechanismPreset, v.nMechanismPreset, toDoc);
    Pass(doc.m_nSimSystem, v.nSimSystem, toDoc);
    Pass(doc.m_nSpecies, v.nSpecies, toDoc);
    Pass(doc.m_nReactions, v.nReactions, toDoc);
    Pass(doc.m_fSimTemperature, v.fSimTemperature, toDoc);
    // The settings keep the set-up's area; a document made from them shows it as its own.
    Pass(doc.m_fSimArea, v.fElectrodeArea, toDoc);
    if (toDoc) doc.m_fElectrodeArea = doc.m_fSimArea;
    Pass(doc.m_fSimResistance, v.fSimResistance, toDoc);
    Pass(doc.m_fSimCapacitance, v.fSimCapacitance, toDoc);
    Pass(doc.m_fCrystalFrequency, v.fCrystalFrequency, toDoc);
    Pass(doc.m_afReactionK1, v.afReactionK1, toDoc);
    Pass(doc.m_afReactionK2, v.afReactionK2, toDoc);
    Pass(doc.m_afReactionAlpha, v.afReactionAlpha, toDoc);
    Pass(doc.m_afSpeciesConc, v.afSpeciesConc, toDoc);
    Pass(doc.m_afSpeciesDiff, v.afSpeciesDiff, toDoc);
    Pass(doc.m_szSpecies, v.szSpecies, toDoc);
    Pass(doc.m_abReactions, v.abReactions, toDoc);
    Pass(doc.m_strMechanism, v.strMechanism, toDoc);
}

ConfigDocValues DocValues(CRoDoc& doc)
{
    ConfigDocValues v;
    Exchange(doc, v, false);
    return v;
}

} // namespace

void CRoDoc::ReadConfig()
{
    std::vector<uint8_t> bytes;
    if (!vnk::ReadFileBytesUpTo(m_strConfigFile, bytes, kConfigMaxSize)) return;
    ConfigDocValues v = DocValues(*this);
    if (DecodeSettingsFile(bytes, v) == ConfigReadResult::Ignored) return;
    Exchange(*this, v, true);
    m_szConfigPath = m_strConfigFile;
}

void CRoDoc::WriteConfig(bool bCreate)
{
    const std::string path = bCreate ? m_strConfigFile : m_szConfigPath;
    if (path.empty() || !vnk::SettingsWritable(path)) return;
    if (vnk::WriteFileBytes(path, EncodeSettingsFile(DocValues(*this)))) m_szConfigPath = path;
}

void CRoDoc::ReadSecmConfig()
{
    std::vector<uint8_t> bytes;
    if (!vnk::ReadFileBytesUpTo(m_strSecmPreferredFile, bytes, kSecmFileSize) &&
        !vnk::ReadFileBytesUpTo(m_strSecmLocalFile, bytes, kSecmFileSize))
        return;
    DecodeSecmFile(bytes);
}

void CRoDoc::WriteSecmConfig(bool bCreate)
{
    const std::vector<uint8_t> bytes = EncodeSecmFile();
    if (bCreate) {
        // The per-user folder first, else the program folder; later writes go to the one
        // that was created.
        for (const std::string& path : {m_strSecmPreferredFile, m_strSecmLocalFile}) {
            if (vnk::SettingsWritable(path) && vnk::WriteFileBytes(path, bytes)) {
                g_strSecmFilePath = path;
                return;
            }
        }
        return;
    }
    // Only over a file that is there: one removed since start-up is not made again.
    if (vnk::FileExists(g_strSecmFilePath)) vnk::WriteFileBytes(g_strSecmFilePath, bytes);
}
