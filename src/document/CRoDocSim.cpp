// The CV simulation commands: CV Simulate parses and prepares the document's set-up and asks
// the next paint to simulate; the paint runs the simulator drawing live and makes its curve
// the present data "Sim Unsaved". The mechanism editor opens at the paint that finds its
// request.
#include "document/CRoDoc.h"
#include "document/CommandIds.h"
#include "document/FrameServices.h"
#include "document/SweepIntervalNotice.h"

#include "control/RunRequests.h"
#include "document/ShellGlobals.h"
#include "document/SimDialogs.h"
#include "platform/Prompt.h"
#include "platform/Ticks.h"
#include "platform/ZeroedFloats.h"
#include "run/LiveDisplay.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"
#include "sim/CCvSimDisplay.h"
#include "sim/CCvSimulator.h"
#include "sim/CSimMechanism.h"
#include "technique/TechniqueId.h"
#include "view/ViewGlobals.h"

#include <algorithm>
#include <cstring>
#include <ctime>

void ClearRunRequests();

using namespace vnk::sim;

SimSetup CRoDoc::SimSetupFromDocument() const
{
    SimSetup s;
    s.strMechanism = m_strMechanism;
    s.nSpecies = m_nSpecies;
    s.nReactions = m_nReactions;
    std::memcpy(s.szSpecies, m_szSpecies, sizeof m_szSpecies);
    std::memcpy(s.acReactions, m_abReactions, sizeof m_abReactions);
    for (int L = 0; L < kLineCells; ++L) {
        s.afKoKf[L] = m_afReactionK1[L];
        s.afEoKb[L] = m_afReactionK2[L];
        s.afAlpha[L] = m_afReactionAlpha[L];
    }
    for (int i = 0; i < kSpeciesCells; ++i) {
        s.afConc[i] = m_afSpeciesConc[i];
        s.afDiffusion[i] = m_afSpeciesDiff[i];
        s.afEquilibriumConc[i] = m_afEquilibriumConc[i];
    }
    s.fInitE = m_fInitE;
    s.fFinalE = m_fFinalE;
    s.fHighE = m_fHighE;
    s.fLowE = m_fLowE;
    s.fInitPolarity = m_fInitPN;
    s.fScanRate = m_fScanRate;
    s.fSegments = m_fSweepSegments;
    s.fSampleInterval = m_fSampleInterval2;
    s.fQuietTime = m_fQuietTime;
    s.fSensitivity = m_fSensitivity;
    s.nSensIndex = m_nSensitivityIndex;
    s.fTemperature = m_fSimTemperature;
    s.fArea = m_fSimArea;
    s.fResistance = m_fSimResistance;
    s.fCapacitance = m_fSimCapacitance;
    s.nPreset = m_nMechanismPreset;
    s.nSystem = m_nSimSystem;
    s.bDimensionless = m_bSimDimensionless;
    s.bStartAtEquilibrium = m_bSimEquilibrium;
    s.bShowProfile = m_bSimShowProfile;
    s.fConcRange = m_fSimConcRange;
    s.fDistRange = m_fSimDistRange;
    s.nDelayLoop = static_cast<int32_t>(std::clamp(double(m_fSimDelayLoop), 0.0, 2e9));
    return s;
}

void CRoDoc::OnCvSimulate()
{
    if (m_bRunning || g_bSpecialViewMode) return;
    if (m_nTechnique == TECH_PAC || m_nTechnique == TECH_PSC) return SimulateApproach();
    if (m_nTechnique != TECH_CV && m_nTechnique != TECH_LSV) return;
    m_dFitError = 1e40;
    m_bHasFitCurve = 0;
    CSimMechanism parser;
    parser.m_setup = SimSetupFromDocument();
    parser.m_strWork = m_strMechanism;
    if (!parser.ParseMechanism() || !parser.CheckKinetics()) return;
    if (parser.PrepareMechanism()) {
        for (int i = 1; i <= 9; ++i) m_afEquilibriumConc[i] = parser.m_setup.afEquilibriumConc[i];
        for (int L = 1; L <= 13; ++L) m_afReactionK2[L] = parser.m_setup.afEoKb[L];
    } else {
        for (int i = 1; i <= 9; ++i) m_afEquilibriumConc[i] = m_afSpeciesConc[i];
        return;
    }
    // The parsed tables go with the request: the simulator decodes the compact lines.
    m_nSpecies = parser.m_setup.nSpecies;
    m_nReactions = parser.m_setup.nReactions;
    std::memcpy(m_szSpecies, parser.m_setup.szSpecies, sizeof m_szSpecies);
    std::memcpy(m_abReactions, parser.m_setup.acReactions, sizeof m_abReactions);
    m_bSimPending = 1;
    LeaveZoom();
    m_bSimStarted = 0;
    vnk::PumpMessages();
    UpdateAllViews();
}

void CRoDoc::RunCvSimulation(vnk::DrawSurface* pDC)
{
    CCvSimulator sim(g_nDataLength);
    ClearRunRequests();
    m_anDataInfo[59] = 0;
    m_bRunning = 1;
    g_bRunning = 1;
    sim.TakeSetup(SimSetupFromDocument(), m_nTechnique);
    sim.m_bCathodicPositive = g_bCathodicPositive;
    CvSimDisplaySettings look = CvSimDisplaySettings::FromSettings();
    look.bReverseX = m_bReverseX;
    look.bReverseY = m_bReverseY;
    look.bShowProfile = m_bSimShowProfile;
    look.fConcRange = m_fSimConcRange;
    look.fDistRange = m_fSimDistRange;
    CCvSimDisplay display(sim, pDC, look);
    int ok = 0;
    if (sim.CheckLimits() == 0) {
        display.Begin();
        ok = sim.Run(&display);
        display.End();
    } else {
        ok = sim.Run(nullptr); // its message; nothing is drawn
    }
    ClearRunRequests();
    m_bSimPending = 0;
    m_bSimStarted = 0;
    m_bRunning = 0;
    g_bRunning = 0;
    m_anDataInfo[59] = sim.m_bReversed;
    if (!ok) {
        m_nPlotType = 0;
        return;
    }
    FinishCvSimulation(sim);
}

void CRoDoc::FinishCvSimulation(const CCvSimulator& sim)
{
    const std::time_t now = std::time(nullptr);
    const std::tm* t = std::localtime(&now);
    if (t) {
        const int32_t stamp[6] = {t->tm_year + 1900, t->tm_mon + 1, t->tm_mday,
                                  t->tm_hour,        t->tm_min,     t->tm_sec};
        std::memcpy(m_anDateTime, stamp, sizeof stamp);
    }
    m_fSampleInterval = sim.m_fStep;
    m_fSegments = sim.m_fSegmentsDone;
    m_fElectrodeArea = m_fSimArea; // the area the currents were worked with
    m_nPoints = sim.m_nPoints;
    // A simulated voltammogram is shown whole: every segment it computed.
    if (m_nTechnique == TECH_CV || m_nTechnique == TECH_SCV) {
        m_nPointEditMode = 1;
        m_nSegmentFrom = 1;
        m_nSegmentTo = static_cast<int32_t>(m_fSegments);
    }
    // The points, then zeros to the end of the data as a fresh data set has.
    const int n = std::min(g_nDataLength, m_nArrayLength);
    if (m_pfX && m_pfY && n > 0) {
        const int copied = std::min(n, static_cast<int>(sim.m_pfE.size()));
        std::copy_n(sim.m_pfE.begin(), copied, m_pfX);
        std::copy_n(sim.m_pfI.begin(), copied, m_pfY);
        vnk::ZeroFloatsKeepingZeroPages(m_pfX + copied, size_t(n - copied));
        vnk::ZeroFloatsKeepingZeroPages(m_pfY + copied, size_t(n - copied));
    }
    // The first point lies a step from Init E: the saved file rebuilds its potentials so.
    KeepFirstPointOffset(m_nPoints > 0 && !sim.m_pfE.empty() ? sim.m_pfE[0] : m_fInitE);
    FinishComputedCurve(false);
    // The simulated curve is one current: the window's second electrode measured none of it,
    // so the data name no second potential, sensitivity or current.
    m_bDataE2On = m_bDataI2On = m_bDataSecondChannel = 0;
    m_bDataE2Scan = m_bDataE2DiffScan = 0;
    PreparePlotData();
    const std::string interval = SimulationIntervalNotice(m_fSampleInterval2, sim.m_fStep);
    if (!interval.empty())
        vnk::Prompt::Notice(interval, vnk::MB_ICONINFORMATION, "Sample Interval");
}

// The common end of every computed curve: a simulation or a fit result, titled "Sim Unsaved".
void CRoDoc::FinishComputedCurve(bool fitResult)
{
    m_anDataInfo[2] = 0;
    m_anDataInfo[3] = 0;
    m_anDataInfo[4] = fitResult ? 0 : 1;
    m_anDataInfo[5] = fitResult ? 1 : 0;
    for (int k = 8; k <= 25; ++k) m_anDataInfo[k] = 0;
    // A simulated curve is no series joined from files, whatever the window showed before.
    if (!fitResult) LeaveJoinedSeries();
    m_nFirstPoint = 0;
    m_nLastPoint = m_nPoints;
    m_bPlotEnabled = 0;
    m_bZoomMode = 0;
    m_bDataClipped = 0;
    CopySetupToData();
    m_strDataTitle = "Sim Unsaved";
    m_bTitleChanged = 1;
    m_bDataSaved = 0;
    m_nPlotType = 0;
    PreparePlotData();
    vnk::Prompt::Beep();
}

namespace {

CSimDialogs*& InstalledSimDialogs()
{
    static CSimDialogs fallback;
    static CSimDialogs* current = &fallback;
    return current;
}

} // namespace

CSimDialogs& CSimDialogs::Get() { return *InstalledSimDialogs(); }

CSimDialogs* CSimDialogs::Install(CSimDialogs* dialogs)
{
    static CSimDialogs fallback;
    CSimDialogs* old = InstalledSimDialogs();
    InstalledSimDialogs() = dialogs ? dialogs : &fallback;
    return old;
}

void CRoDoc::TakeSimSetup(const SimSetup& s)
{
    m_bSimShowProfile = s.bShowProfile;
    m_fSimConcRange = s.fConcRange;
    m_fSimDistRange = s.fDistRange;
    m_fSimDelayLoop = float(s.nDelayLoop);
    m_bSimEquilibrium = s.bStartAtEquilibrium;
    m_bSimDimensionless = s.bDimensionless;
    m_nMechanismPreset = s.nPreset;
    m_nSimSystem = s.nSystem;
    m_fInitE = s.fInitE;
    m_fHighE = s.fHighE;
    m_fLowE = s.fLowE;
    m_fInitPN = s.fInitPolarity;
    m_fScanRate = s.fScanRate;
    m_fSweepSegments = s.fSegments;
    m_fSegments = s.fSegments;
    m_fSampleInterval2 = s.fSampleInterval;
    m_fSimTemperature = s.fTemperature;
    m_fElectrodeArea = m_fSimArea = s.fArea;
    m_fSimResistance = s.fResistance;
    m_fSimCapacitance = s.fCapacitance;
    for (int L = 1; L < kLineCells; ++L) {
        m_afReactionK1[L] = s.afKoKf[L];
        m_afReactionK2[L] = s.afEoKb[L];
        m_afReactionAlpha[L] = s.afAlpha[L];
    }
    for (int i = 1; i < kSpeciesCells; ++i) {
        m_afSpeciesConc[i] = s.afConc[i];
        m_afSpeciesDiff[i] = s.afDiffusion[i];
    }
    m_strMechanism = s.strMechanism;
}

void CRoDoc::TakeTypedElectrodeArea(float before)
{
    if (m_fElectrodeArea != before) m_fSimArea = m_fElectrodeArea;
}

void CRoDoc::EditMechanism(vnk::DrawSurface* /*pDC*/)
{
    if (m_nTechnique != TECH_CV && m_nTechnique != TECH_LSV) return;
    SimSetup setup = SimSetupFromDocument();
    if (CSimDialogs::Get().RunDigitalSim(setup) != 1) return;
    TakeSimSetup(setup);
    // The settings keep the set-up, as every option dialog's OK keeps its own: a document
    // made later (each file File > Open brings gets one) starts from it, not from an older one.
    struct KeepInSettings {
        CRoDoc& doc;
        ~KeepInSettings() { doc.WriteConfig(false); }
    } keep{*this};
    CSimMechanism parser;
    parser.m_setup = setup;
    parser.m_strWork = m_strMechanism;
    if (!parser.ParseMechanism()) return;
    parser.BuildReactionRows();
    parser.ComputeEquilibrium();
    if (!parser.CheckKinetics() || !parser.PrepareMechanism()) return;
    m_nSpecies = parser.m_setup.nSpecies;
    m_nReactions = parser.m_setup.nReactions;
    std::memcpy(m_szSpecies, parser.m_setup.szSpecies, sizeof m_szSpecies);
    std::memcpy(m_abReactions, parser.m_setup.acReactions, sizeof m_abReactions);
}

// Mechanism: the Digital Simulation dialog of a CV document, the way into the circuit editor
// of an impedance document.
void CRoDoc::OnMechanism()
{
    if (m_nTechnique == TECH_IMP) {
        // The idle update asks again while the editor is up: nothing more to switch then.
        if (m_bCircuitMode && g_bCircuitView && g_bSpecialViewMode) return;
        m_bCircuitMode = g_bCircuitView = g_bSpecialViewMode = 1;
        m_bShowVtkZplot = 0;
        if (m_bVtkZplotSource) {
            vtk_deleteSource_Zplot();
            m_bVtkZplotSource = 0;
        }
        // The window is about to show this document's circuit, whichever window painted last.
        CFrameServices::Get().SetDisplayMode(m_nTechnique);
        CFrameServices::Get().SendToMainWindow(ID_ENTER_SPECIAL_VIEW);
        CFrameServices::Get().UpdateAllViews(*this);
        return;
    }
    if (m_nTechnique != TECH_CV) return;
    g_bShowMechanism = 1;
    UpdateAllViews();
}
