// Run Experiment and its preparation, and the run-control commands. Run Experiment only
// marks a run as pending and asks the views to repaint; the view's paint then calls
// DoRunExperiment, which prepares the instrument, builds the run engine, runs it and makes
// its points the present data. While a run goes on the commands only set requests that the
// running loop polls.
#include "control/RunRequests.h"
#include "document/CRoDoc.h"
#include "document/CTechniqueInfo.h"
#include "document/CommandIds.h"
#include "document/DocRunCopy.h"
#include "document/FrameServices.h"
#include "document/OverflowWarning.h"
#include "document/ShellGlobals.h"
#include "document/SweepIntervalNotice.h"
#include "link/CInstrumentCommand.h"
#include "platform/Prompt.h"
#include "platform/Ticks.h"
#include "platform/ZeroedFloats.h"
#include "run/CFilterSelector.h"
#include "run/CRunEngine.h"
#include "run/LiveDisplay.h"
#include "run/RunErrors.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"
#include "technique/SegmentCount.h"
#include "technique/TechniqueId.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The titles of a run's data and of a window without data.
const char* const kRunTitle = "Run Unsaved";
const char* const kEmptyTitle = "Empty";

CRoDoc::RunProcedure& RunProcedureSlot()
{
    static CRoDoc::RunProcedure procedure;
    return procedure;
}

} // namespace

// The six run-control requests and the reverse permission, cleared before and after a run.
void ClearRunRequests()
{
    g_bSkipWaitRequest = 0;
    g_bReverseAllowed = 0;
    g_bStopRequest = 0;
    g_bPauseRequest = 0;
    g_bReverseRequest = 0;
    g_bZeroCurrentRequest = 0;
    g_bZeroTimeRequest = 0;
}

namespace {

// Halves away from zero, to 1 mV.
float RoundToMillivolt(float x)
{
    const double q = static_cast<double>(x) / 0.001;
    const double r = x >= 0 ? std::floor(q + 0.5) : std::ceil(q - 0.5);
    return static_cast<float>(r * 0.001);
}

float LimitCurrent(float a) { return std::max(-0.25f, std::min(0.25f, a)); }

} // namespace

CRoDoc::RunProcedure CRoDoc::SetRunProcedure(RunProcedure procedure)
{
    RunProcedure old = RunProcedureSlot();
    RunProcedureSlot() = std::move(procedure);
    return old;
}

int CRoDoc::RunEngine(CRunEngine& engine, vnk::DrawSurface* pDC)
{
    const RunProcedure& procedure = RunProcedureSlot();
    if (procedure) return procedure(engine, pDC);
    return engine.Run(pDC);
}

void CRoDoc::OnRunExperiment()
{
    // Another window's run or simulation holds the program (and the port): nothing starts,
    // and a macro, series or multiplexer set whose run this was learns why it ends.
    if (!m_bRunning && g_bRunning) {
        vnk::Prompt::BeepAndShow("Another window's run or simulation is using the instrument.",
                                 vnk::MB_OK | vnk::MB_ICONEXCLAMATION, "Run Experiment");
        return;
    }
    if (!m_bRunning && !CRunEngine::HasRunProcedure(m_nTechnique, m_nImpMode, m_nProbeMode)) {
        // Refused before anything goes out and before the present data change.
        CTechniqueInfo info;
        info.m_nTechnique = m_nTechnique;
        info.m_bPolarographic = m_bPolarographic;
        info.LookupById();
        const std::string name = info.m_strName.empty() ? "this technique" : info.m_strName;
        vnk::Prompt::BeepAndShow("Running " + name +
                                     " is not available in this version of the program.\n\n"
                                     "The present data are kept.",
                                 vnk::MB_OK | vnk::MB_ICONEXCLAMATION, "Run Experiment");
        return;
    }
    m_astrOverlayFiles.clear();
    m_astrParallelFiles.clear();
    if (m_nTechnique == TECH_CP && m_bInternalDummyCell) {
        ShowError(ERR_CP_INTERNAL_DUMMY);
        return;
    }
    if (m_bRunning) {
        // A second Run during a run ends the pre-run wait; it never starts another run.
        g_bSkipWaitRequest = 1;
        g_bReverseAllowed = 0;
        return;
    }
    if (g_bSpecialViewMode) return;
    vnk::PumpMessages();
    if (!m_bRunOverSeriesData && !MayDropPresentData(EPresentDataLoss::Override)) return;
    m_bRunning = 1;
    g_bRunning = 1;
    m_bRunStarted = 0;
    LeaveZoom();
    m_astrOverlayFiles.clear();
    m_astrParallelFiles.clear();
    CFrameServices& frame = CFrameServices::Get();
    frame.RestoreMainWindow();
    frame.DisableToolbarButton(ID_SYSTEM);
    frame.UpdateAllViews(*this);
}

void CRoDoc::ApplyRunIncrements()
{
    m_fInitE += m_fInitEIncr;
    m_fProbeE += m_fInitEIncr;
    m_fFinalE += m_fFinalEIncr;
    m_fHighE += m_fHighEIncr;
    m_fLowE += m_fLowEIncr;
    m_fSecondE += m_afStepEIncr[0];
    m_afStepE[1] += m_afStepEIncr[0];
    // Step potentials 3 to 8 walk by their own increments.
    for (int i = 2; i < 8; ++i) m_afStepE[i] += m_afStepEIncr[i - 1];
}

bool CRoDoc::ApplyOpenCircuitPotential()
{
    if (!(m_bOcpAsInitE || m_bOcpPlusOffsetAsInitE || m_bOcpPlusOffsetAsFinalE || m_bOcpAsHighE ||
          m_bOcpAsLowE || m_bOcpAsFinalE))
        return true;
    float v = 0;
    {
        CRunEngine ocp;
        ocp.m_nModel = m_nModel;
        ocp.m_nLineFrequency = g_nLineFrequency;
        ocp.m_bOcpAsCenter = m_bOcpAsCenter;
        if (!m_bOcpAsCenter) {
            v = ocp.MeasureOpenCircuitPotential();
            // A potential the instrument never gave is not 0 V: the potentials stay as they
            // were and the run is refused (a Stop meanwhile refuses it without a word).
            if (!ocp.m_bLinkOk) {
                if (ocp.m_bCalibrationUnread) ShowRunErrorText(kCalibrationUnreadText);
                else if (!g_bStopRequest) ShowError(ERR_LINK_FAILED);
                return false;
            }
        }
    }
    if (m_bOcpAsInitE || m_bOcpPlusOffsetAsInitE || m_bOcpPlusOffsetAsFinalE) {
        m_fInitE = v;
        if (m_bOcpPlusOffsetAsFinalE) m_fFinalE = m_fInitE + m_fOcpFinalOffset;
        if (m_bOcpPlusOffsetAsInitE) m_fInitE += m_fOcpInitOffset;
        m_fInitE = RoundToMillivolt(m_fInitE);
    }
    if (m_bOcpAsHighE) m_fHighE = RoundToMillivolt(v);
    if (m_bOcpAsLowE) m_fLowE = RoundToMillivolt(v);
    if (m_bOcpAsFinalE) m_fFinalE = RoundToMillivolt(v);
    return true;
}

void CRoDoc::CheckAccessory(CInstrumentCommand& command)
{
    const int t = m_nTechnique;
    if (t == TECH_SMPL || t == TECH_LVDT || t == TECH_ZCCC) return;
    const int limit = t == TECH_CC ? 15 : 11;
    switch (command.QueryAccessory()) {
    case 1:
    case 2:
        if (m_nSensitivityIndex > limit) vnk::Prompt::Beep();
        break;
    case 3:
        if (m_nSensitivityIndex > 7) m_nAccessoryCode = 1;
        break;
    case 4:
        if (m_nSensitivityIndex > 6) m_nAccessoryCode = 2;
        if (t == TECH_IMP) m_nAccessoryCode = 22;
        break;
    case 5:
        m_nAccessoryCode = 3;
        if (t == TECH_CC && m_nSensitivityIndex > 11) {
            vnk::Prompt::BeepAndShow("True integrator can not be used when Amp Booster is "
                                     "connected.\nSensitivity scale is change to 1e-5A/V.",
                                     vnk::MB_OK | vnk::MB_ICONINFORMATION, "Warning");
            m_nSensitivityIndex = 4;
            m_fSensitivity = 1e-5f;
        }
        break;
    case 6:
        m_nAccessoryCode = 4;
        if (m_nSensitivityIndex < 2)
            vnk::Prompt::BeepAndShow("L/L Interfac Adapter exists. Lowest sensitivity is 1e-3 "
                                     "A/V.\nSensitivity scale will be altered automatically.",
                                     vnk::MB_OK | vnk::MB_ICONINFORMATION, "Warning");
        break;
    case 12: m_nAccessoryCode = 10; break;
    default: break;
    }
    if ((t == TECH_CP || t == TECH_ISTEP || t == TECH_CPCR || t == TECH_PSA) &&
        (std::fabs(m_fCurrent) > 0.25f || std::fabs(m_fAnodicCurrent) > 0.25f) &&
        m_nAccessoryCode != 3) {
        vnk::Prompt::MessageBox("Amp booster is required for current greater than 0.25 A.\n"
                                "Current level will be altered automatically.",
                                "Warning", vnk::MB_OK | vnk::MB_ICONINFORMATION);
        m_fCurrent = LimitCurrent(m_fCurrent);
        m_fAnodicCurrent = LimitCurrent(m_fAnodicCurrent);
    }
}

void CRoDoc::DoRunExperiment(vnk::DrawSurface* pDC)
{
    CInstrumentCommand command;
    command.m_nModel = m_nModel;
    m_abMouseMode[0] = 0;
    AutoDetectInstrument(0, 0);
    m_nAccessoryCode = 0;
    ClearRunRequests();
    m_bScanReversed = 0;
    m_bRunning = 1;
    g_bRunning = 1;
    ApplyRunIncrements();
    CFrameServices& frame = CFrameServices::Get();
    const auto refused = [this, &frame] {
        ClearRunRequests();
        m_bRunning = 0;
        g_bRunning = 0;
        m_bRunFailed = 1;
        m_nPlotType = 0;
        frame.SetDocumentTitle(*this, m_strDataTitle); // the data it still shows
    };
    // The last run left its points' interval in the second interval: this one samples at the
    // entered one again.
    m_fSampleInterval2 = m_fSampleIntervalParam;
    auto engine = std::make_unique<CRunEngine>();
    // A run that would take no reading or never end is refused before anything goes out,
    // the open-circuit potential and the accessory query included.
    runcopy::Apply(runcopy::kToEngine, runcopy::kToEngineCount, *this, *engine);
    if (CyclesFollowSegments(m_nTechnique)) engine->m_fCycles = engine->m_fSegments;
    if (const int err = engine->CheckRunEnds()) {
        engine->ShowRunRefusal(err);
        return refused();
    }
    if (!ApplyOpenCircuitPotential()) return refused();
    ClampScanRate();
    CheckAccessory(command);

    CopyParamsToEngine(*engine);
    // A stopped run left the segments it did as the count; this one does them as edited, and
    // its time estimate counts them so.
    if (CyclesFollowSegments(m_nTechnique)) engine->m_fCycles = engine->m_fSegments;
    m_bRunFailed = 0;
    m_bRunLinkLost = 0;
    // The window of a run goes by the run's title (in the Window menu too) while it runs.
    if (!m_bSeriesRunning) frame.SetDocumentTitle(*this, kRunTitle);
    // The interval set: a macro's as its line gave it, else the one the run is asked for.
    const float intervalSet = m_fIntervalAsked > 0 ? m_fIntervalAsked : m_fSampleInterval2;
    m_fIntervalAsked = 0;
    if (RunEngine(*engine, pDC) == 0) return refused();
    m_bRunLinkLost = engine->m_bReadTimedOut;
    ClearRunRequests();
    m_bRunning = 0;
    g_bRunning = 0;
    CopyResultsFromEngine(*engine);
    const int clipped1 = engine->m_anOverflowReadings[0],
              clipped2 = engine->m_anOverflowReadings[1];
    m_bDataClipped = clipped1 + clipped2 > 0 ? 1 : 0;
    m_nFirstPoint = 0;
    m_nLastPoint = m_nPoints;
    const int n = std::min(g_nDataLength, m_nArrayLength);
    if (engine->m_pfX && engine->m_pfY && m_pfX && m_pfY) {
        const int copy = std::min(n, engine->m_nDataLength > 0 ? engine->m_nDataLength : n);
        vnk::CopyFloatsKeepingZeroPages(m_pfX, engine->m_pfX, static_cast<size_t>(copy));
        vnk::CopyFloatsKeepingZeroPages(m_pfY, engine->m_pfY, static_cast<size_t>(copy));
    }
    if (!(m_nTechnique == TECH_BE || m_nTechnique == TECH_IMP || m_nTechnique == TECH_SECM ||
          m_nTechnique == TECH_SPC) &&
        g_bSmoothAfterRun) {
        // The present data themselves are smoothed, whatever the Smooth command's choice.
        const int32_t keep = m_bOverrideSmooth;
        m_bOverrideSmooth = 1;
        SmoothData();
        m_bOverrideSmooth = keep;
    }
    if (!m_bIrCompKeep) m_bIrCompNextRun = 0;
    m_bPlotEnabled = 0;
    m_bZoomMode = 0;
    m_abMouseMode[0] = 0;
    m_abProcessed[15] = 0; // no longer a Fourier spectrum
    m_bSpectrumLent = 0;
    if (!m_bSeriesRunning) {
        CopySetupToData();
        // A run that left no point leaves the window empty, under the empty window's title,
        // with nothing to save.
        const bool empty = IsDataEmpty();
        m_strDataTitle = empty ? kEmptyTitle : kRunTitle;
        m_bTitleChanged = 1;
        m_bDataSaved = empty ? 1 : 0;
        m_nPlotType = 0;
        PreparePlotData();
        UpdateVtkSources(); // a plot type asking for a 3D view shows the new data there
        vnk::Prompt::Beep();
        // Told once at the end of a run a person watches; a macro goes on unattended.
        // The pulse amperometries plot differences of a cycle's readings.
        const bool differences = m_nTechnique == TECH_DPA || m_nTechnique == TECH_DDPA;
        if (m_bDataClipped && !g_bMacroRunning)
            vnk::Prompt::MessageBox(
                OverflowWarningText(m_nPoints, clipped1, clipped2, m_fSensitivity, differences),
                "Warning", vnk::MB_OK | vnk::MB_ICONWARNING);
        // The interval the points were sampled at, where it is not the one set: said without
        // holding a macro, once for a series of runs alike.
        const std::string interval =
            SweepIntervalNotice(m_nTechnique, intervalSet, engine->m_fSampleInterval);
        if (!interval.empty() && interval != m_strIntervalTold)
            vnk::Prompt::Notice(interval, vnk::MB_ICONINFORMATION, "Sample Interval");
        m_strIntervalTold = interval;
    }
}

// ---- Run-control commands ----

void CRoDoc::OnPauseResume()
{
    if (!m_bRunning || g_bSpecialViewMode) return;
    g_bPauseRequest = !g_bPauseRequest;
    CFrameServices::Get().CheckPauseButton(g_bPauseRequest != 0);
}

void CRoDoc::OnStopRun()
{
    // During a CV fit Stop Run is the fit's stop request (Esc sends the same): the search
    // ends after its current step and keeps its best vector.
    if (m_cvFitter.m_bFitting) {
        m_cvFitter.m_bStopRequest = 1;
        return;
    }
    if (!m_bRunning || g_bSpecialViewMode) return;
    g_bStopRequest = 1;
    m_bMacroStop = 1;
}

void CRoDoc::OnReverseScan()
{
    if (m_bRunning && !g_bSpecialViewMode && g_bReverseAllowed) g_bReverseRequest = 1;
}

void CRoDoc::OnZeroCurrent()
{
    if (m_bRunning && !g_bSpecialViewMode) g_bZeroCurrentRequest = 1;
}

void CRoDoc::OnZeroTime()
{
    if (m_bRunning && !g_bSpecialViewMode) g_bZeroTimeRequest = 1;
}

void CRoDoc::Delay(int ms) { vnk::Sleep(static_cast<uint32_t>(std::max(ms, 0))); }
