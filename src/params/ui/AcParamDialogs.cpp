// Parameter dialogs of the A.C. and hydrodynamic techniques: A.C. and second harmonic A.C.
// voltammetry, FT A.C. voltammetry and hydrodynamic modulation voltammetry. Rows are in
// exchange order.
#include "params/ui/ParamDialogRegistry.h"

namespace paramdlg {

using namespace paramrows;
using vnk::ui::Coded;

namespace {

// The A.C. and second harmonic dialogs share their rows; two ranges differ.
std::vector<R> AcvRows(double maxFrequency, double minPeriod)
{
    return {
        AutoSens("&Auto Sensitivity Scale"),
        R::Float(154, "&Amplitude (V)", &P::m_fAmplitude, 0.001, 0.5).Unit("V"),
        FinalE(),
        InitE(),
        R::Float(157, "&Frequency (Hz)", &P::m_fFrequency, 0.1, maxFrequency).Unit("Hz"),
        IncrE(),
        QuietTime(),
        Sensitivity(),
        R::Float(156, "&Sample Period (sec)", &P::m_fPulsePeriod, minPeriod, 50).Unit("s"),
        R::List(1338, "Bias DC Current", &P::m_bBiasDCCurrent,
                {"Off", "Below 1 Hz", "Below 100 Hz", "On"}),
    };
}

} // namespace

void RegisterAcParamDialogs()
{
    Register(MakeTable(631, "AC Voltammetry Parameters", AcvRows(10000, 0.1)));
    Register(MakeTable(650, "Second Harmonic A.C. Voltammetry Parameters", AcvRows(5000, 1)));

    // FT A.C. voltammetry keeps the points per sine in the run-time field and the total
    // points in the tolerance field, each shown as its position in the list.
    // clang-format off
    Register(MakeTable(784, "FT AC Voltammetry Parameters", {
        R::List(1630, "&Data Points Per Sine", Coded(&P::m_fRunTime, {4, 8, 16, 32, 64, 128, 256}),
                {"4", "8", "16", "32", "64", "128", "256"})
            .Unit("points"),
        Sensitivity(),
        R::List(1629, "&Total Data Points", Coded(&P::m_fTolerance, {8192, 16384, 32768, 65536}),
                {"8192", "16384", "32768", "65536"})
            .Unit("points"),
        R::Float(154, "&Amplitude (V)", &P::m_fAmplitude, 0.001, 0.5).Unit("V"),
        R::Int(128, "S&weep Segments", Trunc(&P::m_fCycles), 1, 2),
        FinalE(),
        InitE(),
        R::Float(157, "&Frequency (Hz)", &P::m_fFrequency, 0.1, 50).Unit("Hz"),
        QuietTime(),
    }));

    // The modulation amplitude (rpm) lives in the amplitude field; the modulation frequency
    // is a whole number of hertz.
    Register(MakeTable(641, "Hydrodynamic Modulation Voltammetry Parameters", {
        R::Float(154, "Modul &Amplitude (rpm)", &P::m_fAmplitude, 0, 3600).Unit("rpm"),
        R::Int(465, "&Number of cycles", Trunc(&P::m_fCycles), 1, 10),
        FinalE(),
        InitE(),
        R::Float(153, "Incr &E (V)", &P::m_fIncrE, 0.001, 0.02).Unit("V"),
        QuietTime(),
        R::Float(155, "&Rotation Rate (rpm)", &P::m_fRotationRate, 0, 10000).Unit("rpm"),
        R::Int(157, "Modul &Frequency (Hz)", Trunc(&P::m_fFrequency), 1, 5).Unit("Hz"),
        Sensitivity(),
    }));
    // clang-format on
}

} // namespace paramdlg
