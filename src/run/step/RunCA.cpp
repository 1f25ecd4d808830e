// Chronoamperometry: the instrument steps the potential between High E and Low E, each step
// one pulse width long, and sends one current value per sample interval (two with the
// second channel: the second working electrode's current or the auxiliary voltage). The
// instrument stops by itself after the last point; only a stop sends the abort bytes.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "platform/DrawSurface.h"
#include "platform/Ticks.h"
#include "run/EngineShared.h"
#include "run/LiveDisplay.h"
#include "run/ReadingPlan.h"
#include "run/step/StepSampling.h"
#include "settings/ProcessGlobals.h"

#include <cmath>
#include <cstdio>

// Plans, starts and samples a potential-step run that yields one or two values per sample
// interval. PlanStepRun must come first, since it sets the interval, timer and acquisition mode
// that StartStepRun and the loops use. StartStepRun then runs the pre-run phases, sends the start
// command and resets the point count and charge. The loops store readings by point index, and
// m_nPoints covers only points stored completely.
int CRunEngine::PlanStepRun(int form)
{
    const auto f = static_cast<steprun::Form>(form);
    const steprun::StepFit fit =
        readingplan::StepRunFit(*this, f, m_fSampleIntervalParam, m_fMinPointTime);
    // The fitted values replace the members, so the time axis, read limit and charge all follow
    // the interval given to the timer, not the one requested.
    m_fSampleInterval = fit.interval;
    m_fPulseWidth = fit.pulseWidth;
    m_fCycles = fit.cycles;
    m_nDataLength = fit.capacity;
    m_nStepPoints = fit.perStep;
    SetSampleTimer(fit.interval);
    m_wAcqMode = steprun::ChooseSamplingMode(*this, fit.interval, f == steprun::Form::Dual);
    m_dwPointCount = static_cast<uint32_t>(fit.total);
    m_wAcqParam3 = fit.perStep;
    m_wAcqOption[6] = 0;
    return fit.total;
}

bool CRunEngine::StartStepRun(DC* dc, bool charge)
{
    if (!engine::RunConditioning(*this, dc, false)) return false;
    if (charge) {
        // This fixed range is set after conditioning, so conditioning still runs with the earlier
        // setting, and before the cell goes on.
        m_wSensitivity = 4;
        m_fSensInUse = 1e-4f;
        SetInputConfig(4, 0, 0, 0);
    }
    if (!engine::RunCellOnAndQuiet(*this, dc)) return false;
    if (charge) SetUpIntegrator();
    SendCommand(charge ? 17 : 16);
    if (!m_bLinkOk) return false;
    WaitForTriggerAfterStart(dc);
    // The limit stays in force during the point loop; the run functions set it back to 0
    // afterwards.
    engine::SetReadLimit(*this, m_fSampleInterval, 0);
    m_dwStartTick = vnk::GetTickCount();
    m_nPoints = 0;
    m_fCharge = 0;
    return true;
}

void CRunEngine::RunCA(DC* dc)
{
    const int total = PlanStepRun(0);
    const int mode = m_wAcqMode;
    const float I = m_fSampleInterval;
    LayOutLivePlot(dc);
    if (!StartStepRun(dc, false)) return;

    // Modes 0 to 2 skip the run-control poll, so there the loop ends early only through m_bStopped
    // or the abort level.
    const bool polled = mode >= 3;
    for (int i = 0; i < total; ++i) {
        // Time is computed from the index, so rounding does not build up. The first point lies one
        // interval after zero: with I = 0.001, the points are 0.001, 0.002 and so on.
        const float x = static_cast<float>((i + 1) * double(I));
        const double w = steprun::ReadValue(*this, dc, mode);
        if (m_bStopped) break;
        const float y = engine::ChannelOneCurrent(*this, dc, w);
        m_pfX[i] = x;
        m_pfY[i] = y;
        // The charge is a rectangle sum: 2e-6 A over 0.001 s adds 2e-9 C.
        m_fCharge = static_cast<float>(m_fCharge + double(y) * I);
        std::snprintf(m_szStatus, sizeof m_szStatus, "t = %+.6fs  i = %+.3eA ", double(x),
                      double(y));
        StatusLine(dc, m_nStatusY, m_szStatus);
        if (EndStepPoint(dc, i, y, polled)) break;
    }
    m_nSamplingPoints = m_nStepPoints;
    m_nReadLimitMs = 0;
}

// The caller must store point i first, because it is logged and plotted from the arrays. True ends
// the run, and the point that caused it is still counted.
bool CRunEngine::EndStepPoint(DC* dc, int i, float y, bool polled)
{
    WriteLogField(&m_pfX[i]);
    WriteLogField(&m_pfY[i]);
    CheckYRange(dc, y);
    PlotLivePoint(dc, m_pfX[i], y);
    m_nPoints = i + 1;
    if (polled && PollRunControl(dc)) return true;
    if (g_bRepaintWanted) RedrawRunPlot(dc);
    if (CheckAbortLevel(y)) return true;
    LiveTick();
    return false;
}

void CRunEngine::RunCADual(DC* dc)
{
    const int total = PlanStepRun(1);
    const int mode = m_wAcqMode;
    const float I = m_fSampleInterval;
    const bool aux = m_bAuxRecording != 0;
    // This must follow PlanStepRun, which clears the word.
    m_wAcqOption[6] = aux ? 2 : 1;
    if (!aux) m_bSecondElectrode = 1; // the second current is a second channel of the data
    if (aux) m_fPlotYRange2 = 1e-5f;
    engine::LayOutHalves(*this, dc, 0, static_cast<float>(double(m_fPulseWidth) * m_fCycles));
    if (!StartStepRun(dc, false)) return;

    // Channel 1 fills the first half of m_pfY and channel 2 the second: with a length of 1000,
    // point 3 goes to 3 and 503.
    const int half = m_nDataLength / 2;
    const bool polled = mode != 20 && mode != 21;
    engine::HalfPens c;
    for (int i = 0; i < total && i < half; ++i) {
        const float x = static_cast<float>((i + 1) * double(I));
        const double w1 = steprun::ReadValue(*this, dc, mode);
        if (m_bStopped) break;
        // A stop between the two reads drops the first value too, so both halves keep the same
        // number of points.
        const double w2 = steprun::ReadValue(*this, dc, mode);
        if (m_bStopped) break;
        SetFullView(dc);
        const float v1 = engine::Volts(*this, w1, 1), v2 = engine::Volts(*this, w2, 2);
        engine::CheckChannelOverflow(*this, dc, v1, 1, "Ch 1 Overflow!");
        engine::CheckChannelOverflow(*this, dc, v2, 2, "Ch 2 Overflow!");
        const float y1 = engine::Signed(*this, v1, m_fSensInUse);
        // A scale of 1 leaves the auxiliary reading in volts.
        const float y2 = engine::Signed(*this, v2, aux ? 1.0 : double(m_fSensInUse2));
        m_pfX[i] = x;
        m_pfY[i] = y1;
        m_pfY[half + i] = y2;
        m_fCharge = static_cast<float>(m_fCharge + double(y1) * I);
        if (aux)
            std::snprintf(m_szStatus, sizeof m_szStatus, "t = %+.6fs  i1 = %+.3eA  V = %+.4fV  ",
                          double(x), double(y1), double(y2));
        else
            std::snprintf(m_szStatus, sizeof m_szStatus, "t = %+.6fs  i1 = %+.3eA  i2 = %+.3eA  ",
                          double(x), double(y1), double(y2));
        StatusLine(dc, m_nStatusY, m_szStatus);
        WriteLogField(&m_pfX[i]);
        WriteLogField(&m_pfY[i]);
        WriteLogField(&m_pfY[half + i]);
        engine::PlotOnHalf(*this, dc, c, 1, x, y1);
        engine::PlotOnHalf(*this, dc, c, 2, x, y2);
        SetFullView(dc);
        m_nPoints = i + 1;
        if (polled && PollRunControl(dc)) break;
        if (g_bRepaintWanted) {
            RedrawRunPlot(dc);
            // Both pens are lifted so that the next point does not join on to the trace from
            // before the redraw.
            c.penUp[0] = c.penUp[1] = 1;
        }
        if (CheckAbortLevel(y1) || CheckAbortLevel(y2)) break;
        LiveTick();
    }
    m_nSamplingPoints = m_nStepPoints;
    m_nReadLimitMs = 0;
    // Reached after early exits from the loop too, once m_nPoints is final.
    engine::ArrangeChannels(*this);
}
