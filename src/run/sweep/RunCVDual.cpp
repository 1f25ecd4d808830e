// Cyclic and linear sweep voltammetry with a second input beside the working-electrode
// current: the current of working electrode 2 (held, following the scan, or in Diff Scan)
// or an auxiliary voltage. Two values per point, half the capacity per channel, the
// two-channel acquisition modes, two live plots side by side; channel 2 is kept in the
// upper half of the Y array during the run and appended behind channel 1 at the end.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "platform/Ticks.h"
#include "run/LiveDisplay.h"
#include "run/sweep/SweepShared.h"

#include <algorithm>
#include <cmath>

namespace {

// Band code of the stored two-channel sweep by u, the value rate (0 above 20.01).
int StoredPairBand(double u)
{
    const double limits[] = {0.6251, 1.251, 2.51, 5.01, 10.01, 20.01};
    for (int k = 0; k < 6; ++k)
        if (u <= limits[k]) return 6 - k;
    return 0;
}

} // namespace

void CRunEngine::RunCVDual(DC* dc)
{
    // Second input, both converters at 10 V.
    m_wAcqOption[6] = m_bAuxRecording ? 2 : 1;
    m_wAcqOption[7] = 0;
    SetAdcRanges(1, 1);
    double v = m_fScanRate;
    const double u = 2 * v;

    // Interval and capacity per channel.
    m_nScanDirection = vnk::TruncUnchecked(m_fInitPN);
    if (m_fEStep > 0.000101 && m_fSampleIntervalParam < 0.002f && v > 25)
        m_fSampleIntervalParam = 0.002f;
    const float si = engine::NearestMillivolt(m_fSampleIntervalParam);
    m_fSampleIntervalParam = si;
    m_fSampleInterval = si;
    const double H = m_fHighE, L = m_fLowE;
    const float firstSpan = sweep::FirstSpan(*this);
    const double total = (H - L) * (double(m_fSegments) - 1) + firstSpan;
    const double vmax = m_fMaxRealTimeScanRate;
    const int capacity = (u <= vmax ? m_nDataLength : m_nInstrumentMemory) / 2;
    m_fSampleInterval = sweep::FitToCapacity(si, capacity, total);

    // Acquisition mode.
    int mode;
    if (v > 500) mode = 40;
    else if (u > vmax) mode = 41;
    else if (u > 0.2001 && u < vmax) mode = 42;
    else mode = m_bAutoSens ? 54 : 44;
    const int stepRatio = sweep::StepRatio(*this);

    // The fast sweep, or one timed sample per potential step.
    if (mode == 40) {
        sweep::SetUpFastSweep(*this, v, firstSpan);
    } else {
        SetSampleTimer(static_cast<float>(m_fEStep / v));
        m_wAcqParam3 = vnk::TruncUnchecked(firstSpan / 0.001 + 0.001);
        m_wAcqParam4 = vnk::TruncUnchecked((H - L) / 0.001 + 0.001);
        m_wAcqParam5 = stepRatio;
        const int siMv = vnk::TruncUnchecked(m_fSampleInterval / 0.001 + 0.001);
        if (mode == 41) {
            const double actual = 1e8 / (65536.0 - m_wTimerReload) * m_fEStep;
            if (std::fabs(actual - v) > 0.005 * v) {
                v = actual;
                m_fScanRate = static_cast<float>(v);
            }
            m_wAverageExp = StoredPairBand(u);
            if (m_wAverageExp > 0) {
                m_wAverageCount = siMv;
            } else {
                m_wAcqParam3 = vnk::TruncUnchecked(firstSpan / m_fEStep + 0.001);
                m_wAcqParam4 = vnk::TruncUnchecked((H - L) / m_fEStep + 0.001);
            }
        } else if (mode == 42) {
            const double limits[] = {0.78125, 1.5625, 3.125, 6.25};
            m_wAverageExp = 3;
            for (int k = 0; k < 4; ++k)
                if (u <= limits[k]) {
                    m_wAverageExp = 6 - k;
                    break;
                }
        } else { // 44, 45, 54
            double c = (0.001 / v) / 2 / m_fAdcConvTime;
            int32_t count;
            if (mode == 54) {
                count = vnk::TruncUnchecked(std::min(c, 65536.0) / 10);
                m_wAverageCount = count;
                m_wAverageExp = 0;
            } else {
                if (c >= 65536) {
                    mode = 45;
                    c = std::min(c, 16711425.0);
                }
                count = vnk::TruncUnchecked(c / 10);
                m_wAverageExp = count >> 16;
                m_wAverageCount = count & 0xFFFF;
            }
            m_fSumCount = static_cast<float>(count) * (stepRatio == 10 ? 8 : 4);
        }
    }
    const float SI = m_fSampleInterval;

    // Segments and points (mode 40 announces both channels' values).
    sweep::PlanSegments(*this, capacity, firstSpan, H - L, SI);
    const int32_t points = sweep::PlanPoints(*this, firstSpan, L, H, SI);
    m_dwPointCount = static_cast<uint32_t>(mode == 40 ? 2 * points : points);
    m_wAcqMode = mode;

    // The differential scan with swapped electrodes.
    if (m_bSwapElectrodes && m_bE2DiffScan) {
        SetPotentials(m_fStartScanE, static_cast<float>(double(m_fStartBiasE) + m_fDiffE));
        SetSecondPotential(-m_fDiffE);
    }

    // The two plots.
    if (mode == 54) m_fPlotYRange = m_fPlotYRange2 = 1e-10f;
    if (m_bAuxRecording) {
        m_fPlotYRange2 = 1e-5f;
        m_graph.m_nPlotMode = 11;
    }
    engine::LayOutHalves(*this, dc, std::min(m_fLowE, m_fInitE), std::max(m_fHighE, m_fInitE));

    // Pre-run phases and the start.
    if (!engine::RunPreStart(*this, dc)) return;
    if (mode == 40 && !sweep::SendFastSweepSetup(*this, dc)) return;
    if (m_bAutoSens) {
        SetFilters(m_nPotentialFilter, 4, 5);
        SetSecondFilters(0, 5);
    }
    const bool stored = mode == 40 || mode == 41;
    if (!sweep::StartSweep(*this, dc, stored, SI / v, points * double(SI) / v)) return;
    sweep::Cursor c;
    SweepSteps at;

    // First potential.
    float E = m_fInitE;
    if (SI > 0.001001) {
        const bool whole = mode == 40 || mode == 41 || mode == 54;
        const float shift =
            whole ? SI : static_cast<float>(vnk::TruncUnchecked(SI * 1000 / 2) / 1000.0);
        E = m_fInitPN != 0 ? E + shift : E - shift;
    }
    const int reads = std::max(1, vnk::TruncUnchecked(SI / 0.001 + 0.001));
    const int limit = std::min(points, m_nDataLength / 2);
    const sweep::PairFormat format{mode == 54, mode == 54};

    for (;;) {
        if (stored) {
            if (c.index >= limit) break;
        } else if (sweep::RealTimeControl(*this, dc, c, limit, 0) != sweep::Control::Read) {
            break;
        }

        // Read the pair.
        double w1 = 0, w2 = 0;
        int code1 = 0, code2 = 0;
        const int n = stored ? 1 : reads;
        for (int k = 0; k < n && !m_bStopped; ++k) {
            // clang-format off
            switch (mode) {
            case 44: case 45: {
                const double a = mode == 44 ? ReadSum32(dc) : ReadSum40(dc);
                const double b = m_bStopped ? 0 : mode == 44 ? ReadSum32(dc) : ReadSum40(dc);
                w1 += a / m_fSumCount;
                w2 += b / m_fSumCount;
                break;
            }
            case 54:
                code1 = ReadByte(dc);
                if (!m_bStopped) w1 = ReadSum32(dc) / m_fSumCount;
                if (!m_bStopped) code2 = ReadByte(dc);
                if (!m_bStopped) w2 = ReadSum32(dc) / m_fSumCount;
                break;
            default: // 40, 41, 42: a word of each channel
                w1 += ReadWord(dc);
                if (!m_bStopped) w2 += ReadWord(dc);
                break;
            }
            // clang-format on
        }
        if (m_bStopped) {
            if (!stored) sweep::TrimCyclesOnStop(*this, c);
            break;
        }
        if (mode != 54) {
            w1 /= n;
            w2 /= n;
        }
        if (m_bSwapElectrodes) std::swap(w1, w2);

        if (sweep::StorePair(*this, dc, c, E, w1, w2, code1, code2, format)) break;
        sweep::Advance(*this, E, SI, c.segment, at);
        sweep::EndPoint(*this, dc, c, points);
    }
    engine::ArrangeChannels(*this);
    sweep::EndSweep(*this);
}
