// Cyclic voltammetry: the single-electrode, "Electrode 2", electrode 2 mode and eight-electrode
// forms.
#include "variants/ui/VariantTable.h"

namespace variants {
namespace {

const char* const kCaption = "Cyclic Voltammetry Parameters";

// The shared base of the forms below; With puts the electrode 2 or eight-electrode slots on top. A
// range or label given here applies wherever a member text names none, as with m_fQuietTime, which
// is listed bare.
const Catalog& Cv()
{
    static const Catalog c{{
        FloatSlot("m_fInitE", 134, "Init E (V)", -10, 10),
        FloatSlot("m_fHighE", 149, "High E (V)", -10, 10),
        FloatSlot("m_fLowE", 150, "Low E (V)", -10, 10),
        FloatSlot("m_fFinalE", 135, "Final E (V)", -10, 10),
        ListSlot("m_nInitPolarity", 436, "Initial Scan Polarity", "polarity"),
        FloatSlot("m_fScanRate", 137, "Scan Rate (V/s)", 0.000001, 10000),
        IntSlot("m_nSegments", 128, "Sweep Segments", 1, 1000000),
        FloatSlot("m_fSampleInterval", 138, "Sample Interval (V)", 0.001, 0.064),
        FloatSlot("m_fQuietTime", 139, "Quiet Time (sec)", 0, 100000),
        ListSlot("m_nSensIndex", 321, "Sensitivity (A/V)", "S5"),
        CheckSlot("m_bAutoSens", 523, "Auto Sens if Scan Rate <= 0.01 V/s"),
        CheckSlot("m_bFinalEEnabled", 1461, "Enable Final E"),
        CheckSlot("m_bAuxRecording", 1062, "Auxiliary Signal Recording if Scan Rate <= 0.25 V/s"),
        CheckSlot("m_bCompleteCycles", 1069, "Scan Complete Cycles"),
        CheckSlot("m_bHighResAdc", 1111, "High Resolution ADC if Scan Rate <= 0.5 V/s"),
        CheckSlot("m_bQcmOn", 1113, "QCM On if Scan Rate <= 0.25 V/s"),
        CheckSlot("m_bSwapElectrodes", 1063, "Swap Electrode 1 and 2"),
    }};
    return c;
}

// Applying E2Mode here spares the callers that step. The variant is returned by value, so they can
// go on to chain Toggle and By.
Variant Mode(int id, const char* caption, const std::string& members)
{
    Variant v(id, caption, Cv().With(E2ModeGroup()), members);
    // Changes v in place; what the call returns is not used.
    v.E2Mode();
    return v;
}

// Adds the group but no toggle. The dialogs that list m_bE2Scan chain Toggle(538, ...) themselves;
// 187 and 347 lack that member and do not.
Variant Group2(int id, const std::string& members)
{
    return Variant(id, kCaption, Cv().With(E2Group()), members);
}

// Uses the base catalog alone, which has no electrode 2 slots, so the member texts passed here
// leave those members out.
Variant Single(int id, const std::string& members, const char* caption = kCaption)
{
    return Variant(id, caption, Cv(), members);
}

// The inner quotes are part of the member text and set off a label that contains spaces. The label
// has to follow its member name and a space, so the piece before it ends in a space.
const char* const kSwap25 = "\"Swap Electrode 1 and 2 if Scan Rate is <= 25 V/s\"";
// Gives 0.1 V/s where the catalog's label has 0.25. This changes the wording alone; the scan rate
// range is set separately in the member text.
const char* const kAux1 = "\"Auxiliary Signal Recording if Scan Rate <= 0.1 V/s\"";
const char* const kAux5 = "\"Auxiliary Signal Recording if Scan Rate <= 0.5 V/s\"";
// Half the 0.01 V/s of the catalog's label.
const char* const kAuto005 = "\"Auto Sens if Scan Rate <= 0.005 V/s\"";
// Used by 347 and 345; the other dialogs with this box keep the catalog's 0.5 V/s.
const char* const kHighRes2 = "\"High Resolution ADC if Scan Rate <= 0.2 V/s\"";
// Begins with a comma, so it has to follow a complete member entry. The Mode dialogs below all end
// with it, which gives them these three electrode 2 members as plain ones.
const char* const kFlags = ", m_bE2On plain, m_bE2Scan plain, m_bE2DiffScan plain";

// Joins the parts with nothing between them, so commas and spaces must be in the pieces
// themselves. Taking std::string parts lets literals and the pointer constants above be mixed
// freely, which + between two char pointers does not allow.
std::string S(std::initializer_list<std::string> parts)
{
    std::string s;
    for (const auto& p : parts) s += p;
    return s;
}

} // namespace

// Text shared by several dialogs is kept in strings named after one of their ids. How such a
// string ends decides what may follow: after a bare member name a comma or a label, after a
// trailing space a label, after a comma and space another member.
void RegisterCvVariants()
{
    // The electrode 2 mode group.
    const std::string m722 =
        "m_nSegments, m_fE2Potential, m_fHighE, m_fInitE, m_fLowE, m_fQuietTime, "
        "m_fSampleInterval 0.001..0.064, m_fScanRate 0.000001..10000, m_nInitPolarity, "
        "m_nSensIndex S5, m_nSensIndex2 S5, m_fDiffE -0.2..0.2, m_nE2Mode, m_bAutoSens, "
        "m_bAuxRecording, m_bFinalEEnabled, m_fFinalE";
    // m722 ends with a bare member name, so the added text starts with a comma. kSwap25 comes
    // straight after m_bSwapElectrodes because it is that member's label.
    Register(Mode(722, kCaption, S({m722, ", m_bSwapElectrodes ", kSwap25, kFlags})));
    // Ends with a space after m_bAuxRecording, so the next piece must be its label; 829 and 744
    // both put kAux1 there. Compared with m722, the scan rate stops at 5000 instead of 10000 V/s
    // and both lists are S2 instead of S5.
    const std::string m829 =
        "m_nSegments, m_fE2Potential, m_fHighE, m_fInitE, m_fLowE, m_fQuietTime, "
        "m_fSampleInterval 0.001..0.064, m_fScanRate 0.000001..5000, m_nInitPolarity, "
        "m_nSensIndex S2, m_nSensIndex2 S2, m_fDiffE -0.2..0.2, m_nE2Mode, m_bAutoSens, "
        "m_bAuxRecording ";
    Register(
        Mode(829, kCaption,
             S({m829, kAux1, ", m_bFinalEEnabled, m_fFinalE, m_bSwapElectrodes ", kSwap25, kFlags}))
            .By({24}));
    // Has the members of 829 without the electrode swap box.
    Register(
        Mode(744, kCaption, S({m829, kAux1, ", m_bFinalEEnabled, m_fFinalE", kFlags})).By({23}));
    // The toggle links the Enable Final E box, 1461, with the Final E edit, 135, so both ids must
    // agree with the catalog. m_fDiffE may reach 0.4 either way here; the other mode dialogs stop
    // at 0.2.
    Register(
        Mode(
            636, kCaption,
            S({"m_bAutoSens ", kAuto005,
               ", m_bAuxRecording, m_nSegments, m_fInitE, m_fQuietTime, "
               "m_fSampleInterval 0.001..0.064, m_fScanRate 0.000001..20000, m_nInitPolarity, m_nSensIndex S5, "
               "m_fE2Potential, m_nSensIndex2 S5, m_fDiffE -0.4..0.4, m_nE2Mode, m_bFinalEEnabled, m_fFinalE, "
               "m_fHighE, m_fLowE",
               kFlags}))
            .Toggle(1461, {135}, true)
            .By({21}));
    // The sample interval goes down to 0.000001 V, below the catalog's 0.001 V. The Final E
    // members are absent, so there is no toggle on 1461.
    Register(
        Mode(
            520, kCaption,
            S({"m_bAutoSens ", kAuto005, ", m_bAuxRecording ", kAux5,
               ", m_bCompleteCycles, m_nSegments, m_fHighE, m_fInitE, m_fLowE, m_fQuietTime, "
               "m_fSampleInterval 0.000001..0.064, m_fScanRate 0.000001..20000, m_nInitPolarity, m_nSensIndex S3, "
               "m_bHighResAdc, m_fE2Potential, m_nSensIndex2 S3, m_fDiffE -0.2..0.2, m_nE2Mode",
               kFlags}))
            .By({20}));
    // kAux1 completes the entry for m_bAuxRecording; the comma at the start of the next piece then
    // opens the one for m_bHighResAdc.
    Register(
        Mode(
            548, "Parameters for Cyclic Voltammetry",
            S({"m_nSegments, m_fE2Potential, m_fHighE, m_fInitE, m_fLowE, m_fQuietTime, "
               "m_fSampleInterval 0.001..0.064, m_fScanRate 0.000001..30, m_bSwapElectrodes, m_bCompleteCycles, "
               "m_nInitPolarity, m_nSensIndex S2, m_nSensIndex2 S2, m_fDiffE -0.2..0.2, m_nE2Mode, m_bAuxRecording ",
               kAux1, ", m_bHighResAdc", kFlags}))
            .By({26}));
    // The potentials name 3.275 V one by one because the catalog allows 10 V: a main potential
    // left bare would keep the wider range.
    Register(Mode(
        510, kCaption,
        S({"m_nSegments, m_fE2Potential -3.275..3.275, m_fHighE -3.275..3.275, m_fInitE -3.275..3.275, "
           "m_fLowE -3.275..3.275, m_fQuietTime, m_fSampleInterval 0.0002..0.064, m_fScanRate 0.000001..500, "
           "m_bSwapElectrodes, m_bCompleteCycles, m_nInitPolarity, m_nSensIndex S2, m_nSensIndex2 S2, "
           "m_fDiffE -0.2..0.2, m_nE2Mode",
           kFlags})));
    // Follows the pattern of 510 with 2.4 V as the limit, a scan rate of at most 10 V/s, and no
    // swap box.
    Register(
        Mode(
            603, "Parameters for Cyclic Voltammetry",
            S({"m_nSegments, m_fE2Potential -2.4..2.4, m_fHighE -2.4..2.4, m_fInitE -2.4..2.4, "
               "m_fLowE -2.4..2.4, m_fQuietTime, m_fSampleInterval 0.001..0.064, m_fScanRate 0.000001..10, "
               "m_bCompleteCycles, m_nInitPolarity, m_nSensIndex S4, m_nSensIndex2 S4, m_fDiffE -0.2..0.2, "
               "m_nE2Mode",
               kFlags}))
            .By({7}));

    // The "Electrode 2" group.
    const std::string m480 =
        "m_bE2On, m_nSegments, m_fE2Potential -2..2, m_fHighE -2..2, m_fInitE -2..2, "
        "m_fLowE -2..2, m_fQuietTime, m_fSampleInterval 0.001..0.064, ";
    // m480 ends with a comma and a space, so the added piece starts with a member name. 480 and
    // 189 share everything up to the scan rate and then differ: 10 V/s with list S1 against 0.5
    // V/s with S6.
    Register(
        Group2(480, m480 +
                        "m_fScanRate 0.000001..10, m_bE2Scan, m_bCompleteCycles, m_nInitPolarity, "
                        "m_nSensIndex S1, m_nSensIndex2 S1")
            .Toggle(538, {522}, false)
            .By({6}));
    Register(
        Group2(189, m480 +
                        "m_fScanRate 0.000001..0.5, m_bE2Scan, m_bCompleteCycles, m_nInitPolarity, "
                        "m_nSensIndex S6, m_nSensIndex2 S6")
            .Toggle(538, {522}, false)
            .By({22}));
    // m480 does not fit here, as the potentials reach 3.275 V and the scan box comes second.
    Register(
        Group2(
            310,
            "m_bE2On, m_bE2Scan, m_nSegments, m_fE2Potential -3.275..3.275, m_fHighE -3.275..3.275, "
            "m_fInitE -3.275..3.275, m_fLowE -3.275..3.275, m_fQuietTime, "
            "m_fSampleInterval 0.001..0.064, m_fScanRate 0.000001..25, m_bSwapElectrodes, "
            "m_bCompleteCycles, m_nInitPolarity, m_nSensIndex S2, m_nSensIndex2 S2")
            .Toggle(538, {522}, false)
            .By({25}));
    // The order has no m_bE2Scan, hence no toggle on 538. S5 and S12 are the same pair of lists as
    // in the amperometry dialog for 18.
    Register(
        Group2(
            187,
            S({"m_nSegments, m_fE2Potential, m_fHighE, m_fInitE, m_fLowE, m_fQuietTime, "
               "m_fSampleInterval 0.001..0.064, m_fScanRate 0.001..10000, m_bAutoSens ",
               kAuto005,
               ", m_bE2On, m_bCompleteCycles, m_nInitPolarity, m_nSensIndex S5, m_nSensIndex2 S12"}))
            .By({18}));
    // Three labels replace the catalog's, each straight after the member it belongs to. S3 and S11
    // are the same pair of lists as in the amperometry dialog for 19.
    Register(
        Group2(
            347,
            S({"m_bAutoSens ", kAuto005, ", m_bAuxRecording ", kAux5,
               ", m_bE2On, m_bCompleteCycles, m_nSegments, m_fE2Potential, m_fHighE, m_fInitE, m_fLowE, "
               "m_fQuietTime, m_fSampleInterval 0.001..0.064, m_fScanRate 0.000001..10000, m_nInitPolarity, "
               "m_nSensIndex S3, m_nSensIndex2 S11, m_bHighResAdc ",
               kHighRes2}))
            .By({19}));

    // Single electrode.
    const std::string m721 =
        "m_nSegments, m_fHighE, m_fInitE, m_fLowE, m_fQuietTime, m_fScanRate 0.000001..10000, "
        "m_fSampleInterval 0.001..0.064, m_nInitPolarity, m_nSensIndex, m_bAutoSens, "
        "m_bAuxRecording, m_bFinalEEnabled, m_fFinalE";
    // m721 names no list after m_nSensIndex. ListsBy offers three for control 321: cases 0, 1 and
    // 2 give S2, S5 and S13. m_nSensScale carries =1, and case 1 is S5, the list that Cv names as
    // well.
    Register(Single(721, m721 + ", m_nSensScale plain =1")
                 .ListsBy(321, {{0, "S2"}, {1, "S5"}, {2, "S13"}})
                 .By({5}));
    // One dialog covers both 23 and 24, whereas the mode dialogs are separate because 829 has the
    // swap box and 744 does not.
    Register(
        Single(
            743,
            S({"m_nSegments, m_fHighE, m_fInitE, m_fLowE, m_fQuietTime, m_fScanRate 0.000001..5000, "
               "m_fSampleInterval 0.001..0.064, m_nInitPolarity, m_nSensIndex S2, m_bAutoSens, "
               "m_bAuxRecording ",
               kAux1, ", m_bFinalEEnabled, m_fFinalE"}))
            .By({23, 24}));
    // Without ListsBy, the bare m_nSensIndex in m721 stays on the catalog's S5.
    Register(Single(773, m721 + ", m_bQcmOn").By({12}));
    // The Final E edit is tied to its box as in 636, with the same two ids.
    Register(
        Single(
            635,
            "m_bAutoSens, m_bAuxRecording, m_nSegments, m_fInitE, m_fQuietTime, "
            "m_fSampleInterval 0.001..0.064, m_fScanRate 0.000001..20000, m_nSensIndex S5, m_fFinalE, "
            "m_bFinalEEnabled, m_fHighE, m_fLowE, m_nInitPolarity")
            .Toggle(1461, {135}, true)
            .By({13, 17}));
    // QCM and automatic sensitivity exclude each other.
    Register(
        Single(
            363,
            "m_bAutoSens, m_bCompleteCycles, m_nSensIndex S3, m_nSegments 1..10000, m_fHighE, m_fInitE, "
            "m_fLowE, m_fQuietTime, m_fSampleInterval 0.001..0.05, m_fScanRate 0.000001..20000, "
            "m_nInitPolarity, m_bQcmOn \"QCM On if Scan Rate <= 1V/s\"")
            .On(1113,
                [](Model& m, int) {
                    // Works out the new state first: 0 becomes on, any other value off. Switching
                    // on then clears automatic sensitivity; switching off leaves it alone, so it
                    // does not come back by itself.
                    const bool on = m.Get("m_bQcmOn") == 0;
                    m.Set("m_bQcmOn", on);
                    if (on) m.Set("m_bAutoSens", 0);
                },
                {523})
            .On(523,
                [](Model& m, int) {
                    // Flips the value, and the next line takes it back while QCM is on. With QCM
                    // at 1 the member goes 0, 1, 0; with QCM at 0 it goes 0, 1 and stays.
                    m.Set("m_bAutoSens", m.Get("m_bAutoSens") == 0);
                    // This has to come after the flip, which would otherwise leave the member at 1
                    // with QCM on. Both handlers list 523, the Auto Sens id, since either can
                    // force this member to 0.
                    if (m.Get("m_bQcmOn") != 0) m.Set("m_bAutoSens", 0);
                },
                {523})
            .By({10}));
    // The QCM box keeps the catalog's 0.25 V/s label, where 363 gives 1 V/s.
    Register(
        Single(
            582,
            "m_bAutoSens, m_bAuxRecording, m_bCompleteCycles, m_nSegments, m_fHighE, m_fInitE, m_fLowE, "
            "m_fQuietTime, m_fSampleInterval 0.000001..0.064, m_fScanRate 0.000001..2000, m_nInitPolarity, "
            "m_nSensIndex S3, m_bHighResAdc, m_bQcmOn")
            .By({11}));
    // m_bHighResAdc must stay last and bare: 345 appends a label to it, while 522 uses the text as
    // it is and shows the catalog's 0.5 V/s.
    const std::string m345 =
        S({"m_bAutoSens, m_bAuxRecording ", kAux5,
           ", m_bCompleteCycles, m_nSegments, m_fHighE, m_fInitE, m_fLowE, m_fQuietTime, "
           "m_fSampleInterval 0.000001..0.064, m_fScanRate 0.000001..20000, m_nInitPolarity, "
           "m_nSensIndex S3, m_bHighResAdc"});
    // The added space keeps the member name apart from its quoted label.
    Register(Single(345, m345 + " " + kHighRes2).By({15}));
    Register(Single(522, m345).By({16}));
    Register(
        Single(
            144,
            "m_nSegments, m_fHighE, m_fInitE, m_fLowE, m_fQuietTime, m_fSampleInterval 0.001..0.064, "
            "m_fScanRate 0.000001..20000, m_bAutoSens, m_bCompleteCycles, m_nInitPolarity, m_nSensIndex S3")
            .By({14}));
    Register(
        Single(
            596,
            "m_bAutoSens, m_bAuxRecording \"Auxiliary Singal Recording if Scan Rate <= 0.25 V/s\", "
            "m_bCompleteCycles, m_nSegments, m_fHighE, m_fInitE, m_fLowE, m_fQuietTime, "
            "m_fSampleInterval 0.000001..0.064, m_fScanRate 0.000001..2000, m_nInitPolarity, m_nSensIndex S7")
            .By({4}));
    Register(
        Single(
            452,
            "m_bAutoSens, m_bCompleteCycles, m_nSegments, m_fHighE, m_fInitE, m_fLowE, m_fQuietTime, "
            "m_fSampleInterval 0.001..0.064, m_fScanRate 0.000001..500, m_nInitPolarity, m_nSensIndex S8")
            .By({3}));
    // The caption is passed after the joined text. The scan rate limit of 30 V/s and list S2 are
    // those of 548, the mode dialog for 26.
    Register(
        Single(
            547,
            S({"m_nSegments, m_fHighE, m_fInitE, m_fLowE, m_fQuietTime, m_fScanRate 0.000001..30, "
               "m_fSampleInterval 0.001..0.064, m_bCompleteCycles, m_nInitPolarity, m_nSensIndex S2, m_bAuxRecording ",
               kAux1, ", m_bHighResAdc"}),
            "Parameters for Cyclic Voltammetry")
            .By({26}));
    // The scan rate stops at 0.5 V/s, whereas 310, the Electrode 2 dialog for 25, goes up to 25
    // V/s.
    Register(
        Single(
            309,
            "m_nSegments, m_fHighE -3.275..3.275, m_fInitE -3.275..3.275, m_fLowE -3.275..3.275, "
            "m_fQuietTime, m_fScanRate 0.000001..0.5, m_fSampleInterval 0.001..0.064, m_bCompleteCycles, "
            "m_nInitPolarity, m_nSensIndex S2")
            .By({25}));
    // Potential range, scan rate and list agree with 480, the Electrode 2 dialog for 6.
    const std::string m481 =
        "m_nSegments, m_fHighE -2..2, m_fInitE -2..2, m_fLowE -2..2, m_fQuietTime, "
        "m_fSampleInterval 0.001..0.064, m_fScanRate 0.000001..10, m_bCompleteCycles, "
        "m_nInitPolarity, m_nSensIndex S1";
    Register(Single(481, m481).By({6}));
    Register(
        Single(
            607,
            "m_nSegments, m_fHighE -2.4..2.4, m_fInitE -2.4..2.4, m_fLowE -2.4..2.4, m_fQuietTime, "
            "m_fSampleInterval 0.001..0.064, m_fScanRate 0.000001..10, m_bCompleteCycles, "
            "m_nInitPolarity, m_nSensIndex S4")
            .By({7}));
    // Repeats the members of m481 with the scan rate cut to 0.5 V/s and list S6, the same two
    // changes that set 189 apart from 480.
    Register(Single(188,
                    "m_nSegments, m_fHighE -2..2, m_fInitE -2..2, m_fLowE -2..2, m_fQuietTime, "
                    "m_fSampleInterval 0.001..0.064, m_fScanRate 0.000001..0.5, m_bCompleteCycles, "
                    "m_nInitPolarity, m_nSensIndex S6",
                    "Cyclic Voltammetry Parameter")
                 .By({22}));
    // This dialog has no quiet time, halves the potentials to 5 V and ends the segments at 65535.
    // The alias leads m_fStepSampleInterval to the sample interval, as in 802, the
    // charge-discharge dialog for the same number.
    Register(Single(857,
                    "m_nSegments 1..65535, m_fHighE -5..5, m_fInitE -5..5, m_fLowE -5..5, "
                    "m_fSampleInterval 0.0001..0.01, m_fScanRate 0.000001..0.005, m_nInitPolarity, "
                    "m_bAutoSens \"Auto Sens\", m_nSensIndex S19")
                 .Alias("m_fStepSampleInterval", "m_fSampleInterval")
                 .By({9}));

    // Eight electrodes (electrode 7's list before electrode 6's).
    const std::string on = "m_bE2On, m_bE3On, m_bE4On, m_bE5On, m_bE6On, m_bE7On, m_bE8On, ";
    // Like the strings on and sens, this ends with a comma and a space, so another member must
    // follow it.
    const std::string scans =
        "m_bE2Scan, m_bE3Scan, m_bE4Scan, m_bE5Scan, m_bE6Scan, m_bE7Scan, m_bE8Scan, ";
    // The first list is named as S1, since the catalog's default is S5. The other seven name no
    // list and rely on the eight-electrode slots.
    const std::string sens =
        "m_nInitPolarity, m_nSensIndex S1, m_nSensIndex2, m_nSensIndex3, m_nSensIndex4, "
        "m_nSensIndex5, m_nSensIndex7, m_nSensIndex6, m_nSensIndex8, m_nSegments, ";
    // Writes one range after seven potentials: for -2..2 the text starts "m_fE2Potential -2..2,
    // m_fE3Potential -2..2, ". The trailing separator means that it cannot come last in a member
    // text.
    auto potentials = [](const char* range) {
        std::string s;
        for (int k = 2; k <= 8; ++k) s += "m_fE" + std::to_string(k) + "Potential " + range + ", ";
        return s;
    };
    // Serves 425 and 685; 843 takes EightElectrodesGain() because it lists AC coupling and gain
    // members.
    const Catalog eight = Cv().With(EightElectrodes());
    // The main potentials reach 3.276 V while electrodes 2 to 8 stop at 2 V. m_bCompleteCycles
    // sits between the on boxes and the scan boxes, so it is inserted here and kept out of the
    // strings that 685 shares.
    Variant v425(
        425, kCaption, eight,
        on + "m_bCompleteCycles, " + scans + sens + potentials("-2..2") +
            "m_fHighE -3.276..3.276, m_fInitE -3.276..3.276, m_fLowE -3.276..3.276, m_fQuietTime, "
            "m_fSampleInterval 0.001..0.02, m_fScanRate 0.000001..10, m_nMultiScanMode, m_bE1On");
    Register(v425.ElectrodeToggles(8).By({1}));
    // The high and low potentials come last, after Final E, and name no range, so the catalog's 10
    // V applies to them.
    Variant v685(
        685, kCaption, eight,
        on + scans + sens + potentials("-10..10") +
            "m_fInitE, m_fQuietTime, m_fSampleInterval 0.001..0.02, m_fScanRate 0.000001..20000, "
            "m_nMultiScanMode, m_bE1On, m_bIndependentCell, m_bFinalEEnabled, m_fFinalE, m_fHighE, m_fLowE");
    // Electrode toggles and the Final E toggle are combined. 425 has no Final E members and uses
    // the electrode toggles alone.
    Register(v685.ElectrodeToggles(8).Toggle(1461, {135}, true).By({2}));
    // Scan boxes, lists and potentials stop at electrode 4, so they are written out here instead
    // of using scans, sens and potentials. The potentials of electrodes 2 to 4 name no range and
    // rely on their slots.
    Variant v843(
        843, kCaption, Cv().With(EightElectrodesGain()),
        on +
            "m_bE2Scan, m_bE3Scan, m_bE4Scan, m_nInitPolarity, m_nSensIndex S1, m_nSensIndex2, "
            "m_nSensIndex3, m_nSensIndex4, m_nSegments, m_fE2Potential, m_fE3Potential, m_fE4Potential, "
            "m_fInitE, m_fQuietTime, m_fSampleInterval 0.001..0.02, m_fScanRate 0.000001..20000, "
            "m_nMultiScanMode, m_bE1On, m_bIndependentCell, m_bFinalEEnabled, m_fFinalE, m_fHighE, m_fLowE, "
            "m_bE5AcCoupling, m_bE5Gain10, m_bE6AcCoupling, m_bE6Gain10, m_bE7AcCoupling, m_bE7Gain10, "
            "m_bE8AcCoupling, m_bE8Gain10");
    // 4 is the last electrode with a scan box in this dialog, although the on boxes run to 8.
    Register(v843.ElectrodeToggles(4).Toggle(1461, {135}, true).By({8}));
}

} // namespace variants
