// The document's answers to the command-state queries: which menu items and toolbar buttons
// are enabled or checked, decided from the document, its technique and the run state.
// Headless: the router asks through CRoDoc::OnUpdateCommand with a plain CCmdUI.
#include "control/RunRequests.h"
#include "document/CRoDoc.h"
#include "document/CmdUI.h"
#include "document/CommandIds.h"
#include "document/ShellGlobals.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"
#include "technique/TechniqueId.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

bool In(int32_t t, std::initializer_list<int> list)
{
    return std::find(list.begin(), list.end(), t) != list.end();
}

// Conditions of the data-processing and analysis rules.
enum : unsigned {
    kR = 1,  // a run of this document
    kS = 2,  // the present data are a Fourier spectrum
    kT = 4,  // overlay, parallel or two-axis plot
    kP = 8,  // no point in m_nPoints
    kE = 16, // plotting of the present data is not allowed
    kV = 32, // the scan was reversed during the run
    kF = 64, // fewer than 16 data points (Fourier spectrum)
};

struct SDataRule {
    unsigned nID;
    unsigned nConditions;
    bool bAllBut; // the list names the techniques that keep it enabled
    std::initializer_list<int> techniques;
};

// clang-format off
const SDataRule kDataRules[] = {
    {ID_PEAK_DEFINITION, kR | kS | kT, false,
     {3, 4, 5, 12, 14, 15, 17, 21, 23, 24, 25, 28, 30, 32, 34, 36, 37, 40, 41, 42, 43}},
    {ID_SEMILOG_PLOT, kR | kS | kT | kP, true, {0, 1, 2, 6, 7, 8, 9, 10, 13, 22}},
    {ID_SPECIAL_PLOTS, kR | kS | kP, true, {1}},
    {ID_SMOOTH, kR | kS | kT, false, {12, 23, 34}},
    {ID_DERIVATIVES, kR | kS | kT | kP, false, {3, 12, 14, 23, 34}},
    {ID_INTEGRATION, kR | kS | kT | kP, false, {3, 12, 14, 17, 23, 28, 34, 40, 41, 42}},
    {ID_SEMIINTEG, kR | kS | kT | kP, false, {3, 12, 14, 17, 23, 28, 34, 40, 41, 42}},
    {ID_INTERPOLATION, kR | kS | kT | kP, false,
     {12, 14, 17, 23, 27, 28, 29, 31, 34, 40, 41, 42}},
    {ID_BASELINE_FITTING, kR | kS | kT | kE | kP, false,
     {3, 4, 11, 12, 14, 15, 17, 18, 19, 20, 21, 23, 24, 25, 28, 32, 33, 34, 36, 37, 40, 41, 42,
      43}},
    {ID_LINEAR_BASELINE, kR | kS | kT | kE | kP, false,
     {3, 12, 14, 15, 17, 21, 23, 24, 25, 28, 32, 34, 36, 43}},
    {ID_POINT_REMOVING, kR | kS | kT | kP, false, {4, 5, 23, 27, 34}},
    {ID_POINT_MODIFYING, kR | kS | kV | kT | kP, false, {27, 34}},
    {ID_BACKGROUND_SUBTRACTION, kR | kT | kP, false, {23, 24, 25, 34}},
    {ID_SIGNAL_AVERAGING, kR | kS | kT | kP, false, {23, 24, 25, 34}},
    {ID_MATH_OPERATION, kR | kT | kP, false, {}},
    {ID_FOURIER_SPECTRUM, kR | kS | kT | kF, false, {14, 17, 23, 27, 28, 29, 31, 34}},
};

const unsigned kBusyRule[] = {
    ID_FILE_CLOSE, ID_FILE_DELETE, ID_UPDATE_PROGRAM, ID_LIST_DATA_FILE, ID_CONVERT_TO_TEXT,
    ID_TEXT_FILE_FORMAT, ID_IMPORT_TEXT, ID_PRINT_MULTIPLE, ID_FILE_PRINT_PREVIEW, ID_APP_EXIT,
    ID_TECHNIQUE, ID_PARAMETERS, ID_HARDWARE_TEST, ID_RUN_STATUS, ID_REPETITIVE_RUNS,
    ID_MULTIPLEXER, ID_MACRO, ID_OPEN_CIRCUIT_POTENTIAL, ID_CELL, ID_STEP_FUNCTIONS,
    ID_PRECONDITIONING, ID_SECM_PROBE, ID_XY_PLOT, ID_PEAK_PARAMETER_PLOT, ID_GRAPH_OPTIONS,
    ID_COLOR, ID_FONT, ID_CALIBRATION_CURVE, ID_STANDARD_ADDITION, ID_DATA_FILE_REPORT,
    ID_TIME_DEPENDENCE, ID_EQUATIONS, ID_CLOCK, ID_WINDOW_NEW,
};
// clang-format on

// The commands that talk to the instrument: greyed while any document runs, so two
// conversations never share the one port (checked before the busy rule, which greys them
// only during this document's run). Run Experiment itself stays with the run it belongs
// to, where it ends the pre-run wait.
const unsigned kInstrumentTools[] = {
    ID_OPEN_CIRCUIT_POTENTIAL, ID_CELL,           ID_STEP_FUNCTIONS, ID_SECM_PROBE,
    ID_HARDWARE_TEST_PANEL,    ID_HARDWARE_TEST,  ID_MULTIPLEXER,    ID_MACRO,
    ID_REPETITIVE_RUNS,        ID_UPDATE_PROGRAM, ID_RUN_STATUS};
const unsigned kDataRule[] = {ID_FILE_SAVE_AS, ID_FILE_PRINT, ID_DATA_LISTING};
const unsigned kAlwaysEnabled[] = {ID_RDE, ID_OTHER_CONTROLS};

template <size_t N> bool Listed(const unsigned (&ids)[N], unsigned id)
{
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

} // namespace

bool CRoDoc::IsBusy() const { return m_bRunning || g_bRunning; }

bool CRoDoc::IsSpectrumData() const { return m_abProcessed[15] != 0; }

bool CRoDoc::CanReverseScan() const
{
    return IsBusy() && m_nTechnique == TECH_CV &&
           (m_bSimPending || static_cast<double>(m_fScanRate) <= 0.500001) && m_bSequential != 1;
}

bool CRoDoc::CanZeroCurrent() const
{
    // A sample interval that is not a number compares false.
    return m_nTechnique == TECH_IT && static_cast<double>(m_fSampleInterval) >= 0.0019999;
}

bool CRoDoc::AllowZeroCommands() const { return CanZeroCurrent(); }

void CRoDoc::ClearIrCompensation()
{
    m_bIrTestDone = 0;
    m_bIrCompNextRun = 0;
    m_nIrSetting1 = 0;
    m_nIrSetting2 = 0;
    m_fFloatReserved3 = 0;
    m_fFloatReserved4 = 0;
}

bool CRoDoc::OnUpdateCommand(CCmdUI& ui)
{
    const unsigned id = ui.m_nID;
    const int32_t t = m_nTechnique;
    const bool running = m_bRunning != 0;
    const bool noData = IsDataEmpty();
    const bool spectrum = IsSpectrumData();
    const bool multiPlot = m_nPlotType == 1 || m_nPlotType == 2 || m_nPlotType == 3;

    if (OnUpdateCircuitCommand(ui)) return true;
    if (Listed(kInstrumentTools, id)) return ui.Enable(!IsBusy()), true;
    if (Listed(kBusyRule, id)) return ui.Enable(!running), true;
    if (Listed(kDataRule, id)) return ui.Enable(!noData), true;
    if (Listed(kAlwaysEnabled, id)) return ui.Enable(true), true;
    // Run Experiment in the window whose run holds the port ends the wait under way, and has
    // nothing to do outside one; in any other window it would start a second conversation
    // on the port.
    if (id == ID_RUN_EXPERIMENT)
        return ui.Enable(running ? g_nSkippableWaits > 0 : !g_bRunning), true;
    // Stop acts on a run of this document or on a CV fit; with neither it has nothing to do.
    if (id == ID_STOP_RUN) return ui.Enable(running || g_nCvFitActive > 0), true;
    for (const SDataRule& r : kDataRules) {
        if (r.nID != id) continue;
        bool off = ((r.nConditions & kR) && running) || ((r.nConditions & kS) && spectrum) ||
                   ((r.nConditions & kT) && multiPlot) || ((r.nConditions & kP) && m_nPoints < 1) ||
                   ((r.nConditions & kE) && !m_bPlotEnabled) ||
                   ((r.nConditions & kV) && m_bScanReversed) ||
                   ((r.nConditions & kF) && m_nDataPoints < 16);
        const bool listed = In(t, r.techniques);
        off = off || (r.bAllBut ? !listed : listed);
        ui.Enable(!off);
        return true;
    }

    // Multi-channel switch
    if (id >= ID_CHANNEL_1 && id <= ID_CHANNEL_8)
        return UpdateChannelCommand(ui, int(id - ID_CHANNEL_1) + 1), true;
    if (id == ID_ALL_CHANNELS) return UpdateChannelCommand(ui, 0), true;

    // clang-format off
    switch (id) {
    case ID_PRESENT_DATA_PLOT:
        OnUpdatePresentDataPlot(ui);
        return true;
    case ID_DATA_INFO:
        ui.Enable(!noData && !running);
        return true;
    case ID_RETRIEVE:
        ui.Enable(g_bRetrieveEnabled != 0);
        return true;
    case ID_SYSTEM:
        ui.Enable(!(g_bRunning || running || g_bSpecialViewMode));
        return true;
    case ID_ZERO_CURRENT:
    case ID_ZERO_TIME:
        // Requests of a running i-t run.
        ui.Enable(running && CanZeroCurrent());
        return true;
    case ID_REVERSE_SCAN:
        if (t == TECH_IMP && m_bCircuitMode && g_nCvFitActive == 0) OnMechanism();
        ui.Enable(CanReverseScan());
        return true;
    case ID_PROBE_STATUS:
        // One panel serves the whole process: the button shows whether it is up.
        ui.Enable(true);
        ui.SetCheck(IsProbeStatusShown() ? 1 : 0);
        return true;
    case ID_MECHANISM:
        // The Digital Simulation dialog of CV, the circuit editor of A.C. impedance.
        ui.Enable(!running && (t == TECH_CV || t == TECH_IMP) && g_nCvFitActive <= 0);
        return true;
    case ID_CV_SIMULATE:
        // CV simulation, or the approach-curve theory of the probe approach and scan curves.
        // A running CV fit holds the CV simulation only.
        ui.Enable(!running && (((t == TECH_CV || t == TECH_LSV) && g_nCvFitActive <= 0) ||
                               t == TECH_PAC || t == TECH_PSC));
        return true;
    case ID_CV_FITTING:
        ui.Enable(CvFitEnabled());
        return true;
    case ID_SPECIAL_ANALYSIS:
        ui.Enable(!running && t == TECH_TAFEL && m_nPoints >= 3);
        return true;
    case ID_PAUSE_RESUME: {
        bool on;
        if (t == TECH_CV || t == TECH_LSV)
            on = m_bSimPending || static_cast<double>(m_fScanRate) <= 0.500001;
        else if (t == TECH_IT)
            on = static_cast<double>(m_fSampleIntervalParam) >= 0.00999999;
        else
            on = !In(t, {TECH_CA, TECH_CC, TECH_BE, TECH_IMP, TECH_CP, TECH_PSA, TECH_IMPT,
                         TECH_DPA, TECH_TPA, TECH_DDPA, TECH_CPCR, TECH_SECM, TECH_PAC, TECH_IMPE,
                         TECH_QCM, TECH_ISTEP, TECH_IPAD, TECH_ECN, TECH_LVDT, TECH_FTACV,
                         TECH_ZCCC, TECH_ICHRG});
        // A request of the running experiment: idle, there is nothing to pause.
        on = on && running;
        ui.Enable(on);
        if (on) ui.SetCheck(g_bPauseRequest ? 1 : 0);
        return true;
    }
    case ID_IR_COMPENSATION:
        // Its test talks to the instrument: never while any document runs.
        if (IsBusy() || m_nSensitivityIndex > 23) return ui.Enable(false), true;
        if (In(t, {TECH_BE, TECH_IMP, TECH_CP, TECH_PSA, TECH_CPCR, TECH_OCPT, TECH_QCM, TECH_ISTEP,
                   TECH_SONIC, TECH_ICHRG}) || (t == TECH_TAFEL && m_bAutoSens)) {
            ui.Enable(false);
            ClearIrCompensation();
            return true;
        }
        ui.Enable(true);
        return true;
    case ID_FILTER_SETTING:
        if (running || In(t, {TECH_TAFEL, TECH_BE, TECH_IMP, TECH_IMPT, TECH_IMPE,
                              TECH_QCM})) return ui.Enable(false), true;
        if ((t == TECH_CV || t == TECH_LSV) && static_cast<double>(m_fScanRate) <= 0.01 && m_bAutoSens)
            return ui.Enable(false), true;
        ui.Enable(true);
        return true;
    case ID_STRIPPING_MODE:
        ui.Enable(!running && !m_bPolarographic && In(t, {TECH_CV, TECH_LSV, TECH_SCV, TECH_DPV,
                                                          TECH_NPV, TECH_SWV, TECH_ACV, TECH_SHACV,
                                                          TECH_PSA, TECH_DNPV}));
        return true;
    case ID_NEW_OVERLAY:
        ui.Enable(!(t == TECH_SPC || running || m_nPlotType == 3));
        return true;
    case ID_ADD_OVERLAY:
        ui.Enable(!(t == TECH_SECM || t == TECH_SPC || running || m_nPlotType != 1));
        return true;
    case ID_NEW_PARALLEL:
        ui.Enable(!(t == TECH_SECM || t == TECH_SPC || running || m_nPlotType == 3));
        return true;
    case ID_ADD_PARALLEL:
        ui.Enable(!(running || m_nPlotType != 2));
        return true;
    case ID_REPLOT_OVERLAY:
    case ID_MANAGE_OVERLAY:
        ui.Enable(!noData && !m_astrOverlayFiles.empty());
        return true;
    case ID_REPLOT_PARALLEL:
    case ID_MANAGE_PARALLEL:
        ui.Enable(!noData && !m_astrParallelFiles.empty());
        return true;
    case ID_ZOOM_IN: {
        const bool off = running || m_nPlotType == 2 || m_nPlotType == 3 || !m_bPlotEnabled ||
                         (t == TECH_SECM && m_nPlotStyle > 0) || (t == TECH_SPC && m_nPlotStyle > 0) ||
                         (m_nDataPoints <= 2 && m_nDataPoints2 < 1 && m_nDataPoints3 < 1);
        if (off) m_bZoomMode = 0;
        ui.Enable(!off);
        ui.SetCheck(m_bZoomMode ? 1 : 0);
        return true;
    }
    case ID_MANUAL_RESULTS: {
        const bool off =
            running || spectrum || m_bScanReversed || !m_bPlotEnabled || multiPlot ||
            In(t, {TECH_BE, TECH_IMPT, TECH_SECM, TECH_PAC, TECH_PSC, TECH_OCPT, TECH_IMPE,
                   TECH_QCM, TECH_SPC, TECH_SONIC, TECH_ECN, TECH_LVDT, TECH_FTACV, TECH_ZCCC}) ||
            (t == TECH_IMP && m_nPlotMode != 0) || (In(t, {TECH_CP, TECH_PSA, TECH_CPCR, TECH_ISTEP,
                                                           TECH_ICHRG}) && m_nPlotMode != 2);
        if (off) m_bManualResultsMode = 0;
        ui.Enable(!off);
        ui.SetCheck(m_bManualResultsMode ? 1 : 0);
        if (!off && m_nPoints < 2) ui.Enable(false);
        return true;
    }
    default:
        return false;
    }
    // clang-format on
}
