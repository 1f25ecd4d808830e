// SECM imaging at constant impedance: the Z stepper lowers the probe until the AC impedance
// it sees reaches the set point, then the PC steps the raster and at every pixel moves the
// Z piezo until the impedance is back at the set point. The Z travel (a height image) and
// the probe's DC current at that height are the two images, drawn side by side.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "platform/DrawSurface.h"
#include "platform/Prompt.h"
#include "run/probe/ProbeRegulator.h"
#include "run/probe/ProbeRun.h"
#include "run/probe/ProbeShared.h"
#include "settings/ProcessGlobals.h"
#include "stage/StageGlobals.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kSide = 512;
constexpr int kLineZMoves = 20;
// The last pixels of a line regulate with a fifth of the largest step.
constexpr int kGentlePixels = 4;
} // namespace

void CRunEngine::RunSECMConstImpedance(DC* dc)
{
    m_bDualChannel = 1;
    m_nRecordFloats = 2;
    m_bSecondElectrode = 1;
    const probe::RestoreOnReturn typed(m_fFrequency);
    if (!probe::NudgeFrequency(*this, true)) return;
    const float f = m_fFrequency;
    if (!StartImpedanceImage(dc, true)) return;

    // Height on the left (0 .. 0 at first), DC current on the right (-1 .. 1 A).
    SetFullView(dc);
    if (dc) m_graph.PaintBackground(*dc);
    g_bStopRequest = 0;
    if (!SetUpImageGeometry()) return;
    m_fAbsI0 = m_fAbsI02 = 0;
    m_bNegativeI0 = m_bNegativeI02 = 0;
    m_fImage1ZMin = m_fImage1ZMax = 0;
    m_fImage2ZMin = -1;
    m_fImage2ZMax = 1;
    m_fImageZMin = m_fImageZMax = 0;
    probe::DrawImageAxesPair(*this, dc);
    m_nPixelX = m_nPixelY = m_nColumnsDone = m_nRowsDone = 0;
    m_nFastAxis = m_bXLongDirection;

    // The current of every pixel is measured in the range in force at the start.
    const int32_t savedCode = m_wSensitivity;
    const int32_t savedGains[3] = {m_wGainSwitch[0], m_wGainSwitch[1], m_wGainSwitch[2]};
    const float savedScale = m_fCurrentScale;
    m_fStepperSpeed = 200;
    m_bStepperOpt2 = m_bStepperReportPos = m_bStepperOpt8 = m_bStepperPrepareOnly = 0;
    bool running = StartImpedanceLine(dc, f);
    if (running) {
        SetUpProbeImpedance(f, true);
        MeasureProbeImpedance(dc);
        SetAdcRanges(1, 1);
        running = !m_bStopped && m_bLinkOk;
    }
    const double M = m_fMaxZIncr;
    m_bStepperOpt2 = 0;
    m_bStepperReportPos = m_bStepperOpt8 = 1;
    m_bStepperPrepareOnly = 0;
    if (running) CentreZPiezo(10 * M, 5);

    probe::Regulator reg;
    double zdist = 0;
    if (running) running = ApproachSetImpedance(dc, reg, zdist);
    reg.Reset(1);

    const int P = PointsPerLine(), L = LinesInImage();
    for (int line = 0; running && line < L; ++line) {
        if (XIsFast()) m_nPixelX = 0;
        else m_nPixelY = 0;
        if (!ImageAxisStep(false)) break;
        SleepMs(100);
        double lineStartZ = g_fPiezoZ, lineLowZ = g_fPiezoZ;
        for (int k = 0; k < P; ++k) {
            if (k == 0) lineStartZ = lineLowZ = g_fPiezoZ;
            if (!ImageAxisStep(true)) {
                running = false;
                break;
            }
            const double limit = P - k > kGentlePixels ? M : M / 5;
            if (!HoldSetImpedance(dc, reg, zdist, limit, lineLowZ)) {
                running = false;
                break;
            }
            SetSensitivity(savedCode);
            SendCmd8(savedGains[0], savedGains[1], savedGains[2]);
            m_fCurrentScale = savedScale;
            SleepMs(25);
            const float i = MeasureCurrent(0.1f);
            if (!m_bLinkOk) {
                running = false;
                break;
            }
            const float h = float(zdist);
            const int x = std::clamp(m_nPixelX, 0, kSide - 1),
                      y = std::clamp(m_nPixelY, 0, kSide - 1);
            m_pfImage[y * kSide + x] = h;
            m_pfImage2[y * kSide + x] = i;
            WriteLogField(&h);
            WriteLogField(&i);
            PlotImagePixelDual(dc, x, y, h, i);
            if (XIsFast()) ++m_nPixelX;
            else ++m_nPixelY;
        }
        if (!running) break;
        FinishImageLine(dc);
        // Up to the line's highest point, back to its start, down to where it began.
        const float toLow = float((lineLowZ - g_fPiezoZ) / kLineZMoves);
        for (int n = 0; n < kLineZMoves; ++n) MovePiezo(2, toLow);
        ReturnImageFastAxis(true);
        const float toStart = float((lineStartZ - g_fPiezoZ) / kLineZMoves);
        for (int n = 0; n < kLineZMoves; ++n) MovePiezo(2, toStart);
        if (!m_bLinkOk) break;
    }
    EndImpedanceImage();
}
