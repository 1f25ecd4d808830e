// The document's command handlers by command id: the router hands a command to the active
// document first, and the document runs its handler when it has one.
#include "document/CRoDoc.h"
#include "document/CommandIds.h"
#include "document/FrameServices.h"
#include "document/ShellGlobals.h"
#include "settings/ProcessGlobals.h"

#include <iterator>

namespace {

struct SCommand {
    unsigned nID;
    void (CRoDoc::*pHandler)();
};

const SCommand kCommands[] = {
    {ID_FILE_SAVE, &CRoDoc::OnSave},
    {ID_FILE_SAVE_AS, &CRoDoc::OnSave},
    {ID_TECHNIQUE, &CRoDoc::OnTechnique},
    {ID_PARAMETERS, &CRoDoc::OnParameters},
    {ID_SYSTEM, &CRoDoc::OnSystem},
    {ID_HARDWARE_TEST, &CRoDoc::OnHardwareTest},
    {ID_RUN_EXPERIMENT, &CRoDoc::OnRunExperiment},
    {ID_PAUSE_RESUME, &CRoDoc::OnPauseResume},
    {ID_STOP_RUN, &CRoDoc::OnStopRun},
    {ID_REVERSE_SCAN, &CRoDoc::OnReverseScan},
    {ID_ZERO_CURRENT, &CRoDoc::OnZeroCurrent},
    {ID_ZERO_TIME, &CRoDoc::OnZeroTime},
    {ID_RUN_STATUS, &CRoDoc::OnRunStatus},
    {ID_STEP_FUNCTIONS, &CRoDoc::OnStepFunctions},
    {ID_STRIPPING_MODE, &CRoDoc::OnStrippingMode},
    {ID_OPEN_CIRCUIT_POTENTIAL, &CRoDoc::OnOpenCircuitPotential},
    {ID_IR_COMPENSATION, &CRoDoc::OnIrCompensation},
    {ID_FILTER_SETTING, &CRoDoc::OnFilterSetting},
    {ID_CELL, &CRoDoc::OnCell},
    {ID_PRECONDITIONING, &CRoDoc::OnPreconditioning},
    {ID_RDE, &CRoDoc::OnRotatingDiskElectrode},
    {ID_OTHER_CONTROLS, &CRoDoc::OnOtherControls},
    {ID_PRESENT_DATA_PLOT, &CRoDoc::OnPresentDataPlot},
    // Graphics: overlay and parallel plots of data files, zoom
    {ID_NEW_OVERLAY, &CRoDoc::OnOverlayPlots},
    {ID_ADD_OVERLAY, &CRoDoc::OnAddDataToOverlay},
    {ID_REPLOT_OVERLAY, &CRoDoc::OnReplotOverlay},
    {ID_MANAGE_OVERLAY, &CRoDoc::OnManageOverlay},
    {ID_NEW_PARALLEL, &CRoDoc::OnParallelPlots},
    {ID_ADD_PARALLEL, &CRoDoc::OnAddDataToParallel},
    {ID_REPLOT_PARALLEL, &CRoDoc::OnReplotParallel},
    {ID_MANAGE_PARALLEL, &CRoDoc::OnManageParallel},
    {ID_ZOOM_IN, &CRoDoc::OnZoomIn},
    {ID_RETRIEVE, &CRoDoc::OnRetrieve},
    {ID_EQUATIONS, &CRoDoc::OnEquations},
    {ID_CLOCK, &CRoDoc::OnClock},
    {ID_PROBE_STATUS, &CRoDoc::OnProbeStatus},
    {ID_MECHANISM, &CRoDoc::OnMechanism},
    {ID_CV_SIMULATE, &CRoDoc::OnCvSimulate},
    {ID_CV_FITTING, &CRoDoc::OnCvFitting},
    {ID_VIEW_TOOLBAR, &CRoDoc::OnViewToolbar},
    {ID_VIEW_STATUS_BAR, &CRoDoc::OnViewStatusBar},
    // DataProc
    {ID_SMOOTH, &CRoDoc::OnSmooth},
    {ID_DERIVATIVES, &CRoDoc::OnDerivatives},
    {ID_INTEGRATION, &CRoDoc::OnIntegration},
    {ID_SEMIINTEG, &CRoDoc::OnSemiintegAndSemideriv},
    {ID_INTERPOLATION, &CRoDoc::OnInterpolation},
    {ID_BASELINE_FITTING, &CRoDoc::OnBaselineFitting},
    {ID_LINEAR_BASELINE, &CRoDoc::OnLinearBaselineCorrection},
    {ID_POINT_REMOVING, &CRoDoc::OnDataPointRemoving},
    {ID_POINT_MODIFYING, &CRoDoc::OnDataPointModifying},
    {ID_BACKGROUND_SUBTRACTION, &CRoDoc::OnBackgroundSubtraction},
    {ID_SIGNAL_AVERAGING, &CRoDoc::OnSignalAveraging},
    {ID_MATH_OPERATION, &CRoDoc::OnMathematicalOperation},
    {ID_FOURIER_SPECTRUM, &CRoDoc::OnFourierSpectrum},
    // Analysis
    {ID_CALIBRATION_CURVE, &CRoDoc::OnCalibrationCurve},
    {ID_STANDARD_ADDITION, &CRoDoc::OnStandardAddition},
    {ID_XY_PLOT, &CRoDoc::OnXYPlot},
    {ID_DATA_FILE_REPORT, &CRoDoc::OnDataFileReport},
    {ID_TIME_DEPENDENCE, &CRoDoc::OnTimeDependence},
    {ID_SPECIAL_ANALYSIS, &CRoDoc::OnSpecialAnalysis},
    {ID_PEAK_PARAMETER_PLOT, &CRoDoc::OnPeakParameterPlot},
    {ID_SEMILOG_PLOT, &CRoDoc::OnSemilogPlot},
    {ID_SPECIAL_PLOTS, &CRoDoc::OnSpecialPlots},
    // Text listing, import and the multi-file commands (Save As writes the text forms too)
    {ID_DATA_LISTING, &CRoDoc::OnDataListing},
    {ID_DATA_INFO, &CRoDoc::OnDataInformation},
    {ID_LIST_DATA_FILE, &CRoDoc::OnListDataFile},
    {ID_TEXT_FILE_FORMAT, &CRoDoc::OnTextFileFormat},
    {ID_IMPORT_TEXT, &CRoDoc::OnImportTextFile},
    {ID_FILE_DELETE, &CRoDoc::OnDelete},
    {ID_CONVERT_TO_TEXT, &CRoDoc::OnConvertToText},
    {ID_PRINT_MULTIPLE, &CRoDoc::OnPrintMultipleFiles},
    // Series
    {ID_REPETITIVE_RUNS, &CRoDoc::OnRepetitiveRuns},
    {ID_MULTIPLEXER, &CRoDoc::OnMultiplexer},
    {ID_MACRO, &CRoDoc::OnMacroCommand},
    // Multi-channel switch
    {ID_CHANNEL_1, &CRoDoc::OnChannel1},
    {ID_CHANNEL_1 + 1, &CRoDoc::OnChannel2},
    {ID_CHANNEL_1 + 2, &CRoDoc::OnChannel3},
    {ID_CHANNEL_1 + 3, &CRoDoc::OnChannel4},
    {ID_CHANNEL_1 + 4, &CRoDoc::OnChannel5},
    {ID_CHANNEL_1 + 5, &CRoDoc::OnChannel6},
    {ID_CHANNEL_1 + 6, &CRoDoc::OnChannel7},
    {ID_CHANNEL_8, &CRoDoc::OnChannel8},
    {ID_ALL_CHANNELS, &CRoDoc::OnAllChannels},
    // Graphics: the mouse on the plot
    {ID_MANUAL_RESULTS, &CRoDoc::OnManualResults},
    {ID_PEAK_DEFINITION, &CRoDoc::OnPeakDefinition},
    {ID_COLOR, &CRoDoc::OnColorAndLegend},
    {ID_GRAPH_OPTIONS, &CRoDoc::OnGraphOptions},
    {ID_FONT, &CRoDoc::OnFont},
};

const SCommand* Find(unsigned nID)
{
    for (const SCommand& c : kCommands)
        if (c.nID == nID) return &c;
    return nullptr;
}

} // namespace

bool CRoDoc::HasCommand(unsigned nID) const
{
    return Find(nID) != nullptr || HasCircuitCommand(nID);
}

bool CRoDoc::OnCommand(unsigned nID)
{
    const SCommand* c = Find(nID);
    if (!c) return OnCircuitCommand(nID);
    (this->*(c->pHandler))();
    return true;
}

void CRoDoc::OnViewToolbar()
{
    if (!m_bRunning && !g_bSpecialViewMode) m_bToolbarShown = !m_bToolbarShown;
}

void CRoDoc::OnViewStatusBar()
{
    if (!m_bRunning && !g_bSpecialViewMode) m_bStatusBarShown = !m_bStatusBarShown;
}

// Present Data Plot: back to the present data (ending the overlay, parallel and edit modes),
// prepared and drawn; "No data available." when the plot range holds no point.
void CRoDoc::OnPresentDataPlot()
{
    if (m_bRunning || g_bSpecialViewMode) return;
    ResetResultFlags();
    PreparePlotData();
    if (m_nDataLastPoint - m_nDataFirstPoint < 1) {
        ShowError(ERR_NO_DATA);
        return;
    }
    CFrameServices::Get().UpdateAllViews(*this);
}
