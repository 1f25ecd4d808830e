// The simulation parameter dialogs opened from "Digital Simulation": the scan (190), the
// concentrations and diffusion coefficients (240), the surface concentrations (241), the
// concentrations at equilibrium (242), the potentials and rate constants (243) and the
// simulation variables (244). The species and line dialogs show one row per species or
// mechanism line of the parsed set-up.
#include "sim/ui/SimParamDialogs.h"

#include "platform/ui/CTableDialog.h"
#include "sim/CvFitParams.h"
#include "sim/ui/SimDialogRows.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using vnk::sim::SimSetup;
using R = vnk::ui::Control<SimSetup>;
using vnk::ui::Elem;

// Entry r belongs to species r + 1, so species 3 uses label 430 and edits 353 and 366. The ids do
// not run evenly, hence the tables. Dialog 243 uses the same numbers for its rate constants; an id
// is unique only within one dialog.
constexpr int kSpeciesLabel[] = {432, 431, 430, 429, 428, 427, 426, 425, 424};
constexpr int kConcEdit[] = {349, 350, 353, 354, 355, 356, 357, 358, 359};
constexpr int kDiffEdit[] = {387, 361, 366, 367, 368, 369, 370, 371, 372};
constexpr int kReactionText = 434; // lines 1 to 14: 434 to 447
constexpr int kLines = 14;

// Rate-constant rows of dialog 243, per line 1 to 14.
constexpr int kLabel1[] = {432, 431, 430, 429, 428, 427, 426, 425, 424, 423, 422, 421, 420, 419};
constexpr int kEditA[] = {349, 350, 353, 354, 355, 356, 357, 358, 359, 360, 362, 363, 364, 365};
constexpr int kLabel2[] = {418, 417, 416, 415, 414, 413, 412, 411, 410, 409, 408, 407, 406, 405};
constexpr int kEditB[] = {387, 361, 366, 367, 368, 369, 370, 371, 372, 373, 374, 375, 376, 377};
constexpr int kDetermined[] = {448, 449, 450, 451, 452, 453, 454,
                               455, 456, 457, 458, 459, 460, 461};
constexpr int kLabel3[] = {391, 392, 393, 394, 395, 396, 397, 398, 399, 400, 401, 402, 403, 404};
constexpr int kEditC[] = {351, 352, 378, 379, 380, 381, 382, 383, 384, 385, 386, 388, 389, 390};

// A number edit without limits, unlike R::Float, which is given a minimum and a maximum here.
R Unranged(int id, vnk::ui::Member<SimSetup> m)
{
    return R::Make(id, vnk::ui::Kind::EditFloat, "", std::move(m));
}

// The stored lines up to the first empty slot, each shown as its characters and blanks.
std::vector<std::string> ReactionTexts(const SimSetup& s)
{
    std::vector<std::string> lines;
    // Stopping at the first empty slot keeps entry r of the result equal to acReactions[r]; the
    // kinetics dialog indexes both with the same r.
    for (int L = 0; L < kLines && L < vnk::sim::kLineCells && s.acReactions[L][0]; ++L) {
        std::string shown;
        // The length limit ends a line that fills its slot without a terminating zero. A stored
        // "A+B=C" is shown as "A + B = C " with a blank after the last character too.
        for (int k = 0; k < vnk::sim::kLineBytes && s.acReactions[L][k]; ++k) {
            shown += s.acReactions[L][k];
            shown += ' ';
        }
        lines.push_back(shown);
    }
    return lines;
}

std::string SpeciesLabel(const SimSetup& s, int i)
{
    // Species are counted from 1. One without a stored letter gets the letter of its place: '@' +
    // 1 is 'A', so species 1 reads "A:" and species 3 "C:".
    const char c = s.szSpecies[i] ? s.szSpecies[i] : char('@' + i);
    return std::string(1, c) + ":";
}

int SpeciesCount(const SimSetup& s)
{
    // Keeps a count outside the range from showing rows for species that cannot exist; a negative
    // count shows none.
    return std::clamp<int>(s.nSpecies, 0, vnk::sim::kMaxSpecies);
}

// A dialog of rows (species or lines) over a copy of the set-up.
class CSimRowsDlg : public vnk::ui::CTableDialog {
public:
    // The id lists are kept as members because they are applied only in OnInitDialog, when the
    // controls can be looked up.
    CSimRowsDlg(const vnk::ui::DialogTable<SimSetup>& t, SimSetup& s,
                std::vector<SimDialogRow> rows, std::vector<int> shown, std::vector<int> disabled,
                QWidget* parent)
        : CTableDialog(t, s, parent), m_rows(std::move(rows)), m_shown(std::move(shown)),
          m_disabled(std::move(disabled))
    {
    }

protected:
    void OnInitDialog() override
    {
        ArrangeSimDialogRows(*this, 0, m_rows);
        // Everything placed in a row is hidden first and then only the listed ids are shown, so a
        // caller names just what should be visible. With empty rows nothing is hidden, which is
        // how the variables dialog uses this class.
        for (const SimDialogRow& row : m_rows)
            for (const auto& cell : row) ShowSimDialogItem(*this, cell.first, false);
        for (int id : m_shown) ShowSimDialogItem(*this, id, true);
        for (int id : m_disabled)
            if (QWidget* w = Item(id)) w->setEnabled(false);
    }

private:
    std::vector<SimDialogRow> m_rows;
    std::vector<int> m_shown, m_disabled;
};

// The values index kCaptions, kIds and kConcTitles in RunSpeciesDialog, so their order must match
// those arrays.
enum class SpeciesDialog { Diffusive, Surface, Equilibrium };

// Builds the table at run time because labels, reaction texts and visible rows depend on the
// set-up. The controls of all nine species and fourteen lines are created each time; the shown
// list then picks those in use.
int RunSpeciesDialog(SpeciesDialog kind, SimSetup& s, QWidget* parent)
{
    static const char* const kCaptions[] = {"Concentration and Diffusion Coefficients",
                                            "Surface Concentration",
                                            "Concentration at Equilibrium"};
    static const int kIds[] = {240, 241, 242};
    static const char* const kConcTitles[] = {"Conc/M", "Conc/(mol/cm2)", "Concentration"};
    const int k = static_cast<int>(kind);
    vnk::ui::DialogTable<SimSetup> t{kIds[k], kCaptions[k], {}};
    std::vector<SimDialogRow> rows;
    std::vector<int> shown, disabled;
    // Column titles, then one row per species beside the reaction lines.
    t.controls.push_back(R::Static(1001, "Species"));
    t.controls.push_back(R::Static(1002, kConcTitles[k]));
    SimDialogRow titles = {{1001, 0}, {1002, 1}};
    shown.insert(shown.end(), {1001, 1002});
    if (kind == SpeciesDialog::Diffusive) {
        t.controls.push_back(R::Static(1003, "D/(cm2/s)"));
        titles.emplace_back(1003, 2);
        shown.push_back(1003);
    }
    t.controls.push_back(R::Static(1004, "Reactions"));
    // The reactions keep column 3 in all three dialogs; where there are no diffusion coefficients,
    // column 2 just stays empty.
    titles.emplace_back(1004, 3);
    shown.push_back(1004);
    rows.push_back(titles);
    const std::vector<std::string> lines = ReactionTexts(s);
    const int species = SpeciesCount(s);
    // The loop runs 14 times, since there are more lines than species rows. Rows 10 to 14 hold
    // only a reaction text, and the checks on r keep the nine-entry id tables from being read past
    // their end.
    for (int r = 0; r < std::max(9, kLines); ++r) {
        SimDialogRow row;
        if (r < 9) {
            const int i = r + 1;
            t.controls.push_back(R::Static(kSpeciesLabel[r], SpeciesLabel(s, i)));
            // Equilibrium values are results, so they are read through a getter with no member to
            // write to. The getter captures i by value because it is called after this loop has
            // ended. The other two dialogs edit afConc, limited to 0 to 1 for surface and 0 to 10
            // for dissolved concentrations.
            if (kind == SpeciesDialog::Equilibrium)
                t.controls.push_back(
                    Unranged(kConcEdit[r], vnk::ui::Derived<SimSetup>([i](const SimSetup& m) {
                                 return double(m.afEquilibriumConc[i]);
                             })));
            else
                t.controls.push_back(R::Float(kConcEdit[r], "", Elem(&SimSetup::afConc, i), 0,
                                              kind == SpeciesDialog::Surface ? 1 : 10));
            row = {{kSpeciesLabel[r], 0}, {kConcEdit[r], 1}};
            if (kind == SpeciesDialog::Diffusive) {
                t.controls.push_back(
                    R::Float(kDiffEdit[r], "", Elem(&SimSetup::afDiffusion, i), 0, 0.001));
                row.emplace_back(kDiffEdit[r], 2);
            }
            // With three species, rows 1 to 3 are shown and the controls of rows 4 to 9 stay
            // hidden.
            if (i <= species) {
                for (const auto& cell : row) shown.push_back(cell.first);
            }
            if (kind == SpeciesDialog::Equilibrium) disabled.push_back(kConcEdit[r]);
        }
        if (r < kLines) {
            const int id = kReactionText + r;
            // An unused line gets an empty text so that lines[r] is never read past its end.
            t.controls.push_back(R::Static(id, r < int(lines.size()) ? lines[r] : ""));
            row.emplace_back(id, 3);
            if (r < int(lines.size())) shown.push_back(id);
        }
        rows.push_back(row);
    }
    // The dialog edits a copy, so leaving it with Cancel keeps the caller's set-up as it was.
    SimSetup work = s;
    CSimRowsDlg dlg(t, work, rows, shown, disabled, parent);
    const int result = dlg.DoModal();
    // The equilibrium dialog has nothing to store, so even OK returns here.
    if (result != vnk::ui::IDC_OK || kind == SpeciesDialog::Equilibrium) return result;
    // Only what this kind of dialog edits is copied back: the surface dialog leaves afDiffusion
    // alone. Element 0 is skipped because species count from 1.
    for (int i = 1; i <= vnk::sim::kMaxSpecies; ++i) {
        s.afConc[i] = work.afConc[i];
        if (kind == SpeciesDialog::Diffusive) s.afDiffusion[i] = work.afDiffusion[i];
    }
    return result;
}

} // namespace

int RunSimScanDialog(SimSetup& s, QWidget* parent)
{
    // clang-format off
    static const vnk::ui::DialogTable<SimSetup> t{190, "Cyclic Voltammetry Simulator Parameters", {
        R::Float(134, "&Init E (V) ........................", &SimSetup::fInitE, -10, 10),
        R::Float(149, "&High E (V) .....................", &SimSetup::fHighE, -10, 10),
        R::Float(150, "&Low E (V) ......................", &SimSetup::fLowE, -10, 10),
        R::List(436, "Initial Scan &Polarity........", vnk::ui::Trunc(&SimSetup::fInitPolarity),
                {"Negative", "Positive"}),
        R::Float(137, "Scan &Rate (V/s) ...........", &SimSetup::fScanRate, 1e-6, 1e7),
        R::Int(128, "S&weep Segments ..........", vnk::ui::Trunc(&SimSetup::fSegments), 1, 1000000),
        R::Float(138, "Sa&mple Interval (V) ........", &SimSetup::fSampleInterval, 0.001, 0.05),
    }};
    // clang-format on
    SimSetup work = s;
    // The table above is static, as nothing in it depends on the set-up; the values reach the
    // dialog through work.
    vnk::ui::CTableDialog dlg(t, work, parent);
    const int r = dlg.DoModal();
    if (r != vnk::ui::IDC_OK) return r;
    // Only the seven scan members go back, and only after OK. A control added to the table needs
    // its own line here, or its edit is lost.
    s.fInitE = work.fInitE;
    s.fHighE = work.fHighE;
    s.fLowE = work.fLowE;
    s.fInitPolarity = work.fInitPolarity;
    s.fScanRate = work.fScanRate;
    s.fSegments = work.fSegments;
    s.fSampleInterval = work.fSampleInterval;
    return r;
}

int RunSimConcDialog(SimSetup& s, QWidget* parent)
{
    // System 1 works with surface concentrations (dialog 241); any other value opens dialog 240,
    // which also edits the diffusion coefficients.
    return RunSpeciesDialog(s.nSystem == 1 ? SpeciesDialog::Surface : SpeciesDialog::Diffusive, s,
                            parent);
}

int RunSimEquilibriumDialog(const SimSetup& s, QWidget* parent)
{
    // RunSpeciesDialog takes a set-up it may change, so the const one is copied first.
    SimSetup shown = s;
    return RunSpeciesDialog(SpeciesDialog::Equilibrium, shown, parent);
}

// Shows one row per mechanism line: ko, Eo and alpha for an electron line, kf and kb for a
// chemical one. Both kinds share afKoKf and afEoKb, so the line's text decides what a stored
// number means.
int RunSimKineticsDialog(SimSetup& s, const int* determined, int count, QWidget* parent)
{
    vnk::ui::DialogTable<SimSetup> t{243, "Potentials and Rate Constants", {}};
    const std::vector<std::string> lines = ReactionTexts(s);
    std::vector<SimDialogRow> rows;
    std::vector<int> shown;
    for (int r = 0; r < kLines; ++r) {
        const int L = r + 1;
        const bool present = r < int(lines.size());
        const bool electron = present && vnk::sim::IsElectronLineText(s.acReactions[r]);
        bool isDetermined = false;
        // The numbers in determined count from 1, hence the comparison with L and not r. With a
        // count of 0 the pointer is not read.
        for (int k = 0; k < count; ++k) isDetermined |= determined[k] == L;
        // Keeps the index within the cells when there are more rows than line cells.
        const int cell = std::min(L, vnk::sim::kLineCells - 1);
        t.controls.push_back(R::Static(kReactionText + r, present ? lines[r] : ""));
        t.controls.push_back(R::Static(kLabel1[r], electron ? "ko" : "kf"));
        t.controls.push_back(Unranged(kEditA[r], Elem(&SimSetup::afKoKf, cell)));
        t.controls.push_back(R::Static(kLabel2[r], electron ? "Eo" : "kb"));
        t.controls.push_back(Unranged(kEditB[r], Elem(&SimSetup::afEoKb, cell)));
        t.controls.push_back(R::Static(kDetermined[r], "Determined"));
        t.controls.push_back(R::Static(kLabel3[r], electron ? "alpha" : ""));
        t.controls.push_back(R::Float(kEditC[r], "", Elem(&SimSetup::afAlpha, cell), 0, 1));
        // Column 4 is given to both the second edit and the "Determined" text; only one of them is
        // put on the shown list below.
        rows.push_back({{kReactionText + r, 0},
                        {kLabel1[r], 1},
                        {kEditA[r], 2},
                        {kLabel2[r], 3},
                        {kEditB[r], 4},
                        {kDetermined[r], 4},
                        {kLabel3[r], 5},
                        {kEditC[r], 6}});
        // An absent line keeps its controls and grid row, but none of them is shown.
        if (!present) continue;
        shown.insert(shown.end(), {kReactionText + r, kLabel1[r], kEditA[r], kLabel2[r]});
        // A Determined line shows the text in place of its edit, so its Eo or kb cannot be typed
        // in.
        shown.push_back(isDetermined ? kDetermined[r] : kEditB[r]);
        if (electron) shown.insert(shown.end(), {kLabel3[r], kEditC[r]});
    }
    SimSetup work = s;
    // Row 14 has no constants of its own: it starts at 0 and is not read back.
    work.afKoKf[vnk::sim::kLineCells - 1] = work.afEoKb[vnk::sim::kLineCells - 1] = 0.0f;
    // The default must lie within the 0 to 1 limits of the alpha edit.
    work.afAlpha[vnk::sim::kLineCells - 1] = 0.5f;
    CSimRowsDlg dlg(t, work, rows, shown, {}, parent);
    const int result = dlg.DoModal();
    if (result != vnk::ui::IDC_OK) return result;
    for (int L = 1; L <= vnk::sim::kMaxLines; ++L) {
        s.afKoKf[L] = work.afKoKf[L];
        s.afEoKb[L] = work.afEoKb[L];
        s.afAlpha[L] = work.afAlpha[L];
    }
    return result;
}

int RunSimVariablesDialog(SimSetup& s, QWidget* parent)
{
    // clang-format off
    static const vnk::ui::DialogTable<SimSetup> t{244, "Simulation Variables", {
        R::Float(438, "&Temperature (Deg C).......", &SimSetup::fTemperature, -273, 1000),
        R::Make(437, vnk::ui::Kind::EditFloat, "Electrode &Area (cm2)........", &SimSetup::fArea),
        R::Make(351, vnk::ui::Kind::EditFloat, "&Resistance (ohm)...........", &SimSetup::fResistance),
        R::Make(352, vnk::ui::Kind::EditFloat, "&Capacitance (uF)..............", &SimSetup::fCapacitance),
    }};
    // clang-format on
    SimSetup work = s;
    // Edit 351 is the resistance: it is shown but cannot be changed here. The empty rows and shown
    // lists leave the form in its usual order with everything visible.
    CSimRowsDlg dlg(t, work, {}, {}, {351}, parent);
    const int r = dlg.DoModal();
    if (r != vnk::ui::IDC_OK) return r;
    s.fTemperature = work.fTemperature;
    s.fArea = work.fArea;
    s.fResistance = work.fResistance;
    s.fCapacitance = work.fCapacitance;
    return r;
}

int RunApproachDialog(vnk::sim::ApproachParams& p, QWidget* parent)
{
    using vnk::sim::ApproachParams;
    using A = vnk::ui::Control<ApproachParams>;
    // clang-format off
    static const vnk::ui::DialogTable<ApproachParams> t{827, "Probe Approach Curve Simulation and Fitting", {
        A::Check(438, "Dimensionless Current", &ApproachParams::bDimensionless),
        A::Float(1046, "Tip Radius (um): ", &ApproachParams::fTipRadius, 0.01, 500).In("Tip Property"),
        A::Float(1047, "Tip RG Ratio: ", &ApproachParams::fRG, 1.1, 10).In("Tip Property"),
        A::Float(1110, "Current at Infinit Dist io (A) :  ", &ApproachParams::fI0, 1e-12, 1e-7).In("Tip Property"),
        A::Radio(201, "", &ApproachParams::nSubstrate, {"Insulator", "Conductor"})
            .ButtonIds({201, 202})
            .In("Substrate Property"),
    }};
    // clang-format on
    ApproachParams work = p;
    // The parameters are edited as a copy and, unlike the set-up dialogs, taken over whole on OK,
    // since the dialog gets nothing but this one structure.
    vnk::ui::CTableDialog dlg(t, work, parent);
    const int r = dlg.DoModal();
    if (r == vnk::ui::IDC_OK) p = work;
    return r;
}
