#include "document/CRoDoc.h"

#include "document/CTechniqueInfo.h"
#include "document/MacroServices.h"
#include "document/ui/CTechniqueDlg.h"

#include "link/LinkState.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "platform/SystemMemory.h"
#include "platform/Ticks.h"
#include "settings/ProcessGlobals.h"
#include "settings/SecmGlobals.h"
#include "settings/SettingsGlobals.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

CRoDocHost g_defaultHost;
CRoDocHost* g_host = &g_defaultHost;

} // namespace

CRoDocHost& CRoDocHost::Get() { return *g_host; }

CRoDocHost* CRoDocHost::Install(CRoDocHost* host)
{
    CRoDocHost* old = g_host;
    g_host = host ? host : &g_defaultHost;
    return old == &g_defaultHost ? nullptr : old;
}

std::string CRoDoc::GetProgramFolder() { return vnk::ProgramFolder(); }

CRoDoc::CRoDoc()
{
    InstallMacroTechniqueRule();
    // Settings paths.
    m_strConfigFile = vnk::SettingsFile(".cfg");
    m_strConfigFile2 = vnk::UserFolder() + "/" + vnk::ProgramName() + ".cfg";
    m_strSecmLocalFile = vnk::SettingsFolder() + "/secm.cfg";
    m_strSecmPreferredFile = vnk::MapStoredPath("c:\\vnk\\secm.cfg");

    // The model of this build.
    m_nModel = MODEL_SECM_CLOSED_LOOP;
    m_bElectrode2 = 1;
    m_bHardwareVariant = 1;
    g_nLivePanels = 3;

    // CV simulation defaults.
    std::fill_n(m_afReactionAlpha, kReactionLines, 0.5f);
    std::fill_n(m_afSpeciesDiff, kSpeciesCount, 1e-5f);
    m_afSpeciesConc[1] = 0.001f;
    std::copy_n(m_afReactionAlpha, kReactionLines, m_afDataReactionAlpha);
    std::copy_n(m_afSpeciesDiff, kSpeciesCount, m_afDataSpeciesDiff);
    std::copy_n(m_afSpeciesConc, kSpeciesCount, m_afDataSpeciesConc);

    SetDefaultColors();
    SetDefaultFonts();

    g_strDataFolder.clear();
    g_strRefElectrode.clear();
    g_strFirmwareFile.clear();
    m_strMechanism.clear();

    SetParameterDefaults();
    ResetDataState();
    // The setup and data strings from the third on.
    for (int i = 2; i < kSetupStrings; ++i) m_strInfo[i].clear();
    for (int i = 2; i < kDataStrings; ++i) m_strDataInfo[i].clear();

    g_nStepperType = 1;
    g_dStepperScale = 10000.0;
    g_bFastBaud = 1;

    // Settings file: read it, or create it with the defaults.
    if (vnk::FileExists(m_strConfigFile)) {
        m_szConfigPath = m_strConfigFile;
        ReadConfig();
    } else {
        WriteConfig(true);
    }

    // Scanning-probe settings, first document only.
    if (!g_bProbeSettingsRead) {
        if (vnk::FileExists(m_strSecmPreferredFile)) {
            g_strSecmFilePath = m_strSecmPreferredFile;
            ReadSecmConfig();
        } else if (vnk::FileExists(m_strSecmLocalFile)) {
            g_strSecmFilePath = m_strSecmLocalFile;
            ReadSecmConfig();
        } else {
            g_strSecmFilePath = m_strSecmLocalFile;
            WriteSecmConfig(true);
        }
        g_bProbeSettingsRead = 1;
    }

    DetectOrOpenPort();

    if (g_nDataLengthSetting >= 0 && g_nDataLengthSetting <= kMaxDataLengthSetting)
        g_nDataLength = kDataLengthBase << g_nDataLengthSetting;

    if (!AllocateArrays()) {
        OfferShortestDataLength();
        return;
    }

    CopySetupToData();

    for (float& r : g_afPiezoRange)
        if (!(r >= 50.0f && r <= 150.0f)) r = 85.0f;

    ResetDataState();
    // The run of a start that found it left under way, in the start's first window only.
    if (g_bRetrieveEnabled && TakeUpUnendedRun()) RetrieveLastRun(true);

    ResetCircuitCopy();
}

CRoDoc::~CRoDoc()
{
    FreeArrays();
    WriteSecmConfig(false);
    WriteConfig(false);
}

void CRoDoc::SetParameterDefaults()
{
    // Setup information block.
    for (int i : {31, 35, 71, 72, 81}) m_anDataInfo[i] = 1;

    // Technique: the one the chooser remembers when offered, else cyclic voltammetry.
    m_nTechnique = m_nDataTechnique = CTechniqueDlg::GetDefaultTechnique();
    CTechniqueInfo info;
    info.m_nTechnique = m_nTechnique;
    info.m_bPolarographic = m_bPolarographic;
    info.m_bStripping = m_bStripping;
    info.LookupById();
    m_strTechCode = info.m_strCode;
    m_strTechName = info.m_strName;

    m_nDataModel = m_nDataDataModel = m_nModel;
    g_nModelExt = kBuildModelExt;
    m_nModelExt = m_nDataModelExt = g_nModelExt;

    // Int block.
    std::fill_n(m_anPointsPerDecade, 11, 12);
    m_nIntSpare = 1;

    // Float block.
    m_afPeakSettings[0] = 0.5f;
    m_afPeakSettings[1] = 100.0f;
    m_afPeakSettings[2] = 1e-9f;
    m_fElectrodeArea = 1.0f;
    m_fImageXFrom = -0.1f;
    m_fImageXTo = 0.1f;
    m_fImageYFrom = -1e-6f;
    m_fImageYTo = 1e-6f;
    m_fFloatReserved9 = -1e-6f; // the second image Y range
    m_fFloatReserved10 = 1e-6f;
    m_fCrystalFrequency = 8000000.0f;
}

bool CRoDoc::OnNewDocument() { return !g_bSpecialViewMode; }

void CRoDoc::OfferShortestDataLength()
{
    const std::string lead = "Not enough memory for the data arrays of a new document";
    const std::string shortest = std::to_string(kDataLengthBase / 1024) + "K";
    const int flags = vnk::MB_ICONEXCLAMATION;
    if (g_nDataLengthSetting <= 0 || g_nDataLength <= kDataLengthBase) {
        vnk::Prompt::BeepAndShow(lead + ", even at the shortest Data Length, " + shortest + ".",
                                 vnk::MB_OK | flags, "Error");
        return;
    }
    // At start-up there is no window to open System Setup from: the box itself offers the
    // shortest length. Every new document takes the length the settings hold: a window opened
    // later in this session has it, the start-up's first window only the next start's.
    const std::string when = CRoDocHost::Get().IsStarted() ? " for the windows opened from now on?"
                                                           : " when the program is started again?";
    const std::string text = lead + " at the Data Length " + std::to_string(g_nDataLength / 1024) +
                             "K.\nUse the shortest Data Length, " + shortest + "," + when;
    if (vnk::Prompt::BeepAndShow(text, vnk::MB_YESNO | flags, "Error") != vnk::IDYES) return;
    g_nDataLengthSetting = 0;
    WriteConfig(false);
}

bool CRoDoc::AllocateArrays()
{
    m_nArrayLength = g_nDataLength;
    // The arrays take their pages as data come, but a document is refused when the system
    // could not hold them full: the run that fills them would find no memory.
    const int64_t need = (6 * int64_t(m_nArrayLength) + 4 * int64_t(kImageSize)) * 4;
    const int64_t available = vnk::AvailableMemoryBytes();
    bool made = false;
    if (m_nArrayLength >= 0 && (available < 0 || need <= available)) {
        try {
            for (auto& a : m_aArrays)
                a = std::make_unique<vnk::ZeroedFloats>(static_cast<size_t>(m_nArrayLength));
            for (auto& a : m_aImages) a = std::make_unique<vnk::ZeroedFloats>(kImageSize);
            made = true;
        } catch (const std::bad_alloc&) {
            made = false; // a mapping the system refused
        }
    }
    if (!made) {
        FreeArrays();
        m_nArrayLength = 0;
        return false;
    }
    float** arrays[6] = {&m_pfX, &m_pfY, &m_pfY2, &m_pfDataX, &m_pfDataY, &m_pfDataY2};
    for (int k = 0; k < 6; ++k) *arrays[k] = m_aArrays[k]->data();
    float** images[4] = {&m_pfImage, &m_pfDataImage, &m_pfImage2, &m_pfDataImage2};
    for (int k = 0; k < 4; ++k) *images[k] = m_aImages[k]->data();
    m_bAllocated = 1;
    return true;
}

void CRoDoc::FreeArrays()
{
    for (auto& a : m_aArrays) a.reset();
    for (auto& a : m_aImages) a.reset();
}

void CRoDoc::ResetCircuitCopy()
{
    m_nCircuitNodes = 2;
    m_nCircuitWires = 0;
    for (auto& e : m_anCircuitElements) std::fill_n(e, kCircuitElementWords, 0);
    // Element 1 is the left terminal, element 2 the right one: word 4 is x, word 5 is y, as
    // in the circuit editor's element record (bytes 16 and 20).
    m_anCircuitElements[1][4] = 300;
    m_anCircuitElements[1][5] = 5000;
    m_anCircuitElements[2][4] = 9600;
    m_anCircuitElements[2][5] = 5000;
    for (auto& w : m_anCircuitWireRecords) {
        std::fill_n(w, kCircuitWireWords, 0);
        w[0] = 2;
        w[1] = 1;
        w[2] = 0;
    }
}
