// What the probe scan curves with the impedance measured share: the line's stage with its
// checks and the room the piezo needs, the point count and step, the start of the run (the
// potentials, drops, preconditioning and quiet time) and its end (the generator at rest, the
// stage position kept, the second quantity behind the first).
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/InstrumentProtocol.h"
#include "platform/Prompt.h"
#include "run/RunErrors.h"
#include "settings/ProcessGlobals.h"
#include "stage/StageGlobals.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kMaxImpedancePoints = 32000;
} // namespace

int CRunEngine::PrepareImpedanceLine(int axis, bool bothStages, bool stepperModelForced,
                                     float& step)
{
    const double D = m_fXDistance, absD = std::fabs(D);
    const int byPiezo = ChooseLineStage(axis, D, stepperModelForced);
    m_bStepperPrepareOnly = 0;
    if (bothStages) {
        m_bPiezoStageOn = 1;
        m_bStepperStage = 1;
    } else if (byPiezo) {
        m_bStepperStage = PiezoHasRoom(axis, D) ? 0 : 1;
    } else {
        m_bPiezoStageOn = 0;
    }
    // A line without a point would wait for one forever; a longer one than the buffers'
    // halves hold would overwrite its second quantity.
    float incr = m_fIncrDist;
    if (!(incr > 0)) {
        RefuseRun(RUNERR_X_POINTS);
        return -1;
    }
    while (absD / incr >= kMaxImpedancePoints) incr *= 2;
    const int points = std::min(int(absD / incr + 0.001), m_nDataLength / 2);
    if (points < 1) {
        RefuseRun(RUNERR_X_POINTS);
        return -1;
    }
    m_fIncrDist = incr;
    step = D > 0 ? incr : -incr;
    m_fSampleInterval = step;

    PrepareStages();
    if (!StageReadyForLine(byPiezo || m_nPositioner == 2)) return -1;
    if (!byPiezo) {
        if (!bothStages) ReadStepperPosition(axis + 1);
        if (!m_bLinkOk || !m_bStepperOk) return -1;
        const double end = StepperPosition(axis + 1) + D;
        if (end > m_fStepperTravel || end < 0) {
            RefuseRun(RUNERR_STEPPER_LIMIT);
            return -1;
        }
    }
    m_nProbeLineStage = byPiezo;
    return points;
}

void CRunEngine::DrawImpedanceLinePanels(DC* dc, float y0, float y1, float y2, float y3,
                                         int leftMode, int rightMode)
{
    const float d = m_fXDistance;
    const float x0 = std::min(0.0f, d), x1 = std::max(0.0f, d);
    DrawImpedancePanel(dc, 1, x0, x1, y0, y1, leftMode);
    DrawImpedancePanel(dc, 2, x0, x1, y2, y3, rightMode);
    SetFullView(dc);
}

bool CRunEngine::StartImpedanceLine(DC* dc, float f)
{
    m_fInitE = m_fProbeE;
    if (m_bMode38) SendCommand(kCmdAuxModeOn);
    // Below 100 Hz the excitation is the sine table the instrument plays.
    if (f < 100.01f && !LoadImpedanceSineTable(dc)) return false;
    return StartImpedanceRun(dc, 0, m_fInitE, m_bAutoSens ? 4 : m_nSensIndex + 1, f) != 0;
}

void CRunEngine::EndImpedanceLine(int axis)
{
    m_link.WriteAbort();
    m_bStopped = 0;
    SleepMs(100);
    m_link.DrainInput(50, 300);
    GeneratorAtRest();
    if (!m_nProbeLineStage) {
        m_bStepperStage = 1;
        ReadStepperPosition(axis + 1);
    }
    vnk::Prompt::Beep();
    g_bSkipWaitRequest = g_bStopRequest = m_bStopped = 0;
    CellOff();
    InitClosedLoopPiezos();
    AppendSecondCurve();
}
