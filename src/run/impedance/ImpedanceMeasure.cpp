// The measurement of one frequency of the impedance grid: the excitation and sampling words
// for the band, the current sensitivity (the user's for the band, from the estimate of the
// previous point, or searched with quick checks on the run's first frequency), the final
// acquisition repeated one range lower after each overload, and Z from the current and
// potential phasors. The bands 0 to 3 record both channels and transform them; the bands 4
// to 10 play the sine table and take quarter-period sums.
#include "run/CRunEngine.h"

#include "link/InstrumentProtocol.h"
#include "run/EngineShared.h"
#include "run/ImpedanceBands.h"
#include "run/LinkLoss.h"

#include <algorithm>
#include <cmath>

namespace {

// The potential and signal filters of the bands 1 to 5 (band 0 sets all three).
constexpr int kFilterPair[11][2] = {{6, 0}, {6, 0}, {6, 0}, {6, 1}, {3, 3}, {4, 4},
                                    {5, 5}, {6, 6}, {7, 7}, {8, 8}, {8, 8}};

} // namespace

// The first band whose base does not lie above f wins, so a frequency exactly on a base belongs to
// that band. Anything below all the tested bases falls to the last band, so the result can always
// index the per-band tables.
int CRunEngine::BandOfFrequency(float f)
{
    for (int b = 0; b < impband::kBands - 1; ++b)
        if (f >= impband::Base(b)) return b;
    return impband::kBands - 1;
}

// The setting counts 0 to 4 in the order listed below, and a band compensates when the setting
// reaches its threshold. With 2, "Below 1 Hz", the bands 6 to 10 compensate, while the bands 4 and
// 5, which need 3, do not.
void CRunEngine::EnterImpedanceBand(int b)
{
    // "Bias DC Current During Run :": Off, Below 0.01 Hz, Below 1 Hz, Below 100 Hz, On.
    const int from = b <= 3 ? 4 : b <= 5 ? 3 : b <= 7 ? 2 : 1;
    m_bOffsetCompensation = m_bBiasDCCurrent >= from ? 1 : 0;
    SetPotentialAndSignalFilters(kFilterPair[b][0], kFilterPair[b][1]);
    if (b <= 1) SetAdcRanges(0, 0);
    if (b >= 4 && m_bMode38) SendCommand(kCmdAuxModeOn);
}

// Sets the sample clock for the bands 0 to 2 and leaves the expected bin in m_nPeakBin, where
// ImpedanceRecord looks for the peak. The interval is the divider over 50 MHz: a divider of 50
// gives 1 us, so 2048 samples last 2.048 ms.
impband::ExpectedBin CRunEngine::PrepareRecordSampling(int b, float fgen, float fBin)
{
    static const int kFirstDivider[3] = {50, 80, 100};
    static const int32_t kBandWord[3] = {0xFF38, 0xFFCE, 0xFFEC};
    b = std::clamp(b, 0, 2);
    m_dwPointCount = 2048;
    FindFrequencyDivider(fgen, kFirstDivider[b]);
    const float d = m_fBestDivider > 0 ? m_fBestDivider : float(kFirstDivider[b]);
    m_fSampleInterval = static_cast<float>(d / 50000000.0);
    m_wSineExtra[0] = 0, m_wSineExtra[1] = 1, m_wSineExtra[2] = 2; // the kept words, record mode 2
    // The added 0.1 keeps a float just under a whole divider from being truncated to the next
    // lower one.
    m_wAcqOption[1] = vnk::TruncUnchecked(double(d) + 0.1);
    SetSampleTimer(m_fSampleInterval);
    m_wTimerReload2 = kBandWord[b];
    const impband::ExpectedBin e = impband::ExpectBin(fBin, m_fSampleInterval, 2048);
    m_nPeakBin = e.bin;
    return e;
}

// 1024 samples at 0.2 ms make a record of 0.2048 s, whose transform has a bin every 4.88 Hz. The
// frequency is therefore moved onto a bin, and the caller must play the returned value, not the
// one it asked for.
float CRunEngine::PrepareTimerRecord(float f)
{
    m_dwPointCount = 1024;
    m_fSampleInterval = 0.0002f;
    SetSampleTimer(0.0002f);
    SetAverageCount(0.0002f - 0.000004f);
    m_wTimerReload2 = 2;
    const impband::Snap snap = impband::SnapToBin(3, f);
    m_nPeakBin = snap.bin;
    return snap.frequency;
}

// Returns 1 when measuring may begin and 0 after a stop or a lost link. The sensitivity is set
// before the cell is connected. A failure in the quiet time returns after CellOn, so switching the
// cell off is left to the caller.
int CRunEngine::StartImpedanceRun(DC* dc, float scanE, float biasE, int sensIndex, float f,
                                  bool ftStages)
{
    m_nPoints = 0;
    SetPotentials(scanE, biasE);
    KnockDrops();
    if (!engine::RunPreconditioningOnCell(*this, dc)) return 0;
    if (ftStages) SetSensitivityAtFrequencyFT(sensIndex, f);
    else SetSensitivityAtFrequency(sensIndex, f);
    CellOn();
    if (RunQuietTime(dc) || !m_bLinkOk) return 0;
    AwaitingEachCommand();
    if (m_bRdeDuringRun) RdeOn();
    else RdeOff();
    return 1;
}

void CRunEngine::AwaitingEachCommand()
{
    // From here on the instrument answers each command once it has measured and waits for
    // the next: a next command it leaves unanswered for about a second (the answer due at
    // once) is a lost link, said as a stream's silence is, not after the senders' retries.
    m_nCommandRetries = kAnsweringRetries;
}

// For the bands 0 to 2 the setting is multiplied by 64 and capped at 63, so 0.5 gives 32 records.
// For band 3 it is divided by the record's 0.2048 s, so 1 gives 5, with a cap of 255.
int CRunEngine::RecordAverage(int b) const
{
    const double a = m_afImpBandCycles[b];
    const int average = b <= 2 ? std::min(vnk::TruncUnchecked(a * 64 + 0.5), 63)
                               : std::min(vnk::TruncUnchecked(a / (1024 * 0.0002) + 0.5), 255);
    return std::max(average, 1);
}

// Returns 0 only after a stop or a lost link. An overload returns 1 with the flag set and ph not
// filled. Otherwise ph holds the current's real and imaginary parts, then the potential's. A limit
// of 0 turns the overload test off.
int CRunEngine::ImpedanceRecord(DC* dc, int b, int average, float gain, float limit,
                                bool& overloaded, double ph[4], int mode)
{
    overloaded = false;
    const int n = static_cast<int>(m_dwPointCount);
    average = std::max(average, 1);
    m_wAcqMode = mode;
    m_wAcqParam6 = average;
    SendCommand(b <= 2 ? 99 : 100);
    if (!m_bLinkOk) {
        m_bStopped = 1;
        return 0;
    }
    const engine::AcquisitionReadLimit readLimit(*this, engine::ImpedanceRecordSeconds(*this, b));
    float* re = m_pfWork[0];
    float* im = m_pfWork[1];
    float* second = m_pfWork[2];
    // Each value is a sum of `average` 16-bit words with zero volts at 32768. A sum of 98304 over
    // 2 is 49152, half the range above zero, before offset and gain are taken out.
    auto volts1 = [&](double s) {
        return ((s / average - 32768) * m_fAdcRange1 / 32768 - m_fAdcOffset1) / m_fAdcGain1;
    };
    auto volts2 = [&](double s) {
        return ((s / average - 32768) * m_fAdcRange2 / 32768 - m_fAdcOffset2) / m_fAdcGain2;
    };
    double hi = -1e30, lo = 1e30;
    for (int i = 0; i < n; ++i) {
        const double v = volts1(ReadUInt24(dc));
        if (m_bStopped) return 0;
        re[i] = static_cast<float>(-v * m_fCurrentScale);
        im[i] = 0;
        hi = std::max(hi, v), lo = std::min(lo, v);
        // Band 3 sends the two channels interleaved, so the potential is read here. It waits in
        // the third work array because the current's transform occupies the first two.
        if (b == 3) {
            second[i] = static_cast<float>(volts2(ReadUInt24(dc)) / gain);
            if (m_bStopped) return 0;
        }
    }
    // The extremes are in volts, before the current scale, which is also how the overload limit is
    // expressed.
    m_fDc1 = static_cast<float>(hi);
    m_fDc2 = static_cast<float>(lo);
    if (limit > 0 && (hi > limit || lo < -limit)) {
        overloaded = true;
        // In these bands the potential's n sums follow the whole current record. They must be read
        // off even when discarded, or they would be taken for the reply to the next command.
        if (b <= 2)
            for (int i = 0; i < n; ++i) {
                ReadUInt24(dc);
                if (m_bStopped) return 0;
            }
        return 1;
    }
    FFT(n);
    float pr = m_fPeakRe, pi = m_fPeakIm;
    impband::PickPeak(re, im, n, m_nPeakBin, pr, pi);
    // Saved now because the potential is loaded into the same work arrays for the second
    // transform.
    ph[0] = pr, ph[1] = pi;
    for (int i = 0; i < n; ++i) {
        if (b <= 2) {
            const double v = volts2(ReadUInt24(dc));
            if (m_bStopped) return 0;
            re[i] = static_cast<float>(v / gain);
        } else {
            re[i] = second[i];
        }
        im[i] = 0;
    }
    FFT(n);
    impband::PickPeak(re, im, n, m_nPeakBin, pr, pi);
    m_fPeakRe = pr, m_fPeakIm = pi;
    ph[2] = pr, ph[3] = pi;
    return 1;
}

// Returns 1 with Z stored, or 0 after a stop, a lost link, or a snapped frequency below the run's
// low end. st carries the estimate, sensitivity index and cap from point to point, so the search
// is needed only while there is no positive estimate.
int CRunEngine::MeasureImpedanceAt(DC* dc, int b, float F, ImpLoopState& st, float& zRe, float& zIm)
{
    const float peak = static_cast<float>(m_fAmplitude / 0.70710677);
    const int manual = m_anBandSens[b];
    bool folded = false;
    // ---- Preparing the frequency ----
    if (b <= 2) {
        const impband::Snap snap = impband::SnapToBin(b, F);
        m_fFrequency = snap.frequency;
        // Snapping can move the point below the requested range. One percent is tolerated: with a
        // low end of 100 Hz, 99.5 Hz is measured and 98.5 Hz is not.
        if (m_fFrequency < 0.99 * m_fLowFreq) return 0;
        if (b == 0) {
            SelectPotentialRange(static_cast<float>(peak * impband::AmplitudeFactor(m_fFrequency)));
        }
        st.retries = 0;
        // The user's sensitivity is stored from 1 up, with 0 for automatic, hence the index one
        // lower.
        if (manual > 0) SetSensitivityAtFrequency(st.idx = manual - 1, m_fFrequency);
        m_fFrequency = SetSineFrequency();
        folded = PrepareRecordSampling(b, m_fFrequency, m_fFrequency).folded;
    } else if (b == 3) {
        m_fFrequency = PrepareTimerRecord(F);
        if (m_fFrequency < 0.99 * m_fLowFreq) return 0;
        st.retries = 0;
        if (manual > 0) SetSensitivityAtFrequency(st.idx = manual - 1, m_fFrequency);
        SetSineFrequency();
    } else {
        m_fFrequency = F;
        // 4096 samples span one period of the sine, so a quarter is 1024 of them.
        m_fSampleInterval = static_cast<float>(1.0 / (4096.0 * F));
        SetSampleTimer(m_fSampleInterval);
        static const float kAverageShare[11] = {0, 0, 0, 0, 0.7f, 0.95f, 0.5f, 1, 1, 1, 1};
        SetAverageCount(static_cast<float>(kAverageShare[b] * m_fSampleInterval));
        if (b == 4) m_wAverageCount = 1, m_wAverageExp = 0;
        m_dwPointCount = 4096;
        m_wAcqParam3 = 1024;
        const double a = m_afImpBandCycles[b];
        // In the bands 4 and 5 the setting is a time in seconds: 0.5 at 50 Hz gives 25 cycles.
        // From band 6 on it is the cycle count itself. At least one cycle is always taken.
        const int cycles =
            std::max(1, b <= 5 ? vnk::TruncUnchecked(double(F) * a) : vnk::TruncUnchecked(a + 0.1));
        m_wAcqParam6 = cycles;
        m_fCycles = static_cast<float>(cycles);
        m_wAcqParam1 = 0;
        st.retries = 0;
        if (manual > 0) SetSensitivityAtFrequency(st.idx = manual - 1, m_fFrequency);
    }
    const float f = m_fFrequency;
    const uint32_t waitMs = b == 10 ? 1000 : b >= 7 ? 100 : 0;
    auto quarterSums = [&]() {
        if (waitMs) SleepMs(static_cast<float>(waitMs));
        ReadQuadrature(dc, 54, m_fCycles);
        return !m_bStopped && m_bLinkOk;
    };
    // Same order, units and current sign as ImpedanceRecord gives, so one impedance calculation
    // serves both kinds of band.
    auto quarterPhasors = [&](double ph[4], float gain) {
        ph[0] = -double(m_fQuad1I) * m_fCurrentScale;
        ph[1] = -double(m_fQuad1Q) * m_fCurrentScale;
        ph[2] = double(m_fQuad2I) / gain;
        ph[3] = double(m_fQuad2Q) / gain;
    };
    double ph[4] = {};
    impband::Point p;
    auto impedance = [&](bool foldedPhase) {
        if (!impband::ZFromPhasors(ph[0], ph[1], ph[2], ph[3], foldedPhase, p))
            p = impband::Point{};
        return p.zMag;
    };
    float gain = 1;

    // ---- Choosing the sensitivity ----
    if (manual <= 0) {
        // Written as a negation so that a NaN estimate also starts a new search.
        if (!(st.zEst > 0)) {
            int& idx = st.idx;
            for (;;) {
                SetSensitivityAtFrequency(idx, f);
                gain = SelectImpedanceGain(m_fInitE, f);
                if (m_bOffsetCompensation) AdjustDCOffset();
                double hi, lo;
                if (b <= 3) {
                    m_wAcqMode = kAcqWord;
                    if (b <= 2) m_wAcqParam6 = 2;
                    SendCommand(b <= 2 ? 99 : 100);
                    const engine::AcquisitionReadLimit readLimit(
                        *this, engine::ImpedanceRecordSeconds(*this, b));
                    const double wHi = ReadWord(dc);
                    if (m_bStopped) return 0;
                    const double wLo = ReadWord(dc);
                    if (m_bStopped) return 0;
                    // The sum is not used, but it must be taken off the link before the next
                    // command.
                    ReadSum32(dc);
                    if (m_bStopped) return 0;
                    hi = ((wHi - 32768) * m_fAdcRange1 / 32768 - m_fAdcOffset1) / m_fAdcGain1;
                    lo = ((wLo - 32768) * m_fAdcRange1 / 32768 - m_fAdcOffset1) / m_fAdcGain1;
                } else {
                    if (!quarterSums()) return 0;
                    hi = m_fDc1, lo = m_fDc2;
                }
                const impband::Thresholds th = impband::ThresholdsFor(b, idx);
                const double span = hi - lo;
                if (hi > th.overload || lo < -th.overload) {
                    if (idx == 0) break;
                    --idx, ++st.retries;
                    // Once lowered is set the search does not go up again, which prevents swinging
                    // between two ranges. In the bands 3 to 5 an overload leaves it clear, and the
                    // retry count ends such a swing.
                    if (b <= 2 || b >= 6) st.lowered = 1;
                    continue;
                }
                if (b >= 6 && (hi > th.overload / 12 || lo < -th.overload / 12)) break;
                if (b <= 5 && span > th.spanTooLarge) {
                    if (idx == 0) break;
                    --idx, st.lowered = 1, ++st.retries;
                    continue;
                }
                if (b >= 4 && span > 0.8 * th.window && span < th.window) break;
                if (span > th.spanTooSmall || st.lowered || st.retries > 5 || idx >= th.top) break;
                ++idx, ++st.retries;
            }
            // The first estimate at the sensitivity last set.
            if (b <= 3) {
                // The record bands need a full record for the estimate, taken with no overload
                // limit. The other bands reuse the quarter sums of the last check.
                bool over = false;
                if (!ImpedanceRecord(dc, b, RecordAverage(b), gain, 0, over, ph)) return 0;
                st.zEst = impedance(b == 0 && folded);
            } else {
                quarterPhasors(ph, gain);
                st.zEst = impedance(false);
            }
        }
        const impband::Thresholds th = impband::ThresholdsFor(b, st.idx);
        st.idx = impband::IndexFromEstimate(st.zEst, m_fAmplitude, th.top, st.cap, st.lowered != 0,
                                            m_nAcSensCode);
        SetSensitivityAtFrequency(st.idx, f);
    }

    // ---- Final acquisition ----
    for (;;) {
        if (b == 0) SetFilters(6, 0, 0);
        else if (b <= 5) SetPotentialAndSignalFilters(kFilterPair[b][0], kFilterPair[b][1]);
        gain = SelectImpedanceGain(m_fInitE, f);
        if (m_bOffsetCompensation) {
            AdjustDCOffset();
            // When the offset cannot be compensated at this sensitivity, one range lower is tried,
            // once, and not below index 0.
            if (m_bOffsetOverflow) {
                st.idx = std::max(st.idx - 1, 0);
                SetSensitivityAtFrequency(st.idx, f);
                st.lowered = 1;
                AdjustDCOffset();
            }
        }
        // Index 0 has no lower range, so its limit of 0 disables the overload test and the loop
        // ends there.
        const float limit = st.idx >= 1 ? impband::ThresholdsFor(b, st.idx).finalOverload : 0;
        bool over = false;
        if (b <= 3) {
            if (!ImpedanceRecord(dc, b, RecordAverage(b), gain, limit, over, ph)) return 0;
        } else {
            if (!quarterSums()) return 0;
            over = limit > 0 && (m_fDc1 > limit || m_fDc2 < -limit);
            quarterPhasors(ph, gain);
        }
        if (!over) break;
        // An overload means the impedance is lower than estimated, so the estimate drops tenfold
        // and the cap excludes the range that failed. This applies to a sensitivity set by the
        // user too. The cap is not raised again in this method.
        st.zEst = static_cast<float>(st.zEst / 10);
        st.cap = st.idx - 1;
        const impband::Thresholds th = impband::ThresholdsFor(b, st.idx);
        st.idx = impband::IndexFromEstimate(st.zEst, m_fAmplitude, th.top, st.cap, st.lowered != 0,
                                            m_nAcSensCode);
        SetSensitivityAtFrequency(st.idx, f);
    }
    m_fGain2 = gain;
    m_bSignalFolded = folded ? 1 : 0;
    float mag = impedance(folded);
    if (b == 0) {
        double c = impband::MagnitudeCorrection(f);
        const double r = ph[2] != 0 ? ph[0] / ph[2] : 0;
        // Up to a ratio of 10 the correction is scaled down in proportion: at 5 half of it
        // applies, so 0.02 raises the magnitude by 1 %. The phase is left as measured.
        if (r <= 10) c = c * r / 10;
        mag = static_cast<float>(mag * (1 + c));
    }
    impband::FromPolar(mag, p.phase, p);
    zRe = p.zRe;
    zIm = p.zIm;
    // The corrected magnitude becomes the estimate from which the next automatic point picks its
    // sensitivity.
    st.zEst = p.zMag;
    return 1;
}
