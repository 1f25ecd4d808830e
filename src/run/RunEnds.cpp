// The runs whose times, counts or steps leave them no reading or no end, refused before
// anything is sent: a pulse of no time (its sum would be taken over nothing, and a cycle of
// nothing but such pulses never ends), fewer than one cycle or step, a pulse voltammetry's
// period or widths of no time, a step table without a step that holds a reading, a probe
// scan's increment time of no time or a travel shorter than one increment, an image without
// an increment, a time-based run of no run time or interval, a chronopotentiometry of no
// segment, a current-controlled run or a stripping analysis of no interval, an
// impedance-potential run of no increment, a sweep-step run of no step interval, a sampling
// scheme of no point, an LVDT run of no time or interval, an FT AC voltammetry of no frequency. The
// dialogs let few of these through (a step table whose steps are all shorter than its interval); a
// macro, a data file or an instrument series' own dialog can give any. A field with a range in its
// dialog is refused with that range, the others with their run error.
//
// Where a technique's procedure plans its readings (run/ReadingPlan.h), that plan decides
// whether the run ends and takes a reading, and the table gives only the label and range of the
// field it names; the table's own rows for it decide only the techniques without a plan. A
// field whose value the run replaces (an interval of 0 run at the shortest the timer can do) is
// refused by its row in every case.
#include "run/CRunEngine.h"

#include "platform/IsOneOf.h"
#include "run/ReadingPlan.h"
#include "run/RunErrors.h"
#include "technique/TechniqueId.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>

namespace runends {
namespace {

using vnk::IsOneOf;
using Value = double (*)(const CRunEngine&);

// A field that must be positive (a time) or at least 1 (a count), with its dialog label and
// range; a row the plan of readings decides where the technique has one is marked kPlanned
// (a row without a value only names a field for the plan).
struct Field {
    std::initializer_list<int> techniques;
    Value value;
    const char* label;
    double low, high;
    bool count;
    bool planned = false;
};
constexpr bool kPlanned = true;

template <int K> double Step(const CRunEngine& e) { return e.m_fStepTime[K]; }
double Cycles(const CRunEngine& e) { return e.m_fCycles; }
double PulseWidth(const CRunEngine& e) { return e.m_fPulseWidth; }
double PulseWidth2(const CRunEngine& e) { return e.m_fPulseWidth2; }
double SampleWidth(const CRunEngine& e) { return e.m_fSampleWidth; }
double PulsePeriod(const CRunEngine& e) { return e.m_fPulsePeriod; }
// The interval the run will sample at: the step runs take the second one (the run's own
// interval is set from it once the checks are passed).
double RunInterval(const CRunEngine& e)
{
    return IsOneOf(e.m_nTechnique, {TECH_CA, TECH_CC, TECH_STEP}) ? e.m_fSampleInterval2
                                                                  : e.m_fSampleInterval;
}
double RunTime(const CRunEngine& e) { return e.m_fRunTime; }
// The impedance-potential run steps by Incr E in either direction until it passes Final E.
double IncrE(const CRunEngine& e) { return std::fabs(double(e.m_fIncrE)); }
double Frequency(const CRunEngine& e) { return e.m_fFrequency; }
double TotalPoints(const CRunEngine& e) { return e.m_fTolerance; }
// The sampling scheme's test simulates its own record instead of reading points.
double SamplingPoints(const CRunEngine& e) { return e.m_bSmplTest ? 1 : e.m_nSamplingPoints; }

// clang-format off
const Field kFields[] = {
    {{TECH_DPA, TECH_DDPA}, Step<1>, "Pulse T1 (sec)", 0.01, 32, false},
    {{TECH_DPA, TECH_DDPA}, Step<2>, "Pulse T2 (sec)", 0.01, 32, false},
    {{TECH_DDPA}, Step<4>, "Pulse T3 (sec)", 0.01, 32, false},
    {{TECH_DDPA}, Step<5>, "Pulse T4 (sec)", 0.01, 32, false},
    {{TECH_TPA}, Step<2>, "Duration (s) of Potential 3", 0.01, 32, false},
    {{TECH_IPAD}, Step<0>, "Hold Time (s) of Step 1: Start", 0.05, 1, false},
    {{TECH_IPAD}, Step<1>, "Scan Time (s) of Step 2: Forward Scan", 0.15, 1, false},
    {{TECH_IPAD}, Step<2>, "Scan Time (s) of Step 3: Reverse Scan", 0.15, 1, false},
    {{TECH_IPAD}, Step<3>, "Hold Time (s) of Step 4: Hold", 0.05, 1, false},
    {{TECH_IPAD}, Step<4>, "Oxd Time (s)", 0.05, 1, false},
    {{TECH_IPAD}, Step<5>, "Red Time (s)", 0.05, 1, false},
    {{TECH_IPAD}, Cycles, "No. of Cycles", 5, 65535, true, kPlanned},
    {{TECH_DPV, TECH_NPV}, PulseWidth, "Pulse Width (sec)", 0.001, 10, false},
    {{TECH_DPV, TECH_NPV}, SampleWidth, "Sampling Width (sec)", 0.0001, 10, false},
    {{TECH_DPV, TECH_NPV}, PulsePeriod, "Pulse Period (sec)", 0.01, 50, false},
    {{TECH_DNPV}, PulseWidth, "1st Pulse Width (sec)", 0.01, 10, false},
    {{TECH_DNPV}, PulseWidth2, "2nd Pulse Width (sec)", 0.01, 10, false},
    {{TECH_DNPV}, SampleWidth, "Sampling Width (sec)", 0.001, 0.5, false},
    {{TECH_DNPV}, PulsePeriod, "Pulse Period (sec)", 0.05, 50, false},
    {{TECH_SCV}, PulsePeriod, "Step Period (sec)", 0.001, 2500, false},
    {{TECH_SCV}, SampleWidth, "Sampling Width (sec)", 0.0001, 50, false},
    {{TECH_CA, TECH_CC}, PulseWidth, "Pulse Width (sec)", 0.0001, 1000, false},
    {{TECH_CA, TECH_CC}, RunInterval, "Sample Interval (sec)", 1e-6, 10, false},
    {{TECH_CA, TECH_CC}, Cycles, "Number of Steps", 1, 320, true, kPlanned},
    {{TECH_STEP}, RunInterval, "Smpl Intv (s)", 0.0001, 1, false},
    {{TECH_ISTEP}, RunInterval, "Smpl Intv (s)", 1e-5, 1, false},
    {{TECH_STEP, TECH_ISTEP}, Cycles, "No. of Cycles", 1, 10000, true},
    {{TECH_IMPE}, IncrE, "Incr E (V)", 0.001, 0.25, false, kPlanned},
    {{TECH_IT}, RunTime, "Run Time (sec)", 0.001, 1e7, false, kPlanned},
    {{TECH_OCPT}, RunTime, "Run Time (sec)", 0.001, 500000, false, kPlanned},
    {{TECH_IT, TECH_OCPT}, RunInterval, "Sample Interval (sec)", 1e-6, 50, false},
    {{TECH_CP}, Cycles, "Number of Segments", 1, 1000000, true, kPlanned},
    {{TECH_CP, TECH_CPCR}, RunInterval, "Data Storage Intvl (sec)", 1e-5, 32, false},
    {{TECH_PSA}, RunInterval, "Sample Interval (sec)", 0.0001, 50, false},
    {{TECH_SSF}, RunTime, "Step S.I. (s)", 0.0001, 1, false},
    {{TECH_SMPL}, SamplingPoints, "Number of Points", 16, 65536, true, kPlanned},
    {{TECH_LVDT}, nullptr, "Run Time (sec)", 5, 10000, false, kPlanned},
    {{TECH_LVDT}, nullptr, "Sample Interval (sec)", 0.01, 5, false, kPlanned},
    {{TECH_FTACV}, Frequency, "Frequency (Hz)", 0.1, 50, false, kPlanned},
    {{TECH_FTACV}, TotalPoints, "Total Data Points", 8192, 65536, true, kPlanned},
    // The labels and ranges of fields only the plans decide.
    {{TECH_DPA, TECH_TPA, TECH_DDPA}, nullptr, "Number of Cycles", 10, 100000, true, kPlanned},
    {{TECH_CV}, nullptr, "Sweep Segments", 1, 1000000, true, kPlanned},
    {{TECH_SCV}, nullptr, "Sweep Segments", 1, 1000, true, kPlanned},
    {{TECH_CV}, nullptr, "Scan Rate (V/s)", 1e-6, 10000, false, kPlanned},
    {{TECH_LSV}, nullptr, "Scan Rate (V/s)", 1e-6, 20000, false, kPlanned},
    {{TECH_TAFEL}, nullptr, "Scan Rate (V/s)", 1e-6, 0.01, false, kPlanned},
    {{TECH_SCV, TECH_DPV, TECH_NPV, TECH_DNPV, TECH_SWV, TECH_ACV, TECH_SHACV}, nullptr,
     "Incr E (V)", 0.001, 0.05, false, kPlanned},
    {{TECH_HMV}, nullptr, "Incr E (V)", 0.001, 0.02, false, kPlanned},
    {{TECH_SWV}, nullptr, "Frequency (Hz)", 1, 100000, false, kPlanned},
    {{TECH_ACV}, nullptr, "Frequency (Hz)", 0.1, 10000, false, kPlanned},
    {{TECH_SHACV}, nullptr, "Frequency (Hz)", 0.1, 5000, false, kPlanned},
    {{TECH_HMV}, nullptr, "Number of cycles", 1, 10, true, kPlanned},
    {{TECH_HMV}, nullptr, "Modul Frequency (Hz)", 1, 5, true, kPlanned},
    {{TECH_ECN}, nullptr, "Sample Interval (sec)", 0.1, 10, false, kPlanned},
    {{TECH_ECN}, nullptr, "Run Time (sec)", 10, 100000, false, kPlanned},
    {{TECH_CPCR}, nullptr, "Current Scan Rate (A/s)", 1e-12, 0.1, false, kPlanned},
    {{TECH_IMPT}, nullptr, "Frequency (Hz)", 0.0001, 1000000, false, kPlanned},
    {{TECH_IMPE}, nullptr, "Frequency (Hz)", 0.0001, 100000, false, kPlanned},
    {{TECH_SECM, TECH_PSC}, nullptr, "Incr. Time (s)", 0.002, 60, false, kPlanned},
    {{TECH_PAC}, nullptr, "Incr Time (s)", 0.001, 0.2, false, kPlanned},
};
// clang-format on

std::string RangeText(const Field& f)
{
    // The bounds as the dialogs give them: a count in whole digits, a number in six figures.
    char text[160];
    if (f.count)
        std::snprintf(text, sizeof text, "%s\n\nPlease enter an integer between %.0f and %.0f.",
                      f.label, f.low, f.high);
    else
        std::snprintf(text, sizeof text, "%s\n\nPlease enter a number between %.6g and %.6g.",
                      f.label, f.low, f.high);
    return text;
}

// The row of technique t that names the field a plan refuses on.
const Field* Named(int t, const char* label)
{
    if (!label) return nullptr;
    for (const Field& f : kFields)
        if (IsOneOf(t, f.techniques) && std::string(f.label) == label) return &f;
    return nullptr;
}

} // namespace
} // namespace runends

int CRunEngine::CheckRunEnds()
{
    using vnk::IsOneOf;
    const int t = m_nTechnique;
    m_strRunRefusal.clear();
    const readingplan::Plan plan = readingplan::Of(*this);
    if (plan.known && !(plan.ends && plan.readings >= 1)) {
        if (plan.error) return plan.error;
        const runends::Field* named = runends::Named(t, plan.field);
        if (!named) return RUNERR_TOO_FEW_POINTS;
        m_strRunRefusal = runends::RangeText(*named);
        return RUNERR_PARAMETER_RANGE;
    }
    for (const runends::Field& f : runends::kFields) {
        if (!IsOneOf(t, f.techniques)) continue;
        if (f.planned && (plan.known || !f.value)) continue;
        const double v = f.value(*this);
        if (f.count ? v >= 1 : v > 0) continue;
        m_strRunRefusal = runends::RangeText(f);
        return RUNERR_PARAMETER_RANGE;
    }
    return 0;
}

void CRunEngine::ShowRunRefusal(int code) const
{
    if (code == RUNERR_PARAMETER_RANGE && !m_strRunRefusal.empty())
        ShowRunErrorText(m_strRunRefusal);
    else ShowRunError(code);
}
