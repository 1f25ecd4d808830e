// Surface patterned conditioning: the probe rasters over the X-Y rectangle like an SECM image
// and at every pixel the instrument holds the probe (and substrate) at one of two potential
// pairs for its hold time, chosen by the document's image: a pattern value of 0.5 or more
// selects the second pair. Each line is one command 80 stream driven by one control byte per
// pixel; the pattern is shown as it is written and the current after each hold reported and
// kept as the run's second image.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/InstrumentProtocol.h"
#include "platform/DrawSurface.h"
#include "platform/Ticks.h"
#include "run/LiveDisplay.h"
#include "run/probe/ProbeShared.h"
#include "settings/ProcessGlobals.h"
#include "stage/StageGlobals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Row stride of both image arrays. The pixel at x = 3, y = 2 lies at 2 * 512 + 3 = 1027.
constexpr int kSide = 512;
constexpr int kRampSteps = 80;
// Shortest hold in seconds. A step time of 0 is raised to 0.1 ms before the timers are set, while
// the status line goes on showing the time as entered.
constexpr float kMinHold = 0.0001f;

} // namespace

// m_pfImage is only read here, as the pattern, and the measured currents go to m_pfImage2, so the
// pattern survives the run. Within a line the PC and the instrument work in lockstep: one control
// byte out, one or two current words back. A stop or a timed-out read leaves both loops, and the
// end steps below the loops still run. The early returns all come before CellOn.
void CRunEngine::RunSPC(DC* dc)
{
    m_nScanMode = 0;
    m_bTiltOn = 0;
    m_bDualChannel = 0;
    const bool two = m_bE2On != 0;
    const float hold[2] = {std::max(m_fStepTime[0], kMinHold), std::max(m_fStepTime[1], kMinHold)};

    ChooseImageDrive(false);
    if (!ImageStagesReady(true)) return;
    if (!PositionImageStages()) return;

    probe::SetElectrodes(*this);
    SetFilters(m_nPotentialFilter, m_nIEFilter, m_nSignalFilter);
    // Follows the same flag as the second ReadWord in the pixel loop. The two must agree, or the
    // words read would no longer line up with the pixels.
    m_wAcqMode = two ? 1 : 0;

    SetFullView(dc);
    CGraph& g = m_graph;
    if (dc) g.PaintBackground(*dc);
    g_bStopRequest = 0;
    if (!SetUpImageGeometry()) return;
    // The live plot shows the chosen state, 0 or 1, and not the current, so the colour range is
    // fixed.
    g.m_fZMin = m_fImageZMin = 0;
    g.m_fZMax = m_fImageZMax = 1;
    g.m_bNegateCurrent = 0;
    if (dc) g.DrawImageAxes(*dc);

    // The timer words are copied out after each SetSampleTimer call because the next pass sets
    // them for the other hold. Index 0 belongs to the first potential pair and index 1 to the
    // second, matching the control byte.
    for (int phase = 0; phase < 2; ++phase) {
        SetSampleTimer(hold[phase]);
        m_awStepTable1[phase] = m_wTimerReload;
        m_awStepTable2[phase] = m_wTimerMode;
        m_awStepTable3[phase] = m_dwTimerDivider;
    }
    const float stepperSpeed = std::min(m_fIncrDist * 50, m_fStepperMaxSpeed);
    if (m_bScanByPiezo == 1) {
        ImageFastAxisWords();
        SelectStepDivider(hold[0]);
        // The exponent goes into the high byte and the divider into the low one: exponent 2 with
        // divider 4 gives 2 * 256 + 4 = 516.
        m_wAcqOption[0] = m_nStepDividerExp * 256 + m_nStepDivider;
        SelectStepDivider(hold[1]);
        m_wAcqOption[1] = m_nStepDividerExp * 256 + m_nStepDivider;
    } else {
        m_wProbeWord[0] = m_wProbeWord[1] = m_wStepLow = m_wStepHigh = 0;
    }

    StartImageRaster();
    const int32_t words[4] = {
        int32_t(PotentialToDacWord(m_fProbeE)), int32_t(SetSecondDacValue(m_fSubstrateE)),
        int32_t(PotentialToDacWord(m_fProbeE2)), int32_t(SetSecondDacValue(m_fSubstrateE2))};
    CellOn();

    const bool xFast = XIsFast();
    // Axis numbers are 0 for X and 1 for Y in the piezo calls, but the stepper calls count from 1,
    // hence the fast + 1 and slow + 1 further down.
    const int fast = xFast ? 0 : 1, slow = 1 - fast;
    const float fastStep = xFast ? m_fImageDx : m_fImageDy;
    const float fastDistance = xFast ? m_fXDistance : m_fYDistance;
    const float slowStep = xFast ? m_fImageDy : m_fImageDx;
    const int P = PointsPerLine();
    char text[200];
    for (int line = LinesInImage(); line > 0 && m_bLinkOk; --line) {
        if (xFast) m_nPixelX = 0;
        else m_nPixelY = 0;
        // The stepper gets the distance of a single pixel, not of the line, and this call must
        // come before the command that starts the line. The return moves clear
        // m_bStepperPrepareOnly again.
        if (m_bScanByPiezo != 1) {
            m_bStepperOpt2 = m_bStepperReportPos = 0;
            m_bStepperOpt8 = m_bStepperPrepareOnly = 1;
            m_fStepperSpeed = stepperSpeed;
            MoveStepper(fast + 1, fastStep);
        }
        // The first pair fills slots 0 and 1, the second slots 3 and 4. Slot 2 is skipped.
        m_wLevel[0] = words[0];
        m_wLevel[1] = words[1];
        m_wLevel[3] = words[2];
        m_wLevel[4] = words[3];
        // Must equal the number of passes of the pixel loop, since each pass sends one byte and
        // waits for its answer.
        m_dwPointCount = uint32_t(P);
        m_wProbeScan[0] = m_bScanByPiezo;
        m_wProbeScan[1] = m_nFastAxis;
        m_wAcqParam7 = 1;
        m_bPiezoStage = g_bPiezoStage;
        m_nProbeAxis = fast + 1;
        SendCommand(kCmdProbeCondition);
        if (!m_bLinkOk) break;
        for (int k = 0; k < P; ++k) {
            const int x = std::min(m_nPixelX, kSide - 1), y = std::min(m_nPixelY, kSide - 1);
            const int state = m_pfImage[y * kSide + x] >= 0.5f ? 1 : 0;
            // The byte has to go out before the read, as the current word is the answer to it. A
            // pattern value of 0.5 sends 1, one of 0.49 sends 0.
            m_link.WriteByte(uint8_t(state));
            PlotImagePixel(dc, x, y, float(state));
            const float w1 = ReadWord(dc);
            const float w2 = two && !m_bStopped ? ReadWord(dc) : 0.0f;
            if (m_bStopped || m_bReadTimedOut) break;
            const double v =
                ((double(w1) - 32768) * m_fAdcRange1 / 32768 - m_fAdcOffset1) / m_fAdcGain1;
            // The word is centred on 32768. With a range of 10, no offset and a gain of 1, the
            // word 49152 gives 16384 * 10 / 32768 = 5, and a sensitivity of 1e-6 makes that 5e-6
            // A. The sign is dropped.
            const float i = float(std::fabs(v * m_fSensitivity));
            g_fProbeCurrent = i;
            m_pfImage2[y * kSide + x] = i; // the run's data: the probe current of each pixel
            const double X = x * double(m_fIncrDist), Y = y * double(m_fIncrDist);
            const double e = state ? m_fProbeE2 : m_fProbeE,
                         es = state ? m_fSubstrateE2 : m_fSubstrateE;
            const double t = state ? m_fStepTime[1] : m_fStepTime[0];
            if (!two) {
                std::snprintf(text, sizeof text,
                              state ? "X=%.4fum  Y=%.4fum  Ep2=%.3f  T2=%.3f  i=%.3e      "
                                    : "X=%.4fum  Y=%.4fum  Ep1=%.3f  T1=%.3f  i=%.3e      ",
                              X, Y, e, t, double(i));
            } else {
                const double v2 =
                    ((double(w2) - 32768) * m_fAdcRange2 / 32768 - m_fAdcOffset2) / m_fAdcGain2;
                const float i2 = float(std::fabs(v2 * m_fSensitivity2));
                g_fProbeCurrent2 = i2;
                std::snprintf(
                    text, sizeof text,
                    state
                        ? "X=%.4fum  Y=%.4fum  Ep2=%.3f  Es2=%.3f  T2=%.3f  i1=%.3e  i2=%.3e     "
                        : "X=%.4fum  Y=%.4fum  Ep1=%.3f  Es1=%.3f  T1=%.3f  i1=%.3e   i2=%.3e    ",
                    X, Y, e, es, t, double(i), double(i2));
            }
            StatusLine(dc, m_nStatusY, text);
            if (xFast) {
                ++m_nPixelX;
                // No piezo move is sent from this loop, so the known position is advanced by hand,
                // one pixel at a time.
                if (m_bScanByPiezo == 1) g_fPiezoX = float(double(g_fPiezoX) + m_fImageDx);
            } else {
                ++m_nPixelY;
                if (m_bScanByPiezo == 1) g_fPiezoY = float(double(g_fPiezoY) + m_fImageDy);
            }
        }
        // Leaving before the counters below are raised keeps an unfinished line out of the count
        // of lines done.
        if (m_bStopped || m_bReadTimedOut) break;
        if (xFast) m_nRowsDone = ++m_nPixelY;
        else m_nColumnsDone = ++m_nPixelX;
        if (g_bRepaintWanted) RedrawImage(dc);
        vnk::Sleep(50);

        // The next line.
        if (m_bScanByPiezo != 1) {
            m_bStepperOpt2 = m_bStepperReportPos = m_bStepperOpt8 = 1;
            m_bStepperPrepareOnly = 0;
            m_fStepperSpeed = std::min(m_fIncrDist * 150, m_fStepperMaxSpeed);
            // The fast axis goes back to its stored origin rather than by a sum of pixel steps, so
            // step errors do not build up from line to line. The slow axis then moves on by one
            // step.
            MoveStepperTo(fast + 1, m_adImageOriginStepper[fast]);
            m_fStepperSpeed = std::min(m_fIncrDist * 60, m_fStepperMaxSpeed);
            MoveStepper(slow + 1, slowStep);
        } else {
            // Divider and exponent are changed as a pair (4 is 2 to the power 2, 64 is 2 to the
            // power 6): the small pair for the ramp back, the large one restored after it.
            m_anPiezoDivider[fast] = 4;
            m_anPiezoDividerExp[fast] = 2;
            // The position is set to the exact line end before the ramp and to the exact origin
            // after it, which discards the rounding of the additions made per pixel.
            PiezoPosition(fast) = float(double(m_afImageOrigin[fast]) + fastDistance);
            RampPiezo(fast, kRampSteps, -fastDistance);
            PiezoPosition(fast) = m_afImageOrigin[fast];
            m_anPiezoDivider[fast] = 64;
            m_anPiezoDividerExp[fast] = 6;
            if (m_nModel == MODEL_SECM_CLOSED_LOOP) {
                if (g_bPiezoStage) {
                    MovePiezo(slow, slowStep);
                    SleepMs(128);
                    MovePiezo(2, 0);
                    SleepMs(64);
                    MovePiezo(fast, 0);
                } else {
                    MovePiezo(fast, 0);
                    MovePiezo(slow, slowStep);
                }
            }
        }
        PumpMessages();
        if (g_bStopRequest) {
            m_bStopped = 1;
            break;
        }
    }

    // End steps: the whole pattern counts as done.
    if (m_bStopped) m_link.WriteAbort();
    // The flags may be cleared only now, after m_bStopped has decided about the abort. Draining
    // the input next keeps leftover current words from being taken for replies to later commands.
    g_bStopRequest = 0;
    m_bStopped = 0;
    m_link.DrainInput(50, 300);
    // The run keeps what it measured: the currents of the lines it finished, as a second
    // image beside the pattern, which stays whole for the next run. Lines not reached are
    // not kept.
    const int linesDone = xFast ? m_nPixelY : m_nPixelX;
    // The fast axis counts as complete and the slow one up to the last finished line. With X fast,
    // 128 pixels wide and a stop in the 41st line, this gives 128 columns and 40 rows.
    m_nColumnsDone = xFast ? m_nPixelsX : linesDone;
    m_nRowsDone = xFast ? linesDone : m_nPixelsY;
    m_bSecondElectrode = 1;
    CellOff();
    if (m_bReturnToOrigin && m_bLinkOk) {
        m_bStepperOpt2 = m_bStepperReportPos = m_bStepperOpt8 = 1;
        m_bStepperPrepareOnly = 0;
        m_fStepperSpeed = std::min(m_fIncrDist * 150, m_fStepperMaxSpeed);
        MoveStepperTo(1, m_adImageOriginStepper[0]);
        MoveStepperTo(2, m_adImageOriginStepper[1]);
        if (m_nModel == MODEL_SECM_CLOSED_LOOP || m_nModel == MODEL_SECM_PIEZO) {
            for (int axis = 0; axis < 2; ++axis) {
                m_anPiezoDivider[axis] = 4;
                m_anPiezoDividerExp[axis] = 2;
                // The ramp covers whatever lies between the tracked position and the origin, so it
                // also fits a run that ended in the middle of a line.
                RampPiezo(axis, kRampSteps,
                          float(double(m_afImageOrigin[axis]) - PiezoPosition(axis)));
                PiezoPosition(axis) = m_afImageOrigin[axis];
                m_anPiezoDivider[axis] = 64;
                m_anPiezoDividerExp[axis] = 6;
            }
        }
    }
    InitClosedLoopPiezos();
    g_bSkipWaitRequest = 0;
    m_nPoints2 = m_nColumnsDone;
    m_nPoints3 = m_nRowsDone;
}
