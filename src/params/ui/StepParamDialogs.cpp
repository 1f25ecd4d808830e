// Parameter dialogs of the potential-step and time-based techniques: chronoamperometry,
// chronocoulometry, bulk electrolysis, multi-potential steps, amperometric i-t,
// electrochemical noise and open circuit potential - time. Rows are in exchange order.
#include "params/ui/ParamDialogRegistry.h"

#include "params/SensitivityScale.h"

#include <cmath>
#include <cstdio>

namespace paramdlg {

using namespace paramrows;

namespace {

// Shared by dialogs 632 and 634, which show the same technique without and with the
// second-electrode rows.
const char* const kCaCaption = "Chronoamperometry Parameters";
const char* const kItCaption = "Amperometric i-t Curve Parameters";

// The floor is fixed at 1e-6 s and only the ceiling varies: 10 s for the step techniques, 50 s for
// i-t and open circuit potential. Dialogs that need a higher floor, such as bulk electrolysis at
// 0.01 s, write out their own row on control 138 and the same field.
R SampleInterval(const char* label, double hi)
{
    return R::Float(138, label, &P::m_fSampleInterval, 1e-6, hi).Unit("s");
}
// Both limits come from the caller because the techniques differ widely: 0.001 to 1e7 s for i-t,
// 10 to 100000 s for noise. Bulk electrolysis edits the same field through control 1681 instead.
R RunTime(double lo, double hi)
{
    return R::Float(158, "Run &Time (sec)", &P::m_fRunTime, lo, hi).Unit("s");
}
// The step count is kept in the segments field, so this row and any segment row on that field edit
// one value.
R NumberOfSteps() { return R::Int(128, "&Number of Steps", Trunc(&P::m_fSegments), 1, 320); }

// Returns a new list on each call, so dialogs 632 and 634 start from equal rows. Inserting or
// moving a row here changes the exchange order of both.
std::vector<R> CaRows()
{
    return {
        AuxRecording("Auxiliary Signal Recording When Sample Interval >= 0.005 s"),
        NumberOfSteps(),
        HighE(),
        InitE(),
        LowE(),
        R::Float(152, "Pulse &Width (sec)", &P::m_fPulseWidth, 0.0001, 1000).Unit("s"),
        QuietTime(),
        SampleInterval("Sample Inter&val (sec)", 10),
        R::List(436, "Initial Step &Polarity", Trunc(&P::m_fInitPolarity),
                {"Negative", "Positive"}),
        Sensitivity(),
    };
}

// The chronocoulometry list: the current decades, then the charge decades of the scale.
std::vector<std::string> ChargeSensitivityList()
{
    // Works on a copy, so the shared current list that the other dialogs use stays without the
    // charge entries. Appending keeps the position of each current decade unchanged.
    std::vector<std::string> list = kSensitivityList;
    for (int32_t i = sensitivity::kFirstCcIndex; i <= sensitivity::kLastCcIndex; ++i) {
        char text[16];
        // Turns a step value into its decade: 1e-6 gives a logarithm near -6 and the label "1.e-6
        // C/V". Rounding matters because a result such as 5.9999999 would otherwise be cut to 5.
        // The value must be positive for the logarithm to be finite.
        const int decade = int(std::lround(-std::log10(double(sensitivity::CcStepValue(i)))));
        std::snprintf(text, sizeof text, "1.e-%d C/V", decade);
        list.emplace_back(text);
    }
    return list;
}

} // namespace

void RegisterStepParamDialogs()
{
    Register(MakeTable(632, kCaCaption, CaRows()));
    // clang-format off
    Register(MakeTable(634, kCaCaption, CaRows(), {
        R::Check(521, "On", &P::m_bE2On).In(kElectrode2),
        Sensitivity2("Sensitivity (A/V)", kElectrode2),
        E2Potential().EnabledIf(538, 0),
        R::Check(538, "Step", &P::m_bE2Scan).In(kElectrode2),
    }));

    // Sensitivity is written out here because the shared row does not offer the charge decades.
    // The index goes to the same field that the noise dialog's sensitivity list uses.
    Register(MakeTable(633, "Chronocoulometry Parameters", {
        NumberOfSteps(),
        FinalE(),
        InitE(),
        R::Float(152, "Pulse Width (sec)", &P::m_fPulseWidth, 0.0001, 1000).Unit("s"),
        QuietTime(),
        SampleInterval("Sample Inter&val (sec)", 10),
        R::List(321, "&Sensitivity (C or A/V)", &P::m_nSensIndex, ChargeSensitivityList()),
    }));

    // The electrolysis potential is kept in the initial potential field and the storage interval
    // in the sample interval field, so both carry over to techniques that read those fields.
    Register(MakeTable(725, "Bulk Electrolysis with Coulometry Parameters", {
        R::Float(503, "&Preelectrolysis E (V)", &P::m_fPreelecE, -10, 10).Unit("V"),
        R::Float(504, "Preelectrolysis &Time (s)", &P::m_fPreelecTime, 0, 100000).Unit("s"),
        R::Float(134, "&Electrolysis E (V)", &P::m_fInitE, -10, 10).Unit("V"),
        R::Float(477, "End Current &Ratio (%)", &P::m_fEndCurrentRatio, 0, 100).Unit("%"),
        R::Float(138, "&Data Storage Interval (s)", &P::m_fSampleInterval, 0.01, 100).Unit("s"),
        Sensitivity(),
        AutoSens("&Auto Sens"),
        R::Float(1681, "Run Time (s)", &P::m_fRunTime, 10, 1e8).Unit("s"),
    }));
    // clang-format on

    {
        // Built step by step because the step table rows come from helpers in two groups, and the
        // quiet time has to stand between the levels and the times.
        std::vector<R> rows = {
            R::Int(128, "No. of Cycles", Trunc(&P::m_fCycles), 1, 10000),
            R::Float(134, "Init E (V)", &P::m_fInitE, -10, 10).Unit("V"),
        };
        for (R& r : StepTableLevels("Step E (V)", 10, "V")) rows.push_back(r);
        rows.push_back(R::Float(139, "Quiet Time (s)", &P::m_fQuietTime, 0, 100000).Unit("s"));
        for (R& r : StepTableTimes()) rows.push_back(r);
        rows.push_back(R::Float(1095, "Smpl Intv (s)", &P::m_fSampleInterval, 0.0001, 1).Unit("s"));
        rows.push_back(Sensitivity("Sensitivity (A/V)"));
        Register(MakeTable(651, "Multi-Potential Steps Parameters", rows));
    }

    // Common to dialogs 644 and 645. The second one replaces a row by its position, so the order
    // here matters beyond the exchange order.
    const std::vector<R> itRows = {
        InitE(),
        QuietTime(),
        RunTime(0.001, 1e7),
        SampleInterval("S&ample Interval (sec)", 50),
        AuxRecording("Auxiliary Signal Recording"),
        Sensitivity(),
        ScalesDuringRun(),
    };
    Register(MakeTable(644, kItCaption, itRows));
    {
        std::vector<R> rows = itRows;
        // Position 4 counts from zero: initial potential, quiet time, run time, sample interval,
        // then this row. If a row is added or removed before it in itRows, the index must change
        // too, or another row is overwritten.
        rows[4] = AuxRecording("Auxiliary Signal Recording When SI >= 0.005 s");
        // clang-format off
        Register(MakeTable(645, kItCaption, rows, {
            R::Check(521, "E2 On", &P::m_bE2On).In(kElectrode2),
            R::Check(523, "i2 On", &P::m_bI2On).In(kElectrode2),
            Sensitivity2("Se&nsitivity (A/V)", kElectrode2),
            R::Float(522, "&Potential (V)", Elem(&P::m_fStepE, 1), -10, 10).Unit("V").In(kElectrode2),
        }));
        // clang-format on
    }

    // The potential gain of the noise measurement is kept in the channel-2 index.
    // clang-format off
    Register(MakeTable(667, "Parameters for Electrochemical Noise Measurement", {
        R::Radio(201, "", &P::m_nNoiseMode, {"Current", "Potential", "Both"}).In("Measurement Mode"),
        R::Float(138, "S&ample Interval (sec)", &P::m_fSampleInterval, 0.1, 10).Unit("s"),
        RunTime(10, 100000),
        R::List(321, "&Sensitivity (A/V)", &P::m_nSensIndex,
                std::vector<std::string>(kSensitivityList.begin(), kSensitivityList.begin() + 9))
            .Unit("A/V"),
        QuietTime(),
        R::Radio(204, "", &P::m_nSensIndex2, {"1", "10", "100", "1000"}).In("Potential Gain"),
    }));

    // The two limits reuse the high and low potential fields that the sweep dialogs edit as scan
    // limits.
    Register(MakeTable(832, "Open Circuit Potential - Time Parameters", {
        R::Float(149, "&High E Limit (V)", &P::m_fHighE, -10, 10).Unit("V"),
        R::Float(150, "&Low E Limit (V)", &P::m_fLowE, -10, 10).Unit("V"),
        SampleInterval("S&ample Interval (sec)", 50),
        RunTime(0.001, 500000),
    }));
    // clang-format on
}

} // namespace paramdlg
