// The probe's impedance below 100 Hz: the instrument plays the downloaded sine table one
// point per sample (4096 samples a period) and returns the quarter-period sums of both
// channels (command 54), from which the in-phase and quadrature parts of the current and the
// potential follow. The range is searched with such readings or taken from the previous
// estimate; a reading that reaches the converter's end is taken again a range lower, and
// that lower range stays the ceiling for the rest of the run.
#include "run/CRunEngine.h"

#include "link/InstrumentProtocol.h"
#include "run/ImpedanceBands.h"

#include <algorithm>

namespace {

constexpr int kBandE = 4, kBandF = 5;

// A decade of the quadrature frequencies: its lower limit (Hz, excluded), the highest range
// index of the first measurement, the filter pair, and the cap of a pixel's estimate
// (capAbove above capSplit, capBelow below, none exactly on it).
struct QuadRow {
    float above;
    int topFirst, filter;
    float capSplit;
    int capAbove, capBelow;
};

// clang-format off
const QuadRow kRows[] = {
    {10.01f, 8, 3, 50, 8, 9},           // 10 .. 100 Hz
    {1.001f, 9, 4, 5, 9, 10},           // the decades at or below 10 Hz
    {0.1001f, 10, 5, 0.5f, 10, 11},
    {0.01001f, 11, 6, 0.05f, 11, 12},
    {0.001001f, 12, 7, 0, 12, 12},
    {0.0001001f, 12, 8, 0, 12, 12},
    {0.00001001f, 12, 8, 0, 12, 12},
};
// clang-format on
constexpr int kRowCount = int(sizeof kRows / sizeof kRows[0]);

const QuadRow& RowOf(float f)
{
    for (const QuadRow& r : kRows)
        if (f > r.above) return r;
    return kRows[kRowCount - 1];
}

// The decade of |Z| plus this gives the range index.
double EstimateOffset(int b) { return b == kBandE ? 1.9 : 2.7; }

} // namespace

int CRunEngine::ProbeQuadratureBand(float f)
{
    if (!(f > kRows[kRowCount - 1].above)) return -1;
    return f > kRows[0].above ? kBandE : kBandF;
}

void CRunEngine::SetProbeQuadratureTiming(float f, int b)
{
    const float interval = 1.0f / (4096.0f * f);
    SetSampleTimer(interval);
    SetAverageCount((b == kBandE ? 0.7f : 0.95f) * interval);
    m_dwPointCount = 4096;
    m_wAcqParam3 = 1024; // samples per quarter period
    m_wAcqParam1 = 0;    // no settling periods before the sums
    const int cycles = std::max(1, b == kBandE ? int(f) : int(m_afImpBandCycles[5]));
    m_wAcqParam6 = cycles;
    m_fCycles = float(cycles);
}

void CRunEngine::SetUpProbeQuadrature(float f, int b)
{
    m_wSineExtra[2] = 0; // record mode 0
    SetPotentialAndSignalFilters(RowOf(f).filter, RowOf(f).filter);
    if (m_bMode38) SendCommand(kCmdAuxModeOn);
    SetProbeQuadratureTiming(f, b);
}

bool CRunEngine::AcquireProbeQuadrature(DC* dc, int b, bool first, ProbeImpState& st,
                                        impband::Point& p)
{
    const float f = m_fFrequency;
    const QuadRow& row = RowOf(f);
    if (b == kBandF && !first) {
        SetProbeQuadratureTiming(f, b);
        st.tries = 0;
        st.lowered = false;
    }
    const int top = first ? row.topFirst : b == kBandE ? 9 : 10;
    const int estimateCap = first              ? 0
                            : f > row.capSplit ? row.capAbove
                            : f < row.capSplit ? row.capBelow
                                               : 0;
    auto setRange = [&](int k) {
        st.k = k;
        SetSensitivityAtFrequency(k, f);
        if (m_bOffsetCompensation) AdjustDCOffset();
    };
    auto fromEstimate = [&]() {
        int k = impband::IndexFromEstimate(st.zEst, m_fAmplitude, top, st.cap, first && st.lowered,
                                           st.k, EstimateOffset(b));
        if (estimateCap > 0) k = std::min(k, estimateCap);
        st.k = k;
        SetSensitivityAtFrequency(k, f);
    };
    // One reading: false when the run was stopped or the link lost; |Z| of the reading into p.
    auto reading = [&]() {
        ReadQuadrature(dc, kCmdQuadrature, m_fCycles);
        if (m_bStopped || !m_bLinkOk) return false;
        const double scale = m_fCurrentScale, g = m_fGain2;
        if (!impband::ZFromPhasors(-double(m_fQuad1I) * scale, -double(m_fQuad1Q) * scale,
                                   m_fQuad2I / g, m_fQuad2Q / g, false, p))
            p = impband::Point{};
        st.zEst = p.zMag;
        return true;
    };
    // Readings from the present range until the swing of the current fills it.
    auto search = [&]() {
        for (;;) {
            setRange(st.k);
            if (!reading()) return false;
            const int k = st.k;
            const double t1 = k <= 0 ? 0.249 : k == 1 ? 2.49 : 4.995;
            const double t2 = k <= 0 ? 0.4 : 1.6, t3 = k <= 0 ? 0.025 : 0.1,
                         t4 = k <= 0 ? 0.032 : 0.125;
            const double span = double(m_fDc1) - m_fDc2;
            if (m_fDc1 > t1 || m_fDc2 < -t1) {
                if (k <= 0) return true;
                --st.k, ++st.tries;
                continue;
            }
            if (span > t2) {
                if (k <= 0) return true;
                --st.k, ++st.tries;
                st.lowered = true;
                continue;
            }
            if (st.lowered || st.tries > 5) return true;
            if (span > 0.8 * t4 && span < t4) {
                ++st.k, ++st.tries;
                return true;
            }
            if (span > t3 || k >= top) return true;
            ++st.k, ++st.tries;
        }
    };
    if (m_bAutoSens) {
        if (first || !(st.zEst > 0))
            if (!search()) return false;
        fromEstimate();
    } else if (first && m_bOffsetCompensation) {
        AdjustDCOffset();
    }
    // The image takes its band-F pixels again from a little below the converter's end.
    const double limit = st.image && b == kBandF && !first ? 9.5 : 9.95;
    for (;;) {
        if (b == kBandE) SetPotentialAndSignalFilters(3, 3);
        if (m_bOffsetCompensation) {
            AdjustDCOffset();
            if (first && m_bOffsetOverflow) {
                st.k = std::max(st.k - 1, 0);
                SetSensitivityAtFrequency(st.k, f);
                st.lowered = true;
                AdjustDCOffset();
            }
        }
        if (!reading()) return false;
        if (st.k < 1 || !(m_fDc1 > limit || m_fDc2 < -limit)) break;
        // The converter's end was reached: a range lower, and never above it again.
        st.zEst /= 10;
        st.cap = st.k - 1;
        fromEstimate();
    }
    impband::FromPolar(p.zMag, p.phase, p);
    st.lowered = false;
    return true;
}
