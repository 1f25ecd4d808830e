// The probe approach curve: the probe withdraws, takes its bulk current i0 over the quiet
// time, then approaches the sample step by step (stepper or Z piezo) inside the stream of
// command 75, recording the current against the distance travelled, until the ratio
// |i| / |i0| reaches the stop level. A controller on the ratio makes long steps while the
// ratio changes little and short ones near the stop level.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/InstrumentProtocol.h"
#include "platform/DrawSurface.h"
#include "platform/Prompt.h"
#include "platform/Ticks.h"
#include "run/EngineShared.h"
#include "run/RunErrors.h"
#include "run/probe/ProbeShared.h"
#include "settings/ProcessGlobals.h"
#include "stage/CStageSender.h"
#include "stage/StageGlobals.h"
#include "stage/StageProtocol.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr float kMinStep = 0.005f;        // um
constexpr float kMinStepperStep = 0.002f; // um
constexpr float kApproachSpeed = 32;      // um/s
constexpr float kWithdrawSpeed = 200;     // um/s
constexpr int kWithdrawRampSteps = 80;

bool UsesPiezo(const CRunEngine& e)
{
    return e.m_nPositioner == 1 && e.m_nModel != MODEL_SECM_STEPPER;
}

// The feedback's excess over the bulk current: i0 / i - 1 as the current falls over an
// insulator, i / i0 - 1 as it rises over a conductor. Both grow about as 1 / gap, near the
// sample and far from it.
double FeedbackExcess(double ratio) { return ratio < 1 ? 1 / ratio - 1 : ratio - 1; }

// The step d cut to what the two newest ratios say of the gap under the tip. Taken a step
// `moved` apart, r1 before r0, they give the gap as moved x q1 / (q0 - q1) with q the excess
// above; the step takes at most half of that gap and no more than the way left to the stop
// level, so the steps shrink as the gap does and the tip never reaches the sample. While the
// feedback does not grow (far from the sample, or readings on both sides of i0) d stands.
double GapLimitedStep(double d, double r0, double r1, double moved, double lo, double hi)
{
    if (!(r0 > 0 && r1 > 0 && moved > 0) || (r0 < 1) != (r1 < 1)) return d;
    const double q0 = FeedbackExcess(r0), q1 = FeedbackExcess(r1);
    if (!(q0 > q1)) return d;
    const double gap = moved * q1 / (q0 - q1);
    double limit = 0.5 * gap;
    const double qStop = FeedbackExcess(r0 < 1 ? lo : hi);
    if (qStop > q0) limit = std::min(limit, gap * (1 - q0 / qStop));
    return std::min(d, std::max(limit, double(kMinStep)));
}

} // namespace

int32_t probe::ApproachSamplesPerPoint(const CRunEngine& e)
{
    const double f = (e.m_nApproachSpeed == 1 && !UsesPiezo(e)) ? 1 : 2;
    const double period = e.m_nLineFrequency == 50 ? 0.02 : 0.0166667;
    double k = f * e.m_fIncrTime / period;
    if (k > 1) k = std::trunc(k + 0.0001);
    double samples = k * period / e.m_fAdcConvTime;
    if (e.m_nLineFrequency == 50 && samples > 65536) samples = 60000;
    if (e.m_nLineFrequency != 50 && samples > 65535) samples = 58333;
    return int32_t(samples + 0.499);
}

float CRunEngine::ProbeCurrentOfSum(double sum, int channel) const
{
    const double n = m_fCycles > 0 ? m_fCycles : 1;
    const float v = engine::Volts(*this, sum / n, channel);
    return engine::Signed(*this, v, channel == 2 ? m_fSensitivity2 : m_fSensitivity);
}

double CRunEngine::SendApproachStep(float distance)
{
    double n = std::fabs(double(distance)) / 0.001 + 0.1;
    const double perUm = g_nStepperType == 2 ? 2000.0 : 1000.0; // counts the stepper takes
    if (g_nStepperType == 2) n *= 2.0;
    const int64_t count = int64_t(n);
    m_wStage[0] = int32_t(count % 65536);
    m_wStage[1] = int32_t(count / 65536);
    m_link.WriteByte(1);
    SendWord(m_wStage[0]);
    SendWord(m_wStage[1]);
    return double(count) / perUm;
}

void CRunEngine::RunPAC(DC* dc)
{
    const bool piezo = UsesPiezo(*this);
    if (piezo) m_bStepperStage = 1;
    else m_bPiezoStageOn = 0;
    m_bStepperPrepareOnly = 0;
    PrepareStages();
    if (!m_bLinkOk || !m_bStepperOk || !g_bStepperReset) return;
    const bool piezoModel = m_nModel == MODEL_SECM_CLOSED_LOOP || m_nModel == MODEL_SECM_PIEZO;
    if (piezo && piezoModel && g_bPiezoStage && m_nModel == MODEL_SECM_CLOSED_LOOP &&
        (!m_bClosedLoopOk || !m_abPiezoCal[0] || !m_abPiezoCal[1] || !m_abPiezoCal[2]))
        return;
    SetFilters(m_nPotentialFilter, m_nIEFilter, m_nSignalFilter);
    RunPACApproach(dc);
    m_bStopped = 0;
    CellOff();
    m_fStepperSpeed = kApproachSpeed;
    m_bStepperOpt2 = m_bStepperReportPos = m_bStepperOpt8 = 1;
    m_bStepperPrepareOnly = 0;
    MoveStepperZ(-0.001);
    if (m_bI2On) {
        AppendSecondCurve();
    }
}

void CRunEngine::RunPACApproach(DC* dc)
{
    const bool piezo = UsesPiezo(*this);
    const bool two = m_bI2On != 0; // "i2 On": the substrate current too
    const float M = m_fMaxZIncr > 0 ? m_fMaxZIncr : 0.5f;
    const double Kp = 4.0 * M, Kd = 8.0 * M, Kdd = 4.0 * M / 50;
    SetSensitivity(m_wSensitivity);
    if (!m_bLinkOk) return;
    probe::HoldElectrodes(*this);
    CellOn();
    if (RunPreconditioning(dc) != 0) return;
    m_bStopped = 0;

    // Live plot: distance from the start against the current.
    const float W = m_fWithdrawDist;
    m_graph.m_fXMin = W > 0 ? -W : 0;
    m_graph.m_fXMax = W > 0 ? W : 50;
    m_wAcqMode = two ? 1 : 0;
    if (!two) {
        m_graph.m_fYMin = 0;
        m_graph.m_fYMax = m_fSensitivity / 1000;
        if (dc) {
            m_graph.PaintBackground(*dc);
            m_graph.DrawXAxis(*dc);
            m_graph.DrawYAxis(*dc);
        }
        m_wSampleCount = std::min<int32_t>(int32_t(m_fIncrTime / m_fAdcConvTime), 65535);
    } else {
        const float sens[2] = {m_fSensitivity, m_fSensitivity2};
        for (int plot = 1; plot <= 2; ++plot) {
            if (plot == 1) SetLeftPlotArea(dc);
            else SetRightPlotArea(dc);
            m_graph.m_fXMin = W > 0 ? -W : 0;
            m_graph.m_fXMax = W > 0 ? W : 50;
            m_graph.m_fYMin = 0;
            m_graph.m_fYMax = sens[plot - 1] / 1000;
            m_graph.SetAxisTitles();
            if (dc) {
                m_graph.DrawXAxis(*dc);
                m_graph.DrawYAxis(*dc);
            }
            StorePlotRanges(plot);
        }
        m_wSampleCount = std::min<int32_t>(int32_t(0.1 / double(m_fAdcConvTime)), 65535);
    }
    SetFullView(dc);
    StatusLine(dc, m_nStatusY2, "Please wait...");

    // Withdraw.
    double Z = 0;
    if (W != 0) {
        m_fStepperSpeed = kWithdrawSpeed;
        m_bStepperOpt2 = 0;
        m_bStepperReportPos = 1;
        m_bStepperOpt8 = 1;
        if (!piezo) {
            MoveStepperZ(-double(W));
        } else if (W <= g_fPiezoZ) {
            RampPiezo(2, kWithdrawRampSteps, -W);
        } else {
            const float z = g_fPiezoZ;
            RampPiezo(2, kWithdrawRampSteps, -z);
            MoveStepperZ(-(double(W) - z));
        }
        if (!m_bLinkOk || !m_bStepperOk) return;
        Z = -double(W);
    }

    // Quiet time: its last reading is i0.
    const uint32_t start = vnk::GetTickCount();
    char text[256];
    const SkippableWait wait;
    for (;;) {
        m_wAdcChannel = two ? 11 : 0;
        SendCommand(kCmdAdcSum);
        if (!m_bLinkOk) return;
        double sum = 0, sum2 = 0;
        CStageSender reader(m_link);
        if (!reader.ReadReply(
                4, vnk::stage::kStageReplyMs + uint32_t(m_wSampleCount * m_fAdcConvTime * 1000),
                sum) ||
            (two && !reader.ReadReply(4, vnk::stage::kStageReplyMs, sum2))) {
            m_bLinkOk = 0;
            ShowRunError(RUNERR_LINK_FAILED);
            return;
        }
        const double n = m_wSampleCount > 0 ? m_wSampleCount : 1;
        g_fProbeCurrent = engine::Signed(*this, engine::Volts(*this, sum / n, 1), m_fSensitivity);
        m_fCurrentSign = g_fProbeCurrent < 0 ? -1.0f : 1.0f;
        m_bNegativeI0 = g_fProbeCurrent < 0;
        const double elapsed = (vnk::GetTickCount() - start) / 1000.0;
        if (two) {
            g_fProbeCurrent2 =
                engine::Signed(*this, engine::Volts(*this, sum2 / n, 2), m_fSensitivity2);
            m_fCurrentSign2 = g_fProbeCurrent2 < 0 ? -1.0f : 1.0f;
            m_bNegativeI02 = g_fProbeCurrent2 < 0;
            std::snprintf(text, sizeof text, "Z=%.4fum  Quiet Time =%.1f  i1=%.3eA  i2=%.3eA  ",
                          0.0, elapsed, double(g_fProbeCurrent), double(g_fProbeCurrent2));
        } else {
            vnk::Sleep(1);
            std::snprintf(text, sizeof text, "Z=%.4fum  Quiet Time =%.1f  i=%.3eA  ", 0.0, elapsed,
                          double(g_fProbeCurrent));
        }
        StatusLine(dc, m_nStatusY, text);
        PumpMessages();
        if (g_bStopRequest) return;
        if (g_bSkipWaitRequest) {
            g_bSkipWaitRequest = 0;
            break;
        }
        if (elapsed >= double(m_fQuietTime)) break;
    }
    if (!two) {
        m_wAdcChannel = 0;
        SendCommand(kCmdAdcChannel);
    }
    m_fI0 = g_fProbeCurrent;
    m_fI02 = g_fProbeCurrent2;
    m_fAbsI0 = m_fI0;
    probe::TakeCurveSigns(*this);
    std::snprintf(text, sizeof text, "i0=%.3eA          ", double(m_fI0));
    StatusLine(dc, m_nStatusY2, text);
    // The stop level is a ratio to i0: a bulk current below one count of the converter is
    // noise, and an approach on it would stop at its first reading or never.
    const double count =
        std::fabs(double(engine::Volts(*this, 32769, 1)) - double(engine::Volts(*this, 32768, 1))) *
        double(m_fSensitivity);
    if (!(std::fabs(double(m_fI0)) >= count)) {
        std::snprintf(text, sizeof text,
                      "The probe current far from the sample, i0=%.3eA, is below what the "
                      "sensitivity resolves (%.1eA): the approach has nothing to stop at. Check "
                      "the probe potential and the sensitivity.",
                      double(m_fI0), count);
        vnk::Prompt::MessageBox(text, "Warning", vnk::MB_OK);
        return;
    }
    const double a = std::fabs(double(m_fI0));

    // Stop levels.
    const double t = m_nCurrentLimitMode == 1 ? m_fEndCurrentLevel / a : m_fEndCurrentRatio / 100.0;
    double lo = 0.75, hi = t;
    if (t <= 1) {
        lo = t;
        hi = 1.25;
    }

    // Probe pulses before each reading.
    m_nPulseMode = 0;
    if (m_bE1PulseOn && m_fPulseDuration > 0) {
        m_nPulseMode = 1;
        PrepareProbePulses();
    }

    // Conversions per step: whole mains periods.
    SetSampleTimer(m_fIncrTime);
    m_nSamplesPerPoint = probe::ApproachSamplesPerPoint(*this);
    m_fCycles = float(m_nSamplesPerPoint);

    // The start block.
    m_nProbeAxis = 3;
    float v = kApproachSpeed / 0.001f + 0.1f;
    if (g_nStepperType == 2) v *= 2.0f;
    m_wStage[2] = int32_t(int64_t(v) % 65536);
    m_wStage[3] = int32_t(int64_t(v) / 65536);
    m_bStepperOpt2 = m_bStepperReportPos = m_bStepperOpt8 = 0;
    m_bStepperPrepareOnly = 0;
    m_bStepperForward = 1;
    BuildStepperFlags();
    m_wStage[4] = m_nStepperFlags;
    m_wAcqParam5 = m_nPulseMode;
    m_wLevel[0] = m_nPulseEWord;
    m_wLevel[1] = m_nPulse2EWord;
    m_bPiezoStage = g_bPiezoStage;
    m_wAverageCount = m_nSamplesPerPoint;
    SendCommand(kCmdProbeApproach);
    if (!m_bLinkOk) return;

    // The approach.
    const int capacity = two ? m_nDataLength / 2 : m_nDataLength;
    int n = 0, stride = 1, countdown = 1;
    m_nPoints = 0;
    double r0 = 0, r1 = 0, r2 = 0, p = M;
    double moved = 0; // how far the tip went between the readings r1 and r0
    const double tRatio = m_fEndCurrentRatio / 100.0;
    m_graph.m_bPenUp = 1;
    for (;;) {
        const double r = r0;
        const double dr = Kd * (r - r1) + Kdd * (r - 2 * r1 + r2);
        double d;
        if (r <= 0.9 || r >= 1.1) d = r <= 1 ? Kp * (r - lo) + dr : -(Kp * (r - hi) + dr);
        else {
            d = Kp * (r - tRatio) + dr;
            if (m_fEndCurrentRatio > 100) d = -d;
        }
        if (d < 0) d = 0.9 * p;
        if (d < kMinStep) d = kMinStep;
        if (d > M) d = M;
        d = GapLimitedStep(d, r0, r1, moved, lo, hi);
        p = d;

        bool stepperStep = false;
        if (!piezo) {
            if (StepperPosition(3) + d < 0 || StepperPosition(3) + d > m_fStepperTravel) {
                m_link.WriteAbort();
                ShowRunError(RUNERR_STEPPER_LIMIT);
                break;
            }
            if (d < kMinStepperStep) d = kMinStepperStep;
            // The stepper goes the whole counts sent; the curve and the position follow it.
            const double sent = SendApproachStep(float(d));
            StepperPosition(3) += sent;
            Z += sent;
            moved = sent;
            stepperStep = true;
        } else {
            if (double(g_fPiezoZ) + d > m_afPiezoRange[2]) {
                m_link.WriteAbort();
                ShowRunError(RUNERR_PIEZO_LIMIT);
                break;
            }
            g_fPiezoZ = float(double(g_fPiezoZ) + d);
            Z += d;
            moved = d;
            if (m_nModel == MODEL_SECM_CLOSED_LOOP || m_nModel == MODEL_SECM_PIEZO) {
                m_link.WriteByte(2);
                if (!g_bPiezoStage) {
                    const double volts = double(g_fPiezoZ) / m_afPiezoRange[2] * 9 + 0.5;
                    m_nPiezoDacZ = int32_t(volts * 65535 / 10);
                    SendWord(m_nPiezoDacZ);
                } else {
                    SelectStepDivider(m_fIncrTime);
                    const uint32_t target = PiezoTarget(2, g_fPiezoZ);
                    SendWord(int32_t(target % 65536));
                    SendWord(int32_t(target / 65536));
                    SendWord(m_nStepDividerExp * 256 + m_nStepDivider);
                }
            }
        }

        const float s1 = ReadSum32(dc);
        const float s2 = two && !m_bStopped ? ReadSum32(dc) : 0.0f;
        if (m_bStopped || m_bReadTimedOut) break;
        const float i = ProbeCurrentOfSum(s1, 1);
        const float i2 = two ? ProbeCurrentOfSum(s2, 2) : 0.0f;
        // A reading at the converter's end is stored, marked and said, and ends the approach:
        // the current beyond it is unknown, so the probe goes no nearer.
        const double n1 = m_fCycles > 0 ? m_fCycles : 1;
        bool clipped = false;
        for (int ch = 1; ch <= (two ? 2 : 1); ++ch) {
            const float volts = engine::Volts(*this, (ch == 1 ? s1 : s2) / n1, ch);
            clipped |= std::fabs(volts) > m_fOverflowLevel;
            engine::CheckOverflow(*this, dc, volts, ch);
        }
        g_fProbeCurrent = i;
        if (two) g_fProbeCurrent2 = i2;
        const float y = i * m_fCurrentSign, y2 = i2 * m_fCurrentSign2;
        const float z = float(Z);
        WriteLogField(&z);
        WriteLogField(&i);
        if (two) WriteLogField(&i2);

        if (--countdown == 0) {
            m_pfX[n] = z;
            m_pfY[n] = i;
            if (two) m_pfY[m_nDataLength / 2 + n] = i2;
            if (z > m_graph.m_fXMax) {
                m_graph.m_fXMax *= 2;
                m_fPlot1XMax *= 2;
                m_fPlot2XMax *= 2;
                RedrawRunPlot(dc);
            }
            countdown = stride;
            m_nPoints = ++n;
            if (n >= capacity - 1) {
                // Full: every stored series keeps its shape with half the points.
                for (int j = 0; j < capacity / 2; ++j) {
                    m_pfX[j] = 0.5f * (m_pfX[2 * j] + m_pfX[2 * j + 1]);
                    m_pfY[j] = 0.5f * (m_pfY[2 * j] + m_pfY[2 * j + 1]);
                    if (two) {
                        float* y2s = m_pfY + m_nDataLength / 2;
                        y2s[j] = 0.5f * (y2s[2 * j] + y2s[2 * j + 1]);
                    }
                }
                n = capacity / 2 - 1;
                m_nPoints = n;
                stride *= 2;
                countdown = stride;
            }
        }

        // Display.
        if (!two) {
            CheckYRange(dc, y);
            std::snprintf(text, sizeof text, "Z=%.4fum  i=%.3eA   Z Incr=%.4fum   ", Z, double(i),
                          d);
            StatusLine(dc, m_nStatusY, text);
            if (dc) m_graph.PlotPoint(*dc, z, FoldIntoYRange(y));
        } else {
            SetFullView(dc);
            std::snprintf(text, sizeof text, "Z=%.4fum  ip=%.3eA  is=%.3eA  Z Incr=%.4fum  ", Z,
                          double(i), double(i2), d);
            StatusLine(dc, m_nStatusY, text);
            probe::PlotTwoChannels(*this, dc, z, y, y2);
        }

        // The bytes that follow the reading come first, so none is left in the input.
        if (m_nPulseMode) ReadByte(dc);
        if (stepperStep && !m_bStopped) ReadByte(dc);
        if (m_bStopped || m_bReadTimedOut) break;
        r2 = r1;
        r1 = r0;
        r0 = std::fabs(double(i)) / a;
        if (clipped || r0 >= hi || r0 <= lo) break;
        if (PollRunControl(dc)) break;
    }

    // Closing: leave the stream.
    m_link.WriteAbort();
    Wait(100);
    m_link.WriteAbort();
    m_bStopped = 0;
    Wait(100);
    m_link.DrainInput(50, 500);
    vnk::Prompt::Beep();
}
