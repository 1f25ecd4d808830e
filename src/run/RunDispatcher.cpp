// CRunEngine::Run: the one entry of an experiment. Display, link check, instrument
// information, parameter normalisation and window checks (a refusal shows its run error
// before any setting goes out), filters, ranges and potentials, the retrieve file, the live graph,
// the technique's procedure, and the end of run that brings the instrument back to idle.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/CSerialLink.h"
#include "link/HeldCell.h"
#include "link/InstrumentProtocol.h"
#include "link/LinkFrame.h"
#include "link/LinkState.h"
#include "link/PortOpen.h"
#include "link/RdeCal.h"
#include "platform/DrawSurface.h"
#include "platform/IsOneOf.h"
#include "platform/Prompt.h"
#include "platform/Ticks.h"
#include "run/AdcCalibration.h"
#include "run/InstrumentInfo.h"
#include "run/LiveDisplay.h"
#include "run/ReadingPlan.h"
#include "run/RetrieveFile.h"
#include "run/RetrieveLog.h"
#include "run/RunErrors.h"
#include "run/RunUnderWay.h"
#include "run/RunWatch.h"
#include "run/StartPotential.h"
#include "run/current/CpPlan.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"
#include "technique/TechniqueTraits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

int32_t g_bAltLiveView = 0;
int32_t g_bInstrumentInfoRead = 0;
std::string g_strInstrumentInfo;
int32_t g_nFirmwareWord = 0;

namespace {

using vnk::IsOneOf;

// The fan during the run, by technique: the current-controlled techniques by their currents,
// the step sequence by its potentials, every other technique with the automatic sensitivity.
bool FanForTechnique(const CRunEngine& e, int t)
{
    const auto big = [](double v) { return std::fabs(v) > 0.02; };
    if (t == TECH_CP || t == TECH_CPCR) return big(e.m_fCathodicCurrent) || big(e.m_fAnodicCurrent);
    if (t == TECH_PSA) return big(e.m_fCathodicCurrent);
    if (t == TECH_ISTEP) {
        for (int i = 0; i < 6; ++i)
            if (big(e.m_fStepE[i]) || big(e.m_fSweepStartE[i])) return true;
        return false;
    }
    return e.m_bAutoSens != 0;
}

// The connection check's second reading: the drain before it (also after the instrument
// information, so noise behind a reply does not meet the next command), and how far it may lie
// from the first for the two to count as one potential.
constexpr uint32_t kCheckDrainQuietMs = 20;
constexpr uint32_t kCheckDrainLimitMs = 200;
constexpr double kCheckAgreementV = 0.1;

} // namespace

int CRunEngine::Run(DC* pDC)
{
    // The run's waits take the user's input: its Stop, its pause and the live display's
    // switch come by it (the running flags keep other commands out).
    const vnk::AllowUserInput userInput;
    // A watching test sees the settings as entered, and the run's return.
    ShowRunToWatch(*this, true);
    struct Returned {
        const CRunEngine& engine;
        ~Returned() { ShowRunToWatch(engine, false); }
    } returned{*this};
    DC* dc = pDC;
    const int t = m_nTechnique;
    // Display.
    m_nPoints = 0;
    m_nClientWidth = g_nPlotWidth;
    m_nClientHeight = g_nPlotHeight;
    g_bAltLiveView = 0;
    if (dc) {
        dc->SetMapMode(vnk::MM_ANISOTROPIC);
        dc->SetWindowExt(10000, 10000);
        dc->SetViewportOrg(0, m_nClientHeight);
        dc->SetViewportExt(m_nClientWidth, -m_nClientHeight);
        // The status font: the status entry of the font table at 25 logical units a unit,
        // so the status lines keep their place beside the plot whatever the view's size.
        if (m_lfStatus.lfFaceName[0]) {
            vnk::LOGFONT lf = m_lfStatus;
            lf.lfHeight *= 25;
            lf.lfWidth *= 25;
            vnk::SelectFontIntoDC(*dc, vnk::MakeFont(lf));
        }
        const vnk::TEXTMETRIC tm = dc->GetTextMetrics();
        m_nStatusY = tm.tmHeight + 3 * tm.tmExternalLeading;
        m_nStatusY2 = m_nStatusY + tm.tmHeight + 4 * tm.tmExternalLeading;
        m_nStatusY3 = 10000 - 3 * tm.tmExternalLeading;
    }
    // Buffers.
    if (!m_pfX || !m_pfY) {
        ShowRunError(m_nRunError = 5);
        return 0;
    }
    // A run that would take no reading or never end is refused before anything is sent.
    if (const int err = CheckRunEnds()) {
        ShowRunRefusal(m_nRunError = err);
        return 0;
    }
    // The sampling-scheme test runs on its own.
    if (t == TECH_SMPL && m_bSmplTest) {
        RunSMPLTest(dc);
        return 1;
    }
    // The retrieve file, written as the run goes.
    m_bLogOpen = 0;
    m_nRecordFloats = (t == TECH_CV || t == TECH_LSV) &&
                              (m_bE2On || m_bE2Scan || m_bE2DiffScan || m_bAuxRecording)
                          ? 3
                          : 2;
    // Noise: the Potential Gain comes as the channel-2 index, which the preparation clears.
    if (t == TECH_ECN) m_nPotentialGainIndex = m_nSensIndex2;
    // Two-channel chronoamperometry and noise in both quantities log three floats a point.
    if ((t == TECH_CA && (m_bE2On || m_bE2Scan || m_bAuxRecording)) ||
        (t == TECH_ECN && m_nNoiseMode == 2))
        m_nRecordFloats = 3;
    if (t == TECH_ACV || t == TECH_SHACV)
        m_nRecordFloats = 4; // AC voltammetry: E, magnitude, in-phase, quadrature
    // Time-based: two-channel i-t and bulk electrolysis log three values per reading.
    if ((t == TECH_IT && (m_bI2On || m_bAuxRecording)) || t == TECH_BE) m_nRecordFloats = 3;
    if (t == TECH_LVDT) m_nRecordFloats = 3; // LVDT: time, distance, V0
    if (t == TECH_IMP || t == TECH_IMPT || t == TECH_IMPE)
        m_nRecordFloats = 3; // impedance: X, Z', Z''

    // Two-input chronopotentiometry: t, E and the second input. Its "Current Control" comes
    // with the setting's second-channel flag, as the run copy carries it.
    if (t == TECH_CP) m_bAuxCurrentControl = m_bSecondElectrode;
    if (t == TECH_CP && cpplan::RecordsSecondInput(m_bAuxRecording, m_bAuxCurrentControl))
        m_nRecordFloats = 3;
    if (const int n = PulseAmpRecordFloats()) m_nRecordFloats = n; // pulse amperometry's records
    if (const int floats = PulseRecordFloats())
        m_nRecordFloats = floats; // staircase and pulse voltammetry
    if (const int floats = ProbeRecordFloats(t, m_nScanMode, m_bI2On != 0, m_bE2On != 0))
        m_nRecordFloats = floats; // the scanning-probe images, line scans and approach curves
    // The LVDT run needs none of the instrument's preparation.
    if (t != TECH_LVDT && !PrepareInstrument(dc)) return 0;
    // Settings that cannot keep the mark: said, in a box the run does not wait for.
    if (!SetRunUnderWay(true) && !RunMarkNotKeptText().empty())
        vnk::Prompt::Notice(RunMarkNotKeptText(), vnk::MB_ICONEXCLAMATION, "Warning");
    // The retrieve file is opened once the run is past its link check and its refusals, and
    // taken at the run's first value: a run refused before then leaves the last run's file
    // and start as they were.
    if (g_bRetrieveEnabled) OpenRetrieveLog(*this);
    // Live graph.
    m_graph.m_nTechnique = t;
    m_graph.m_bPenUp = 1;
    m_graph.m_bDrawFrame = 1;
    m_graph.m_bReverseX = IsXAxisReversed();
    m_graph.m_bReverseY = IsYAxisReversed();
    m_graph.m_bGridX = g_bXGrid;
    m_graph.m_bGridY = g_bYGrid;
    ApplyLiveGraphSettings();
    m_graph.m_fXMin = m_fLowE;
    m_graph.m_fXMax = m_fHighE;
    m_fYRange = m_fSensitivity;
    m_fYRange2 = m_fSensitivity2;
    m_graph.m_fYMin = -m_fYRange;
    m_graph.m_fYMax = m_fYRange;
    if (t == TECH_CA || t == TECH_CC)
        PrepareStepRun(); // step words, time axis and charge scale of the step runs
    m_graph.SetAxisTitles();
    if (dc) {
        m_graph.CreateTools(*dc);
        m_graph.PaintBackground(*dc);
    }
    // The LVDT procedure, without the end of run.
    if (t == TECH_LVDT) {
        m_link.m_nModel = m_nModel;
        RunLVDT(dc);
        CloseRetrieveLog(*this);
        if (m_bReadTimedOut) ShowRunError(m_nRunError = 1);
        else SetRunUnderWay(false);
        return 1;
    }
    // Idle outputs and the shared start-block words.
    m_bPurgeOn = m_bStirOn = 1;
    PurgeOff();
    StirOff();
    m_wAverageCount = 1;
    m_wAverageExp = 0;
    m_wAcqParam7 = (m_bCellOnBetweenRuns || IsOneOf(t, {TECH_TAFEL, TECH_ACV, TECH_SHACV, TECH_IMP,
                                                        TECH_IMPT, TECH_SECM, TECH_IMPE, TECH_SPC}))
                       ? 1
                       : 0;
    // The procedure.
    m_bRunRefused = 0;
    RunProcedure(dc);
    // Refused inside the procedure before its first value: the last run's retrieve file and
    // start stay, and the caller keeps the last run's data, as for a refusal above.
    if (m_bRunRefused) {
        ReleaseRetrieveLog(*this);
        EndOfRun(dc);
        if (!m_bReadTimedOut) SetRunUnderWay(false); // its end reached the instrument
        return 0;
    }
    // A link lost during the run sends nothing more, so the end of the run only takes the
    // remaining time off the screen before the box says so.
    EndOfRun(dc);
    if (m_bReadTimedOut) ShowRunError(m_nRunError = 1);
    else SetRunUnderWay(false); // a lost link leaves the end to whoever finds it again
    return 1;
}

// Link, instrument information, calibration, the technique's checks, ranges
// and filters (not for the sampling scheme), potentials, the second electrode, the
// connection check and iR compensation. 0 when the run is refused.
int CRunEngine::PrepareInstrument(DC* dc)
{
    const int t = m_nTechnique;
    // Only CP keeps the second-electrode option; the second electrode is present.
    if (t != TECH_CP) m_bSecondElectrode = 0;
    m_bElectrode2 = 1;
    // Link.
    m_link.m_nModel = m_nModel;
    m_bLinkOk = m_link.HandshakeClearingStaleStream();
    // An instrument that a busy computer kept from answering within the handshake's limits
    // is asked again, as every command of the run asks it; a port that is not open, or whose
    // device has gone, has no instrument to wait for.
    if (!m_bLinkOk && g_hComPort && !m_link.DeviceGone())
        m_bLinkOk = HandshakeWithRetries(m_link, m_nModel, vnk::protocol::kHandshakeRetries);
    if (!m_bLinkOk) {
        m_nRunError = 1;
        // No port at all because another program holds it: "may be in use" (6), not a
        // silent instrument.
        if (!g_hComPort && PortHeldElsewhere()) m_link.ShowPortError(6);
        else ShowRunError(m_nRunError);
        return 0;
    }
    // Instrument information, once per process. A reply cut short on the line is asked for
    // once more; a second one like it is a failed link, and the next run asks again. One that
    // came whole is kept, whatever its serial holds.
    if (!g_bInstrumentInfoRead || g_strInstrumentInfo.empty()) {
        InstrumentInfoReply info;
        bool read = false;
        for (int ask = 0; ask < 2 && !read && m_bLinkOk; ++ask) {
            SendCommand(kCmdInstrumentInfo);
            read = m_bLinkOk && ReadInstrumentInfo(m_link, info);
            m_link.DrainInput(kCheckDrainQuietMs, kCheckDrainLimitMs);
        }
        if (!read) {
            ShowRunError(m_nRunError = 1);
            return 0;
        }
        g_bInstrumentInfoRead = 1;
        g_strInstrumentInfo = info.text;
        g_nFirmwareWord = info.firmwareWord;
    }
    // The converter calibration, read once and kept per channel. Currents measured without it
    // would pass for calibrated ones: a run whose calibration could not be read is refused.
    if (g_fAdcOffset[0] == 0 && !LoadAdcCalibration()) {
        if (!g_bStopRequest) ShowRunErrorText(kCalibrationUnreadText);
        return 0;
    }
    m_fAdcOffset1 = g_fAdcOffset[0];
    m_fAdcGain1 = g_fAdcGain[0] != 0 ? g_fAdcGain[0] : 1.0f;
    m_fAdcOffset2 = g_fAdcOffset[2];
    m_fAdcGain2 = g_fAdcGain[2] != 0 ? g_fAdcGain[2] : 1.0f;
    m_fDacGainCal = static_cast<float>(1.02564 * g_fRdeCal);
    // The sampling scheme sets its own ranges.
    if (t != TECH_SMPL && !PrepareRanges()) return 0;
    // LSV centred on the open-circuit potential.
    if (t == TECH_LSV && m_bOcpAsCenter) {
        m_fOcpMeasured = MeasureOpenCircuitPotential();
        // A potential that was never read is no centre: the run is refused, not centred on 0 V.
        if (!m_bLinkOk) {
            if (m_bCalibrationUnread) ShowRunErrorText(kCalibrationUnreadText);
            else if (!g_bStopRequest) ShowRunError(m_nRunError = 1);
            return 0;
        }
        const double w = double(m_fHighE) - m_fLowE;
        m_fHighE = static_cast<float>(m_fOcpMeasured + w / 2);
        m_fLowE = static_cast<float>(m_fOcpMeasured - w / 2);
        if (m_fInitE > m_fFinalE) m_fInitE = m_fHighE, m_fFinalE = m_fLowE;
        else m_fInitE = m_fLowE, m_fFinalE = m_fHighE;
    }
    // Starting potential split between the scan and the bias converter.
    {
        startpot::Window w;
        w.technique = t;
        w.initE = m_fInitE;
        w.highE = m_fHighE;
        w.lowE = m_fLowE;
        w.reach = m_fDacHalfRange;
        w.eStep = m_fEStep;
        w.probeE = m_fProbeE;
        w.depositionE = m_fDepositionE;
        const startpot::Split split = startpot::SplitStart(w);
        m_fInitE = static_cast<float>(split.initE);
        m_fStartScanE = static_cast<float>(split.scan);
        m_fStartBiasE = static_cast<float>(split.bias);
    }
    m_fInitialScanE = m_fStartScanE;
    m_fInitialBiasE = m_fStartBiasE;
    AskCellPotentials(AskedPotentials());
    SetStartPotentials(m_fEStep > 0.0001001 ? 0 : 1);
    SetAuxPotential(0);
    m_wScanDac = static_cast<int32_t>(PotentialToDacWord(m_fStartScanE));
    SetSecondElectrodeAtStart();
    // Connection check.
    if (m_bCheckConnection && !IsCurrentControlledTechnique(t)) {
        const auto measure = [this](double& e) {
            m_wAverageCount = 50000;
            SendCommand(kCmdAveragedRead);
            double sum = 0;
            if (!m_bLinkOk || !ReadReplyValue(4, kReplyLimitMs + 200, sum)) return false;
            e = -(((sum / 50000 - 32768) * m_fAdcRange1 / 32768 - m_fAdcOffset1) / m_fAdcGain1);
            return true;
        };
        const auto outside = [this](double e) { return e < m_fInitE - 0.1 || e > m_fInitE + 0.1; };
        double e = 0;
        // A damaged line gives any value at all: a potential outside the window is measured
        // again once the line is drained, and only a second reading that agrees with it warns;
        // two that disagree are a link fault and refuse the run as a failed link does.
        if (measure(e) && outside(e)) {
            m_link.DrainInput(kCheckDrainQuietMs, kCheckDrainLimitMs);
            double again = 0;
            if (measure(again) && std::fabs(again - e) > kCheckAgreementV && outside(again)) {
                ShowRunError(m_nRunError = 1);
                return 0;
            }
            if (m_bLinkOk && outside(again)) {
                vnk::Prompt::Beep();
                if (vnk::Prompt::MessageBox(
                        "Reference or counter electrode may not be connected. Please check "
                        "the connection.\n\nContinue to run?",
                        "Error", vnk::MB_OKCANCEL | vnk::MB_ICONQUESTION) == vnk::IDCANCEL)
                    return 0;
            }
        }
    }
    // IR compensation and the current scale.
    {
        double s = SensitivityToScale(m_wSensitivity);
        if (m_nAccessory == 3) s /= 10;
        double x = m_fIRCompOhm * s * (m_nWord46 == 0 ? 100 : 10);
        x = std::min(x, 10.0);
        SetUnipolarDacValue(static_cast<float>(x));
        SendCommand(kCmdUnipolarDac);
        SendCommand(kCmdIrCompMode);
        m_fCurrentScale = m_fSensitivity;
        m_fCurrentScale2 = m_fSensitivity2;
        if (m_nAccessory == 3 && m_wSensitivity == 0)
            m_fCurrentScale = static_cast<float>(m_fCurrentScale * 2.0);
        m_fSensInUse = m_fCurrentScale;
        m_fSensInUse2 = m_fCurrentScale2;
        m_fPlotYRange = m_fSensitivity;
        m_fPlotYRange2 = m_fSensitivity2;
    }
    // Filter settling.
    const int f = std::max(m_nPotentialFilter, m_nIEFilterSetting);
    if (f == 6) Wait(100);
    else if (f == 7) Wait(1000);
    else if (f == 8) Wait(10000);
    return 1;
}

// Amplifier reset, the sampled initial potential, the technique's checks,
// then gains, filters, ranges and the mode command. 0 when the run is refused.
int CRunEngine::PrepareRanges()
{
    const int t = m_nTechnique;
    // Amplifier reset.
    SendCmd8(0, 0, 0);
    if (m_bElectrode2) {
        if (!m_bE2Scan) SetSwitch86(0);
        if (!m_bE2DiffScan) SetSwitch87(0);
        SendCmd122(0, 0, 0);
    }
    // Sampled Init E, read on the potential input like the other two readings of
    // that channel, so negated (the input reads -E).
    if (m_bSampleInitE) {
        m_wSampleCount = static_cast<int32_t>(0.1 / m_fAdcPeriod);
        SendCommand(kCmdChannelPotential);
        m_wAdcChannel = m_nAccessory == 3 ? 0 : 9;
        SendCommand(kCmdAdcSum);
        double sum = 0;
        if (ReadAdcSumReply(sum))
            m_fInitE = static_cast<float>(-(
                ((sum / (m_wSampleCount & 0xFFFF) - 32768) * m_fAdcRange1 / 32768 - m_fAdcOffset1) /
                m_fAdcGain1));
    }
    // The second electrode only where the technique has one.
    if (!IsOneOf(t, {TECH_CV, TECH_LSV})) {
        m_bE2DiffScan = 0;
        const bool probeConstantCurrent = (t == TECH_SECM || t == TECH_PSC) && m_nScanMode == 2;
        if (probeConstantCurrent ||
            !IsOneOf(t, {TECH_SCV, TECH_CA, TECH_DPV, TECH_NPV, TECH_SWV, TECH_IT, TECH_DPA,
                         TECH_TPA, TECH_PAC, TECH_SPC, TECH_SECM, TECH_PSC})) {
            m_bElectrode2 = m_bE2On = m_bI2On = m_bE2Scan = 0;
            if (t != TECH_SISECM) m_nSensIndex2 = 0;
        }
    }
    // Link-speed limits.
    m_fMinSampleInterval = 0.0006f;
    m_fMaxScanRate = 0.5001f;
    m_fMinPointTime = readingplan::MinPointTime();
    m_fMaxPointRate = 500;
    m_fValueXferTime = g_bFastBaud == 1 ? 0.0001f : 0.0006f;
    // The steppers' travel and top speed for the probe runs' stage moves.
    m_fStepperTravel = 50000;
    m_fStepperMaxSpeed = g_nStepperType == 0 ? 3000.0f : g_nStepperType == 2 ? 650.0f : 1500.0f;
    if (g_bFastBaud == 1) {
        m_fMinSampleInterval = 0.0001f;
        m_fMaxScanRate = static_cast<float>(m_fMaxScanRate * 6.0);
        m_fMaxPointRate = static_cast<float>(m_fMaxPointRate * 6.0);
    }
    m_fMaxRealTimeScanRate = m_fMaxScanRate;
    m_fMaxRealTimePointRate = m_fMaxPointRate;
    // Refused with the run error before any run setting goes out.
    if (const int err = CheckRunParameters()) {
        ShowRunRefusal(m_nRunError = err);
        return 0;
    }
    // The panel count and the run's own sampling interval.
    if (m_bAuxRecording) m_nPanels = 1;
    m_bStopped = 0;
    if (IsOneOf(t, {TECH_CV, TECH_LSV, TECH_CA, TECH_CC, TECH_STEP}))
        m_fSampleInterval = m_fSampleInterval2;
    if (t == TECH_SSF) {
        m_fScanRate = *std::min_element(m_fSweepRate, m_fSweepRate + 6);
        m_fSampleInterval = m_fSampleInterval2;
    }
    if (t == TECH_SSTEP) {
        const double w1 = double(m_fStepTime[1]) - m_fSweepRate[1],
                     w3 = double(m_fStepTime[3]) - m_fSweepRate[3],
                     w5 = double(m_fStepTime[5]) - m_fSweepRate[5];
        m_fPulseWidth = static_cast<float>(std::min({w1, w3, w5}));
    }
    m_fSampleIntervalParam = m_fSampleInterval;
    // Gains.
    if (m_nAccessory == 2 && m_bAutoSens) m_nAccessory = 0;
    LoadFilterSelector();
    CFilterSelector& fs = m_filterSel;
    m_wSensitivity = fs.m_nRange;
    m_wGainSwitch[0] = fs.m_nStage1, m_wGainSwitch[1] = fs.m_nStage2,
    m_wGainSwitch[2] = fs.m_nStage3;
    m_wAccessoryRange[0] = fs.m_nAccRange1, m_wAccessoryRange[1] = fs.m_nAccRange2;
    m_wAmpSetting = fs.m_nRange2;
    m_wWords122[0] = fs.m_nStage2A, m_wWords122[1] = fs.m_nStage2B, m_wWords122[2] = fs.m_nStage2C;
    if (m_nAccessory == 2 && m_bAutoSens) m_nAccessory = 0;
    // Fixed ranges of the high-current techniques.
    const bool fixedHigh =
        (IsOneOf(t, {TECH_TAFEL, TECH_BE}) && m_bAutoSens) || IsImpedanceTechnique(t);
    if (fixedHigh || (t == TECH_ACV && m_bAutoSens)) {
        const bool acc3 = m_nAccessory == 3;
        if (fixedHigh) m_fSensitivity = acc3 ? 0.01f : 0.001f, m_wSensitivity = acc3 ? 2 : 3;
        else m_fSensitivity = acc3 ? 0.001f : 1e-5f, m_wSensitivity = acc3 ? 2 : 5;
        m_wGainSwitch[0] = 0;
    }
    // Filters of both channels (sent exchanged when the electrodes are swapped).
    if (m_nPotentialFilter == 0) m_nPotentialFilter = fs.AutoPotentialFilter();
    m_nIEFilterSetting = m_nIEFilter =
        m_nIEFilterSetting == 0 ? fs.AutoIEFilter() : fs.IEFilterWithGain();
    if (IsOneOf(t, {TECH_CV, TECH_LSV, TECH_TAFEL}) && m_bAutoSens && m_bFourElectrode &&
        m_nIEFilter < 4)
        m_nIEFilter = 4;
    if (m_nSignalFilter == 0) m_nSignalFilter = fs.AutoSignalFilter();
    m_nIEFilter2Setting = m_nIEFilter2 =
        m_nIEFilter2Setting == 0 ? fs.AutoIEFilter2() : fs.IEFilter2WithGain();
    if (m_nSignalFilter2 == 0) m_nSignalFilter2 = fs.AutoSignalFilter2();
    SetFilters(m_nPotentialFilter, m_bSwapElectrodes ? m_nIEFilter2 : m_nIEFilter, m_nSignalFilter);
    SetSecondFilters(m_bSwapElectrodes ? m_nIEFilter : m_nIEFilter2, m_nSignalFilter2);
    // Ranges, gains, fan.
    SetSensitivity(m_wSensitivity);
    SendCmd8(m_wGainSwitch[0], m_wGainSwitch[1], m_wGainSwitch[2]);
    SetAdcRanges(1, 1);
    m_wWord43 = (g_nFanMode == 0 && m_wSensitivity == 9) ? 1 : 0;
    SendCommand(kCmdWord43);
    m_wEndWord = (g_bFanDuringRun || m_wSensitivity <= 2 || FanForTechnique(*this, t)) ? 1 : 0;
    SendCommand(kCmdFan);
    // The second electrode's amplifier and its hold, where the run uses that electrode.
    if (t == TECH_SISECM || (m_bElectrode2 && (m_bI2On || m_bE2On || m_bE2Scan || m_bE2DiffScan))) {
        SendCmd121(m_wAmpSetting);
        SendCmd122(m_wWords122[0], m_wWords122[1], m_wWords122[2]);
        m_bE2HoldOn = 0;
    }
    // Mode command.
    if (IsOneOf(
            t, {TECH_CP, TECH_PSA, TECH_CPCR, TECH_SECM, TECH_PAC, TECH_PSC, TECH_ISTEP, TECH_SPC}))
        m_bMode38 = m_bMode38WithIRComp = 1;
    if (m_fIRCompOhm == 0) SendCommand(t != TECH_IMP && m_bMode38 ? 38 : 39);
    else SendCommand(m_bMode38WithIRComp ? 38 : 39);
    return 1;
}

// The filter selector loaded with the run's settings, the electrodes' ranges exchanged when
// they are swapped, and its gain stages computed.
void CRunEngine::LoadFilterSelector()
{
    SFilterRunSettings s;
    s.technique = m_nTechnique;
    s.sensIndex = m_bSwapElectrodes ? m_nSensIndex2 : m_nSensIndex;
    s.sensIndex2 = m_bSwapElectrodes ? m_nSensIndex : m_nSensIndex2;
    s.scanRate = m_fScanRate;
    s.pulseWidth = m_fPulseWidth;
    s.sampleWidth = m_fSampleWidth;
    s.pulsePeriod = m_fPulsePeriod;
    s.frequency = m_fFrequency;
    s.sampleInterval = m_fSampleInterval;
    s.dataInterval = m_fSampleInterval2;
    s.runTime = m_fRunTime;
    s.stepTimes = m_fStepTime;
    CFilterSelector& fs = m_filterSel;
    fs.LoadRunSettings(s);
    fs.m_bAutoSens = m_bAutoSens;
    fs.m_nAccessory = m_nAccessory;
    fs.m_nIEFilterChoice = m_nIEFilterSetting;
    fs.m_nIEFilter2Choice = m_nIEFilter2Setting;
    if (m_nTechnique == TECH_SISECM) {
        // Surface interrogation: each channel sweeps or steps on its own segment.
        fs.m_nSiMode1 = m_nScanDirection;
        fs.m_nSiMode2 = m_nSiMode;
        fs.m_fDataInterval = m_fStepTime[0], fs.m_fDataInterval2 = m_fStepTime[1];
        fs.m_fScanRate = m_fSweepRate[0], fs.m_fScanRate2 = m_fSweepRate[1];
        fs.m_fPulseWidth2 = m_fPulseWidth2;
        fs.m_nSensIndex = m_nSensIndex2, fs.m_nSensIndex2 = m_nSensIndex;
    }
    fs.ComputeGainStages();
}

// The live graph's look: the document's colours, symbol size and fonts (an engine
// filled without them, as by a bare test host, keeps the graph's own), larger fonts for the
// stacked panels of the step techniques, and the plot modes of the techniques that have one.
void CRunEngine::ApplyLiveGraphSettings()
{
    const int t = m_nTechnique;
    CGraph& g = m_graph;
    if (m_lfLabel.lfFaceName[0]) {
        g.m_nGridStyle = m_nGridStyle;
        g.m_nSymbolSize = m_anLegendSize[0];
        g.m_crCurve = m_crCurve[0];
        g.m_crGrid = m_crGrid;
        g.m_crAxis = m_crAxis;
        g.m_crTitle = m_crAxisTitle;
        g.m_lfLabel = m_lfLabel;
        g.m_lfTitle = m_lfTitle;
        g.m_lfText = m_lfStatus; // the status lines' font, selected after every axis
    }
    if (t == TECH_TPA && m_fIncrE > 0.0005) m_nPanels = 1;
    if ((IsAmperometricTechnique(t) || t == TECH_TPA) && m_nPanels > 1) {
        for (vnk::LOGFONT* lf : {&g.m_lfLabel, &g.m_lfTitle}) {
            lf->lfHeight *= 2;
            lf->lfWidth = 0;
        }
    }
    if (t == TECH_BE) g.m_nPlotMode = 10;
    if (t == TECH_TPA) g.m_nPlotMode = m_fIncrE == 0 ? 0 : 1;
    if (m_bAuxRecording) g.m_nPlotMode = 11;
}

// The second electrode at its potential, or scanning with the first or at a fixed
// difference from it; a second electrode that is only held on gets its hold potential.
void CRunEngine::SetSecondElectrodeAtStart()
{
    const int t = m_nTechnique;
    if (m_bElectrode2 && (m_bI2On || m_bE2On || m_bE2Scan || m_bE2DiffScan)) {
        if (m_bI2On || m_bE2On) {
            m_fSecondE = (t == TECH_DPA || t == TECH_TPA) ? m_fSubstrateE2 : m_fStepE[1];
            SetSecondPotential(m_fSecondE);
            if (!m_bE2Scan) SetSwitch86(0);
            if (!m_bE2DiffScan) SetSwitch87(0);
        }
        if (m_bE2Scan) {
            SetSecondPotential(0);
            SetSwitch86(1);
            SetSwitch87(0);
        }
        if (m_bE2DiffScan) {
            SetSecondPotential(m_fDiffE);
            SetSwitch86(0);
            SetSwitch87(1);
        }
    }
    if (m_bE2HoldOn) {
        SendCmd121(1);
        SetSecondPotential(m_fE2HoldE);
    }
}

void CRunEngine::EndOfRun(DC* dc)
{
    const int t = m_nTechnique;
    CloseRetrieveLog(*this);
    if (dc) {
        dc->SetViewportOrg(0, m_nClientHeight);
        dc->SetViewportExt(m_nClientWidth, -m_nClientHeight);
        if (IsOneOf(t, {TECH_CV,   TECH_LSV,  TECH_SCV, TECH_TAFEL, TECH_CA,    TECH_CC,
                        TECH_DPV,  TECH_NPV,  TECH_SWV, TECH_ACV,   TECH_SHACV, TECH_IT,
                        TECH_IMP,  TECH_IMPT, TECH_DPA, TECH_TPA,   TECH_DDPA,  TECH_DNPV,
                        TECH_IMPE, TECH_IPAD, TECH_ECN, TECH_FTACV}))
            dc->TextOut(7500, m_nStatusY3, std::string(49, ' '));
        m_graph.ReleaseTools(*dc);
    }
    if (m_bStopped == 1) Wait(100);
    bool accessories = true;
    if (IsCurrentControlledTechnique(t)) {
        m_bCellOnBetweenRuns = 0;
        CellOff();
        SetSensitivity(3);
        SetPotentials(0, 0);
    } else if (m_bCellOnBetweenRuns) {
        SetPotentials(m_fInitialScanE, m_fInitialBiasE);
        accessories = false;
    } else {
        CellOff();
        SetSensitivity(1);
        SetPotentials(0, 0);
        SetAuxPotential(0);
    }
    if (accessories) {
        if (m_bElectrode2) {
            if (!m_bE2Scan) SetSwitch86(0);
            if (!m_bE2DiffScan) SetSwitch87(0);
            SendCmd122(0, 0, 0);
        }
        if (m_nAccessory == 2) ResetAccessoryRange();
        if (m_bFourElectrode) SetSwitch95(0);
    }
    SendCommand(kCmdAuxModeOff);
    SetAuxPotential(0);
    m_nWord46 = 0;
    SendCommand(kCmdIrCompMode);
    SendCmd8(0, 0, 0);
    SendCmd123(0, 0, 0);
    SendCommand(kCmdChannelCurrent);
    SetAdcRanges(1, 1);
    if (IsImpedanceTechnique(t)) {
        const int32_t rest[7] = {1, 0, 5368, 0, 0, 0, 0};
        for (int i = 0; i < 7; ++i) m_wSine[i] = rest[i];
        SendCommand(kCmdWaveformWords);
    }
    if (m_bPurgeAfterRun) PurgeOn();
    // The solution is stirred between runs; the next run's start stops it before its quiet time.
    if (m_bStirAfterRun) StirOn();
    if (m_bRdeAfterRun) RdeOn();
    else RdeOff();
    m_wEndWord = g_bFanBetweenRuns ? 1 : 0;
    SendCommand(kCmdFan);
    if (IsProbeTechnique(t)) {
        SleepMs(2);
        SendCommand(kCmdProbeRunEnd);
        SleepMs(5);
    }
}
