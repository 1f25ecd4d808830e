// Parameter dialogs of the pulse techniques: differential, normal and differential normal
// pulse voltammetry and square wave voltammetry. Rows are in exchange order; the second
// variants add the electrode-2 group with "On" and "Scan".
#include "params/ui/ParamDialogRegistry.h"

namespace paramdlg {

using namespace paramrows;

namespace {

// The upper limit is 0.5 V in each use; only the lower one varies, -0.5 for DPV and 0.001 for DNPV
// and SWV.
R Amplitude(double lo) // DPV may be negative, DNPV and SWV not
{
    return R::Float(154, "&Amplitude (V)", &P::m_fAmplitude, lo, 0.5).Unit("V");
}
R PulseWidth()
{
    return R::Float(152, "Pulse &Width (sec)", &P::m_fPulseWidth, 0.001, 10).Unit("s");
}
R SamplingWidth(double lo, double hi)
{
    return R::Float(155, "&Sampling Width (sec)", &P::m_fSampleWidth, lo, hi).Unit("s");
}
// The shortest period is 0.01 s for DPV and NPV and 0.05 s for DNPV, which fits two pulses into
// it.
R PulsePeriod(double lo)
{
    return R::Float(156, "&Pulse Period (sec)", &P::m_fPulsePeriod, lo, 50).Unit("s");
}

// Shared by 640 and 659, so a change reaches both. The list order is the exchange order, hence
// Final E before Init E.
std::vector<R> DpvRows()
{
    return {Amplitude(-0.5),   FinalE(),     InitE(),     IncrE(),
            PulsePeriod(0.01), PulseWidth(), QuietTime(), SamplingWidth(0.0001, 10),
            Sensitivity()};
}

// The DPV rows without the amplitude.
std::vector<R> NpvRows()
{
    return {FinalE(),
            InitE(),
            IncrE(),
            PulsePeriod(0.01),
            PulseWidth(),
            QuietTime(),
            SamplingWidth(0.0001, 10),
            Sensitivity()};
}

// Frequency takes the place of the period and width rows. Its id, 157, is the first pulse width in
// the DNPV dialog.
std::vector<R> SwvRows()
{
    return {
        Amplitude(0.001), FinalE(),
        InitE(),          R::Float(157, "&Frequency (Hz)", &P::m_fFrequency, 1, 100000).Unit("Hz"),
        IncrE(),          QuietTime(),
        Sensitivity()};
}

const char* const kDpvCaption = "Differential Pulse Voltammetry Parameters";
const char* const kNpvCaption = "Normal Pulse Voltammetry Parameters";
const char* const kSwvCaption = "Square Wave Voltammetry Parameters";

} // namespace

void RegisterPulseParamDialogs()
{
    Register(MakeTable(640, kDpvCaption, DpvRows()));
    // The electrode-2 rows are passed as the further rows, so they are exchanged after the common
    // ones; 657 and 653 do the same.
    Register(MakeTable(659, "Differential Pulse Voltammetry", DpvRows(), E2CheckGroup()));
    Register(MakeTable(648, kNpvCaption, NpvRows()));
    Register(MakeTable(657, kNpvCaption, NpvRows(), E2CheckGroup()));
    Register(MakeTable(652, kSwvCaption, SwvRows()));
    Register(MakeTable(653, kSwvCaption, SwvRows(), E2CheckGroup()));

    // clang-format off
    Register(MakeTable(638, "Differential Normal Pulse Voltammetry", {
        R::Check(450, "Open Circuit at Initial E", &P::m_bOpenCircuit),
        Amplitude(0.001),
        FinalE(),
        InitE(),
        IncrE(),
        PulsePeriod(0.05),
        R::Float(157, "1st Pulse &Width (sec)", &P::m_fPulseWidth, 0.01, 10).Unit("s"),
        R::Float(540, "2nd Pulse &Width (sec)", &P::m_fPulseWidth2, 0.01, 10).Unit("s"),
        QuietTime(),
        SamplingWidth(0.001, 0.5),
        Sensitivity(),
    }));
    // clang-format on
}

} // namespace paramdlg
