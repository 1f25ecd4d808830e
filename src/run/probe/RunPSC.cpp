// The probe scan curve at constant height: the probe moves along X, Y or Z over the travel
// distance, by the piezo or by the stepper, and the instrument returns one summed reading
// per increment inside the line stream of command 76: the probe current (amperometry, with
// the substrate's as a second curve) or the probe potential (potentiometry). With a tilt
// ratio the Z piezo follows the sample's slope along the scan.
#include "run/probe/ProbeShared.h"

#include "control/RunRequests.h"
#include "link/InstrumentProtocol.h"
#include "platform/DrawSurface.h"
#include "platform/Prompt.h"
#include "platform/Ticks.h"
#include "run/EngineShared.h"
#include "run/RunErrors.h"
#include "settings/ProcessGlobals.h"
#include "stage/StageGlobals.h"
#include "stage/StageProtocol.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
// Steps into which RampPiezo divides the piezo's share of a shift before the line.
constexpr int kShiftRampSteps = 80;
const char kAxisLetter[3] = {'X', 'Y', 'Z'};
} // namespace

// Settings that rule a line out end the run before the stages are prepared. After that come the
// stage shift, the amplifier, the axes and the quiet time, and one command then starts the whole
// line. The loop only reads sums from the stream, so every word the command uses must be set
// before it is sent. Distances go to m_pfX and readings to m_pfY.
void CRunEngine::RunPSC(DC* dc)
{
    // The clamp keeps the index inside the three-element axis tables used below.
    const int axis = std::clamp<int>(m_nScanDirection, 0, 2);
    const double D = m_fXDistance, absD = std::fabs(D);
    const bool potentiometry = m_nScanMode == 1;
    bool two = m_bI2On && !potentiometry;
    const float travel = m_afPiezoRange[axis];
    const float p = PiezoPosition(axis);

    // Tilt: the Z piezo follows a sloping sample along an X or a Y scan.
    float ratio = axis == 0 ? m_fXTiltRatio : axis == 1 ? m_fYTiltRatio : 0.0f;
    const double dz = D * double(ratio);
    // Only the end of the slope needs checking, as Z changes linearly from its present position.
    // With D = -100 and a ratio of 0.02, dz is -2; from Z = 1 the line would end at -1, so the
    // tilt is dropped and the scan goes on flat.
    if (ratio != 0 && (double(g_fPiezoZ) + dz > m_afPiezoRange[2] || double(g_fPiezoZ) + dz < 0)) {
        vnk::Prompt::MessageBox(
            double(g_fPiezoZ) + dz > m_afPiezoRange[2]
                ? "Titl adjust exceeds the piezo Z lower range.\nTilt action is cancelled."
                : "Titl adjust exceeds the piezo Z upper range.\nTilt action is cancelled.",
            "Warning", vnk::MB_OK);
        ratio = 0;
    }
    // Set after the range check, so the later branches see only a tilt that was accepted.
    m_bTiltOn = ratio != 0;

    // Stage choice.
    int byPiezo = 1;
    // The stepper model overrides the positioner setting, and the changed m_nPositioner outlives
    // this call. A value of 1 forces the stepper; 2 asks for the piezo and brings a warning when
    // the distance is too long; other values fall back to the stepper silently.
    if (m_nModel == MODEL_SECM_STEPPER) m_nPositioner = 1, byPiezo = 0;
    if (absD > double(travel)) byPiezo = 0;
    if (m_nPositioner == 1) byPiezo = 0;
    else if (m_nPositioner == 2 && !byPiezo)
        vnk::Prompt::MessageBox(
            "Scan distance exceeds piezo range.\nStepper motor will be used for scanning.",
            "Warning", vnk::MB_OK);
    m_bStepperPrepareOnly = 0;
    // A tilted line still needs the piezo stage for Z, even when the stepper does the scan.
    if (!byPiezo && !m_bTiltOn) m_bPiezoStageOn = 0;
    bool shift = false;
    if (byPiezo) {
        m_bStepperStage = 0;
        // True when the piezo has no more room ahead than the scan needs. With a travel of 100, a
        // position of 70 and D = 50, only 30 is left, so the stepper has to take over part of the
        // offset.
        shift = (D > 0 && double(travel) - p <= absD) || (D < 0 && double(p) <= absD) || D == 0;
        if (shift) m_bStepperStage = 1;
    }
    // A stepper sweeping on its own gives the link only the point time minus the conversions.
    const float xfer = (two ? 8 : 4) * m_fValueXferTime;
    // The same transfer time is subtracted when the conversions per point are computed, so this
    // check keeps that difference from going negative.
    if (!byPiezo && m_fIncrTime < xfer) {
        RefuseRun(RUNERR_NO_TRANSFER_TIME);
        return;
    }
    // The point count: a travel shorter than one increment would wait for data forever.
    const int points = probe::LinePoints(absD, m_fIncrDist);
    const float incr = probe::LineIncrement(*this, absD);
    // Written as a negation so that a NaN increment also ends the run.
    if (!(incr > 0)) return;
    if (points < 1) {
        RefuseRun(RUNERR_X_POINTS);
        return;
    }
    // A stepper that carries the probe along the line while it reads (no tilt, no pulses,
    // which step it point by point) must keep the point rate.
    const bool pulses = m_bE1PulseOn && (m_fPulseDuration > 0 || m_fPulse2Duration > 0);
    if (!byPiezo && !m_bTiltOn && !pulses && !probe::StepperFollowsPointRate(*this, incr)) return;

    PrepareStages();
    if (!m_bLinkOk || !m_bStepperOk || !g_bStepperReset) return;
    const bool piezoModel = m_nModel == MODEL_SECM_CLOSED_LOOP || m_nModel == MODEL_SECM_PIEZO;
    // On the calibrated piezo stage the start and step words are built from the calibration, so
    // all three axes must have one before a line is started.
    if (piezoModel && g_bPiezoStage && byPiezo &&
        (!m_bClosedLoopOk || !m_abPiezoCal[0] || !m_abPiezoCal[1] || !m_abPiezoCal[2]))
        return;

    // Stage positioning.
    if (!byPiezo) {
        ReadStepperPosition(axis + 1);
        if (!m_bLinkOk || !m_bStepperOk) return;
        // Start plus signed distance must stay within 0 and the stepper travel. The position is
        // read just before, so the check does not rest on an old value.
        if (D + m_dStepperPos > m_fStepperTravel || D + m_dStepperPos < 0) {
            RefuseRun(RUNERR_STEPPER_LIMIT);
            return;
        }
    } else if (shift && D != 0) {
        m_fStepperSpeed = 200;
        m_bStepperReportPos = 1;
        if (D > 0) {
            // The missing room. In the example of travel 100, position 70 and D = 50, s is 20: the
            // stepper goes +20 and the piezo -20, which leaves the probe in place and lets the
            // scan end exactly at 100.
            const double s = absD - (double(travel) - p);
            if (axis < 2) {
                MoveStepper(axis + 1, s);
                RampPiezo(axis, kShiftRampSteps, float(-s));
            } else {
                // For Z the negative move comes first, here and for a negative D alike, so between
                // the two moves the probe's coordinate lies below its start and not above it.
                RampPiezo(2, kShiftRampSteps, float(-s));
                MoveStepper(3, s);
            }
        } else {
            // Mirror case: at position 30 with D = -50, s is 20, the piezo rises to 50 and the
            // scan ends at 0.
            const double s = absD - p;
            MoveStepper(axis + 1, -s);
            RampPiezo(axis, kShiftRampSteps, float(s));
        }
        if (!m_bLinkOk || !m_bStepperOk) return;
    }

    // Amplifier.
    SetFilters(m_nPotentialFilter, m_nIEFilter, m_nSignalFilter);
    probe::SetElectrodes(*this, potentiometry);
    m_bStopped = m_bNegativeI0 = m_bNegativeI02 = 0;
    if (!engine::RunPreconditioningOnCell(*this, dc)) return;

    // Display.
    m_graph.m_nPlotMode = m_nScanMode;
    float e0 = 0;
    // Measured before the axes are drawn because the potential axis opens 10 mV to either side of
    // it.
    if (potentiometry) e0 = MeasureOpenCircuitPotential();
    const float step = D > 0 ? incr : -incr;
    m_fSampleInterval = step;
    const float xMin = D > 0 ? 0.0f : float(D), xMax = D > 0 ? float(D) : 0.0f;
    m_fYFullScale = m_fSensitivity / 1000;
    m_fYFullScale2 = m_fSensitivity2 / 1000;
    m_graph.m_fXMin = xMin;
    m_graph.m_fXMax = xMax;
    m_graph.m_fYMin = potentiometry ? e0 - 0.01f : 0.0f;
    m_graph.m_fYMax = potentiometry ? e0 + 0.01f : m_fYFullScale;
    if (!two) {
        m_wAcqMode = kAcqWord;
        probe::PaintAxes(*this, dc);
    } else {
        m_wAcqMode = kAcqAveraged;
        const float tops[2] = {m_fYFullScale, m_fYFullScale2};
        for (int plot = 1; plot <= 2; ++plot) {
            if (plot == 1) SetLeftPlotArea(dc);
            else SetRightPlotArea(dc);
            m_graph.m_fXMin = xMin;
            m_graph.m_fXMax = xMax;
            m_graph.m_fYMin = 0;
            m_graph.m_fYMax = tops[plot - 1];
            m_graph.SetAxisTitles();
            if (dc) {
                m_graph.DrawXAxis(*dc);
                m_graph.DrawYAxis(*dc);
            }
            // Each half's ranges are stored before the next pass overwrites them in m_graph.
            StorePlotRanges(plot);
        }
    }
    SetFullView(dc);

    // Scan words.
    m_wProbeWord[0] = m_wProbeWord[1] = m_wStepLow = m_wStepHigh = 0;
    // Exponent in the high byte, divider in the low byte: 2 and 5 give 517.
    m_wAcqOption[0] = m_nStepDividerExp * 256 + m_nStepDivider;
    if (!byPiezo) {
        m_bStepperOpt2 = 0;
        m_bStepperReportPos = 0;
        m_bStepperOpt8 = 1;
        // The whole distance is prepared here for a continuous sweep. With pulses or tilt, a later
        // MoveStepper call prepares a single step instead.
        m_bStepperPrepareOnly = 1;
        m_fStepperSpeed = PointRateStepperSpeed(incr);
        MoveStepper(axis + 1, D);
    } else if (piezoModel) {
        uint32_t w = 0;
        if (!g_bPiezoStage) {
            m_wProbeWord[1] = 0;
            // Maps the travel onto 0.5 to 9.5 of a ten-unit scale spread over 65535 codes.
            // Mid-travel gives 5 units, code 32767.
            m_wProbeWord[0] =
                int32_t((double(PiezoPosition(axis)) / travel * 9 + 0.5) * 65535 / 10);
            // Step in codes with 16 fraction bits, using the same 0.9 share of the scale as the
            // start word. An increment of 0.1 on a travel of 100 is about 58.98 codes: 58 goes to
            // the high word and the fraction to the low word. Without the fraction the error would
            // add up over the line.
            w = uint32_t(double(incr) / travel * 0.9 * 65535 * 65536);
        } else {
            const uint32_t t = PiezoTarget(axis, PiezoPosition(axis));
            m_wProbeWord[1] = int32_t(t % 65536);
            m_wProbeWord[0] = int32_t(t / 65536);
            const double span = double(m_afPiezoCalHi[axis]) - m_afPiezoCalLo[axis];
            // Same 16-bit fraction format, but scaled by the axis's calibrated code span.
            w = uint32_t(double(incr) / m_afPiezoRange[axis] * span * 65536);
            SelectStepDivider(m_fIncrTime);
            m_wAcqOption[0] = m_nStepDividerExp * 256 + m_nStepDivider;
        }
        // Two's complement for a backward scan: one code down, 65536, becomes high word 65535 and
        // low word 0. It must precede the split so that the borrow reaches both words.
        if (D < 0) w = uint32_t(0x100000000ull - w);
        m_wStepHigh = int32_t(w / 65536);
        m_wStepLow = int32_t(w % 65536);
    }
    probe::SetElectrodes(*this, potentiometry);

    // Quiet time.
    char text[160];
    bool stopped = false;
    const uint32_t start = vnk::GetTickCount();
    if (!potentiometry) CellOn();
    else {
        SetSwitch93(0);
        SetSwitch92(1);
        SetSwitch91(1);
        Wait(int(3000 * m_fIncrTime));
    }
    // As many conversions as fit into 0.1 s, about 1000 at 0.0001 s each, capped at what a 16-bit
    // word holds.
    m_wSampleCount = std::min<int32_t>(int32_t(0.1 / double(m_fAdcConvTime)), 65535);
    const SkippableWait wait;
    for (;;) {
        m_wAdcChannel = potentiometry ? 3 : two ? 11 : 0;
        double sum = 0, sum2 = 0;
        if (!probe::ReadQuietSums(*this, two, sum, sum2)) return;
        const double n = m_wSampleCount > 0 ? m_wSampleCount : 1;
        const double elapsed = (vnk::GetTickCount() - start) / 1000.0;
        const float v = engine::Volts(*this, sum / n, 1);
        if (potentiometry) {
            m_fCurrentSign = v < 0 ? -1.0f : 1.0f;
            std::snprintf(text, sizeof text, "Quiet Time =%.1f  E=%.4fV             ", elapsed,
                          double(-v));
        } else {
            probe::TakeQuietCurrents(*this, two, sum, sum2, n);
            if (two) {
                std::snprintf(text, sizeof text,
                              "Quiet Time =%.1f  i1=%.3eA  i2=%.3eA              ", elapsed,
                              double(g_fProbeCurrent), double(g_fProbeCurrent2));
            } else {
                std::snprintf(text, sizeof text, "Quiet Time =%.1f  i=%.3eA                 ",
                              elapsed, double(g_fProbeCurrent));
            }
        }
        if (m_fQuietTime > 0) StatusLine(dc, m_nStatusY, text);
        // Tested after the reading, so even a quiet time of zero takes one reading before the
        // curve signs are set.
        if (elapsed >= double(m_fQuietTime)) break;
        vnk::Sleep(1);
        // Ending the wait early leads straight into the line unless stopped was set as well.
        if (!probe::QuietTimeGoesOn(*this, stopped)) break;
    }
    if (!potentiometry) {
        m_wAdcChannel = 0;
        SendCommand(kCmdAdcChannel);
        probe::TakeCurveSigns(*this);
    }

    double x = 0;
    if (!stopped) {
        // Pulses before each reading.
        m_nPulseMode = 0;
        if (m_bE1PulseOn && (m_fPulseDuration > 0 || m_fPulse2Duration > 0)) {
            m_nPulseMode = 1;
            if (!byPiezo) {
                // A third state: the stepper advances point by point. Tests for 0 below then mean
                // a continuous or tilted stepper line, and the end steps, which test for 1, still
                // read the stepper back.
                byPiezo = 2;
                m_bStepperOpt2 = m_bStepperReportPos = 0;
                m_bStepperOpt8 = m_bStepperPrepareOnly = 1;
                // Allows 0.05 s for a step: an increment of 10 asks for a speed of 200, up to the
                // stepper's maximum.
                m_fStepperSpeed = std::min(incr / 0.05f, m_fStepperMaxSpeed);
                MoveStepper(axis + 1, step);
            }
            PrepareProbePulses();
        } else {
            m_wTimerReload = m_wTimerMode = 0;
            m_dwTimerDivider = 0;
        }
        // With tilt the line is paced by the step divider and a stepper advances point by
        // point; the Z start and step words follow the slope.
        for (int32_t& w : m_wProbeExtra) w = 0;
        if (m_bTiltOn) {
            SelectStepDivider(m_fIncrTime);
            m_wAcqOption[0] = m_nStepDividerExp * 256 + m_nStepDivider;
            if (byPiezo == 0 && !m_nPulseMode) {
                m_bStepperOpt2 = m_bStepperReportPos = 0;
                m_bStepperOpt8 = m_bStepperPrepareOnly = 1;
                m_fStepperSpeed = std::min(incr / 0.05f, m_fStepperMaxSpeed);
                MoveStepper(axis + 1, step);
            }
            const uint32_t z0 = PiezoTarget(2, g_fPiezoZ);
            m_wProbeExtra[0] = int32_t(z0 % 65536);
            m_wProbeExtra[1] = int32_t(z0 / 65536);
            const double span = double(m_afPiezoCalHi[2]) - m_afPiezoCalLo[2];
            // The slope is spread evenly over the points. With dz = 2, 100 points, a range of 100
            // and a span of 50000 codes, each point moves Z by about 10 codes. The magnitude is
            // converted first because a negative double does not convert to unsigned reliably; the
            // sign follows below.
            uint32_t zStep = uint32_t(std::fabs(dz) / points / m_afPiezoRange[2] * span * 65536);
            if (dz < 0) zStep = uint32_t(0x100000000ull - zStep);
            m_wProbeExtra[2] = int32_t(zStep % 65536);
            m_wProbeExtra[3] = int32_t(zStep / 65536);
        }
        // Conversions per point.
        double n = 0;
        if (byPiezo == 0 && !m_bTiltOn) {
            SetSampleTimer(m_fIncrTime);
            // With an increment time of 0.05, a transfer time of 0.001 and a conversion time of
            // 0.0001, one channel gets about 460 conversions and two channels about 210 each.
            n = two ? (m_fIncrTime - 8 * m_fValueXferTime) / 2 / m_fAdcConvTime
                    : (m_fIncrTime - 4 * m_fValueXferTime) / m_fAdcConvTime;
        } else {
            n = two ? m_fIncrTime / 2 / m_fAdcConvTime : m_fIncrTime / m_fAdcConvTime;
        }
        // At least one conversion, since the count also becomes the divisor m_fCycles.
        int32_t count = n > 0 ? int32_t(n) : 1;
        if (count > 65535) count = 50000;
        m_nSamplesPerPoint = count;
        m_fCycles = float(count);

        // The line.
        m_bStopped = 0;
        if (m_nModel == MODEL_SECM_CLOSED_LOOP && g_bPiezoStage && m_abPiezoCal[2])
            ReadPiezoPosition(2);
        m_wAcqParam5 = m_nPulseMode;
        m_wLevel[0] = m_nPulseEWord;
        m_wLevel[1] = m_nPulse2EWord;
        m_dwPointCount = uint32_t(points);
        m_wProbeScan[0] = byPiezo;
        m_wProbeScan[1] = axis;
        m_wAcqParam7 = m_bCellOnBetweenRuns;
        m_bPiezoStage = g_bPiezoStage;
        m_wAverageCount = count;
        // Counted from 1, while the axis in m_wProbeScan counts from 0.
        m_nProbeAxis = axis + 1;
        m_nProbeWord76 = m_bTiltOn;
        SendCommand(kCmdProbeLine);
        if (!m_bLinkOk) return;
        m_nPoints = 0;
        m_graph.m_bPenUp = 1;
        // Two curves share m_pfY, so each may fill only half of m_nDataLength.
        for (int k = 0; k < points && k < (two ? m_nDataLength / 2 : m_nDataLength); ++k) {
            const float s1 = ReadSum32(dc);
            // The stream carries the two sums alternately, so the second must be taken before the
            // next point. After a stop it is not waited for, and the incomplete point is dropped.
            const float s2 = two && !m_bStopped ? ReadSum32(dc) : 0.0f;
            if (m_bStopped || m_bReadTimedOut) break;
            float stored, shown, i2 = 0, shown2 = 0;
            if (potentiometry) {
                stored = shown = -engine::Volts(*this, s1 / m_fCycles, 1);
            } else {
                // The stored value keeps its own sign; the curve sign is applied only to what is
                // plotted.
                stored = ProbeCurrentOfSum(s1, 1);
                g_fProbeCurrent = stored;
                shown = stored * m_fCurrentSign;
                if (two) {
                    i2 = ProbeCurrentOfSum(s2, 2);
                    g_fProbeCurrent2 = i2;
                    shown2 = i2 * m_fCurrentSign2;
                }
            }
            // Advanced before storing, so the first point lies at one step and not at zero. The
            // total also tells the end steps how far the piezo went.
            x += step;
            const float xf = float(x);
            m_pfX[k] = xf;
            m_pfY[k] = stored;
            if (two) m_pfY[m_nDataLength / 2 + k] = i2;
            WriteLogField(&xf);
            WriteLogField(&stored);
            if (two) WriteLogField(&i2);
            const char letter = kAxisLetter[axis];
            if (!two) {
                CheckYRange(dc, shown);
                if (potentiometry)
                    std::snprintf(text, sizeof text,
                                  axis == 2 ? "%c=%.3fum  E=%.4fV       "
                                            : "%c=%.3fum  E=%.4fV                        ",
                                  letter, x, double(stored));
                else
                    std::snprintf(text, sizeof text,
                                  axis == 2 ? "%c=%.3fum  i=%.3eA       "
                                            : "%c=%.3fum  i=%.3eA                        ",
                                  letter, x, double(stored));
                StatusLine(dc, m_nStatusY, text);
                if (dc) m_graph.PlotPoint(*dc, xf, FoldIntoYRange(shown));
            } else {
                SetFullView(dc);
                std::snprintf(text, sizeof text, "%c=%.3fum  ip=%.3eA  is=%.3eA              ",
                              letter, x, double(stored), double(i2));
                StatusLine(dc, m_nStatusY, text);
                probe::PlotTwoChannels(*this, dc, xf, shown, shown2);
            }
            m_nPoints = k + 1;
            // Compares magnitudes and only raises the request, which the poll below acts on. The
            // point that met the limit is already counted and stays in the curve.
            if (m_nCurrentLimitMode == 1 && (std::fabs(stored) <= m_fEndCurrentLevel ||
                                             std::fabs(stored) >= m_fCurrentLimitHigh))
                g_bStopRequest = 1;
            if (PollRunControl(dc)) break;
        }
    }

    // End steps.
    if (m_bStopped || stopped) m_link.WriteAbort();
    m_bStopped = 0;
    // The piezo's new position is reckoned from the points actually read, so a 50 um scan stopped
    // at 12 adds 12. A stepper position is read back instead.
    if (byPiezo == 1) PiezoPosition(axis) = float(double(PiezoPosition(axis)) + x);
    else {
        m_bStepperStage = 1;
        ReadStepperPosition(axis + 1);
    }
    // The instrument moved Z itself during a tilted line, so the host's value is out of date.
    if (m_bTiltOn) ReadPiezoPosition(2);
    vnk::Prompt::Beep();
    // Requests left standing would carry over into the next run.
    g_bSkipWaitRequest = g_bStopRequest = m_bStopped = 0;
    m_link.DrainInput(50, 300);
    CellOff();
    InitClosedLoopPiezos();
    if (two) {
        // Runs last, when m_nPoints is final; until then the second curve sits in the upper half
        // of m_pfY.
        AppendSecondCurve();
    }
}
