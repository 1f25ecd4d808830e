// The texts of the tabled dialogs: labels by member (the same role has the same label in
// every dialog, with the family's and the dialog's own wording where they differ), the
// group boxes, the radio button texts.
#include "variants/ui/TableVariants.h"

#include "series/SeriesDialogMembers.h"

#include <cstring>
#include <map>

namespace variants {
namespace {

// Finds the label, group box and radio button texts for a control of a tabled dialog. TextsFor()
// hands radio members to SetterTexts(); for the others it tries the dialog's own wording, then the
// family's, then the numbered step names, then the usual label, and stops looking once a label is
// found. Group boxes follow separate rules for step programs, probe dialogs and electrode blocks,
// where later rules overwrite earlier ones. The family, cut from the dialog's class name, steers
// most of these choices. A member that matches nothing keeps empty texts.
struct Text {
    const char* member;
    const char* label;
};

// The usual label of each role.
const Text kLabels[] = {
    {"m_fInitE", "Init E (V)"},
    {"m_fFinalE", "Final E (V)"},
    {"m_fHighE", "High E (V)"},
    {"m_fLowE", "Low E (V)"},
    {"m_fScanRate", "Scan Rate (V/s)"},
    {"m_fSampleInterval", "Sample Interval (sec)"},
    {"m_fQuietTime", "Quiet Time (sec)"},
    {"m_nSegments", "Sweep Segments"},
    {"m_fIncrE", "Incr E (V)"},
    {"m_fPulseWidth", "Pulse Width (sec)"},
    {"m_fAmplitude", "Amplitude (V)"},
    {"m_fSampleWidth", "Sampling Width (sec)"},
    {"m_fPulsePeriod", "Pulse Period (sec)"},
    {"m_fFrequency", "Frequency (Hz)"},
    {"m_fRunTime", "Run Time (sec)"},
    {"m_nSensIndex", "Sensitivity (A/V)"},
    {"m_nScalesIndex", "Scales during Run"},
    {"m_nBiasDCCurrent", "Bias DC Current"},
    {"m_bAutoSens", "Auto Sens"},
    {"m_bAuxRecording", "Auxiliary Signal Recording"},
    {"m_bHighResAdc", "High Resolution ADC"},
    {"m_bQcmOn", "QCM On"},
    {"m_bOcpAsCenter", "Open Circuit Potential as the Center Potential"},
    {"m_bSwapElectrodes", "Swap Electrode 1 and 2"},
    {"m_bExtTrigger", "External Trigger Start"},
    {"m_bOpenCircuit", "Open Circuit"},
    {"m_bIndependentCell", "Independent Cell"},
    {"m_bE1On", "E1 On"},
    {"m_bI2On", "i2 On"},
    {"m_fDiffE", "Differential E (V)"},
    {"m_fFinalEHoldTime", "Hold Time at Final E (s)"},
    {"m_fCycles", "Number of Cycles"},
    {"m_fDepositionE", "Deposition E (V)"},
    {"m_fDepositionTime", "Deposition Time (sec)"},
    {"m_fStrippingCurrent", "Stripping Current (A)"},
    {"m_fCurrent", "Current (A)"},
    {"m_fQuietE", "Quiet E (V)"},
    {"m_bStrippingMode", "Stripping Mode Enabled"},
    {"m_fOnTimer", "On Timer (s)"},
    {"m_fOffTimer", "Off Timer (s)"},
    {"m_fSonicationTimer", "Sonication Timer (s)"},
    {"m_fSonicationIntensity", "Sonication Intensity (%)"},
    {"m_fStepEi", "Step Ei (V)"},
    {"m_fStepEf", "Step Ef (V)"},
    {"m_fSweepSampleInterval", "Sweep S.I. (V)"},
    {"m_fProbeE", "Probe E (V)"},
    {"m_fProbeE2", "Probe E2 (V)"},
    {"m_fSubstrateE", "Substrate E (V)"},
    {"m_fSubstrateE2", "Substrate E2 (V)"},
    {"m_fHoldTime1", "Hold Time 1 (s)"},
    {"m_fHoldTime2", "Hold Time 2 (s)"},
    {"m_fXDistance", "X Distance (um)"},
    {"m_fYDistance", "Y Distance (um)"},
    {"m_fIncrDist", "Incr. Dist. (um)"},
    {"m_fIncrTime", "Incr Time (s)"},
    {"m_fTravelDistance", "Travel Distance (um)"},
    {"m_fMaxZIncr", "Max. Incr (um)"},
    {"m_fWithdrawDist", "Withdraw Distance (um)"},
    {"m_fTolerance", "Current Tolerance (%)"},
    {"m_fConstCurrent", "Constant Current (A)"},
    {"m_bReturnToOrigin", "Return to Origin after Run"},
    {"m_bApproachSurface", "Approach Surface before Imaging"},
    {"m_bE1PulseOn", "E1 Pulse On"},
    {"m_fPulseE", "Pulse E (V)"},
    {"m_fPulseDuration", "Pulse Duration (s)"},
    {"m_fDelayTime", "Delay time (s)"},
    {"m_fStopRatio", "Ratio (%)"},
    {"m_fStopCurrent", "Absolute (A)"},
    {"m_fStopCurrentLow", "<"},
    {"m_fStopCurrentHigh", ">"},
    {"m_fEndIRatio", "End i Ratio (%)"},
    {"m_fEndILevel", "End i Level (A)"},
};

// A family's own wording (family: the class name between "C" and "ParamDlg").
struct FamilyText {
    // Compared as a whole and with case, so it must equal what Family() returns: "Lsv" matches the
    // class CLsvParamDlg and no other spelling.
    const char* family;
    const char* member;
    const char* label;
};
// Read only when the dialog has no wording of its own. The search does not stop at a match, so
// with two rows for one family and member the later would win; at present each pair occurs once.
const FamilyText kFamilyLabels[] = {
    {"Lsv", "m_fSampleInterval", "Sample Interval (V)"},
    {"Scv", "m_fSampleInterval", "Sample Interval (V)"},
    {"Scv", "m_fPulsePeriod", "Step Period (sec)"},
    {"Swv", "m_fSampleInterval", "Sample Interval (V)"},
    {"Npv", "m_fSampleInterval", "Sample Interval (V)"},
    {"Shacv", "m_fSampleInterval", "Sample Interval (V)"},
    {"Tafel", "m_fSampleInterval", "Sample Interval (V)"},
    {"Tpa", "m_nSegments", "Number of Cycles"},
    {"Tpa", "m_fRunTime", "Running Time (sec)"},
    {"Step", "m_nSegments", "Number of Cycles"},
    {"Step", "m_fSampleInterval", "Step S.I. (s)"},
    {"Step", "m_fQuietTime", "Quiet Time (S)"},
    {"Ssf", "m_fSampleInterval", "Step S.I. (s)"},
    {"Ssf", "m_fQuietTime", "Quiet Time (S)"},
    {"Pac", "m_fQuietTime", "Quiet Time (s)"},
    {"Psc", "m_fQuietTime", "Quiet Time (s)"},
    {"Secm", "m_fQuietTime", "Quiet Time (s)"},
    {"Secm", "m_fIncrTime", "Incr. Time (s)"},
    {"Secm", "m_fWithdrawDist", "Withdraw Dist (um)"},
    {"Spc", "m_fProbeE", "Probe E1 (V)"},
    {"Shacv", "m_bAutoSens", "Auto Sensitivity Scale"},
    {"Shacv", "m_fPulsePeriod", "Sample Period (sec)"},
    {"Tafel", "m_nSegments", "Sweep Segment"},
    {"Ocpt", "m_fHighE", "High E Limit (V)"},
    {"Ocpt", "m_fLowE", "Low E Limit (V)"},
    {"Ocpt", "m_bQcmOn", "QCM On When SI >= 0.005 s"},
    {"Psa", "m_fSampleInterval", "Sample Interval (S)"},
    {"Spc", "m_fSubstrateE", "Substrate E1 (V)"},
};

// A dialog's own check box texts.
struct DialogText {
    // The dialog's number, compared with VariantDialog::id. Rows need not be sorted or grouped, as
    // the whole table is scanned.
    int dialog;
    const char* member;
    const char* label;
};
// These rows win over the family and usual labels, so a row that repeats the usual text, such as
// the one for 858, still shields its dialog from a family's wording. The scan rate limits are
// label text only, and they differ between dialogs: the high resolution ADC reads 0.2 V/s in 346
// but 0.5 V/s in 523. Rows for 551 and 552 also rename edit fields.
const DialogText kDialogLabels[] = {
    {163, "m_bAutoSens", "Auto Sens if Scan Rate <= 0.01 V/s"},
    {346, "m_bAutoSens", "Auto Sens if Scan Rate <= 0.01 V/s"},
    {346, "m_bAuxRecording", "Auxiliary Signal Recording if Scan Rate <= 0.5 V/s"},
    {346, "m_bHighResAdc", "High Resolution ADC if Scan Rate <= 0.2 V/s"},
    {348, "m_bAutoSens", "Auto Sens if Scan Rate <= 0.01 V/s"},
    {348, "m_bAuxRecording", "Auxiliary Signal Recording if Scan Rate <= 0.5 V/s"},
    {348, "m_bHighResAdc", "High Resolution ADC if Scan Rate <= 0.2 V/s"},
    {362, "m_bAutoSens", "Auto Sens if Scan Rate <= 0.01 V/s"},
    {362, "m_bQcmOn", "QCM on if Scan Rate <= 1V/s"},
    {461, "m_bAutoSens", "Auto Sens if Scan Rate <= 0.01 V/s"},
    {523, "m_bAutoSens", "Auto Sens if Scan Rate <= 0.01 V/s"},
    {523, "m_bAuxRecording", "Auxiliary Signal Recording if Scan Rate <= 0.5 V/s"},
    {523, "m_bHighResAdc", "High Resolution ADC if Scan Rate <= 0.5 V/s"},
    {524, "m_bAutoSens", "Auto Sens if Scan Rate <= 0.005 V/s"},
    {524, "m_bAuxRecording", "Auxiliary Signal Recording if Scan Rate <= 0.5 V/s"},
    {524, "m_bHighResAdc", "High Resolution ADC if Scan Rate <= 0.5 V/s"},
    {554, "m_bAuxRecording", "Auxiliary Signal Recording if Scan Rate <= 0.1 V/s"},
    {554, "m_bHighResAdc", "High Resolution ADC if Scan Rate <= 0.5 V/s"},
    {555, "m_bAuxRecording", "Auxiliary Signal Recording if Scan Rate <= 0.1 V/s"},
    {555, "m_bHighResAdc", "High Resolution ADC if Scan Rate <= 0.5 V/s"},
    {583, "m_bAutoSens", "Auto Sens if Scan Rate <= 0.01 V/s"},
    {583, "m_bAuxRecording", "Auxiliary Signal Recording if Scan Rate <= 0.25 V/s"},
    {583, "m_bHighResAdc", "High Resolution ADC if Scan Rate <= 0.5 V/s"},
    {583, "m_bQcmOn", "QCM on if Scan Rate <= 0.25 V/s"},
    {597, "m_bAutoSens", "Auto Sens if Scan Rate <= 0.01 V/s"},
    {597, "m_bAuxRecording", "Auxiliary Signal Recording if Scan Rate <= 0.25 V/s"},
    {647, "m_bAutoSens", "Auto Sens if Scan Rate <= 0.005 V/s"},
    {647, "m_bAuxRecording", "Auxiliary Signal Recording if Scan Rate <= 0.25 V/s"},
    {719, "m_bAutoSens", "Auto Sens if Scan Rate <= 0.01 V/s"},
    {719, "m_bAuxRecording", "Auxiliary Signal Recording if Scan Rate <= 0.1 V/s"},
    {745, "m_bAutoSens", "Auto Sens if Scan Rate <= 0.01 V/s"},
    {745, "m_bAuxRecording", "Auxiliary Signal Recording if Scan Rate <= 0.1 V/s"},
    {746, "m_bAutoSens", "Auto Sens if Scan Rate <= 0.005 V/s"},
    {746, "m_bAuxRecording", "Auxiliary Signal Recording if Scan Rate <= 0.1 V/s"},
    {774, "m_bAutoSens", "Auto Sens if Scan Rate <= 0.01 V/s"},
    {774, "m_bAuxRecording", "Auxiliary Signal Recording if Scan Rate <= 0.25 V/s"},
    {774, "m_bQcmOn", "QCM on if Scan Rate <= 0.25 V/s"},
    {830, "m_bAutoSens", "Auto Sens if Scan Rate <= 0.005 V/s"},
    {830, "m_bAuxRecording", "Auxiliary Signal Recording if Scan Rate <= 0.1 V/s"},
    {830, "m_bSwapElectrodes", "Swap Electrode 1 and 2 if Scan Rate is <= 25 V/s"},
    {555, "m_bSwapElectrodes", "Swap Electrode 1 and 2"},
    {858, "m_bAutoSens", "Auto Sens"},
    {551, "m_fMaxZIncr", "Max Z Incr (um)"},
    {552, "m_fMaxZIncr", "Max Z Incr (um)"},
    {551, "m_fIncrDist", "Incr. Dist. (um)"},
};

// Radio groups: the button texts and the group box.
struct Radios {
    // The member whose value the group sets. It may appear in several rows if their first controls
    // differ.
    const char* member;
    int first; // 0: any
    const char* group;
    // In button order. SetterTexts() shortens the list from the end, so a choice that some dialogs
    // lack has to come last.
    std::vector<std::string> buttons;
};
// SetterTexts() takes the first row that fits, so a row for one particular control must stand
// before the row with 0 for the same member. With first = 204, m_nStopMode gets "No" and "Absolute
// (A)"; with any other control it falls through to "Ratio (%)" and "Absolute (A)". If the two rows
// were swapped, the one for 204 would never be reached.
const std::vector<Radios>& RadioTexts()
{
    // clang-format off
    static const std::vector<Radios> r = {
        {"m_nE2Mode", 0, "Electrode 2", {"Off", "Constant E", "Scan", "Diff Scan"}},
        {"m_nMultiScanMode", 0, "Scan Mode", {"Simultaneous", "Sequential"}},
        {"m_nStopMode", 204, "Probe Stop at Current Level", {"No", "Absolute (A)"}},
        {"m_nStopMode", 0, "Probe Stop at Current Level", {"Ratio (%)", "Absolute (A)"}},
        {"m_nMotorSelect", 0, "Motor Selection", {"Auto", "Stepper", "Piezo"}},
        {"m_nApproachSpeed", 0, "Approach Speed", {"Normal", "Fast"}},
        {"m_nProbeMode", 0, "SECM Mode", {"Amperometry", "Potentiometry", "Constant Current"}},
        {"m_nScanDirection", 0, "Scan Direction", {"X", "Y", "Z"}},
        {"m_nLongDirection", 0, "Long Travel Direction", {"X Axis as Long Direction", "Y Axis as Long Direction"}},
        {"m_nSamplingScheme", 0, "Data Sampling Scheme", {"Single Direction", "Both Directions"}},
        {"m_nRepositionMode", 0, "Reposition Probe before Run", {"End i Ratio (%)", "End i Level (A)"}},
        {"m_nSonicationOnWhen", 0, "Sonication On When", {"Current Off", "Current On"}},
        {"m_nDepositionPotential", 0, "Deposition Potential", {"Initial E", "Deposition E"}},
        {"m_nQuietPotential", 0, "Quiet Potential", {"Initial E", "Quiet E"}},
    };
    // clang-format on
    return r;
}

// Group boxes of the probe dialogs.
// clang-format off
const Text kProbeGroups[] = {
    {"m_fProbeE", "Probe Electrode"},      {"m_nSensIndex", "Probe Electrode"},
    {"m_fProbeE2", "Probe Electrode"},     {"m_fHoldTime1", "Probe Electrode"},
    {"m_fHoldTime2", "Probe Electrode"},   {"m_fSubstrateE", "Substrate Electrode"},
    {"m_fSubstrateE2", "Substrate Electrode"}, {"m_nSensIndex2", "Substrate Electrode"},
    {"m_bE2On", "Substrate Electrode"},    {"m_bI2On", "Substrate Electrode"},
    {"m_fPulseE", "Probe E Pulse before Sampling"}, {"m_fPulseDuration", "Probe E Pulse before Sampling"},
    {"m_fDelayTime", "Probe E Pulse before Sampling"}, {"m_bE1PulseOn", "Probe E Pulse before Sampling"},
    {"m_fConstCurrent", "Constant Current Mode"}, {"m_fXDistance", "Probe Travel"},
    {"m_fYDistance", "Probe Travel"},      {"m_fStopRatio", "Probe Stop at Current Level"},
    {"m_fStopCurrent", "Probe Stop at Current Level"}, {"m_fStopCurrentLow", "Probe Stop at Current Level"},
    {"m_fStopCurrentHigh", "Probe Stop at Current Level"}, {"m_fEndIRatio", "Reposition Probe before Run"},
    {"m_fEndILevel", "Reposition Probe before Run"},
};
// clang-format on

std::string Family(const VariantDialog& d)
{
    // For "CLsvParamDlg" the search gives 4, and the three characters from index 1 are "Lsv". The
    // first character is dropped without checking that it is a C.
    const auto end = d.cls.find("ParamDlg");
    // A name that begins with "ParamDlg" gives 0, and the unsigned end - 1 would wrap to a huge
    // length; the end < 1 test catches that. An empty family matches no family row, so the general
    // rules apply.
    return end == std::string::npos || end < 1 ? std::string() : d.cls.substr(1, end - 1);
}

// For these families TextsFor() takes the groups from kProbeGroups and returns before the
// electrode block rules.
bool IsProbe(const std::string& family)
{
    return family == "Pac" || family == "Psc" || family == "Spc" || family == "Secm";
}

// The number in a member name after its stem ("m_fStepTime12" -> 12); 0 when none.
int Suffix(const std::string& name, const char* stem)
{
    const std::size_t n = std::strlen(stem);
    // A name equal to the stem has no number, so plain m_fScanRate or m_fSampleWidth counts as
    // unnumbered and gets its usual label.
    if (name.compare(0, n, stem) != 0 || name.size() == n) return 0;
    // One character that is not a digit rejects the name. This keeps m_fStepEi and m_fStepEf,
    // which also begin with the stem "m_fStepE", from passing as numbered steps.
    for (std::size_t i = n; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return 0;
    // Only digits get here, at least one of them; their value must fit an int. A suffix of 0
    // cannot be told from no suffix.
    return std::stoi(name.substr(n));
}

// The electrode a member of the electrode blocks belongs to (2 to 8), 0 for none.
int Electrode(const std::string& name)
{
    // Each pair is the text before and after a single digit, as in m_bE + 5 + AcCoupling.
    static const char* const stems[][2] = {{"m_bE", "On"},
                                           {"m_bE", "Scan"},
                                           {"m_fE", "Potential"},
                                           {"m_bE", "Gain10"},
                                           {"m_bE", "AcCoupling"}};
    for (const auto& s : stems) {
        const std::size_t n = std::strlen(s[0]);
        const std::string tail = s[1];
        // The exact length test comes first, so reading name[n] stays in range and longer names
        // such as m_bE1PulseOn drop out. For m_bE5Gain10, n is 4 and name[4] is '5', giving 5.
        // Digit 1 is refused, so m_bE1On belongs to no block.
        if (name.size() == n + 1 + tail.size() && name.compare(0, n, s[0]) == 0 &&
            name.compare(n + 1, std::string::npos, tail) == 0 && name[n] >= '2' && name[n] <= '8')
            return name[n] - '0';
    }
    // The sensitivity carries its number at the end, so it does not fit the stem pairs. Plain
    // m_nSensIndex has no number and yields 0.
    if (const int k = Suffix(name, "m_nSensIndex"); k >= 2 && k <= 8) return k;
    return 0;
}

std::string ElectrodeLabel(const std::string& name, const std::string& family)
{
    // Expects a name that Electrode() has accepted. Once the other kinds are ruled out only the On
    // box is left, which is why the last line returns "On" without a test.
    if (name.find("Gain10") != std::string::npos) return "Gain 10";
    if (name.find("AcCoupling") != std::string::npos) return "AC Coupling";
    if (name.find("Potential") != std::string::npos) return "Potential (V)";
    if (name.find("SensIndex") != std::string::npos) return "Sensitivity (A/V)";
    // The box is named after what the family does on the electrode: "SSF" for Ssf, "Step" for Step
    // and Tpa, "Scan" for the rest.
    if (name.find("Scan") != std::string::npos)
        return family == "Ssf" ? "SSF" : family == "Step" || family == "Tpa" ? "Step" : "Scan";
    return "On";
}

// Group boxes of the step programs: multi-potential steps ("Step k"), sweep-step functions
// (odd sequences sweeps, even steps) and the three pulses of triple pulse amperometry.
std::string StepGroup(const std::string& family, const std::string& name)
{
    int k = 0;
    // Sweeps and steps alternate, so sweep k is sequence 2k - 1 and step k is sequence 2k:
    // m_fScanRate3 goes to "Sequence 5: Sweep" and m_fStepTime3 to "Sequence 6: Step". The fourth
    // sweep alone is written without the colon, as "Sequence 7 Sweep".
    if (family == "Ssf") {
        for (const char* stem : {"m_fSweepInitE", "m_fSweepFinalE", "m_fScanRate"})
            if ((k = Suffix(name, stem)) > 0)
                return "Sequence " + std::to_string(2 * k - 1) + (k == 4 ? " Sweep" : ": Sweep");
        for (const char* stem : {"m_fStepE", "m_fStepTime"})
            if ((k = Suffix(name, stem)) > 0) return "Sequence " + std::to_string(2 * k) + ": Step";
        // Leaves here so that a Ssf member never reaches the "Step k" rule at the end.
        return {};
    }
    if (family == "Tpa") {
        for (const char* stem : {"m_fStepE", "m_fStepTime"})
            if ((k = Suffix(name, stem)) > 0) return "Potential " + std::to_string(k);
        // Two unnumbered members also belong to a pulse: the open circuit box to the first and the
        // increment to the third. Others get no group.
        if (name == "m_bOpenCircuit") return "Potential 1";
        return name == "m_fIncrE" ? "Potential 3" : std::string();
    }
    // Reached by every family except Ssf and Tpa, including those without steps. That does no harm
    // there because only numbered names match: m_fSampleWidth2 gives "Step 2", plain
    // m_fSampleWidth gives nothing.
    for (const char* stem : {"m_fStepE", "m_fStepTime", "m_fSampleWidth"})
        if ((k = Suffix(name, stem)) > 0) return "Step " + std::to_string(k);
    return {};
}

std::string StepLabel(const std::string& family, const std::string& name)
{
    // Only numbered members count. They need this function because kLabels compares whole names
    // and so does not match, for example, m_fScanRate2.
    const bool potential = Suffix(name, "m_fStepE") > 0;
    const bool time = Suffix(name, "m_fStepTime") > 0;
    // Tpa has short labels and returns at once, empty for anything that is not a step potential or
    // time, so the caller goes on to the usual labels.
    if (family == "Tpa") return potential ? "E (V)" : time ? "Duration (s)" : std::string();
    if (potential) return "Step E (V)";
    if (time) return "Step Time (s)";
    if (Suffix(name, "m_fSampleWidth") > 0) return "Sampling Width (s)";
    if (Suffix(name, "m_fSweepInitE") > 0) return "Init E (V)";
    if (Suffix(name, "m_fSweepFinalE") > 0) return "Final E (V)";
    if (Suffix(name, "m_fScanRate") > 0) return "Scan Rate (V/s)";
    return {};
}

} // namespace

// Each label source is asked only while the label is still empty, from the most specific to the
// most general, so the order of the blocks sets the priority. For m_bAutoSens, dialog 163 uses its
// own text, a Shacv dialog without a row uses "Auto Sensitivity Scale", and others use "Auto
// Sens".
Texts TextsFor(const VariantDialog& d, const VariantMember& m)
{
    Texts t;
    const std::string family = Family(d);
    const std::string& name = m.name;
    // The member's own control serves as the first control of the group, and 0 asks for the button
    // list without a limit.
    if (m.kind == MemberKind::Radio) return SetterTexts(d, name, m.control, 0);
    for (const DialogText& x : kDialogLabels)
        if (x.dialog == d.id && name == x.member) t.label = x.label;
    if (t.label.empty())
        for (const FamilyText& x : kFamilyLabels)
            if (family == x.family && name == x.member) t.label = x.label;
    if (t.label.empty()) t.label = StepLabel(family, name);
    if (t.label.empty())
        for (const Text& x : kLabels)
            if (name == x.member) t.label = x.label;
    // Set for all families first; the probe and electrode rules below may replace it.
    t.group = StepGroup(family, name);
    // Probe dialogs are finished inside this block. A member missing from kProbeGroups keeps what
    // StepGroup() gave.
    if (IsProbe(family)) {
        for (const Text& x : kProbeGroups)
            if (name == x.member) t.group = x.label;
        // The second electrode's box and sensitivity are labelled here because the early return
        // skips ElectrodeLabel(), and neither name is in the label tables.
        if (name == "m_bE2On") t.label = family == "Pac" || family == "Psc" ? "E2 On" : "E On";
        if (name == "m_nSensIndex2") t.label = "Sensitivity (A/V)";
        // The box exists only in dialogs with a constant current member, so the group depends on
        // whether d has m_fConstCurrent.
        if (name == "m_fMaxZIncr" || name == "m_fTolerance")
            t.group = d.Find("m_fConstCurrent") ? "Constant Current Mode" : std::string();
        // These two sit in the "Probe Travel" box except in Psc dialogs, where they stand outside
        // any box.
        if (name == "m_fIncrDist" || name == "m_fIncrTime")
            t.group = family == "Psc" ? "" : "Probe Travel";
        return t;
    }
    if (const int k = Electrode(name)) {
        // The presence of m_bE1On marks a dialog with a block for each electrode. Without it only
        // electrode 2 gets a group box, though the label is still set for higher numbers.
        const bool eight = d.Find("m_bE1On") != nullptr;
        // A text found earlier is kept, apart from the sensitivity, which takes the block label in
        // any case.
        if (t.label.empty() || name.find("SensIndex") != std::string::npos)
            t.label = ElectrodeLabel(name, family);
        if (eight || k == 2) t.group = "Electrode " + std::to_string(k);
    }
    // Neither name has the shape Electrode() looks for, so their place in the second electrode's
    // box is given here.
    if (name == "m_fDiffE" || name == "m_bI2On") t.group = "Electrode 2";
    return t;
}

// first is the group's first control and picks between rows for the same member; buttons is the
// number of buttons to label, with 0 meaning no limit. An unknown member gives empty texts.
Texts SetterTexts(const VariantDialog& d, const std::string& member, int first, std::size_t buttons)
{
    Texts t;
    for (const Radios& r : RadioTexts())
        if (member == r.member && (r.first == 0 || r.first == first)) {
            t.group = r.group;
            t.buttons = r.buttons;
            break;
        }
    // Replaces the table's "SECM Mode", so it has to run after the search.
    if (member == "m_nProbeMode" && Family(d) == "Psc") t.group = "Mode";
    // The older scan curve dialog has no constant-current mode.
    if (member == "m_nProbeMode" && d.id == 327) t.buttons.resize(2);
    // Cuts the list but never pads it: m_nE2Mode with 3 buttons keeps "Off", "Constant E" and
    // "Scan", while a request for 6 still returns four texts. A caller must therefore not assume
    // one text per button.
    if (buttons && t.buttons.size() > buttons) t.buttons.resize(buttons);
    return t;
}

} // namespace variants
