// Parameter dialogs of SECM imaging, the probe approach curve and the probe scan curve, one
// for the stepper model and one for the piezo and closed-loop models of each. The fields,
// their labels and their ranges per dialog are one table; each dialog lists its exchange
// order and its radio groups.
#include "params/ui/ParamDialogRegistry.h"

#include <map>

namespace paramdlg {

using namespace paramrows;

namespace {

// Columns of the range table.
enum Dialog { D732, D731, D736, D735, D734, D733, kDialogs };
// Indexed by Dialog, like the range columns, kOrder and kCaption. A dialog added or moved in the
// enum has to be added or moved at the same place in all of them, or it silently takes another
// dialog's template, ranges or rows.
const int kTemplate[kDialogs] = {732, 731, 736, 735, 734, 733};

// One dialog's column for one field. The limits matter for float edits only, while present decides
// for every kind whether the dialog has the field.
struct Range {
    double lo, hi;
    bool present;
};
// Marks a field the dialog lacks. ProbeTable skips it, so the zero limits never reach a row.
constexpr Range No{0, 0, false};
// For check boxes and lists, whose rows ignore the limits. Given to a float edit it would leave
// the range 0 to 0.
constexpr Range Yes{0, 0, true};
// For float edits: the field is present and both limits are passed on to the edit.
constexpr Range In(double lo, double hi) { return {lo, hi, true}; }

const char* const kProbe = "Probe Electrode";
const char* const kSubstrate = "Substrate Electrode";

// One control across all six dialogs. Identity, member and group are the same wherever it appears;
// only the label and the range can differ.
struct Field {
    int id;
    vnk::ui::Kind kind;
    // Must not be null, since FieldRow builds its label string from this one first, whatever the
    // dialog.
    const char* imagingLabel; // 732 and 731
    const char* otherLabel;   // the others; nullptr: the same
    vnk::ui::Member<P> member;
    // One group for all dialogs, so a field that needs a different group in one of them needs an
    // entry of its own.
    const char* group;
    // Columns in Dialog order: 732, 731, 736, 735, 734, 733. Pulse duration, for example, reaches
    // 500 s in the first two and 10 s in the other four.
    Range range[kDialogs];
};

using K = vnk::ui::Kind;

// The order of the entries has no effect on the exchange order, which comes from kOrder. Ids are
// unique here, as ProbeTable adds a row for each entry that matches. Two entries may share a
// member if no dialog has both: 1010 and 1033 both edit m_fXDistance, the first in 732 and 731,
// the second in 734 and 733, with different limits.
std::vector<Field> Fields()
{
    // Shared by the potential edits, so a change here moves the limits of the probe, substrate and
    // both pulse potentials in all six dialogs.
    const Range e = In(-10, 10);
    // Shared by the two absolute stop currents, 1061 and 1062.
    const Range stop = In(0, 0.01);
    return {
        {1006,
         K::EditFloat,
         "Probe E (V)",
         "Probe &E (V)",
         &P::m_fProbeE,
         kProbe,
         {e, e, e, e, e, e}},
        {139,
         K::EditFloat,
         "Quiet Time (s)",
         "&Quiet Time (s)",
         &P::m_fQuietTime,
         "",
         {In(1, 100000), In(1, 100000), In(1, 100000), In(1, 100000), In(0, 100000),
          In(0, 100000)}},
        {321,
         K::List,
         "Sensitivity (A/V)",
         nullptr,
         &P::m_nSensIndex,
         kProbe,
         {Yes, Yes, Yes, Yes, Yes, Yes}},
        {1259,
         K::Check,
         "E1 Pulse On",
         nullptr,
         &P::m_bE1PulseOn,
         "Probe E Pulse before Sampling",
         {Yes, Yes, Yes, Yes, Yes, Yes}},
        {1008,
         K::EditFloat,
         "Pulse E (V)",
         nullptr,
         &P::m_fPulseE,
         "Probe E Pulse before Sampling",
         {e, e, e, e, e, e}},
        {1260,
         K::EditFloat,
         "Pulse Duration (s)",
         nullptr,
         &P::m_fPulseDuration,
         "Probe E Pulse before Sampling",
         {In(0, 500), In(0, 500), In(0, 10), In(0, 10), In(0, 10), In(0, 10)}},
        {1009,
         K::EditFloat,
         "Pulse 2 E (V)",
         nullptr,
         &P::m_fPulse2E,
         "Probe E Pulse before Sampling",
         {e, e, e, e, e, e}},
        {1262,
         K::EditFloat,
         "Pulse 2 Duration (s)",
         nullptr,
         &P::m_fPulse2Duration,
         "Probe E Pulse before Sampling",
         {In(0, 500), In(0, 500), In(0, 10), In(0, 10), In(0, 10), In(0, 10)}},
        {1261,
         K::EditFloat,
         "Delay time (s)",
         nullptr,
         &P::m_fDelayTime,
         "Probe E Pulse before Sampling",
         {In(0.001, 500), In(0.001, 500), In(0.001, 50), In(0.001, 50), In(0.1, 50), In(0.1, 50)}},
        {1007,
         K::EditFloat,
         "Substrate E (V)",
         "S&ubstrate E (V)",
         &P::m_fSubstrateE,
         kSubstrate,
         {e, e, e, e, e, e}},
        {510,
         K::List,
         "Sensitivity (A/V)",
         nullptr,
         &P::m_nSensIndex2,
         kSubstrate,
         {Yes, Yes, Yes, Yes, Yes, Yes}},
        {521, K::Check, "E On", "E2 O&n", &P::m_bE2On, kSubstrate, {Yes, Yes, Yes, Yes, Yes, Yes}},
        {523, K::Check, "i2 &On", nullptr, &P::m_bI2On, kSubstrate, {Yes, Yes, Yes, Yes, Yes, Yes}},
        {1110,
         K::EditFloat,
         "Constant Current (A)",
         nullptr,
         &P::m_fCathodicCurrent,
         "",
         {In(5e-12, 1e-6), No, No, No, In(5e-12, 1e-8), No}},
        {1109,
         K::EditFloat,
         "Tolerance (%)",
         nullptr,
         &P::m_fTolerance,
         "",
         {In(0.01, 5), No, No, No, In(0.01, 5), No}},
        {1043,
         K::EditFloat,
         "Max Z Incr (um)",
         "Max. &Incr (um)",
         &P::m_fMaxZIncr,
         "",
         {In(0.0001, 10), No, In(0.0001, 10), In(0.0001, 10), In(0.0001, 10), No}},
        {157,
         K::EditFloat,
         "Frequency (Hz)",
         nullptr,
         &P::m_fFrequency,
         "",
         {In(1, 1e6), In(1, 1e6), No, No, In(1000, 1e6), In(1, 1e6)}},
        {154,
         K::EditFloat,
         "Amplitude (V)",
         nullptr,
         &P::m_fAmplitude,
         "",
         {In(0.0001, 0.7), In(0.0001, 0.7), No, No, In(1e-5, 0.7), In(0.0001, 0.7)}},
        {1636,
         K::EditFloat,
         "Impedance (ohm)",
         nullptr,
         &P::m_fImpedanceSetpoint,
         "",
         {No, No, No, No, In(1000, 1e6), No}},
        {1549,
         K::Check,
         "Bias DC Current",
         nullptr,
         &P::m_bBiasDCCurrent,
         "",
         {Yes, Yes, No, No, Yes, Yes}},
        {524, K::Check, "AutoSens", nullptr, &P::m_bAutoSens, "", {Yes, Yes, No, No, Yes, Yes}},
        {1010,
         K::EditFloat,
         "X Distance (um)",
         nullptr,
         &P::m_fXDistance,
         "",
         {In(-50000, 2550000), In(-50000, 2550000), No, No, No, No}},
        {1033,
         K::EditFloat,
         "&Travel Distance (um)",
         nullptr,
         &P::m_fXDistance,
         "",
         {No, No, No, No, In(-50000, 50000), In(-50000, 50000)}},
        {1011,
         K::EditFloat,
         "Y Distance (um)",
         nullptr,
         &P::m_fYDistance,
         "",
         {In(-50000, 50000), In(-50000, 50000), No, No, No, No}},
        {1013,
         K::EditFloat,
         "Incr. Dist. (um)",
         "&Incr. Dist. (um)",
         &P::m_fIncrDist,
         "",
         {In(0.0001, 100), In(0.0001, 100), No, No, In(0.001, 100), In(0.001, 100)}},
        {1014,
         K::EditFloat,
         "Incr. Time (s)",
         "Incr &Time (s)",
         &P::m_fIncrTime,
         "",
         {In(0.002, 60), In(0.002, 60), In(0.001, 0.2), In(0.001, 0.2), In(0.002, 60),
          In(0.002, 60)}},
        {1059,
         K::Check,
         "Return to Origin after Run",
         nullptr,
         &P::m_bReturnToOrigin,
         "",
         {Yes, Yes, No, No, No, No}},
        {1710,
         K::EditFloat,
         "X Tilt Ratio:",
         nullptr,
         &P::m_fXTiltRatio,
         "",
         {In(-0.2, 0.2), No, No, No, In(-0.2, 0.2), No}},
        {1711,
         K::EditFloat,
         "Y Tilt Ratio:",
         nullptr,
         &P::m_fYTiltRatio,
         "",
         {In(-0.2, 0.2), No, No, No, In(-0.2, 0.2), No}},
        {1056,
         K::EditFloat,
         "&Withdraw Distance (um)",
         nullptr,
         &P::m_fWithdrawDist,
         "",
         {No, No, In(0, 10000), In(0, 10000), No, No}},
        // The approach curve keeps its stop ratio in the end-current ratio field.
        {477,
         K::EditFloat,
         "Ratio (%)",
         nullptr,
         &P::m_fEndCurrentRatio,
         "Probe Stop at Current Level",
         {No, No, In(1, 1000), In(1, 1000), No, No}},
        {1061,
         K::EditFloat,
         "Absolute (A)",
         "<",
         &P::m_fStopBelowCurrent,
         "Probe Stop at Current Level",
         {No, No, stop, stop, stop, stop}},
        {1062,
         K::EditFloat,
         ">",
         nullptr,
         &P::m_fStopAboveCurrent,
         "Probe Stop at Current Level",
         {No, No, No, No, stop, stop}},
    };
}

// Turns a table entry into the row for dialog d. The caller checks present first; for an absent
// field a float edit would come out with the limits 0 and 0.
R FieldRow(const Field& f, Dialog d)
{
    // The two imaging dialogs are the first two columns and the only ones that use imagingLabel
    // throughout.
    const bool imaging = d == D732 || d == D731;
    // The approach curve labels its absolute stop current; the scan curve uses "<".
    std::string label = f.imagingLabel;
    // A null otherLabel keeps the imaging label. Id 1006 reads "Probe E (V)" in 732 and "Probe &E
    // (V)" in 734, while 1008 reads the same in both.
    if (f.otherLabel && !imaging) label = f.otherLabel;
    // Has to follow the line above, because it takes back the "<" just chosen there for 736 and
    // 735. In 734 and 733 the "<" stays and pairs with the ">" of 1062.
    if (f.id == 1061 && (d == D736 || d == D735)) label = f.imagingLabel;
    R r;
    switch (f.kind) {
    case K::Check: r = R::Check(f.id, label, f.member); break;
    // Both channels, 321 and 510, offer the same list, and only this kind gets a unit here.
    case K::List: r = R::List(f.id, label, f.member, kSensitivityList).Unit("A/V"); break;
    // Every kind other than check box and list becomes a float edit, the one case that reads the
    // range. A new kind in the table needs its own case above.
    default: r = R::Float(f.id, label, f.member, f.range[d].lo, f.range[d].hi); break;
    }
    return r.In(f.group);
}

// Stepper dialogs: three buttons for the stored modes 0, 1 and 3 (impedance); a stored
// constant-current mode (2) shows as impedance.
vnk::ui::Member<P> StepperMode()
{
    // Translates between button position and stored mode in both directions, so that 731 and 733
    // can leave out constant current and still share m_nProbeMode with the dialogs that offer it.
    vnk::ui::Member<P> m;
    m.get = [](const P& p) {
        if (p.m_nProbeMode == 0 || p.m_nProbeMode == 1) return double(p.m_nProbeMode);
        // Modes 2 and 3 both land on the third button. Setting that position stores 3, so a mode
        // of 2 does not survive a round trip through get and set.
        if (p.m_nProbeMode == 2 || p.m_nProbeMode == 3) return 2.0;
        // Any other stored value, such as the 4 of "Constant Impedance" in 734, gives a position
        // that belongs to none of the three buttons.
        return -1.0;
    };
    // Position 2 becomes mode 3; positions 0 and 1 are stored unchanged.
    m.set = [](P& p, double v) { p.m_nProbeMode = v == 2 ? 3 : int32_t(v); };
    return m;
}

// The order must match the positions StepperMode returns: 0, 1, 2.
const std::vector<std::string> kThreeModes = {"Amperometry", "Potentiometry", "Impedance"};
// For 732 and 734. Dialog 736 lists just two motors for the same member, so "Stepper" is position
// 1 here and position 0 there.
const std::vector<std::string> kMotors = {"Auto", "Stepper", "Piezo"};
const std::vector<std::string> kLong = {"X Axis as Long Direction", "Y Axis as Long Direction"};

// Keyed by the id under which kOrder places the group. The ids are reused with different meanings,
// which is why each dialog has its own set: 206 is the SECM mode in 732, the approach speed in 736
// and the motor in 734.
std::map<int, R> Radios(Dialog d)
{
    switch (d) {
    case D732:
        // All four modes have a button here, so the member is bound directly, without the
        // translation 731 needs.
        return {{206, R::Radio(206, "", &P::m_nProbeMode,
                               {"Amperometry", "Potentiometry", "Constant Current", "Impedance"})
                          .In("SECM Mode")},
                {203, R::Radio(203, "", &P::m_nMotorSelect, kMotors).In("Motor Selection")},
                {201, R::Radio(201, "", &P::m_bXLongDirection, kLong).In("Long Travel Direction")}};
    case D731:
        return {{203, R::Radio(203, "", StepperMode(), kThreeModes).In("SECM Mode")},
                {201, R::Radio(201, "", &P::m_bXLongDirection, kLong).In("Long Travel Direction")}};
    case D736:
    case D735:
        // Both approach dialogs get the same three groups, but kOrder of 735 does not list 204, so
        // the motor selection becomes a row in 736 only.
        return {
            {201, R::Radio(201, "", &P::m_nProbeStopMode, {"Ratio (%)", "Absolute (A)"})
                      .In("Probe Stop at Current Level")},
            {206, R::Radio(206, "", &P::m_bFastApproach, {"Normal", "Fast"}).In("Approach Speed")},
            {204,
             R::Radio(204, "", &P::m_nMotorSelect, {"Stepper", "Piezo"}).In("Motor Selection")}};
    case D734:
        // The mode buttons do not have consecutive ids, so they are listed one by one, in the
        // order of the five names.
        return {
            {1654, R::Radio(1654, "", &P::m_nProbeMode,
                            {"Amperometry", "Potentiometry", "Constant Current", "Impedance",
                             "Constant Impedance"})
                       .ButtonIds({1654, 1222, 1223, 1224, 1225})
                       .In("Mode")},
            {206, R::Radio(206, "", &P::m_nMotorSelect, kMotors).In("Motor Selection")},
            {201, R::Radio(201, "", &P::m_nScanDirection, {"X", "Y", "Z"}).In("Scan Direction")},
            {204, R::Radio(204, "", &P::m_nProbeStopMode, {"No", "Absolute (A)"})
                      .In("Probe Stop at Current Level")}};
    case D733:
        return {
            {207, R::Radio(207, "", StepperMode(), kThreeModes).In("Mode")},
            {201, R::Radio(201, "", &P::m_nScanDirection, {"X", "Y", "Z"}).In("Scan Direction")},
            {204, R::Radio(204, "", &P::m_nProbeStopMode, {"No", "Absolute (A)"})
                      .In("Probe Stop at Current Level")}};
    default: return {};
    }
}

// Exchange order by dialog (radio groups by their first id).
// clang-format off
const std::vector<int> kOrder[kDialogs] = {
    {1013, 1014, 1006, 1007, 1010, 1011, 521, 139, 1059, 321, 510, 1109, 523, 201, 203, 1043,
     1110, 524, 1549, 154, 157, 206, 1259, 1008, 1009, 1260, 1262, 1261, 1710, 1711},
    {1013, 1014, 1006, 1007, 1010, 1011, 521, 139, 1059, 321, 510, 523, 201, 203, 154, 157, 524,
     1549, 1259, 1008, 1260, 1009, 1262, 1261},
    {521, 477, 1043, 1006, 1007, 1259, 1008, 1009, 1260, 1262, 1261, 139, 1056, 523, 1061, 321,
     510, 201, 1014, 206, 204},
    {521, 477, 1043, 1006, 1007, 1259, 1008, 1009, 1260, 1262, 1261, 139, 1056, 523, 1061, 321,
     510, 201, 1014, 206},
    {1006, 139, 1007, 1259, 1008, 1009, 1260, 1262, 1261, 1033, 1014, 1013, 1061, 1062, 321, 510,
     206, 204, 201, 1109, 1043, 1110, 524, 1549, 154, 157, 1636, 521, 523, 1654, 1710, 1711},
    {1006, 139, 1007, 521, 1259, 1008, 1260, 1009, 1262, 1261, 1033, 1014, 1013, 523, 1061, 1062,
     321, 510, 204, 201, 207, 524, 157, 1549, 154},
};

// Both models of a technique show the same caption; the template id tells them apart.
const char* const kCaption[kDialogs] = {
    "Scanning Electrochemical Microscope Parameters", "Scanning Electrochemical Microscope Parameters",
    "Probe Approach Curve Parameters",                "Probe Approach Curve Parameters",
    "Probe Scan Curve Parameters",                    "Probe Scan Curve Parameters",
};
// clang-format on

Table ProbeTable(Dialog d, const std::vector<Field>& fields)
{
    std::map<int, R> radios = Radios(d);
    std::vector<R> rows;
    // A row needs both an entry in kOrder and a source, either a radio group or a present field.
    // An id with neither is dropped without an error, and a present field that kOrder omits never
    // appears.
    for (int id : kOrder[d]) {
        // Radio groups are looked up first, so an id found here hides a field with the same id.
        if (auto it = radios.find(id); it != radios.end()) {
            rows.push_back(it->second);
            continue;
        }
        for (const Field& f : fields)
            if (f.id == id && f.range[d].present) rows.push_back(FieldRow(f, d));
    }
    return MakeTable(kTemplate[d], kCaption[d], rows);
}

} // namespace

// Call it after static initialization: kOrder, the button names and the extern kSensitivityList
// are vectors that must already be built.
void RegisterProbeParamDialogs()
{
    // Built once, since the table holds the columns of all six dialogs.
    const std::vector<Field> fields = Fields();
    for (int d = 0; d < kDialogs; ++d) Register(ProbeTable(Dialog(d), fields));
}

} // namespace paramdlg
