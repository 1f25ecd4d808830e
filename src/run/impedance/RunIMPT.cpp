// Impedance against time (technique 17) and against potential (technique 28): one frequency
// measured again and again, every Sample Interval at Init E, or at each potential from Init E
// to Final E by Incr E. The frequency's band decides the method (a record and its transform
// above 100.01 Hz, quarter-period sums of the played sine table below), the ranging and the
// filters; every point is stored, smoothed, logged, drawn as log |Z| and -phase against
// time or potential, and shown in the status line.
#include "run/CRunEngine.h"

#include "link/InstrumentProtocol.h"
#include "platform/DrawSurface.h"
#include "platform/Ticks.h"
#include "run/EngineShared.h"
#include "run/ImpedanceBands.h"
#include "run/ImpedanceDisplay.h"
#include "run/LiveDisplay.h"
#include "run/ReadingPlan.h"
#include "technique/TechniqueId.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The band of a frequency: 0 A .. 3 D (records), 4 E, 5 F1 .. 10 F6 (quarter sums); an
// edge value belongs to the lower band.
int ImptBand(float f)
{
    static const double kAbove[10] = {100000.01, 10000.01, 1000.01, 100.01,   10.01,
                                      1.001,     0.1001,   0.01001, 0.001001, 0.0001001};
    for (int b = 0; b < 10; ++b)
        if (f > kAbove[b]) return b;
    return 10;
}

constexpr int kTop[11] = {5, 6, 7, 7, 8, 9, 10, 11, 12, 12, 12};
constexpr int kQuarterFilter[11] = {0, 0, 0, 0, 2, 4, 5, 6, 7, 8, 8};

// Quick-check limits of the record bands at stage s: overload level and raise limit, and the
// highest stage that accepts an overload.
struct RecordCheck {
    float t1, raise;
    int acceptBelow;
};
RecordCheck RecordCheckFor(int b, int s)
{
    static const float kT1[4][3] = {{0.249f, 2.49f, 2.49f},
                                    {0.1245f, 1.25f, 1.25f},
                                    {0.249f, 2.49f, 4.0f},
                                    {0.0249f, 0.249f, 4.0f}};
    static const float kRaise[4][3] = {
        {0.01f, 0.1f, 0.1f}, {0.01f, 0.1f, 0.1f}, {0.025f, 0.25f, 0.5f}, {0.025f, 0.25f, 0.5f}};
    const int tier = s <= 0 ? 0 : s == 1 ? 1 : 2;
    return {kT1[b][tier], kRaise[b][tier], b <= 1 ? 0 : 1};
}

} // namespace

void CRunEngine::RunIMPT(DC* dc)
{
    const int t = m_nTechnique;
    const bool timeRun = t == TECH_IMPT;
    const int h = m_nDataLength / 2;
    const float f = m_fFrequency;
    const int b = ImptBand(f);
    const bool record = b <= 3;
    const int manual = m_anBandSens[1];
    const float cyclesBelow10Hz = m_afImpBandCycles[5];
    // The potential channel goes the way of the frequency-by-frequency mode whatever mode
    // technique 14 last ran in.
    m_nImpMode = 1;
    m_bImpPlotStarted = 0;

    // Point interval.
    float ti = 1;
    if (timeRun) {
        ti = m_fImpSampleInterval > 0 ? m_fImpSampleInterval : 1;
        if (m_fRunTime / ti > h - 1)
            ti = static_cast<float>(vnk::TruncUnchecked(double(m_fRunTime) / h + 0.499));
        if (ti < 1) ti = 1;
        m_fSampleInterval = ti;
    } else {
        m_fSampleInterval = 1.0f;
    }
    // Live display frame.
    float x0, x1;
    if (timeRun) {
        x0 = 0;
        x1 = 50 * ti < m_fRunTime ? 50 * ti : m_fRunTime;
    } else {
        x0 = m_fLowE, x1 = m_fHighE;
        if (!(x1 > x0))
            x0 = std::min(m_fInitE, m_fFinalE) - 0.05f, x1 = std::max(m_fInitE, m_fFinalE) + 0.05f;
    }
    DrawImpedancePanel(dc, 1, x0, x1, 0, 2, 0);
    DrawImpedancePanel(dc, 2, x0, x1, -5, 45, 1);
    SetFullView(dc);
    if (m_bMode38) SendCommand(kCmdAuxModeOn);

    auto finish = [&] {
        // The readings set the sampling timer through the same field: the run keeps the
        // point interval it was asked for.
        if (timeRun) m_fSampleInterval = ti;
        FinishImpedanceLayout();
        SetAuxPotential(0);
        CellOff();
        m_wWord43 = 0;
        SendCommand(kCmdWord43);
    };
    if (f < 100.01f) {
        const float lowFreq = m_fLowFreq;
        m_fLowFreq = f; // the table is the grid's, below 100 Hz
        const bool ok = LoadImpedanceSineTable(dc);
        m_fLowFreq = lowFreq;
        if (!ok) return finish();
    }
    int n = 0;
    if (!StartImpedanceRun(dc, 0, m_fInitE, 4, f)) return finish();
    m_fRunTotal = m_fRunTime;
    m_dwStartTick = vnk::GetTickCount();
    float E = m_fInitE;
    // The list of these two techniques starts at "1.e-001": its k-th entry after "Automatic"
    // is 10^-k A/V, the stage k.
    int s = manual == 0 ? 4 : manual;
    SetSensitivityAtFrequency(s, f);
    float gain = SelectImpedanceGain(E, f);
    m_fDcOffset = 0;
    SetAuxPotential(0);

    // Band set-up.
    const int from = b <= 3 ? 4 : b <= 5 ? 3 : b <= 7 ? 2 : 1;
    m_bOffsetCompensation = m_bBiasDCCurrent >= from ? 1 : 0;
    bool folded = false;
    if (record) {
        if (b == 0) {
            m_wWord43 = 1;
            SendCommand(kCmdWord43);
        }
        if (b <= 1) SetAdcRanges(0, 0);
        else SetAdcRanges(1, 1);
        if (b <= 2) {
            const float fgen = SetSineFrequency();
            folded = PrepareRecordSampling(b, fgen, f).folded && b == 0;
        } else {
            m_wSineExtra[2] = 0;
            m_fFrequency = PrepareTimerRecord(f); // the generator at the bin's frequency
            SetSineFrequency();
            m_fFrequency = f;
        }
        gain = SelectImpedanceGain(m_fInitE, f);
    } else {
        SetAdcRanges(1, 1);
        SetPotentialAndSignalFilters(kQuarterFilter[b], kQuarterFilter[b]);
        if (m_bMode38) SendCommand(kCmdAuxModeOn);
    }

    float zEst = 0;
    int cap = 0;
    for (;;) {
        if (n >= h) break; // the buffers are full
        int lowered = 0, retries = 0;
        double ph[4] = {};
        if (record) {
            const auto checkFilters = [&](bool forRecord) {
                if (b == 0) {
                    if (!forRecord) SetPotentialAndSignalFilters(6, 0);
                } else if (b <= 2) {
                    SetFilters(6, ClampGainShift(b == 1 ? -3 : -1, m_wSensitivity), 0);
                } else {
                    SetFilters(6, ClampGainShift(1, m_wSensitivity), forRecord ? 2 : 1);
                }
            };
            if (manual == 0 && zEst > 0) {
                int top = b == 0 ? 5 : b == 1 ? 6 : b == 2 ? (f > 5000 ? 6 : 7) : 7;
                s = vnk::TruncUnchecked(std::log10(double(zEst)) + 1.6);
                if (m_fAmplitude > 0.15f) --s;
                s = std::clamp(s, 0, top);
                SetSensitivityAtFrequency(s, f);
                if (m_bOffsetCompensation) AdjustDCOffset();
            } else if (manual == 0) {
                for (;;) {
                    SetSensitivityAtFrequency(s, f);
                    gain = SelectImpedanceGain(E, f);
                    if (m_bOffsetCompensation) AdjustDCOffset();
                    checkFilters(false);
                    m_wAcqMode = kAcqWord;
                    if (b <= 2) m_wAcqParam6 = 2;
                    SendCommand(b <= 2 ? 99 : 100);
                    const engine::AcquisitionReadLimit readLimit(
                        *this, engine::ImpedanceRecordSeconds(*this, b));
                    const double wHi = ReadWord(dc);
                    if (m_bStopped) return finish();
                    const double wLo = ReadWord(dc);
                    if (m_bStopped) return finish();
                    const double sum = ReadSum32(dc);
                    if (m_bStopped) return finish();
                    auto volts = [&](double w) {
                        return ((w - 32768) * m_fAdcRange1 / 32768 - m_fAdcOffset1) / m_fAdcGain1;
                    };
                    const double hi = volts(wHi), lo = volts(wLo);
                    const double mean = volts(sum / std::max<double>(1, m_dwPointCount));
                    const RecordCheck c = RecordCheckFor(b, s);
                    if (std::fabs(mean) + hi - lo > c.t1) {
                        if (s <= c.acceptBelow) break;
                        --s, ++retries;
                        continue;
                    }
                    if (hi > c.t1 / 12 || lo < -c.t1 / 12) break;
                    if (hi - lo > c.raise || retries > 5) break;
                    if (s >= kTop[b]) break;
                    ++s, ++retries;
                }
            } else if (m_bOffsetCompensation) {
                AdjustDCOffset();
            }
            checkFilters(true);
            const int average =
                b <= 2 ? 63 : std::clamp(vnk::TruncUnchecked(m_fSampleInterval / 2 + 0.5), 1, 255);
            gain = SelectImpedanceGain(E, f);
            bool over = false;
            if (!ImpedanceRecord(dc, b, average, gain, 0, over, ph)) return finish();
        } else {
            if (!timeRun) cap = 0;
            m_fSampleInterval = static_cast<float>(1.0 / (4096.0 * f));
            SetSampleTimer(m_fSampleInterval);
            SetAverageCount(static_cast<float>((b == 4 ? 0.7 : 0.95) * m_fSampleInterval));
            if (b == 4) m_wAverageCount = 1, m_wAverageExp = 0;
            m_dwPointCount = 4096;
            m_wAcqParam3 = 1024;
            const int cycles =
                std::max(1, b == 4 ? vnk::TruncUnchecked(f) : vnk::TruncUnchecked(cyclesBelow10Hz));
            m_wAcqParam6 = cycles;
            m_fCycles = static_cast<float>(cycles);
            m_wAcqParam1 = 0;
            gain = SelectImpedanceGain(m_fInitE, f);
            auto quarter = [&]() {
                ReadQuadrature(dc, 54, m_fCycles);
                return !m_bStopped && m_bLinkOk;
            };
            auto evaluate = [&]() {
                ph[0] = -double(m_fQuad1I) * m_fCurrentScale;
                ph[1] = -double(m_fQuad1Q) * m_fCurrentScale;
                ph[2] = double(m_fQuad2I) / gain;
                ph[3] = double(m_fQuad2Q) / gain;
            };
            bool fromEstimate = false;
            if (manual == 0 && !(zEst > 0)) {
                for (;;) {
                    SetSensitivityAtFrequency(s, f);
                    gain = SelectImpedanceGain(E, f);
                    if (m_bOffsetCompensation) AdjustDCOffset();
                    if (!quarter()) return finish();
                    const double hi = m_fDc1, lo = m_fDc2, span = hi - lo;
                    const double t1 = s == 0 ? 0.249 : s == 1 ? 2.49 : 4.995;
                    if (hi > t1 || lo < -t1) {
                        if (s == 0) break;
                        --s, ++retries;
                        continue;
                    }
                    if (span > (s == 0 ? 0.4 : 1.6)) {
                        if (s == 0) break;
                        --s, lowered = 1, ++retries;
                        continue;
                    }
                    if (lowered || retries > 5) break;
                    if (span > (s == 0 ? 0.025 : 0.1)) break;
                    if (s >= kTop[b]) break;
                    ++s, ++retries;
                }
                evaluate();
                impband::Point p;
                if (impband::ZFromPhasors(ph[0], ph[1], ph[2], ph[3], false, p)) zEst = p.zMag;
            }
            fromEstimate = manual == 0;
            for (;;) {
                if (fromEstimate) {
                    // log10 |Z| + 1.9 (band E) or + 2.7 (bands F); no estimate gives stage 0.
                    s = zEst > 0 && std::isfinite(zEst)
                            ? vnk::TruncUnchecked(std::log10(double(zEst)) + (b == 4 ? 1.9 : 2.7))
                            : 0;
                    if (m_fAmplitude > 0.15f) --s;
                    s = std::clamp(s, 0, kTop[b]);
                    if (cap > 0) s = std::min(s, cap);
                    if (lowered) s = std::min(s, int(m_nAcSensCode));
                    SetSensitivityAtFrequency(s, f);
                }
                SetPotentialAndSignalFilters(kQuarterFilter[b], kQuarterFilter[b]);
                gain = SelectImpedanceGain(E, f);
                if (m_bOffsetCompensation) {
                    AdjustDCOffset();
                    if (m_bOffsetOverflow) {
                        s = std::max(s - 1, 0);
                        SetSensitivityAtFrequency(s, f);
                        lowered = 1;
                        AdjustDCOffset();
                    }
                }
                if (!quarter()) return finish();
                if (s > 0 && (m_fDc1 > 9.95f || m_fDc2 < -9.95f)) {
                    zEst = static_cast<float>(zEst / 10);
                    cap = s - 1;
                    fromEstimate = true;
                    continue;
                }
                break;
            }
            evaluate();
        }
        impband::Point p;
        if (!impband::ZFromPhasors(ph[0], ph[1], ph[2], ph[3], folded, p)) p = impband::Point{};
        impband::FromPolar(p.zMag, p.phase, p);
        zEst = p.zMag;
        m_fGain2 = gain;
        // After each point.
        m_pfY[n] = p.zRe;
        m_pfY[h + n] = p.zIm;
        SmoothNewestImpedancePoint();
        m_dwNowTick = vnk::GetTickCount();
        const uint32_t elapsedMs = m_dwNowTick - m_dwStartTick;
        m_pfX[n] = timeRun ? static_cast<float>(vnk::TruncUnchecked(elapsedMs / 1000.0)) : E;
        WriteLogField(&m_pfX[n]);
        WriteLogField(&m_pfY[n]);
        WriteLogField(&m_pfY[h + n]);
        PlotIMPTPoint(dc, m_pfX[n], m_pfY[n], m_pfY[h + n]);
        {
            const bool automatic = manual == 0;
            const char* tail = automatic ? ((b == 0 || b == 2) ? "    " : "     ") : "   ";
            if (!timeRun) tail = "   ";
            char format[96];
            std::snprintf(format, sizeof format, "%s  Z=%%.3e  Phase=%%.1f  %s=%s%s",
                          timeRun ? "Time = %.0fs" : "E = %.3fV",
                          automatic ? "AutoSens" : "ManuSens", b == 3 ? "%.1e" : "%4.0e", tail);
            std::snprintf(m_szStatus, sizeof m_szStatus, format, double(m_pfX[n]),
                          double(m_fNewestZ), double(m_fNewestPhase), double(m_fCurrentScale));
            StatusLine(dc, m_nStatusY, m_szStatus);
        }
        m_nPoints = ++n;
        LiveTick();
        if (PollRunControl(dc)) break;
        if (g_bRepaintWanted) RedrawRunPlot(dc);
        if (b >= 4 && CheckAbortLevel(static_cast<float>(double(m_fDc1) * m_fCurrentScale))) break;
        if (b == 0 && CheckAbortLevel(static_cast<float>(double(m_fDc1) * m_fCurrentScale))) break;
        if (timeRun) {
            // The next point is due half a second before its nominal time.
            bool end = false;
            const double dueMs = (n * double(ti) - 0.5) * 1000;
            for (;;) {
                m_dwNowTick = vnk::GetTickCount();
                const uint32_t now = m_dwNowTick - m_dwStartTick;
                if (now / 1000 > m_fRunTotal) {
                    end = true;
                    break;
                }
                if (now >= dueMs) break;
                SleepMs(1);
                if (PollRunControl(dc)) {
                    end = true;
                    break;
                }
                UpdateWaitDisplay(dc);
            }
            if (end) break;
        } else {
            if (readingplan::StepImpedancePotential(*this, E)) break;
            SetBiasDac(E);
        }
    }
    finish();
}

void CRunEngine::PlotIMPTPoint(DC* dc, float x, float zRe, float zIm)
{
    const int h = m_nDataLength / 2;
    const float y = LogMagnitude(zRe, zIm), p = PlottedPhase(zRe, zIm);
    if (!std::isfinite(y) || !std::isfinite(p) || !std::isfinite(x)) return SetFullView(dc);
    if (m_nTechnique == TECH_IMPT && x > m_fPlot1XMax) {
        // The time axis doubles (once per point) and both panels are drawn again.
        for (int plot = 1; plot <= 2; ++plot) {
            const float x1 = (plot == 1 ? m_fPlot1XMax : m_fPlot2XMax) * 2;
            if (plot == 1) SetLeftPlotArea(dc);
            else SetRightPlotArea(dc);
            if (dc) m_graph.PaintBackground(*dc);
            DrawImpedancePanel(dc, plot, m_graph.m_fXMin, x1, m_graph.m_fYMin, m_graph.m_fYMax,
                               plot - 1);
            for (int i = 0; i < m_nPoints; ++i) {
                const float v = plot == 1 ? LogMagnitude(m_pfY[i], m_pfY[h + i])
                                          : PlottedPhase(m_pfY[i], m_pfY[h + i]);
                if (std::isfinite(v) && std::isfinite(m_pfX[i])) PlotLivePoint(dc, m_pfX[i], v);
            }
        }
    }
    PlotImpedancePanels(dc, x, y, p, 0, 1);
}
