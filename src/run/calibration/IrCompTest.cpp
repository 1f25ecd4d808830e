/*
 * Measures a cell's resistance and RC constant, then searches for the highest compensation level
 * whose response is accepted, all from Run. Run stores command words in the m_w members and Send
 * copies them into the frame, so a word has to be set before its command goes out. Captured
 * readings pass through a current range search and a logarithmic fit to out.r and out.rc, which
 * then choose the scale, gain and probe timing of the level search. Once the cell has been set up,
 * every exit goes through one lambda that switches the compensation and the cell off.
 */
#include "run/calibration/IrCompTest.h"

#include "link/CellSenderWatch.h"
#include "link/HeldCell.h"
#include "link/InstrumentProtocol.h"
#include "link/LinkFrame.h"
#include "platform/Ticks.h"
#include "run/AdcCalibration.h"
#include "settings/SettingsGlobals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// clang-format off
enum : int {
    CMD_SET_SENSITIVITY = 0, CMD_CELL_OFF = 1, CMD_CELL_ON = 2, CMD_SET_SCAN_DAC = 3,
    CMD_SET_BIAS_DAC = 4, CMD_SET_FILTERS = 6, CMD_SET_GAINS = 8, CMD_KNOCK = 35,
    CMD_AUX_MODE_ON = 38, CMD_AUX_MODE_OFF = 39, CMD_STEP_CAPTURE = 44, CMD_STEP_PROBE = 45,
    CMD_SET_COMP_SCALE = 46, CMD_SET_UNIPOLAR_DAC = 57,
};
// clang-format on

constexpr double kLnFloor = 1e-9;        // a current at or below 0 has no logarithm
constexpr int32_t kScanMidScale = 32768; // the scan converter's word for 0 V

// 0 to 10 maps to 0 to 65535. The 0.1 keeps a product that lands just under a whole number from
// being cut to the word below; 9.999 gives 65528.
int32_t CompensationWord(double m) { return int32_t(m * 65535 / 10 + 0.1); }

// Level steps: 5 below 80, 2 up to 90, then 1.
double NextLevel(double k) { return k < 80 ? k + 5 : k < 90 ? k + 2 : k + 1; }
// At most one of the three tests applies, because each lowers k and so cannot lead into the next:
// 75 gives 70, 82 gives 80. A level under 5 ends at 0.
double PreviousLevel(double k)
{
    if (k < 80) k -= 5;
    if (k >= 80 && k < 90) k -= 2;
    if (k >= 90) k -= 1;
    return std::max(0.0, k);
}

} // namespace

// Zero marks a range without a sensitivity, and Run returns BadRange on it before dividing by the
// value. Range 5 gives 1e-5, or 1e-6 with accessory class 3.
double CIrCompTest::RangeSensitivity(int range, int accessoryClass)
{
    if (range < 0 || range > 8) return 0;
    const double s = std::pow(10.0, -range);
    return accessoryClass == 3 ? s / 10 : s;
}

std::string CIrCompTest::RangeText(int range, int accessoryClass)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "1e-%d A/V", range + (accessoryClass == 3 ? 1 : 0));
    return buf;
}

std::string CIrCompTest::OneDecimal(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

std::string CIrCompTest::RcText(double rc, bool capped)
{
    return capped && rc > 10000 ? ">10000" : OneDecimal(rc);
}

// Least squares on times and logarithms taken relative to their means. The caller must keep p and
// q inside both vectors. Fewer than two points or equal times give no line, and a zero slope is
// refused too because Run divides by it to get the RC constant.
bool CIrCompTest::FitLogTransient(const std::vector<double>& t, const std::vector<double>& lnx,
                                  int p, int q, double& slope, double& intercept)
{
    const int n = q - p;
    if (n < 2) return false;
    double mt = 0, my = 0;
    for (int i = p; i < q; ++i) mt += t[i], my += lnx[i];
    mt /= n;
    my /= n;
    double stt = 0, sty = 0;
    for (int i = p; i < q; ++i) {
        stt += (t[i] - mt) * (t[i] - mt);
        sty += (t[i] - mt) * (lnx[i] - my);
    }
    if (stt == 0) return false;
    slope = sty / stt;
    intercept = my - slope * mt;
    return slope != 0 && std::isfinite(slope) && std::isfinite(intercept);
}

void CIrCompTest::Wait(uint32_t ms) { vnk::Sleep(ms); }

// Either callback may be left empty, and calling an empty std::function would throw. pump runs
// even when no show is set.
void CIrCompTest::Show(int id, const std::string& text)
{
    if (show) show(id, text);
    if (pump) pump();
}

// Each command begins with its own handshake, and when that fails no body is sent. A code without
// a case, such as CMD_CELL_ON, goes out with an empty body.
bool CIrCompTest::Send(int code)
{
    // One slow moment of a loaded machine is ridden out as every command sender does.
    m_bLinkOk =
        HandshakeWithRetries(m_link, m_link.m_nModel, vnk::protocol::kHandshakeRetries) != 0;
    if (!m_bLinkOk) return false;
    auto frame = [this, code](std::initializer_list<int32_t> words) {
        SendFrameBody(m_link, uint16_t(code), words);
    };
    // clang-format off
    switch (code) {
    case CMD_SET_SENSITIVITY: frame({m_wRange}); break;
    // The step levels are offsets from the test potential; the scan converter takes its
    // words offset by its mid-scale, so the cell rests at Test E plus the low level.
    case CMD_SET_SCAN_DAC: frame({kScanMidScale + m_wStepLow}); break;
    case CMD_SET_BIAS_DAC: frame({m_wTestHigh}); break;
    case CMD_SET_FILTERS: frame({m_wFilter[0], m_wFilter[1], m_wFilter[2]}); break;
    case CMD_SET_GAINS: frame({m_wGain[0], m_wGain[1], m_wGain[2]}); break;
    // Both step commands carry the same seven words; the block holds reload, count, samples,
    // baseline points and transient points, in that order.
    case CMD_STEP_CAPTURE:
    case CMD_STEP_PROBE:
        frame({m_wStepLow, m_wStepHigh, m_wBlock[0], m_wBlock[1], m_wBlock[2], m_wBlock[3], m_wBlock[4]});
        break;
    case CMD_SET_COMP_SCALE: frame({m_wScale}); break;
    case CMD_SET_UNIPOLAR_DAC: frame({m_wComp}); break;
    default: frame({}); break;
    }
    // clang-format on
    return true;
}

// The least significant byte comes first: 16 then 39 makes 16 + 39 * 256 = 10000. On false, value
// holds only the bytes read so far.
bool CIrCompTest::ReadValue(int bytes, double& value)
{
    value = 0;
    double weight = 1;
    for (int i = 0; i < bytes; ++i, weight *= 256) {
        const int b = m_link.ReadReplyByte(kReplyLimitMs);
        if (b < 0) {
            m_bBroken = true;
            return false;
        }
        value += b * weight;
    }
    return true;
}

// Runs against the range word: 0 gives 5, 3 gives 2, and 5 or more gives 0.
int CIrCompTest::ConverterWord(int rangeWord) const { return std::clamp(5 - rangeWord, 0, 6); }

// Search steps 5 and 6 share range word 5 and differ only in the third gain word, so the range and
// the gains have to be sent together. Step 7 gives word 6 with that gain still on.
void CIrCompTest::SetRange(int b)
{
    m_wRange = b < 6 ? b : b - 1;
    m_wGain[0] = m_wGain[1] = 0;
    m_wGain[2] = b < 6 ? 0 : 1;
}

bool CIrCompTest::Capture(int reload, int count, int samples, int baseline, int transient,
                          std::vector<double>& values)
{
    m_wBlock[0] = reload;
    m_wBlock[1] = count;
    m_wBlock[2] = samples;
    m_wBlock[3] = baseline;
    m_wBlock[4] = transient;
    values.clear();
    // A capture whose handshake failed is skipped; its values stay at mid-scale.
    if (!Send(CMD_STEP_CAPTURE)) {
        // Mid-scale reads as 0 V. If this happens on the last fine range pass, the equal points
        // give a slope of 0 and Run ends with NoTransient.
        values.assign(std::size_t(baseline + transient), 32768.0);
        return true;
    }
    for (int i = 0; i < baseline + transient; ++i) {
        double v = 0;
        if (!ReadValue(3, v)) return false;
        // The division turns the sum back into one mean reading. 256 samples of at most 65535 add
        // up to 16776960, which still fits the three bytes.
        values.push_back(v / samples);
    }
    return true;
}

CIrCompTest::Outcome CIrCompTest::Run(const SIrTestSetup& in, SIrTestResult& out)
{
    const WatchedSender watched(CellSender::IrCompTest,
                                {{"TestE", in.testE}, {"StepAmplitude", in.stepAmplitude}});
    m_link.m_nModel = in.model;
    m_bBroken = false;
    const double rf = RangeSensitivity(in.range, in.accessoryClass);
    // Without a feedback resistance for the document's range nothing can be compensated.
    if (rf == 0) return Outcome::BadRange;
    if (!HandshakeRetrying(m_link, in.model)) return Outcome::LinkFailed;
    // The cell is held at Test E and stepped around it.
    AskCellPotentials({double(in.testE), double(in.testE) + in.stepAmplitude,
                       double(in.testE) - in.stepAmplitude});

    const double dacScale = vnk::protocol::kDacOutputGain * double(g_fRdeCal);
    // The converter word is scaled by 65536 and only its upper half kept, which drops the
    // fraction; the 0.1 covers rounding just below a whole word. A Test E of 0 gives 32768.
    const double v = std::trunc((double(in.testE) * 32767 / 10 / dacScale + 32768) * 65536 + 0.1);
    m_wTestHigh = int32_t(uint32_t(v) >> 16);
    m_wStepLow = m_wStepHigh = 0;
    m_wComp = 0;
    m_wScale = 0;
    out.testStage = 0;
    m_wFilter[0] = 0, m_wFilter[1] = 0, m_wFilter[2] = 1;
    m_wGain[0] = m_wGain[1] = m_wGain[2] = 0;
    // A cell still connected (kept on between runs) that the two converters would take
    // beyond where it was and Test E waits on the internal dummy until the test connects it.
    {
        const PotentialWords from = HeldWords();
        const PotentialWords to{from.range, kScanMidScale, m_wTestHigh & 0xFFFF};
        const CellMove move =
            PlanCellMove(FramePath(from, to), [dacScale](const PotentialWords& w) {
                return SettingVolts(w, dacScale, g_afRangeCal, 0.0001f);
            });
        if (move.onDummy) {
            Send(CMD_CELL_OFF);
            Wait(50);
        }
    }
    // CMD_CELL_ON has to stay last: the cell is connected after the potentials, the zero
    // compensation, the filters and the gains have gone out.
    for (int code : {CMD_SET_SCAN_DAC, CMD_SET_BIAS_DAC, CMD_SET_UNIPOLAR_DAC, CMD_SET_COMP_SCALE,
                     CMD_SET_FILTERS, CMD_AUX_MODE_OFF, CMD_SET_GAINS, CMD_CELL_ON}) {
        Send(code);
        Wait(50);
    }
    Send(CMD_KNOCK);
    Wait(1000);

    // The auxiliary mode is left as it stands, and out.testStage tells the caller which state that
    // is.
    auto end = [this](Outcome o) {
        // Whatever stopped the test, the compensation and the cell go off.
        m_wScale = 0;
        Send(CMD_SET_COMP_SCALE);
        Wait(50);
        m_wComp = 0;
        Send(CMD_SET_UNIPOLAR_DAC);
        Wait(50);
        Send(CMD_CELL_OFF);
        return o;
    };
    // Largest absolute voltage in [from, to), with the end cut to the values present. lo and hi
    // start at the opposite ends of the scale so that the first reading replaces both.
    auto amplitude = [](const std::vector<double>& values, std::size_t from, std::size_t to) {
        double lo = 65535, hi = 0;
        for (std::size_t i = from; i < to && i < values.size(); ++i)
            lo = std::min(lo, values[i]), hi = std::max(hi, values[i]);
        return std::max(std::fabs(Volts(hi)), std::fabs(Volts(lo)));
    };

    // Coarse range search.
    int reload = 65536 - 100;
    double d = 1e-6;
    int b = 3, lastWord = 3;
    bool steppedDown = false;
    std::vector<double> values;
    // A higher b is a more sensitive range. Above 2 V the search steps down, at 0.15 V or less it
    // steps up, and b stays within 0 to 7. After a step down it never goes up again, or it could
    // alternate between two ranges forever.
    for (;;) {
        m_wFilter[0] = 0, m_wFilter[1] = ConverterWord(lastWord), m_wFilter[2] = 1;
        Send(CMD_SET_FILTERS);
        SetRange(b);
        lastWord = m_wRange;
        Send(CMD_SET_SENSITIVITY);
        Send(CMD_SET_GAINS);
        Wait(50);
        if (!Capture(reload, 10, 2, 100, 10, values)) return end(Outcome::LinkFailed);
        const double a = amplitude(values, 0, values.size());
        if (a > 2) {
            if (b == 0) break;
            --b;
            steppedDown = true;
            continue;
        }
        if (a > 0.15 || steppedDown || b >= 7) break;
        ++b;
    }

    // Fine range search with the transient.
    const int n = int(0.001 / d + 0.001);
    steppedDown = false;
    double s = 0, baseMean = 0;
    std::vector<double> x(std::size_t(n), 0.0);
    for (;;) {
        m_wFilter[0] = 0, m_wFilter[1] = ConverterWord(lastWord), m_wFilter[2] = 1;
        Send(CMD_SET_FILTERS);
        Wait(10);
        SetRange(b);
        lastWord = m_wRange;
        Send(CMD_SET_SENSITIVITY);
        Wait(10);
        Send(CMD_SET_GAINS);
        Wait(50);
        s = RangeSensitivity(b, in.accessoryClass);
        if (!Capture(reload, 10, 256, 100, n, values)) return end(Outcome::LinkFailed);
        baseMean = 0;
        for (int i = 0; i < 100; ++i) baseMean += values[std::size_t(i)];
        baseMean /= 100;
        std::copy(values.begin() + 100, values.end(), x.begin());
        const double a = std::max(amplitude(values, 0, 100), amplitude(values, 100, values.size()));
        // The limit is 9 V here, not 2 V, so the range kept may use most of the 10 V scale.
        if (a > 9) {
            if (b == 0) break;
            --b;
            steppedDown = true;
            continue;
        }
        if (a > 0.15 || steppedDown || b == 7) break;
        ++b;
    }

    // Resistance and RC constant from the last pass.
    const double i0 = Volts(baseMean) * s;
    const auto un = static_cast<std::size_t>(n);
    std::vector<double> cur(un), t(un), lnx(un);
    for (int i = 0; i < n; ++i) cur[std::size_t(i)] = std::fabs(i0 - Volts(x[std::size_t(i)]) * s);
    // The more sensitive the range, the more early points are passed over before the decay is
    // looked for: none at 1e-5 A/V, 50 at 1e-8.
    const int start = s >= 1e-6 ? 0 : s >= 1e-7 ? 10 : 50;
    // p is the first point higher than its successor, the top of the transient. If the current
    // never falls, p stays at n - 2 and the fit has just the last two points.
    int p = n - 2;
    for (int i = start; i <= n - 2; ++i)
        if (cur[std::size_t(i)] > cur[std::size_t(i + 1)]) {
            p = i;
            break;
        }
    int q = n - 2;
    for (int i = p + 4; i <= n - 2; ++i)
        if (cur[std::size_t(i)] < cur[std::size_t(p)] / 2) {
            q = i;
            break;
        }
    // q is exclusive and marks the fall to half the peak. With p = 3 and the half reached at 7, q
    // becomes 8 so that five points are fitted.
    if (q - p < 5) q = p + 5;
    q = std::min(q, n); // the fit stays inside the points measured
    for (int i = 0; i < n; ++i) {
        t[std::size_t(i)] = (i + 1) * d;
        lnx[std::size_t(i)] = std::log(std::max(cur[std::size_t(i)], kLnFloor));
    }
    double m = 0, c = 0;
    if (!FitLogTransient(t, lnx, p, q, m, c)) return end(Outcome::NoTransient);
    // The line extended to t = 0 gives the current before any decay, exp(c): 0.05 V over 5e-4 A is
    // 100 ohm. The slope is -1/RC, so -5000 per second means 200 microseconds.
    out.r = float(double(in.stepAmplitude) / std::exp(c));
    out.rc = float(std::fabs(1 / m * 1000000));
    Show(kShowR, OneDecimal(out.r));

    // Slow cells: the transient again on a longer time base.
    if (out.rc > 2000) {
        int count = 20;
        if (out.rc <= 20000) reload = 65536 - 500, d = 5e-6, count = 20;
        else if (out.rc <= 200000) reload = 65536 - 5000, d = 50e-6, count = 50;
        else reload = 65536 - 50000, d = 500e-6, count = 200;
        if (!Capture(reload, count, 2, 100, 400, values)) return end(Outcome::LinkFailed);
        double mean = 0;
        for (int i = 0; i < 100; ++i) mean += values[std::size_t(i)];
        const double base = Volts(mean / 100) * s;
        std::vector<double> sx(400), st(400), sl(400);
        for (int i = 0; i < 400; ++i) {
            sx[std::size_t(i)] = base - Volts(values[std::size_t(100 + i)]) * s;
            if (sx[std::size_t(i)] <= 0) sx[std::size_t(i)] = kLnFloor;
        }
        // The peak is sought in the first 20 points only, so sp is at most 19 and sp + 10 stays
        // well inside the 400 points.
        int sp = 19;
        for (int i = 0; i <= 19; ++i)
            if (sx[std::size_t(i)] > sx[std::size_t(i + 1)]) {
                sp = i;
                break;
            }
        int sq = 398;
        for (int i = sp + 4; i <= 398; ++i)
            if (sx[std::size_t(i)] < sx[std::size_t(sp)] / 2) {
                sq = i;
                break;
            }
        if (sq - sp < 10) sq = sp + 10;
        for (int i = 0; i < 400; ++i) {
            st[std::size_t(i)] = (i + 1) * d;
            sl[std::size_t(i)] = std::log(sx[std::size_t(i)]);
        }
        if (!FitLogTransient(st, sl, sp, sq, m, c)) return end(Outcome::NoTransient);
        out.rc = float(std::fabs(1 / m * 1000000));
    }
    Show(kShowRC, RcText(out.rc, true));

    // Scale and gain of the compensation on the document's range.
    const double rfOhm = 1 / rf;
    double g;
    // Scale 1 makes each volt compensate ten times as much, and g is the voltage for 100 %. With
    // rfOhm 1000 and a level of 90 %, 50 ohm needs 45, under 100, so scale 0 and g = 5; 200 ohm
    // needs 180, so scale 1 and g = 2.
    if (rfOhm / 10 < double(out.r) * in.compLevel / 100) {
        out.scale = 1;
        g = out.r / rfOhm * 10;
    } else {
        out.scale = 0;
        g = out.r / rfOhm * 100;
    }
    m_wScale = out.scale;
    // The document's range, with the third gain word of the last search pass.
    m_wRange = in.range;
    m_wFilter[0] = 0, m_wFilter[1] = ConverterWord(in.range), m_wFilter[2] = 1;
    Send(CMD_SET_FILTERS);
    Send(CMD_SET_SENSITIVITY);
    Wait(50);
    Send(CMD_SET_GAINS);
    Wait(50);
    Send(CMD_SET_COMP_SCALE);
    Wait(50);

    // Undoes g: 5 V on scale 0 with rfOhm 1000 is 5 / 10 * 1000 / 10 = 50 ohm.
    auto compensated = [&](double mv) {
        const double r = mv / 10 * rfOhm / (out.scale ? 1 : 10);
        out.compR = float(r);
        out.uncompR = float(std::max(0.0, double(out.r) - r));
    };

    // Level search.
    double k = 0, mv = 0, noted = -1;
    bool limited = false;
    for (;;) {
        k = std::min(NextLevel(k), double(in.compLevel));
        mv = g * k / 100;
        // k is worked back from the capped voltage so that the level reported matches what is
        // applied: g = 20 stops at 49.995 %.
        if (mv > 10) {
            mv = 9.999;
            k = 9.999 / g * 100;
            if (!limited && limitedByFeedback) limitedByFeedback();
            limited = true;
        }
        m_wComp = CompensationWord(mv);
        Send(CMD_SET_UNIPOLAR_DAC);
        Wait(50);
        if (out.rc < 1000) reload = 65536 - 500;
        else if (out.rc > 1000 && out.rc <= 10000) reload = 65536 - 5000;
        else if (out.rc > 10000) reload = 65536 - 50000;
        m_wBlock[0] = reload, m_wBlock[1] = 25, m_wBlock[2] = 1, m_wBlock[3] = 1, m_wBlock[4] = 500;
        bool accepted = false, stop = false;
        for (;;) {
            // A probe that never went out has no response to judge: it is no overshoot.
            double r[3] = {32768, 32768, 32768};
            if (!Send(CMD_STEP_PROBE)) return end(Outcome::LinkFailed);
            for (double& ri : r)
                if (!ReadValue(2, ri)) return end(Outcome::LinkFailed);
            // A reading at the converter's end says nothing of the response: the step
            // overloads the range the runs compensate on, and no level can be judged there.
            for (double ri : r)
                if (ri <= 0 || ri >= 65535) return end(Outcome::Overloaded);
            double i[3];
            // The constant offset cancels in d2 and d3, and the sign is turned, so d2 > 0 means
            // the second reading is above the first. Otherwise the ratio decides: readings 33000,
            // 32990 and 32700 give 10 / 300 = 3.3 %, accepted when 5 % is allowed.
            for (int j = 0; j < 3; ++j) i[j] = ((-r[j]) - 32768) / 32768 * kAdcFullScale * rf;
            const double d2 = i[0] - i[1], d3 = i[0] - i[2];
            accepted = d2 > 0 || (d3 != 0 && std::fabs(d2) / std::fabs(d3) < in.overshoot / 100);
            if (accepted) break;
            if (!out.testStage) {
                out.testStage = 1;
                Send(CMD_AUX_MODE_ON);
                Wait(50);
                noted = k;
                continue; // the same level again with the test stage in force
            }
            // Rejected again at the level where the test stage came on, so the stage gained
            // nothing and is taken back. If a level passed with it in between, it stays on. The
            // exact comparison works because k is not recalculated inside this loop.
            if (k == noted) {
                out.testStage = 0;
                Send(CMD_AUX_MODE_OFF);
            }
            k = PreviousLevel(k);
            stop = true;
            break;
        }
        if (stop) break;
        compensated(mv);
        out.compLevel = float(k);
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.1f   ", k);
        Show(kShowLevel, buf);
        Show(kShowUncompR, OneDecimal(out.uncompR));
        // A voltage capped at 9.999 also ends the search, since a higher level could not raise it.
        if (!(k < in.compLevel && mv < 9.99)) break;
    }

    out.compLevel = float(k);
    // k may have stepped back after the last probe, so the voltage and both resistances are worked
    // out again from it.
    mv = std::min(g * k / 100, 9.999);
    compensated(mv);
    Show(kShowR, OneDecimal(out.r));
    Show(kShowRC, RcText(out.rc, true));
    Show(kShowLevel, OneDecimal(k));
    Show(kShowUncompR, OneDecimal(out.uncompR));
    return end(Outcome::Done);
}
