// Parameter dialogs of the sweep techniques: cyclic and linear sweep voltammetry, staircase
// voltammetry and the Tafel plot. Rows are in exchange order.
#include "params/ui/ParamDialogRegistry.h"

namespace paramdlg {

using namespace paramrows;

namespace {

// Each of the three captions serves two dialogs, one with and one without second-electrode rows,
// so the table number and not the caption tells them apart.
const char* const kCvCaption = "Cyclic Voltammetry Parameters";
const char* const kLsvCaption = "Linear Sweep Voltammetry Parameters";
const char* const kScvCaption = "Staircase Voltammetry Parameters";

// Uses the same control and field as the initial step polarity of chronoamperometry, so the order
// of the two entries must stay the same in both lists.
R Polarity()
{
    return R::List(436, "Initial Scan &Polarity", Trunc(&P::m_fInitPolarity),
                   {"Negative", "Positive"});
}
// Both cyclic tables place the final potential row directly after this switch.
R EnableFinalE() { return R::Check(1461, "Enable Final E", &P::m_bFinalEEnabled); }
// The rate limit here is label text. The linear sweep tables pass their own labels, and 720 states
// 0.005 V/s instead.
R CvAutoSens() { return AutoSens("&Auto Sens if Scan Rate <= 0.01 V/s"); }

// Shared by dialogs 649 and 658, so a changed limit or row order affects both. The step period is
// kept in the pulse period field.
std::vector<R> ScvRows()
{
    return {
        Segments("S&weep Segments", 1000),
        FinalE(),
        InitE(),
        IncrE(),
        R::Float(156, "Step &Period (sec)", &P::m_fPulsePeriod, 0.001, 2500).Unit("s"),
        QuietTime(),
        R::Float(155, "&Sampling Width (sec)", &P::m_fSampleWidth, 0.0001, 50).Unit("s"),
        Sensitivity(),
    };
}

} // namespace

// The sample interval helper used below takes a lower and an upper limit, unlike the one local to
// the step dialogs, which takes a label and an upper limit.
void RegisterSweepParamDialogs()
{
    // clang-format off
    Register(MakeTable(820, kCvCaption, {
        Segments("S&weep Segments", 1000000),
        HighE(),
        InitE(),
        LowE(),
        QuietTime(),
        ScanRate(0.000001, 10000),
        SampleInterval(0.001, 0.064),
        Polarity(),
        Sensitivity(),
        CvAutoSens(),
        AuxRecording("Auxiliary Signal Recording"),
        EnableFinalE(),
        FinalE("Final E (V)"),
    }));

    // The second-electrode rows are interleaved with the common ones, and the sample interval
    // comes before the scan rate, the reverse of 820. The two lists therefore cannot share one row
    // builder without changing the exchange order.
    Register(MakeTable(821, kCvCaption, {
        Segments("S&weep Segments", 1000000),
        E2PotentialForMode(),
        HighE(),
        InitE(),
        LowE(),
        QuietTime(),
        SampleInterval(0.001, 0.064),
        ScanRate(0.000001, 10000),
        Polarity(),
        Sensitivity(),
        E2Sensitivity(),
        E2DiffE(-5, 5),
        E2ModeRadio(),
        CvAutoSens(),
        AuxRecording("Auxiliary Signal Recording"),
        EnableFinalE(),
        FinalE("Final E (V)"),
        SwapElectrodes(),
    }));

    // Allows faster scans and finer sampling than 720: up to 20000 against 10000 V/s, and a sample
    // interval from 0.000001 against 0.001.
    Register(MakeTable(646, kLsvCaption, {
        AutoSens("&Auto Sens if Scan Rate <= 0.01 V/s"),
        AuxRecording("Auxiliary Signal Recording if Scan Rate <= 0.25 V/s"),
        FinalE(),
        InitE(),
        QuietTime(),
        SampleInterval(0.000001, 0.064),
        ScanRate(0.000001, 20000),
        Sensitivity(),
        OcpAsCenter(),
    }));

    // The potential difference is held to 0.2 either way, while cyclic dialog 821 accepts 5.
    Register(MakeTable(720, kLsvCaption, {
        E2PotentialForMode(),
        InitE(),
        QuietTime(),
        SampleInterval(0.001, 0.064),
        ScanRate(0.000001, 10000),
        Sensitivity(),
        E2Sensitivity(),
        E2DiffE(-0.2, 0.2),
        E2ModeRadio(),
        AuxRecording("Auxiliary Signal Recording if Scan Rate <= 0.1 V/s"),
        FinalE(),
        OcpAsCenter(),
        AutoSens("&Auto Sens if Scan Rate <= 0.005 V/s"),
        SwapElectrodes(),
    }));
    // clang-format on

    Register(MakeTable(649, kScvCaption, ScvRows()));
    // The second-electrode rows go in as a separate group, so the main rows stay identical to
    // those of 649.
    Register(MakeTable(658, kScvCaption, ScvRows(), E2CheckGroup()));

    // clang-format off
    Register(MakeTable(654, "Tafel Plot Parameters", {
        AutoSens("&Auto Sens"),
        Sensitivity(),
        Segments("&Sweep Segment", 2),
        FinalE(),
        InitE(),
        QuietTime(),
        R::Float(278, "&Hold Time at Final E (s)", &P::m_fPreelecTime, 0, 100000).Unit("s"),
        ScanRate(0.000001, 0.01),
    }));
    // clang-format on
}

} // namespace paramdlg
