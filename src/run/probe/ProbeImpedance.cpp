// The probe's impedance at one fixed frequency, the measurement of the probe impedance scans
// and of the constant-impedance runs. The frequency's band (a table row) fixes the sampling,
// the current-range search and the filters: 2048-sample records of both channels above
// 1 kHz (command 99), 1024 interleaved pairs above 100 Hz (command 100); each record is
// transformed and Z taken from the two phasors at the signal's bin. Lower frequencies take
// quarter sums of the played sine table (ProbeImpedanceQuadrature.cpp). The scans search the
// range with quick checks or take it from the previous estimate; the constant-impedance runs
// take it from the set point alone.
#include "run/CRunEngine.h"

#include "link/InstrumentProtocol.h"
#include "run/ImpedanceBands.h"

#include <algorithm>
#include <cmath>

namespace {

// Filter words of SetFilters (potential, gain shift from the present code, signal); a
// potential filter below 0 sets none.
struct Filters {
    int p, shift, s;
};
constexpr Filters kNone{-1, 0, 0};

// One band's current-range search and record: the scan curve and the image each have their
// own table of these.
struct ProbeBand {
    float above;             // the band's lower limit (Hz), excluded
    int grid;                // the record layout of the grid band it shares (0 .. 3)
    int topFirst, topPoints; // the highest range index of the first measurement, of a position
    float capSplit;          // a position's estimate is capped at capAbove above it, capBelow below
    int capAbove, capBelow;
    int floorFirst, floorPoints;          // the lowest index an overload may go to
    float t1First[3], t1Points[3], t3[3]; // overload and too-small limits at k = 0, 1, 2 and above
    float t2[3]; // a swing above this lowers the range and ends the search (0: no such test)
    Filters quickFirst, quickPoints, recordFirst;
    int averageFirst, averagePoints; // conversions per sample (0: from the Incr Time)
};

// clang-format off
// The probe scan curve.
const ProbeBand kScanBands[] = {
    {100000.01f, 0, 5, 7, 0, 6, 6, 0, 0, {0.249f, 2.49f, 2.49f}, {0.249f, 2.49f, 2.49f}, {0.01f, 0.1f, 0.1f},
     {0, 0, 0}, kNone, kNone, kNone, 63, 63},
    {10000.01f, 1, 5, 6, 0, 6, 6, 0, 0, {0.1245f, 1.25f, 1.25f}, {0.1245f, 1.245f, 1.245f}, {0.01f, 0.1f, 0.1f},
     {0, 0, 0}, {6, -3, 0}, {6, -2, 1}, {6, -3, 0}, 63, 63},
    {1000.01f, 2, 7, 7, 5000, 6, 7, 1, 0, {0.249f, 2.49f, 4.0f}, {0.249f, 2.49f, 4.0f}, {0.025f, 0.25f, 0.5f},
     {0, 0, 0}, {6, -1, 0}, {6, -1, 0}, {6, -1, 0}, 63, 63},
    {100.01f, 3, 7, 8, 500, 7, 8, 1, 0, {0.249f, 2.49f, 4.0f}, {0.249f, 2.49f, 4.0f}, {0.025f, 0.25f, 0.5f},
     {0, 0, 0}, {6, 1, 2}, {6, 1, 3}, {6, 1, 2}, 1, 1},
};
// The SECM image.
const ProbeBand kImageBands[] = {
    {100000.01f, 0, 5, 7, 0, 6, 6, 0, 0, {0.249f, 2.49f, 2.49f}, {0.249f, 2.49f, 2.49f}, {0.01f, 0.1f, 0.1f},
     {0.12f, 1.2f, 1.2f}, kNone, kNone, kNone, 63, 63},
    {10000.01f, 1, 6, 6, 0, 6, 6, 0, 0, {0.1245f, 1.245f, 1.245f}, {0.1245f, 1.245f, 1.245f}, {0.01f, 0.1f, 0.1f},
     {0.15f, 1.5f, 1.5f}, {6, -2, 0}, {6, -2, 0}, {6, -3, 0}, 63, 63},
    {1000.01f, 2, 6, 7, 5000, 6, 7, 0, 0, {0.249f, 2.49f, 4.0f}, {0.249f, 2.49f, 4.0f}, {0.025f, 0.25f, 0.5f},
     {0.4f, 4.0f, 8.0f}, {6, -1, 1}, {6, -1, 0}, {6, -1, 0}, 63, 63},
    {100.01f, 3, 7, 8, 500, 7, 8, 0, 0, {0.249f, 2.49f, 4.0f}, {0.249f, 2.49f, 4.0f}, {0.025f, 0.25f, 0.5f},
     {0.4f, 4.0f, 8.0f}, {6, 1, 2}, {6, 1, 3}, {6, 1, 2}, 1, 0},
};
// clang-format on
constexpr int kRecordBands = int(sizeof kScanBands / sizeof kScanBands[0]);
static_assert(sizeof kImageBands == sizeof kScanBands, "one band set for both tables");

int Tier(int k) { return k <= 0 ? 0 : k == 1 ? 1 : 2; }

} // namespace

int CRunEngine::ProbeImpedanceBand(float f)
{
    for (int b = 0; b < kRecordBands; ++b)
        if (f > kScanBands[b].above) return b;
    return ProbeQuadratureBand(f);
}

int CRunEngine::SetUpProbeImpedance(float f, bool recordsOnly)
{
    int b = ProbeImpedanceBand(f);
    if (recordsOnly) b = f > 900 ? std::min(b < 0 ? 2 : b, 2) : -1;
    if (b < 0) return -1;
    m_nImpMode = 1; // the potential channel goes the way of the frequency-by-frequency mode
    m_bOffsetCompensation = m_bBiasDCCurrent ? 1 : 0;
    m_bSignalFolded = 0;
    if (b == 0) {
        m_wWord43 = 1;
        SendCommand(kCmdWord43);
    }
    SetAdcRanges(b <= 1 ? 0 : 1, b <= 1 ? 0 : 1);
    if (b >= kRecordBands) {
        SetUpProbeQuadrature(f, b);
    } else if (b <= 2) {
        const float fgen = SetSineFrequency();
        m_bSignalFolded = PrepareRecordSampling(b, fgen, f).folded && b == 0 ? 1 : 0;
        if (b == 0) SetPotentialAndSignalFilters(6, 0);
    } else {
        m_wSineExtra[2] = 0;
        m_fFrequency = PrepareTimerRecord(f); // the generator at the bin's frequency
        SetSineFrequency();
        m_fFrequency = f;
    }
    m_fGain2 = SelectImpedanceGain(m_fInitE, f);
    return b;
}

bool CRunEngine::AcquireProbeImpedance(DC* dc, int b, bool first, ProbeImpState& st,
                                       impband::Point& p)
{
    if (b >= kRecordBands) return AcquireProbeQuadrature(dc, b, first, st, p);
    const ProbeBand& band = st.image ? kImageBands[b] : kScanBands[b];
    const float f = m_fFrequency;
    const int top = first ? band.topFirst : band.topPoints;
    auto setFilters = [&](const Filters& w) {
        if (w.p >= 0) SetFilters(w.p, ClampGainShift(w.shift, m_wSensitivity), w.s);
    };
    auto setRange = [&](int k) {
        st.k = k;
        SetSensitivityAtFrequency(k, f);
        if (m_bOffsetCompensation) AdjustDCOffset();
    };
    auto volts = [&](double w) {
        return ((w - 32768) * m_fAdcRange1 / 32768 - m_fAdcOffset1) / m_fAdcGain1;
    };
    // Quick checks of three values from the present index until the signal fills the range.
    auto search = [&]() {
        const float* t1 = first ? band.t1First : band.t1Points;
        const int floor = first ? band.floorFirst : band.floorPoints;
        for (;;) {
            setRange(st.k);
            setFilters(first ? band.quickFirst : band.quickPoints);
            m_wAcqMode = kAcqWord;
            if (b <= 2) m_wAcqParam6 = 2;
            SendCommand(b <= 2 ? 99 : 100);
            const double hi = volts(ReadWord(dc));
            if (m_bStopped) return false;
            const double lo = volts(ReadWord(dc));
            if (m_bStopped) return false;
            const double mean = volts(ReadSum32(dc) / std::max<double>(1, m_dwPointCount));
            if (m_bStopped) return false;
            const int tier = Tier(st.k);
            const double T1 = t1[tier], T2 = band.t2[tier], T3 = band.t3[tier];
            if (std::fabs(mean) + hi - lo > T1) {
                if (st.k <= floor) return true;
                --st.k, ++st.tries;
                continue;
            }
            if (hi > T1 / 12 || lo < -T1 / 12) return true;
            if (T2 > 0 && hi - lo > T2) {
                if (st.k <= 0) return true;
                --st.k, ++st.tries;
                st.lowered = true;
                continue;
            }
            if (hi - lo > T3 || st.lowered || st.tries >= 6 || st.k >= top) return true;
            ++st.k, ++st.tries;
        }
    };
    if (m_bAutoSens) {
        if (first || !(st.zEst > 0)) {
            if (!search()) return false;
        } else {
            const int cap = f > band.capSplit   ? band.capAbove
                            : f < band.capSplit ? band.capBelow
                                                : 0;
            setRange(impband::IndexFromEstimate(st.zEst, m_fAmplitude, top, cap, false, st.k));
        }
    } else if (first && st.image && m_bOffsetCompensation) {
        AdjustDCOffset();
    }
    if (first) setFilters(band.recordFirst);
    int average = first ? band.averageFirst : band.averagePoints;
    // The image's pixels sum by its sample interval, its Incr Time (the record's timer
    // interval is another value).
    if (average <= 0) average = std::clamp(int(m_fIncrTime / 2 + 0.5), 1, 255);
    double ph[4] = {};
    bool over = false;
    if (!ImpedanceRecord(dc, band.grid, average, m_fGain2, 0, over, ph)) return false;
    if (impband::ZFromPhasors(ph[0], ph[1], ph[2], ph[3], m_bSignalFolded != 0, p))
        impband::FromPolar(p.zMag, p.phase, p);
    st.zEst = p.zMag;
    st.lowered = false;
    return true;
}

void CRunEngine::MeasureProbeImpedance(DC* dc)
{
    const float f = m_fFrequency;
    m_bOffsetCompensation = 1; // the offset compensation always works here
    // The range from the set point: ten times the expected current amplitude.
    const double d = 10.0 * m_fAmplitude / m_fImpedanceSetpoint;
    int k = 0;
    if (!(d > 0.1)) {
        k = 12;
        for (int n = 1; n <= 11; ++n)
            if (d > std::pow(10.0, -(n + 1)) && d <= std::pow(10.0, -n)) k = n;
    }
    m_fGain2 = SelectImpedanceGain(m_fInitE, f);
    const int b = ProbeImpedanceBand(f);
    if (b == 0) {
        m_wWord43 = 1;
        SendCommand(kCmdWord43);
        SetPotentialAndSignalFilters(6, 0);
        SetSensitivityAtFrequency(k, f);
        AdjustDCOffset();
    } else if (b == 1) {
        SetFilters(6, ClampGainShift(-2, m_wSensitivity), 1);
        SetSensitivityAtFrequency(k, f);
        AdjustDCOffset();
    } else {
        SetSensitivityAtFrequency(k, f);
        AdjustDCOffset();
        SetFilters(6, ClampGainShift(-1, m_wSensitivity), 2);
    }
    double ph[4] = {};
    bool over = false;
    const int ok = ImpedanceRecord(dc, std::min(b, 2), 63, m_fGain2, 0, over, ph, 2);
    if (b == 0) {
        m_wWord43 = 0;
        SendCommand(kCmdWord43);
    }
    if (!ok) return;
    impband::Point p;
    if (impband::ZFromPhasors(ph[0], ph[1], ph[2], ph[3], false, p))
        impband::FromPolar(p.zMag, p.phase, p);
    m_fProbeZ = p.zMag;
    m_fProbeZPhase = p.phase;
    m_fProbeZRe = p.zRe;
    m_fProbeZIm = p.zIm;
    // The DC current that follows is read without the offset cancelled for the record.
    SetAuxPotential(0);
    SetInputConfig(m_wSensitivity, m_wGainSwitch[0], m_wGainSwitch[1], m_wGainSwitch[2]);
}

void CRunEngine::GeneratorAtRest()
{
    const int32_t rest[7] = {1, 0, 5368, 0, 0, 0, 0};
    for (int i = 0; i < 7; ++i) m_wSine[i] = rest[i];
    SendCommand(kCmdWaveformWords);
}
