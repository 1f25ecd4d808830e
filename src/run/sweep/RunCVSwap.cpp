// Cyclic and linear sweep voltammetry with two working electrodes whose roles the
// instrument exchanges: electrode 2 sweeps from Init E in 1 mV steps while electrode 1
// holds 2nd E through the bias converter, and the two readings are exchanged so that
// channel 1 is the sweeping electrode. Whole intervals, the swap acquisition modes, a
// bounded reversal wait, and the two-channel arrangement of the point arrays at the end.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/LinkState.h"
#include "platform/Ticks.h"
#include "run/LiveDisplay.h"
#include "run/sweep/SweepShared.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kReversalPasses = 10;
}

void CRunEngine::RunCVSwap(DC* dc)
{
    // Second current, interval (at least 1 mV) and capacity per channel.
    m_wAcqOption[6] = 1;
    m_wAcqOption[7] = 0;
    m_fValueXferTime = g_bFastBaud == 1 ? 0.0001f : 0.0006f;
    const double v = m_fScanRate, u = 2 * v;
    m_nScanDirection = vnk::TruncUnchecked(m_fInitPN);
    const float si = std::max(m_fSampleIntervalParam, 0.001f);
    m_fSampleInterval = si;
    float firstSpan = sweep::FirstSpan(*this);
    const double total = (double(m_fHighE) - m_fLowE) * (double(m_fSegments) - 1) + firstSpan;
    const int capacity = (u <= 0.5001 ? m_nDataLength : m_nInstrumentMemory) / 2;
    if (si > 0.000999) m_fSampleInterval = sweep::FitToCapacity(si, capacity, total);
    const float SI = m_fSampleInterval;

    // The interval in whole millivolts.
    m_wAcqOption[1] = vnk::TruncUnchecked(SI / 0.001 + 0.001);

    // Acquisition mode; t is the time of one millivolt.
    const double vmax = m_fMaxRealTimeScanRate, T = m_fValueXferTime, t = 0.001 / v;
    int mode;
    if (u > 10.0001) {
        mode = 60;
    } else if (vmax < u && u < 10.0001) {
        mode = 61;
    } else if (0.2001 < u && u < vmax) {
        mode = 62;
        m_wAverageExp = u <= 0.78125 ? 8 : u <= 1.5625 ? 7 : 6;
    } else if (m_bAutoSens) {
        mode = 74;
        const double c = std::min((t / 2 - 4 * T) / m_fAdcConvTime, 65536.0);
        m_fSumCount = static_cast<float>(c);
        m_wAverageCount = vnk::TruncUnchecked(c);
        m_wAverageExp = 0;
    } else {
        mode = 64;
        double c = (t - 8 * T) / m_fAdcConvTime;
        if (c >= 65536) {
            mode = 65;
            c = std::min((t - 10 * T) / m_fAdcConvTime, 16711425.0);
        }
        m_fSumCount = static_cast<float>(c);
        m_wAverageExp = vnk::TruncUnchecked(c) >> 16;
        m_wAverageCount = vnk::TruncUnchecked(c) & 0xFFFF;
    }
    m_wAcqMode = mode;
    m_wAcqParam5 = 1;

    // Segments (with the halved capacity), from the entered window.
    sweep::PlanSegments(*this, capacity, firstSpan, double(m_fHighE) - m_fLowE, SI);

    // Whole intervals; the far vertex moves.
    double r = (double(m_fHighE) - m_fLowE) / SI;
    if (r - vnk::TruncUnchecked(r + 0.0001) > 0.0005) {
        r = vnk::TruncUnchecked(r) + 1;
        if (m_fInitPN == 0) m_fLowE = static_cast<float>(m_fHighE - r * SI);
        else m_fHighE = static_cast<float>(m_fLowE + r * SI);
        firstSpan = sweep::FirstSpan(*this);
    }

    // Lengths in points, the points, Final E.
    const double span = double(m_fHighE) - m_fLowE;
    m_wAcqParam3 = vnk::TruncUnchecked(firstSpan / SI + 0.001);
    m_wAcqParam4 = vnk::TruncUnchecked(span / SI + 0.001);
    const int32_t points = sweep::PlanPoints(*this, firstSpan, m_fLowE, m_fHighE, SI);

    // Electrode 1 holds 2nd E, electrode 2 starts at Init E.
    SetPotentials(0, m_fSecondE);
    SetSecondPotential(m_fInitE);

    // The two plots.
    if (mode == 74) m_fPlotYRange = m_fPlotYRange2 = 1e-10f;
    engine::LayOutHalves(*this, dc, m_fLowE, m_fHighE);

    // Pre-run phases and the start, announcing one point more.
    if (!engine::RunPreStart(*this, dc)) return;
    SetSampleTimer(static_cast<float>(t));
    SetStepWordsFromScale(-0.001f);
    m_dwPointCount = static_cast<uint32_t>(points + 1);
    const bool stored = mode == 60 || mode == 61;
    if (!sweep::StartSweep(*this, dc, stored, SI / v, (points + 1) * double(SI) / v)) return;
    // The start command announced one point more than the stored arrays take.
    m_dwPointCount = static_cast<uint32_t>(points);
    sweep::Cursor c;
    SweepSteps at;

    // First potential.
    float E = m_fInitE;
    if (SI > 0.001001) {
        const bool whole = mode == 60 || mode == 61 || mode == 74;
        const float shift =
            whole ? SI : static_cast<float>(vnk::TruncUnchecked(SI * 1000 / 2) / 1000.0);
        E = m_fInitPN != 0 ? E + shift : E - shift;
    }
    const int limit = std::min(points, m_nDataLength / 2);
    const sweep::PairFormat format{mode == 74, false};

    for (;;) {
        sweep::Advance(*this, E, SI, c.segment, at); // the stored X is the advanced potential
        if (stored) {
            if (c.index >= limit) break;
        } else if (sweep::RealTimeControl(*this, dc, c, limit, kReversalPasses) !=
                   sweep::Control::Read) {
            break;
        }

        double w1 = 0, w2 = 0;
        int code1 = 0, code2 = 0;
        // clang-format off
        switch (mode) {
        case 64: case 65:
            w1 = (mode == 64 ? ReadSum32(dc) : ReadSum40(dc)) / m_fSumCount;
            if (!m_bStopped) w2 = (mode == 64 ? ReadSum32(dc) : ReadSum40(dc)) / m_fSumCount;
            break;
        case 74:
            code1 = ReadByte(dc);
            if (!m_bStopped) w1 = ReadSum32(dc) / m_fSumCount;
            if (!m_bStopped) code2 = ReadByte(dc);
            if (!m_bStopped) w2 = ReadSum32(dc) / m_fSumCount;
            break;
        default: // 60, 61, 62
            w1 = ReadWord(dc);
            if (!m_bStopped) w2 = ReadWord(dc);
            break;
        }
        // clang-format on
        if (m_bStopped) {
            if (!stored) sweep::TrimCyclesOnStop(*this, c);
            break;
        }
        // Channel 1 is the instrument's second reading (the sweeping electrode).
        if (sweep::StorePair(*this, dc, c, E, w2, w1, code1, code2, format)) break;
        sweep::EndPoint(*this, dc, c, points);
    }
    engine::ArrangeChannels(*this);
    sweep::EndSweep(*this);
}
