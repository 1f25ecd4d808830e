// Cyclic and linear sweep voltammetry on one current channel: the acquisition mode chosen
// from the scan rate, the interval and the link speed, the start block of command 13 (and
// command 14 for the fast sweep), then the point loop with vertex reflection, scan reversal
// and the run-control requests.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "platform/DrawSurface.h"
#include "platform/Ticks.h"
#include "run/LiveDisplay.h"
#include "run/sweep/SweepShared.h"

#include <algorithm>
#include <cmath>

// Settles the interval, then the mode, then the start-block words, because each depends on the one
// before; v, mode and m_fSampleInterval can still change while the words are filled in. Modes 0
// and 1 are then read straight through, whereas the others ask RealTimeControl before each point.
// The returns ahead of the loop skip EndSweep, but every way out of the loop reaches it.
void CRunEngine::RunCV(DC* dc)
{
    const double H = m_fHighE, L = m_fLowE;

    // Interval and capacity.
    m_nScanDirection = vnk::TruncUnchecked(m_fInitPN);
    const float si = engine::NearestMillivolt(m_fSampleIntervalParam);
    m_fSampleIntervalParam = si;
    m_fSampleInterval = si;
    const float firstSpan = sweep::FirstSpan(*this);
    // Path over all segments in volts: a 1 V window, 3 segments and a first span of 0.5 V make 2.5
    // V.
    const double total = (H - L) * (double(m_fSegments) - 1) + firstSpan;
    double v = m_fScanRate;
    // v / si is the number of points per second; above the real-time limit the instrument's memory
    // sets the capacity instead of the data arrays.
    const int capacity = v / si > m_fMaxRealTimePointRate ? m_nInstrumentMemory : m_nDataLength;
    m_fSampleInterval = sweep::FitToCapacity(si, capacity, total);

    // Acquisition mode.
    const double r = v / m_fSampleInterval;
    const double vmax = m_fMaxRealTimeScanRate, rmax = m_fMaxRealTimePointRate;
    int mode;
    // The order counts: mode 3 is tried before mode 1, which would otherwise take its rates as
    // well. Mode 3 also needs a point rate below rmax, computed with the fitted interval.
    if (v > 500) mode = 0;
    else if (v > vmax && v < 25 && r < rmax) mode = 3;
    else if (v > vmax) mode = 1;
    else if (v > 0.2001 && v < vmax) mode = 2;
    else mode = m_bAutoSens ? 14 : 4;
    const int stepRatio = sweep::StepRatio(*this);
    m_wAcqOption[0] = 0;

    if (mode == 0) {
        sweep::SetUpFastSweep(*this, v, firstSpan); // the fast sweep at its nominal rate
    } else {
        // Slow sweep: one timed sample per potential step.
        SetSampleTimer(static_cast<float>(m_fEStep / v));
        m_wAcqParam3 = vnk::TruncUnchecked(firstSpan / 0.001 + 0.001);
        m_wAcqParam4 = vnk::TruncUnchecked((H - L) / 0.001 + 0.001);
        const int siMv = vnk::TruncUnchecked(m_fSampleInterval / 0.001 + 0.001);
        auto rateCheck = [&] {
            // The timer runs 65536 minus the reload value in counts per potential step. With 1000
            // counts and a 0.1 mV step the rate is 1e8 / 1000 * 0.0001 = 10 V/s. A deviation above
            // 0.5 % replaces v, so that the times and the charge below use the rate really run.
            const double actual = 1e8 / (65536.0 - m_wTimerReload) * m_fEStep;
            if (std::fabs(actual - v) > 0.005 * v) {
                v = actual;
                m_fScanRate = static_cast<float>(v);
            }
        };
        m_wAcqParam5 = stepRatio;
        switch (mode) {
        case 1:
            if (v <= 25.1) {
                m_wAverageCount = siMv;
                m_wAverageExp = sweep::BandCode(v);
            } else {
                // Above 25.1 V/s the words count potential steps instead of millivolts: at a 0.2
                // mV step, a 1 mV interval is 5 and a 0.5 V first span is 2500.
                m_wAcqParam5 = m_fEStep < 0.000101
                                   ? vnk::TruncUnchecked(m_fSampleInterval / 0.0001 + 0.001)
                                   : vnk::TruncUnchecked(m_fSampleInterval / 0.0002 + 0.001);
                m_wAverageExp = 0;
                m_wAcqParam3 = vnk::TruncUnchecked(firstSpan / m_fEStep + 0.001);
                m_wAcqParam4 = vnk::TruncUnchecked((H - L) / m_fEStep + 0.001);
            }
            rateCheck();
            break;
        case 2: m_wAverageExp = sweep::BandCode(v); break;
        case 3:
            m_wAverageCount = siMv;
            m_wAverageExp = sweep::BandCode(v);
            m_fSampleInterval = static_cast<float>(siMv / 1000.0);
            break;
        case 14: sweep::SlowRateWords(v, m_wAverageCount, m_wAverageExp); break;
        default: mode = sweep::SummingWords(*this, v, stepRatio); break; // 4 and 5
        }
    }
    // Taken only now because mode 3 rewrites the interval in whole millivolts.
    const float SI = m_fSampleInterval;

    // Segments and points.
    sweep::PlanSegments(*this, capacity, firstSpan, H - L, SI);
    const int32_t points = sweep::PlanPoints(*this, firstSpan, L, H, SI);
    m_dwPointCount = static_cast<uint32_t>(points);
    m_wAcqMode = mode;
    m_wAcqOption[6] = 0;

    // Display and electrode set-up.
    m_fPlotYRange = mode == 14 ? 1e-10f : m_fSensitivity;
    // Init E may lie outside the low and high potentials, so the axis is widened to include it.
    m_graph.m_fXMin = std::min(m_fLowE, m_fInitE);
    m_graph.m_fXMax = std::max(m_fHighE, m_fInitE);
    LayOutLivePlot(dc);
    if (m_bSwapElectrodes) {
        SetSecondPotential(0);
        SetSwitch86(1);
        SetSwitch87(0);
        SendCmd121(m_nSensCode2);
        m_fSensInUse = m_fSensitivity;
        m_wAcqOption[7] = 1;
    } else {
        m_wAcqOption[7] = 0;
    }

    // Pre-run phases (a stop or a lost link returns before the start), then the
    // start.
    if (!engine::RunPreStart(*this, dc)) return;
    if (mode == 0 && !sweep::SendFastSweepSetup(*this, dc)) return;
    if (m_bAutoSens) SetFilters(m_nPotentialFilter, 4, 5);
    const bool stored = mode == 0 || mode == 1;
    // SI / v is the time per point: 1 mV at 0.1 V/s takes 10 ms, and 2000 points take 20 s.
    if (!sweep::StartSweep(*this, dc, stored, SI / v, points * double(SI) / v)) return;
    sweep::Cursor c;
    SweepSteps at;

    // First potential.
    float E = m_fInitE;
    if (SI > 0.001001) {
        // Stored points are labelled one whole interval on from Init E, averaged ones near the
        // middle of their interval in whole millivolts: 5 mV gives a shift of 2 mV. A 1 mV
        // interval starts at Init E itself.
        const float shift =
            stored ? SI : static_cast<float>(vnk::TruncUnchecked(SI * 1000 / 2) / 1000.0);
        E = m_fInitPN != 0 ? E + shift : E - shift;
    }
    // One reading per millivolt of the interval, used by modes 2, 4, 5 and 14; the other modes
    // take a single word per point.
    const int reads = std::max(1, vnk::TruncUnchecked(SI / 0.001 + 0.001));
    const int limit = std::min(points, m_nDataLength);

    for (;;) {
        if (stored) {
            if (c.index >= limit) break;
        } else if (sweep::RealTimeControl(*this, dc, c, limit, 0) != sweep::Control::Read) {
            break;
        }

        // Read the point.
        float w = 0;
        int code = 0;
        // clang-format off
        switch (mode) {
        case 0: case 1: case 3: w = ReadWord(dc); break;
        case 2: {
            float sum = 0;
            for (int k = 0; k < reads && !m_bStopped; ++k) sum = static_cast<float>(double(sum) + ReadWord(dc));
            w = static_cast<float>(double(sum) / reads);
            break;
        }
        case 4: case 5: {
            float sum = 0;
            for (int k = 0; k < reads && !m_bStopped; ++k)
                sum = static_cast<float>(double(sum) + (mode == 4 ? ReadSum32(dc) : ReadSum40(dc)));
            // Two divisions: by the readings of this point, then by the conversions summed in each
            // reading.
            w = static_cast<float>(double(sum) / reads / m_fSumCount);
            break;
        }
        case 14:
            // Each millivolt brings a sensitivity code and a word; only the last pair is kept,
            // without averaging.
            for (int k = 0; k < reads && !m_bStopped; ++k) {
                code = ReadByte(dc);
                if (!m_bStopped) w = ReadWord(dc);
            }
            break;
        }
        // clang-format on
        if (m_bStopped) {
            // A stop during the reads discards the unfinished point, since nothing has been stored
            // for it yet.
            if (!stored) sweep::TrimCyclesOnStop(*this, c);
            break;
        }

        const int index = c.index;
        m_pfX[index] = E;
        // The code arrived with this word, so it has to be applied before the word is converted to
        // a current.
        if (mode == 14) engine::ApplySensitivityCode(*this, code);
        const float current = engine::ChannelOneCurrent(*this, dc, w);
        m_pfY[index] = current;
        // Adds current times the time per point: 1 uA over 1 mV at 0.1 V/s adds 1e-8 C.
        m_fCharge = static_cast<float>(m_fCharge + double(current) * SI / v);
        WriteLogField(&m_pfX[index]);
        WriteLogField(&m_pfY[index]);
        CheckYRange(dc, current);

        if (mode == 14)
            sweep::Status(*this, dc, c.segment,
                          "E = %+.4fV  i = %+.3eA  Q = %+.3eC  AutoSens=%.1e  ", double(E),
                          double(current), double(m_fCharge), double(m_fSensInUse));
        else
            sweep::Status(*this, dc, c.segment, "E = %+.4fV  i = %+.3eA  Q = %+.3eC  ", double(E),
                          double(current), double(m_fCharge));
        PlotLivePoint(dc, E, current);

        // Moves E on only after the point has been stored and plotted, so each X is the potential
        // of its own reading.
        sweep::Advance(*this, E, SI, c.segment, at);
        if (CheckAbortLevel(current)) break;
        sweep::EndPoint(*this, dc, c, points);
    }
    sweep::EndSweep(*this);
}
