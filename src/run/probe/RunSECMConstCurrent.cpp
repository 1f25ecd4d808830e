// SECM imaging at constant current: the Z stepper first brings the probe to the set current,
// then the PC steps the raster one pixel at a time and, at each pixel, regulates the Z piezo
// inside the stream of command 89 until the current is back within the tolerance band. The
// pixel is the Z piezo's height relative to where the first pixel settled: a height image of
// the sample. Between lines the probe is lifted to the line's highest point, carried back
// and lowered to where the line began.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/InstrumentProtocol.h"
#include "platform/DrawSurface.h"
#include "platform/Ticks.h"
#include "run/EngineShared.h"
#include "run/RunErrors.h"
#include "run/probe/ProbeRegulator.h"
#include "run/probe/ProbeShared.h"
#include "settings/ProcessGlobals.h"
#include "stage/StageGlobals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr int kSide = 512;
constexpr int kLineZMoves = 20;
// The first pixel of a line sets the line's reference height: held to a tighter band.
constexpr double kLineStartTolerance = 0.001;
constexpr int kApproachContradictions = 4, kPixelContradictions = 10;

} // namespace

void CRunEngine::RunSECMConstCurrent(DC* dc)
{
    m_bDualChannel = 0;
    m_nRecordFloats = 1;
    // Both stages take part: the stepper approaches, the piezo regulates Z.
    ChooseImageDrive(true);
    m_bStepperStage = 1;
    m_bPiezoStageOn = 1;
    if (!ImageStagesReady(true)) return;
    TakeImageOrigin();
    m_bStopped = 0;
    if (!engine::RunPreconditioningOnCell(*this, dc)) return;

    // The height image, -1 .. 1 um at first.
    SetFullView(dc);
    if (dc) m_graph.PaintBackground(*dc);
    g_bStopRequest = 0;
    if (!SetUpImageGeometry()) return;
    m_graph.m_fZMin = m_fImageZMin = -1;
    m_graph.m_fZMax = m_fImageZMax = 1;
    m_bNegativeI0 = 0;
    m_graph.m_bNegateCurrent = 0;
    if (dc) m_graph.DrawImageAxes(*dc);
    SetFullView(dc);
    if (!PositionImageStages()) return;
    InitClosedLoopPiezos();
    TakeImageOrigin();

    const double M = m_fMaxZIncr;
    m_fStepperSpeed = 200;
    m_bStepperOpt2 = m_bStepperReportPos = m_bStepperOpt8 = m_bStepperPrepareOnly = 0;
    CentreZPiezo(100 * M, 0);

    probe::SetElectrodes(*this);
    SetFilters(m_nPotentialFilter, m_nIEFilter, m_nSignalFilter);
    CellOn();

    char text[192];
    float i = 0;
    bool ended = !m_bLinkOk || !m_bStepperOk || !SettleCurrent(dc, i, true);
    StatusLine(dc, m_nStatusY, std::string(112, ' ').c_str());
    m_fI0 = m_fAbsI0 = i;
    ZRegulation z;
    z.setAmps = std::fabs(double(m_fCathodicCurrent));
    z.tolerance = m_fTolerance / 100.0;
    z.maxStep = M;
    z.i0 = i;
    z.insulating = z.setAmps < z.i0;
    z.allowedContradictions = kApproachContradictions;
    probe::Regulator reg;
    if (!ended) {
        ended = !ApproachSetCurrent(dc, reg, z, M, i);
        m_bStopped = 0;
        Wait(100);
    }
    z.contradictions = 0;
    z.allowedContradictions = kPixelContradictions;
    m_nPixelX = m_nPixelY = m_nColumnsDone = m_nRowsDone = 0;
    m_nFastAxis = m_bXLongDirection;

    // Readings until two agree within 0.01 %, shown with `label`; false when stopped.
    auto steady = [&](const char* label, double phaseSeconds) {
        double last = 0;
        for (;;) {
            i = std::fabs(MeasureCurrent(LinePeriod()));
            if (!m_bLinkOk) return false;
            std::snprintf(text, sizeof text, label, phaseSeconds, double(m_fAbsI0), double(i));
            StatusLine(dc, m_nStatusY2, text);
            PumpMessages();
            if (g_bStopRequest) return false;
            if (i == 0 && last == 0) return true;
            const double ratio = last != 0 ? i / last : 0;
            if (ratio >= 0.9999 && ratio <= 1.0001) return true;
            last = i;
        }
    };

    double zRef = 0, zLine = 0;
    double phaseSeconds = 0;
    const int P = PointsPerLine(), L = LinesInImage();
    for (int line = 0; !ended && line < L; ++line) {
        if (XIsFast()) m_nPixelX = 0;
        else m_nPixelY = 0;
        for (int p = 0; !ended && p < P; ++p) {
            if (!ImageAxisStep(true)) {
                ended = true;
                break;
            }
            if (!steady(
                    "Settle Time =%.1f  i0=%.3eA   i=%.3eA                                                ",
                    phaseSeconds)) {
                ended = true;
                break;
            }
            // The check phase: the current watched for a while before the regulation.
            const uint32_t start = vnk::GetTickCount();
            while (vnk::GetTickCount() - start < m_nCheckTimeMs) {
                i = std::fabs(MeasureCurrent(LinePeriod()));
                if (!m_bLinkOk) break;
                std::snprintf(
                    text, sizeof text,
                    "Check Time =%.1f  i0=%.3eA   i=%.3eA   Set i=%.3eA                                             ",
                    (vnk::GetTickCount() - start) / 1000.0, double(m_fAbsI0), double(i), z.setAmps);
                StatusLine(dc, m_nStatusY2, text);
                PumpMessages();
                if (g_bStopRequest) break;
            }
            phaseSeconds = (vnk::GetTickCount() - start) / 1000.0;
            double dz = 0;
            if (!m_bLinkOk || g_bStopRequest || !NextZCorrection(reg, z, i, dz)) {
                if (z.error) {
                    m_link.WriteAbort();
                    ShowRunError(z.error);
                }
                ended = true;
                break;
            }
            z.tolerance = p == 0 ? kLineStartTolerance : m_fTolerance / 100.0;
            if (p == 0) z.zLow = g_fPiezoZ;
            const int x = m_nPixelX, y = m_nPixelY;
            auto show = [&](bool read, double d, float amps) {
                if (!read) {
                    std::snprintf(
                        text, sizeof text,
                        "check in loop:   zincr=%.4fum   i0=%.3eA   i=%.3eA                                                ",
                        d, double(m_fAbsI0), double(amps));
                    StatusLine(dc, m_nStatusY2, text);
                    return;
                }
                std::snprintf(text, sizeof text,
                              "X=%.4fum  Y=%.4fum  H= %+.4fum  i=%.3eA                         ",
                              x * double(m_fIncrDist), y * double(m_fIncrDist),
                              double(g_fPiezoZ) - zRef, double(amps));
                StatusLine(dc, m_nStatusY, text);
            };
            if (!RegulateZ(dc, reg, z, dz, m_fIncrTime, show, i)) {
                ended = true;
                break;
            }
            SleepMs(10);
            z.contradictions = 0;
            if (line == 0 && p == 0) zRef = g_fPiezoZ;
            if (p == 0) zLine = z.zLow = g_fPiezoZ;
            const float h = float(double(g_fPiezoZ) - zRef);
            const int cx = std::clamp(x, 0, kSide - 1), cy = std::clamp(y, 0, kSide - 1);
            m_pfImage[cy * kSide + cx] = h;
            WriteLogField(&h);
            PlotImagePixel(dc, cx, cy, h);
            if (XIsFast()) ++m_nPixelX;
            else ++m_nPixelY;
        }
        if (ended) break;
        FinishImageLine(dc);
        if (line + 1 == L) break;
        // Lifted to the line's highest point, back to its start, one line on, lowered to
        // the height at which this line began.
        for (int n = 0; n < kLineZMoves; ++n)
            MovePiezo(2, float((z.zLow - g_fPiezoZ) / kLineZMoves));
        if (m_bScanByPiezo != 1) SleepMs(20);
        ReturnImageFastAxis(false);
        if (m_bScanByPiezo != 1) SleepMs(20);
        if (!ImageAxisStep(false)) break;
        if (m_bScanByPiezo == 1) SleepMs(128);
        for (int n = 0; n < kLineZMoves; ++n)
            MovePiezo(2, float((zLine - g_fPiezoZ) / kLineZMoves));
        // The current steady again before the next line.
        double last = 0;
        for (;;) {
            i = std::fabs(MeasureCurrent(LinePeriod()));
            if (!m_bLinkOk) break;
            PumpMessages();
            if (g_bStopRequest) {
                ended = true;
                break;
            }
            if (i == 0 || std::fabs(i - last) / i <= 0.0001) break;
            last = i;
        }
        if (!m_bLinkOk) break;
    }

    // End steps: the Z piezo back to 0 whatever ended the run.
    g_bStopRequest = m_bStopped = 0;
    m_link.DrainInput(50, 300);
    CellOff();
    RetractZPiezo();
    if (m_bReturnToOrigin && m_bLinkOk) ReturnImageToOrigin();
    InitClosedLoopPiezos();
    g_bSkipWaitRequest = 0;
    m_nPoints2 = XIsFast() ? m_nPixelsX : m_nColumnsDone;
    m_nPoints3 = XIsFast() ? m_nRowsDone : m_nPixelsY;
    m_bSecondElectrode = 0;
}
