#pragma once
// The members of the series' parameter dialogs as each dialog declares them, in exchange order:
// name, kind, control and range or list, with the dialog's class, caption and the series that
// open it; and the dialog member a series binding stands for where the two names differ. Plain
// data: the dialog frame lays out and validates from it, the tests check every binding of the
// series classes against it.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

enum class MemberKind : uint8_t {
    Float, // float edit
    Int,   // integer edit
    Combo, // drop-down list index
    Check, // check box
    Radio, // radio group index
    Plain, // bound to no control, never exchanged
};

struct VariantMember {
    std::string name;
    MemberKind kind = MemberKind::Plain;
    int32_t control = 0; // the first button of a radio group; 0 for a plain member
    double min = 0, max = 0;
    bool ranged = false;
    std::string list; // "S3": the sensitivity list of a combo
};

// The sensitivity list that the plain selector m_nSensScale picks; selector -1 stands for any
// value not listed (an empty list: the combo stays empty).
struct ListChoice {
    int32_t selector;
    std::string list;
};

struct VariantDialog {
    int32_t id = 0;
    std::string cls;
    std::string caption;
    std::vector<int32_t> openers; // series numbers
    std::vector<VariantMember> members;
    bool help = true; // a "Help" button beside OK and Cancel
    int32_t selectorDefault = 0;
    std::vector<ListChoice> lists; // none: the sensitivity combos hold their members' lists

    const VariantMember* Find(const std::string& name) const;
    // The list of combo 321 for a selector value.
    std::string ListFor(int32_t selector) const;
};

namespace variantdlg {

// Every dialog tabled, by id.
const std::vector<VariantDialog>& Dialogs();
const VariantDialog* Find(int32_t id);
// The dialog member that a series binding member names in dialog `id`: the binding name itself,
// or the dialog's own name for it.
std::string MemberFor(int32_t id, const std::string& bindingMember);
// Every binding name dialog `id` knows under a name of its own: binding -> member.
std::vector<std::pair<std::string, std::string>> RenamesOf(int32_t id);

// One row of a family table: "m_fInitE 134 -10..10; m_nSensIndex 321 S3; m_nE2Mode r201; m_bE2On
// -". The kind follows the name and the control: m_f a float edit, m_b a check box, m_n a combo
// with a list (S3, or the name of a fixed list), a radio group with an r control, an integer edit
// otherwise; "-" a plain member.
struct Row {
    int32_t id;
    const char* cls;
    const char* caption;
    std::vector<int32_t> openers;
    const char* members;
};
VariantDialog Parse(const Row& row);

// The dialogs whose m_nSensScale picks their sensitivity list.
struct Selector {
    std::vector<int32_t> dialogs;
    int32_t byDefault;
    std::vector<ListChoice> lists;
};
std::vector<Selector> Selectors();

// A binding member name known to a dialog under another name.
struct Rename {
    std::vector<int32_t> dialogs;
    std::string binding;
    std::string member;
};
// The eight-electrode layout: the series' electrode block (m_bElectrodeOn, m_bElectrodeScan, the
// electrode potentials from m_fStepE[potentialFirst], the scan mode, AC coupling and gain of
// electrodes 5 to 8) under the dialogs' names m_bE2On .. m_bE8On, m_bE2Scan .., m_fE2Potential ..,
// m_nMultiScanMode, m_bE5AcCoupling .., m_bE5Gain10 ...
std::vector<Rename> ElectrodeBlockRenames(std::vector<int32_t> dialogs, int potentialFirst);

// The family tables.
std::vector<Row> SweepRows();
std::vector<Row> StrippingAndProbeRows();
std::vector<Row> PulseRows();
std::vector<Row> StepRows();
std::vector<Rename> SweepRenames();
std::vector<Rename> StrippingAndProbeRenames();
std::vector<Rename> PulseRenames();
std::vector<Rename> StepRenames();

} // namespace variantdlg
