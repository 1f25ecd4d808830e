// The column-title line of the data section: a base set per technique, replaced by the set
// of the last recording condition that holds, then the additions.
#include "datafile/CDataFile.h"
#include "datafile/CDataListDlg.h"

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace {
using Titles = std::vector<std::string>;
const char* const kZpp = "Z\"/ohm";

// The separator goes before each title but the first, so no trailing one is left; an empty set
// gives an empty string.
std::string Join(const Titles& t, const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < t.size(); ++i) out += (i ? s : "") + t[i];
    return out;
}
} // namespace

// Collects the titles in t and joins them at the end. Their number and order must agree with what
// the row writers, WriteSpecialPoint among them, put out.
std::string CDataListDlg::BuildColumnTitles() const
{
    // Separator code 3 is treated as code 0 for the title line; the other codes are passed on
    // unchanged.
    const std::string S = GetSeparator(m_fmt.nSeparator == 3 ? 0 : m_fmt.nSeparator);
    const bool charge = m_fmt.bCharge != 0;
    // The two flags exclude each other, so at most one of the quartz crystal sets is chosen; the
    // second needs the extra Y2 value.
    const bool qcm = m_bQcm && !m_bHasY2, qcmY2 = m_bQcm && m_bHasY2;
    const bool imp3 = m_fmt.b3ColumnImpedance != 0;
    Titles t;
    // Replaces the whole set instead of adding to it, so when several conditions hold, the last
    // call wins. The first list is for listings without the charge column, the second for those
    // with it. Reordering the calls changes the titles.
    auto pick = [&](bool cond, Titles off, Titles on) {
        if (cond) t = charge ? std::move(on) : std::move(off);
    };
    // The same replacement for techniques whose titles do not depend on the charge option.
    auto set = [&](bool cond, Titles v) {
        if (cond) t = std::move(v);
    };
    // Starts the set with the given abscissa title. The modulus and phase titles are left out
    // under the same format flag that drops those columns from the rows.
    auto impedance = [&](const char* first) {
        t = {first, "Z'/ohm", kZpp};
        if (!imp3) {
            t.push_back("Z/ohm");
            t.push_back("Phase/deg");
        }
    };
    // Set by the cases that may carry a time column; the title is added after the switch, so it
    // comes last whichever set was chosen.
    bool addTime = false;

    // clang-format off
    switch (m_nTechnique) {
    case 0: case 1:
        pick(true, {"Potential/V", "Current/A"}, {"Potential/V", "Current/A", "Charge/C"});
        // With both the second channel and the auxiliary voltage recorded, the following call
        // overrides this one, and a quartz crystal set overrides both.
        pick(m_bSecondChannel, {"Potential/V", "i1/A", "i2/A"}, {"Potential/V", "i1/A", "i2/A", "Q1/C"});
        pick(m_bAuxRecording, {"Potential/V", "Current/A", "Voltage/V"},
             {"Potential/V", "Current/A", "Voltage/V", "Charge/C"});
        pick(qcm, {"Potential/V", "Current/A", "Frequency/Hz"},
             {"Potential/V", "Current/A", "Frequency/Hz", "Charge/C"});
        pick(qcmY2, {"Potential/V", "Current/A", "Frequency/Hz", "Resistance/ohm"},
             {"Potential/V", "Current/A", "Frequency/Hz", "Resistance/ohm", "Charge/C"});
        addTime = true;
        break;
    case 4: case 29:
        pick(true, {"Time/sec", "Current/A"}, {"Time/sec", "Current/A", "Charge/C"});
        pick(m_bSecondChannel, {"Time/sec", "i1/A", "i2/A"}, {"Time/sec", "i1/A", "i2/A", "Q1/C"});
        pick(m_bAuxRecording, {"Time/sec", "i1/A", "Voltage/V"},
             {"Time/sec", "i1/A", "Voltage/V", "Charge/C"});
        // Unlike case 11 below, the quartz crystal sets here carry a charge title ahead of the
        // frequency even when the charge option is off.
        pick(qcm, {"Time/sec", "i1/A", "Charge/C", "Frequency/Hz"},
             {"Time/sec", "i1/A", "Charge/C", "Frequency/Hz", "Charge/C"});
        pick(qcmY2, {"Time/sec", "i1/A", "Charge/C", "Frequency/Hz", "Resistance/ohm"},
             {"Time/sec", "i1/A", "Charge/C", "Frequency/Hz", "Resistance/ohm", "Charge/C"});
        break;
    case 11:
        pick(true, {"Time/sec", "Current/A"}, {"Time/sec", "Current/A", "Charge/C"});
        pick(m_bSecondChannel, {"Time/sec", "i1/A", "i2/A"}, {"Time/sec", "i1/A", "i2/A", "Q1/C"});
        pick(m_bAuxRecording, {"Time/sec", "i1/A", "Voltage/V"},
             {"Time/sec", "i1/A", "Voltage/V", "Q1/C"});
        pick(qcm, {"Time/sec", "i1/A", "Frequency/Hz"},
             {"Time/sec", "i1/A", "Frequency/Hz", "Charge/C"});
        pick(qcmY2, {"Time/sec", "i1/A", "Frequency/Hz", "Resistance/ohm"},
             {"Time/sec", "i1/A", "Frequency/Hz", "Resistance/ohm", "Charge/C"});
        break;
    case 27:
        pick(true, {"Potential/V", "i/A__or__Time/sec", "i/A"},
             {"Potential/V", "i/A  or  Time/sec", "i/A", "Charge/C"});
        // Here the auxiliary set comes before the second channel's, so the channel wins if both
        // are recorded, the reverse of the cases above.
        pick(m_bAuxRecording, {"Potential/V", "Current/A", "Voltage/V__or__Time/sec", "Current/A", "Voltage/V"},
             {"Potential/V", "Current/A", "Voltage/V__or__Time/sec", "Current/A", "Voltage/V", "Charge/C"});
        pick(m_bSecondChannel, {"Potential/V", "i1/A", "i2/A__or__Time/sec", "i1/A", "i2/A"},
             {"Potential/V", "i1/A", "i2/A__or__Time/sec", "i1/A", "i2/A", "Q1/C"});
        break;
    case 33: case 38:
        // The charge option has no influence in these two cases; each set is fixed.
        t = {"Time/sec", "Current/A"};
        set(m_bSecondChannel, {"Time/sec", "i1/A", "i2/A"});
        set(m_bAuxRecording, {"Time/sec", "i1/A", "Voltage/V"});
        set(qcm, {"Time/sec", "i1/A", "Charge/C", "Frequency/Hz"});
        set(qcmY2, {"Time/sec", "i1/A", "Charge/C", "Frequency/Hz", "Resistance/ohm"});
        break;
    case 15: case 43:
        // The battery layout has ten fixed columns. Leaving the switch here keeps the recording
        // conditions below from replacing them.
        if (m_fmt.bCpBatteryTest) {
            t = {"Time/sec", "Potential/V", "Step", "Cycle", "Current/A", "ChargeCapacity(Ah)",
                 "DischargeCapacity(Ah)", "ChargeEnergy(Wh)", "DischargeEnergy(Wh)", "dV/dt(V/s)"};
            break;
        }
        // The second channel's set overrides the auxiliary one here, and both give way to the
        // quartz crystal sets.
        t = {"Time/sec", "Potential/V"};
        set(m_bAuxRecording, {"Time/sec", "Potential/V", "Voltage/V"});
        set(m_bSecondChannel, {"Time/sec", "Potential/V", "Current/A"});
        set(qcm, {"Time/sec", "Potential/V", "Charge/C", "Frequency/Hz"});
        set(qcmY2, {"Time/sec", "Potential/V", "Charge/C", "Frequency/Hz", "Resistance/ohm"});
        break;
    case 26: case 16: case 21: case 32:
        t = {"Time/sec", "Potential/V"};
        set(qcm, {"Time/sec", "Potential/V", "Frequency/Hz"});
        set(qcmY2, {"Time/sec", "Potential/V", "Frequency/Hz", "Resistance/ohm"});
        break;
    case 3:
        // The logarithm is a regular column here, and the optional time title follows it.
        t = {"Potential/V", "Current/A", "log(i/A)"};
        addTime = true;
        break;
    case 5: t = {"Time/sec", "Charge/C"}; break;
    case 12: t = {"Time/sec", "Charge/C", "Current/A"}; break;
    case 8:
        // A second channel leaves room for the two currents alone; the forward and reverse titles
        // appear without it.
        t = m_bSecondChannel ? Titles{"Potential/V", "i1/A", "i2/A"}
                             : Titles{"Potential/V", "Diff(i/A)", "For(i/A)", "Rev(i/A)"};
        break;
    case 18:
        // The second channel's set is applied after this choice, so it also replaces the
        // four-column layout.
        t = m_bDpaAllCurrents ? Titles{"Time/s", "Diff(i/A)", "For(i/A)", "Rev(i/A)"}
                              : Titles{"Time/sec", "Current/A"};
        set(m_bSecondChannel, {"Time/sec", "i1/A", "i2/A"});
        break;
    case 20:
        t = m_bDdpaAllCurrents ? Titles{"Time/s", "i1/A", "i2/A", "i3/A", "i4/A"}
                               : Titles{"Time/sec", "i1/A", "i2/A"};
        break;
    case 19:
        // The pointer is tested first, so a missing data object is not dereferenced and falls to
        // the time titles, as a zero potential increment does.
        t = m_pData && m_pData->m_fIncrE != 0 ? Titles{"Potential/V", "Current/A"}
                                              : Titles{"Time/sec", "Current/A"};
        break;
    case 9: case 10: {
        // This case appends to its base set instead of replacing it. The quartz crystal titles
        // come first and the derived quantity last, the order in which WriteSpecialPoint adds
        // those columns.
        t = {"Potential/V", "Total(i/A)", "In-phase(i/A)", "Out-of-phase(i/A)"};
        if (qcm) t.push_back("QCM/Hz");
        if (qcmY2) {
            t.push_back("QCM/Hz");
            t.push_back("QCM Res/ohm");
        }
        char buf[64];
        switch (m_nAcvMode) {
        case 1:
            // The phase angle becomes part of the title: 45 gives 45.0_deg(i/A). Without a data
            // object the angle is shown as 0.0.
            std::snprintf(buf, sizeof buf, "%.1f_deg(i/A)", m_pData ? double(m_pData->m_fPhase) : 0.0);
            t.push_back(buf);
            break;
        case 2: t.push_back("Phase(deg)"); break;
        case 3: t.push_back("Capacitance(F)"); break;
        case 4: t.push_back("Resistance(Ohm)"); break;
        default: break;
        }
        break;
    }
    case 14: impedance("Freq/Hz"); break;
    case 17: impedance("time/s"); break;
    case 28: impedance("Potential/V"); break;
    case 24: t = {"Distance/um, Current/A"}; break;
    case 25:
        // The probe's mode decides the quantity; mode 3 uses the impedance layout over time. A
        // mode outside 0 to 3 leaves the set empty.
        switch (m_nProbeMode) {
        case 0: t = {"Distance/um", "Current/A"}; break;
        case 1: t = {"Distance/um", "Potential/V"}; break;
        case 2: t = {"Distance/um", "Height/um"}; break;
        case 3: impedance("time/s"); break;
        default: break;
        }
        break;
    case 30:
        set(qcm, {"Time/sec", "dF/Hz"});
        set(qcmY2, {"Time/sec", "dF/Hz", "dR/ohm"});
        break;
    case 31:
        t = {"Time/sec"};
        // A current gets its title when its own sample width is above zero, and the numbering is
        // kept: if just the entry at index 3 is positive, the titles are Time/sec and i2/A.
        // Without a data object the time stands alone.
        if (m_pData) {
            if (m_pData->m_afSampleWidthN[1] > 0) t.push_back("i1/A");
            if (m_pData->m_afSampleWidthN[3] > 0) t.push_back("i2/A");
            if (m_pData->m_afSampleWidthN[5] > 0) t.push_back("i3/A");
        }
        break;
    case 36: t = {"Time/sec", "Potential/V"}; break;
    case 37:
        // Modes 0, 1 and 2 list current, voltage or both; another mode leaves the titles empty.
        if (m_nOcpMode == 0) t = {"Time/sec", "Current/A"};
        else if (m_nOcpMode == 1) t = {"Time/sec", "Voltage/V"};
        else if (m_nOcpMode == 2) t = {"Time/sec", "Current/A", "Voltage/V"};
        break;
    case 39:
        // Direction 0 lists against potential and 1 against time; another value gives no titles.
        if (m_nScanDirection == 0) t = {"Potential/V", "i/A"};
        else if (m_nScanDirection == 1) t = {"Time/sec", "i/A"};
        break;
    // Three titles and nothing after them (no leftover line text).
    case 40: t = {"Time/s", "Distance/um", "Voltage/V"}; break;
    case 42: t = {"Time/s", "Distance/um", "Current/V"}; break;
    default:
        // Techniques without a case of their own get the potential sets. The charge option is not
        // consulted: the charge title comes with the quartz crystal sets alone.
        t = {"Potential/V", "Current/A"};
        set(m_bSecondChannel, {"Potential/V", "i1/A", "i2/A"});
        set(m_bAuxRecording, {"Potential/V", "Current/A", "Voltage/V"});
        set(qcm, {"Potential/V", "Current/A", "Charge/C", "Frequency/Hz"});
        set(qcmY2, {"Potential/V", "Current/A", "Charge/C", "Frequency/Hz", "Resistance/ohm"});
        addTime = true;
        break;
    }
    // clang-format on
    if (addTime && m_fmt.bTime) t.push_back("Time/s");
    // A set left empty, as in case 30 without quartz crystal recording, makes an empty title line.
    return Join(t, S);
}
