/*
 * Chooses filter codes, current ranges and x10 stages for two current channels from a run's
 * technique and timing. The Auto functions take the time or scan rate that governs the technique,
 * reduce it to a decade number with TruncLog and limit it to the valid codes. FinishIEFilter and
 * FinishIEFilter2 call ComputeGainStages and fit the filter code to the range found, leaving the
 * gain stage in a member. The second filter stage of channel 1 reads that member, so the first
 * stage has to be worked out before it.
 */
#include "run/CFilterSelector.h"
#include "technique/TechniqueId.h"

#include <algorithm>
#include <cmath>

// Every expression is evaluated in double from the float members; only the results are
// truncated, as the selections were first worked out.
namespace {

// trunc(log10(x) + add), with a value that cannot be represented (a zero or negative
// time scale from an unchecked parameter) mapped to a far-out exponent instead of
// undefined behaviour; the limits applied afterwards then pick the extreme filter.
int TruncLog(double x, double add)
{
    // Written as a negation so that NaN is caught along with zero and negative values.
    if (!(x > 0.0)) return -1000;
    const double v = std::log10(x) + add;
    if (!std::isfinite(v)) return v > 0 ? 1000 : -1000;
    // Truncation is toward zero, so 0.05, with a logarithm of -1.3, gives -1 and not -2. Clamping
    // first keeps the value within what an int can hold.
    return static_cast<int>(std::max(-1000.0, std::min(1000.0, std::trunc(v))));
}

// L(x) of the signal-filter table.
int L(double x) { return TruncLog(x, 0.0001); }

// 8 - trunc(log10(rate * scale) + 0.999): the sweep-rate rule of the filters.
int SweepRule(double rate, double scale) { return 8 - TruncLog(rate * scale, 0.999); }

int Limit(int v, int lo, int hi) { return std::max(lo, std::min(hi, v)); }

bool IsSweep(int t) { return t == TECH_CV || t == TECH_LSV || t == TECH_TAFEL; }

} // namespace

double CFilterSelector::PulseWidthOf1819() const
{
    const double w1 = m_fWidth[1], w2 = m_fWidth[2];
    // Width 1 counts only when it is above 0.001; with widths 0.0005 and 0.05 the result is 0.05.
    return (w1 > 0.001 && w1 < w2) ? w1 : w2;
}

double CFilterSelector::PulseWidthOf33() const
{
    const double w2 = m_fWidth[2], w3 = m_fWidth[3];
    // The same rule as PulseWidthOf1819, applied to widths 2 and 3.
    return (w2 > 0.001 && w2 < w3) ? w2 : w3;
}

double CFilterSelector::SmallestWidthOf20() const
{
    // Width 3 is not part of the comparison. One width of 0 makes the result 0, which TruncLog
    // turns into the far-out negative exponent.
    return std::min({static_cast<double>(m_fWidth[1]), static_cast<double>(m_fWidth[2]),
                     static_cast<double>(m_fWidth[4]), static_cast<double>(m_fWidth[5])});
}

// The decade of the run's time scale, which ComputeGainStages compares with the range. A CV at
// scan rate 10 gives 0.0059 and so -2; at 0.1 it gives 0.59 and so 0.
int CFilterSelector::TimeScaleExponent() const
{
    double T;
    // clang-format off
    switch (m_nTechnique) {
    case TECH_CV: case TECH_LSV: case TECH_TAFEL: T = 0.059 / m_fScanRate; break;
    case TECH_SCV: T = m_fPulsePeriod; break;
    case TECH_CA: case TECH_CC: case TECH_IT: case TECH_BE: case TECH_CP: case TECH_CPCR:
    case TECH_STEP: case TECH_ISTEP:
        T = 10.0 * m_fSampleInterval;
        break;
    case TECH_DPV: case TECH_NPV: case TECH_DNPV: T = m_fPulseWidth / 10.0; break;
    case TECH_SWV: T = 1.0 / (10.0 * m_fFrequency); break;
    case TECH_ACV: case TECH_SHACV: T = 1.0 / m_fFrequency; break;
    case TECH_DPA: case TECH_TPA: T = PulseWidthOf1819() / 10.0; break;
    case TECH_DDPA: T = SmallestWidthOf20() / 10.0; break;
    case TECH_SSF:
        // Two times compete here and the slower one decides, so the exponents are compared
        // directly instead of going through T.
        return std::max(TruncLog(0.059 / m_fScanRate, 0.0),
                        TruncLog(10.0 * m_fDataInterval, 0.0));
    case TECH_SSTEP: T = 2.0 * m_fPulseWidth / 10.0; break;
    case TECH_IPAD: T = PulseWidthOf33() / 10.0; break;
    // With an exponent of 1, the timing tests for channel 1 in ComputeGainStages add a stage only
    // from range 11 up.
    default: return 1;
    }
    // clang-format on
    return TruncLog(T, 0.0);
}

void CFilterSelector::ComputeGainStages()
{
    // The channel 1 results are reset at each call, so repeated calls do not pile up stages.
    m_nAccRange1 = 1;
    m_nAccRange2 = 0;
    m_nRange = 3;
    m_nStage1 = m_nStage2 = m_nStage3 = 0;
    const int t = TimeScaleExponent();

    if (m_nAccessory == 2) {
        // clang-format off
        switch (m_nSensIndex) {
        // The range itself stays at 3 for this accessory; the index only picks its two range words
        // and stage 3. Indexes not listed keep the words 1 and 0.
        case 7: m_nAccRange1 = 0; break;
        case 9: m_nStage3 = 1; break;
        case 10: m_nStage3 = 1; m_nAccRange2 = 1; break;
        case 11: m_nStage3 = 1; m_nAccRange2 = 2; break;
        default: break;
        }
        // clang-format on
    } else {
        m_nRange = (m_nAccessory == 3) ? m_nSensIndex : m_nSensIndex + 1;
        if (m_nTechnique == TECH_ECN) return; // noise: channel 2 is not computed either
        const int r = m_nRange;
        if (r >= 5 && r <= 12) {
            // A short time scale trades a decade of range for a x10 stage. Both tests use r, the
            // range before lowering: range 9 with t = -1 becomes 8 with stage 3 on, and with t =
            // -2 becomes 7 with stages 3 and 2 on.
            if (t < r - 9) {
                --m_nRange;
                m_nStage3 = 1;
            }
            if (t < r - 10) {
                --m_nRange;
                m_nStage2 = 1;
            }
        }
        // Fold the range into the converter's fast ranges: each decade taken off the range
        // switches in the next x10 stage not yet on (3, then 2, then 1), so the range and
        // the stages together always keep the requested sensitivity.
        int32_t* const order[3] = {&m_nStage3, &m_nStage2, &m_nStage1};
        // Range 12 with a long time scale goes to 9 with all three stages on. If timing has
        // already brought it to 10 with stages 3 and 2, only stage 1 is added.
        for (int i = 0; i < 3 && m_nRange > 9; ++i) {
            int32_t* next = nullptr;
            for (int32_t* s : order) {
                if (*s == 0) {
                    next = s;
                    break;
                }
            }
            if (!next) break;
            --m_nRange;
            *next = 1;
        }
        // The limit lies just above 0.01 so that a scan rate of 0.01 itself counts as slow.
        const bool slowSweep = IsSweep(m_nTechnique) && m_fScanRate < 0.0100001 && m_bAutoSens;
        const bool reset = slowSweep || (m_nTechnique == TECH_BE && m_bAutoSens) ||
                           m_nTechnique == TECH_IMP || m_nTechnique == TECH_CP ||
                           m_nTechnique == TECH_PSA || m_nTechnique == TECH_IMPT ||
                           m_nTechnique == TECH_CPCR || m_nTechnique == TECH_IMPE ||
                           m_nTechnique == TECH_QCM || m_nTechnique == TECH_ISTEP;
        if (reset) {
            // These cases start from range 3 without stages, whatever the index and the timing
            // gave above.
            m_nRange = 3;
            m_nStage1 = m_nStage2 = m_nStage3 = 0;
        }
    }

    // Channel 2 works on the index itself (its range command counts one decade less).
    m_nRange2 = m_nSensIndex2;
    m_nStage2A = m_nStage2B = m_nStage2C = 0;
    const int r2 = m_nRange2;
    if (r2 >= 4 && r2 <= 11) {
        // The limits are one lower than for channel 1 because the index is one less than the
        // range: index 8 here behaves like range 9 there.
        if (t < r2 - 8) {
            --m_nRange2;
            m_nStage2B = 1;
        }
        if (t < r2 - 9) {
            --m_nRange2;
            m_nStage2C = 1;
        }
    }
    int32_t* const order2[3] = {&m_nStage2A, &m_nStage2C, &m_nStage2B};
    // No check for stages already on is needed. Index 11 lowered once by timing has only 2B on and
    // one decade left, which takes 2A; lowered twice it is at 9 and the loop does not run.
    for (int i = 0; i < 3 && m_nRange2 > 9; ++i) {
        --m_nRange2;
        *order2[i] = 1;
    }
    const bool slowSweep2 = IsSweep(m_nTechnique) && m_fScanRate < 0.0100001;
    // Fewer techniques reset channel 2 than channel 1: only slow sweeps and TECH_BE, both with
    // automatic sensitivity.
    if (m_bAutoSens && (slowSweep2 || m_nTechnique == TECH_BE)) {
        m_nRange2 = 3;
        m_nStage2A = m_nStage2B = m_nStage2C = 0;
    }
}

int CFilterSelector::AutoPotentialFilter() const
{
    int p = 1;
    // The 0.999 inside SweepRule rounds a started decade up, and faster scans get lower codes:
    // rate 0.1 gives 1000 and code 5, rate 0.5 gives 5000 and code 4.
    if (IsSweep(m_nTechnique)) p = SweepRule(m_fScanRate, 1e4);
    else if (m_nTechnique == TECH_ACV || m_nTechnique == TECH_SHACV)
        p = TruncLog(1e5 / m_fFrequency + 0.00001, 0.0);
    return Limit(p, 1, 8);
}

// The three arguments matter only for TECH_SISECM, where the channels follow different settings;
// every other technique reads the members and so gives both channels the same code.
int CFilterSelector::SignalFilterFor(int siMode, float scanRate, float dataInterval) const
{
    int a;
    // clang-format off
    switch (m_nTechnique) {
    case TECH_CV: case TECH_LSV: case TECH_TAFEL:
        // Slow sweeps with automatic sensitivity take a fixed code. Above 100 the factor is
        // halved, so a rate of 600 gives code 2 where 2000 would give 1.
        if (m_fScanRate < 0.0100001 && m_bAutoSens)
            a = 4;
        else if (m_fScanRate > 100)
            a = SweepRule(m_fScanRate, 1e3);
        else
            a = SweepRule(m_fScanRate, 2000);
        break;
    // L adds 0.0001 so that an exact power of ten is not cut to the decade below. A period of 0.2
    // gives 666667 and code 5.
    case TECH_SCV: a = L(m_fPulsePeriod / 3e-7); break;
    case TECH_CA: case TECH_CC: case TECH_IT: case TECH_OCPT:
        a = L(m_fSampleInterval / 1e-7); break;
    case TECH_DPV: case TECH_NPV: case TECH_DNPV:
        // Only the part of the pulse outside the sampling width counts. If the two are equal the
        // argument is 0 and the limit below gives code 0.
        a = L((static_cast<double>(m_fPulseWidth) - m_fSampleWidth) / 3e-7);
        break;
    case TECH_SWV: a = L(0.25 / m_fFrequency / 3e-7); break;
    case TECH_ACV: case TECH_SHACV: a = L(1e5 / m_fFrequency); break;
    case TECH_BE: a = m_bAutoSens ? 3 : L(m_fSampleInterval / 1e-7); break;
    case TECH_CP: case TECH_CPCR: case TECH_ISTEP: case TECH_SONIC:
        a = L(m_fSampleInterval / 3e-6); break;
    case TECH_DPA: case TECH_TPA: a = L(PulseWidthOf1819() * 2 / 3 / 3e-7); break;
    case TECH_DDPA: a = L(SmallestWidthOf20() * 2 / 3 / 2e-7); break;
    case TECH_SECM: case TECH_PSC: a = L(m_fProbeTime / 1e-8); break;
    case TECH_PAC: a = L(m_fProbeTime / 1e-8) - (m_bProbeOption ? 2 : 0); break;
    // Both the scan and the data interval have to be followed, so the lower code wins.
    case TECH_SSF: a = std::min(SweepRule(m_fScanRate, 2000), L(m_fDataInterval / 3e-7)); break;
    case TECH_STEP: a = L(m_fSampleInterval / 3e-7); break;
    case TECH_SSTEP: a = L(m_fPulseWidth / 3e-7); break;
    case TECH_SPC: case TECH_ECN: a = 6; break;
    // Mode 0 goes by the scan rate and mode 1 by the data interval; other modes get code 0.
    case TECH_SISECM:
        if (siMode == 0)
            a = SweepRule(scanRate, 2000);
        else if (siMode == 1)
            a = L(dataInterval / 1e-7);
        else
            a = 0;
        break;
    default: a = 1; break;
    }
    // clang-format on
    return Limit(a, 0, 8);
}

int CFilterSelector::AutoSignalFilter() const
{
    // Channel 1 goes with the rate and interval whose names end in 2, and channel 2 with the plain
    // ones. IEFilterStart pairs them the same way, so the two must be changed together.
    return SignalFilterFor(m_nSiMode1, m_fScanRate2, m_fDataInterval2);
}

int CFilterSelector::AutoSignalFilter2() const
{
    return SignalFilterFor(m_nSiMode2, m_fScanRate, m_fDataInterval);
}

// The automatic i/E filter before the gain stage is worked out.
int CFilterSelector::IEFilterStart(bool secondChannel) const
{
    // The signal filter is the starting value, and techniques without a case below keep it, as do
    // the cases whose condition fails.
    int f = secondChannel ? AutoSignalFilter2() : AutoSignalFilter();
    const int siMode = secondChannel ? m_nSiMode2 : m_nSiMode1;
    const float siRate = secondChannel ? m_fScanRate : m_fScanRate2;
    const float siInterval = secondChannel ? m_fDataInterval : m_fDataInterval2;
    // clang-format off
    switch (m_nTechnique) {
    case TECH_CV: case TECH_LSV: case TECH_TAFEL:
        // The factor is five times that of the signal filter at ordinary rates, so this code is
        // equal or lower: rate 0.1 gives 5 here and also 5 there, rate 0.01 gives 6 and 6, rate
        // 0.3 gives 4 and 5.
        f = (m_fScanRate < 0.0100001 && m_bAutoSens) ? 1 : SweepRule(m_fScanRate, 1e4);
        break;
    case TECH_IMP: case TECH_CP: case TECH_PSA: case TECH_IMPT: case TECH_CPCR: case TECH_IMPE:
    case TECH_ISTEP: f = 1; break;
    case TECH_SONIC: if (!secondChannel) f = 1; break;
    case TECH_SWV: f = L(0.25 / m_fFrequency / 3e-7); break;
    case TECH_ACV: case TECH_SHACV: case TECH_BE: if (m_bAutoSens) f = 1; break;
    case TECH_IT: case TECH_STEP: f = L(m_fSampleInterval / 3e-7); break;
    case TECH_SECM: case TECH_PSC: f = L(m_fProbeTime / (secondChannel ? 1e-8 : 3e-8)); break;
    case TECH_PAC: f = L(m_fProbeTime / 1e-8) - (m_bProbeOption ? 2 : 0); break;
    case TECH_SSF: f = std::min(SweepRule(m_fScanRate, 20000), L(m_fDataInterval / 3e-7)); break;
    case TECH_ECN: if (!secondChannel) f = 5; break;
    case TECH_SISECM:
        if (siMode == 0)
            f = SweepRule(siRate, 20000);
        else if (siMode == 1)
            f = L(siInterval / 3e-7);
        break;
    default: break;
    }
    // clang-format on
    return f;
}

int CFilterSelector::FinishIEFilter(int f)
{
    // With these accessories the filter is fixed and ComputeGainStages is not run, so the range
    // and stage members keep what an earlier call left.
    if (m_nAccessory == 1 || m_nAccessory == 2) {
        m_nGainStage = 0;
        return 1;
    }
    f = Limit(f, 1, 8);
    // Has to run before the next line, which needs the range it sets.
    ComputeGainStages();
    m_nGainStage = f - m_nRange + 5;
    if (m_nGainStage > 6) {
        // Code and gain stage are tied by gain = f - range + 5. Filter 6 at range 4 would need 7,
        // so the gain stops at 6 and the filter drops to 5, which fits the formula again. Filter 2
        // at range 8 gives -1 and ends as filter 1 without gain.
        m_nGainStage = 6;
        f = m_nRange + 1;
    } else if (m_nGainStage <= 0) {
        m_nGainStage = 0;
        f = 1;
    }
    f = Limit(f, 1, 8);
    // Filter 1 goes with gain 0 even where the formula gives more, as for range 3, where it gives
    // 3.
    if (f == 1) m_nGainStage = 0;
    return f;
}

int CFilterSelector::FinishIEFilter2(int f)
{
    f = Limit(f, 1, 8);
    ComputeGainStages();
    // The constant is one less than for channel 1, because m_nRange2 counts one decade less.
    // Filter 6 at range 3 gives 7, so the gain is held at 6 and the filter becomes 5.
    m_nGainStage2 = f - m_nRange2 + 4;
    if (m_nGainStage2 > 6) {
        m_nGainStage2 = 6;
        f = m_nRange2 + 2;
    } else if (m_nGainStage2 <= 0) {
        m_nGainStage2 = 0;
        f = 1;
    }
    f = Limit(f, 1, 8);
    if (f == 1) m_nGainStage2 = 0;
    return f;
}

int CFilterSelector::AutoIEFilter() { return FinishIEFilter(IEFilterStart(false)); }

int CFilterSelector::AutoIEFilter2() { return FinishIEFilter2(IEFilterStart(true)); }

// A chosen code passes through the same fitting as an automatic one, so the code returned can
// differ from the choice, and the range, stages and gain are updated as a side effect.
int CFilterSelector::IEFilterWithGain() { return FinishIEFilter(m_nIEFilterChoice); }

int CFilterSelector::IEFilter2WithGain() { return FinishIEFilter2(m_nIEFilter2Choice); }

int CFilterSelector::AutoLowRangeFilter() const
{
    // Holds a whole number, so the casts to int below lose nothing. Rate 0.1 gives 200 and code 2,
    // rate 0.01 gives 20 and code 3.
    const double sweep = 5 - TruncLog(double(m_fScanRate) * 2000.0, 0.999);
    int f = 1;
    // clang-format off
    switch (m_nTechnique) {
    case TECH_CV: case TECH_LSV: f = int(sweep); break;
    case TECH_CC: f = L(m_fPulseWidth / 0.01); break;
    // Two thirds of the pulse width, measured against 0.0003; a pulse of 0.05 gives 111 and code
    // 2.
    case TECH_DPV: case TECH_NPV: case TECH_DNPV: f = L(2.0 * m_fPulseWidth / 3.0 / 0.0003); break;
    case TECH_SSTEP: f = L(m_fPulseWidth / 0.0003); break;
    case TECH_SWV: f = L(0.25 / m_fFrequency / 0.0003); break;
    case TECH_IT: case TECH_STEP: f = L(m_fSampleInterval / 0.0001); break;
    case TECH_BE: f = m_bAutoSens ? 1 : L(m_fSampleInterval / 0.0001); break;
    case TECH_DPA: case TECH_TPA: f = L(2.0 * PulseWidthOf1819() / 3.0 / 0.0003); break;
    case TECH_DDPA: f = L(2.0 * SmallestWidthOf20() / 3.0 / 0.0002); break;
    case TECH_SECM: case TECH_PSC: f = L(m_fProbeTime / 0.0001); break;
    case TECH_PAC: f = m_bProbeOption ? 2 : 4; break;
    case TECH_SSF: f = std::min(int(sweep), L(m_fDataInterval / 0.0001)); break;
    // Techniques not listed, TECH_TAFEL among them, keep code 1.
    default: break;
    }
    // clang-format on
    return Limit(f, 1, 4);
}

int CFilterSelector::AutoIEFilterStage2()
{
    // Techniques without a case below keep the signal filter of channel 1.
    int b = AutoSignalFilter();
    // clang-format off
    switch (m_nTechnique) {
    case TECH_CV: case TECH_LSV:
        b = (m_fScanRate < 0.0100001 && m_bAutoSens) ? 1 : SweepRule(m_fScanRate, 20000);
        break;
    case TECH_TAFEL: case TECH_IMP: case TECH_CP: case TECH_PSA: case TECH_IMPT: case TECH_CPCR:
    case TECH_IMPE: case TECH_ISTEP: case TECH_SONIC: b = 1; break;
    case TECH_ACV: case TECH_SHACV: case TECH_BE: if (m_bAutoSens) b = 1; break;
    case TECH_IT: case TECH_STEP: b = L(m_fSampleInterval / 3e-7); break;
    case TECH_SECM: case TECH_PSC: b = L(m_fProbeTime / 1e-8); break;
    case TECH_PAC: b = m_bProbeOption ? 4 : 6; break;
    case TECH_SSF: b = std::min(SweepRule(m_fScanRate, 20000), L(m_fDataInterval / 3e-7)); break;
    case TECH_SISECM:
        if (m_nSiMode1 == 0)
            b = SweepRule(m_fScanRate2, 20000);
        else if (m_nSiMode1 == 1)
            b = L(m_fDataInterval2 / 3e-7);
        break;
    default: break;
    }
    // clang-format on
    b = Limit(b, 1, 8);
    // Code 1 also clears the gain stage of the first stage, so a caller that needs the value set
    // by AutoIEFilter has to read it before this call.
    if (b == 1) {
        m_nGainStage = 0;
        return 1;
    }
    return StageOfFirstConverter(b);
}

int CFilterSelector::IEFilterStage2WithGain()
{
    ComputeGainStages();
    if (m_nSignalFilterChoice == 1) {
        m_nGainStage = 0;
        return 1;
    }
    return StageOfFirstConverter(Limit(m_nSignalFilterChoice, 1, 8));
}

// A second stage of the channel-1 converter filters only while the first stage has gain.
int CFilterSelector::StageOfFirstConverter(int b)
{
    // Renews the range and stages only. The gain stage tested next is the one left by the last
    // FinishIEFilter call.
    ComputeGainStages();
    if (m_nGainStage < 1) {
        m_nGainStage = 0;
        b = 1;
    }
    return Limit(b, 1, 8);
}

void CFilterSelector::LoadRunSettings(const SFilterRunSettings& s)
{
    // Members without a counterpart in the settings, such as the accessory and the automatic
    // sensitivity flag, keep their values.
    m_nTechnique = s.technique;
    m_nSensIndex = s.sensIndex;
    m_nSensIndex2 = s.sensIndex2;
    m_fScanRate = s.scanRate;
    m_fPulseWidth = s.pulseWidth;
    m_fSampleWidth = s.sampleWidth;
    m_fPulsePeriod = s.pulsePeriod;
    m_fFrequency = s.frequency;
    m_fSampleInterval = s.sampleInterval;
    m_fDataInterval = s.dataInterval;
    m_fRunTime = s.runTime;
    // A null pointer leaves the widths as they are. Otherwise the array must have at least six
    // entries, since index 5 is read.
    if (s.stepTimes)
        for (int i : {1, 2, 4, 5}) m_fWidth[i] = s.stepTimes[i];
}

CFilterSelector CFilterSelector::DisplayCopy(const CFilterSelector& in)
{
    // Starts from a new object, so whatever is not copied below, such as the accessory, the
    // automatic sensitivity flag and the filter choices, has its initial value. A new member that
    // the display depends on has to be added here by hand.
    CFilterSelector s;
    s.m_nTechnique = in.m_nTechnique;
    s.m_nSensIndex = in.m_nSensIndex;
    s.m_nSensIndex2 = in.m_nSensIndex2;
    s.m_nSiMode1 = in.m_nSiMode1;
    s.m_nSiMode2 = in.m_nSiMode2;
    s.m_fScanRate = in.m_fScanRate;
    s.m_fScanRate2 = in.m_fScanRate2;
    s.m_fPulseWidth = in.m_fPulseWidth;
    s.m_fPulseWidth2 = in.m_fPulseWidth2;
    s.m_fSampleWidth = in.m_fSampleWidth;
    s.m_fPulsePeriod = in.m_fPulsePeriod;
    s.m_fFrequency = in.m_fFrequency;
    s.m_fDataInterval = in.m_fDataInterval;
    s.m_fDataInterval2 = in.m_fDataInterval2;
    s.m_fSampleInterval = in.m_fSampleInterval;
    s.m_fRunTime = in.m_fRunTime;
    for (int i : {1, 2, 4, 5}) s.m_fWidth[i] = in.m_fWidth[i];
    return s;
}
