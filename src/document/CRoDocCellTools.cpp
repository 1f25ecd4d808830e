// Control menu cell tools: Open Circuit Potential, iR Compensation, Filter Setting, Cell,
// Preconditioning, Rotating Disk Electrode and Other. Each copies document values and
// settings into its dialog's record and copies them back only on OK.
#include "document/CRoDoc.h"
#include "document/CellDialogHost.h"
#include "document/DialogExchange.h"
#include "document/ShellGlobals.h"
#include "link/CInstrumentCommand.h"
#include "link/LinkFrame.h"
#include "platform/Prompt.h"
#include "platform/WaitCursor.h"
#include "run/CFilterSelector.h"
#include "run/CRunEngine.h"
#include "run/RunErrors.h"
#include "run/calibration/IrCompTest.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"
#include "technique/TechniqueId.h"

#include <algorithm>

// Measures first and opens the dialog only with a valid result.
void CRoDoc::OnOpenCircuitPotential()
{
    if (IsBusy() || g_bSpecialViewMode) return;
    SOcpValues v;
    bool linked = false, calibrationUnread = false;
    {
        // The block ends the wait cursor and the engine before any message appears, so what is
        // needed afterwards is copied into the locals above.
        const vnk::WaitCursor wait;
        CRunEngine engine;
        engine.m_nModel = m_nModel;
        engine.m_nLineFrequency = g_nLineFrequency;
        v.potential = engine.MeasureOpenCircuitPotential();
        linked = engine.m_bLinkOk != 0;
        calibrationUnread = engine.m_bCalibrationUnread != 0;
    }
    // Tested before the link, so this message wins when both conditions hold.
    if (calibrationUnread) {
        ShowRunErrorText(kCalibrationUnreadOcpText);
        return;
    }
    if (!linked) {
        ShowError(ERR_LINK_FAILED); // after a beep
        return;
    }
    CCellDialogs::Get().RunOcp(v);
}

// Settles the range, asks the instrument for its accessory, then runs the dialog. Range, link
// state and accessory class are kept on Cancel; the dialog's own values are not.
void CRoDoc::OnIrCompensation()
{
    if (IsBusy() || g_bSpecialViewMode) return;
    ClampScanRate();
    // The range the run's gain selection will choose: the one a stored test must fit.
    const int range = RunCurrentRange();
    // Results measured on another range no longer fit.
    if (m_bIrCompAuto && m_nIrCompRange != range) m_bIrTestDone = m_bIrCompNextRun = 0;
    m_nIrCompRange = range;

    // The accessory query stays in force even when the dialog is cancelled.
    CInstrumentCommand command;
    command.m_nModel = m_nModel;
    // Cleared before the handshake, so a failed link or an unexpected answer leaves class 0.
    m_nAccessoryClass = 0;
    m_bLinked = HandshakeRetrying(m_link, m_nModel);
    if (m_bLinked) {
        const int code = command.QueryAccessory();
        // Answers 3, 4 and 5 become classes 1, 2 and 3.
        if (code >= 3 && code <= 5) m_nAccessoryClass = code - 2;
    }

    SIrCompValues v;
    v.model = m_nModel;
    v.accessoryClass = m_nAccessoryClass;
    v.technique = m_nTechnique;
    v.range = m_nIrCompRange;
    v.scale = m_nIrSetting2;
    // The two lists are paired by position. A field added to one must go to the same place in the
    // other, or values end up in the wrong members.
    auto values = Exchange(std::tie(m_bIrTestDone, m_bIrCompNextRun, m_bIrCompKeep, m_bIrCompAuto,
                                    m_fIrTestE, m_fIrStepAmplitude, m_fIrCompLevel, m_fIrOvershoot,
                                    m_fIrCompManualOhm, m_fIrMeasuredOhm, m_fIrTestRC,
                                    m_fIrTestCompLevel, m_fRunValue, m_fFloatReserved4),
                           std::tie(v.testDone, v.nextRun, v.always, v.automatic, v.testE,
                                    v.stepAmplitude, v.compLevel, v.overshoot, v.manualR, v.r, v.rc,
                                    v.compLevelResult, v.compR, v.uncompR));
    if (CCellDialogs::Get().RunIrCompensation(v) == vnk::IDCANCEL) return;

    values.Store();
    // The test stage and the scale are outside the exchanged lists, so they are copied by hand.
    m_bIrTestStage = v.testStage;
    m_nIrSetting2 = v.scale;
    if (!m_bIrCompAuto) {
        // Manual mode: the x10 scale is needed once the resistance passes a tenth of the
        // range's feedback resistance.
        const double s = CIrCompTest::RangeSensitivity(m_nIrCompRange, m_nAccessoryClass);
        // In manual mode this replaces the scale just taken from the dialog. A sensitivity of 1e-6
        // means a feedback resistance of 1e6, so 150000 ohm selects 1 and 50000 ohm selects 0. A
        // sensitivity of 0 also gives 0 and avoids the division.
        m_nIrSetting2 = (s != 0 && (1.0 / s) / 10 < double(m_fIrCompManualOhm)) ? 1 : 0;
    }
}

// Fills the dialog's filter selector with the run's settings, adjusts them to the technique, and
// stores the five filter choices unless the dialog is cancelled.
void CRoDoc::OnFilterSetting()
{
    if (m_bRunning || g_bSpecialViewMode) return;
    SFilterValues v;
    CFilterSelector& fs = v.selector;
    const int t = m_nTechnique;
    // Has to come first, because the assignments below replace some of what it loads.
    fs.LoadRunSettings(FilterRunSettings());
    // The dialog's intervals: the first sample interval as the data interval (the parameters'
    // own for the techniques below), 1 ms for the second channel, the parameters' sample
    // interval.
    fs.m_fDataInterval = m_fSampleInterval;
    fs.m_fDataInterval2 = 0.001f;
    fs.m_fSampleInterval = m_fSampleIntervalParam;
    // clang-format off
    switch (t) {
    case TECH_CV: case TECH_LSV: case TECH_CA: case TECH_CC: case TECH_STEP:
        fs.m_fDataInterval = m_fSampleIntervalParam;
        break;
    case TECH_DNPV:
        // The shorter of the two pulses counts: 0.05 and 0.02 give 0.02.
        fs.m_fPulseWidth = std::min(m_fPulseWidth, m_fPulseWidth2);
        break;
    case TECH_SSF:
        fs.m_fScanRate = m_afSweepRate[0];
        for (int k = 0; k < 6; ++k)
            if (m_afSweepRate[k] > m_fScanRate) fs.m_fScanRate = m_afSweepRate[k];
        fs.m_fDataInterval = m_fSampleIntervalParam;
        break;
    case TECH_SSTEP: {
        // Takes the smallest of entries 1, 3 and 5, each the step time less the m_afSweepRate
        // entry, which acts as a time here. Differences of 0.4, 0.2 and 0.3 give a width of 0.2.
        double w = double(m_afStepTime[1]) - m_afSweepRate[1];
        for (int k : {3, 5}) w = std::min(w, double(m_afStepTime[k]) - m_afSweepRate[k]);
        fs.m_fPulseWidth = static_cast<float>(w);
        break;
    }
    case TECH_SISECM:
        // Surface interrogation: the first channel is the probe's, the second the substrate's.
        fs.m_nSiMode1 = m_nScanDirection;
        fs.m_nSiMode2 = m_nPlotChannel;
        fs.m_fDataInterval = m_afStepTime[0];
        fs.m_fDataInterval2 = m_afStepTime[1];
        fs.m_fScanRate = m_afSweepRate[0];
        fs.m_fScanRate2 = m_afSweepRate[1];
        fs.m_fPulseWidth2 = m_fPulseWidth2;
        // The indexes cross over: the selector's first channel takes m_nSens2Index and the second
        // m_nSensitivityIndex, while the intervals and scan rates keep their order.
        fs.m_nSensIndex = m_nSens2Index;
        fs.m_nSensIndex2 = m_nSensitivityIndex;
        break;
    default:
        break;
    }
    // clang-format on
    fs.m_nIEFilterChoice = m_anFilter[1];
    fs.m_nIEFilter2Choice = m_anFilter[3];
    auto values = Exchange(
        std::tie(m_anFilter[0], m_anFilter[1], m_anFilter[2], m_anFilter[3], m_anFilter[4]),
        std::tie(v.potential, v.ie, v.signal, v.ie2, v.signal2));
    if (CCellDialogs::Get().RunFilterSelection(v) == vnk::IDCANCEL) return;
    values.Store();
}

// Stores the cell settings, then brings the stirrer and purge into line with them at once instead
// of waiting for the next run.
void CRoDoc::OnCell()
{
    if (IsBusy() || g_bSpecialViewMode) return;
    SCellControlValues v;
    v.model = m_nModel;
    v.technique = m_nTechnique;
    // The lists mix process-wide settings with document members, so an OK here also changes what
    // other documents use.
    auto values = Exchange(
        std::tie(g_bStirActiveHigh, g_bStirBetweenRuns, g_bFourElectrode, m_nStirTime,
                 g_bPurgeBetweenRuns, m_nPurgeTime, g_bStirPurgeTogether, m_fCellOnE, m_nCellOnTime,
                 m_bStabCapAuto, m_bStabCapOn, m_nCollectDrops, m_nDropsBeforeRun, m_fDropInterval,
                 g_bCellOnBetweenRuns, g_bReturnToInitE, m_bInternalDummyCell),
        std::tie(v.stirActiveHigh, v.stirBetweenRuns, v.fourElectrodes, v.stirTime,
                 v.purgeBetweenRuns, v.purgeTime, v.stirPurgeTogether, v.cellOnE, v.cellOnTime,
                 v.stabCapAuto, v.stabCapOn, v.collectDrops, v.dropsBeforeRun, v.dropInterval,
                 v.cellOnBetweenRuns, v.returnToInitE, v.internalDummyCell));
    if (CCellDialogs::Get().RunCellControl(v) == vnk::IDCANCEL) return;

    values.Store();
    // When the two are tied together, either one switches both on: stir 1 and purge 0 become 1 and
    // 1. With both off, both stay off.
    if (g_bStirPurgeTogether && (g_bStirBetweenRuns || g_bPurgeBetweenRuns))
        g_bStirBetweenRuns = g_bPurgeBetweenRuns = 1;

    // The cell is left in its between-runs state; a failed link gives up silently.
    CInstrumentCommand command;
    // A new command object does not know the document's model or the stirrer's active level, so
    // both are set before anything is sent.
    command.m_nModel = m_nModel;
    command.m_bStirActiveHigh = g_bStirActiveHigh;
    // Off is sent as well as on, so clearing the option stops a stirrer that is already running.
    if (g_bStirBetweenRuns) command.StirOn();
    else command.StirOff();
    if (g_bPurgeBetweenRuns) command.PurgeOn();
    else command.PurgeOff();
    // Reached whatever the instrument answered, so the settings are saved even without a link.
    WriteConfig(false);
}

void CRoDoc::OnPreconditioning()
{
    if (m_bRunning || g_bSpecialViewMode) return;
    SPrecondValues v;
    auto values = Exchange(std::tie(m_bPrecondOn, m_fPrecondE, m_fPrecondT, m_bPrecond2On,
                                    m_bStirDuringPrecond, m_bPurgeDuringPrecond),
                           std::tie(v.enable, v.e, v.t, v.electrode2, v.stir, v.purge));
    // Set after the exchange and on every call, so the dialog is always told that the second
    // electrode is not allowed.
    v.electrode2Allowed = 0;
    if (CCellDialogs::Get().RunPreconditioning(v) == vnk::IDCANCEL) return;
    values.Store();
    // The second electrode's option cannot stay on once preconditioning itself is off.
    if (!m_bPrecondOn) m_bPrecond2On = 0;
}

void CRoDoc::OnRotatingDiskElectrode()
{
    if (IsBusy() || g_bSpecialViewMode) return;
    SRdeValues v;
    auto values =
        Exchange(std::tie(m_fRdeRate, g_bRdeDuringDeposition, g_bRdeDuringQuiet, g_bRdeDuringRun,
                          g_bRdeBetweenRuns),
                 std::tie(v.rate, v.duringDeposition, v.duringQuiet, v.duringRun, v.betweenRuns));
    if (CCellDialogs::Get().RunRde(v) == vnk::IDCANCEL) return;
    // Must precede the command: the rate and the between-runs flag used below are the stored ones,
    // not the dialog's copies.
    values.Store();
    CInstrumentCommand command;
    command.m_nModel = m_nModel;
    command.m_fRdeRate = m_fRdeRate;
    // The electrode is started or stopped at once to match the between-runs setting, with the new
    // rate already in the command.
    if (g_bRdeBetweenRuns) command.RdeOn();
    else command.RdeOff();
}

// Only stores the fan and protection settings. Nothing is sent to the instrument here, and the
// command checks just for a run rather than calling IsBusy as the tools that use the link do.
void CRoDoc::OnOtherControls()
{
    if (m_bRunning || g_bSpecialViewMode) return;
    SOtherValues v;
    auto values = Exchange(std::tie(g_bFanDuringRun, g_bFanBetweenRuns, g_nStaticProtection),
                           std::tie(v.fanDuringRun, v.fanBetweenRuns, v.staticProtection));
    if (CCellDialogs::Get().RunOtherControls(v) == vnk::IDCANCEL) return;
    values.Store();
}
