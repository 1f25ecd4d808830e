// CRoView parameter list: the acquisition parameters of the displayed data beside the plot,
// one label and value per line, chosen and ordered by the data's technique. The lines are one
// table (label, value, format, condition); each technique is a list of line keys, with the
// step loops, the sweep-step segment block and the surface-interrogation block told apart.
#include "view/ui/CRoView.h"

#include "document/CRoDoc.h"
#include "link/InstrumentProtocol.h"
#include "technique/TechniqueId.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

using Doc = CRoDoc;
// Number and the two fixed formats go through the view's formatters. PN prints a letter in place
// of the number.
enum class Fmt { Number, Fixed4, Fixed0, PN };

// One parameter line: the label, the value of element k, its format and when it is drawn.
struct ParamLine {
    // Names the row for the technique lists and must be unique, since FindLine takes the first
    // match. It may differ from the label: "Init E" and "Init E (segment)" both print "Init E (V)
    // = " but read different fields.
    const char* key;
    // A label holding "%d" is used as a format string, with the element number from 1 put in. Such
    // a label must hold no other percent sign. A label without "%d", such as "End i Ratio (%) = ",
    // is printed as it stands.
    const char* label;
    // Gets the element index k from 0. Rows for a single value ignore it, while step and segment
    // rows use it as an array index, so the caller must keep it in range.
    float (*value)(const Doc&, int k);
    Fmt fmt;
    // Null means the row has no condition of its own. A list entry may add another through Pre,
    // and then both must hold.
    bool (*when)(const Doc&, int k);
};

// Wraps an expression in d and k as a lambda without captures, which is what lets it convert to
// the plain function pointer in ParamLine. The casts to void keep rows that use neither name free
// of unused-parameter warnings. Integer fields are converted to float on return.
#define V(expr)                                                                                    \
    [](const Doc& d, int k) -> float {                                                             \
        (void)k;                                                                                   \
        (void)d;                                                                                   \
        return float(expr);                                                                        \
    }
// The same wrapping for conditions. The comma in W(Stripped(d, true)) does no harm, as it sits
// inside the call's own parentheses and the preprocessor still sees one argument.
#define W(expr)                                                                                    \
    [](const Doc& d, int k) -> bool {                                                              \
        (void)k;                                                                                   \
        (void)d;                                                                                   \
        return expr;                                                                               \
    }

// Decides whether the deposition lines are drawn. With stripping on, a time of 60 and the
// deposition potential switched off, "Deposition T" is printed and "Deposition E" is not.
bool Stripped(const Doc& d, bool withE)
{
    // A time below a microsecond counts as none, so a stored zero hides both lines.
    return d.m_bDataStripping && (!withE || d.m_bDataDepositionEOn) &&
           double(d.m_fDataDepositionTime) >= 1e-6;
}

// Fixed-mode impedance analysers; the detector and general-purpose families are not among
// this build's models, and neither is a microbalance model (no "QCM f0" line).
bool FixedImpedanceModel(const Doc& d) { return d.m_nModel == vnk::protocol::kModelFixedImpedance; }
// These settle two list conditions for the whole build: NotDetector holds for every entry that
// carries it, and GeneralPurpose for none, so the "Current" entry that asks for it is not printed.
constexpr bool kDetectorModel = false, kGeneralPurposeModel = false;

// clang-format off
const ParamLine kLines[] = {
    {"Init E", "Init E (V) = ", V(d.m_fDataInitE), Fmt::Number, nullptr},
    {"High E", "High E (V) = ", V(d.m_fDataHighE), Fmt::Number, nullptr},
    {"High E Limit", "High E Limit (V) = ", V(d.m_fDataHighE), Fmt::Number, nullptr},
    {"High E Hold Time", "High E Hold Time (s) = ", V(d.m_afDataStepTime[2]), Fmt::Number,
     W(d.m_afDataStepTime[2] != 0)},
    {"Low E Hold Time", "Low E Hold Time (s) = ", V(d.m_afDataStepTime[3]), Fmt::Number,
     W(d.m_afDataStepTime[3] != 0)},
    {"Cathodic Time", "Cathodic Time (s) = ", V(d.m_afDataStepTime[0]), Fmt::Number,
     W(d.m_nDataSwitchPolarity != 0)},
    {"Anodic Time", "Anodic Time (s) = ", V(d.m_afDataStepTime[1]), Fmt::Number,
     W(d.m_nDataSwitchPolarity != 0)},
    {"Low E", "Low E (V) = ", V(d.m_fDataLowE), Fmt::Number, nullptr},
    {"Final E (if enabled)", "Final E (V) = ", V(d.m_fDataFinalE), Fmt::Number,
     W(d.m_bDataFinalEEnabled != 0)},
    {"Low E Limit", "Low E Limit (V) = ", V(d.m_fDataLowE), Fmt::Number, nullptr},
    {"Final E", "Final E (V) = ", V(d.m_fDataFinalE), Fmt::Number, nullptr},
    // The centre potential has the record slot after Low E.
    {"Center E", "Center E (V) = ", V(d.m_fDataFloatReserved1), Fmt::Fixed4,
     W(d.m_bDataOcpAsCenter != 0)},
    {"OC E", "OC E (V) = ", V(d.m_fDataFloatReserved1), Fmt::Fixed4,
     W(d.m_nDataNoiseSignal != 0)},
    {"2nd E", "2nd E (V) = ",
     V((d.m_nDataTechnique == TECH_DPA || d.m_nDataTechnique == TECH_TPA) ? d.m_fDataSubstrateEOn
                                                              : d.m_afDataStepE[1]),
     Fmt::Number, W(d.m_bDataSecondChannel && !d.m_bDataE2Scan)},
    {"Probe E", "Probe E (V) = ", V(d.m_fDataProbeE), Fmt::Number, nullptr},
    {"Probe E On", "Probe E On (V) = ", V(d.m_fDataProbeEOn), Fmt::Number, nullptr},
    {"Subt. E", "Subt. E (V) = ", V(d.m_fDataSubstrateE), Fmt::Number, W(d.m_bDataE2On != 0)},
    {"Subt. E (second)", "Subt. E (V) = ", V(d.m_fDataSubstrateEOn), Fmt::Number,
     W(d.m_bDataE2On != 0)},
    {"E1", "E1 (V) = ", V(d.m_afDataStepE[0]), Fmt::Number,
     W(double(d.m_afDataStepTime[0]) >= 0.0099)},
    {"t1", "t1 (s) = ", V(d.m_afDataStepTime[0]), Fmt::Number,
     W(double(d.m_afDataStepTime[0]) >= 0.0099)},
    {"E2", "E2 (V) = ", V(d.m_afDataStepE[1]), Fmt::Number,
     W(double(d.m_afDataStepTime[1]) >= 0.0099)},
    {"t2", "t2 (s) = ", V(d.m_afDataStepTime[1]), Fmt::Number,
     W(double(d.m_afDataStepTime[1]) >= 0.0099)},
    {"E3", "E3 (V) = ", V(d.m_afDataStepE[2]), Fmt::Number, nullptr},
    {"t3", "t3 (s) = ", V(d.m_afDataStepTime[2]), Fmt::Number, nullptr},
    {"Te On", "Te On (s) = ", V(d.m_afDataStepTime[0]), Fmt::Number, nullptr},
    {"Te Off", "Te Off (s) = ", V(d.m_afDataStepTime[1]), Fmt::Number, nullptr},
    {"T Sonic", "T Sonic (s) = ", V(d.m_afDataStepTime[2]), Fmt::Number, nullptr},
    {"Incr E", "Incr E (V) = ", V(d.m_fDataIncrE), Fmt::Number, nullptr},
    {"Init P/N", "Init P/N = ", V(d.m_fDataInitPN), Fmt::PN, nullptr},
    {"Scan Rate", "Scan Rate (V/s) = ", V(d.m_fDataScanRate), Fmt::Number, nullptr},
    {"Scan Rate (A/s)", "Scan Rate (A/s) = ", V(d.m_fDataScanRate), Fmt::Number, nullptr},
    {"Total Data Points", "Total Data Points = ", V(d.m_fDataTotalPoints), Fmt::Fixed0, nullptr},
    {"Data Points per Sine", "Data Points per Sine = ", V(d.m_fDataRunTime), Fmt::Fixed0,
     nullptr},
    {"Segment", "Segment = ", V(d.m_fDataSegments), Fmt::Number, nullptr},
    {"Init E (segment)", "Init E (V) = ", V(d.m_afDataSweepStartE[k]), Fmt::Number, nullptr},
    {"Final E (segment)", "Final E (V) = ", V(d.m_afDataSweepEndE[k]), Fmt::Number, nullptr},
    {"Scan Rate (segment)", "Scan Rate (V/s) = ", V(d.m_afDataSweepRate[k]), Fmt::Number,
     nullptr},
    {"Step E", "Step E (V) = ", V(d.m_afDataStepE[k]), Fmt::Number, nullptr},
    {"Step Time", "Step Time (s) = ", V(d.m_afDataStepTime[k]), Fmt::Number, nullptr},
    {"Smpl Interval (s)", "Smpl Interval (s) = ", V(d.m_fDataRunTime), Fmt::Number, nullptr},
    {"i%d", "i%d (A) = ", V(d.m_afDataStepE[k]), Fmt::Number, nullptr},
    {"E%d", "E%d (V) = ", V(d.m_afDataStepE[k]), Fmt::Number, nullptr},
    {"T%d", "T%d (s) = ", V(d.m_afDataStepTime[k]), Fmt::Number, nullptr},
    {"Smpl Width %d", "Smpl Width %d (s) = ", V(d.m_afDataSweepRate[k]), Fmt::Number, nullptr},
    {"Cycle", "Cycle = ", V(d.m_fDataSegments), Fmt::Number, nullptr},
    {"Step", "Step = ", V(d.m_fDataSegments), Fmt::Number, nullptr},
    {"Smpl Interval (V)", "Smpl Interval (V) = ", V(d.m_fDataSampleInterval), Fmt::Number,
     nullptr},
    {"Smpl Intvl", "Smpl Intvl (s) = ", V(d.m_fDataSampleInterval), Fmt::Number, nullptr},
    {"Data Interval", "Data Interval (s) = ", V(d.m_fDataSampleInterval), Fmt::Number, nullptr},
    {"RDE Rate", "RDE Rate (rpm) = ", V(d.m_fDataRdeRate), Fmt::Number,
     W(d.m_bDataRdeDuringRun && d.m_fDataRdeRate >= 10)},
    {"RDE Rate (HMV)", "RDE Rate (rpm) = ", V(d.m_fDataRdeRate), Fmt::Number, nullptr},
    {"Hold Time at Ef", "Hold Time at Ef (s) = ", V(d.m_fDataHoldTime), Fmt::Number, nullptr},
    {"Quiet Time", "Quiet Time (s) = ", V(d.m_fDataQuietTime), Fmt::Number, nullptr},
    {"Sample Width", "Sample Width (s) = ", V(d.m_fDataSampleWidth), Fmt::Number, nullptr},
    {"Pulse Width", "Pulse Width (s) = ", V(d.m_fDataPulseWidth), Fmt::Number, nullptr},
    {"1st Pulse Width", "1st Pulse Width (s) = ", V(d.m_fDataPulseWidth), Fmt::Number, nullptr},
    {"2nd Pulse Width", "2nd Pulse Width (s) = ", V(d.m_fDataPulseWidth2), Fmt::Number, nullptr},
    {"Pulse Period", "Pulse Period (s) = ", V(d.m_fDataPulsePeriod), Fmt::Number, nullptr},
    {"Amplitude", "Amplitude (V) = ", V(d.m_fDataAmplitude), Fmt::Number, nullptr},
    {"Modul Amp", "Modul Amp (rpm) = ", V(d.m_fDataAmplitude), Fmt::Number, nullptr},
    {"Frequency", "Frequency (Hz) = ", V(d.m_fDataFrequency), Fmt::Number, nullptr},
    {"Modul Freq", "Modul Freq (Hz) = ", V(d.m_fDataFrequency), Fmt::Number, nullptr},
    {"Phase", "Phase (Deg) = ", V(d.m_fDataPhase), Fmt::Number, nullptr},
    {"Clean E", "Clean E (V) = ", V(d.m_afDataStepE[0]), Fmt::Number, nullptr},
    {"Clean T", "Clean T (s) = ", V(d.m_afDataStepTime[0]), Fmt::Number, nullptr},
    {"Clean E1", "Clean E1 (V) = ", V(d.m_afDataStepE[0]), Fmt::Number, nullptr},
    {"Clean T1", "Clean T1 (s) = ", V(d.m_afDataStepTime[0]), Fmt::Number, nullptr},
    {"Clean E2", "Clean E2 (V) = ", V(d.m_afDataStepE[3]), Fmt::Number, nullptr},
    {"Clean T2", "Clean T2 (s) = ", V(d.m_afDataStepTime[3]), Fmt::Number, nullptr},
    {"Pulse E1", "Pulse E1 (V) = ", V(d.m_afDataStepE[1]), Fmt::Number, nullptr},
    {"Pulse T1", "Pulse T1 (s) = ", V(d.m_afDataStepTime[1]), Fmt::Number, nullptr},
    {"Pulse E2", "Pulse E2 (V) = ", V(d.m_afDataStepE[2]), Fmt::Number, nullptr},
    {"Pulse T2", "Pulse T2 (s) = ", V(d.m_afDataStepTime[2]), Fmt::Number, nullptr},
    {"Pulse E3", "Pulse E3 (V) = ", V(d.m_afDataStepE[4]), Fmt::Number, nullptr},
    {"Pulse T3", "Pulse T3 (s) = ", V(d.m_afDataStepTime[4]), Fmt::Number, nullptr},
    {"Pulse E4", "Pulse E4 (V) = ", V(d.m_afDataStepE[5]), Fmt::Number, nullptr},
    {"Pulse T4", "Pulse T4 (s) = ", V(d.m_afDataStepTime[5]), Fmt::Number, nullptr},
    {"Run Time", "Run Time (s) = ", V(d.m_fDataRunTime), Fmt::Number, nullptr},
    {"Step Period", "Step Period (s) = ", V(d.m_fDataPulsePeriod), Fmt::Number, nullptr},
    {"Sample Period", "Sample Period (s) = ", V(d.m_fDataPulsePeriod), Fmt::Number, nullptr},
    {"End i Ratio", "End i Ratio (%) = ", V(d.m_fDataEndCurrentRatio), Fmt::Number, nullptr},
    // The end condition is the current ratio: the document keeps no end-condition mode.
    {"End i", "End i Ratio (%) = ", V(d.m_fDataEndCurrentRatio), Fmt::Number,
     W(d.m_nTechnique != TECH_SECM)},
    {"Preelectrolysis E", "Preelectrolysis E (V) = ", V(d.m_fDataPreelectrolysisE), Fmt::Number,
     W(double(d.m_fDataHoldTime) >= 0.001)},
    {"Preelectrolysis T", "Preelectrolysis T (s) = ", V(d.m_fDataHoldTime), Fmt::Number,
     W(double(d.m_fDataHoldTime) >= 0.001)},
    {"Current", "Current (A) = ", V(d.m_fDataCurrent), Fmt::Number, nullptr},
    {"Cathodic i", "Cathodic i (A) = ", V(d.m_fDataCurrent), Fmt::Number, nullptr},
    {"Anodic i", "Anodic i (A) = ", V(d.m_fDataAnodicCurrent), Fmt::Number, nullptr},
    {"Initial i", "Initial i (A) = ", V(d.m_fDataCurrent), Fmt::Number, nullptr},
    {"Final i", "Final i (A) = ", V(d.m_fDataAnodicCurrent), Fmt::Number, nullptr},
    {"Deposition E", "Deposition E (V) = ", V(d.m_fDataDepositionE), Fmt::Number,
     W(Stripped(d, true))},
    {"Deposition T", "Deposition T (s) = ", V(d.m_fDataDepositionTime), Fmt::Number,
     W(Stripped(d, false))},
    {"High Freq", "High Freq (Hz) = ", V(d.m_fDataHighFreq), Fmt::Number, nullptr},
    {"Low Freq", "Low Freq (Hz) = ", V(d.m_fDataLowFreq), Fmt::Number, nullptr},
    {"Meas Time", "Meas Time (sec) = ", V(d.m_fDataMeasTime), Fmt::Number,
     W(d.m_fDataHighFreq > 10)},
    {"Cycles (1-10Hz)", "Cycles (1-10Hz) = ", V(d.m_afDataCycles2[0]), Fmt::Number,
     W(d.m_fDataLowFreq < 10 && d.m_fDataHighFreq > 1)},
    {"Cycles (.1-1Hz)", "Cycles (.1-1Hz) = ", V(d.m_afDataCycles2[1]), Fmt::Number,
     W(d.m_fDataLowFreq < 1 && double(d.m_fDataHighFreq) > 0.1)},
    {"Cycles (.01-.1Hz)", "Cycles (.01-.1Hz) = ", V(d.m_afDataCycles2[2]), Fmt::Number,
     W(double(d.m_fDataLowFreq) < 0.1 && double(d.m_fDataHighFreq) > 0.01)},
    {"Cycles (.001-.01Hz)", "Cycles (.001-.01Hz) = ", V(d.m_afDataCycles2[3]), Fmt::Number,
     W(double(d.m_fDataLowFreq) < 0.01 && double(d.m_fDataHighFreq) > 0.001)},
    {"Cycles (.0001-.001Hz)", "Cycles (.0001-.001Hz) = ", V(d.m_afDataCycles2[4]),
     Fmt::Number, W(double(d.m_fDataLowFreq) < 0.001)},
    {"Sens 2", "Sens 2 (A/V) = ", V(d.m_fDataSens2), Fmt::Number,
     W(d.m_bDataSecondChannel &&
       (double(d.m_fDataScanRate) > 0.0100001 || !d.m_bDataAutoSens))},
    {"Max Incr", "Max Incr (um) = ", V(d.m_fDataMaxIncr), Fmt::Number, nullptr},
    {"X Distance", "X Distance (um) = ", V(d.m_fDataXDist), Fmt::Number, nullptr},
    {"Y Distance", "Y Distance (um) = ", V(d.m_fDataYDist), Fmt::Number, nullptr},
    {"Incr. Dist.", "Incr. Dist. (um) = ", V(d.m_fDataIncrDist), Fmt::Number, nullptr},
    {"Incr. Time", "Incr. Time (s) = ", V(d.m_fDataIncrTime), Fmt::Number, nullptr},
    {"Withdraw Dist", "Withdraw Dist (um) = ", V(d.m_fDataWithdrawDist), Fmt::Number, nullptr},
};
// clang-format on

#undef V
#undef W

// A line of a technique's list, with the condition the list adds to the line's own.
enum class Pre {
    None,
    // Used for the sensitivity of the sweep lists, which is left out for slow scans under
    // automatic sensitivity.
    FastOrManual,
    Segments,
    NotDetector,
    PhaseMode,
    ImpedanceProbe,
    NotPotentialNoise,
    GeneralPurpose
};
// One step of a technique's list. The default condition lets most entries be written as a key
// alone.
struct Entry {
    // Either a key of kLines or one of the special names below. A key that is neither prints
    // nothing and gives no message, so check the spelling when adding one.
    const char* key;
    Pre pre = Pre::None;
};

// An initializer_list does not own its entries. Those here live as long as the static table they
// are written in, but a TechniqueLines filled inside a function and copied out would refer to
// entries that are gone.
struct TechniqueLines {
    // Compared with the technique number of the displayed data. Rows need not be in order, and a
    // number without a row prints no lines from this table. Impedance data take their own two
    // lists instead.
    int technique;
    std::initializer_list<Entry> lines;
};

// Lines drawn by their own code rather than from the line table.
constexpr const char* kSensitivity = "Sensitivity";
// The special names have no row in kLines, so each needs its own test in Draw. Without one,
// FindLine would return null and the line would drop out silently.
constexpr const char* kSensitivityCC = "Sensitivity (CC)";
constexpr const char* kImpMode = "Imp mode";
// Kept in the lists to mark the place of the line, though Draw returns on it without printing.
constexpr const char* kQcm = "QCM f0";
constexpr const char* kLongMove = "Long Move";
constexpr const char* kScanDirection = "Scan Direction";
constexpr const char* kSegmentChoice = "Segment choice";
// Stands for up to six steps, each with its own lines, so one entry can grow into many lines.
constexpr const char* kStepLoop = "step loop"; // STEP, SSTEP, ISTEP, IPAD
// Prints the one segment chosen for display, while the segment choice at the end of the same list
// names that choice.
constexpr const char* kSweepStepBlock = "sweep-step block";
constexpr const char* kSurfaceBlock = "surface-interrogation block";

// clang-format off
const TechniqueLines kTechniques[] = {
    {0, {{"Init E"}, {"High E"}, {"Low E"}, {"Final E (if enabled)"}, {"Init P/N"},
         {"Scan Rate"}, {"Segment"}, {"Smpl Interval (V)"}, {"RDE Rate"}, {"Quiet Time"},
         {kSensitivity, Pre::FastOrManual}, {"2nd E"}, {"Sens 2"}, {kQcm}}},
    {1, {{"Init E"}, {"Final E"}, {"Center E"}, {"Scan Rate"}, {"Smpl Interval (V)"},
         {"RDE Rate"}, {"Deposition E"}, {"Deposition T"}, {"Quiet Time"},
         {kSensitivity, Pre::FastOrManual}, {"2nd E"}, {"Sens 2"}, {kQcm}}},
    {2, {{"Init E"}, {"Final E"}, {"Incr E"}, {"Segment", Pre::Segments}, {"Sample Width"},
         {"Step Period"}, {"RDE Rate"}, {"Deposition E"}, {"Deposition T"}, {"Quiet Time"},
         {kSensitivity}}},
    {3, {{"Init E"}, {"Final E"}, {"Segment"}, {"Hold Time at Ef"}, {"Scan Rate"},
         {"RDE Rate"}, {"Quiet Time"}}},
    {4, {{"Init E"}, {"High E"}, {"Low E"}, {"Init P/N"}, {"Step"}, {"Pulse Width"},
         {"Smpl Intvl"}, {"RDE Rate"}, {"Quiet Time"}, {kSensitivity}, {"2nd E"}, {"Sens 2"},
         {kQcm}}},
    {5, {{"Init E"}, {"Final E"}, {"Step"}, {"Pulse Width"}, {"Smpl Intvl"}, {"RDE Rate"},
         {"Quiet Time"}, {kSensitivityCC}}},
    {6, {{"Init E"}, {"Final E"}, {"Incr E"}, {"Amplitude"}, {"Pulse Width"},
         {"Sample Width", Pre::NotDetector}, {"Pulse Period"}, {"RDE Rate"}, {"Deposition E"},
         {"Deposition T"}, {"Quiet Time"}, {kSensitivity}, {"2nd E"}, {"Sens 2"}}},
    {7, {{"Init E"}, {"Final E"}, {"Incr E"}, {"Pulse Width"}, {"Sample Width", Pre::NotDetector},
         {"Pulse Period"}, {"RDE Rate"}, {"Quiet Time"}, {kSensitivity}}},
    {8, {{"Init E"}, {"Final E"}, {"Incr E"}, {"Amplitude"}, {"Frequency"}, {"RDE Rate"},
         {"Deposition E"}, {"Deposition T"}, {"Quiet Time"}, {kSensitivity}, {"2nd E"},
         {"Sens 2"}}},
    {9, {{"Init E"}, {"Final E"}, {"Incr E"}, {"Amplitude"}, {"Frequency"},
         {"Phase", Pre::PhaseMode}, {"Sample Period"}, {"RDE Rate"}, {"Deposition E"},
         {"Deposition T"}, {"Quiet Time"}, {kSensitivity}}},
    {10, {{"Init E"}, {"Final E"}, {"Incr E"}, {"Amplitude"}, {"Frequency"},
          {"Phase", Pre::PhaseMode}, {"Sample Period"}, {"RDE Rate"}, {"Deposition E"},
          {"Deposition T"}, {"Quiet Time"}, {kSensitivity}}},
    {11, {{"Init E"}, {"Smpl Intvl"}, {"Run Time"}, {"RDE Rate"}, {"Quiet Time"},
          {kSensitivity}, {"2nd E"}, {"Sens 2"}, {kQcm}}},
    {12, {{"Init E"}, {"End i Ratio"}, {"Data Interval"}, {"Preelectrolysis E"},
          {"Preelectrolysis T"}}},
    {13, {{"Init E"}, {"Final E"}, {"Incr E"}, {"RDE Rate (HMV)"}, {"Modul Freq"},
          {"Modul Amp"}, {"Cycle"}, {"Quiet Time"}, {kSensitivity}}},
    {15, {{"Cathodic i"}, {"Anodic i"}, {"Init P/N"}, {"Data Interval"}, {"High E Limit"},
          {"High E Hold Time"}, {"Low E Limit"}, {"Low E Hold Time"}, {"Cathodic Time"},
          {"Anodic Time"}, {"Segment"}, {"RDE Rate"}, {kQcm}}},
    {16, {{"Deposition E"}, {"Deposition T"}, {"Final E"}, {"Current", Pre::GeneralPurpose},
          {"RDE Rate"}, {"Quiet Time"}}},
    {17, {{"Init E"}, {"Amplitude"}, {"Frequency"}, {"Smpl Intvl"}, {"Run Time"},
          {"RDE Rate"}, {"Quiet Time"}}},
    {18, {{"Clean E"}, {"Clean T"}, {"Pulse E1"}, {"Pulse T1"}, {"Pulse E2"}, {"Pulse T2"},
          {"Run Time"}, {"Init E"}, {"Quiet Time"}, {kSensitivity}, {"2nd E"}, {"Sens 2"}}},
    {19, {{"E1"}, {"t1"}, {"E2"}, {"t2"}, {"E3"}, {"t3"}, {"Incr E"}, {"Init E"}, {"Final E"},
          {"Run Time"}, {"Quiet Time"}, {kSensitivity}, {"2nd E"}, {"Sens 2"}}},
    {20, {{"Clean E1"}, {"Clean T1"}, {"Pulse E1"}, {"Pulse T1"}, {"Pulse E2"}, {"Pulse T2"},
          {"Clean E2"}, {"Clean T2"}, {"Pulse E3"}, {"Pulse T3"}, {"Pulse E4"}, {"Pulse T4"},
          {"Run Time"}, {"Init E"}, {"Quiet Time"}, {kSensitivity}}},
    {21, {{"Initial i"}, {"Final i"}, {"Scan Rate (A/s)"}, {"Data Interval"}, {"High E Limit"},
          {"Low E Limit"}, {"RDE Rate"}}},
    {22, {{"Init E"}, {"Final E"}, {"Incr E"}, {"Amplitude"}, {"1st Pulse Width"},
          {"2nd Pulse Width"}, {"Sample Width", Pre::NotDetector}, {"Pulse Period"},
          {"RDE Rate"}, {"Deposition E"}, {"Deposition T"}, {"Quiet Time"}, {kSensitivity},
          {"2nd E"}, {"Sens 2"}}},
    {23, {{"Probe E"}, {"Subt. E"}, {kSensitivity}, {"X Distance"}, {"Y Distance"},
          {"Incr. Dist."}, {"Incr. Time"}, {kLongMove}, {"End i"}, {"Max Incr"},
          {"Quiet Time"}, {"Frequency", Pre::ImpedanceProbe}, {"Amplitude", Pre::ImpedanceProbe}}},
    {24, {{"Probe E"}, {"Subt. E"}, {kSensitivity}, {"End i"}, {"Max Incr"}, {"Withdraw Dist"},
          {"Quiet Time"}}},
    {25, {{"Probe E"}, {"Subt. E"}, {kSensitivity}, {"X Distance"}, {"Incr. Dist."},
          {"Incr. Time"}, {kScanDirection}, {"Quiet Time"}, {"Frequency", Pre::ImpedanceProbe},
          {"Amplitude", Pre::ImpedanceProbe}}},
    {26, {{"Smpl Intvl"}, {"Run Time"}, {kQcm}}},
    {27, {{kSweepStepBlock}, {"RDE Rate"}, {"Quiet Time"}, {kSensitivity}, {kSegmentChoice}}},
    {28, {{"Init E"}, {"Final E"}, {"Incr E"}, {"Frequency"}, {"Amplitude"}, {"Quiet Time"}}},
    {29, {{kStepLoop}, {"Cycle"}, {"Smpl Intvl"}, {"RDE Rate"}, {"Quiet Time"}, {kSensitivity}}},
    {30, {{"Smpl Intvl"}, {"Run Time"}, {kQcm}}},
    {31, {{kStepLoop}, {"Cycle"}, {"RDE Rate"}, {"Quiet Time"}, {kSensitivity}}},
    {32, {{kStepLoop}, {"Cycle"}, {"High E Limit"}, {"Low E Limit"}, {"Smpl Intvl"},
          {"RDE Rate"}}},
    {33, {{kStepLoop}, {"Cycle"}, {"RDE Rate"}, {"Quiet Time"}, {kSensitivity}}},
    {34, {{"Probe E"}, {"Probe E On"}, {"Subt. E"}, {"Subt. E (second)"}, {kSensitivity},
          {"X Distance"}, {"Y Distance"}, {"Incr. Dist."}, {"Incr. Time"}, {kLongMove},
          {"End i"}, {"Max Incr"}, {"Withdraw Dist"}, {"Quiet Time"}}},
    {36, {{"Current"}, {"Te On"}, {"Te Off"}, {"T Sonic"}, {"Cycle"}}},
    {37, {{"OC E"}, {"Smpl Intvl"}, {"Run Time"}, {kSensitivity, Pre::NotPotentialNoise}}},
    {38, {{"Smpl Interval (V)"}, {"Frequency"}, {"Phase"}, {kSensitivity}}},
    {39, {{kSurfaceBlock}}},
    {41, {{"Init E"}, {"Final E"}, {"Frequency"}, {"Amplitude"}, {"Total Data Points"},
          {"Data Points per Sine"}, {"Segment"}, {"RDE Rate"}, {"Deposition E"},
          {"Deposition T"}, {"Quiet Time"}, {kSensitivity}}},
    // The Z-probe list draws Quiet Time once.
    {42, {{"Probe E"}, {"Subt. E"}, {"Quiet Time"}, {"Smpl Interval (V)"}, {"Current"},
          {"Max Incr"}, {kSensitivity}}},
    {43, {{"Anodic i"}, {"Cathodic i"}, {"Init P/N"}, {"Data Interval"}, {"High E Limit"},
          {"High E Hold Time"}, {"Low E Limit"}, {"Low E Hold Time"}, {"Cathodic Time"},
          {"Anodic Time"}, {"Segment"}, {"RDE Rate"}, {kQcm}}},
};
// clang-format on

const std::initializer_list<Entry> kImpedanceFixedMode = {{"Init E"},
                                                          {"High Freq"},
                                                          {"Low Freq"},
                                                          {"Amplitude"},
                                                          {"RDE Rate"},
                                                          {"Quiet Time"},
                                                          {"Meas Time"},
                                                          {"Cycles (1-10Hz)"},
                                                          {"Cycles (.1-1Hz)"},
                                                          {"Cycles (.01-.1Hz)"},
                                                          {"Cycles (.001-.01Hz)"},
                                                          {"Cycles (.0001-.001Hz)"}};
// Unlike the fixed-mode list, this one prints the impedance mode and has neither the measuring
// time nor the 1-10 Hz cycles. The frequency span picks the cycle lines: from 0.05 to 1000 Hz it
// prints those for .1-1 Hz and .01-.1 Hz, and the two lower bands drop out because the low
// frequency is above them.
const std::initializer_list<Entry> kImpedance = {{"Init E"},
                                                 {"High Freq"},
                                                 {"Low Freq"},
                                                 {kImpMode},
                                                 {"Amplitude"},
                                                 {"RDE Rate"},
                                                 {"Quiet Time"},
                                                 {"Cycles (.1-1Hz)"},
                                                 {"Cycles (.01-.1Hz)"},
                                                 {"Cycles (.001-.01Hz)"},
                                                 {"Cycles (.0001-.001Hz)"}};

// Compares the characters and not the pointers, as equal string literals need not share one
// address. Both pointers must be non-null.
bool Is(const char* key, const char* name) { return std::strcmp(key, name) == 0; }

// A plain scan from the top, which is enough for a table this short. The result points into the
// static table, so it stays valid and must not be freed.
const ParamLine* FindLine(const char* key)
{
    for (const ParamLine& l : kLines)
        if (std::strcmp(l.key, key) == 0) return &l;
    // An unknown key is no error here: Draw takes the null and prints nothing.
    return nullptr;
}

// Tests only the condition added by the list. Entries asks this first, and Draw then tests the
// row's own condition, so a line can still be left out after this returns true.
bool PreHolds(Pre pre, const Doc& d)
{
    // clang-format off
    switch (pre) {
    case Pre::None: return true;
    case Pre::FastOrManual:
        // The limit lies slightly above 0.01 so that a rate of 0.01 V/s stays on the slow side in
        // spite of rounding. At 0.01 with automatic sensitivity the line is left out, at 0.05 it
        // is printed, and with automatic sensitivity off it is printed at either rate.
        return double(d.m_fDataScanRate) > 0.0100001 || !d.m_bDataAutoSens;
    // The count is stored as a float, so the limit lies between whole numbers: 1 segment hides the
    // line and 2 show it.
    case Pre::Segments: return double(d.m_fDataSegments) > 1.1;
    case Pre::NotDetector: return !kDetectorModel;
    // The phase is listed only while the data are shown in plot mode 1, so changing the display
    // can add or remove the line.
    case Pre::PhaseMode: return d.m_nDataPlotMode == 1;
    // Frequency and amplitude belong to a probe scan only in this probe mode. The same two keys
    // stand without a condition in the lists of other techniques.
    case Pre::ImpedanceProbe: return d.m_nProbeMode == 3;
    case Pre::NotPotentialNoise: return d.m_nDataNoiseSignal != 1;
    case Pre::GeneralPurpose: return kGeneralPurposeModel;
    }
    // clang-format on
    return true;
}

// Writes the lines of the parameter list of a document into the view's text column.
class ParameterListWriter {
public:
    // Dereferences the view's document at once, so a view without one must be turned away before a
    // writer is built. The document is held const, and the writer changes only the view's text and
    // line position.
    ParameterListWriter(CRoView& view, vnk::DrawSurface* pDC)
        : v(view), dc(pDC), d(*view.GetDocument())
    {
    }

    // Prints the technique's list, then the resistance lines, which apply to any technique, and
    // last a gap. The lines follow one another through the view's m_fTextLine, which DrawPlot sets
    // to zero at the start of a paint, so the order of the calls is the order on the page.
    void Write()
    {
        const int t = d.m_nDataTechnique;
        if (t == TECH_IMP) {
            // Impedance is the one technique whose list depends on the instrument model as well as
            // on the data.
            Entries(FixedImpedanceModel(d) ? kImpedanceFixedMode : kImpedance);
        } else {
            // The scan does not stop at a match. Each technique has one row, so its list is
            // printed once, but a second row with the same number would be printed after the
            // first.
            for (const TechniqueLines& row : kTechniques)
                if (row.technique == t) Entries(row.lines);
        }
        // The iR compensation of the run: the compensated resistance, and the uncompensated
        // one only with it.
        if (double(d.m_fDataFloatReserved3) > 1) {
            // Values of 1 ohm or less count as not set. With 50 and 0 only "Comp R" is printed,
            // with 50 and 80 both lines are, and with 0 and 80 neither is.
            Labelled("Comp R (ohm) = ", d.m_fDataFloatReserved3);
            if (double(d.m_fDataFloatReserved4) > 1)
                Labelled("UC R (ohm) = ", d.m_fDataFloatReserved4);
        }
        // Leaves half a line free below the list, also when the list printed nothing.
        v.m_fTextLine += 0.5f;
    }

private:
    // Copying the list by value is cheap, because an initializer_list refers to its entries and
    // does not copy them.
    void Entries(std::initializer_list<Entry> lines)
    {
        // Element 0 is passed for every entry. Lines for other elements come from the blocks,
        // which call Draw themselves with their own index.
        for (const Entry& e : lines)
            if (PreHolds(e.pre, d)) Draw(e.key, 0);
    }

    // The text reaches DrawTextLine through the view's m_szText, so each call overwrites the line
    // before it and the two statements must stay in this order.
    void Line(const std::string& text)
    {
        v.m_szText = text;
        v.DrawTextLine(dc);
    }
    // Prints a value without a condition. The blocks use it for lines that have no row in kLines.
    void Labelled(const char* label, float value)
    {
        Line(std::string(label) + v.FormatNumber(value));
    }

    // Prints the line of one key. Special names go to their own methods, and the rest are looked
    // up in kLines, tested, formatted and printed. The step blocks call back into it with an
    // element index, so it may be entered again from one of its own branches.
    void Draw(const char* key, int k)
    {
        // The special names must be tested before the table is searched, since they have no row
        // there.
        if (Is(key, kSensitivity)) return Sensitivity();
        if (Is(key, kSensitivityCC)) return SensitivityCC();
        if (Is(key, kImpMode)) return ImpMode();
        if (Is(key, kQcm)) return;
        if (Is(key, kLongMove))
            return Line(d.m_bXLongDirection ? "Long Move = Y" : "Long Move = X");
        if (Is(key, kScanDirection)) return ScanDirection();
        if (Is(key, kSegmentChoice)) return SegmentChoice();
        if (Is(key, kStepLoop)) return StepLoop();
        if (Is(key, kSweepStepBlock)) return SweepStepBlock();
        if (Is(key, kSurfaceBlock)) return SurfaceBlock();
        const ParamLine* l = FindLine(key);
        // An unknown key or a failed condition ends here before the value is read, and no empty
        // line is left behind.
        if (!l || (l->when && !l->when(d, k))) return;
        const float value = l->value(d, k);
        std::string text;
        // Only labels with a place for a number go through the formatter, which keeps the bare
        // percent sign of "End i Ratio (%)" out of it.
        if (std::strstr(l->label, "%d")) {
            char head[64];
            // Elements count from 0 and labels from 1: "i%d (A) = " with k = 2 becomes "i3 (A) =
            // ". The buffer size bounds the write, so a longer label would be cut short and still
            // be terminated.
            std::snprintf(head, sizeof head, l->label, k + 1);
            text = head;
        } else {
            text = l->label;
        }
        // There is no default branch, so a format added to Fmt needs its own case, or its line
        // would show the label alone.
        switch (l->fmt) {
        case Fmt::Number: text += v.FormatNumber(value); break;
        case Fmt::Fixed4: text += v.FormatFixed(value, 4); break;
        case Fmt::Fixed0: text += v.FormatFixed(value, 0); break;
        // Zero prints N and any other value prints P.
        case Fmt::PN: text += value == 0 ? "N" : "P"; break;
        }
        Line(text);
    }

    // Prints one line in either case: the words for automatic sensitivity or the value in A/V, not
    // both.
    void Sensitivity()
    {
        if (d.m_bAutoSens) return Line("Auto Sens");
        Labelled("Sensitivity (A/V) = ", d.m_fDataSensitivity);
    }

    // The sensitivity index chooses between a charge scale and a current scale. Indexes 12 to 15
    // are charge ranges, and 11 or less, negative numbers included, print the stored value in A/V.
    void SensitivityCC()
    {
        const int index = d.m_nDataSensitivityIndex;
        if (index > 11) {
            const float charge[] = {1e-6f, 1e-7f, 1e-8f, 1e-9f};
            // Index 12 is the first entry, so 13 gives charge[1], which is 1e-7 C/V. An index
            // above 15 would run past the array and falls back to 1e-6.
            Labelled("Sensitivity (C/V) = ", index <= 15 ? charge[index - 12] : 1e-6f);
        } else {
            Labelled("Sensitivity (A/V) = ", d.m_fDataSensitivity);
        }
    }

    void ImpMode()
    {
        switch (d.m_nDataImpMode) {
        case 0: return Line("Imp FT");
        case 1: return Line("Imp SF");
        case 2: return Line("Imp GS");
        // A mode outside 0 to 2 is settled by the older-style yes or no flag, so some mode is
        // printed whatever the number.
        default: return Line(d.m_bDataImpFT ? "Imp FT" : "Imp SF");
        }
    }

    void ScanDirection()
    {
        static const char* const kText[] = {"Scan Direction = X", "Scan Direction = Y",
                                            "Scan Direction = Z"};
        const int s = d.m_nDataScanDirection;
        // A direction outside 0 to 2 prints nothing, which also keeps the index inside the array.
        if (s >= 0 && s <= 2) Line(kText[s]);
    }

    // Names what the plot shows: modes 12, 13 and 14 are groups of segments. Other modes are
    // single segments counted from 0, so mode 4 prints "Segment = 5".
    void SegmentChoice()
    {
        const int p = d.m_nDataPlotMode;
        if (p == 12) return Line("All Sweep Segments");
        if (p == 13) return Line("All Step Segments");
        if (p == 14) return Line("All Segments");
        Labelled("Segment = ", float(p + 1));
    }

    // Prints the potential or current and the time of each step in use. A step that is left out
    // does not renumber the others: with times 1, 0 and 2 the lines are E1, T1, E3 and T3.
    void StepLoop()
    {
        const int t = d.m_nDataTechnique;
        for (int k = 0; k < 6; ++k) {
            // A step with no positive time is not in use. Written this way round, the test skips a
            // NaN time as well.
            if (!(d.m_afDataStepTime[k] > 0)) continue;
            // Both labels read the same array, which holds currents for ISTEP and potentials for
            // the other techniques.
            Draw(t == TECH_ISTEP ? "i%d" : "E%d", k);
            Draw("T%d", k);
            // For SSTEP a sample width follows every second step, so k = 1, 3 and 5 print widths
            // 2, 4 and 6. It comes after the time check, so a step with no time loses its width
            // line too.
            if (t == TECH_SSTEP && k % 2 == 1) Draw("Smpl Width %d", k);
        }
    }

    // Plot modes 0 to 11 alternate between sweeps and steps, two modes to an array element. Mode 4
    // is the sweep of element 2 and mode 5 the step of element 2.
    void SweepStepBlock()
    {
        const int p = d.m_nDataPlotMode;
        // The choices that show several segments lie above 11 and have no single set of values, so
        // nothing is printed here and SegmentChoice names them later in the list. Negative modes
        // must leave too, as they would give a bad index.
        if (p > 11 || p < 0) return;
        const int k = p / 2;
        if (p % 2 == 0) {
            Draw("Init E (segment)", k);
            Draw("Final E (segment)", k);
            Draw("Scan Rate (segment)", k);
            // The interval is shared by all sweeps, so its row ignores the index and 0 will do.
            Draw("Smpl Interval (V)", 0);
        } else {
            Draw("Step E", k);
            Draw("Step Time", k);
            // This row reads m_fDataRunTime, which the lists of other techniques print as "Run
            // Time". The field's meaning depends on the technique.
            Draw("Smpl Interval (s)", 0);
        }
    }

    // Substrate and probe waveforms of surface-interrogation data: each a sweep or a step.
    void SurfaceBlock()
    {
        // Gathers the fields of one electrode, which lie in differently named members of the
        // document, so that one loop can print both sides in the same order.
        struct Side {
            // 0 is a sweep and 1 is a step. Any other value leaves the whole side out, its title
            // included.
            int waveform;
            const char *sweepTitle, *stepTitle;
            // Index of this side in the document's sweep and step arrays: 0 for the substrate and
            // 1 for the probe.
            int element;
            // The sweep interval is printed only for a sweep and the pulse width only for a step,
            // while the segments and the quiet time are printed for both.
            float sweepInterval, pulseWidth, segments, quiet;
            // Counts from 0, one less than the negative exponent that is printed.
            int sensIndex;
        };
        // The probe's waveform is the set-up's probe Sweep / Step choice, its segment count the
        // probe's own (kept beside the impedance cycle counts).
        // clang-format off
        const Side sides[] = {
            {d.m_nScanDirection, "Substrate Sweep:", "Substrate Step:", 0,
             d.m_fDataSampleInterval2, d.m_fDataPulseWidth, d.m_fDataSegments,
             d.m_fDataQuietTime, d.m_nDataSensitivityIndex},
            {d.m_nPlotChannel, "Probe Sweep:", "Probe Step:", 1, d.m_fDataSampleWidth,
             d.m_fDataPulseWidth2, d.m_afDataCycles2[1], d.m_fDataRunTime,
             d.m_nDataSens2Index},
        };
        // clang-format on
        for (const Side& s : sides) {
            if (s.waveform != 0 && s.waveform != 1) continue;
            const bool sweep = s.waveform == 0;
            // A line with a single blank sets a probe sweep apart from the substrate's lines above
            // it. A probe step gets no such line.
            if (sweep && s.element == 1) Line(" ");
            Line(sweep ? s.sweepTitle : s.stepTitle);
            Labelled("Init E (V) = ", d.m_afDataSweepStartE[s.element]);
            Labelled("Final E (V) = ", d.m_afDataSweepEndE[s.element]);
            if (sweep) {
                Labelled("Scan Rate (V/s) = ", d.m_afDataSweepRate[s.element]);
                // A sweep takes its interval from the side's own field, while a step takes it
                // below from the step-time array. The label is the same and carries no unit.
                Labelled("Smpl Interval = ", s.sweepInterval);
            } else {
                Labelled("Pulse Width (s) = ", s.pulseWidth);
                Labelled("Smpl Interval = ", d.m_afDataStepTime[s.element]);
            }
            Labelled("Segment = ", s.segments);
            Labelled("Quiet Time (s) = ", s.quiet);
            char text[64];
            // The exponent is written straight into the text and no power is computed: index 5
            // prints 1e-6, and index 0 prints 1e-1.
            std::snprintf(text, sizeof text, "Sensitivity (A/V) = 1e-%d", s.sensIndex + 1);
            Line(text);
        }
    }

    // References, so the writer must not outlive the view or its document. DrawParameterList uses
    // it as a temporary within one statement.
    CRoView& v;
    vnk::DrawSurface* dc;
    const Doc& d;
};

} // namespace

// The entry point for the view. It may be called only during a paint with the text position
// already set, since the list starts at the current text line and moves on from there.
void CRoView::DrawParameterList(DC* pDC)
{
    // Must come before the writer is built, because its constructor dereferences the document.
    if (!m_pDoc) return;
    ParameterListWriter(*this, pDC).Write();
}
