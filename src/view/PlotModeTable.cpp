// The plot-mode table: one row per entry of each technique's Graph Options data list.
#include "view/PlotMode.h"

#include "technique/SquareWaveBlocks.h"
#include "view/PlotModeTechniques.h"

#include <cstddef>

namespace {

using Q = PlotQty;
using S = PlotSpecial;
using namespace plottech;

// Starts a row with its key (technique, list, mode) and its text; callers chain the remaining
// settings onto the returned value. The text pointer is kept, not the characters, so it must
// outlive the table. The string literals used below do.
PlotModeRow R(int tech, int list, int mode, const char* text)
{
    PlotModeRow r;
    r.technique = int16_t(tech);
    // The key is stored in narrow types but looked up with plain ints. A list number above 255
    // would wrap, so 256 would be stored as 0 and answer to list 0.
    r.list = uint8_t(list);
    r.mode = int16_t(mode);
    r.text = text;
    return r;
}

// Appends the rows of the sweep, step and pulse techniques. Within one technique and list the
// modes count up from 0 without gaps, because PlotModeTexts uses the mode as the position in its
// result.
void AddSweepPulse(std::vector<PlotModeRow>& t)
{
    // Tafel plot: forms of the (density-divided) present current.
    t.push_back(R(TAFEL, kListMain, 0, "Log i - E").Out().Floor(1e-15).C(0, Q::Keep, Q::LogAbs));
    // Same quantity and floor as mode 0, with Swap exchanging the axes so that log i becomes the
    // abscissa. Change the floor in both rows together, or the two views of one curve will differ.
    t.push_back(
        R(TAFEL, kListMain, 1, "E - log i").Out().Floor(1e-15).C(0, Q::Keep, Q::LogAbs).Swap());
    t.push_back(R(TAFEL, kListMain, 2, "i - E"));

    // Chronoamperometry: plain, auxiliary-voltage and crystal-microbalance lists.
    for (int list : {int(kListMain), int(kListAux), int(kListQcm)}) {
        // Modes 0 and 1 mean the same in all three lists. From mode 2 on the lists differ: mode 2
        // is a voltage in the auxiliary list and a frequency in the microbalance list, which is
        // why the list is part of the key.
        t.push_back(R(CA, list, 0, "Current - time").Range(0, 1));
        // ScanPlotRangesOf starts the abscissa at zero for plot mode 1 of CA and CC, so this row
        // and the Anson row of CC have to keep that number.
        t.push_back(R(CA, list, 1, "Current - 1/sqrt(time)").Do(S::Cottrell));
    }
    // Range takes the first curve and one past the last: (1, 2) is curve 1 alone, while (0, 2) is
    // curves 0 and 1.
    t.push_back(R(CA, kListAux, 2, "Voltage - time").C(1, Q::X, Q::Y, 1, 1, 1).Range(1, 2));
    t.push_back(R(CA, kListAux, 3, "Current & Voltage - time").Type3());
    t.push_back(R(CA, kListQcm, 2, "Freq - time").C(1, Q::X, Q::Y, 1, 1, 1).Range(1, 2));
    t.push_back(R(CA, kListQcm, 3, "Mass - time").C(1, Q::Keep, Q::Mass, 1).Range(1, 2));
    t.push_back(R(CA, kListQcm, 4, "Current & Freq - Time").Type3());
    t.push_back(R(CA, kListQcm, 5, "Current & Mass - Time").C(1, Q::Keep, Q::Mass, 1).Type3());
    t.push_back(R(CA, kListQcm, 6, "Res - time").C(0, Q::Keep, Q::Y2, 0));
    // Curve numbers are not block numbers. The frequency, block 1, is moved to curve 0 here so
    // that the resistance can be curve 1.
    t.push_back(R(CA, kListQcm, 7, "Freq & Res - time")
                    .C(0, Q::Keep, Q::Y, 1)
                    .C(1, Q::Keep, Q::Y2, 0)
                    .Type3());

    // Chronocoulometry.
    t.push_back(R(CC, kListMain, 0, "Charge - time").Range(0, 1));
    t.push_back(R(CC, kListMain, 1, "Charge - sqrt(time)").Do(S::Anson));

    // Square-wave voltammetry as stored (technique/SquareWaveBlocks.h): the difference (net)
    // current in block 0, the forward (first-half) current in block 1, the reverse
    // (second-half) current in block 2.
    constexpr int kDiff = swv::kDifferenceBlock, kFor = swv::kForwardBlock,
                  kRev = swv::kReverseBlock;
    // With no C call the row shows block 0 as it stands, which for this technique is already the
    // difference current.
    t.push_back(R(SWV, kListMain, 0, "Difference"));
    // The sum is formed from the forward and reverse blocks; the stored difference in block 0
    // plays no part in it.
    t.push_back(R(SWV, kListMain, 1, "Summation").C(0, Q::Keep, Q::Sum, kFor, kRev));
    t.push_back(R(SWV, kListMain, 2, "Forward").C(0, Q::Keep, Q::Y, kFor));
    // The reverse block is drawn with XRev and YRev together, here and in modes 4 to 6. Change
    // them as a pair, or the currents no longer go with their abscissa values.
    t.push_back(R(SWV, kListMain, 3, "Reverse").C(0, Q::XRev, Q::YRev, kRev));
    t.push_back(R(SWV, kListMain, 4, "Forward & Reverse")
                    .C(0, Q::X, Q::Y, kFor)
                    .C(1, Q::XRev, Q::YRev, kRev)
                    .Range(0, 2));
    // Curve 0 is the net current, with forward and reverse after it. Mode 6 keeps the same curve
    // order and puts the sum in place of the difference, so a given curve number means the same in
    // both.
    t.push_back(R(SWV, kListMain, 5, "For, Rev & Diff")
                    .C(0, Q::X, Q::Y, kDiff)
                    .C(1, Q::X, Q::Y, kFor)
                    .C(2, Q::XRev, Q::YRev, kRev)
                    .Range(0, 3));
    t.push_back(R(SWV, kListMain, 6, "For, Rev & Sum")
                    .C(0, Q::X, Q::Sum, kFor, kRev)
                    .C(1, Q::X, Q::Y, kFor)
                    .C(2, Q::XRev, Q::YRev, kRev)
                    .Range(0, 3));

    // Differential pulse amperometry: forward block 0, reverse block 1.
    t.push_back(R(DPA, kListMain, 0, "Difference").C(0, Q::Keep, Q::Diff, 0, 1));
    // Forward needs no C call because it is block 0; Reverse has to name block 1.
    t.push_back(R(DPA, kListMain, 1, "Forward"));
    t.push_back(R(DPA, kListMain, 2, "Reverse").C(0, Q::Keep, Q::Y, 1));
    t.push_back(R(DPA, kListMain, 3, "Forward & Reverse").C(1, Q::X, Q::Y, 1).Range(0, 2));

    // Double differential pulse amperometry: B0..B3 forward 1, reverse 1, forward 2, reverse 2.
    t.push_back(R(DDPA, kListMain, 0, "Difference 1").C(0, Q::Keep, Q::Diff, 0, 1));
    t.push_back(R(DDPA, kListMain, 1, "Difference 2").C(0, Q::Keep, Q::Diff, 2, 3));
    // Curve 0 keeps the abscissa it has, while an added curve is given its own with Q::X. The same
    // pattern returns in modes 5, 8 and 9.
    t.push_back(R(DDPA, kListMain, 2, "Difference 1 & 2")
                    .C(0, Q::Keep, Q::Diff, 0, 1)
                    .C(1, Q::X, Q::Diff, 2, 3)
                    .Range(0, 2));
    t.push_back(R(DDPA, kListMain, 3, "Forward 1").C(0, Q::Keep, Q::Y, 0));
    t.push_back(R(DDPA, kListMain, 4, "Reverse 1").C(0, Q::Keep, Q::Y, 1));
    t.push_back(R(DDPA, kListMain, 5, "Forward and Reverse 1")
                    .C(0, Q::Keep, Q::Y, 0)
                    .C(1, Q::X, Q::Y, 1)
                    .Range(0, 2));
    t.push_back(R(DDPA, kListMain, 6, "Forward 2").C(0, Q::Keep, Q::Y, 2));
    t.push_back(R(DDPA, kListMain, 7, "Reverse 2").C(0, Q::Keep, Q::Y, 3));
    t.push_back(R(DDPA, kListMain, 8, "Forward and Reverse 2")
                    .C(0, Q::Keep, Q::Y, 2)
                    .C(1, Q::X, Q::Y, 3)
                    .Range(0, 2));
    // Here curve n draws block n, and the end of the range, 4, is one past the last curve. Adding
    // or removing a curve means changing the range as well.
    t.push_back(R(DDPA, kListMain, 9, "Forward and Reverse 1 & 2")
                    .C(0, Q::Keep, Q::Y, 0)
                    .C(1, Q::X, Q::Y, 1)
                    .C(2, Q::X, Q::Y, 2)
                    .C(3, Q::X, Q::Y, 3)
                    .Range(0, 4));

    // Sweep-step functions: twelve segments (even sweeps, odd steps), then the packed forms.
    static const char* const kSegments[12] = {
        "Segment 1:  Sweep", "Segment 2:  Step", "Segment 3:  Sweep", "Segment 4:  Step",
        "Segment 5:  Sweep", "Segment 6:  Step", "Segment 7:  Sweep", "Segment 8:  Step",
        "Segment 9:  Sweep", "Segment 10: Step", "Segment 11: Sweep", "Segment 12: Step"};
    // The counter is both the mode and the segment argument and starts at 0, while the texts count
    // from 1: s = 4 gives mode 4, "Segment 5:  Sweep". The packed forms start at mode 12, so the
    // number of segments cannot grow without renumbering them.
    for (int s = 0; s < 12; ++s)
        t.push_back(R(SSF, kListMain, s, kSegments[s]).Do(S::SsfSegment, s));
    t.push_back(R(SSF, kListMain, 12, "All Sweep Segments").Do(S::SsfSweeps));
    t.push_back(R(SSF, kListMain, 13, "All Step Segments").Do(S::SsfSteps));
    t.push_back(R(SSF, kListMain, 14, "All Segments").Do(S::SsfAll));

    // Special step functions.
    t.push_back(R(SSTEP, kListMain, 0, "Current 1").Do(S::SstepCurrent, 0));
    t.push_back(R(SSTEP, kListMain, 1, "Current 2").Do(S::SstepCurrent, 1));
    t.push_back(R(SSTEP, kListMain, 2, "Current 3").Do(S::SstepCurrent, 2));
    t.push_back(R(SSTEP, kListMain, 3, "All Current").Do(S::SstepCurrent, 3));
}

// Appends the rows of techniques recorded mainly against time, together with the probe and
// distance techniques. Of the lists of PSC only two are filled here; its impedance list comes from
// AddImpedanceForms.
void AddAmperometric(std::vector<PlotModeRow>& t)
{
    // Amperometric i-t.
    t.push_back(R(IT, kListMain, 0, "Current - time"));
    t.push_back(R(IT, kListMain, 1, "Charge - time").Do(S::Charge));
    t.push_back(R(IT, kListQcm, 0, "Current - time"));
    t.push_back(R(IT, kListQcm, 1, "Charge - time").Do(S::Charge));
    // Curve 1 already holds the frequency, so selecting it with Range is enough. The mass row
    // after it must also convert that curve with Q::Mass.
    t.push_back(R(IT, kListQcm, 2, "Freq - time").Range(1, 2));
    t.push_back(R(IT, kListQcm, 3, "Mass - time").C(1, Q::Keep, Q::Mass, 1).Range(1, 2));
    t.push_back(R(IT, kListQcm, 4, "Current & Freq - time").Type3());
    t.push_back(R(IT, kListQcm, 5, "Charge & Freq - time").Do(S::Charge).Type3());
    t.push_back(R(IT, kListQcm, 6, "Current & Mass - time").C(1, Q::Keep, Q::Mass, 1).Type3());
    // The special form supplies the charge and the C call turns curve 1 from frequency into mass,
    // so both are needed before Type3 pairs them.
    t.push_back(
        R(IT, kListQcm, 7, "Charge & Mass - time").Do(S::Charge).C(1, Q::Keep, Q::Mass, 1).Type3());
    t.push_back(R(IT, kListQcm, 8, "Res - time").C(0, Q::Keep, Q::Y2, 0));
    t.push_back(R(IT, kListQcm, 9, "Freq & Res - time")
                    .C(0, Q::Keep, Q::Y, 1)
                    .C(1, Q::Keep, Q::Y2, 0)
                    .Type3());
    t.push_back(R(IT, kListAux, 0, "Current - time"));
    t.push_back(R(IT, kListAux, 1, "Voltage - time").C(1, Q::X, Q::Y, 1, 1, 1).Range(1, 2));
    t.push_back(R(IT, kListAux, 2, "Current & Voltage - time")
                    .C(0, Q::X, Q::Y, 0)
                    .C(1, Q::X, Q::Y, 1, 1, 1)
                    .Type3());

    // Bulk electrolysis: charge block 0, current block 1.
    t.push_back(R(BE, kListMain, 0, "Charge - time").C(0, Q::Keep, Q::Y, 0));
    t.push_back(R(BE, kListMain, 1, "Current - time").C(0, Q::Keep, Q::Y, 1));
    // Unlike the Tafel rows, this one must name block 1 for the logarithm, since block 0 holds the
    // charge.
    t.push_back(
        R(BE, kListMain, 2, "log(current) - time").Floor(1e-12).C(0, Q::Keep, Q::LogAbs, 1));

    // Probe approach and scan curves (the density and channel handling is the family's).
    t.push_back(R(PAC, kListMain, 0, ""));
    t.push_back(R(PAC, kListMain, 1, "").Do(S::Charge));
    t.push_back(R(PSC, kListMain, 0, ""));
    t.push_back(R(PSC, kListProbeConstCurrent, 0, "Height - dist"));
    t.push_back(R(PSC, kListProbeConstCurrent, 1, "Current  -  dist").Range(1, 2));

    // Quartz crystal microbalance: frequency block 0, resistance in the third array.
    t.push_back(R(QCM, kListMain, 0, "Freq  -  time"));
    t.push_back(R(QCM, kListMain, 1, "Mass  -  time").C(0, Q::Keep, Q::Mass, 0));
    t.push_back(R(QCM, kListMain, 2, "Res - time").C(0, Q::Keep, Q::Y2, 0));
    // The frequency is block 0 here and can stay as curve 0. In the microbalance lists of CA and
    // IT it is block 1 and has to be moved there first.
    t.push_back(R(QCM, kListMain, 3, "Freq & Res - time").C(1, Q::X, Q::Y2, 0).Type3());

    t.push_back(R(SISECM, kListMain, 0, "First Run"));
    t.push_back(R(SISECM, kListMain, 1, "Second Run").Do(S::SecondRun));
    // LVDT and ZCCC have two curves and show one at a time: Range (0, 1) picks the first, (1, 2)
    // the second.
    t.push_back(R(LVDT, kListMain, 0, "Distance").Range(0, 1));
    t.push_back(R(LVDT, kListMain, 1, "Voltage").Range(1, 2));
    t.push_back(R(ZCCC, kListMain, 0, "Current").Range(0, 1));
    t.push_back(R(ZCCC, kListMain, 1, "Distance").Range(1, 2));
}

// Adds modes 0 to 2, shared by six techniques; callers that have more forms continue at mode 3. A
// fourth form added here would clash with those: for a repeated key FindPlotMode returns the
// earlier row, while PlotModeTexts keeps the text of the later one.
void AddDerivatives(std::vector<PlotModeRow>& t, int tech)
{
    t.push_back(R(tech, kListMain, 0, "Potential - time"));
    t.push_back(R(tech, kListMain, 1, "dE/dt - time").Do(S::DerivDEdt));
    t.push_back(R(tech, kListMain, 2, "dt/dE - potential").Do(S::DerivDtdE));
}

void AddPotentiometric(std::vector<PlotModeRow>& t)
{
    AddDerivatives(t, CP);
    // The argument tells the two capacity forms apart, 0 for the plain one and 1 for
    // capacity_zero. ICHRG does the same with its own special form, GcdCapacity.
    t.push_back(R(CP, kListMain, 3, "Potential - capacity").Do(S::CpCapacity, 0));
    t.push_back(R(CP, kListMain, 4, "Potential - capacity_zero").Do(S::CpCapacity, 1));
    t.push_back(R(CP, kListMain, 5, "Current - time").Alt("Freq - time").Do(S::CpCurrentBlock));
    t.push_back(R(CP, kListMain, 6, "Mass - time").Do(S::CpMassBlock));
    // Needs only marks the row. Neither FindPlotMode nor PlotModeTexts looks at it, so the row is
    // found and listed whatever the data hold, and whoever applies it has to check the condition.
    t.push_back(R(CP, kListMain, 7, "Potential & Freq - time").Needs(PlotNeed::Qcm).Type3());
    t.push_back(R(CP, kListMain, 8, "Potential & Mass - time")
                    .Needs(PlotNeed::Qcm)
                    .C(1, Q::Keep, Q::Mass, 1)
                    .Type3());
    // The wording passed to PlotModeTexts picks the text: 0 gives "Voltage - time", 1 gives
    // "Current - time" and 2 gives "Res - time". The mode and the special form stay the same for
    // all three.
    t.push_back(R(CP, kListMain, 9, "Voltage - time")
                    .Alt("Current - time", "Res - time")
                    .Do(S::CpAuxBlock));
    t.push_back(R(CP, kListMain, 10, "Potential & Voltage - time")
                    .Alt("Potential & Currnt - time", "Freq & Res - time")
                    .Do(S::CpAuxPair));

    AddDerivatives(t, PSA);

    AddDerivatives(t, CPCR);
    t.push_back(R(CPCR, kListMain, 3, "Potential - Current").Do(S::RampCurrent));
    t.push_back(R(CPCR, kListMain, 4, "Power - Current").Do(S::RampPower));

    AddDerivatives(t, OCPT);
    // From here OCPT departs from CP although both begin with the same three modes: mode 3 is a
    // frequency here and a capacity plot there. A mode number means nothing without its technique.
    t.push_back(R(OCPT, kListMain, 3, "Freq - time").Needs(PlotNeed::Qcm).Range(1, 2));
    t.push_back(R(OCPT, kListMain, 4, "Mass - time")
                    .Needs(PlotNeed::Qcm)
                    .C(1, Q::Keep, Q::Mass, 1)
                    .Range(1, 2));
    t.push_back(R(OCPT, kListMain, 5, "Potential & Freq - time").Needs(PlotNeed::Qcm).Type3());
    t.push_back(R(OCPT, kListMain, 6, "Potential & Mass - time")
                    .Needs(PlotNeed::Qcm)
                    .C(1, Q::Keep, Q::Mass, 1)
                    .Type3());
    t.push_back(R(OCPT, kListMain, 7, "Res - time").C(0, Q::Keep, Q::Y2, 0));
    t.push_back(R(OCPT, kListMain, 8, "Freq & Res - time")
                    .C(0, Q::Keep, Q::Y, 1)
                    .C(1, Q::Keep, Q::Y2, 0)
                    .Type3());

    AddDerivatives(t, ISTEP);
    t.push_back(R(ISTEP, kListMain, 3, "Potential - Time"));

    AddDerivatives(t, ICHRG);
    t.push_back(R(ICHRG, kListMain, 3, "Potential - capacity").Do(S::GcdCapacity, 0));
    t.push_back(R(ICHRG, kListMain, 4, "Potential - capacity_zero").Do(S::GcdCapacity, 1));
    t.push_back(R(ICHRG, kListMain, 5, "Current - time").Do(S::MeasuredCurrent));
}

// Called for both ACV and SHACV, so a form added or renumbered here changes both techniques alike.
void AddAcVoltammetry(std::vector<PlotModeRow>& t, int tech)
{
    // a = block 1, b = block 2 of the density-divided present data.
    t.push_back(R(tech, kListMain, 0, "Absolute Current"));
    // The last two arguments are the blocks a and b, in that order, for this and the next three
    // forms. Each combines the two point by point, so swapping them would change the result.
    t.push_back(R(tech, kListMain, 1, "Phase Selective").Out().C(0, Q::Keep, Q::AcPhaseSel, 1, 2));
    t.push_back(R(tech, kListMain, 2, "Phase -  E").Out().C(0, Q::Keep, Q::AcNegPhase, 1, 2));
    t.push_back(R(tech, kListMain, 3, "Capacitance").Out().C(0, Q::Keep, Q::AcCapacitance, 1, 2));
    t.push_back(R(tech, kListMain, 4, "Resistance").Out().C(0, Q::Keep, Q::AcResistance, 1, 2));
    t.push_back(R(tech, kListMain, 5, "QCM Freq").C(0, Q::Keep, Q::Y, 3));
    t.push_back(R(tech, kListMain, 6, "QCM Resistance").C(0, Q::Keep, Q::Y2, 0));
    t.push_back(R(tech, kListMain, 7, "Abs i and QCM F").C(1, Q::Keep, Q::Y, 3).Type3());
}

// C describes the curves of the data and Fit those of the fit, which are numbered after the data
// curves. Range covers the data alone and FitRange takes in the fit curves too: with one data
// curve that is (0, 1) and (0, 2), with two it is (0, 2) and (0, 4).
void AddImpedance(std::vector<PlotModeRow>& t)
{
    // AC impedance over frequency; Zr block 0, Zi block 1, the fit in blocks 2 and 3.
    t.push_back(R(IMP, kListMain, 0, "Nyquist:   Z\"  -  Z'")
                    .C(0, Q::Y, Q::NegZi)
                    .Fit(1, Q::Y, Q::NegZi)
                    .Range(0, 1)
                    .FitRange(0, 2));
    t.push_back(R(IMP, kListMain, 1, "Bode: log Z & Phase  -  log freq")
                    .Floor(1e-10)
                    .C(0, Q::LogF, Q::LogModZ)
                    .C(1, Q::LogF, Q::PhaseDeg)
                    .Fit(2, Q::LogF, Q::LogModZ)
                    .Fit(3, Q::LogF, Q::PhaseDeg)
                    .Type3()
                    .FitRange(0, 2));
    t.push_back(R(IMP, kListMain, 2, "log Z  -  log freq")
                    .Floor(1e-10)
                    .C(0, Q::LogF, Q::LogModZ)
                    .Fit(1, Q::LogF, Q::LogModZ)
                    .Range(0, 1)
                    .FitRange(0, 2));
    t.push_back(R(IMP, kListMain, 3, "phase  -  log freq")
                    .C(0, Q::LogF, Q::PhaseDeg)
                    .Fit(1, Q::LogF, Q::PhaseDeg)
                    .Range(0, 1)
                    .FitRange(0, 2));
    // Only key and text are set, with no curves. The row still takes up mode 4, so the forms after
    // it keep their positions in the list.
    t.push_back(R(IMP, kListMain, 4, "Interactive 3D Plot - log freq"));
    // The block of a fit curve is the data block plus 2: curve 0 is log |Z"| from block 1 and its
    // fit, curve 2, reads block 3; curve 1 is log |Z'| from block 0 and its fit reads block 2.
    t.push_back(R(IMP, kListMain, 5, "log Z\" & Z'  -  log freq")
                    .Floor(1e-20)
                    .C(0, Q::LogF, Q::LogAbs, 1)
                    .C(1, Q::LogF, Q::LogAbs, 0)
                    .Fit(2, Q::LogF, Q::LogAbs, 3)
                    .Fit(3, Q::LogF, Q::LogAbs, 2)
                    .Range(0, 2)
                    .FitRange(0, 4));
    t.push_back(R(IMP, kListMain, 6, "log Y  -  log freq")
                    .Floor(1e-20)
                    .C(0, Q::LogF, Q::LogModY)
                    .Fit(1, Q::LogF, Q::LogModY)
                    .Range(0, 1)
                    .FitRange(0, 2));
    t.push_back(R(IMP, kListMain, 7, "Admittance:   Y\"  -  Y'")
                    .C(0, Q::AdmRe, Q::AdmIm)
                    .Fit(1, Q::AdmRe, Q::AdmIm)
                    .Range(0, 1)
                    .FitRange(0, 2));
    t.push_back(R(IMP, kListMain, 8, "Warburg:   Z\" & Z'  -  1 / sqrt (w)")
                    .C(0, Q::InvSqrtW, Q::Y, 1)
                    .C(1, Q::InvSqrtW, Q::Y, 0)
                    .Fit(2, Q::InvSqrtW, Q::Y, 3)
                    .Fit(3, Q::InvSqrtW, Q::Y, 2)
                    .Range(0, 2)
                    .FitRange(0, 4));
    t.push_back(R(IMP, kListMain, 9, "Z'  -  w Z\"")
                    .C(0, Q::WZi, Q::Y)
                    .Fit(1, Q::WZi, Q::Y)
                    .Range(0, 1)
                    .FitRange(0, 2));
    t.push_back(R(IMP, kListMain, 10, "Z'  -  Z\" / w")
                    .C(0, Q::ZiOverW, Q::Y)
                    .Fit(1, Q::ZiOverW, Q::Y)
                    .Range(0, 1)
                    .FitRange(0, 2));
    t.push_back(R(IMP, kListMain, 11, "cot (phase)  -  sqrt (w)")
                    .C(0, Q::SqrtW, Q::CotPhase)
                    .Fit(1, Q::SqrtW, Q::CotPhase)
                    .Range(0, 1)
                    .FitRange(0, 2));
    t.push_back(R(IMP, kListMain, 12, "1 / wZ\"  -  1 / wZ'")
                    .C(0, Q::InvWZr, Q::InvWZi)
                    .Fit(1, Q::InvWZr, Q::InvWZi)
                    .Range(0, 1)
                    .FitRange(0, 2));
    t.push_back(R(IMP, kListMain, 13, "Y\" / w  -  Y' / w")
                    .C(0, Q::AdmReW, Q::AdmImW)
                    .Fit(1, Q::AdmReW, Q::AdmImW)
                    .Range(0, 1)
                    .FitRange(0, 2));
}

// Impedance at one frequency against time (17), potential (28) or distance (probe scan curve
// in impedance mode): the abscissa stays, the forms are of Zr = block 0 and Zi = block 1.
// A series offers the first N forms, one per text. logZFloor and partFloor guard log |Z| and
// log |Z"|, log |Z'| of the present data; the data of a data file take 0.001 and 1e-6.
template <int N>
void AddImpedanceSeries(std::vector<PlotModeRow>& t, int tech, int list,
                        const char* const (&texts)[N], double logZFloor, double partFloor)
{
    // The array below has exactly nineteen rows, and the final loop would read past its end for a
    // larger N.
    static_assert(N <= 19, "nineteen forms");
    // All nineteen rows are built even when fewer texts are given, so the test against N keeps a
    // short list from being read past its end. The distance series, for instance, has seven texts,
    // and rows 7 to 18 are built and dropped.
    auto row = [&](int mode) { return R(tech, list, mode, mode < N ? texts[mode] : ""); };
    // The position in this array must equal the number given to row, because the loop copies the
    // first N entries. Row 13 repeats the quantity of row 3 under another text: the series
    // resistance Rs is Zr itself.
    const PlotModeRow rows[] = {
        row(0).Floor(logZFloor).FileFloor(0.001).C(0, Q::Keep, Q::LogModZ),
        row(1).C(0, Q::Keep, Q::PhaseDeg),
        row(2).C(0, Q::Keep, Q::ModZ),
        row(3).C(0, Q::Keep, Q::Y, 0),
        row(4).C(0, Q::Keep, Q::Y, 1),
        row(5).C(0, Q::Keep, Q::Y, 1).C(1, Q::X, Q::Y, 0).Range(0, 2),
        row(6)
            .Floor(partFloor)
            .FileFloor(1e-6)
            .C(0, Q::Keep, Q::LogAbs, 1)
            .C(1, Q::X, Q::LogAbs, 0)
            .Range(0, 2),
        row(7).Floor(1e-20).C(0, Q::Keep, Q::LogModY),
        row(8).C(0, Q::Keep, Q::ModY),
        row(9).C(0, Q::Keep, Q::AdmRe),
        row(10).C(0, Q::Keep, Q::AdmIm),
        row(11).C(0, Q::Keep, Q::AdmIm).C(1, Q::X, Q::AdmRe).Range(0, 2),
        row(12).Floor(1e-20).C(0, Q::Keep, Q::LogAbsAdmIm).C(1, Q::X, Q::LogAbsAdmRe).Range(0, 2),
        row(13).C(0, Q::Keep, Q::Y, 0),
        row(14).Floor(1e-20).C(0, Q::Keep, Q::Cs),
        row(15).Floor(1e-20).C(0, Q::Keep, Q::Rp),
        row(16).Floor(1e-20).C(0, Q::Keep, Q::Cp),
        row(17).Floor(1e-20).C(0, Q::Keep, Q::InvCs2),
        row(18).Floor(1e-20).C(0, Q::Keep, Q::InvCp2),
    };
    for (int m = 0; m < N; ++m) t.push_back(rows[m]);
}

void AddImpedanceForms(std::vector<PlotModeRow>& t)
{
    AddImpedance(t);
    static const char* const kTime[] = {"log Z  -  t",
                                        "phase  -  t",
                                        "Z  -  t",
                                        "Z'  -  t",
                                        "Z\"  -  t",
                                        "Z\" & Z'  -  t",
                                        "log (Z\" & Z')  -  t",
                                        "log Y  -  t",
                                        "Y  -  t",
                                        "Y'  -  t",
                                        "Y\"  -  t",
                                        "Y\" & Y'  -  t",
                                        "log (Y\" & Y')  -  t",
                                        "Rs  -  t",
                                        "Cs  -  t",
                                        "Rp  -  t",
                                        "Cp  -  t"};
    // clang-format off
    static const char* const kPotential[] = {
        "log Z  -  E", "phase  -  E", "Z  -  E", "Z'  -  E", "Z\"  -  E", "Z\" & Z'  -  E",
        "log (Z\" & Z')  -  E", "log Y  -  E", "Y  -  E", "Y'  -  E", "Y\"  -  E",
        "Y\" & Y'  -  E", "log (Y\" & Y')  -  E", "Rs  -  E", "Cs  -  E", "Rp  -  E", "Cp  -  E",
        "1/(Cs*Cs)  -  E     Mott-Schottky", "1/(Cp*Cp)  -  E     Mott-Schottky"};
    // clang-format on
    static const char* const kDistance[] = {
        "log Z  -  dist",    "phase  -  dist",         "Z  -  dist", "Z'  -  dist", "Z\"  -  dist",
        "Z\" & Z'  -  dist", "log (Z\" & Z')  -  dist"};
    // N is deduced from the length of each text array: 17 forms over time, 19 over potential, 7
    // over distance. Only the potential list reaches the two Mott-Schottky forms, rows 17 and 18.
    // Adding a text at the end of a shorter list therefore switches on the next form.
    AddImpedanceSeries(t, IMPT, kListMain, kTime, 0.001, 1e-6);
    AddImpedanceSeries(t, IMPE, kListMain, kPotential, 1e-20, 1e-20);
    AddImpedanceSeries(t, PSC, kListProbeImpedance, kDistance, 0.001, 1e-6);
}

void AddSpectra(std::vector<PlotModeRow>& t)
{
    // A recording with one signal can be either current or potential, so wording 1 of
    // PlotModeTexts turns this text into "Potential - time".
    t.push_back(R(ECN, kListOneSignal, 0, "Current - time").Alt("Potential - time"));
    t.push_back(R(ECN, kListOneSignal, 1, "Current Spectrum")
                    .Alt("Potential Spectrum")
                    .Do(S::NoiseSpectrum, 0));
    t.push_back(R(ECN, kListBothSignals, 0, "Current - time"));
    t.push_back(R(ECN, kListBothSignals, 1, "Potential - time").Range(1, 2));
    t.push_back(R(ECN, kListBothSignals, 2, "Current & Voltage - time").Type3());
    // The argument selects the signal, 0 for the current and 1 for the potential. The list for one
    // signal always uses 0, whichever wording it shows.
    t.push_back(R(ECN, kListBothSignals, 3, "Current Spectrum").Do(S::NoiseSpectrum, 0));
    t.push_back(R(ECN, kListBothSignals, 4, "Potential Spectrum").Do(S::NoiseSpectrum, 1));
    t.push_back(R(ECN, kListBothSignals, 5, "Impedance Spectrum").Do(S::NoiseImpedance));

    static const char* const kHarmonic[6] = {"1st Harmonic", "2nd Harmonic", "3rd Harmonic",
                                             "4th Harmonic", "5th Harmonic", "6th Harmonic"};
    static const char* const kHarmonicAcv[6] = {"1st Harmonic ACV", "2nd Harmonic ACV",
                                                "3rd Harmonic ACV", "4th Harmonic ACV",
                                                "5th Harmonic ACV", "6th Harmonic ACV"};
    t.push_back(R(FTACV, kListMain, 0, "Original"));
    t.push_back(R(FTACV, kListMain, 1, "ACV").Do(S::FtacvAcv));
    t.push_back(R(FTACV, kListMain, 2, "DCV").Do(S::FtacvDcv));
    // Each harmonic takes two modes after the first three rows: h = 1 gives modes 3 and 4, h = 6
    // gives 13 and 14, which leaves 15 for the spectrum. The special forms receive h counted from
    // 1, the text arrays are indexed from 0.
    for (int h = 1; h <= 6; ++h) {
        t.push_back(R(FTACV, kListMain, 2 * h + 1, kHarmonic[h - 1]).Do(S::FtacvHarmonic, h));
        t.push_back(R(FTACV, kListMain, 2 * h + 2, kHarmonicAcv[h - 1]).Do(S::FtacvHarmonicAcv, h));
    }
    t.push_back(R(FTACV, kListMain, 15, "Spectrum").Do(S::FtacvSpectrum));
}

// The order of these calls does not affect the lookups as long as each key occurs once.
std::vector<PlotModeRow> BuildTable()
{
    std::vector<PlotModeRow> t;
    AddSweepPulse(t);
    AddAmperometric(t);
    AddPotentiometric(t);
    AddAcVoltammetry(t, ACV);
    AddAcVoltammetry(t, SHACV);
    AddImpedanceForms(t);
    AddSpectra(t);
    return t;
}

} // namespace

// The table is built on the first call, which C++ makes thread safe for a local static, and is
// const afterwards. References and row pointers taken from it stay valid until the program's
// static objects are destroyed.
const std::vector<PlotModeRow>& PlotModeRows()
{
    static const std::vector<PlotModeRow> table = BuildTable();
    return table;
}

// Searches the rows one by one and returns a pointer into the shared table, which the caller must
// not free. The result is null when no row has the key, as for CV, which has no rows at all, so
// test it before use.
const PlotModeRow* FindPlotMode(int technique, int list, int mode)
{
    for (const PlotModeRow& r : PlotModeRows())
        if (r.technique == technique && r.list == list && r.mode == mode) return &r;
    return nullptr;
}

// Returns the texts with the mode as index, so a chosen list position can go straight into
// FindPlotMode. A technique or list without rows gives an empty vector.
std::vector<const char*> PlotModeTexts(int technique, int list, int wording)
{
    std::vector<const char*> texts;
    for (const PlotModeRow& r : PlotModeRows())
        if (r.technique == technique && r.list == list) {
            // Grows the list to reach this mode, so rows may come in any order; a first row with
            // mode 3 makes four entries. A mode must not be negative, as the cast would turn it
            // into a huge size.
            if (std::size_t(r.mode) >= texts.size()) texts.resize(std::size_t(r.mode) + 1, "");
            // Wordings 1 and 2 map to altText[0] and altText[1]. Any other value, or a null
            // alternative, falls back to the normal text.
            const char* alt = (wording == 1 || wording == 2) ? r.altText[wording - 1] : nullptr;
            texts[std::size_t(r.mode)] = alt ? alt : r.text;
        }
    return texts;
}
