// Parameter dialogs of the current-controlled and potentiometric techniques:
// chronopotentiometry, chronopotentiometry with current ramp, multi-current steps and
// potentiometric stripping analysis. They edit currents and potential limits; none has a
// sensitivity list. Rows are in exchange order.
#include "params/ui/ParamDialogRegistry.h"

namespace paramdlg {

using namespace paramrows;

namespace {

R HighLimit() { return R::Float(149, "&High E Limit (V)", &P::m_fHighE, -10, 10).Unit("V"); }
R LowLimit() { return R::Float(150, "&Low E Limit (V)", &P::m_fLowE, -10, 10).Unit("V"); }
R Current(int id, const char* label, float P::*field, double lo = -2)
{
    return R::Float(id, label, field, lo, 2).Unit("A");
}
R StorageInterval()
{
    return R::Float(138, "&Data Storage Intvl (sec)", &P::m_fSampleInterval, 1e-5, 32).Unit("s");
}

// Auxiliary recording of chronopotentiometry: "No", "Ext Voltage", "Current Control" from two
// flags (the current flag wins when both are set); the choice sets at most one of them.
vnk::ui::Member<P> AuxRecordingChoice()
{
    vnk::ui::Member<P> m;
    m.get = [](const P& p) {
        int position = 0;
        if (p.m_bAuxRecording) position = 1;
        if (p.m_bAuxCurrentRecording) position = 2;
        return double(position);
    };
    m.set = [](P& p, double v) {
        p.m_bAuxRecording = v == 1;
        p.m_bAuxCurrentRecording = v == 2;
    };
    return m;
}

} // namespace

void RegisterPotentiometricParamDialogs()
{
    // clang-format off
    Register(MakeTable(713, "Chronopotentiometry Parameters", {
        R::Int(128, "&Number of Segments", Trunc(&P::m_fSegments), 1, 1000000),
        HighLimit(),
        LowLimit(),
        Current(449, "&Cathodic Current (A)", &P::m_fCathodicCurrent),
        Current(450, "&Anodic Current (A)", &P::m_fAnodicCurrent),
        StorageInterval(),
        ElemEdit(524, "Cathodic &Time (sec)", &P::m_fStepTime, 0, 0.005, 100000).Unit("s"),
        ElemEdit(525, "Anodic Ti&me (sec)", &P::m_fStepTime, 1, 0.005, 100000).Unit("s"),
        R::List(377, "&Initial Polarity", Trunc(&P::m_fInitPolarity), {"Cathodic", "Anodic"}),
        R::Radio(201, "", &P::m_nSwitchPriority, {"&Potential", "Tim&e"})
            .In("Current Switching Priority"),
        ElemEdit(1550, "High E Hold Time (sec)", &P::m_fStepTime, 2, 0, 100000).Unit("s"),
        ElemEdit(1551, "Low E Hold time (sec)", &P::m_fStepTime, 3, 0, 100000).Unit("s"),
        R::Radio(203, "", AuxRecordingChoice(), {"No", "Ext Voltage", "Current Control"})
            .In("Auxiliary Signal Recording When Sample Interval >= 0.0005 s"),
    }));

    Register(MakeTable(712, "Chronopotentiometry with Current Ramp Parameters", {
        HighLimit(),
        LowLimit(),
        Current(449, "&Initial Current (A)", &P::m_fCathodicCurrent),
        Current(450, "&Final Current (A)", &P::m_fAnodicCurrent),
        StorageInterval(),
        R::Float(137, "Current Scan Rate (A/s)", &P::m_fScanRate, 1e-12, 0.1).Unit("A/s"),
    }));
    // clang-format on

    {
        // The step currents take the places of the step potentials.
        std::vector<R> rows = {R::Int(128, "No. of Cycles", Trunc(&P::m_fCycles), 1, 10000)};
        for (R& r : StepTableLevels("Step i (A)", 2, "A")) rows.push_back(r);
        for (R& r : StepTableTimes()) rows.push_back(r);
        rows.push_back(R::Float(1095, "Smpl Intv (s)", &P::m_fSampleInterval, 1e-5, 1).Unit("s"));
        rows.push_back(HighLimit());
        rows.push_back(LowLimit());
        Register(MakeTable(714, "Multi-Current Steps Parameters", rows));
    }

    // The stripping current is shown and entered as a magnitude.
    // clang-format off
    Register(MakeTable(517, "Potentiometric Stripping Analysis Parameters", {
        R::Float(456, "Deposition &E (V)", &P::m_fDepositionE, -10, 10).Unit("V"),
        R::Float(457, "Deposition &Time (sec)", &P::m_fDepositionTime, 0, 100000).Unit("s"),
        FinalE(),
        QuietTime(),
        R::Float(138, "S&ample Interval (sec)", &P::m_fSampleInterval, 0.0001, 50).Unit("s"),
        Current(458, "Stripping &Current (A)", &P::m_fCathodicCurrent, 0),
    }));
    // clang-format on
}

} // namespace paramdlg
