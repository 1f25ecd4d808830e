// The probe scan curve at constant current: the probe first approaches the sample with the
// Z stepper until its current reaches the set current, then steps along X or Y; after each
// step the Z piezo (the Z stepper on the stepper model) is regulated inside the stream of
// command 89 until the current lies within the tolerance band again, and the height change
// is the curve: a height profile of the sample.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/InstrumentProtocol.h"
#include "platform/DrawSurface.h"
#include "platform/Prompt.h"
#include "run/EngineShared.h"
#include "run/RunErrors.h"
#include "run/probe/ProbeRegulator.h"
#include "run/probe/ProbeRun.h"
#include "run/probe/ProbeShared.h"
#include "settings/ProcessGlobals.h"
#include "stage/StageGlobals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

void CRunEngine::RunPSCConstCurrent(DC* dc)
{
    const int axis = std::clamp<int>(m_nScanDirection, 0, 2);
    if (axis == 2) {
        RefuseRun(RUNERR_NO_CC_Z_SCAN);
        return;
    }
    const double D = m_fXDistance, absD = std::fabs(D);
    const bool stepperModel = m_nModel == MODEL_SECM_STEPPER;
    const int byPiezo = ChooseLineStage(axis, D, false);
    // Both stages take part: Z is regulated by the one that does not scan.
    m_bPiezoStageOn = 1;
    m_bStepperStage = 1;
    m_bStepperPrepareOnly = 0;
    const float incr = probe::LineIncrement(*this, absD);
    if (!(incr > 0)) return;
    const int points = std::min(int(absD / incr + 0.001), m_nDataLength);
    if (points < 1) {
        RefuseRun(RUNERR_X_POINTS);
        return;
    }

    PrepareStages();
    if (!StageReadyForLine(byPiezo)) return;
    if (!byPiezo) {
        const double end = StepperPosition(axis + 1) + D;
        if (end > m_fStepperTravel || end < 0) {
            RefuseRun(RUNERR_STEPPER_LIMIT);
            return;
        }
    }

    // Amplifier and preconditioning.
    probe::SetElectrodes(*this);
    m_bStopped = 0;
    m_fCurrentSign = 1;
    if (!engine::RunPreconditioningOnCell(*this, dc)) return;
    probe::HoldElectrodes(*this);
    SetFilters(m_nPotentialFilter, m_nIEFilter, m_nSignalFilter);
    g_bStopRequest = 0;

    // Height against distance.
    const float step = D > 0 ? incr : -incr;
    m_fSampleInterval = step;
    m_graph.m_nPlotMode = 2;
    m_graph.m_fXMin = D > 0 ? 0.0f : float(D);
    m_graph.m_fXMax = D > 0 ? float(D) : 0.0f;
    m_graph.m_fYMin = -probe::kHeightRangeStep;
    m_graph.m_fYMax = probe::kHeightRangeStep;
    probe::PaintAxes(*this, dc);
    SetFullView(dc);

    m_fStepperSpeed = 2000;
    m_bStepperOpt2 = m_bStepperReportPos = m_bStepperOpt8 = m_bStepperPrepareOnly = 0;
    if (byPiezo && m_nPositioner == 2) ShiftPiezoRoomToStepper(axis, D);

    const float M = m_fMaxZIncr;
    const double Iset = std::fabs(double(m_fCathodicCurrent));
    const double tol = m_fTolerance / 100.0;
    // The Z piezo to mid-travel (40 um), the Z stepper taking over its offset and backing
    // the probe off by 100 x Max Z Incr.
    if (!stepperModel) {
        m_fStepperSpeed = 200;
        CentreZPiezo(100.0 * M, 0);
        if (!m_bLinkOk || !m_bStepperOk) return;
    }

    char text[160];
    double x = 0;
    m_nPoints = 0;
    CellOn();
    float i = 0;
    bool stopped = !SettleCurrent(dc, i, true);
    StatusLine(dc, m_nStatusY, std::string(74, ' ').c_str());
    ZRegulation z;
    z.setAmps = Iset;
    z.tolerance = tol;
    z.maxStep = M;
    z.i0 = i;
    z.insulating = Iset < z.i0;
    z.byStepper = stepperModel;
    probe::Regulator reg;

    // Approach with the Z stepper inside the stream.
    if (!stopped && m_bLinkOk) {
        stopped = !ApproachSetCurrent(dc, reg, z, -0.001, i);
        m_bStopped = 0;
        Wait(100);
    }

    // Point by point: the lateral step, one settling reading, the regulation.
    double H0 = 0;
    for (int k = 0; !stopped && k < points; ++k) {
        if (!byPiezo) {
            m_fStepperSpeed = std::min(std::fabs(step) * 50, m_fStepperMaxSpeed);
            MoveStepper(axis + 1, step);
        } else {
            MovePiezo(axis, step);
        }
        if (!m_bLinkOk || !m_bStepperOk || !SettleCurrent(dc, i, false)) break;
        double dz = 0;
        if (!NextZCorrection(reg, z, i, dz)) {
            ShowRunError(z.error);
            break;
        }
        auto show = [&](bool read, double d, float amps) {
            if (!read) {
                std::snprintf(text, sizeof text,
                              stepperModel ? "Stepper:  zincr=%.4fum       "
                                           : "Piezo:  zincr=%.4fum     ",
                              d);
                StatusLine(dc, m_nStatusY2, text);
                return;
            }
            const double Z = stepperModel ? StepperPosition(3) : double(g_fPiezoZ);
            if (k == 0) H0 = Z;
            std::snprintf(
                text, sizeof text,
                axis == 0
                    ? "X=%.3fum  H = %+.4fum  i=%.3eA                                       "
                    : "Y=%.3fum  H = %+.4fum  i=%.3eA                                                  ",
                x, Z - H0, double(amps));
            StatusLine(dc, m_nStatusY, text);
        };
        if (!RegulateZ(dc, reg, z, dz, m_fIncrTime, show, i)) break;
        Wait(100);
        const double Z = stepperModel ? StepperPosition(3) : double(g_fPiezoZ);
        const float h = k == 0 ? 0.0f : float(Z - H0);
        x += step;
        const float xf = float(x);
        m_pfX[k] = xf;
        m_pfY[k] = h;
        WriteLogField(&xf);
        WriteLogField(&h);
        m_nPoints = k + 1;
        bool grown = false;
        while (h > m_graph.m_fYMax) m_graph.m_fYMax += probe::kHeightRangeStep, grown = true;
        while (h < m_graph.m_fYMin) m_graph.m_fYMin -= probe::kHeightRangeStep, grown = true;
        if (grown) RedrawRunPlot(dc);
        if (dc) m_graph.PlotPoint(*dc, xf, FoldIntoYRange(h));
    }

    // End steps.
    g_bStopRequest = m_bStopped = 0;
    m_link.DrainInput(50, 300);
    CellOff();
    if (byPiezo && !stepperModel) RetractZPiezo();
    InitClosedLoopPiezos();
}
