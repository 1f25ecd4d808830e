// SECM imaging at constant height: the probe (and, with "i2 On", the substrate) held at its
// potential while the stage rasters the probe over the X-Y rectangle. Each line is one
// command 76 stream in which the instrument steps or sweeps the fast axis and answers one
// summed reading per pixel: the probe current (amperometry) or potential (potentiometry).
// The image grows on screen line by line and becomes the document's image.
#include "run/probe/ProbeShared.h"

#include "control/RunRequests.h"
#include "link/InstrumentProtocol.h"
#include "platform/DrawSurface.h"
#include "platform/Prompt.h"
#include "platform/Ticks.h"
#include "run/EngineShared.h"
#include "run/LiveDisplay.h"
#include "run/RunErrors.h"
#include "settings/ProcessGlobals.h"
#include "stage/StageGlobals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Number of spaces that wipe the status line once the potentiometric quiet time is over.
constexpr int kBlankLength = 86;
constexpr int kOriginRampSteps = 80;
// Pixels per side of the image buffer, which has this size however few pixels the scan uses.
constexpr int kImageSide = 512;

// A current below one converter step of the range reads 0 at every pixel: an image of zeros
// says nothing of the sample, so the user is told why.
void SayWhenTheImageReadNothing(const CRunEngine& e)
{
    // A run that finished neither a row nor a column gets no message: its zeros are unmeasured
    // pixels, not readings.
    if (e.m_nRowsDone + e.m_nColumnsDone == 0 || !e.m_pfImage) return;
    const float* begin = e.m_pfImage;
    // The whole buffer is searched, not just the scanned rectangle, so a single non-zero value
    // anywhere suppresses the message.
    const float* end = begin + size_t(kImageSide) * kImageSide;
    if (std::any_of(begin, end, [](float v) { return v != 0; })) return;
    char text[320];
    std::snprintf(text, sizeof text,
                  "Every pixel of the image read 0 A: the probe current is below what the "
                  "sensitivity of %.0e A/V resolves. Choose a more sensitive scale.%s",
                  double(e.m_fSensitivity),
                  e.m_bAutoSens ? " AutoSens chooses the range in the Impedance mode only." : "");
    vnk::Prompt::MessageBox(text, "Warning", vnk::MB_OK);
}

} // namespace

// Shows the current until the quiet time is over and keeps the last reading as i0 (and i02), from
// which RunSECM sets the first colour range. False means that the imaging must not start: stopped,
// a failed reading or a lost link.
bool CRunEngine::ImagingQuietTime(DC* dc, bool two)
{
    CellOn();
    // Samples for about 0.1 s per reading, capped at 65535: a conversion time of 20 us gives about
    // 5000, one of 1 us would give 100000 and is cut to 65535.
    m_wSampleCount = std::min<int32_t>(int32_t(0.1 / double(m_fAdcConvTime)), 65535);
    const uint32_t start = vnk::GetTickCount();
    char text[160];
    bool stopped = false;
    const SkippableWait wait;
    while ((vnk::GetTickCount() - start) / 1000.0 < double(m_fQuietTime)) {
        vnk::Sleep(1);
        m_wAdcChannel = two ? 11 : 0;
        double s1 = 0, s2 = 0;
        if (!probe::ReadQuietSums(*this, two, s1, s2)) return false;
        const double elapsed = (vnk::GetTickCount() - start) / 1000.0;
        // The divisor is held at 1 or more, as a conversion time above 0.1 s truncates the count
        // to 0.
        probe::TakeQuietCurrents(*this, two, s1, s2, m_wSampleCount > 0 ? m_wSampleCount : 1);
        if (two) {
            std::snprintf(text, sizeof text, "Quiet Time =%.1f  i1=%.3eA  i2=%.3eA  ", elapsed,
                          double(g_fProbeCurrent), double(g_fProbeCurrent2));
        } else {
            std::snprintf(text, sizeof text, "Quiet Time =%.1f  i=%.3eA         ", elapsed,
                          double(g_fProbeCurrent));
        }
        StatusLine(dc, m_nStatusY, text);
        // Leaving the loop is not by itself a stop: with `stopped` still false the quiet time
        // merely ends early and the run goes on.
        if (!probe::QuietTimeGoesOn(*this, stopped)) break;
    }
    m_wAdcChannel = 0;
    SendCommand(kCmdAdcChannel);
    // With a quiet time of 0 the loop body never runs, so these take over whatever current was
    // measured last, before this call.
    m_fI0 = g_fProbeCurrent;
    m_fI02 = g_fProbeCurrent2;
    m_fAbsI0 = std::fabs(m_fI0);
    m_fAbsI02 = std::fabs(m_fI02);
    // With no reading taken the sign follows the reference current carried over.
    if (m_fQuietTime <= 0) {
        m_fCurrentSign = m_fI0 < 0 ? -1.0f : 1.0f;
        m_bNegativeI0 = m_fI0 < 0;
        m_fCurrentSign2 = m_fI02 < 0 ? -1.0f : 1.0f;
        m_bNegativeI02 = m_fI02 < 0;
    }
    return !stopped && !m_bStopped && m_bLinkOk;
}

// Packs the start height of the Z piezo and its change per pixel into four 16-bit words, low half
// before high half. The start comes from g_fPiezoZ, so this has to be called again whenever Z has
// moved between lines.
void CRunEngine::TiltStartWords()
{
    const uint32_t start = PiezoTarget(2, g_fPiezoZ);
    m_wProbeExtra[0] = int32_t(start & 0xFFFF);
    m_wProbeExtra[1] = int32_t(start >> 16);
    // Height change over one full line, along the fast axis only; the slow axis' share is applied
    // between lines in RunSECM.
    const double t =
        XIsFast() ? double(m_fXDistance) * m_fXTiltRatio : double(m_fYDistance) * m_fYTiltRatio;
    const int N = std::max(1, XIsFast() ? m_nPixelsX : m_nPixelsY);
    const double span = double(m_afPiezoCalHi[2]) - m_afPiezoCalLo[2];
    // Converter steps per pixel with 16 fractional bits. For t = 2, 200 pixels, a range of 100 and
    // a calibration span of 50000: 2 / 200 / 100 * 50000 = 5 steps, stored as 5 * 65536 =
    // 0x00050000.
    uint32_t step = uint32_t(std::fabs(t) / N / m_afPiezoRange[2] * span * 65536);
    // A falling slope is sent as a two's complement: 5 steps down become 0xFFFB0000. A step that
    // rounded to 0 stays 0, as the subtraction wraps.
    if (t < 0) step = uint32_t(0x100000000ull - step);
    m_wProbeExtra[2] = int32_t(step & 0xFFFF);
    m_wProbeExtra[3] = int32_t(step >> 16);
}

// Ramps Z to an absolute height, given to RampPiezo as the difference from the present one, and
// then rebuilds the line's start words. The words come last because they must describe the height
// reached, not the one left.
void CRunEngine::TiltZTo(float z, int steps)
{
    RampPiezo(2, int(steps + 0.1), float(double(z) - g_fPiezoZ));
    m_anPiezoDivider[2] = 64;
    m_anPiezoDividerExp[2] = 6;
    MovePiezo(2, 0);
    TiltStartWords();
}

// Refusals up to the preconditioning return directly. From the image geometry on, `ended` carries
// a stop or failure: the remaining stages are skipped, but the end steps still run, so the cell is
// switched off and the stages can return.
void CRunEngine::RunSECM(DC* dc)
{
    const bool potentiometry = m_nScanMode == 1;
    // The second electrode counts in amperometry only; potentiometry reads one value per pixel
    // even with "i2 On".
    const bool two = m_bI2On && !potentiometry;
    m_bDualChannel = two ? 1 : 0;
    m_nRecordFloats = two ? 2 : 1;
    // Each point's time has to leave the link room for its values.
    if (m_fIncrTime - (two ? 8 : 4) * m_fValueXferTime < 0) {
        // A point time exactly equal to the transfer time still passes; the sample count computed
        // for the line is then raised from 0 to 1.
        RefuseRun(RUNERR_NO_TRANSFER_TIME);
        return;
    }
    // Tilt: the Z piezo follows a sloping sample, if its travel allows.
    if (m_fXTiltRatio != 0 || m_fYTiltRatio != 0) {
        // The height at the far corner of the rectangle, where both slopes have added up in full.
        // From Z = 96 with tX = 5 and tY = 2 it is 103, too far for a range of 100.
        const double tX = double(m_fXDistance) * m_fXTiltRatio,
                     tY = double(m_fYDistance) * m_fYTiltRatio;
        const double end = double(g_fPiezoZ) + tX + tY;
        const char* text =
            end > m_afPiezoRange[2]
                ? "Titl adjust exceeds the piezo Z lower range.\nTilt action is cancelled."
            : end < 0 ? "Titl adjust exceeds the piezo Z upper range.\nTilt action is cancelled."
                      : nullptr;
        if (text) {
            // Only the tilt is given up, not the run: with both ratios at 0 the image is taken at
            // a fixed height.
            m_fXTiltRatio = m_fYTiltRatio = 0;
            vnk::Prompt::MessageBox(text, "Warning", vnk::MB_OK);
        }
    }
    m_bTiltOn = m_fXTiltRatio != 0 || m_fYTiltRatio != 0;

    // Drive and stage checks. A stepper that carries the probe along the line while it reads
    // (no tilt, no pulses, which step it point by point) must keep the point rate.
    ChooseImageDrive(m_bTiltOn != 0);
    const bool pulses = m_bE1PulseOn && (m_fPulseDuration > 0 || m_fPulse2Duration > 0);
    if (m_bScanByPiezo == 0 && !m_bTiltOn && !pulses &&
        !probe::StepperFollowsPointRate(*this, m_fIncrDist))
        return;
    if (!ImageStagesReady(true)) return;
    if (!PositionImageStages()) return;
    InitClosedLoopPiezos();
    // Taken after the stages are in position: the Z origin is the base for each tilted line's
    // height and for the return at the end.
    TakeImageOrigin();

    // Electrodes and preconditioning.
    probe::SetElectrodes(*this, potentiometry);
    m_bStopped = 0;
    if (!engine::RunPreconditioningOnCell(*this, dc)) return;
    probe::HoldElectrodes(*this);
    // The quiet time runs with filter settings of 0; the chosen filters are set just before the
    // raster.
    SetFilters(0, 0, 0);
    m_wAcqMode = two ? 1 : 0;

    // Display and quiet time.
    SetFullView(dc);
    // Cleared here so that a request left from before does not end the run at once.
    g_bStopRequest = 0;
    bool ended = !SetUpImageGeometry();
    CGraph& g = m_graph;
    float eocp = 0;
    // Stores the colour range even without a drawing surface; only the painting depends on `dc`.
    auto drawAxes = [&](float lo1, float hi1, float lo2, float hi2) {
        if (dc) g.PaintBackground(*dc);
        if (!two) {
            g.m_fZMin = lo1, g.m_fZMax = hi1;
            g.m_bNegateCurrent = m_bNegativeI0;
            if (dc) g.DrawImageAxes(*dc);
        } else {
            m_fImage1ZMin = lo1, m_fImage1ZMax = hi1;
            m_fImage2ZMin = lo2, m_fImage2ZMax = hi2;
            probe::DrawImageAxesPair(*this, dc);
        }
    };
    auto potentiometricInputs = [&] {
        SendCommand(kCmdChannelPotential);
        SetSwitch93(0);
        SetSwitch92(1);
        SetSwitch91(1);
    };
    if (!ended) {
        if (!potentiometry) {
            m_fAbsI0 = m_fAbsI02 = 0;
            drawAxes(0, 0, 0, 0);
            ended = !ImagingQuietTime(dc, two);
        } else {
            // Measured before the inputs are switched for the potentiometric reading. It centres a
            // window of 10 mV to each side: 0.250 V gives 0.240 to 0.260 V.
            eocp = MeasureOpenCircuitPotential();
            potentiometricInputs();
            drawAxes(eocp - 0.01f, eocp + 0.01f, 0, 0);
            if (m_fQuietTime > 0) {
                const uint32_t start = vnk::GetTickCount();
                const int32_t count = m_wSampleCount;
                char text[96];
                const SkippableWait wait;
                while ((vnk::GetTickCount() - start) / 1000.0 < double(m_fQuietTime)) {
                    vnk::Sleep(1);
                    m_wAdcChannel = 9;
                    double s = 0, unused = 0;
                    if (!probe::ReadQuietSums(*this, false, s, unused)) return;
                    const double n = count > 0 ? count : 1;
                    // The sign is turned as it is for the pixels, so the potential shown here can
                    // be compared with the image.
                    std::snprintf(text, sizeof text, "Quiet Time =%.1f  E=%.3eV  ",
                                  (vnk::GetTickCount() - start) / 1000.0,
                                  -double(engine::Volts(*this, s / n, 1)));
                    StatusLine(dc, m_nStatusY, text);
                    if (!probe::QuietTimeGoesOn(*this, ended)) break;
                }
                const std::string blank(kBlankLength, ' ');
                StatusLine(dc, m_nStatusY, blank.c_str());
            }
        }
    }

    if (!ended) {
        SetFilters(m_nPotentialFilter, m_nIEFilter, m_nSignalFilter);
        char text[96];
        if (!potentiometry) {
            if (two)
                std::snprintf(text, sizeof text, "i0=%.3eA  i02=%.3eA       ", double(m_fI0),
                              double(m_fI02));
            else std::snprintf(text, sizeof text, "i0=%.3eA          ", double(m_fI0));
            StatusLine(dc, m_nStatusY2, text);
            // Ten percent to each side of |i0|: 2 nA gives 1.8 to 2.2 nA. Magnitudes will do
            // because the pixels are drawn multiplied by the sign of the reference current.
            m_fImageZMin = 0.9f * m_fAbsI0;
            m_fImageZMax = 1.1f * m_fAbsI0;
            drawAxes(m_fImageZMin, m_fImageZMax, 0.9f * m_fAbsI02, 1.1f * m_fAbsI02);
        } else {
            potentiometricInputs();
            m_fImageZMin = eocp - 0.01f;
            m_fImageZMax = eocp + 0.01f;
            drawAxes(m_fImageZMin, m_fImageZMax, 0, 0);
        }
        // The i0 line again, over the cleared view.
        if (!potentiometry) StatusLine(dc, m_nStatusY2, text);

        // Needed for the first line only; later lines get their words through TiltZTo.
        if (m_bTiltOn) TiltStartWords();
        StartImageRaster();
    }

    // The lines.
    const int P = PointsPerLine();
    for (int line = LinesInImage(); !ended && line > 0; --line) {
        if (XIsFast()) m_nPixelX = 0;
        else m_nPixelY = 0;
        ImageFastAxisWords();
        SetSampleTimer(m_fIncrTime);
        const int fastAxis = XIsFast() ? 1 : 2;
        const float fastStep = XIsFast() ? m_fImageDx : m_fImageDy;
        m_nPulseMode = 0;
        if (m_bE1PulseOn && (m_fPulseDuration > 0 || m_fPulse2Duration > 0)) {
            m_nPulseMode = 1;
            if (m_bScanByPiezo != 1) {
                // The value 2 marks a stepper moved point by point for the pulses. It also keeps
                // the branches below that test for 0 from setting up a continuous sweep.
                m_bScanByPiezo = 2;
                m_bStepperOpt2 = m_bStepperReportPos = 0;
                m_bStepperOpt8 = m_bStepperPrepareOnly = 1;
                // Fast enough to cover one pixel in 0.05 s, up to the stepper's limit: an
                // increment of 5 um asks for 100 um/s.
                m_fStepperSpeed = std::min(m_fIncrDist / 0.05f, m_fStepperMaxSpeed);
                MoveStepper(fastAxis, fastStep);
            }
            PrepareProbePulses();
        }
        // Z has to follow the slope at each pixel, so the stepper is set up for single pixels here
        // too, not for a sweep over the line.
        if (m_bTiltOn && !m_nPulseMode && m_bScanByPiezo == 0) {
            m_bStepperOpt2 = m_bStepperReportPos = 0;
            m_bStepperOpt8 = m_bStepperPrepareOnly = 1;
            m_fStepperSpeed = std::min(m_fIncrDist / 0.05f, m_fStepperMaxSpeed);
            MoveStepper(fastAxis, fastStep);
        }
        double n = 0;
        if (m_bScanByPiezo == 0 && !m_bTiltOn) {
            SetSampleTimer(m_fIncrTime);
            // The probe keeps moving here, so the transfer time comes off the sampling time, and
            // two channels share the rest. With 50 ms per point, 1 ms transfer time and 10 us per
            // conversion: about (50 - 4) / 0.01 = 4600 samples, or (50 - 8) / 2 / 0.01 = 2100 for
            // each of two.
            n = two ? (m_fIncrTime - 8 * m_fValueXferTime) / 2 / m_fAdcConvTime
                    : (m_fIncrTime - 4 * m_fValueXferTime) / m_fAdcConvTime;
        } else {
            n = two ? m_fIncrTime / 2 / m_fAdcConvTime : m_fIncrTime / m_fAdcConvTime;
        }
        int32_t count = n >= 1 ? int32_t(n) : 1;
        // A count beyond 65535 drops to 50000, not to the limit: 70000 becomes 50000, while 65535
        // stays.
        if (count > 65535) count = 50000;
        m_nSamplesPerPoint = count;
        // The divisor that turns a pixel's sum into a mean; it must match the count sent as
        // m_wAverageCount.
        m_fCycles = float(count);
        // Follows the time really sampled when the count was cut: 50000 samples of 10 us take 0.5
        // s, even if the point lasts 0.7 s.
        SelectStepDivider(std::min(m_fIncrTime, float(count * double(m_fAdcConvTime))));
        const int32_t dividerWord = m_nStepDividerExp * 256 + m_nStepDivider;
        if (m_bScanByPiezo == 0 && !m_bTiltOn) {
            m_bStepperOpt2 = m_bStepperReportPos = 0;
            m_bStepperOpt8 = m_bStepperPrepareOnly = 1;
            m_fStepperSpeed = PointRateStepperSpeed(m_fIncrDist);
            // One move over the whole line, at the speed that matches the point rate.
            MoveStepper(fastAxis, XIsFast() ? m_fXDistance : m_fYDistance);
        }
        if (m_nModel == MODEL_SECM_CLOSED_LOOP && g_bPiezoStage && m_abPiezoCal[2])
            ReadPiezoPosition(2);
        m_wAcqParam5 = m_nPulseMode;
        m_wLevel[0] = m_nPulseEWord;
        m_wLevel[1] = m_nPulse2EWord;
        m_dwPointCount = uint32_t(P);
        m_wProbeScan[0] = m_bScanByPiezo;
        m_wProbeScan[1] = m_nFastAxis;
        m_wAcqParam7 = 1;
        m_wAcqOption[0] = dividerWord;
        m_bPiezoStage = g_bPiezoStage;
        m_wAverageCount = count;
        m_nProbeAxis = fastAxis;
        m_nProbeWord76 = m_bTiltOn;
        // The command takes the words set above, so they must all be in place before it is sent.
        SendCommand(kCmdProbeLine);
        if (!m_bLinkOk) break;

        // Readings arrive in pixel order, with two channels as i1 then i2 for each pixel; reading
        // one too few would shift all that follow.
        for (int k = 0; k < P; ++k) {
            const float s1 = ReadSum32(dc);
            const float s2 = two && !m_bStopped ? ReadSum32(dc) : 0.0f;
            // Checked before anything is stored, so an interrupted reading leaves no pixel behind.
            if (m_bStopped || m_bReadTimedOut) {
                ended = true;
                break;
            }
            if (potentiometry) {
                const float e = -engine::Volts(*this, s1 / m_fCycles, 1);
                StoreImagePixel(dc, e, e, nullptr, 0);
            } else {
                const float i = ProbeCurrentOfSum(s1, 1);
                g_fProbeCurrent = i;
                if (two) {
                    const float i2 = ProbeCurrentOfSum(s2, 2);
                    g_fProbeCurrent2 = i2;
                    // Each current is passed twice, as measured and multiplied by its reference
                    // sign, so that a negative i0 still gives positive values.
                    StoreImagePixel(dc, i, i * m_fCurrentSign, &i2, i2 * m_fCurrentSign2);
                } else {
                    StoreImagePixel(dc, i, i * m_fCurrentSign, nullptr, 0);
                }
            }
        }
        if (ended) break;
        FinishImageLine(dc);
        m_link.WriteAbort();
        vnk::Sleep(100);
        // With tilt the Z piezo goes to the next line's height: down before the moves,
        // up after them, so the probe never comes nearer the sample than on the line.
        float zt = 0;
        bool zLater = false;
        if (m_bTiltOn) {
            const int slow = XIsFast() ? m_nPixelY : m_nPixelX;
            const double t = XIsFast() ? double(m_fYDistance) * m_fYTiltRatio
                                       : double(m_fXDistance) * m_fXTiltRatio;
            // Slow-axis share of the slope: with an origin of 40, t = 6 over 200 lines and slow
            // index 50, the height is 40 + 50 * 6 / 200 = 41.5.
            zt = float(m_afImageOrigin[2] + slow * t / std::max(1, LinesInImage()));
            // Z followed the slope during the line, so the present height is read back before it
            // is compared.
            ReadPiezoPosition(2);
            // An equal height counts as "later", so TiltZTo runs once after every tilted line and
            // the start words are always renewed.
            zLater = !(zt < g_fPiezoZ);
            if (!zLater) TiltZTo(zt, P);
        }
        MoveToNextImageLine();
        if (m_bTiltOn && zLater) TiltZTo(zt, P);
        if (!m_bLinkOk) break;
        PumpMessages();
        if (g_bStopRequest) {
            // Also set here so that the end steps send the abort for a stop noticed between lines.
            m_bStopped = 1;
            ended = true;
        }
    }

    // End steps.
    if (m_bStopped) m_link.WriteAbort();
    g_bStopRequest = 0;
    m_bStopped = 0;
    m_link.DrainInput(50, 300);
    CellOff();
    if (m_bReturnToOrigin && m_bLinkOk) {
        bool zDone = false;
        if (m_bTiltOn) {
            // The rule used between lines holds for the way home: a Z above its origin value is
            // brought down before X and Y move, any other height is corrected after them.
            ReadPiezoPosition(2);
            if (g_fPiezoZ > m_afImageOrigin[2])
                TiltZTo(m_afImageOrigin[2], kOriginRampSteps), zDone = true;
        }
        ReturnImageToOrigin();
        if (m_bTiltOn && !zDone) TiltZTo(m_afImageOrigin[2], kOriginRampSteps);
    }
    InitClosedLoopPiezos();
    g_bSkipWaitRequest = 0;
    // The fast axis reports its full width, the slow axis just the lines finished: 200 x 100
    // pixels with X fast, stopped after 30 rows, gives 200 and 30.
    m_nPoints2 = XIsFast() ? m_nPixelsX : m_nColumnsDone;
    m_nPoints3 = XIsFast() ? m_nRowsDone : m_nPixelsY;
    m_bSecondElectrode = m_bDualChannel;
    // Left out for potentiometry, where the message about current sensitivity would not apply.
    if (!potentiometry) SayWhenTheImageReadNothing(*this);
}
