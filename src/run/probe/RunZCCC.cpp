// Z-probe constant current control: the Z piezo is brought to the middle of its travel, the
// current watched over the quiet time, the sample approached with the Z stepper until the
// current lies within 1 % of the set current (unless it is already on the right side of
// it), and then the Z piezo is regulated for the run time inside the stream of command 89.
// The current and the distance the probe moved are recorded against time.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/InstrumentProtocol.h"
#include "platform/DrawSurface.h"
#include "platform/Ticks.h"
#include "run/RunErrors.h"
#include "run/probe/ProbeRegulator.h"
#include "run/probe/ProbeRun.h"
#include "run/probe/ProbeShared.h"
#include "settings/ProcessGlobals.h"
#include "stage/StageGlobals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {
// Written over a status line to wipe the text left there.
const std::string kBlank(74, ' ');
} // namespace

// Left plot is the current, from 0 to twice the set current's size; right plot is the distance,
// symmetric about 0. A set current of -2e-9 A gives 0 to 4e-9. With m_nPoints at 0 these starting
// ranges apply, so a new run must clear the count first.
void CRunEngine::DrawZcccPlots(DC* dc, float xMax)
{
    const float C = m_fCathodicCurrent;
    for (int plot = 1; plot <= 2; ++plot) {
        if (plot == 1) SetLeftPlotArea(dc);
        else SetRightPlotArea(dc);
        m_graph.m_fXMin = 0;
        m_graph.m_fXMax = xMax;
        m_graph.m_fYMin = plot == 1 ? 0.0f : -probe::kHeightRangeStep;
        m_graph.m_fYMax = plot == 1 ? 2 * std::fabs(C) : probe::kHeightRangeStep;
        if (m_nPoints > 0) {
            // A repaint keeps the ranges the readings have grown.
            m_graph.m_fYMin = plot == 1 ? m_fPlot1YMin : m_fPlot2YMin;
            m_graph.m_fYMax = plot == 1 ? m_fPlot1YMax : m_fPlot2YMax;
        }
        m_graph.m_nPlotMode = plot - 1;
        probe::PaintAxes(*this, dc);
        StorePlotRanges(plot);
    }
    SetFullView(dc);
}

// Reading k has its time in m_pfX[k], its current in m_pfY[k] and its distance half the array
// further on. When the time passes the axis end, say 10 s, the axis doubles to 20 s and readings 0
// to k - 1 are drawn again. m_nPoints still equals k then, so the grown Y ranges are kept.
void CRunEngine::PlotZcccReading(DC* dc, int k)
{
    const float t = m_pfX[k], i = m_pfY[k], zd = m_pfY[m_nDataLength / 2 + k];
    if (t > m_fPlot1XMax) {
        DrawZcccPlots(dc, m_fPlot1XMax * 2);
        for (int j = 0; j < k; ++j)
            probe::PlotTwoChannels(*this, dc, m_pfX[j], m_pfY[j], m_pfY[m_nDataLength / 2 + j]);
    }
    probe::PlotTwoChannels(*this, dc, t, i, zd);
}

// The approach and the regulation share the last current i, the regulator, the distance zd and the
// index k, so the second phase carries on the record of the first. Once the cell is on, trouble is
// passed on in flags instead of by a return, so that the end steps are reached.
void CRunEngine::RunZCCC(DC* dc)
{
    m_bStepperStage = 0;
    m_bStepperPrepareOnly = 0;
    PrepareStages();
    if (!StageReadyForLine(true)) return;
    // Decides which side of the set current calls for an approach. For a set current of 1e-9 A, an
    // insulating substrate needs one from 1.05e-9 A upwards, a conducting one from 0.95e-9 A
    // downwards.
    const bool insulating = m_nScanDirection == 0;
    const double C = m_fCathodicCurrent, absC = std::fabs(C);
    const float M = m_fMaxZIncr, SI = m_fSampleInterval;
    // m_pfY holds two series, currents in the lower half and distances in the upper, so only half
    // its length is available for readings.
    const int capacity = m_nDataLength / 2;

    // Amplifier.
    probe::SetElectrodes(*this);
    m_bStopped = 0;
    m_fCurrentSign = 1;
    SetFilters(m_nPotentialFilter, m_nIEFilter, m_nSignalFilter);
    g_bStopRequest = 0;

    m_nPoints = 0;
    DrawZcccPlots(dc, std::min(m_fRunTime, 10.0f));
    m_bStepperOpt2 = m_bStepperReportPos = m_bStepperOpt8 = m_bStepperPrepareOnly = 0;
    m_fStepperSpeed = 200;

    // The Z piezo into the middle of its travel.
    bool moved = false;
    // Between 20 and 60 nothing moves. Otherwise piezo and stepper move against each other, the
    // negative move first, leaving a net shift of -10 * M. With M = 0.1, z = 70 gives -30 and then
    // +29, and z = 10 gives -31 and then +30. Either way the approach that follows is forced
    // through the moved flag.
    const float z = g_fPiezoZ;
    if (z > 60) {
        RampPiezo(2, 80, -(z - 40));
        MoveStepper(3, double(z - 40) - 10.0 * M);
        moved = true;
    } else if (z < 20) {
        MoveStepper(3, -double(40 - z) - 10.0 * M);
        RampPiezo(2, 80, 40 - z);
        moved = true;
    }
    if (!m_bLinkOk) return;

    // Quiet phase.
    CellOn();
    char text[160];
    bool stopped = false;
    float iq = 0;
    const uint32_t start = vnk::GetTickCount();
    // The body runs at least once, so iq has a reading even with a quiet time of 0; the substrate
    // check needs it later. The unsigned tick difference stays right when the tick counter wraps.
    do {
        iq = std::fabs(MeasureCurrent(LinePeriod()));
        if (!m_bLinkOk) break;
        std::snprintf(text, sizeof text, "Quiet Time =%.1f  i=%.3eA  ",
                      (vnk::GetTickCount() - start) / 1000.0, double(iq));
        StatusLine(dc, m_nStatusY, text);
        PumpMessages();
        if (g_bStopRequest) stopped = true;
    } while (!stopped && vnk::GetTickCount() - start < uint32_t(m_fQuietTime * 1000));
    StatusLine(dc, m_nStatusY, kBlank.c_str());
    float i = stopped || !m_bLinkOk ? 0.0f : std::fabs(MeasureCurrent(0.1f));
    m_dwStartTick = vnk::GetTickCount();
    // A lost link counts as a stop, which skips both phases and goes straight to the end steps.
    if (!m_bLinkOk) stopped = true;

    probe::Regulator reg;
    int error = 0, k = 0;
    double zd = 0;
    auto store = [&](double dz, float amps) {
        // The distance is the running sum of the moves: -0.001 followed by -0.02 records -0.021.
        // The caller must have checked k against capacity, and m_nPoints rises only after the
        // reading is stored and plotted.
        const float t = float(k * double(SI)), zf = float(zd += dz);
        m_pfX[k] = t;
        m_pfY[k] = amps;
        m_pfY[m_nDataLength / 2 + k] = zf;
        WriteLogField(&t);
        WriteLogField(&amps);
        WriteLogField(&zf);
        PlotZcccReading(dc, k);
        m_nPoints = ++k;
        return t;
    };

    // Approach with the Z stepper when the current is on the wrong side of the set one.
    const bool approach = moved || (insulating && i >= 1.05 * C) || (!insulating && i <= 0.95 * C);
    if (!stopped && approach) {
        const int32_t count = OpenRegulationStream(0.1f);
        // A fixed tiny first move, since the regulator has no reading yet to work out a correction
        // from.
        double dz = -0.001;
        bool reached = false;
        while (k < capacity) {
            const int step = StepperApproachStep(dc, dz, count, i);
            if (step != 0) {
                // A positive result is an error code to show; a negative one ends the approach
                // without a message.
                error = std::max(step, 0);
                break;
            }
            const float t = store(dz, i);
            std::snprintf(text, sizeof text,
                          "Approaching...  time=%.1fs  incr=%.4fum  z dist=%.2fum  i=%.3eA     ",
                          double(t), dz, zd, double(i));
            StatusLine(dc, m_nStatusY, text);
            // The regulator sees the current relative to the set one, so 1 means on target.
            reg.Push(i / absC);
            // Tested before the substrate check, so a reading inside the window ends the approach
            // as a success.
            if (i > 0.99 * C && i < 1.01 * C) {
                reached = true;
                break;
            }
            if ((error = probe::ContradictedSubstrate(insulating, i, iq, C)) != 0) break;
            // After each of the first five readings the step is held to a fifth of the largest.
            dz = probe::CurrentCorrection(reg, M, 0.5, insulating, k <= 5 ? M / 5 : M);
            if (PollRunControl(dc)) break;
        }
        m_link.WriteAbort();
        if (error) ShowRunError(error);
        StatusLine(dc, m_nStatusY, kBlank.c_str());
        // A stop, an error or full arrays all leave reached false, and the regulation is then
        // skipped.
        stopped = !reached;
        m_bStopped = 0;
        Wait(100);
    }

    // Regulation with the Z piezo for the run time.
    if (!stopped) {
        m_bStopped = 0;
        // Without an approach this is the regulator's first reading.
        reg.Push(i / absC);
        double dz = 0;
        const int32_t count = OpenRegulationStream(SI);
        SleepMs(1);
        for (int pass = 0; k < capacity; ++pass) {
            // The target is checked before g_fPiezoZ changes. From 0.02, a step of -0.05 would
            // give -0.03, so the run ends with the position still at 0.02.
            const double next = double(g_fPiezoZ) + dz;
            if (next < 0 || next > double(m_afPiezoRange[2])) {
                error = RUNERR_PIEZO_HIT_LIMIT;
                break;
            }
            g_fPiezoZ = float(next);
            std::snprintf(text, sizeof text, "Piezo:  zincr=%.4fum     ", dz);
            StatusLine(dc, m_nStatusY2, text);
            SendZPiezoTarget(SI / 4);
            if (!ReadRegulationCurrent(dc, count, false, i)) break;
            const float t = store(dz, i);
            std::snprintf(text, sizeof text,
                          "time = %.1fs  incr=%.4fum  z dist=%.2fum  i=%.3eA         ", double(t),
                          dz, zd, double(i));
            StatusLine(dc, m_nStatusY, text);
            reg.Push(i / absC);
            if ((error = probe::ContradictedSubstrate(insulating, i, iq, C)) != 0) break;
            // pass counts this phase alone, so its first ten corrections are gentle however long
            // the approach took.
            dz = probe::CurrentCorrection(reg, M, 0.5, insulating, pass < 10 ? M / 5 : M);
            // The time is tested after storing, so the reading that passes the run time is kept.
            if (PollRunControl(dc) || t > m_fRunTime) break;
        }
        m_link.WriteAbort();
        if (error) ShowRunError(error);
        Wait(100);
    }

    // End steps: the distances behind the currents.
    g_bStopRequest = m_bStopped = 0;
    m_link.DrainInput(50, 300);
    CellOff();
    AppendSecondCurve();
}
