#include "document/CRoDoc.h"

#include "document/SecmConfig.h"
#include "document/SettingsFile.h"
#include "platform/LittleEndian.h"
#include "platform/Paths.h"
#include "settings/SecmGlobals.h"

#include <algorithm>

namespace {

// The document's share of the settings file, copied out before and back after a read so
// that fields the file does not reach keep their values.
ConfigDocValues DocValues(const CRoDoc& doc)
{
    ConfigDocValues v;
    v.bSimShowProfile = doc.m_bSimShowProfile;
    v.bSimEquilibrium = doc.m_bSimEquilibrium;
    v.bSimDimensionless = doc.m_bSimDimensionless;
    v.nMechanismPreset = doc.m_nMechanismPreset;
    v.nSimSystem = doc.m_nSimSystem;
    v.nSpecies = doc.m_nSpecies;
    v.nReactions = doc.m_nReactions;
    v.fSimTemperature = doc.m_fSimTemperature;
    v.fElectrodeArea = doc.m_fElectrodeArea;
    v.fCrystalFrequency = doc.m_fCrystalFrequency;
    v.fSimResistance = doc.m_fSimResistance;
    v.fSimCapacitance = doc.m_fSimCapacitance;
    std::copy_n(doc.m_afReactionK1, CRoDoc::kReactionLines, v.afReactionK1);
    std::copy_n(doc.m_afReactionK2, CRoDoc::kReactionLines, v.afReactionK2);
    std::copy_n(doc.m_afReactionAlpha, CRoDoc::kReactionLines, v.afReactionAlpha);
    std::copy_n(doc.m_afSpeciesConc, CRoDoc::kSpeciesCount, v.afSpeciesConc);
    std::copy_n(doc.m_afSpeciesDiff, CRoDoc::kSpeciesCount, v.afSpeciesDiff);
    std::copy_n(doc.m_szSpecies, sizeof v.szSpecies, v.szSpecies);
    std::copy_n(doc.m_abReactions, sizeof v.abReactions, v.abReactions);
    v.strMechanism = doc.m_strMechanism;
    return v;
}

void StoreDocValues(const ConfigDocValues& v, CRoDoc& doc)
{
    doc.m_bSimShowProfile = v.bSimShowProfile;
    doc.m_bSimEquilibrium = v.bSimEquilibrium;
    doc.m_bSimDimensionless = v.bSimDimensionless;
    doc.m_nMechanismPreset = v.nMechanismPreset;
    doc.m_nSimSystem = v.nSimSystem;
    doc.m_nSpecies = v.nSpecies;
    doc.m_nReactions = v.nReactions;
    doc.m_fSimTemperature = v.fSimTemperature;
    doc.m_fElectrodeArea = v.fElectrodeArea;
    doc.m_fCrystalFrequency = v.fCrystalFrequency;
    doc.m_fSimResistance = v.fSimResistance;
    doc.m_fSimCapacitance = v.fSimCapacitance;
    std::copy_n(v.afReactionK1, CRoDoc::kReactionLines, doc.m_afReactionK1);
    std::copy_n(v.afReactionK2, CRoDoc::kReactionLines, doc.m_afReactionK2);
    std::copy_n(v.afReactionAlpha, CRoDoc::kReactionLines, doc.m_afReactionAlpha);
    std::copy_n(v.afSpeciesConc, CRoDoc::kSpeciesCount, doc.m_afSpeciesConc);
    std::copy_n(v.afSpeciesDiff, CRoDoc::kSpeciesCount, doc.m_afSpeciesDiff);
    std::copy_n(v.szSpecies, sizeof v.szSpecies, doc.m_szSpecies);
    std::copy_n(v.abReactions, sizeof v.abReactions, doc.m_abReactions);
    doc.m_strMechanism = v.strMechanism;
}

} // namespace

void CRoDoc::ReadConfig()
{
    std::vector<uint8_t> bytes;
    if (!vnk::ReadFileBytes(m_strConfigFile, bytes)) return;
    ConfigDocValues v = DocValues(*this);
    if (DecodeSettingsFile(bytes, v) == ConfigReadResult::Ignored) return;
    StoreDocValues(v, *this);
    m_szConfigPath = m_strConfigFile;
}

void CRoDoc::WriteConfig(bool bCreate)
{
    const std::string path = bCreate ? m_strConfigFile : m_szConfigPath;
    if (path.empty()) return;
    if (vnk::WriteFileBytes(path, EncodeSettingsFile(DocValues(*this)))) m_szConfigPath = path;
}

void CRoDoc::ReadSecmConfig()
{
    std::vector<uint8_t> bytes;
    if (!vnk::ReadFileBytes(m_strSecmPreferredFile, bytes) &&
        !vnk::ReadFileBytes(m_strSecmLocalFile, bytes))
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
            if (vnk::WriteFileBytes(path, bytes)) {
                g_strSecmFilePath = path;
                return;
            }
        }
        return;
    }
    if (!g_strSecmFilePath.empty()) vnk::OverwriteFileBytes(g_strSecmFilePath, bytes);
}
