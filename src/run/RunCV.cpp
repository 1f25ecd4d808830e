// Cyclic and linear sweep voltammetry on one current channel: the acquisition mode chosen
// from the scan rate, the interval and the link speed, the start block of command 13 (and
// command 14 for the fast sweep), then the point loop with vertex reflection, scan reversal
// and the run-control requests.
#include "run/CRunEngine.h"

#include "link/InstrumentProtocol.h"
#include "link/LinkState.h"
#include "platform/DrawSurface.h"
#include "platform/Prompt.h"
#include "platform/Ticks.h"
#include "run/RunControl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Cuts toward zero, so quotients that should be whole get a small margin first: 0.3 / 0.1 comes
// out just below 3, and + 0.001 makes it count as 3.
int32_t Trunc(double v) { return static_cast<int32_t>(v); }

// The fast-sweep bands: nominal rate, DAC steps per tick (0.2 mV / 0.1 mV steps), smallest
// interval and clock (0.2 mV / 0.1 mV steps).
struct FastBand {
    double upper; // the band holds rates up to this (the first row starts above 500)
    double nominal;
    int steps[2];
    double minInterval;
    double clock[2];
};
// In each row steps x step size x clock gives the nominal rate for both step sizes: 1 x 0.0002 V x
// 4 MHz and 2 x 0.0001 V x 4 MHz are both 800 V/s. A changed row must keep that product, and upper
// must keep rising.
constexpr FastBand kFastBands[] = {
    {999.99, 800, {1, 2}, 0.001, {4e6, 4e6}},      {1599.99, 1000, {1, 2}, 0.001, {5e6, 5e6}},
    {1999.99, 1600, {2, 4}, 0.002, {4e6, 4e6}},    {2499.99, 2000, {2, 4}, 0.002, {5e6, 5e6}},
    {3199.99, 2500, {5, 5}, 0.004, {2.5e6, 5e6}},  {3999.99, 3200, {4, 8}, 0.004, {4e6, 4e6}},
    {4999.99, 4000, {4, 8}, 0.004, {5e6, 5e6}},    {6399.99, 5000, {5, 10}, 0.005, {5e6, 5e6}},
    {7999.99, 6400, {8, 16}, 0.008, {4e6, 4e6}},   {9999.99, 8000, {10, 20}, 0.008, {4e6, 4e6}},
    {15999.99, 10000, {10, 20}, 0.01, {5e6, 5e6}}, {19999.99, 16000, {20, 40}, 0.02, {4e6, 4e6}},
    {1e30, 20000, {20, 40}, 0.02, {5e6, 5e6}},
};

// The first limit that holds v decides: 5 V/s stops at 6.25 with k = 3, code 3. Rates above the
// last limit also get 1.
int BandCode(double v)
{
    const double limits[] = {0.78125, 1.5625, 3.125, 6.25, 12.5, 25.1};
    for (int k = 0; k < 6; ++k)
        if (v <= limits[k]) return 6 - k;
    return 1;
}

} // namespace

// Replaces the requested rate, interval, vertices and segment count with values that can be run,
// then fills m_pfX and m_pfY. The settings have to be final before the start block goes out,
// because potentials are never read back: the loop computes E itself and must follow the same
// path.
void CRunEngine::RunCV(DC* dc)
{
    const bool lsv = m_nTechnique == 1;
    // Requested values, copied before the fast sweep moves m_fHighE and m_fLowE.
    const double H = m_fHighE, L = m_fLowE, I = m_fInitE;
    const bool positive = m_fInitPN != 0;

    // Step 1: interval and capacity.
    m_nScanDirection = Trunc(m_fInitPN);
    // The interval is a potential in volts, not a time; a point takes interval / rate seconds. It
    // is rounded to whole millivolts: 0.0014 becomes 0.001 and 0.0016 becomes 0.002.
    float si = static_cast<float>(Trunc(double(m_fSampleIntervalParam) / 0.001 + 0.49) * 0.001);
    if (si <= 0) si = 0.001f; // a zero interval from a macro: the smallest the sweep takes
    m_fSampleIntervalParam = si;
    m_fSampleInterval = si;
    const float firstSpan = static_cast<float>(positive ? H - I : I - L);
    const double total = (H - L) * (double(m_fSegments) - 1) + firstSpan;
    double v = m_fScanRate;
    const int capacity = v / si > m_fMaxRealTimePointRate ? m_nInstrumentMemory : m_nDataLength;
    float candidate = si;
    // Below 1000 the integer division would give a zero divisor. With 100 V of path and 64000
    // points, 100 / 64 is cut to 1 and the interval becomes 0.002 V, which needs 50000 points.
    if (capacity < total / si && capacity >= 1000)
        candidate = static_cast<float>(Trunc(total / (capacity / 1000)) / 1000.0 + 0.001);
    // Capped at 20 mV; a path still too long loses segments in step 4. The next line only widens,
    // so a larger requested interval stays.
    candidate = std::min(candidate, 0.02f);
    if (m_fSampleInterval < candidate) m_fSampleInterval = candidate;

    // Step 2: acquisition mode.
    const double r = v / m_fSampleInterval;
    const double vmax = m_fMaxRealTimeScanRate, rmax = m_fMaxRealTimePointRate;
    int mode;
    // Mode 3 has to be tested before mode 1, since both need a rate above vmax. Modes 0 and 1 are
    // read back after the sweep, the others point by point while it runs.
    if (v > 500) mode = 0;
    else if (v > vmax && v < 25 && r < rmax) mode = 3;
    else if (v > vmax) mode = 1;
    else if (v > 0.2001 && v < vmax) mode = 2;
    else mode = m_bAutoSens ? 14 : 4;
    // DAC steps in one millivolt.
    const int stepRatio = m_fEStep < 0.000101 ? 10 : 5;
    m_wAcqOption[0] = 0;
    float ePerPointStored = m_fSampleInterval;

    if (mode == 0) {
        // Step 3a: the band's nominal rate, then counts that fit 16 bits.
        const int fine = m_fEStep < 0.000101 ? 1 : 0;
        const FastBand* band = &kFastBands[0];
        // The sweep runs at the band's nominal rate, so 700 V/s becomes 800 and 1500 becomes 1000.
        for (const FastBand& b : kFastBands) {
            band = &b;
            if (v <= b.upper) break;
        }
        v = band->nominal;
        m_fScanRate = static_cast<float>(v);
        int steps = band->steps[fine];
        double clock = band->clock[fine], minInterval = band->minInterval;
        double increment = 0;
        // Doubling the steps and halving the clock keeps the rate while the counts halve. At 800
        // V/s with 0.2 mV steps and 1 mV points, a first and a full span of 6.5 V need 32500 +
        // 65000 + 100 = 97600; the second pass, at 0.4 mV per tick, needs 48850 and fits.
        for (int guard = 0; guard < 16; ++guard) {
            // The margin sends an interval equal to the minimum to the else branch. A longer one
            // is cut to n minimum intervals, with n times the steps at 1/n of the clock.
            if (minInterval + 0.00001 <= m_fSampleInterval) {
                const int n = Trunc(m_fSampleInterval / minInterval + 0.001);
                clock /= n;
                m_fSampleInterval = static_cast<float>(n * minInterval);
                minInterval = m_fSampleInterval;
                steps *= n;
            } else {
                m_fSampleInterval = static_cast<float>(minInterval);
            }
            increment = steps * double(m_fEStep);
            // Counts in clock ticks: per point, to the first vertex, and per full segment.
            m_wAcqParam5 = Trunc(m_fSampleInterval / increment + 0.001);
            m_wAcqParam3 = Trunc(firstSpan / increment + 0.001);
            m_wAcqParam4 = Trunc((H - L) / increment + 0.001);
            if (m_wAcqParam3 + 2 * m_wAcqParam4 + 100 <= 65535) break;
            steps *= 2;
            clock /= 2;
            minInterval *= 2;
        }
        // The counts were cut to whole ticks, so the vertices move to where those counts end; the
        // loop below reflects E at these values.
        if (!positive) {
            m_fLowE = static_cast<float>(I - m_wAcqParam3 * increment);
            m_fHighE = static_cast<float>(double(m_fLowE) + m_wAcqParam4 * increment);
        } else {
            m_fHighE = static_cast<float>(I + m_wAcqParam3 * increment);
            m_fLowE = static_cast<float>(double(m_fHighE) - m_wAcqParam4 * increment);
        }
        m_nIncrementMultiple = steps;
        m_nSweepWord = steps;
        SetSampleTimer(static_cast<float>(1.0 / clock));
        ePerPointStored = m_fSampleInterval;
    } else {
        // Step 3b.
        SetSampleTimer(static_cast<float>(m_fEStep / v));
        m_wAcqParam3 = Trunc(firstSpan / 0.001 + 0.001);
        m_wAcqParam4 = Trunc((H - L) / 0.001 + 0.001);
        const int siMv = Trunc(m_fSampleInterval / 0.001 + 0.001);
        // Takes over the rate that the timer word gives when it is more than 0.5% off: with 0.1 mV
        // steps and 33 counts it is 303.03 V/s, so a requested 300 is replaced. Point times and
        // charge then use that rate.
        auto rateCheck = [&] {
            const double actual = 1e8 / (65536.0 - m_wTimerReload) * m_fEStep;
            if (std::fabs(actual - v) > 0.005 * v) {
                v = actual;
                m_fScanRate = static_cast<float>(v);
            }
        };
        switch (mode) {
        case 1:
            if (v <= 25.1) {
                m_wAcqParam5 = stepRatio;
                m_wAverageCount = siMv;
                m_wAverageExp = BandCode(v);
            } else {
                m_wAcqParam5 = m_fEStep < 0.000101 ? Trunc(m_fSampleInterval / 0.0001 + 0.001)
                                                   : Trunc(m_fSampleInterval / 0.0002 + 0.001);
                m_wAverageExp = 0;
                m_wAcqParam3 = Trunc(firstSpan / m_fEStep + 0.001);
                m_wAcqParam4 = Trunc((H - L) / m_fEStep + 0.001);
            }
            rateCheck();
            break;
        // The averaging is done on the host here: the loop reads one word per millivolt and takes
        // the mean.
        case 2:
            m_wAcqParam5 = stepRatio;
            m_wAverageExp = BandCode(v);
            break;
        case 3:
            m_wAcqParam5 = stepRatio;
            m_wAverageCount = siMv;
            m_wAverageExp = BandCode(v);
            m_fSampleInterval = static_cast<float>(siMv / 1000.0);
            break;
        case 14: {
            struct Slow {
                double upTo;
                int word, k;
            };
            // The word is 2^k kept to 16 bits, which is why k = 16 has 0. Rows rise by rate and
            // the first that holds v wins.
            static const Slow kSlow[] = {{0.00051, 0, 16},    {0.0011, 32768, 15}, {0.0021, 16384, 14},
                                         {0.0051, 8192, 13},  {0.011, 4096, 12},   {0.021, 2048, 11},
                                         {0.051, 1024, 10},   {1e30, 512, 9}};
            const Slow* s = &kSlow[7];
            for (const Slow& e : kSlow)
                if (v <= e.upTo) {
                    s = &e;
                    break;
                }
            m_wAcqParam5 = stepRatio;
            m_wAverageCount = s->word;
            m_wAverageExp = s->k;
            break;
        }
        default: { // 4 and 5
            // Conversions that fit in the time of one millivolt. With c = 50000 and 0.1 mV steps
            // the count is 5000 and the divisor m_fSumCount 50000. From 65536 on, mode 5 reads its
            // sums with ReadSum40.
            double c = (0.001 / v) / m_fAdcConvTime;
            if (c >= 65536) {
                mode = 5;
                c = std::min(c, 16711425.0);
            }
            const int32_t count = Trunc(c / 10);
            m_wAcqParam5 = stepRatio;
            m_wAverageExp = count >> 16;
            m_wAverageCount = count & 0xFFFF;
            m_fSumCount = static_cast<float>(count) * stepRatio;
            break;
        }
        }
    }
    const float SI = m_fSampleInterval;

    // Step 4: segments and points.
    const double span = H - L;
    // Whole segments that fit: with 10000 points, a first span of 0.5 V, a full span of 1 V and 1
    // mV per point, (10000 - 500) / 1000 + 1 = 10.5, so 10.
    m_fCycles = static_cast<float>(Trunc((capacity - firstSpan / SI) / (span / SI) + 1));
    m_fCycles = std::min(m_fCycles, m_fSegments);
    int32_t points = Trunc(firstSpan / SI + span / SI * (m_fCycles - 1) + 0.001);
    if (m_bFinalEEnabled) {
        const int c = Trunc(m_fCycles);
        // The last segment runs down when an odd count began downward or an even count began
        // upward. It then stops at the final potential, and the points from there to the low
        // vertex are dropped; an upward one loses those up to the high vertex.
        const bool odd = c % 2 == 1;
        if ((odd && m_fInitPN == 0) || (!odd && m_fInitPN == 1))
            points -= Trunc((m_fFinalE - L) / SI + 0.001);
        else if ((odd && m_fInitPN == 1) || (!odd && m_fInitPN == 0))
            points -= Trunc((H - m_fFinalE) / SI + 0.001);
    }
    points = std::max(points, 1);
    m_dwPointCount = static_cast<uint32_t>(points);
    m_wAcqMode = mode;
    m_wAcqOption[6] = 0;

    // Step 5: display and electrode set-up.
    m_fPlotYRange = mode == 14 ? 1e-10f : m_fSensitivity;
    m_graph.m_fXMin = static_cast<float>(std::min(double(m_fLowE), I));
    m_graph.m_fXMax = static_cast<float>(std::max(double(m_fHighE), I));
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

    // Drops, conditioning, quiet time: a stop or a lost link returns before the start.
    for (int k = 0; k < m_nDropsBeforeRun; ++k) {
        Knock();
        Wait(k + 1 < m_nDropsBeforeRun ? 600 : 100);
    }
    const bool precond = m_bPrecondition && (m_fPrecondT[0] > 0 || m_fPrecondT[1] > 0 || m_fPrecondT[2] > 0);
    if (precond || (m_bStrippingMode && m_fDepositionTime > 0)) {
        CellOn();
        if (RunPreconditioning(dc) || RunDeposition(dc)) return;
        CellOff();
    }
    CellOn();
    if (RunQuietTime(dc) || !m_bLinkOk) return;
    if (m_bRdeDuringRun) RdeOn();
    else RdeOff();

    // Command 14 of the fast sweep, waited for at most the reply limit.
    if (mode == 0) {
        SendCommand(14);
        m_nReadLimitMs = 2000;
        ReadByte(dc);
        if (m_bReadTimedOut || m_bStopped) return;
    }
    if (m_bAutoSens) SetFilters(m_nPotentialFilter, 4, 5);
    SendCommand(13);
    if (!m_bLinkOk) return;
    WaitForTriggerAfterStart(dc);
    g_bReverseAllowed = 1;
    const bool stored = mode == 0 || mode == 1;
    if (stored) StatusLine(dc, m_nStatusY, "Wait for post-run data transfer ...");

    // A data read that hears nothing for much longer than a point (or than the whole
    // stored sweep) means the link is lost.
    const double pointS = SI / v;
    const double sweepS = stored ? points * double(ePerPointStored) / v : 0;
    // Allows 20 point times and 1.5 sweep times on top of 3 s: live points of 1 mV at 0.1 V/s give
    // 3200 ms. The cap keeps the value within 32 bits.
    m_nReadLimitMs = static_cast<uint32_t>(std::min(3000.0 + 1000.0 * (20 * pointS + 1.5 * sweepS), 4e9));

    m_dwStartTick = vnk::GetTickCount();
    m_bReversed = 0;
    m_nPoints = 0;
    m_fCharge = 0;
    int segment = 0, index = 0;
    bool pending = false;

    // Step 7: first potential.
    float E = m_fInitE;
    // A live point wider than 1 mV is placed near the middle of its interval, in whole millivolts:
    // 3 mV shifts E by 1 mV. A stored point is placed one full interval on.
    if (SI > 0.001001) {
        const float shift = stored ? SI : static_cast<float>(Trunc(SI * 1000 / 2) / 1000.0);
        E = positive ? E + shift : E - shift;
    }
    const int reads = std::max(1, Trunc(SI / 0.001 + 0.001));
    const int limit = std::min(points, m_nDataLength);

    for (;;) {
        if (stored) {
            if (index >= limit) break;
        } else {
            if (PollRunControl(dc)) {
                if (segment < m_fCycles) m_fCycles = static_cast<float>(segment + 1);
                break;
            }
            if (g_bReverseRequest) {
                m_link.WriteByte(vnk::protocol::kReverse);
                g_bReverseRequest = 0;
                m_bReversed = 1;
                pending = true;
            } else if (pending) {
                // Points still queued are taken as measured before the turn, so E keeps its
                // direction until the queue is empty after a 2 ms wait. The turn counts as a
                // segment and can end the run early.
                const uint32_t spin = vnk::GetTickCount();
                while (vnk::GetTickCount() - spin < 2) {
                }
                if (!g_hComPort || g_hComPort->QueuedCount() == 0) {
                    ++segment;
                    m_nScanDirection = 1 - m_nScanDirection;
                    pending = false;
                    vnk::Prompt::Beep();
                }
            }
            if (segment == Trunc(m_fCycles) || index >= limit) {
                m_link.WriteByte(vnk::protocol::kAbort);
                Wait(m_nEscSpacingMs);
                m_link.WriteByte(vnk::protocol::kAbort);
                Wait(100);
                break;
            }
        }

        // Read the point.
        float w = 0;
        int code = 0;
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
            w = static_cast<float>(double(sum) / reads / m_fSumCount);
            break;
        }
        case 14:
            // Each read is a range code followed by a word; both must be taken to stay in step,
            // and only the last pair is used.
            for (int k = 0; k < reads && !m_bStopped; ++k) {
                code = ReadByte(dc);
                if (!m_bStopped) w = ReadWord(dc);
            }
            break;
        }
        if (m_bStopped) {
            if (!stored && segment < m_fCycles) m_fCycles = static_cast<float>(segment + 1);
            break;
        }

        m_pfX[index] = E;
        if (mode == 14) {
            m_fSensInUse = SensitivityToScale(code);
            if (m_nAccessory == 3) m_fSensInUse = static_cast<float>(m_fSensInUse / 10.0);
        }
        // 32768 is zero: a word of 49152 is half of m_fAdcRange1, before offset and gain.
        const float volts = static_cast<float>(((double(w) - 32768) * m_fAdcRange1 / 32768 - m_fAdcOffset1) / m_fAdcGain1);
        if (std::fabs(volts) > m_fOverflowLevel) {
            if (!m_bOverflow) vnk::Prompt::Beep();
            if (dc) dc->TextOut(100, m_nStatusY2, "Overflow!");
            m_bOverflow = 1;
        }
        float current = static_cast<float>(-double(volts) * m_fSensInUse);
        if (!m_bCathodicPositive) current = -current;
        m_pfY[index] = current;
        m_fCharge = static_cast<float>(m_fCharge + double(current) * SI / v);
        WriteLogField(&m_pfX[index]);
        WriteLogField(&m_pfY[index]);
        CheckYRange(dc, current);

        char text[200];
        const char* tail = mode == 14 ? "AutoSens=%.1e  " : "";
        char fmt[160];
        if (!lsv) {
            // Built in two passes: the first turns %% into % and inserts the tail, the second
            // fills in the numbers. Without a tail the sensitivity is a surplus argument, which
            // snprintf ignores.
            std::snprintf(fmt, sizeof fmt, "Seg = %%ld  E = %%+.4fV  i = %%+.3eA  Q = %%+.3eC  %s", tail);
            std::snprintf(text, sizeof text, fmt, long(segment + 1), double(E), double(current), double(m_fCharge),
                          double(m_fSensInUse));
        } else if (m_bOcpAsCenter) {
            std::snprintf(fmt, sizeof fmt, "Eoc = %%+.4fV  E = %%+.4fV  i = %%+.3eA  Q = %%+.3eC  %s", tail);
            std::snprintf(text, sizeof text, fmt, double(m_fOcpMeasured), double(E), double(current),
                          double(m_fCharge), double(m_fSensInUse));
        } else {
            std::snprintf(fmt, sizeof fmt, "E = %%+.4fV  i = %%+.3eA  Q = %%+.3eC  %s", tail);
            std::snprintf(text, sizeof text, fmt, double(E), double(current), double(m_fCharge), double(m_fSensInUse));
        }
        std::snprintf(m_szStatus, sizeof m_szStatus, "%s", text);
        StatusLine(dc, m_nStatusY, m_szStatus);
        PlotLivePoint(dc, E, current);

        // Advance E with reflection at the vertices.
        if (m_nScanDirection == 0) {
            E = static_cast<float>(double(E) - SI);
            // Overshoot is folded back: with a low vertex of -0.5 and 3 mV steps, -0.499 goes to
            // -0.502 and then to -0.498. The 1e-6 margin keeps a rounding error on the vertex
            // itself from counting as a turn.
            if (E < m_fLowE - 1e-6) {
                E = static_cast<float>(double(m_fLowE) + (double(m_fLowE) - E));
                m_nScanDirection = 1;
                ++segment;
            }
        } else {
            E = static_cast<float>(double(E) + SI);
            if (E > m_fHighE + 1e-6) {
                E = static_cast<float>(double(m_fHighE) - (double(E) - m_fHighE));
                m_nScanDirection = 0;
                ++segment;
            }
        }
        if (CheckAbortLevel(current)) break;
        if (index < points) {
            ++index;
            m_nPoints = index;
        }
        LiveTick();
    }
    g_bReverseAllowed = 0;
    m_nReadLimitMs = 0;
}
