// The probe scan curve with the AC impedance measured: the probe steps along X, Y or Z and
// at every position the impedance between probe and reference is measured at one fixed
// frequency; log |Z| and -phase are drawn against the distance, Z' and Z'' stored.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "platform/Prompt.h"
#include "run/RunErrors.h"
#include "run/probe/ProbeRun.h"
#include "run/probe/ProbeShared.h"
#include "stage/StageGlobals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
const char kAxisLetter[3] = {'X', 'Y', 'Z'};
} // namespace

void CRunEngine::RunPSCImpedance(DC* dc)
{
    const int axis = std::clamp<int>(m_nScanDirection, 0, 2);
    const probe::RestoreOnReturn typed(m_fFrequency);
    if (!probe::NudgeFrequency(*this, false)) return;
    const float f = m_fFrequency;
    float step = 0;
    const int points = PrepareImpedanceLine(axis, false, true, step);
    if (points < 0) return;
    if (m_nProbeLineStage) ShiftPiezoRoomToStepper(axis, m_fXDistance);

    DrawImpedanceLinePanels(dc, 0, 2, -5, 45, 0, 1);
    m_bImpPlotStarted = 0;
    m_nPoints = 0;
    if (StartImpedanceLine(dc, f)) {
        m_fDcOffset = 0;
        SetAuxPotential(0);
        const int band = SetUpProbeImpedance(f);
        ProbeImpState st;
        st.k = m_bAutoSens ? 4 : m_nSensIndex + 1;
        impband::Point p;
        // The first measurement at the start position gives the estimate only.
        if (AcquireProbeImpedance(dc, band, true, st, p)) {
            double x = 0;
            char text[128];
            const int half = m_nDataLength / 2;
            for (int k = 0; k < points; ++k) {
                if (!m_nProbeLineStage) {
                    m_bStepperOpt2 = m_bStepperReportPos = m_bStepperPrepareOnly = 0;
                    m_bStepperOpt8 = 1;
                    m_fStepperSpeed = std::min(50 * std::fabs(step), m_fStepperMaxSpeed);
                    MoveStepper(axis + 1, step);
                } else {
                    MovePiezo(axis, step);
                }
                if (!AcquireProbeImpedance(dc, band, false, st, p)) break;
                x += step;
                const float xf = float(x);
                m_pfX[k] = xf;
                m_pfY[k] = p.zRe;
                m_pfY[half + k] = p.zIm;
                WriteLogField(&xf);
                WriteLogField(&p.zRe);
                WriteLogField(&p.zIm);
                PlotProbeImpedancePoint(dc, xf, p.zRe, p.zIm);
                std::snprintf(text, sizeof text,
                              m_bAutoSens ? "%c=%.3fum  Z=%.3e  Phase=%.1f  AutoSens=%4.0e    "
                                          : "%c=%.3fum  Z=%.3e  Phase=%.1f  ManuSens=%4.0e   ",
                              kAxisLetter[axis], x, double(p.zMag), double(p.phase),
                              double(m_fCurrentScale));
                StatusLine(dc, m_nStatusY, text);
                m_nPoints = k + 1;
                // The dialog's current-level stop compares a current; this mode has none.
                if (PollRunControl(dc)) break;
            }
        }
    }
    EndImpedanceLine(axis);
}
