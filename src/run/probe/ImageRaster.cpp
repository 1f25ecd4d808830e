// The X-Y raster the imaging procedures share: which stage rasters, the stage positioning
// before the first line, the image geometry of the live display, the fast-axis words of a
// line, the storing of each pixel, the end of a line, the move to the next line and the
// return to the start point.
#include "run/CRunEngine.h"

#include "platform/Prompt.h"
#include "run/LiveDisplay.h"
#include "run/RunErrors.h"
#include "run/probe/ProbeShared.h"
#include "settings/ProcessGlobals.h"
#include "stage/StageGlobals.h"
#include "technique/TechniqueId.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSide = 512;
constexpr int kShiftRampSteps = 80;
constexpr float kShiftSpeed = 200; // um/s of the stepper taking over a piezo shortfall

// The colour-scale quantity of the image box for a scan mode.
int ImageQuantity(int scanMode)
{
    // clang-format off
    switch (scanMode) {
    case 1: return 1;
    case 2: case 4: return 2;
    case 3: return 3;
    default: return 0;
    }
    // clang-format on
}

} // namespace

void CRunEngine::ChooseImageDrive(bool tiltNeedsZ)
{
    const double dX = std::fabs(double(m_fXDistance)), dY = std::fabs(double(m_fYDistance));
    if (m_nModel == MODEL_SECM_STEPPER) m_nPositioner = 1;
    m_bScanByPiezo = 1;
    if (m_nPositioner == 1) {
        m_bScanByPiezo = 0;
    } else if (dX > m_afPiezoRange[0] || dY > m_afPiezoRange[1]) {
        m_bScanByPiezo = 0;
        if (m_nPositioner == 2)
            vnk::Prompt::MessageBox(
                "Imaging size exceeds piezo range.\nStepper motor will be used for imaging.",
                "Warning", vnk::MB_OK);
    }
    m_bStepperPrepareOnly = 0;
    if (!m_bScanByPiezo) {
        if (!tiltNeedsZ) m_bPiezoStageOn = 0;
        return;
    }
    m_bStepperStage = 0;
    const float d[2] = {m_fXDistance, m_fYDistance};
    for (int axis = 0; axis < 2; ++axis) {
        const double p = PiezoPosition(axis), T = m_afPiezoRange[axis],
                     a = std::fabs(double(d[axis]));
        if ((d[axis] > 0 && T - p <= a) || (d[axis] < 0 && p <= a) || d[axis] == 0)
            m_bStepperStage = 1;
    }
}

bool CRunEngine::PositionImageStages()
{
    const float d[2] = {m_fXDistance, m_fYDistance};
    if (!m_bScanByPiezo) {
        for (int axis = 0; axis < 2; ++axis) {
            const double end = double(d[axis]) + StepperPosition(axis + 1);
            if (end > m_fStepperTravel || end < 0) {
                RefuseRun(RUNERR_STEPPER_LIMIT);
                return false;
            }
        }
        return true;
    }
    for (int axis = 0; axis < 2; ++axis) {
        if (d[axis] == 0) continue;
        const double p = PiezoPosition(axis), T = m_afPiezoRange[axis],
                     a = std::fabs(double(d[axis]));
        double s = 0;
        if (d[axis] > 0 && T - p <= a) s = a - (T - p);
        else if (d[axis] < 0 && p <= a) s = -(a - p);
        else continue;
        m_fStepperSpeed = kShiftSpeed;
        m_bStepperOpt2 = 0;
        m_bStepperReportPos = 1;
        m_bStepperOpt8 = 1;
        m_bStepperPrepareOnly = 0;
        if (axis == 0) MoveStepperX(s);
        else MoveStepperY(s);
        RampPiezo(axis, kShiftRampSteps, float(-s));
        if (!m_bLinkOk || !m_bStepperOk) return false;
    }
    return true;
}

bool CRunEngine::SetUpImageGeometry()
{
    m_nPixelsX = probe::PixelCount(m_fXDistance, m_fIncrDist);
    m_nPixelsY = probe::PixelCount(m_fYDistance, m_fIncrDist);
    if (m_nPixelsX < 1) {
        RefuseRun(RUNERR_X_POINTS);
        return false;
    }
    if (m_nPixelsY < 1) {
        RefuseRun(RUNERR_Y_POINTS);
        return false;
    }
    CGraph& g = m_graph;
    g.m_nAspectX = m_nClientWidth;
    g.m_nAspectY = m_nClientHeight;
    g.m_fXMin = m_fXDistance > 0 ? 0.0f : m_fXDistance;
    g.m_fXMax = m_fXDistance > 0 ? m_fXDistance : 0.0f;
    g.m_fYMin = m_fYDistance > 0 ? 0.0f : m_fYDistance;
    g.m_fYMax = m_fYDistance > 0 ? m_fYDistance : 0.0f;
    g.m_fImageX = m_fXDistance;
    g.m_fImageY = m_fYDistance;
    g.m_fImageStep = m_fIncrDist;
    g.m_nProbeQuantity = ImageQuantity(m_nTechnique == TECH_SPC ? 0 : m_nScanMode);
    g.m_nProbeSubQuantity = 0;
    g.m_nPlotMode = 0;
    StorePlotRanges(1);
    StorePlotRanges(2);
    return true;
}

void CRunEngine::TakeImageOrigin()
{
    m_adImageOriginStepper[0] = StepperPosition(1);
    m_adImageOriginStepper[1] = StepperPosition(2);
    for (int axis = 0; axis < 3; ++axis) m_afImageOrigin[axis] = PiezoPosition(axis);
    m_fImageDx = m_fXDistance < 0 ? -m_fIncrDist : m_fIncrDist;
    m_fImageDy = m_fYDistance < 0 ? -m_fIncrDist : m_fIncrDist;
}

void CRunEngine::ImageFastAxisWords()
{
    m_wProbeWord[0] = m_wProbeWord[1] = m_wStepLow = m_wStepHigh = 0;
    if (m_bScanByPiezo != 1) {
        m_bStepperOpt2 = 0;
        m_bStepperReportPos = 0;
        m_bStepperOpt8 = 1;
        m_bStepperPrepareOnly = 1;
        m_fStepperSpeed = PointRateStepperSpeed(m_fIncrDist);
        return;
    }
    if (m_nModel != MODEL_SECM_CLOSED_LOOP) return;
    const int A = XIsFast() ? 0 : 1;
    const float distance = A == 0 ? m_fXDistance : m_fYDistance;
    const double T = m_afPiezoRange[A], p = PiezoPosition(A);
    uint32_t step = 0;
    if (!g_bPiezoStage) {
        const double v = p / T * 9 + 0.5;
        m_wProbeWord[0] = int32_t(v * 65535 / 10);
        m_wProbeWord[1] = 0;
        step = uint32_t(double(m_fIncrDist) / T * 0.9 * 65535 * 65536);
    } else {
        const uint32_t target = PiezoTarget(A, float(p));
        m_wProbeWord[0] = int32_t(target >> 16);
        m_wProbeWord[1] = int32_t(target & 0xFFFF);
        const double span = double(m_afPiezoCalHi[A]) - m_afPiezoCalLo[A];
        step = uint32_t(double(m_fIncrDist) / T * span * 65536);
    }
    if (distance < 0) step = uint32_t(0x100000000ull - step);
    m_wStepHigh = int32_t(step >> 16);
    m_wStepLow = int32_t(step & 0xFFFF);
}

void CRunEngine::StoreImagePixel(DC* dc, float stored, float shown, const float* stored2,
                                 float shown2)
{
    const int x = std::clamp(m_nPixelX, 0, kSide - 1), y = std::clamp(m_nPixelY, 0, kSide - 1);
    m_pfImage[y * kSide + x] = stored;
    WriteLogField(&stored);
    if (stored2) {
        m_pfImage2[y * kSide + x] = *stored2;
        WriteLogField(stored2);
        PlotImagePixelDual(dc, x, y, shown, shown2);
    } else {
        PlotImagePixel(dc, x, y, shown);
    }
    if (XIsFast()) {
        ++m_nPixelX;
        if (m_bScanByPiezo == 1) g_fPiezoX = float(double(g_fPiezoX) + m_fImageDx);
    } else {
        ++m_nPixelY;
        if (m_bScanByPiezo == 1) g_fPiezoY = float(double(g_fPiezoY) + m_fImageDy);
    }
}

void CRunEngine::FinishImageLine(DC* dc)
{
    if (XIsFast()) m_nRowsDone = ++m_nPixelY;
    else m_nColumnsDone = ++m_nPixelX;
    if (g_bRepaintWanted) RedrawLiveImage(dc);
}

void CRunEngine::MoveToNextImageLine()
{
    const bool xFast = XIsFast();
    const int fast = xFast ? 0 : 1, slow = 1 - fast;
    const float fastDistance = xFast ? m_fXDistance : m_fYDistance;
    const float slowStep = xFast ? m_fImageDy : m_fImageDx;
    if (m_bScanByPiezo != 1) {
        m_bStepperOpt2 = 0;
        m_bStepperReportPos = 1;
        m_bStepperOpt8 = 1;
        m_bStepperPrepareOnly = 0;
        m_fStepperSpeed = PointRateStepperSpeed(3 * m_fIncrDist);
        MoveStepperTo(fast + 1, m_adImageOriginStepper[fast]);
        m_fStepperSpeed = PointRateStepperSpeed(m_fIncrDist);
        if (m_bStepperStage) MoveStepper(slow + 1, slowStep);
        return;
    }
    const int P = PointsPerLine();
    if (!g_bPiezoStage) {
        PiezoPosition(fast) = float(double(m_afImageOrigin[fast]) + fastDistance);
        const int moves = std::fabs(fastDistance) <= 40 ? 10 : 20;
        for (int i = 0; i < moves; ++i) MovePiezo(fast, -fastDistance / moves);
        PiezoPosition(fast) = m_afImageOrigin[fast];
    } else {
        RampPiezo(fast, int(P + 0.1), float(double(m_afImageOrigin[fast]) - PiezoPosition(fast)));
    }
    if (m_nModel != MODEL_SECM_CLOSED_LOOP) return;
    if (!g_bPiezoStage) {
        MovePiezo(fast, 0);
        MovePiezo(slow, slowStep);
    } else {
        MovePiezo(slow, slowStep);
        SleepMs(float(m_anPiezoDivider[slow]));
    }
}

void CRunEngine::ReturnImageToOrigin()
{
    m_bStepperOpt2 = 1;
    m_bStepperReportPos = 1;
    m_bStepperOpt8 = 1;
    m_bStepperPrepareOnly = 0;
    m_fStepperSpeed = PointRateStepperSpeed(3 * m_fIncrDist);
    if (m_bScanByPiezo != 1) {
        MoveStepperTo(1, m_adImageOriginStepper[0]);
        MoveStepperTo(2, m_adImageOriginStepper[1]);
        return;
    }
    for (int axis = 0; axis < 2; ++axis) {
        RampPiezo(axis, kShiftRampSteps,
                  float(double(m_afImageOrigin[axis]) - PiezoPosition(axis)));
        if (!g_bPiezoStage) PiezoPosition(axis) = m_afImageOrigin[axis];
        m_anPiezoDivider[axis] = 64;
        m_anPiezoDividerExp[axis] = 6;
        MovePiezo(axis, 0);
    }
}

bool CRunEngine::ImageAxisStep(bool fast)
{
    const bool xAxis = fast == XIsFast();
    const float step = xAxis ? m_fImageDx : m_fImageDy;
    if (m_bScanByPiezo == 1) {
        MovePiezo(xAxis ? 0 : 1, step);
    } else {
        m_bStepperOpt2 = m_bStepperReportPos = m_bStepperPrepareOnly = 0;
        m_bStepperOpt8 = 1;
        m_fStepperSpeed = std::min(std::fabs(step) * 50, m_fStepperMaxSpeed);
        MoveStepper(xAxis ? 1 : 2, step);
    }
    return m_bLinkOk && m_bStepperOk;
}

void CRunEngine::ReturnImageFastAxis(bool resend)
{
    const int fast = XIsFast() ? 0 : 1;
    if (m_bScanByPiezo != 1) {
        m_bStepperOpt2 = m_bStepperPrepareOnly = 0;
        m_bStepperReportPos = m_bStepperOpt8 = 1;
        const float speed = m_fIncrTime > 0 ? 3 * m_fIncrDist / m_fIncrTime : m_fIncrDist;
        m_fStepperSpeed = std::min(speed, m_fStepperMaxSpeed);
        MoveStepperTo(fast + 1, m_adImageOriginStepper[fast]);
        return;
    }
    const float distance = fast == 0 ? m_fXDistance : m_fYDistance;
    m_anPiezoDivider[fast] = 4;
    m_anPiezoDividerExp[fast] = 2;
    PiezoPosition(fast) = float(double(m_afImageOrigin[fast]) + distance);
    RampPiezo(fast, 80, -distance);
    PiezoPosition(fast) = m_afImageOrigin[fast];
    m_anPiezoDivider[fast] = 64;
    m_anPiezoDividerExp[fast] = 6;
    if (!resend || m_nModel != MODEL_SECM_CLOSED_LOOP) return;
    // Moves by 0 send the present targets again after the ramp.
    if (g_bPiezoStage) {
        SleepMs(128);
        MovePiezo(2, 0);
        SleepMs(64);
    }
    MovePiezo(fast, 0);
}

bool CRunEngine::ImageStagesReady(bool calibrationNeeded)
{
    PrepareStages();
    if (!m_bLinkOk || !m_bStepperOk || !g_bStepperReset) return false;
    const bool piezoModel = m_nModel == MODEL_SECM_CLOSED_LOOP || m_nModel == MODEL_SECM_PIEZO;
    return !(calibrationNeeded && m_bScanByPiezo == 1 && g_bPiezoStage && piezoModel &&
             (!m_bClosedLoopOk || !m_abPiezoCal[0] || !m_abPiezoCal[1] || !m_abPiezoCal[2]));
}

void CRunEngine::StartImageRaster()
{
    ReadStepperPosition(1);
    ReadStepperPosition(2);
    TakeImageOrigin();
    m_bStopped = 0;
    m_nPixelX = m_nPixelY = m_nColumnsDone = m_nRowsDone = 0;
    m_nFastAxis = m_bXLongDirection;
}

int32_t probe::PixelCount(float distance, float incr)
{
    if (!(incr > 0)) return 0;
    const double n = std::fabs(double(distance)) / incr + 0.001;
    return n >= kSide ? kSide : int32_t(n);
}
