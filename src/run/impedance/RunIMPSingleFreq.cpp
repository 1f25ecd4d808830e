// A.C. impedance frequency by frequency (technique 14, measurement mode 1): the Bode frame,
// the sine table for the bands below 100 Hz, the start of the run, then the eleven decade
// bands from the High Frequency down, each frequency measured, stored, smoothed, logged,
// shown and drawn; at the end the stored layout of an impedance data set. The frame parts
// (grid, estimate, table, layout) serve the other impedance procedures as well.
#include "run/CRunEngine.h"

#include "link/InstrumentProtocol.h"
#include "link/LinkState.h"
#include "platform/DrawSurface.h"
#include "run/ImpedanceBands.h"
#include "run/ImpedanceFT.h"
#include "run/LiveDisplay.h"
#include "run/ac/AcvShared.h"
#include "settings/SettingsGlobals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Status line of a point: the frequency's decimals by band, the automatic or manual form.
void PointStatus(CRunEngine& e, CRunEngine::DC* dc, int b, bool manual)
{
    static const int kDecimals[11] = {1, 1, 1, 1, 1, 2, 3, 4, 5, 6, 7};
    // Trailing blanks wipe a longer line before: four after the automatic form of the bands
    // 0, 6 and 7, five everywhere else.
    const bool four = !manual && (b == 0 || b == 6 || b == 7);
    char format[96];
    std::snprintf(format, sizeof format, "Freq=%%.%dfHz  Z=%%.3e  Phase=%%.1f  %s=%%4.0e%s",
                  kDecimals[b], manual ? "ManuSens" : "AutoSens", four ? "    " : "     ");
    std::snprintf(e.m_szStatus, sizeof e.m_szStatus, format, double(e.m_fFrequency),
                  double(e.m_fNewestZ), double(e.m_fNewestPhase), double(e.m_fCurrentScale));
    e.StatusLine(dc, e.m_nStatusY, e.m_szStatus);
}

} // namespace

float CRunEngine::ImpedanceRunEstimate() const
{
    switch (m_nImpMode) {
    case 0:
        return impft::RunEstimate(m_fHighFreq, m_fLowFreq, m_anImpBandPoints, m_afImpBandCycles,
                                  g_bFastBaud == 1);
    case 2: return GalvanostaticRunEstimate();
    default: return SingleFreqRunEstimate();
    }
}

void CRunEngine::StartImpedanceCountdown(float quietTime)
{
    // The time left counts down from this run's own estimate from its start, not from what
    // an earlier run or the engine's default left.
    StartCountdown(ImpedanceRunEstimate() + std::max(0.0f, quietTime));
}

float CRunEngine::SingleFreqRunEstimate() const
{
    const float hi = m_fHighFreq, lo = m_fLowFreq;
    double total = 0;
    for (int b = 0; b <= 5; ++b) {
        const double base = impband::Base(b), n = m_anImpBandPoints[b];
        if (!(hi > base) || (b > 0 && !(lo < 10 * base))) continue;
        total += n * ImpedancePointEstimate(b, base);
    }
    return static_cast<float>(total + ImpedanceLowBandEstimate());
}

double CRunEngine::ImpedancePointEstimate(int b, double f) const
{
    const bool fast = g_bFastBaud == 1;
    const double a = m_afImpBandCycles[std::clamp(b, 0, impband::kBands - 1)];
    switch (b) {
    case 0: return fast ? 1.9166666 : 7.75;
    case 1: return fast ? 1.9166666 : 7.3333335;
    case 2: return fast ? 2.0833333 : 7.4166665;
    case 3: return ((a - 1) * 13 + (fast ? 22 : 56)) / 12;
    case 4: return ((a - 1) * (fast ? 13.8 : 13) + 17) / 12;
    case 5: return ((a - 1) * 13 + (fast ? 14 : 16)) / 12;
    default: return f > 0 ? a / f + 0.3 : 0.3;
    }
}

float CRunEngine::ImpedanceLowBandEstimate() const
{
    const float hi = m_fHighFreq, lo = m_fLowFreq;
    double total = 0;
    for (int b = 6; b < impband::kBands; ++b) {
        const double base = impband::Base(b);
        const int n = m_anImpBandPoints[b];
        if (!(hi > 1.0001 * base && lo < 9.999 * base) || n <= 0) continue;
        if (b == 7) total += 100;
        for (int i = 0; i < n; ++i) {
            const double f = impband::GridFrequency(b, i, n);
            if (f > 0.9999 * lo && f < 1.0001 * hi) total += ImpedancePointEstimate(b, f);
        }
    }
    return static_cast<float>(total);
}

bool CRunEngine::LoadImpedanceSineTable(DC* dc)
{
    const float peak = static_cast<float>(m_fAmplitude / 0.70710677);
    SetAuxPotential(0);
    SelectPotentialRange(peak);
    acv::SineTable t;
    t.period = 4096;
    t.points = 4196;
    t.amplitude = peak;
    t.code = static_cast<int32_t>(double(peak) * 30000 + 0.1);
    m_wWaveformWord = t.code;
    const bool ok = acv::DownloadSineTable(*this, dc, t);
    if (dc) dc->TextOut(100, m_nStatusY + 100, std::string(56, ' '));
    return ok;
}

void CRunEngine::FinishImpedanceLayout()
{
    const int n = m_nPoints, h = m_nDataLength / 2;
    if (n <= 0 || n > h) return;
    for (int k = 0; k < n; ++k) {
        m_pfX[n + k] = m_pfX[k];
        m_pfY[n + k] = m_pfY[h + k];
    }
}

void CRunEngine::StartBodeDisplay(DC* dc)
{
    m_bImpBodeView = 1;
    m_bImpPlotStarted = 0;
    // log |Z| on the left, the phase on the right, over the run's frequencies.
    const float x0 = static_cast<float>(std::log10(double(m_fLowFreq))),
                x1 = static_cast<float>(std::log10(double(m_fHighFreq)));
    DrawImpedancePanel(dc, 1, x0, x1, 0, 2, 2);
    DrawImpedancePanel(dc, 2, x0, x1, -5, 45, 3);
    SetFullView(dc);
}

void CRunEngine::RunIMPSingleFreq(DC* dc)
{
    const float peak = static_cast<float>(m_fAmplitude / 0.70710677);
    StartImpedanceCountdown(m_fQuietTime);
    StartBodeDisplay(dc);
    if (m_bMode38) SendCommand(kCmdAuxModeOn);

    // The sine table of the bands below 100 Hz.
    if (m_fLowFreq < 100 && !LoadImpedanceSineTable(dc)) return FinishImpedanceLayout();

    // Start of the run.
    int n = 0;
    if (!StartImpedanceRun(dc, m_fStartScanE, m_fStartBiasE, 3, m_fHighFreq)) {
        SetAuxPotential(0);
        CellOff();
        return FinishImpedanceLayout();
    }
    StartImpedanceCountdown(0);
    m_fDcOffset = 0;
    SetAuxPotential(0);

    ImpLoopState st;
    const int h = m_nDataLength / 2;
    bool ended = false;
    // The countdown follows the run's own pace over the grid it walks.
    const auto gridEstimate = [this] {
        double total = 0;
        for (int b = 0; b < impband::kBands; ++b) {
            const int N = m_anImpBandPoints[b];
            if (!impband::Entered(b, m_fHighFreq, m_fLowFreq, N)) continue;
            for (int i = impband::StartIndex(b, m_fHighFreq, N); i >= 0; --i) {
                const float F = impband::GridFrequency(b, i, N);
                total += ImpedancePointEstimate(b, F);
                if (b >= 4 && F < m_fLowFreq) break;
            }
        }
        return total;
    };
    const double gridTotal = gridEstimate();
    double gridDone = 0;
    for (int b = 0; b < impband::kBands && !ended; ++b) {
        const int N = m_anImpBandPoints[b];
        if (impband::Entered(b, m_fHighFreq, m_fLowFreq, N)) {
            EnterImpedanceBand(b);
            st.cap = 0, st.lowered = 0;
            const int32_t saved43 = m_wWord43;
            if (b == 0) {
                m_wWord43 = 1;
                SendCommand(kCmdWord43);
            }
            for (int i = impband::StartIndex(b, m_fHighFreq, N); i >= 0 && !ended; --i) {
                if (n >= h) { // the buffers are full
                    ended = true;
                    break;
                }
                const float F = impband::GridFrequency(b, i, N);
                if (b >= 4) m_pfX[n] = F;
                float zRe = 0, zIm = 0;
                if (!MeasureImpedanceAt(dc, b, F, st, zRe, zIm)) {
                    ended = true;
                    break;
                }
                m_pfY[n] = zRe;
                m_pfY[h + n] = zIm;
                m_pfX[n] = m_fFrequency;
                SmoothNewestImpedancePoint();
                WriteLogField(&m_pfX[n]);
                WriteLogField(&m_pfY[n]);
                WriteLogField(&m_pfY[h + n]);
                PointStatus(*this, dc, b, m_anBandSens[b] != 0);
                PlotImpedancePoint(dc, m_pfX[n], m_pfY[n], m_pfY[h + n]);
                m_nPoints = ++n;
                gridDone += ImpedancePointEstimate(b, F);
                PaceCountdown(gridDone, gridTotal - gridDone);
                LiveTick();
                if (b >= 4) {
                    if (m_pfX[n - 1] < m_fLowFreq || PollRunControl(dc)) ended = true;
                    else if (g_bRepaintWanted) RedrawRunPlot(dc);
                    if (!ended &&
                        CheckAbortLevel(static_cast<float>(double(m_fDc1) * m_fCurrentScale)))
                        ended = true;
                }
            }
            if (b == 0) {
                SelectPotentialRange(peak);
                m_wWord43 = saved43;
                SendCommand(kCmdWord43);
            }
        }
        if (b == 1) SetAdcRanges(1, 1);
        if (b == 2) m_wSineExtra[2] = 0;
        if (b == 3) {
            m_wSine[4] = 0;
            SendCommand(kCmdWaveformWords);
            SetAdcRanges(1, 1);
        }
    }
    FinishImpedanceLayout();
    SetAuxPotential(0);
    CellOff();
}
