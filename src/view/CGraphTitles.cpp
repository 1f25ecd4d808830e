// CGraph::SetAxisTitles: the X and Y titles and units of a plot by technique, plot mode and
// the data's flags. The rules are data: ordered rows, each naming the techniques and plot
// modes it applies to, the flags it needs or excludes, and the title and unit it sets; a
// later matching row overrides an earlier one.
#include "view/CGraph.h"

#include "view/GraphGlobals.h"

#include <cstdint>

namespace {

// Technique ids as the titles name them.
// clang-format off
enum : int {
    // Each id is a bit position in a 64-bit technique mask and is compared with m_nTechnique, so a
    // new id must lie in 0 to 63 and agree with the number the graph stores. A number with no name
    // here, such as 13, can match only rows whose technique mask is ALL.
    kCV = 0, kLSV = 1, kSCV = 2, kTAFEL = 3, kCA = 4, kCC = 5, kDPV = 6, kNPV = 7, kSWV = 8,
    kACV = 9, kSHACV = 10, kIT = 11, kBE = 12, kIMP = 14, kCP = 15, kPSA = 16, kIMPT = 17,
    kDPA = 18, kTPA = 19, kDDPA = 20, kCPCR = 21, kDNPV = 22, kSECM = 23, kPAC = 24, kPSC = 25,
    kOCPT = 26, kSSF = 27, kIMPE = 28, kSTEP = 29, kQCM = 30, kSSTEP = 31, kISTEP = 32,
    kIPAD = 33, kSONIC = 36, kECN = 37, kSMPL = 38, kSISECM = 39, kLVDT = 40, kFTACV = 41,
    kZCCC = 42, kICHRG = 43,
};

// Data flags a row can need or exclude.
enum : uint16_t {
    // Each flag is a separate bit so that one row can combine several with |. A name added here
    // takes effect only once TitleRules::Flags sets its bit from the graph.
    QCM = 1, AUX = 2, E2 = 4, CD = 8, NEG = 16, SSF = 32, FT = 64, DIM = 128, CONC = 256,
};

// Processing history bits, in the order of m_abProcessed.
enum : uint8_t {
    // Bit i stands for m_abProcessed[i], so the order here must follow that array. ANYD is the
    // union of D1 to D5 (1 + 2 + 4 + 8 + 16 = 31); as a forbidden mask it rejects a row if one or
    // more of those bits are set. SDER takes the top bit of the uint8_t, which leaves no room for
    // a ninth step.
    D1 = 1, D2 = 2, D3 = 4, D4 = 8, D5 = 16, INTG = 32, SINT = 64, SDER = 128, ANYD = 31,
};
// clang-format on

enum class Act : uint8_t {
    X,          // set the X title and unit (a null unit keeps the unit)
    Y,          // set the Y title and unit
    // The row sets the plain unit first, so the reference suffix is added once however often the
    // titles are rebuilt.
    XVsRef,     // set X, then the reference-electrode rule on the X unit
    YVsRef,     // set Y, then the reference-electrode rule on the Y unit
    // Appends to the unit that earlier rows left, so a row that sets the plain Y unit has to come
    // before it.
    VsRefY,     // the reference-electrode rule on the Y unit only
    // Changes the graph itself and not only its titles; the flag stays cleared after the call.
    ClearE2,    // clear the second-electrode flag on the object
    // Ends only the table being applied. When it stops the standard table, SetAxisTitles still
    // goes on to kAfterRows.
    Stop,       // nothing more from this table
    Admittance, // the admittance table by plot mode
    Fourier,    // Fourier spectrum titles by the display choices
};

// Accepted without a range check, so a row with ALL also takes a technique or mode outside 0 to
// 63, which no single bit could stand for.
constexpr uint64_t ALL = ~0ull;

// Sets one bit per id: T(kCV, kCA) is 1 | 16 = 17. The shift has to be on 1ull, because ids such
// as kICHRG (43) lie beyond the bits of a 32-bit int. At least one id is required, since a fold
// over | has no value for an empty list.
template <typename... I> constexpr uint64_t T(I... ids) { return ((1ull << ids) | ...); }
// The tables use modes up to 51, so this mask needs 64 bits as well.
template <typename... I> constexpr uint64_t M(I... modes) { return ((1ull << modes) | ...); }

// One rule of a table. Its conditions are joined by "and": technique, mode, flags, processing
// history and sub value must all fit before act is carried out. X, Y and Do fill the first five
// members; the rest default to no condition and are narrowed by the modifier methods.
struct TitleRow {
    uint64_t techs;
    uint64_t modes;
    Act act;
    const char* title;
    const char* unit;
    // All bits of need must be set, while a single set bit of forbid is enough to reject the row.
    uint16_t need = 0, forbid = 0;
    uint8_t needP = 0, forbidP = 0;
    int8_t sub = -1; // probe quantity (noise mode for ECN) the row needs; -1 any

    // Returns a changed copy, so calls can be chained on a temporary inside a constant table. Bits
    // add up over repeated calls: If(QCM).If(AUX) demands both.
    constexpr TitleRow If(uint16_t f) const
    {
        TitleRow r = *this;
        r.need |= f;
        return r;
    }
    // Unless(AUX | E2 | QCM) drops the row when one of the three is set, not just when all are.
    constexpr TitleRow Unless(uint16_t f) const
    {
        TitleRow r = *this;
        r.forbid |= f;
        return r;
    }
    // The value must fit in int8_t, and a negative one means no condition.
    constexpr TitleRow Sub(int s) const
    {
        TitleRow r = *this;
        r.sub = static_cast<int8_t>(s);
        return r;
    }
    // Replaces both masks instead of adding to them, so a second call on the same row would
    // discard the first. Proc(INTG, ANYD | SDER) needs bit 32 and forbids 31 | 128 = 159.
    constexpr TitleRow Proc(uint8_t need, uint8_t forbid) const
    {
        TitleRow r = *this;
        r.needP = need;
        r.forbidP = forbid;
        return r;
    }
};

constexpr TitleRow X(uint64_t t, uint64_t m, const char* title, const char* unit)
{
    return TitleRow{t, m, Act::X, title, unit};
}
constexpr TitleRow Y(uint64_t t, uint64_t m, const char* title, const char* unit)
{
    return TitleRow{t, m, Act::Y, title, unit};
}
// For acts other than X and Y. Title and unit are read only by XVsRef and YVsRef, which set text
// before the reference rule; the other acts ignore them, hence the null defaults.
constexpr TitleRow Do(uint64_t t, uint64_t m, Act act, const char* title = nullptr,
                      const char* unit = nullptr)
{
    return TitleRow{t, m, act, title, unit};
}

// These techniques share the time and potential rows of the standard table. Rows for a subset,
// such as the mode 3 rows of kCP or kCPCR, must stand below the shared ones to win.
constexpr uint64_t kPotentiometric = T(kCP, kICHRG, kPSA, kCPCR, kISTEP, kSONIC);
// After integration these get the unit C, and after a first derivative A/s. Their rows follow the
// general ALL row, which would otherwise leave the unit empty.
constexpr uint64_t kChargeInA = T(kCV, kLSV, kCA, kIT);
// The integral is labelled VA and the first derivative A/V, the units of a current taken over
// potential. An id should be in this set or in kChargeInA but not in both, or the later row, which
// is the one for this set, would decide.
constexpr uint64_t kChargeInVA = T(kSCV, kDPV, kNPV, kSWV, kACV, kSHACV, kDNPV);

// The view's second, half-height panel (title set 3).
const TitleRow kPanelRows[] = {
    Y(ALL, ALL, "Voltage", "V").If(AUX),
    Y(ALL, ALL, "Delta Freq", "Hz").If(QCM),

    Y(T(kCV, kLSV), M(5, 7), "Charge", "C").Unless(QCM),
    Y(T(kCV, kLSV), M(6, 7), "Delta Mass", "g").If(QCM),
    Y(T(kCV, kLSV), M(9), "Delta Freq", "Hz").Unless(QCM),
    Y(T(kCV, kLSV), M(9), "Resistance", "ohm").If(QCM),

    X(T(kCA), ALL, "Time", "sec"),
    Y(T(kCA), M(5), "Delta Mass", "g").If(QCM),
    Y(T(kCA), M(7), "Delta Freq", "Hz").Unless(QCM),
    Y(T(kCA), M(7), "Resistance", "ohm").If(QCM),

    X(T(kIT, kSMPL), ALL, "Time", "sec"),
    Y(T(kIT, kSMPL), M(1), "Charge", "C").If(QCM),
    Y(T(kIT, kSMPL), M(5, 7), "Charge", "C").Unless(QCM),
    Y(T(kIT, kSMPL), M(6, 7), "Delta Mass", "g").If(QCM),
    Y(T(kIT, kSMPL), M(9), "Delta Freq", "Hz").Unless(QCM),
    Y(T(kIT, kSMPL), M(9), "Resistance", "ohm").If(QCM),

    X(T(kIMP), ALL, "log (Freq/Hz)", ""),
    Y(T(kIMP), M(0), "log (Z/ohm)", ""),
    Y(T(kIMP), M(1), "-Phase", "deg"),

    X(T(kCP, kICHRG), ALL, "Time", "sec"),
    Y(T(kCP, kICHRG), ALL, "Potential", "V"),
    Y(T(kCP, kICHRG), ALL, "Voltage", "V").If(AUX),
    Y(T(kCP, kICHRG), ALL, "Current", "A").If(E2),
    Y(T(kCP, kICHRG), M(7), "Delta Mass", "g").If(QCM),
    Y(T(kCP, kICHRG), M(9, 10), "Voltage", "V").If(AUX),
    Y(T(kCP, kICHRG), M(9, 10), "Current", "A").If(E2),
    Y(T(kCP, kICHRG), M(9, 10), "Delta Freq", "Hz").Unless(AUX | E2 | QCM),
    Y(T(kCP, kICHRG), M(9, 10), "Resistance", "ohm").If(QCM),

    X(T(kOCPT), ALL, "Time", "sec"),
    Y(T(kOCPT), ALL, "Potential", "V"),
    Y(T(kOCPT), M(5), "Delta Freq", "Hz").If(QCM),
    Y(T(kOCPT), M(6), "Delta Mass", "g").If(QCM),
    Y(T(kOCPT), M(8), "Delta Freq", "Hz").Unless(QCM),
    Y(T(kOCPT), M(8), "Resistance", "ohm").If(QCM),

    X(T(kQCM), ALL, "Time", "sec"),
    Y(T(kQCM), M(3), "Delta Freq", "Hz").Unless(QCM),
    Y(T(kQCM), M(3), "Resistance", "ohm").If(QCM),

    X(T(kECN), ALL, "Time", "sec"),
    Y(T(kECN), M(0, 3), "Current", "A"),
    Y(T(kECN), M(1, 4), "Potential", "V"),
    Y(T(kECN), M(5), "Z", "ohm"),
};

// The admittance quantities of the impedance-time, impedance-potential and probe-scan data.
const TitleRow kAdmittanceRows[] = {
    Y(ALL, M(0), "log (Z/ohm)", ""),
    Y(ALL, M(1), "-Phase", "deg"),
    Y(ALL, M(2), "Z", "ohm"),
    Y(ALL, M(3), "Z'", "ohm"),
    Y(ALL, M(4), "Z\"", "ohm"),
    Y(ALL, M(5), "Z\" & Z'", "ohm"),
    Y(ALL, M(6), "log (Z\" & Z')", ""),
    Y(ALL, M(7), "log (Y/mho)", ""),
    Y(ALL, M(8), "Y", "mho"),
    Y(ALL, M(9), "Y'", "mho"),
    Y(ALL, M(10), "Y\"", "mho"),
    Y(ALL, M(11), "Y\" & Y'", "mho"),
    Y(ALL, M(12), "log (Y\" & Y')", ""),
    Y(ALL, M(13), "Rs", "ohm"),
    Y(ALL, M(14), "Cs", "F"),
    Y(ALL, M(15), "Rp", "ohm"),
    Y(ALL, M(16), "Cp", "F"),
    Y(T(kIMPE), M(17), "1/(Cs*Cs)", "F^-2"),
    Y(T(kIMPE), M(18), "1/(Cp*Cp)", "F^-2"),
    Y(T(kIMPT), M(50), "Z' / ohm", ""),
    Y(T(kIMPE), M(50), "log Z'/ohm", ""),
    Y(T(kIMPT), M(51), "-Z \"/ ohm", ""),
    Y(T(kIMPE), M(51), "log -Z\"/ohm", ""),
};

// The standard table.
const TitleRow kStandardRows[] = {
    // CV, LSV
    Do(T(kCV, kLSV), ALL, Act::ClearE2).If(QCM),
    Do(T(kCV, kLSV), ALL, Act::Stop).If(E2),
    Y(T(kCV, kLSV), M(1), "Charge", "C").If(QCM),
    Y(T(kCV, kLSV), M(1), "Voltage", "V").If(AUX),
    Y(T(kCV, kLSV), M(2), "Delta Freq", "Hz").If(QCM),
    Y(T(kCV, kLSV), M(3), "Delta Mass", "g").If(QCM),
    Y(T(kCV, kLSV), M(8), "Resistance", "ohm"),
    Y(T(kCV, kLSV), M(10, 11), "Current", "A"),
    Y(T(kCV, kLSV), M(10), "Delta Freq", "Hz").If(QCM),
    Y(T(kCV, kLSV), M(11), "Voltage", "V").If(AUX),
    // Tafel
    X(T(kTAFEL), M(1), "log(Current/A)", ""),
    X(T(kTAFEL), M(1), "log(Current Density)", nullptr).If(CD),
    Y(T(kTAFEL), M(0), "log(Current/A)", ""),
    Y(T(kTAFEL), M(0), "log(Current Density)", nullptr).If(CD),
    Do(T(kTAFEL), M(1), Act::YVsRef, "Potential", "V"),
    Y(T(kTAFEL), M(2), "Current", "A"),
    Y(T(kTAFEL), M(2), "Current Density", "(A/cm^2)").If(CD),
    // CA
    X(T(kCA), ALL, "Time", "sec"),
    X(T(kCA), M(1), "1/Sqrt(time/sec)", ""),
    Y(T(kCA), ALL, "Delta Freq", "Hz").If(QCM),
    Y(T(kCA), M(2), "Voltage", "V").If(AUX),
    Y(T(kCA), M(3), "Delta Mass", "g").If(QCM),
    Y(T(kCA), M(6), "Resistance", "ohm"),
    Y(T(kCA), M(10, 11), "Current", "A"),
    Y(T(kCA), M(10), "Delta Freq", "Hz").If(QCM),
    Y(T(kCA), M(11), "Voltage", "V").If(AUX),
    // CC
    X(T(kCC), M(0), "Time", "sec"),
    X(T(kCC), M(1), "Sqrt(time/sec)", ""),
    Y(T(kCC), ALL, "Charge", "C"),
    // ACV
    Y(T(kACV), M(0, 1, 7, 10), "AC Current", "A"),
    Y(T(kACV), M(0, 1, 7, 10), "AC Current Density", "(A/cm^2)").If(CD),
    Y(T(kACV), M(2), "Phase", "Degree"),
    Y(T(kACV), M(3), "Capacitance", "F"),
    Y(T(kACV), M(4), "Resistance", " ohm"),
    Y(T(kACV), M(5), "Delta Freq", "Hz"),
    Y(T(kACV), M(6), "QCM Resistance", "Ohm"),
    Y(T(kACV), M(7, 10), "Delta Freq", "Hz").If(QCM),
    // i-t
    X(T(kIT), ALL, "Time", "sec"),
    Do(T(kIT), ALL, Act::Stop).If(E2),
    Y(T(kIT), M(1), "Charge", "C").Unless(AUX | QCM),
    Y(T(kIT), M(1), "Voltage", "V").If(AUX),
    Y(T(kIT), M(2), "Delta Freq", "Hz").If(QCM),
    Y(T(kIT), M(3), "Delta Mass", "g").If(QCM),
    Y(T(kIT), M(8), "Resistance", "ohm").If(QCM),
    Y(T(kIT), M(10, 11), "Current", "A"),
    Y(T(kIT), M(10), "Delta Freq", "Hz").If(QCM),
    Y(T(kIT), M(11), "Voltage", "V").If(AUX),
    // BE
    X(T(kBE), ALL, "Time", "sec"),
    Y(T(kBE), M(0), "Charge", "C"),
    Y(T(kBE), M(2), "log(Current/A)", ""),
    Y(T(kBE), M(10), "Relative Current", ""),
    // IMP
    X(T(kIMP), ALL, "log (Freq/Hz)", ""),
    X(T(kIMP), M(0), "Z'", "ohm"),
    Y(T(kIMP), M(0), "-Z\"", "ohm"),
    Y(T(kIMP), M(1, 2), "log (Z/ohm)", ""),
    Y(T(kIMP), M(3), "-Phase", "deg"),
    Y(T(kIMP), M(5), "log (Z\" & Z')", ""),
    Y(T(kIMP), M(6), "log (Y)", ""),
    X(T(kIMP), M(7), "Y'", ""),
    Y(T(kIMP), M(7), "-Y\"", ""),
    X(T(kIMP), M(8), "1 / Sqrt (w)", ""),
    Y(T(kIMP), M(8), "Z\" & Z'", "ohm"),
    X(T(kIMP), M(9), "w Z\"", ""),
    X(T(kIMP), M(10), "Z\" / w", ""),
    Y(T(kIMP), M(9, 10), "Z'", "ohm"),
    X(T(kIMP), M(11), "Sqrt (w)", ""),
    Y(T(kIMP), M(11), "cot (Phase)", ""),
    X(T(kIMP), M(12), "1 / w Z'", ""),
    Y(T(kIMP), M(12), "-1 / w Z\"", ""),
    X(T(kIMP), M(13), "Y' / w", ""),
    Y(T(kIMP), M(13), "-Y\" / w", ""),
    Y(T(kIMP), M(50), "Z' / ohm", ""),
    Y(T(kIMP), M(51), "-Z \"/ ohm", ""),
    // CP, ICHRG, PSA, CPCR, ISTEP, SONIC: time and potential, then by plot mode
    X(kPotentiometric, ALL, "Time", "sec"),
    Y(kPotentiometric, ALL, "Potential", "V"),
    Do(kPotentiometric, M(0), Act::VsRefY),
    Y(kPotentiometric, M(1), "dE/dt (V/s)", ""),
    Y(kPotentiometric, M(2), "dt/dE (s/V)", ""),
    Do(kPotentiometric, M(2), Act::XVsRef, "Potential", "V"),
    X(T(kCP, kICHRG), M(3, 4), "Capacity", "mAh"),
    X(T(kCP, kICHRG), M(3, 4), "Charge Density", "(Q/cm^2)").If(CD),
    Y(T(kCP, kICHRG), M(3, 4), "Potential", "V"),
    X(T(kCPCR), M(3), "Current", "A"),
    X(T(kCPCR), M(3), "Current Density", "(A/cm^2)").If(CD),
    Do(T(kCPCR), M(3), Act::YVsRef, "Potential", "V"),
    X(T(kCPCR), M(4), "Current", "A"),
    Y(T(kCPCR), M(4), "Power", "Watt"),
    Y(kPotentiometric, M(5), "Current", "A"),
    Y(kPotentiometric, M(5), "Delta Freq", "Hz").If(QCM),
    Y(kPotentiometric, M(6, 8), "Delta Mass", "g").If(QCM),
    Y(kPotentiometric, M(9, 11), "Potential", "V"),
    Y(kPotentiometric, M(9, 11), "Voltage", "V").If(AUX),
    Y(kPotentiometric, M(9, 11), "Current", "A").If(E2),
    Y(T(kCP, kICHRG), M(9), "Resistance", "ohm").If(QCM),
    X(kPotentiometric, M(10), "Time", "sec"),
    Y(kPotentiometric, M(10), "Potential", "V"),
    Y(kPotentiometric, M(10), "Delta Freq", "Hz").If(QCM),
    Y(kPotentiometric, M(12), "Current", "A"),
    Y(kPotentiometric, M(13), "Voltage", "V"),
    // IMPT, IMPE
    X(T(kIMPT), ALL, "Time", "sec"),
    X(T(kIMPE), ALL, "Potential", "V"),
    Do(T(kIMPT, kIMPE), ALL, Act::Admittance),
    // amperometric techniques on time
    X(T(kDPA, kDDPA, kSTEP, kSSTEP, kIPAD, kSMPL), ALL, "Time", "sec"),
    X(T(kTPA), M(0), "Time", "sec"),
    X(T(kTPA), M(1), "Potential", "V"),
    // SECM, PAC, PSC
    X(T(kSECM), M(0, 3), "Distance", "um"),
    Y(T(kSECM), M(0), "Current", "A"),
    Y(T(kSECM), M(3), "Impedance", "Ohm"),
    X(T(kPAC, kPSC), ALL, "Distance", "um"),
    Y(T(kPAC), ALL, "Current", "A"),
    Y(T(kPAC), ALL, "-Current", "A").If(NEG),
    Y(T(kPSC), ALL, "Current", "A").Sub(0),
    Y(T(kPSC), ALL, "-Current", "A").Sub(0).If(NEG),
    Y(T(kPSC), ALL, "Potential", "V").Sub(1),
    Y(T(kPSC), ALL, "Height", "um").Sub(2),
    Do(T(kPSC), M(0, 1, 2, 3, 4, 5, 6), Act::Admittance).Sub(3),
    Y(T(kPSC), M(0), "Height", "um").Sub(4),
    Y(T(kPSC), M(1), "Current", "A").Sub(4),
    Y(T(kPSC), M(1), "-Current", "A").Sub(4).If(NEG),
    // OCPT
    X(T(kOCPT), ALL, "Time", "sec"),
    Y(T(kOCPT), ALL, "Potential", "V"),
    Do(T(kOCPT), M(0), Act::VsRefY),
    Y(T(kOCPT), M(1), "dE/dt (V/s)", ""),
    Y(T(kOCPT), M(2), "dt/dE (s/V)", ""),
    Do(T(kOCPT), M(2), Act::XVsRef, "Potential", "V"),
    Y(T(kOCPT), M(3), "Delta Freq", "Hz").If(QCM),
    Y(T(kOCPT), M(4), "Delta Mass", "g").If(QCM),
    Y(T(kOCPT), M(7), "Resistance", "ohm"),
    X(T(kOCPT), M(10), "Time", "sec"),
    Y(T(kOCPT), M(10, 11), "Potential", "V"),
    Y(T(kOCPT), M(10), "Delta Freq", "Hz").If(QCM),
    Y(T(kOCPT), M(11), "Voltage", "V").If(AUX),
    // SSF
    X(T(kSSF), M(1, 3, 5, 7, 9, 11, 13, 14), "Time", "sec"),
    Y(T(kSSF), ALL, "Voltage", "V").If(SSF),
    // QCM
    X(T(kQCM), ALL, "Time", "sec"),
    Y(T(kQCM), ALL, "Delta Freq", "Hz"),
    Y(T(kQCM), M(1), "Delta Mass", "g"),
    Y(T(kQCM), M(2), "Resistance", "ohm"),
    // ECN by noise mode
    X(T(kECN), ALL, "Time", "sec"),
    Y(T(kECN), M(0), "Current", "A").Sub(0),
    X(T(kECN), M(1), "log Freq", "Hz").Sub(0),
    Y(T(kECN), M(1), "log i", "A").Sub(0),
    Y(T(kECN), M(0), "Potential", "V").Sub(1),
    X(T(kECN), M(1), "log Freq", "Hz").Sub(1),
    Y(T(kECN), M(1), "log E", "V").Sub(1),
    Y(T(kECN), M(0), "Current", "A").Sub(2),
    Y(T(kECN), M(1), "Potential", "V").Sub(2),
    X(T(kECN), M(3, 4, 5), "log Freq", "Hz").Sub(2),
    Y(T(kECN), M(3), "log i", "A").Sub(2),
    Y(T(kECN), M(4), "log E", "V").Sub(2),
    Y(T(kECN), M(5), "log Z", "ohm").Sub(2),
    // SISECM, LVDT, FTACV, ZCCC
    X(T(kSISECM), M(0), "Potential", "V"),
    X(T(kSISECM), M(1), "Time", "sec"),
    X(T(kLVDT), ALL, "Time", "sec"),
    Y(T(kLVDT), ALL, "Distance", "um"),
    Y(T(kLVDT), M(1), "Voltage", "V"),
    // FT A.C. voltammetry's spectrum is plot mode 15, "Spectrum" (mode 11 is a harmonic).
    X(T(kFTACV), M(15), "Frequency", "Hz"),
    Y(T(kFTACV), M(15), "FT Coefficient", "A"),
    X(T(kZCCC), ALL, "Time", "sec"),
    Y(T(kZCCC), M(0), "Current", "A"),
    Y(T(kZCCC), M(1), "Distance", "um"),
};

// Rules applied after the standard table: power, processing history, Fourier spectrum,
// dimensionless and concentration-profile data.
const TitleRow kAfterRows[] = {
    Y(T(kLSV), M(10), "Power", "W"),
    Y(T(kLSV), M(10), "Power Density", "(W/cm^2)").If(CD),

    Y(ALL, ALL, "Integral", "").Proc(INTG, ANYD | SDER),
    Y(kChargeInA, ALL, "Charge", "C").Proc(INTG, ANYD | SDER),
    Y(kChargeInVA, ALL, "Charge", "VA").Proc(INTG, ANYD | SDER),
    Y(T(kPSA), ALL, "Time", "s").Proc(INTG, ANYD | SDER),

    Y(ALL, ALL, "Derivative", "").Proc(D1, INTG | SINT),
    Y(kChargeInA, ALL, "Derivative", "A/s").Proc(D1, INTG | SINT),
    Y(kChargeInVA, ALL, "Derivative", "A/V").Proc(D1, INTG | SINT),
    Y(ALL, ALL, "2nd Derivative", "").Proc(D2, INTG | SINT),
    Y(ALL, ALL, "3rd Derivative", "").Proc(D3, INTG | SINT),
    Y(ALL, ALL, "4th Derivative", "").Proc(D4, INTG | SINT),
    Y(ALL, ALL, "5th Derivative", "").Proc(D5, INTG | SINT),
    Y(ALL, ALL, "Semi Integral", "").Proc(SINT, ANYD | INTG | SDER),
    Y(ALL, ALL, "Semi Derivative", "").Proc(SDER, ANYD | INTG | SINT),

    Do(ALL, ALL, Act::Fourier).If(FT),
    Y(ALL, ALL, "Dimensionless Current", "").If(DIM),
    X(T(kPAC, kPSC), ALL, "Dimensionless Distance", "").If(DIM),
    X(ALL, ALL, "Relative Distance", "").If(CONC),
    Y(ALL, ALL, "Relative Concentration", "").If(CONC),
};

// N is deduced from the array type, so the count follows the table when rows are added. A pointer
// does not match the parameter and fails to compile.
template <size_t N> constexpr int Count(const TitleRow (&)[N]) { return static_cast<int>(N); }

// Applies row tables to one graph. It keeps no copy of the graph's state: conditions are read from
// the graph and results written back to it as each row is met, which lets a row affect the ones
// below it.
class TitleRules {
public:
    explicit TitleRules(CGraph& g) : m_g(g) {}

    // Performs each matching row and does not end at the first, so specific rows belong below
    // general ones. For kCP in mode 3 with CD set, X becomes Time in sec, then Capacity in mAh,
    // then Charge Density in (Q/cm^2), while Y ends as Potential in V.
    void Apply(const TitleRow* rows, int count)
    {
        for (int i = 0; i < count; ++i) {
            const TitleRow& row = rows[i];
            if (!Matches(row)) continue;
            // What the rows above have set is kept: kIT with E2 already has Time in sec on X and
            // stays with the default Y title.
            if (row.act == Act::Stop) return;
            Perform(row);
        }
    }

    // A unit "V" with the reference name "Ag/AgCl" becomes "V vs Ag/AgCl". With the option off or
    // the name empty, the unit comes back unchanged. An existing suffix is not looked for, so the
    // argument should be the plain unit.
    std::string VsRef(const std::string& unit) const
    {
        if (m_g.m_bRefElectrode && !m_g.m_strRefElectrode.empty())
            return unit + " vs " + m_g.m_strRefElectrode;
        return unit;
    }

private:
    // The range test must come before the shift, because shifting a 64-bit value by a negative
    // amount or by 64 or more is undefined.
    static bool InMask(uint64_t mask, int value)
    {
        return mask == ALL || (value >= 0 && value < 64 && ((mask >> value) & 1));
    }

    // Read again for each row that passes the technique and mode test, because Act::ClearE2 alters
    // m_bSecondElectrode in mid-table. For kCV with QCM and E2 both set, the first row clears E2,
    // the Stop row then no longer matches, and the QCM titles below it are reached.
    uint16_t Flags() const
    {
        uint16_t f = 0;
        if (m_g.m_bQcmData) f |= QCM;
        if (m_g.m_bAuxVoltage) f |= AUX;
        if (m_g.m_bSecondElectrode) f |= E2;
        if (m_g.m_bCurrentDensity) f |= CD;
        if (m_g.m_bNegateCurrent) f |= NEG;
        // Only the value 1 counts here, whereas the other members count whenever they are nonzero.
        if (m_g.m_bSsfVoltage == 1) f |= SSF;
        if (m_g.m_bFourierSpectrum) f |= FT;
        if (m_g.m_bDimensionless) f |= DIM;
        if (m_g.m_bConcentrationProfile) f |= CONC;
        return f;
    }

    // Packs the eight history entries into the bits D1 to SDER, entry 0 as bit 0. If entries 0 and
    // 1 are set the result is 3: the rows for both derivatives match, and "2nd Derivative" wins
    // because it stands later.
    uint8_t Processed() const
    {
        uint8_t p = 0;
        for (int i = 0; i < 8; ++i)
            if (m_g.m_abProcessed[i]) p |= static_cast<uint8_t>(1u << i);
        return p;
    }

    bool Matches(const TitleRow& row) const
    {
        if (!InMask(row.techs, m_g.m_nTechnique) || !InMask(row.modes, m_g.m_nPlotMode))
            return false;
        uint16_t f = Flags();
        // Comparing with need itself demands all its bits: with need = QCM | AUX (3) and only QCM
        // set, f & need is 1 and the row is rejected.
        if ((f & row.need) != row.need || (f & row.forbid) != 0) return false;
        uint8_t p = Processed();
        if ((p & row.needP) != row.needP || (p & row.forbidP) != 0) return false;
        if (row.sub >= 0) {
            // The sub value has two sources: the noise mode for kECN and the probe quantity
            // otherwise, which the tables use for kPSC.
            int sub = m_g.m_nTechnique == kECN ? m_g.m_nNoiseMode : m_g.m_nProbeQuantity;
            if (sub != row.sub) return false;
        }
        return true;
    }

    // Null and "" differ: null keeps the current text, "" erases it. The kTAFEL rows for CD pass a
    // null unit and so keep the empty unit that the row above them set.
    static void Set(std::string& title, std::string& unit, const TitleRow& row)
    {
        if (row.title) title = row.title;
        if (row.unit) unit = row.unit;
    }

    void Perform(const TitleRow& row)
    {
        switch (row.act) {
        case Act::X: Set(m_g.m_strXTitle, m_g.m_strXUnit, row); break;
        case Act::Y: Set(m_g.m_strYTitle, m_g.m_strYUnit, row); break;
        case Act::XVsRef:
            Set(m_g.m_strXTitle, m_g.m_strXUnit, row);
            m_g.m_strXUnit = VsRef(m_g.m_strXUnit);
            break;
        case Act::YVsRef:
            Set(m_g.m_strYTitle, m_g.m_strYUnit, row);
            m_g.m_strYUnit = VsRef(m_g.m_strYUnit);
            break;
        case Act::VsRefY: m_g.m_strYUnit = VsRef(m_g.m_strYUnit); break;
        case Act::ClearE2: m_g.m_bSecondElectrode = 0; break;
        // Runs a second table from within the current one. That table holds only Y rows, so the
        // nesting goes no deeper; the outer loop then continues, and its later rows can still
        // replace the result.
        case Act::Admittance: Apply(kAdmittanceRows, Count(kAdmittanceRows)); break;
        case Act::Fourier: Fourier(); break;
        // Apply returns on Stop before calling Perform, so this case only completes the switch.
        case Act::Stop: break;
        }
    }

    // The axes are chosen independently, and a selector out of range leaves its axis as it was.
    // With m_nFtXQuantity = 1, m_nFtYScale = 1 and m_nFtComponent = 2, the plot shows Frequency in
    // Hz against "log (FT Imag Coefficient)" without a unit.
    void Fourier()
    {
        static const char* const kXTitles[] = {"FT Component", "Frequency", "FT Component"};
        static const char* const kXUnits[] = {"", "Hz", "(1/V)"};
        static const char* const kYTitles[2][3] = {
            {"FT Coefficient", "FT Real Coefficient", "FT Imag Coefficient"},
            {"log (FT Coefficient)", "log (FT Real Coefficient)", "log (FT Imag Coefficient)"}};
        int q = m_g.m_nFtXQuantity;
        if (q >= 0 && q <= 2) {
            m_g.m_strXTitle = kXTitles[q];
            m_g.m_strXUnit = kXUnits[q];
        }
        int s = m_g.m_nFtYScale, c = m_g.m_nFtComponent;
        if (s >= 0 && s <= 1) {
            // A component other than 1 or 2 falls back to entry 0, which also keeps the index
            // inside the array.
            m_g.m_strYTitle = kYTitles[s][(c == 1 || c == 2) ? c : 0];
            m_g.m_strYUnit = "";
        }
    }

    // A reference, because rows write to the graph. This object must not outlive it, which holds
    // for the local one in SetAxisTitles.
    CGraph& m_g;
};

} // namespace

// Writes defaults first and then lets the tables override them, so a row needs to state only what
// differs. A technique without a row in the standard table, such as kSWV, keeps Potential against
// Current unless a rule in kAfterRows applies.
void CGraph::SetAxisTitles()
{
    TitleRules rules(*this);
    m_strXTitle = "Potential";
    m_strXUnit = rules.VsRef("V");
    // Replaces the default X title before the tables run. No row sets X for kCV or kLSV in
    // particular, so Time lasts unless the Fourier or concentration-profile rule changes it.
    if ((m_nTechnique == kCV || m_nTechnique == kLSV) && g_bCvTimeDisplay && !m_bSimulation) {
        m_strXTitle = "Time";
        m_strXUnit = "sec";
    }
    m_strYTitle = m_bCurrentDensity ? "Current Density" : "Current";
    m_strYUnit = m_bCurrentDensity ? "(A/cm^2)" : "A";

    // The second panel has its own table and returns here, so neither the standard rows nor those
    // for processing, Fourier and dimensionless data touch it.
    if (m_nTitleSet == 3) {
        rules.Apply(kPanelRows, Count(kPanelRows));
        return;
    }
    rules.Apply(kStandardRows, Count(kStandardRows));
    // Must come after the standard table, since these titles describe what was done to the data
    // and have to replace the ones by technique. An integrated kCV curve goes from Current in A to
    // Integral without a unit, then to Charge in C.
    rules.Apply(kAfterRows, Count(kAfterRows));
}
