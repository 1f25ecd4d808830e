// SECM imaging with the AC impedance: the PC steps the raster one pixel at a time and at
// each pixel measures the impedance between probe and reference at one fixed frequency.
// Z' and Z'' become the two images; |Z| is drawn live, its colour range starting around the
// impedance at the start point.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "platform/DrawSurface.h"
#include "platform/Prompt.h"
#include "run/EngineShared.h"
#include "run/RunErrors.h"
#include "run/probe/ProbeRun.h"
#include "run/probe/ProbeShared.h"
#include "settings/ProcessGlobals.h"
#include "stage/StageGlobals.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kSide = 512;
} // namespace

bool CRunEngine::StartImpedanceImage(DC* dc, bool bothStages)
{
    ChooseImageDrive(bothStages);
    if (bothStages) m_bStepperStage = m_bPiezoStageOn = 1;
    // The constant-impedance image does not ask for the piezo calibration.
    if (!ImageStagesReady(!bothStages)) return false;
    if (!PositionImageStages()) return false;
    InitClosedLoopPiezos();
    TakeImageOrigin();
    m_fProbeZ = 0;
    m_fSampleInterval = m_fIncrTime;
    m_bStopped = 0;
    if (!engine::RunPreconditioningOnCell(*this, dc)) return false;
    probe::HoldElectrodes(*this);
    return true;
}

bool CRunEngine::DrawImpedanceImageFrame(DC* dc, float lo, float hi)
{
    SetFullView(dc);
    if (dc) m_graph.PaintBackground(*dc);
    g_bStopRequest = 0;
    if (!SetUpImageGeometry()) return false;
    m_graph.m_fZMin = m_fImageZMin = lo;
    m_graph.m_fZMax = m_fImageZMax = hi;
    m_bNegativeI0 = 0;
    m_graph.m_bNegateCurrent = 0;
    if (dc) m_graph.DrawImageAxes(*dc);
    SetFullView(dc);
    return true;
}

void CRunEngine::EndImpedanceImage()
{
    g_bStopRequest = m_bStopped = 0;
    m_link.DrainInput(50, 300);
    CellOff();
    GeneratorAtRest();
    if (m_bReturnToOrigin && m_bLinkOk) ReturnImageToOrigin();
    InitClosedLoopPiezos();
    g_bSkipWaitRequest = 0;
    m_nPoints = 0;
    m_nPoints2 = XIsFast() ? m_nPixelsX : m_nColumnsDone;
    m_nPoints3 = XIsFast() ? m_nRowsDone : m_nPixelsY;
}

void CRunEngine::RunSECMImpedance(DC* dc)
{
    m_bDualChannel = 0;
    m_nRecordFloats = 2;
    m_bSecondElectrode = 1;
    const probe::RestoreOnReturn typed(m_fFrequency);
    if (!probe::NudgeFrequency(*this, false)) return;
    const float f = m_fFrequency;
    if (!StartImpedanceImage(dc, false) || !DrawImpedanceImageFrame(dc, 0, 0)) return;

    bool ended = !StartImpedanceLine(dc, f);
    ProbeImpState st;
    impband::Point p;
    int band = -1;
    if (!ended) {
        m_fDcOffset = 0;
        SetAuxPotential(0);
        band = SetUpProbeImpedance(f);
        st.image = true;
        st.k = m_bAutoSens ? 4 : m_nSensIndex + 1;
        ended = !AcquireProbeImpedance(dc, band, true, st, p);
    }
    if (!ended) {
        m_fProbeZ = p.zMag;
        ended = !DrawImpedanceImageFrame(dc, 0.9f * p.zMag, 1.1f * p.zMag);
        StartImageRaster();
    }

    const int P = PointsPerLine(), L = LinesInImage();
    for (int line = 0; !ended && line < L; ++line) {
        if (XIsFast()) m_nPixelX = 0;
        else m_nPixelY = 0;
        // Each line one step on from the last, the first one step from the start.
        if (!ImageAxisStep(false)) break;
        SleepMs(100);
        for (int k = 0; k < P; ++k) {
            if (!ImageAxisStep(true) || !AcquireProbeImpedance(dc, band, false, st, p)) {
                ended = true;
                break;
            }
            const int x = std::clamp(m_nPixelX, 0, kSide - 1),
                      y = std::clamp(m_nPixelY, 0, kSide - 1);
            m_pfImage[y * kSide + x] = p.zRe;
            m_pfImage2[y * kSide + x] = p.zIm;
            WriteLogField(&p.zRe);
            WriteLogField(&p.zIm);
            PlotImagePixel(dc, x, y, p.zMag);
            if (XIsFast()) ++m_nPixelX;
            else ++m_nPixelY;
        }
        if (ended) break;
        FinishImageLine(dc);
        ReturnImageFastAxis(true);
        if (!m_bLinkOk) break;
    }
    EndImpedanceImage();
}
