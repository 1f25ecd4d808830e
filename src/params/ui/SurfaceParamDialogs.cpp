// Parameter dialogs of surface-interrogation SECM, surface patterned conditioning and Z-probe
// constant-current control, one each for every model. Rows are in exchange order.
#include "params/ui/ParamDialogRegistry.h"

namespace paramdlg {

using namespace paramrows;

namespace {

const char* const kSub = "Substrate Electrode "; // the caption ends with a blank
const char* const kProbe = "Probe Electrode";
const char* const kSubstrate = "Substrate Electrode";
const char* const kAction = "Action between Two Runs";

R Edit(int id, const char* label, vnk::ui::Member<P> m, double lo, double hi, const char* unit,
       const char* group)
{
    return R::Float(id, label, std::move(m), lo, hi).Unit(unit).In(group);
}

// The interrogation dialog keeps several values in fields other techniques name otherwise:
// the probe's quiet time in the run time, its sweep sample interval in the sample width, its
// segments in element 6 of the band cycles, the open-circuit level in the tolerance and the
// action between the runs in the motor selection.
Table SisecmTable()
{
    // clang-format off
    return MakeTable(761, "Surface Interrogation SECM Parameters", {
        Sensitivity("&Sensitivity (A/V)").In(kSub),
        Sensitivity2("&Sensitivity (A/V)", kProbe),
        R::Int(128, "Se&gments", Trunc(&P::m_fCycles), 1, 100).In(kSub),
        Edit(135, "Final E (V)", Elem(&P::m_fSweepFinalE, 0), -10, 10, "V", kSub),
        Edit(1074, "Final E (V)", Elem(&P::m_fSweepFinalE, 1), -10, 10, "V", kProbe),
        Edit(134, "&Init E (V)", Elem(&P::m_fSweepInitE, 0), -10, 10, "V", kSub),
        Edit(1073, "&Init E (V)", Elem(&P::m_fSweepInitE, 1), -10, 10, "V", kProbe),
        Edit(139, "&Quiet Time (sec)", &P::m_fQuietTime, 0, 50000, "s", kSub),
        Edit(143, "&Quiet Time (sec)", &P::m_fRunTime, -10, 10, "s", kProbe),
        Edit(138, "Sa&mple Interval (V)", &P::m_fSampleInterval, 0.001, 0.02, "V", kSub),
        Edit(1211, "Sa&mple Interval (V)", &P::m_fSampleWidth, 0.001, 0.02, "V", kProbe),
        Edit(137, "Scan &Rate (V/s)", Elem(&P::m_fSweepScanRate, 0), 1e-6, 3, "V/s", kSub),
        Edit(141, "Scan &Rate (V/s)", Elem(&P::m_fSweepScanRate, 1), 1e-6, 3, "V/s", kProbe),
        R::Int(129, "Se&gments", Trunc(&P::m_fBandCycles, 6), 1, 100).In(kProbe),
        Edit(152, "Pulse Width (s)", &P::m_fPulseWidth, 0.01, 1000, "s", kSub),
        Edit(540, "Pulse Width (s)", &P::m_fPulseWidth2, 0.01, 1000, "s", kProbe),
        Edit(1552, "Sample Interval (s)", Elem(&P::m_fStepTime, 0), 0.0005, 10, "s", kSub),
        Edit(1212, "Sample Interval (s)", Elem(&P::m_fStepTime, 1), 0.0005, 10, "s", kProbe),
        Edit(1261, "Delay", &P::m_fDelayTime, 0, 10000, "s", kAction),
        Edit(1553, "OCP", &P::m_fTolerance, -10, 10, "V", kAction),
        R::Radio(201, "", &P::m_nScanDirection, {"Sweep", "Step"}).In(kSub),
        R::Radio(203, "", &P::m_nChannel, {"Sweep", "Step"}).In(kProbe),
        R::Radio(205, "", &P::m_nMotorSelect, {"Delay", "Manual", "OCP"}).In(kAction),
    });
    // clang-format on
}

constexpr int kCreateNewPattern = 1335;

// "Create New Pattern" asks for a new pattern and then acts as OK: a refused value keeps the
// dialog open with the request standing.
class CSpcParamDlg740 : public vnk::ui::CTableDialog {
public:
    CSpcParamDlg740(const Table& table, CTechParams& work) : CTableDialog(table, work), m_work(work)
    {
    }

protected:
    void OnControlChanged(int id) override
    {
        if (id != kCreateNewPattern) return;
        m_work.m_bNewPattern = 1;
        OnOK();
    }

private:
    CTechParams& m_work;
};

Table SpcTable()
{
    // clang-format off
    return MakeTable(740, "Surface Patterned Conditioning Parameters", {
        R::Check(521, "E On", &P::m_bE2On).In(kSubstrate),
        R::Check(1059, "Return to Origin after Run", &P::m_bReturnToOrigin),
        Sensitivity("Sensitivity (A/V)").In(kProbe),
        Sensitivity2("Sensitivity (A/V)", kSubstrate),
        Edit(1013, "Incr. Dist. (um)", &P::m_fIncrDist, 0.0001, 100, "um", "Probe Travel"),
        Edit(1007, "Substrate E1 (V)", &P::m_fSubstrateE, -10, 10, "V", kSubstrate),
        Edit(1009, "Substrate E2 (V)", &P::m_fSubstrateE2, -10, 10, "V", kSubstrate),
        Edit(1010, "X Distance (um)", &P::m_fXDistance, -50000, 50000, "um", "Probe Travel"),
        Edit(1011, "Y Distance (um)", &P::m_fYDistance, -50000, 50000, "um", "Probe Travel"),
        Edit(1006, "Probe E1 (V)", &P::m_fProbeE, -10, 10, "V", kProbe),
        Edit(539, "Probe E2 (V)", &P::m_fProbeE2, -10, 10, "V", kProbe),
        Edit(524, "Hold Time 1 (s)", Elem(&P::m_fStepTime, 0), 0, 4000, "s", kProbe),
        Edit(525, "Hold Time 2 (s)", Elem(&P::m_fStepTime, 1), 0, 4000, "s", kProbe),
        R::Radio(201, "", &P::m_bXLongDirection,
                 {"X Axis as Long Direction", "Y Axis as Long Direction"})
            .In("Long Travel Direction"),
        R::Radio(203, "", &P::m_nMotorSelect, {"Auto", "Stepper", "Piezo"}).In("Motor Selection"),
        R::Button(kCreateNewPattern, "Create New Pattern"),
    });
    // clang-format on
}

} // namespace

void RegisterSurfaceParamDialogs()
{
    Register(SisecmTable());

    auto spc = std::make_shared<const Table>(SpcTable());
    Register(740, [spc](CTechParams& work) -> std::unique_ptr<vnk::ui::CTableDialog> {
        return std::make_unique<CSpcParamDlg740>(*spc, work);
    });

    // The sample interval's floor lies just below 1/60 s.
    // clang-format off
    Register(MakeTable(796, "Z Probe Constant Current Control Parameters", {
        Edit(1006, "Probe &E (V)", &P::m_fProbeE, -10, 10, "V", kProbe),
        R::Float(139, "&Quiet Time (sec)", &P::m_fQuietTime, 0, 100000).Unit("s"),
        Edit(1007, "S&ubstrate E (V)", &P::m_fSubstrateE, -10, 10, "V", kSubstrate),
        R::Check(521, "E2 O&n", &P::m_bE2On).In(kSubstrate),
        Sensitivity("&Sensitivity (A/V)").In(kProbe),
        Sensitivity2("Sensiti&vity (A/V)", kSubstrate),
        Edit(1043, "Max Z Incr (um)", &P::m_fMaxZIncr, 0.0001, 10, "um", "Constant Current Mode"),
        Edit(1110, "Constant Current (A)", &P::m_fCathodicCurrent, 5e-12, 1e-8, "A",
             "Constant Current Mode"),
        R::Float(138, "S&ample Interval (sec)", &P::m_fTimeSampleInterval, 0.016666, 1).Unit("s"),
        R::Float(158, "Run &Time (sec)", &P::m_fRunTime, 5, 5000).Unit("s"),
        R::Radio(201, "", &P::m_nScanDirection, {"Insulator", "Conductor"}).In("Substrate Property"),
    }));
    // clang-format on
}

} // namespace paramdlg
