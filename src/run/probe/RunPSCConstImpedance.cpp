// The probe scan curve at constant impedance: the Z stepper lowers the probe until the
// impedance between probe and reference reaches the set point, then the probe steps along X
// or Y and at every position the Z piezo moves until the impedance is back at the set point.
// The Z travel (the height profile) and the probe's DC current at that height are stored
// against the distance.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/InstrumentProtocol.h"
#include "platform/DrawSurface.h"
#include "platform/Prompt.h"
#include "run/RunErrors.h"
#include "run/probe/ProbeRegulator.h"
#include "run/probe/ProbeRun.h"
#include "run/probe/ProbeShared.h"
#include "stage/StageGlobals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// The impedance regulator's gain: twice the constant-current scan's, the step against |Z|.
constexpr double kImpedanceGain = 2;

} // namespace

bool CRunEngine::ImpedanceInBand() const
{
    const double sp = m_fImpedanceSetpoint, tol = m_fTolerance / 100.0;
    return m_fProbeZ > (1 - tol) * sp && m_fProbeZ < (1 + tol) * sp;
}

bool CRunEngine::ApproachSetImpedance(DC* dc, probe::Regulator& reg, double& zdist)
{
    const double SP = m_fImpedanceSetpoint, M = m_fMaxZIncr;
    char text[160];
    reg.Reset(1);
    double dz = 0;
    for (int count = 0;; ++count) {
        const double next = StepperPosition(3) + dz;
        if (next < 0 || next > m_fStepperTravel) {
            m_link.WriteAbort();
            ShowRunError(RUNERR_STEPPER_LIMIT);
            return false;
        }
        if (dz == 0) dz = -0.001;
        MoveStepper(3, dz);
        zdist += dz;
        MeasureProbeImpedance(dc);
        if (m_bStopped || !m_bLinkOk || !m_bStepperOk) return false;
        std::snprintf(text, sizeof text,
                      "Approaching...    g_za=%.4fum  incr=%.4fum  z dist=%.2fum  Z=%.3e   ",
                      StepperPosition(3), dz, zdist, double(m_fProbeZ));
        StatusLine(dc, m_nStatusY, text);
        reg.Push(m_fProbeZ / SP);
        if (ImpedanceInBand()) return true;
        dz = probe::Limit(-reg.Correction(M, kImpedanceGain), count < 5 ? M / 5 : M);
        if (PollRunControl(dc)) return false;
    }
}

bool CRunEngine::HoldSetImpedance(DC* dc, probe::Regulator& reg, double& zdist, double limit,
                                  double& zLow)
{
    const double SP = m_fImpedanceSetpoint, M = m_fMaxZIncr;
    char text[160];
    double dz = 0;
    for (;;) {
        if (dz != 0) {
            // A step the piezo cannot make ends the run: the heights would be wrong.
            const double z = double(g_fPiezoZ) + dz;
            if (z < 0 || z > double(m_afPiezoRange[2])) {
                ShowRunError(RUNERR_PIEZO_HIT_LIMIT);
                return false;
            }
            MovePiezo(2, float(dz));
            zdist += dz;
            zLow = std::min(zLow, double(g_fPiezoZ));
        }
        MeasureProbeImpedance(dc);
        if (m_bStopped || !m_bLinkOk) return false;
        std::snprintf(text, sizeof text, "incr=%.4fum  z dist=%.2fum  Imp=%.3e     ", dz, zdist,
                      double(m_fProbeZ));
        StatusLine(dc, m_nStatusY2, text);
        reg.Push(m_fProbeZ / SP);
        if (ImpedanceInBand()) return true;
        dz = probe::Limit(-reg.Correction(M, kImpedanceGain), limit);
        if (PollRunControl(dc)) return false;
    }
}

void CRunEngine::RunPSCConstImpedance(DC* dc)
{
    const int axis = std::clamp<int>(m_nScanDirection, 0, 2);
    if (axis == 2) {
        RefuseRun(RUNERR_NO_CI_Z_SCAN);
        return;
    }
    const probe::RestoreOnReturn typed(m_fFrequency);
    if (!probe::NudgeFrequency(*this, true)) return;
    const float f = m_fFrequency;
    float step = 0;
    const int points = PrepareImpedanceLine(axis, true, false, step);
    if (points < 0) return;
    const int byPiezo = m_nProbeLineStage;

    m_fYFullScale = m_fSensitivity / 10000;
    DrawImpedanceLinePanels(dc, -2, 2, -m_fYFullScale, m_fYFullScale, 0, 1);
    m_nPoints = 0;
    const double M = m_fMaxZIncr;
    const int32_t savedCode = m_wSensitivity;
    const int32_t savedGains[3] = {m_wGainSwitch[0], m_wGainSwitch[1], m_wGainSwitch[2]};
    const float savedScale = m_fCurrentScale;
    bool running = StartImpedanceLine(dc, f);
    if (running) {
        SetUpProbeImpedance(f, true);
        MeasureProbeImpedance(dc);
        SetAdcRanges(1, 1);
    }

    // The Z piezo to 40 um, the stepper taking over its offset and a further 10 x Max Z Incr.
    m_bStepperOpt2 = 0;
    m_bStepperReportPos = 1;
    m_bStepperOpt8 = 1;
    m_bStepperPrepareOnly = 0;
    m_fStepperSpeed = 200;
    if (running) CentreZPiezo(10 * M, 5);

    probe::Regulator reg;
    double zdist = 0;
    if (running) running = ApproachSetImpedance(dc, reg, zdist);

    // The scan: at every position the height brought back to the set point.
    if (running) {
        reg.Reset(1);
        if (byPiezo) ShiftPiezoRoomToStepper(axis, m_fXDistance);
        m_bStepperOpt2 = m_bStepperReportPos = 0;
        m_bStepperOpt8 = 1;
        double x = 0;
        zdist = 0; // the heights from where the approach ended
        char text[160];
        const int half = m_nDataLength / 2;
        for (int k = 0; running && k < points; ++k) {
            if (!byPiezo) {
                m_fStepperSpeed = std::min(50 * std::fabs(step), m_fStepperMaxSpeed);
                MoveStepper(axis + 1, step);
            } else {
                MovePiezo(axis, step);
            }
            double zLow = 0;
            running = HoldSetImpedance(dc, reg, zdist, k < 5 ? M / 5 : M, zLow);
            if (!running) break;
            // The DC current at this height, with the excitation off.
            SetSensitivity(savedCode);
            SendCmd8(savedGains[0], savedGains[1], savedGains[2]);
            m_fCurrentScale = savedScale;
            const int32_t amplitude = m_wSine[4];
            m_wSine[4] = 0;
            SendCommand(kCmdGeneratorAmplitude);
            SleepMs(25);
            const float i = MeasureCurrent(0.1f);
            m_wSine[4] = amplitude;
            SendCommand(kCmdGeneratorAmplitude);
            x += step;
            const float xf = float(x), h = float(zdist);
            m_pfX[k] = xf;
            m_pfY[k] = h;
            m_pfY[half + k] = i;
            WriteLogField(&xf);
            WriteLogField(&h);
            WriteLogField(&i);
            SetFullView(dc);
            std::snprintf(text, sizeof text,
                          "Distance=%.2fum  Imp=%.3eohm  Z Dist=%.2fum  i=%.3eA%s", x,
                          double(m_fProbeZ), zdist, double(i), std::string(63, ' ').c_str());
            StatusLine(dc, m_nStatusY, text);
            SetLeftPlotArea(dc);
            CheckYRange(dc, h);
            if (dc) m_graph.PlotPoint(*dc, xf, FoldIntoYRange(h));
            SetRightPlotArea(dc);
            CheckY2Range(dc, i);
            if (dc) m_graph.PlotPoint(*dc, xf, FoldIntoYRange(i));
            SetFullView(dc);
            m_nPoints = k + 1;
            if (PollRunControl(dc)) break;
        }
    }
    EndImpedanceLine(axis);
}
