/*
 * Words measured peak values as lines of text. CurrentPeakReport copies the report switches out of
 * the settings, and PeakTableLines combines them with the technique, plot mode and values to
 * choose labels, units and area scaling. Pass headers are built separately, and PassFoundPeak
 * tells a caller whether there is a peak to put one over. A height of zero means no peak
 * throughout.
 */
#include "view/PeakResults.h"

#include "settings/SettingsGlobals.h"
#include "technique/TechniqueTraits.h"
#include "view/CDataProc.h"
#include "view/NumberText.h"

#include <algorithm>
#include <cstdio>

namespace {

// Keeps three mantissa decimals, zeros included: 1.5e-6 gives 1.500e-6.
std::string Exp3(float v)
{
    char buf[64];
    FormatExponentText(v, 3, 5, buf, sizeof buf);
    return buf;
}

std::string Fixed(const char* format, float v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, format, double(v));
    return buf;
}
} // namespace

PeakReport CurrentPeakReport()
{
    PeakReport r;
    r.potential = g_bPeakRetentionTime != 0;
    r.halfPeak = g_bPeakHalfWidth != 0;
    r.current = g_bPeakCurrent != 0;
    r.area = g_bPeakArea != 0;
    return r;
}

bool IsCurrentPeakData(int t, float incrE) { return IsTimeTrace(t, incrE); }

std::vector<std::string> PeakTableLines(const PeakTextInput& in, const PeakReport& r,
                                        const PeakValues& v, bool& gap)
{
    std::vector<std::string> out;
    gap = false;
    if (v.height == 0) return out;
    const int t = in.technique, m = in.plotMode;
    // A wave has no half-peak or area line, so those two options are ignored for it.
    if (in.shape == 2) {
        if (r.potential) out.push_back(Fixed("Ew = %.3fV", v.x));
        if (r.current) out.push_back("iw = " + Exp3(v.height) + "A");
        gap = r.potential || r.current;
        return out;
    }
    const bool timeTrace = IsCurrentPeakData(t, in.incrE);
    if (r.potential) out.push_back(Fixed(timeTrace ? "tp = %.2fs" : "Ep = %.3fV", v.x));
    if (r.halfPeak && !timeTrace) out.push_back(Fixed("Eh = %.3fV", v.halfX));
    if (r.halfPeak && in.shape == 0)
        out.push_back(Fixed(timeTrace ? "Hpw = %.3fs" : "Hpw = %.3fV", v.halfWidth));
    if (r.current) {
        const std::string h = Exp3(v.height);
        if (t == TECH_PSA) out.push_back("ip = " + h + "s/V");
        else if (t != TECH_ACV || m <= 1) out.push_back("ip = " + h + "A");
        else if (m == 2) out.push_back("Delta Phase=" + h + " Degree  ");
        else if (m == 3) out.push_back("Delta Cap=" + h + "F  ");
        else if (m == 4) out.push_back("Delta R=" + h + " Ohm  ");
    }
    // AC modes 2 to 4 give phase, capacitance or resistance, for which an area in VA has no
    // meaning.
    if (r.area && !(t == TECH_ACV && m > 1)) {
        float area = v.area;
        const char* unit = "VA";
        if (t == TECH_CV || t == TECH_LSV) {
            // The area is current times volts; dividing by volts per second leaves coulombs, so
            // 2e-6 VA at 0.1 V/s is 2e-5 C.
            if (in.scanRate != 0) area = float(double(area) / in.scanRate);
            unit = "C";
        } else if (IsAmperometricTechnique(t)) {
            unit = "C";
        } else if (t == TECH_TPA && in.incrE == 0) {
            if (in.scanRate != 0) area = float(double(area) / in.scanRate);
            unit = "C";
        } else if (t == TECH_PSA) {
            // The height is in s/V here, so its integral over volts is in seconds.
            unit = "s";
        }
        out.push_back((in.shape == 0 ? "Ap = " : "Ah = ") + Exp3(area) + unit);
    }
    gap = r.potential || r.current || r.area;
    return out;
}

bool PassFoundPeak(const CDataProc& searched)
{
    // The count is capped so the scan stays within the table's row of heights.
    return PassFoundPeak(searched.m_afPeakTable[1],
                         std::min<int>(searched.m_nPeaks, CDataProc::kMaxPeaks));
}

bool PassFoundPeak(const float* heights, int peaks)
{
    for (int r = 0; r < peaks; ++r)
        if (heights[r] != 0) return true;
    return false;
}

std::string PeakPassHeader(int t, int m, int segment, int part)
{
    if (t == TECH_CV || t == TECH_SCV) return "Segment " + std::to_string(segment) + ":";
    if (t != TECH_SWV) return {};
    static const char* const single[] = {"Difference:", "Sum:", "Forward:", "Reverse:"};
    if (m >= 0 && m <= 3) return single[m];
    if (m == 4) return part == 0 ? "Forward:" : "Reverse:";
    if (m == 5 || m == 6) {
        // Part 0 is the combined curve: mode 6 gives Sum, Forward and Reverse for parts 0, 1 and
        // 2.
        if (part == 0) return m == 5 ? "Difference:" : "Sum:";
        return part == 1 ? "Forward:" : "Reverse:";
    }
    return {};
}
