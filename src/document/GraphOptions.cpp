/*
 * Decides which graph options dialog a technique's data gets, what its lists offer and how the
 * edited choices are tidied. DoModal picks a variant with ChooseGraphOptionsVariant, lets the
 * installed editor change a copy of the options, and runs TidyGraphOptions on that copy before
 * storing it. The list builders work from the same options, and a choice is a position in the list
 * they return. GraphListPosition and GraphListStored convert between that position and the stored
 * number, so reordering list entries changes what a stored choice means.
 */
#include "document/GraphOptions.h"

#include "document/TechniqueId.h"

#include <algorithm>
#include <cmath>
#include <utility>

// While this is empty, DoModal returns 0 and changes nothing. An editor returns 1 to have its
// changes kept.
std::function<int(CGraphOptions&, const CGraphOptions::Variant&)> CGraphOptions::s_editor;

namespace {

using List = std::vector<std::string>;

bool In(int t, std::initializer_list<int> set)
{
    return std::find(set.begin(), set.end(), t) != set.end();
}

const List kCurrents{"Current 1", "Current 2", "Current 1 & 2"};
const List kPotentialBase{"Potential - time", "dE/dt - time", "dt/dE - potential"};
// The first three entries match kPotentialBase, so positions 0 to 2 mean the same in both. Entries
// joined to this list start at position 5, which the capacity remapping relies on.
const List kCapacity{"Potential - time", "dE/dt - time", "dt/dE - potential",
                     "Potential - capacity", "Potential - capacity_zero"};

// The first list is taken by value, so joining to a shared constant extends a copy.
List Join(List a, const List& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

List Impedance14()
{
    return {"Nyquist:   Z''  -  Z'",
            "Bode: log Z & Phase  -  log freq",
            "log Z  -  log freq",
            "phase  -  log freq",
            "Interactive 3D Plot - log freq",
            "log Z'' & Z'  -  log freq",
            "log Y  -  log freq",
            "Admittance:   Y''  -  Y'",
            "Warburg:   Z'' & Z'  -  1 / sqrt (w)",
            "Z'  -  w Z''",
            "Z'  -  Z'' / w",
            "cot (phase)  -  sqrt (w)",
            "1 / wZ''  -  1 / wZ'",
            "Y'' / w  -  Y' / w"};
}

// The impedance quantities against one variable, "log Z  -  t" ...
List ImpedanceAgainst(const std::string& var, bool withY)
{
    List l{"log Z", "phase", "Z", "Z'", "Z''", "Z'' & Z'", "log (Z'' & Z')"};
    // Seven entries without the Y group, 17 with it; the two Mott-Schottky entries of TECH_IMPE
    // therefore land at positions 17 and 18.
    if (withY)
        l = Join(l,
                 {"log Y", "Y", "Y'", "Y''", "Y'' & Y'", "log (Y'' & Y')", "Rs", "Cs", "Rp", "Cp"});
    for (std::string& s : l) s += "  -  " + var;
    return l;
}

List List175(const CGraphOptions& o)
{
    const bool aux = o.m_bAuxRecording, qcm = o.m_bQcmData, y2 = o.m_bHasY2,
               second = o.m_bSecondCurve;
    // clang-format off
    switch (o.m_nTechnique) {
    // Auxiliary data take precedence over QCM data, and both over a second curve. The DataSelect
    // test in ChooseGraphOptionsVariant excludes the same two flags, so the list and its kind must
    // be changed together.
    case TECH_CA: {
        const List base{"Current - time", "Current - 1/sqrt(time)"};
        if (aux) return Join(base, {"Voltage - time", "Current & Voltage - time"});
        if (qcm) {
            List l = Join(base, {"Freq - time", "Mass - time", "Current & Freq - Time",
                                 "Current & Mass - Time"});
            return y2 ? Join(l, {"Res - time", "Freq & Res - time"}) : l;
        }
        if (second) return kCurrents;
        return base;
    }
    case TECH_CC:
        return {"Charge - time", "Charge - sqrt(time)"};
    // No flag is tested here because the variant sends these techniques to dialog 175 only when
    // there is a second curve.
    case TECH_DPV: case TECH_NPV: case TECH_TPA: case TECH_DNPV: case TECH_PAC: case TECH_STEP:
        return kCurrents;
    case TECH_SWV:
        if (second) return kCurrents;
        return {"Difference", "Summation", "Forward", "Reverse", "Forward & Reverse",
                "For, Rev & Diff", "For, Rev & Sum"};
    case TECH_IT:
        if (aux) return {"Current - time", "Voltage - time", "Current & Voltage - time"};
        if (qcm) {
            List l{"Current - time", "Charge - time", "Freq - time", "Mass - time",
                   "Current & Freq - time", "Charge & Freq - time", "Current & Mass - time",
                   "Charge & Mass - time"};
            return y2 ? Join(l, {"Res - time", "Freq & Res - time"}) : l;
        }
        if (second) return kCurrents;
        return {"Current - time", "Charge - time"};
    case TECH_BE:
        return {"Charge - time", "Current - time", "log(current) - time"};
    case TECH_IMP:
        return Impedance14();
    case TECH_CP:
        // Unlike the other cases, the second curve is tested before the auxiliary data. Either one
        // adds two entries at positions 5 and 6, which are stored as 9 and 10.
        if (second) return Join(kCapacity, {"Current - time", "Potential & Currnt - time"});
        if (aux) return Join(kCapacity, {"Voltage - time", "Potential & Voltage - time"});
        if (o.m_bCurrentRecorded) return Join(kCapacity, {"Current - time"});
        if (qcm) {
            List l = Join(kCapacity, {"Freq - time", "Mass - time", "Potential & Freq - time",
                                      "Potential & Mass - time"});
            return y2 ? Join(l, {"Res - time", "Freq & Res - time"}) : l;
        }
        return kCapacity;
    case TECH_PSA:
        return kPotentialBase;
    case TECH_IMPT:
        return ImpedanceAgainst("t", true);
    case TECH_DPA:
        if (second) return kCurrents;
        return {"Difference", "Forward", "Reverse", "Forward & Reverse"};
    case TECH_DDPA:
        return {"Difference 1", "Difference 2", "Difference 1 & 2", "Forward 1", "Reverse 1",
                "Forward and Reverse 1", "Forward 2", "Reverse 2", "Forward and Reverse 2",
                "Forward and Reverse 1 & 2"};
    case TECH_CPCR:
        return Join(kPotentialBase, {"Potential - Current", "Power - Current"});
    case TECH_PSC:
        // Modes 3 and 4 come before the second curve and have their own lists, which is why
        // resetAbove2 leaves them out: position 5 is a valid choice in the seven entries of mode
        // 3.
        if (o.m_nProbeMode == 3) return ImpedanceAgainst("dist", false);
        if (o.m_nProbeMode == 4) return {"Height - dist", "Current  -  dist"};
        if (second) return kCurrents;
        return {};
    case TECH_OCPT:
        if (qcm) {
            List l = Join(kPotentialBase, {"Freq - time", "Mass - time",
                                           "Potential & Freq - time", "Potential & Mass - time"});
            return y2 ? Join(l, {"Res - time", "Freq & Res - time"}) : l;
        }
        return kPotentialBase;
    case TECH_SSF: {
        if (second) return kCurrents;
        List l;
        // Odd segments are sweeps and even ones steps. Segment s sits at position s - 1, so the
        // three "All" entries follow at 12, 13 and 14.
        for (int s = 1; s <= 12; ++s)
            l.push_back("Segment " + std::to_string(s) + (s < 10 ? ":  " : ": ") +
                        (s % 2 ? "Sweep" : "Step"));
        return Join(l, {"All Sweep Segments", "All Step Segments", "All Segments"});
    }
    case TECH_IMPE: {
        List l = ImpedanceAgainst("E", true);
        return Join(l, {"1/(Cs*Cs)  -  E     Mott-Schottky", "1/(Cp*Cp)  -  E     Mott-Schottky"});
    }
    case TECH_QCM:
        if (y2) return {"Freq  -  time", "Mass  -  time", "Res - time", "Freq & Res - time"};
        return {"Freq  -  time", "Mass  -  time"};
    case TECH_SSTEP:
        return {"Current 1", "Current 2", "Current 3", "All Current"};
    case TECH_ISTEP:
        return Join(kPotentialBase, {"Potential - Time"});
    case TECH_ECN:
        if (o.m_nNoiseMode == 0) return {"Current - time", "Current Spectrum"};
        if (o.m_nNoiseMode == 1) return {"Potential - time", "Potential Spectrum"};
        if (o.m_nNoiseMode == 2)
            return {"Current - time", "Potential - time", "Current & Voltage - time",
                    "Current Spectrum", "Potential Spectrum", "Impedance Spectrum"};
        return {};
    case TECH_SISECM:
        return {"First Run", "Second Run"};
    case TECH_LVDT:
        return {"Distance", "Voltage"};
    case TECH_FTACV: {
        List l{"Original", "ACV", "DCV"};
        const char* const nth[] = {"1st", "2nd", "3rd", "4th", "5th", "6th"};
        // Harmonic n takes positions 2n + 1 and 2n + 2: the 1st is at 3 and 4, the 6th at 13 and
        // 14, and the spectrum ends the list at 15.
        for (const char* n : nth) {
            l.push_back(std::string(n) + " Harmonic");
            l.push_back(std::string(n) + " Harmonic ACV");
        }
        l.push_back("Spectrum");
        return l;
    }
    case TECH_ZCCC:
        return {"Current", "Distance"};
    case TECH_ICHRG:
        if (o.m_nExtraPoints < 2) return kCapacity;
        return Join(kCapacity, {"Current - time"});
    default:
        return {};
    }
    // clang-format on
}

List List177(const CGraphOptions& o, bool sweepOnly)
{
    if (sweepOnly) return {"Current - E", "Linear Pol Res", "Solar Plot", "Power - E"};
    List l;
    // The groups add up instead of excluding each other. With both auxiliary and QCM data the QCM
    // entries begin at position 3, after the auxiliary ones; with QCM data alone they begin at 0.
    if (!o.m_bAuxRecording && !o.m_bQcmData) l = kCurrents;
    if (o.m_bAuxRecording) l = Join(l, {"Current - E", "Voltage - E", "Current & Voltage - E"});
    if (o.m_bQcmData) {
        l = Join(l, {"Current - E", "Charge - E", "Freq - E", "Mass - E", "Current & Freq - E",
                     "Charge & Freq - E", "Current & Mass - E", "Charge & Mass - E"});
        if (o.m_bHasY2) l = Join(l, {"Res - E", "Freq & Res - E"});
    }
    return l;
}

List List174(const CGraphOptions& o)
{
    List l{"Absolute Current", "Phase Selective", "Phase -  E"};
    // TECH_SHACV stops at three entries; TECH_ACV has five, or eight with QCM data.
    if (o.m_nTechnique == TECH_SHACV) return l;
    l = Join(l, {"Capacitance", "Resistance"});
    if (o.m_bQcmData) l = Join(l, {"QCM Freq", "QCM Resistance", "Abs i and QCM F"});
    return l;
}

} // namespace

// Tests run from special techniques to the general case, so the last branch gets what no earlier
// one claimed. The lists, the position mapping and the tidying all depend on the result, so one
// variant has to serve a whole edit.
CGraphOptions::Variant ChooseGraphOptionsVariant(const CGraphOptions& o)
{
    CGraphOptions::Variant v;
    const int t = o.m_nTechnique;
    const bool extra = o.m_bSecondCurve || o.m_bAuxRecording || o.m_bQcmData;
    if (t == TECH_CV || t == TECH_SCV) {
        v.dialog = extra ? 177 : 176;
        v.list = extra ? EGraphList::DataSelect : EGraphList::None;
    } else if (t == TECH_LSV) {
        v.dialog = 177;
        v.list = EGraphList::DataSelect;
        v.sweepOnly = !extra;
    } else if (t == TECH_TAFEL) {
        v.dialog = 179;
        v.list = EGraphList::PlotType;
    } else if (In(t, {TECH_DPV, TECH_NPV, TECH_TPA, TECH_DNPV, TECH_PAC, TECH_STEP})) {
        v.dialog = o.m_bSecondCurve ? 175 : 178;
        v.list = o.m_bSecondCurve ? EGraphList::DataSelect : EGraphList::None;
    } else if (t == TECH_ACV || t == TECH_SHACV) {
        v.dialog = 174;
        v.list = EGraphList::PlotType;
    } else if (t == TECH_SECM) {
        v.dialog = 326;
        v.list = EGraphList::PlotType;
    } else if (t < 0 || t > 43 || In(t, {TECH_HMV, TECH_SPC, TECH_SWG, TECH_SONIC, TECH_SMPL})) {
        v.dialog = 178;
    } else {
        v.dialog = 175;
        // These three techniques keep PlotType even with a second curve, because their lists in
        // List175 offer kinds of plot and not the choice of current.
        const bool bySelect = o.m_bSecondCurve && !o.m_bAuxRecording && !o.m_bQcmData &&
                              !In(t, {TECH_CP, TECH_DDPA, TECH_ICHRG});
        v.list = bySelect ? EGraphList::DataSelect : EGraphList::PlotType;
        v.remapCapacity =
            (t == TECH_CP || t == TECH_ICHRG) && (o.m_bAuxRecording || o.m_bSecondCurve);
        // Marks the short lists, where a number stored under a longer list may not fit. TECH_SSF
        // qualifies only with a second curve; otherwise its 15 entries make larger numbers valid.
        v.resetAbove2 =
            t == TECH_SISECM || (t == TECH_SSF && o.m_bSecondCurve) ||
            (t == TECH_PSC && o.m_bSecondCurve && o.m_nProbeMode != 3 && o.m_nProbeMode != 4);
    }
    return v;
}

std::vector<std::string> GraphDataList(const CGraphOptions& o, const CGraphOptions::Variant& v)
{
    switch (v.dialog) {
    case 174: return List174(o);
    case 175: return List175(o);
    case 177: return List177(o, v.sweepOnly);
    case 179: return {"Log i - E", "E - log i", "i - E"};
    case 326: return GraphImagePlotList();
    default: return {};
    }
}

std::vector<std::string> GraphData2List(const CGraphOptions& o)
{
    if (o.m_nTechnique == TECH_SSF && o.m_bAuxRecording) return {"Current", "voltage"};
    return {};
}

std::vector<std::string> GraphImageDataList(const CGraphOptions& o)
{
    // Modes 0 to 2 offer currents and mode 3 five impedance quantities; other modes give an empty
    // list.
    if (o.m_nProbeMode >= 0 && o.m_nProbeMode <= 2)
        return o.m_bSecondCurve ? kCurrents : List{"Current 1"};
    if (o.m_nProbeMode == 3) return {"log Z", "phase", "Z", "Z'", "Z\""};
    return {};
}

const std::vector<std::string>& GraphImagePlotList()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const List l{"Color Scale Plot",
                        "Interactive 3D Graphics",
                        "3D Surface Plot - Front View",
                        "3D Surface Plot - Rear View",
                        "3D Surface Plot - Left View",
                        "3D Surface Plot - Right View",
                        "3D Surface Plot - Top View",
                        "3D Surface Plot - Bottom View"};
    return l;
}

const std::vector<std::string>& Graph3dAxesList()
{
    static const List l{"Outer", "Closest", "Furthest", "Static", "All", "None"};
    return l;
}

int GraphListPosition(const CGraphOptions::Variant& v, int stored)
{
    // With remapping, stored 9 shows as position 5 and 10 as 6, while 0 to 4 pass unchanged.
    if (v.remapCapacity && stored > 4) return stored - 4;
    if (v.resetAbove2 && stored > 2) return 0;
    return stored;
}

int GraphListStored(const CGraphOptions::Variant& v, int position)
{
    // The inverse for the two added entries: position 5 is stored as 9 and 6 as 10.
    if (v.remapCapacity && (position == 5 || position == 6)) return position + 4;
    return position;
}

void TidyGraphOptions(CGraphOptions& o, const CGraphOptions::Variant& v)
{
    if (v.dialog == 176 || v.dialog == 177 || v.dialog == 179) {
        // The whole segments of the data, truncated toward zero (a NaN counts as none).
        const float f = o.m_fSegments;
        // The NaN and upper limit tests come before the conversion because converting a float that
        // does not fit an int is undefined. A value of 3.9 gives 3.
        const int whole = !(f == f) ? 0 : f >= 2147483647.0f ? 2147483647 : int(std::trunc(f));
        o.m_nFirstSegment = std::min(o.m_nFirstSegment, whole);
        o.m_nLastSegment = std::min(o.m_nLastSegment, whole);
        // Swapping after the limit keeps the range in order: with 3 whole segments, first 5 and
        // last 2 become 3 and 2, then 2 and 3.
        if (o.m_nFirstSegment > o.m_nLastSegment) std::swap(o.m_nFirstSegment, o.m_nLastSegment);
        if (v.sweepOnly) o.m_nFirstSegment = o.m_nLastSegment = 1;
    }
    // Written as a negated comparison so that a NaN area also becomes 1, along with zero and
    // negative values.
    if (!(o.m_fElectrodeArea > 0)) o.m_fElectrodeArea = 1.0f;
    if (o.m_fPlotXMin > o.m_fPlotXMax) std::swap(o.m_fPlotXMin, o.m_fPlotXMax);
    if (o.m_fPlotYMin > o.m_fPlotYMax) std::swap(o.m_fPlotYMin, o.m_fPlotYMax);
    // In this variant the list selects data, so the plot type goes back to 0.
    if (v.dialog == 175 && v.list == EGraphList::DataSelect) o.m_nPlotType = 0;
}

int CGraphOptions::DoModal()
{
    // Chosen once, before editing, so the tidying follows the dialog that was shown even if the
    // editor changes a flag.
    const Variant v = ChooseGraphOptionsVariant(*this);
    CGraphOptions work = *this;
    if (v.sweepOnly) work.m_nFirstSegment = work.m_nLastSegment = 1;
    // Leaving here discards the copy, so a cancelled edit keeps the previous options, including
    // the segment numbers set to 1 just above.
    if (!s_editor || s_editor(work, v) != 1) return 0;
    TidyGraphOptions(work, v);
    *this = work;
    return 1;
}
