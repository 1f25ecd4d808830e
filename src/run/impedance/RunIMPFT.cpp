// A.C. impedance in the Fourier-transform mode (technique 14, measurement mode 0): above
// 100 Hz a whole decade at once from the stored multi-sine (twelve components played at three
// speeds, the current and then the potential recorded over many periods, both transformed,
// divided at the twelve harmonics); below 100 Hz the same twelve-per-decade grid one
// frequency at a time from the stored sine by synchronous quarter sums of the current alone,
// against the applied amplitude the run measures at 100 Hz before it starts.
#include "run/CRunEngine.h"

#include "link/InstrumentProtocol.h"
#include "link/LinkState.h"
#include "platform/DrawSurface.h"
#include "run/EngineShared.h"
#include "run/ImpedanceFT.h"
#include "run/LiveDisplay.h"
#include "run/ac/AcvShared.h"
#include "settings/SettingsGlobals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr int kFTTables = 1; // writer tag of the table set

float WordVolts(const CRunEngine& e, double w)
{
    return static_cast<float>((w - 32768) * e.m_fAdcRange1 / 32768);
}

// The periods of a record (`m_fCycles` as the instrument takes it) and one table period
// played `step` table points a sample.
int RecordPeriods(const CRunEngine& e)
{
    return std::max(1, vnk::TruncUnchecked(double(e.m_fCycles) + 0.001) & 0xFFFF);
}
double TablePeriodSeconds(const CRunEngine& e, int samples, int step)
{
    return double(std::max(1, samples & 0xFFFF)) * std::max(1, step & 0xFFFF) *
           engine::TimerSeconds(e);
}

// Command 55 and its reply: the four quarter sums as volts (each already divided by 4), the
// channel's extremes. False when the run stopped or the link failed.
bool QuarterRecord(CRunEngine& e, CRunEngine::DC* dc, double divisor, int perQuarter, double s[4],
                   float& vmax, float& vmin)
{
    e.SendCommand(kCmdFtQuarterRecord);
    if (!e.m_bLinkOk) return false;
    // Every period of the table is summed, a sample each `step` table points.
    const int periods = RecordPeriods(e);
    const engine::AcquisitionReadLimit readLimit(
        e, engine::SummedRecordSeconds(periods, TablePeriodSeconds(e, e.m_wAcqParam3, 1), periods,
                                       4.0 * perQuarter));
    bool ok = true;
    for (int k = 0; k < 4; ++k) {
        const double sum = k == 0 ? e.ReadSum40(dc) : acv::LinkRead(e, 5, ok);
        if (e.m_bStopped || !ok) return false;
        s[k] = ((sum / divisor) / perQuarter - 32768) * e.m_fAdcRange1 / 32768 / 4;
    }
    vmax = WordVolts(e, acv::LinkRead(e, 2, ok));
    vmin = WordVolts(e, acv::LinkRead(e, 2, ok));
    return ok;
}

// Command 56 and its N sums into the work arrays, each volt value v stored as scale x v;
// the extremes of v followed. False when the run stopped or the link failed.
bool TransformRecord(CRunEngine& e, CRunEngine::DC* dc, int n, double divisor, double scale,
                     float& vmax, float& vmin)
{
    e.SendCommand(kCmdFtRecord);
    if (!e.m_bLinkOk) return false;
    // The first period settles; the others, each repeated, are summed a sample of its
    // conversions at a time.
    const double summed = double(RecordPeriods(e) - 1) * std::max(1, e.m_wAcqParam4 & 0xFFFF);
    const engine::AcquisitionReadLimit readLimit(
        e, engine::SummedRecordSeconds(
               std::max(summed, 1.0) + 1, TablePeriodSeconds(e, n, e.m_wAcqParam2),
               std::max(summed, 1.0), double(n) * std::max(1, e.m_wAverageCount & 0xFFFF)));
    vmax = -10, vmin = 10;
    for (int k = 0; k < n; ++k) {
        const double sum = e.ReadSum32(dc);
        if (e.m_bStopped) return false;
        const float v = static_cast<float>((sum / divisor - 32768) * e.m_fAdcRange1 / 32768);
        vmax = std::max(vmax, v), vmin = std::min(vmin, v);
        e.m_pfWork[0][k] = static_cast<float>(scale * v / e.m_fAdcGain1);
        e.m_pfWork[1][k] = 0;
    }
    e.FFT(n);
    return true;
}

// The repeat count of a record: no more than the 32-bit sums hold at full scale.
int HeldRepeats(int repeats, int periods)
{
    const int most =
        std::max(1, vnk::TruncUnchecked(4294967295.0 / 65535.0 / std::max(periods - 1, 1)));
    return std::clamp(repeats, 1, most);
}

float Threshold(float level, int k, float k1Divisor, float k0Divisor)
{
    return k == 0 ? level / k0Divisor : k == 1 ? level / k1Divisor : level;
}

} // namespace

void CRunEngine::SensitivityStagesFT(int index, float frequency)
{
    ApplySensitivityStages(impft::StagesFT(index, frequency, m_nAccessory));
}

void CRunEngine::SetSensitivityAtFrequencyFT(int index, float frequency)
{
    SensitivityStagesFT(index, frequency);
    m_nAcSensCode = index;
    SetInputConfig(m_wSensitivity, m_wGainSwitch[0], m_wGainSwitch[1], m_wGainSwitch[2]);
    SleepMs(20);
}

bool CRunEngine::DownloadImpedanceTables(DC* dc, int writer, int32_t code,
                                         const std::vector<impft::TablePart>& parts, int y,
                                         int pumps, int blanks)
{
    bool sent = false;
    const auto held = [&](double stored) {
        return acv::HoldsTableSet(writer, code, m_fEStep, stored);
    };
    if (!acv::DownloadTableParts(*this, dc, code, parts, y, pumps, held, sent)) return false;
    if (!sent) return true;
    if (dc) dc->TextOut(100, y, std::string(static_cast<size_t>(blanks), ' '));
    acv::RecordTableSet(writer, code, m_fEStep, true);
    return true;
}

void CRunEngine::RunIMPFT(DC* dc)
{
    StartImpedanceCountdown(m_fQuietTime);
    StartBodeDisplay(dc);
    auto endWithoutPoints = [&] {
        SetAuxPotential(0);
        CellOff();
    };

    // Amplitude and potential range. An amplitude above what the multi-sine holds is lowered
    // for the run only: the document keeps the one entered.
    struct KeepEntered {
        float& value;
        float entered;
        ~KeepEntered() { value = entered; }
    } const keep{m_fAmplitude, m_fAmplitude};
    float peak = static_cast<float>(m_fAmplitude / 0.70710677);
    if (7 * peak > 6.553f) {
        peak = 0.93614286f;
        m_fAmplitude = 0.93614286f * 0.70710677f;
    }
    SelectPotentialRange(8 * peak);
    const int32_t id = vnk::TruncUnchecked(double(peak) * 7 * 10000 + 0.1);
    if (!DownloadImpedanceTables(dc, kFTTables, id, impft::FTTables(peak, m_fEStep), m_nStatusY,
                                 500, 40))
        return endWithoutPoints();
    Wait(100);
    if (m_bMode38) SendCommand(kCmdAuxModeOn);
    // The amplitude is checked on the internal dummy, as a run with the cell off checks it: a
    // cell kept on between runs would sit at 0 V through the check. The start connects it
    // again at its potential.
    if (m_bCellOnBetweenRuns) OpenCellOntoDummy();
    SetBiasDac(0);
    SetAuxPotential(0);
    SetAdcRanges(1, 1);

    // The applied amplitude, measured at 100 Hz on the sine; within 5 % it corrects the peak.
    float peakZ = peak;
    {
        SetSampleTimer(2e-6f);
        m_wAcqParam1 = 23232, m_wAcqParam7 = 4, m_wAcqParam3 = 5120, m_wAcqParam2 = 320;
        m_fCycles = 100;
        m_wAverageCount = 1, m_wAverageExp = 0;
        SetSensitivityAtFrequencyFT(3, 100);
        SetPotentialAndSignalFilters(2, 2);
        SendCommand(kCmdChannelPotential);
        const float g = SelectImpedanceGain(0, 100);
        double s[4];
        float hi = 0, lo = 0;
        if (!QuarterRecord(*this, dc, 100, 320, s, hi, lo)) return endWithoutPoints();
        const double p = (s[0] + s[1] - s[2] - s[3]) / -g, q = (s[0] - s[1] - s[2] + s[3]) / -g;
        SendCommand(kCmdChannelCurrent);
        SleepMs(5);
        const double d = p * p + q * q;
        if (d > 0 && std::isfinite(d)) {
            const double zr = peak * 0.63662 * p / d, zi = -peak * 0.63662 * q / d;
            const double ratio = 1 / std::sqrt(zr * zr + zi * zi);
            if (ratio > 0.95 && ratio < 1.05) peakZ = static_cast<float>(peak * ratio);
        }
    }

    // Start of the run.
    int K = 2;
    if (!StartImpedanceRun(dc, m_fStartScanE, m_fStartBiasE, K, m_fHighFreq, true))
        return endWithoutPoints();
    m_nAccessory = QueryAccessory();
    StartImpedanceCountdown(0);
    StatusLine(dc, m_nStatusY, std::string(51, ' ').c_str());

    const int h = m_nDataLength / 2;
    int n = 0;
    bool ended = false;
    // Stores point n and shows it; false when the buffers are full.
    auto store = [&](float f, float zRe, float zIm) {
        if (n >= h) return false;
        m_pfX[n] = f;
        m_pfY[n] = zRe;
        m_pfY[h + n] = zIm;
        SmoothNewestImpedancePoint();
        WriteLogField(&m_pfX[n]);
        WriteLogField(&m_pfY[n]);
        WriteLogField(&m_pfY[h + n]);
        PlotImpedancePoint(dc, m_pfX[n], m_pfY[n], m_pfY[h + n]);
        m_nPoints = ++n;
        LiveTick();
        return true;
    };

    // ---- The three transform decades ----
    for (int d = 0; d < 3 && !ended; ++d) {
        const impft::Decade& dec = impft::kDecades[d];
        const int b = dec.band;
        // A decade without points per decade has no repeat count: it is left out.
        if (!impft::DecadeEntered(d, m_fHighFreq, m_fLowFreq) || m_anImpBandPoints[b] <= 0)
            continue;
        SetSampleTimer(dec.pointInterval);
        const int N = 5120 / dec.step;
        m_wAcqParam1 = 0, m_wAcqParam2 = dec.step, m_wAcqParam5 = 5120, m_wAcqParam3 = N;
        m_wAverageCount = dec.spp, m_wAverageExp = dec.sppExp;
        m_bOffsetCompensation = m_bBiasDCCurrent == 4 ? 1 : 0;
        SetPotentialAndSignalFilters(dec.filter, dec.filter);
        const int manual = m_anBandSens[b];
        auto filters = [&] {
            if (m_nAccessory == 3) m_wSensitivity = 3;
            SetFilters(dec.filter, ClampGainShift(dec.clampFirst, m_wSensitivity), dec.filter);
        };
        if (manual > 0) {
            K = manual - 1;
            SetSensitivityAtFrequencyFT(K, dec.fs);
            filters();
        } else {
            int tries = 0, lowered = 0;
            for (;;) {
                SetSensitivityAtFrequencyFT(K, dec.fs);
                if (m_bOffsetCompensation) AdjustDCOffset();
                filters();
                SetAdcRanges(1, 1);
                m_fCycles = static_cast<float>(dec.quickPeriods);
                SendCommand(kCmdFtQuickCheck);
                if (!m_bLinkOk) break;
                // A quick check's words are plain reads of the link, each given up after the
                // link's own limit: a check of a few periods leaves a busy machine no margin.
                bool ok = true;
                const float vmax = WordVolts(*this, acv::LinkRead(*this, 2, ok));
                const float vmin = WordVolts(*this, acv::LinkRead(*this, 2, ok));
                if (!ok) break;
                const float t = Threshold(dec.overload, K, 2, 40);
                if (vmax > t || vmin < -t) {
                    if (K == 0) {
                        if (d < 2) m_nAdcRange1 = 1;
                        break;
                    }
                    --K, ++tries, lowered = 1;
                    continue;
                }
                const float e =
                    d == 0 && K >= 6 ? 0.5f : Threshold(dec.enough, K, 2, d == 2 ? 40 : 20);
                if (vmax > e || vmin < -e) {
                    if (d < 2 && vmax < 2 && vmin > -2) m_nAdcRange1 = 0;
                    break;
                }
                if (d == 2) {
                    const float e2 = K == 0 ? 0.01875f : K == 1 ? 0.375f : 0.75f;
                    if (vmax > e2 || vmin < -e2) {
                        SetAdcRanges(0, 0);
                        break;
                    }
                }
                if (lowered || tries >= 12 || K >= dec.kMax) break;
                ++K, ++tries;
            }
        }
        if (!m_bLinkOk) break;

        // The current record, again one range lower while it overloads.
        const int J = dec.periods;
        float curMax = 0, curMin = 0;
        for (;;) {
            if (d < 2) SetAdcRanges(m_nAdcRange1, 1);
            const int R = HeldRepeats(d == 0 ? m_anImpBandPoints[1] * 8 : m_anImpBandPoints[b], J);
            m_fCycles = static_cast<float>(J);
            m_dwPointCount = static_cast<uint32_t>(J - 2);
            m_wAcqParam4 = R;
            std::snprintf(m_szStatus, sizeof m_szStatus, "Measuring %s  %s=%4.0e    ", dec.name,
                          manual > 0 ? "ManuSens" : "AutoSens", double(m_fCurrentScale));
            StatusLine(dc, m_nStatusY, m_szStatus);
            if (m_bOffsetCompensation) AdjustDCOffset();
            if (!TransformRecord(*this, dc, N, double(J - 1) * R, -double(m_fCurrentScale), curMax,
                                 curMin)) {
                ended = true;
                break;
            }
            if (manual > 0) break;
            const float t = Threshold(m_nAdcRange1 == 1 ? 9.9f : 2.48f, K, 2, 40);
            if (!(curMax > t || curMin < -t)) break;
            if (K == 0) {
                if (m_nAdcRange1 == 0) SetAdcRanges(1, 1);
                break;
            }
            --K;
            SetSensitivityAtFrequencyFT(K, dec.fs);
        }
        if (ended) break;
        float binRe[impft::kComponents], binIm[impft::kComponents];
        for (int i = 0; i < impft::kComponents; ++i) {
            binRe[i] = m_pfWork[0][impft::kHarmonic[i]];
            binIm[i] = m_pfWork[1][impft::kHarmonic[i]];
        }

        // The potential record.
        SendCommand(kCmdChannelPotential);
        const float g = SelectImpedanceGain(m_fInitE, dec.fs);
        const int R2 = std::max(1, vnk::TruncUnchecked(double(dec.potentialRepeats) / J));
        m_wAcqParam4 = R2;
        float potMax = 0, potMin = 0;
        if (!TransformRecord(*this, dc, N, double(J - 1) * R2, 1.0 / g, potMax, potMin)) break;
        SetInputConfig(m_wSensitivity, 0, m_wGainSwitch[1], m_wGainSwitch[2]);
        SendCommand(kCmdChannelCurrent);
        SetAuxPotential(m_bOffsetCompensation ? m_fDcOffset : 0);
        SetInputConfig(m_wSensitivity, m_wGainSwitch[0], m_wGainSwitch[1], m_wGainSwitch[2]);

        // The twelve points, highest first.
        for (int i = 0; i < impft::kComponents && !ended; ++i) {
            const double vr = m_pfWork[0][impft::kHarmonic[i]],
                         vi = m_pfWork[1][impft::kHarmonic[i]];
            const double ir = binRe[i], ii = binIm[i], den = ir * ir + ii * ii;
            float zr = 0, zi = 0; // a record without current is no reading
            if (den > 0 && std::isfinite(den)) {
                zr = static_cast<float>((vr * ir + vi * ii) / den);
                zi = static_cast<float>((vi * ir - vr * ii) / den);
            }
            if (!store(static_cast<float>(impft::kHarmonic[i] * dec.factor / 1.024), zr, zi))
                ended = true;
        }
        if (ended || PollRunControl(dc)) break;
        if (g_bRepaintWanted) RedrawRunPlot(dc);
        // The abort level sees the current record's extremes.
        if (CheckAbortLevel(curMax * m_fCurrentScale) || CheckAbortLevel(curMin * m_fCurrentScale))
            break;
    }
    if (m_bStopped || !m_bLinkOk) ended = true;

    // ---- Below 100 Hz, one frequency at a time ----
    if (!ended) {
        m_nAcSensCode = K + 1;
        SetAdcRanges(1, 1);
    }
    for (int b = 4; b <= 10 && !ended; ++b) {
        const impft::LowBand& lb = impft::LowBandOf(b);
        const int N = m_anImpBandPoints[b];
        if (!(m_fHighFreq > lb.high && m_fLowFreq < lb.low) || N == 0) continue;
        if (m_bMode38) SendCommand(kCmdAuxModeOn);
        if (b >= 6) m_bOffsetCompensation = m_bBiasDCCurrent >= lb.biasFrom ? 1 : 0;
        const int stride = impft::ComponentStep(b, N);
        const int manual = m_anBandSens[b];
        for (int i = 0; i < impft::kComponents && !ended; i += stride) {
            // The frequency the sine plays (band 4's grid is a rounded ratio of it).
            const float f = static_cast<float>(lb.base / impft::kRatio[i]);
            if (f > m_fHighFreq) continue;
            int pf = 0, sf = 0, spp = 1, sppExp = 0;
            impft::LowBandFilters(b, i, pf, sf);
            SetPotentialAndSignalFilters(pf, sf);
            if (b <= 5) m_bOffsetCompensation = m_bBiasDCCurrent >= 3 ? 1 : 0;
            SetSampleTimer(static_cast<float>(lb.interval * impft::kRatio[i]));
            const int perQuarter = 5120 / lb.step / 4;
            m_wAcqParam1 = 23232, m_wAcqParam7 = lb.step, m_wAcqParam3 = 5120,
            m_wAcqParam2 = perQuarter;
            const double a = m_afImpBandCycles[b];
            const int cycles = std::max(1, b <= 5 ? vnk::TruncUnchecked(double(f) * a)
                                                  : vnk::TruncUnchecked(a + 0.001));
            m_fCycles = static_cast<float>(cycles);
            impft::LowBandAverage(b, i, spp, sppExp);
            m_wAverageCount = spp, m_wAverageExp = sppExp;
            int tries = 0, lowered = 0;
            if (manual > 0) K = manual - 1;
            double s[4] = {};
            float vmax = 0, vmin = 0;
            for (;;) {
                if (K != m_nAcSensCode) {
                    SetSensitivityAtFrequencyFT(K, lb.fs);
                    if (m_bOffsetCompensation) {
                        if (b >= 7) {
                            if (m_nAccessory == 3) m_wSensitivity = 3;
                            SetFilters(pf, ClampGainShift(lb.clampFirst - 1, m_wSensitivity), sf);
                        }
                        AdjustDCOffset();
                    }
                }
                if (m_nAccessory == 3) m_wSensitivity = 3;
                SetFilters(pf, ClampGainShift(lb.clampFirst, m_wSensitivity), sf);
                if (!QuarterRecord(*this, dc, cycles, perQuarter, s, vmax, vmin)) {
                    ended = true;
                    break;
                }
                if (manual > 0) break;
                const float t = Threshold(9.9f, K, lb.k1Divisor, 40);
                if (vmax > t || vmin < -t) {
                    if (K == 0) break;
                    --K, ++tries, lowered = 1;
                    continue;
                }
                const float e = Threshold(0.5f, K, lb.k1Divisor, 40);
                if (vmax > e || vmin < -e) break;
                if (lowered || tries >= 12 || K > lb.raiseWhile) break;
                ++K, ++tries;
            }
            if (ended) break;
            const double ire = -double(m_fCurrentScale) * (s[0] + s[1] - s[2] - s[3]);
            const double iim = -double(m_fCurrentScale) * (s[0] - s[1] - s[2] + s[3]);
            const double den = ire * ire + iim * iim;
            float zr = 0, zi = 0;
            if (den > 0 && std::isfinite(den)) {
                zr = static_cast<float>(peakZ * 0.63662 * ire / den);
                zi = static_cast<float>(-peakZ * 0.63662 * iim / den);
            }
            if (n >= h) {
                ended = true;
                break;
            }
            m_pfX[n] = f;
            m_pfY[n] = zr;
            m_pfY[h + n] = zi;
            SmoothNewestImpedancePoint();
            zr = m_pfY[n], zi = m_pfY[h + n];
            WriteLogField(&m_pfX[n]);
            WriteLogField(&m_pfY[n]);
            WriteLogField(&m_pfY[h + n]);
            const double mag = std::hypot(double(zr), double(zi));
            const double phase =
                zr == 0 ? -90.0 : std::atan2(double(zi), double(zr)) * 180 / 3.1415927;
            char format[96];
            std::snprintf(format, sizeof format, "Freq=%%.%dfHz  Z=%%.3e  Phase=%%.1f  %s=%%4.0e%s",
                          lb.decimals, manual > 0 ? "ManuSens" : "AutoSens",
                          manual <= 0 && b == 5 ? "      " : "   ");
            std::snprintf(m_szStatus, sizeof m_szStatus, format, double(f), mag, phase,
                          double(m_fCurrentScale));
            StatusLine(dc, m_nStatusY, m_szStatus);
            PlotImpedancePoint(dc, f, zr, zi);
            m_nPoints = ++n;
            LiveTick();
            if (m_pfX[n - 1] < m_fLowFreq || PollRunControl(dc)) ended = true;
            else if (g_bRepaintWanted) RedrawRunPlot(dc);
            if (!ended && CheckAbortLevel(vmax * m_fCurrentScale)) ended = true;
        }
        if (b == 4 && !ended) SetAdcRanges(1, 1);
    }
    FinishImpedanceLayout();
    SetAuxPotential(0);
    CellOff();
}
