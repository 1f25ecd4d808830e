// A.C. impedance in the galvanostatic mode (technique 14, measurement mode 2): the instrument
// drives a sine current from its stored tables and the run measures the potential it causes.
// The internal 1 kohm reference calibrates the current before the cell is switched on; the
// cell's DC potential is nulled once per band; the current range follows the measured
// amplitude; |Z| is the potential amplitude over the current scale, corrected by the
// calibration, over the grid bands from 10 kHz down.
#include "run/CRunEngine.h"

#include "link/InstrumentProtocol.h"
#include "link/LinkState.h"
#include "platform/DrawSurface.h"
#include "platform/Prompt.h"
#include "platform/Ticks.h"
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

constexpr int kGalvanostaticTables = 2; // writer tag of the table set
// Also sets the potential range before the table download. kTableCode is a separate literal and
// does not follow a change made here.
constexpr float kSinePeak = 1.5710919f;
constexpr int32_t kTableCode = 62843; // trunc(1.5710919 x 40000 + 0.1)
constexpr float kReferenceOhms = 1000;

} // namespace

// Starts one acquisition and reads its reply in fixed order: four sums, one for each quarter of
// the sine period, then two single words. A link failure or a stop is reported only through
// m_bStopped, and the quadrature fields then keep their previous values, so callers must test the
// flag before using them.
void CRunEngine::ReadQuadratureSingle(DC* dc, unsigned command, float cycles)
{
    SendCommand(command);
    if (!m_bLinkOk) {
        m_bStopped = 1;
        return;
    }
    const engine::AcquisitionReadLimit readLimit(
        *this, engine::GalvanostaticSeconds(*this, command == kCmdGalvanostaticQuadrature));
    bool ok = true;
    double q[4];
    // Number of readings in one quarter sum. The calibration has 100 cycles of 1000 readings, so
    // 100000. The floor of 1 keeps a zero m_wAcqParam3 from dividing by zero.
    const double per = double(cycles) * std::max(m_wAcqParam3 & 0xFFFF, 1);
    for (int k = 0; k < 4; ++k) {
        const double s = k == 0 ? ReadSum40(dc) : acv::LinkRead(*this, 5, ok);
        if (m_bStopped) return;
        // The mean reading is offset binary with 32768 as zero. With m_fAdcRange1 at 10, a mean of
        // 49152 gives 16384 x 10 / 32768 / 4 = 1.25.
        q[k] = (s / per - 32768) * m_fAdcRange1 / 32768 / 4;
    }
    const double w1 = acv::LinkRead(*this, 2, ok), w2 = acv::LinkRead(*this, 2, ok);
    if (!ok) {
        m_bStopped = 1;
        return;
    }
    m_fQuadSum1 = static_cast<float>(q[0] + q[1] + q[2] + q[3]);
    // The sign patterns ++-- and +--+ are square waves a quarter period apart. A constant offset
    // adds the same amount to each quarter and cancels in both, leaving the in-phase and
    // quadrature parts of the sine.
    m_fQuad1I = static_cast<float>(q[0] + q[1] - q[2] - q[3]);
    m_fQuad1Q = static_cast<float>(q[0] - q[1] - q[2] + q[3]);
    m_fDc1 = static_cast<float>((w1 - 32768) * m_fAdcRange1 / 32768);
    m_fDc2 = static_cast<float>((w2 - 32768) * m_fAdcRange1 / 32768);
}

// Changes the current range with switch 91 at 0 and sets it back to 1 afterwards, which takes
// about 38 ms in total. With the internal dummy cell the switch is left alone and only the 18 ms
// wait remains. m_fCurrentScale is not updated here, so the caller must set it to match the new
// code.
void CRunEngine::SetSensitivityWithSwitch91(int code)
{
    if (!m_bInternalDummyCell) {
        SetSwitch91(0);
        SleepMs(10);
    }
    m_wSensitivity = code;
    SendCommand(kCmdSensitivity);
    SleepMs(18);
    if (!m_bInternalDummyCell) {
        SetSwitch91(1);
        SleepMs(10);
    }
}

// Returns 1 as soon as PollRunControl asks for a stop, 0 once the time has passed. The wait is cut
// into slices of at most 20 ms so that a settling time of minutes or hours can still be
// interrupted. A wait of 0 returns at once without polling.
int CRunEngine::WaitUnlessStopped(DC* dc, double ms)
{
    const uint32_t start = vnk::GetTickCount();
    while (double(vnk::GetTickCount() - start) < ms) {
        if (PollRunControl(dc)) return 1;
        const double left = ms - double(vnk::GetTickCount() - start);
        // Time passes between the loop test and this line, so the remainder can be negative; the
        // clamp keeps it from becoming a huge unsigned sleep.
        vnk::Sleep(static_cast<uint32_t>(std::clamp(left, 0.0, 20.0)));
    }
    return 0;
}

// Seconds for the run: bands 2 to 5 cost a fixed time per point and cycle setting, chosen by baud
// rate, and the slower bands come from ImpedanceLowBandEstimate. The high frequency is capped here
// as well because the estimate can be asked for before RunIMPMode2 has capped the field.
float CRunEngine::GalvanostaticRunEstimate() const
{
    const bool fast = g_bFastBaud == 1;
    static const float kPerPoint[4][2] = {
        {8.583333f, 3}, {9.333333f, 3.9166667f}, {2.1666667f, 2.5f}, {1.8333334f, 1.5f}};
    // Lower and upper limit in Hz of bands 2 to 5. Both tests are strict: a run from 10000 down to
    // 100 Hz counts bands 2 and 3 but not band 4, since 100 < 100 fails.
    static const float kTest[4][2] = {{1000, 10000}, {100, 1000}, {10, 100}, {1, 10}};
    const float hi = std::min(m_fHighFreq, 10000.0f);
    double total = 0;
    for (int b = 2; b <= 5; ++b)
        if (hi > kTest[b - 2][0] && m_fLowFreq < kTest[b - 2][1])
            total += m_anImpBandPoints[b] * double(kPerPoint[b - 2][fast ? 1 : 0]) *
                     m_afImpBandCycles[b];
    return static_cast<float>(total + ImpedanceLowBandEstimate());
}

// Each exit goes through end(), so a stopped or failed run also leaves the cell off and the
// instrument back in potentiostat mode. Points already measured are kept.
void CRunEngine::RunIMPMode2(DC* dc)
{
    // Done first because the countdown and the frequency axis of the Bode frame are both computed
    // from this field.
    if (m_fHighFreq > 10000) m_fHighFreq = 10000;
    StartImpedanceCountdown(0);
    StartBodeDisplay(dc);

    // During the run the real parts fill m_pfY from 0 and the imaginary parts from h, so h is also
    // the largest number of points.
    const int h = m_nDataLength / 2;
    int n = 0;
    // The layout step closes the gap between the two halves: with 3 points, the imaginary parts at
    // h to h+2 move to 3 to 5. It relies on m_nPoints being current.
    auto end = [&] {
        FinishImpedanceLayout();
        CellOff();
        SendCommand(kCmdPotentiostatMode);
        SetAuxPotential(0);
        SendCommand(kCmdChannelCurrent);
    };

    // The sine tables (the same for every run of this mode).
    SetAuxPotential(0);
    SelectPotentialRange(kSinePeak);
    if (!DownloadImpedanceTables(dc, kGalvanostaticTables, kTableCode,
                                 impft::GalvanostaticTables(m_fEStep), m_nStatusY + 100, 600, 56))
        return end();

    m_nPoints = 0;
    SetPotentials(0, 0);
    if (!m_bLinkOk) return end();
    SetAuxPotential(0);
    if (m_bRdeDuringRun) RdeOn();
    else RdeOff();
    // Started again so that the time spent downloading the tables is not taken off the estimate.
    StartImpedanceCountdown(0);
    SendCommand(kCmdChannelPotential);
    SendCommand(kCmdSensitivityWord);
    SendCommand(kCmdAuxModeOn);

    // Calibration on the internal 1 kohm reference, before the cell is on.
    SetFilters(2, 0, 2);
    // At 4000 samples per period this is a 100 Hz sine, and 100 cycles take one second.
    m_fSampleInterval = 1.0f / 400000;
    SetSampleTimer(m_fSampleInterval);
    SetAverageCount(m_fSampleInterval * 0.95f);
    m_dwPointCount = 4000, m_wAcqParam3 = 1000, m_wAcqParam6 = 100, m_wAcqParam1 = 1;
    m_fCycles = 100;
    SetSensitivity(5);
    m_fCurrentScale = SensitivityToScale(5);
    SendCmd8(0, 0, 1);
    // Potential gain selected by the SendCmd8 call above. The two must change together, here and
    // below, because readings are divided by c.
    float c = 10;
    ReadQuadratureSingle(dc, 59, m_fCycles);
    if (m_bStopped) return end();
    // Ratio of the measured potential to the one expected across the reference. With a scale of
    // 1e-4, a gain of 10 and a reading of 0.98, it is 0.98 / 10 / 1e-4 / 1000 = 0.98. Only the
    // magnitude is used; the phase is not calibrated here.
    const double calibration =
        std::hypot(double(m_fQuad1I) / c, double(m_fQuad1Q) / c) / m_fCurrentScale / kReferenceOhms;
    // A reference that reads under a thousandth of itself was not measured: every |E| would
    // be divided by next to nothing.
    if (!(calibration > 1e-3) || !std::isfinite(calibration)) {
        // A NaN also arrives here, because the negated comparison is true for it; isfinite catches
        // infinity.
        vnk::Prompt::BeepAndShow(
            "The galvanostatic calibration failed: the internal 1 kohm reference gave no "
            "reading. No impedance was measured.",
            vnk::MB_OK | vnk::MB_ICONEXCLAMATION, "Error");
        return end();
    }

    // Potential gain for the amplitude, the starting range, the cell on.
    if (m_fAmplitude < 0.005001f) SendCmd8(0, 1, 1), c = 100;
    else if (m_fAmplitude < 0.05001f) SendCmd8(0, 0, 1), c = 10;
    else SendCmd8(0, 0, 0), c = 1;
    SetSensitivity(7);
    m_fCurrentScale = SensitivityToScale(7);
    CellOn();
    AwaitingEachCommand();

    // Counts points from band 4 down over the whole run, not per band. It selects the m_wAcqParam1
    // values given to the first slow points.
    int lowPoints = 0;
    bool ended = false;
    for (int b = 2; b < impband::kBands && !ended; ++b) {
        const int N = m_anImpBandPoints[b];
        if (!impband::Entered(b, m_fHighFreq, m_fLowFreq, N)) continue;
        SetFilters(b - 2, 0, b - 2);
        // Samples per period in bands 2 and 3. Fewer in band 2 keep the timer within the same
        // limit: 400 x 10 kHz and 4000 x 1 kHz both need one sample every 0.25 us.
        const int g = b == 2 ? 400 : 4000;
        // The band's DC potential nulled on the auxiliary output.
        SetAuxPotential(0);
        m_wSampleCount = 256, m_wAdcChannel = 9;
        // Mean of 256 samples in volts, still multiplied by the potential gain c. The divisor must
        // equal m_wSampleCount. On a link failure it returns 0 with ok false, so ok has to be
        // tested before the value is used.
        auto dcPotential = [&](bool& ok) {
            SendCommand(kCmdAdcSum);
            if (!m_bLinkOk) {
                ok = false;
                return 0.0;
            }
            const double s = acv::LinkRead(*this, 4, ok);
            return ((s / 256 - 32768) * m_fAdcRange1 / 32768 - m_fAdcOffset1) / m_fAdcGain1;
        };
        bool ok = true;
        double eDc = dcPotential(ok);
        if (!ok) break;
        // With gain 10, a reading of 4 means 0.4 V at the cell, and -0.4 V goes to the auxiliary
        // output. A reading beyond 9.5 is repeated at gain 1, where no division is needed. If the
        // gain is already 1 there is nothing lower to try and the reading is used as it is.
        if ((eDc >= -9.5 && eDc <= 9.5) || c == 1) {
            eDc /= c;
            SetAuxPotential(static_cast<float>(-eDc));
        } else {
            SendCmd8(0, 0, 0);
            eDc = dcPotential(ok);
            if (!ok) break;
            SetAuxPotential(static_cast<float>(-eDc));
            // The gain must return to the value c stands for, or the amplitudes of the band would
            // be scaled wrongly.
            if (c == 10) SendCmd8(0, 0, 1);
            else SendCmd8(0, 1, 1);
        }

        for (int i = impband::StartIndex(b, m_fHighFreq, N); i >= 0 && !ended; --i) {
            if (n >= h) {
                ended = true;
                break;
            }
            const double a = m_afImpBandCycles[b];
            const float F = impband::GridFrequency(b, i, N);
            m_fFrequency = F;
            // The timer's own frequency where the timer rounds it.
            auto timerFrequency = [&](int perPeriod) {
                // The timer counts ticks of 10 ns from the reload value up to 65536. For 3000 Hz
                // at 400 samples a sample needs 83.33 ticks; with 83 the true frequency is 1e8 /
                // 83 / 400 = 3012.05 Hz. It reads m_wTimerReload, so SetSampleTimer must have run
                // first.
                return static_cast<float>(1e8 / (65536.0 - m_wTimerReload) / perPeriod);
            };
            if (b <= 3) {
                m_fSampleInterval = static_cast<float>(1.0 / (double(g) * F));
                SetSampleTimer(m_fSampleInterval);
                m_fFrequency = timerFrequency(g);
                m_dwPointCount = static_cast<uint32_t>(g);
                // The cycle setting acts as a duration in seconds here: 5000 Hz with a setting of
                // 1 asks for 5000 cycles and is limited to 2560.
                m_wAcqParam6 = std::clamp(vnk::TruncUnchecked(double(m_fFrequency) * a), 1,
                                          b == 2 ? 2560 : 256);
                m_fCycles = static_cast<float>(m_wAcqParam6);
                m_wAcqParam3 = b == 2 ? 32768 : 0;
                m_wAverageCount = b == 2 ? 25 : 250;
                m_wAverageExp = 4;
            } else {
                m_fSampleInterval = static_cast<float>(1.0 / (4000.0 * F));
                SetSampleTimer(m_fSampleInterval);
                if (b <= 6) {
                    m_fFrequency = timerFrequency(4000);
                    // Below about 0.38 Hz, 4000 samples per period need more than 65536 ticks
                    // each. In timer mode 1 a tick lasts twelve times as long, which the formula
                    // above does not know.
                    if (b == 6 && m_wTimerMode == 1) m_fFrequency /= 12;
                }
                static const float kShare[11] = {0,     0,     0,     0,     0.85f, 1,
                                                 0.95f, 0.95f, 0.95f, 0.95f, 0.95f};
                SetAverageCount(m_fSampleInterval * kShare[b]);
                m_dwPointCount = 4000, m_wAcqParam3 = 1000;
                // Bands 4 and 5 still treat the setting as seconds, while from band 6 on it is the
                // number of cycles itself. The 0.001 keeps a setting stored as 2.9999 from being
                // cut to 2, and the floor of 1 covers products below one cycle.
                m_wAcqParam6 = std::max(1, b <= 5 ? vnk::TruncUnchecked(double(m_fFrequency) * a)
                                                  : vnk::TruncUnchecked(a + 0.001));
                m_fCycles = static_cast<float>(m_wAcqParam6);
                const int m = lowPoints;
                m_wAcqParam1 = b == 4   ? (m == 0   ? 3
                                           : m == 1 ? 2
                                                    : 1)
                               : b == 5 ? (m < 10 ? 1 : 0)
                               : b == 6 ? (m == 0   ? 2
                                           : m == 1 ? 1
                                                    : 0)
                                        : (m == 0 ? 1 : 0);
            }
            m_pfX[n] = m_fFrequency;
            double eRe = 0, eIm = 0, mag = 0;
            // A clipped reading can send the range back and forth: after as many changes as
            // there are ranges the point is taken as it is.
            for (int changes = 0;; ++changes) {
                SendCommand(kCmdChannelPotential);
                if (b <= 3) {
                    // The same quarter arithmetic as ReadQuadratureSingle, but this reply has no
                    // two words after the sums, so m_fDc1 is not refreshed in these bands.
                    SendCommand(kCmdGalvanostaticSums);
                    if (!m_bLinkOk) {
                        ended = true;
                        break;
                    }
                    const engine::AcquisitionReadLimit readLimit(
                        *this, engine::GalvanostaticSeconds(*this, false));
                    double q[4];
                    for (int k = 0; k < 4 && !ended; ++k) {
                        const double s = k == 0 ? ReadSum40(dc) : acv::LinkRead(*this, 5, ok);
                        if (m_bStopped || !ok) ended = true;
                        // Readings per sum are cycles times average count, for example 2560 x 25 =
                        // 64000 in band 2.
                        q[k] = (s / m_fCycles / m_wAverageCount - 32768) * m_fAdcRange1 / 32768 / 4;
                    }
                    if (ended) break;
                    m_fQuad1I = static_cast<float>(q[0] + q[1] - q[2] - q[3]);
                    m_fQuad1Q = static_cast<float>(q[0] - q[1] - q[2] + q[3]);
                } else {
                    ReadQuadratureSingle(dc, 59, m_fCycles);
                    if (m_bStopped) {
                        ended = true;
                        break;
                    }
                }
                // Dividing by c gives the potential at the cell, and the calibration corrects it
                // for the true current. Negating both parts turns the phase by 180 degrees and
                // leaves the magnitude unchanged.
                eRe = -double(m_fQuad1I) / c / calibration;
                eIm = -double(m_fQuad1Q) / c / calibration;
                mag = std::hypot(eRe, eIm);
                // For an amplitude of 0.01 the accepted window is 0.002 to 0.04 in band 2 and
                // 0.001 to 0.02 elsewhere. Both span a factor of 20, so a tenfold change of range
                // can land inside.
                const double lower = b == 2 ? m_fAmplitude / 5.0 : m_fAmplitude / 10.0;
                const double upper = b == 2 ? 4.0 * m_fAmplitude : 2.0 * m_fAmplitude;
                int code = m_wSensitivity;
                if (mag < lower && code > 0) --code;
                else if (mag > upper && code < 9) ++code;
                // At code 0 or 9 there is no further range, so a point outside the window is
                // accepted there too.
                if (code == m_wSensitivity || changes >= 10) break;
                SetSensitivityWithSwitch91(code);
                m_fCurrentScale = SensitivityToScale(code);
                // Milliseconds to settle after a range change, by band. From band 6 the wait grows
                // tenfold with each decade, from 10 s up to about 28 hours in band 10, which is
                // why it has to be interruptible.
                static const double kSettleMs[11] = {0,   0,   1000, 1000, 1000, 1000,
                                                     1e4, 1e5, 1e6,  1e7,  1e8};
                if (WaitUnlessStopped(dc, kSettleMs[b])) {
                    ended = true;
                    break;
                }
                // Adds up over repeated changes within one point; the next point sets the value
                // afresh.
                if (b == 4 || b == 5) m_wAcqParam1 += 2;
                else if (b >= 6) m_wAcqParam1 += 1;
            }
            if (ended) break;

            // The impedance of the point.
            double zMag = mag / m_fCurrentScale;
            double phase = std::atan2(eIm, eRe) * 180 / 3.1415927;
            if (phase > 180) phase -= 360;
            if (phase < -180) phase += 360;
            if (b <= 3) {
                float added = 0, divisor = 1;
                // The starting values 0 and 1 are neutral. The phase may leave +-180 degrees after
                // this, which does not matter to the sine and cosine below.
                impft::GalvanostaticCorrection(b, m_fFrequency, m_wSensitivity, added, divisor);
                phase += added;
                zMag /= divisor;
            }
            if (!std::isfinite(zMag)) zMag = 0; // no reading: nothing that is not a number stored
            m_pfY[n] = static_cast<float>(zMag * std::cos(phase / 180 * 3.1415927));
            m_pfY[h + n] = static_cast<float>(zMag * std::sin(phase / 180 * 3.1415927));
            m_pfX[n] = m_fFrequency;
            // Comes before logging and plotting so that they use the smoothed point.
            SmoothNewestImpedancePoint();
            WriteLogField(&m_pfX[n]);
            WriteLogField(&m_pfY[n]);
            WriteLogField(&m_pfY[h + n]);
            static const int kDecimals[11] = {1, 1, 1, 1, 1, 2, 3, 4, 5, 6, 7};
            char format[96];
            // Built in two steps: the first fills in the decimals and turns %% into %, so band 5
            // yields "Freq=%.2fHz" for the second.
            std::snprintf(format, sizeof format,
                          "Freq=%%.%dfHz  Z=%%.3e  Phase=%%.1f  E=%%.4f  Sens=%%1.0e       ",
                          kDecimals[b]);
            std::snprintf(m_szStatus, sizeof m_szStatus, format, double(m_pfX[n]),
                          double(m_fNewestZ), double(m_fNewestPhase), eDc, double(m_fCurrentScale));
            StatusLine(dc, m_nStatusY, m_szStatus);
            PlotImpedancePoint(dc, m_pfX[n], m_pfY[n], m_pfY[h + n]);
            // m_nPoints is raised only once the point is complete, since the final layout copies
            // that many.
            m_nPoints = ++n;
            if (b >= 4) ++lowPoints;
            LiveTick();
            // Tested after storing, so the last point kept may lie just below the low frequency.
            if (m_pfX[n - 1] < m_fLowFreq || PollRunControl(dc)) ended = true;
            else if (g_bRepaintWanted) RedrawRunPlot(dc);
            // Bands 2 and 3 return no extremes: the abort level is checked where they exist.
            if (!ended && b >= 4 && CheckAbortLevel(m_fDc1 * m_fCurrentScale)) ended = true;
        }
    }
    end();
}
