#pragma once
// The variant parameter dialogs of the per-series parameter classes: each dialog is a table
// over the dialog's members by name (the model is the SeriesDialogCall itself), written in a
// short row notation against a catalog of the family's controls.
//
// A catalog lists the controls of a family in the order they are laid out: the member each one
// shows, its control id, kind, label, group box, usual range and list. A dialog then names its
// members in data-exchange order, each with what differs from the catalog:
//
//   Variant(722, "Cyclic Voltammetry Parameters", kCv.With(E2ModeGroup()),
//           "m_nSegments 1..1000000, m_fScanRate 0.000001..10000, m_nSensIndex S5, "
//           "m_bAutoSens \"Auto Sens if Scan Rate <= 0.01 V/s\", m_bE2On plain")
//       .E2Mode();
//
// Item words after the member: "lo..hi" the range, a list name ("S5", "polarity"), a quoted
// label, "#id" the control id, "=v" the default, "plain" a member with no control, "shown" a
// member its control shows but the exchange on OK does not read,
// "g\"Caption\"" the group box. Handlers are added by the builder calls (the kinds of the
// frame: toggle and enable, radio with flags, radio setter, selection store, check then
// enable, exclusive boxes, sub-dialog, reset, accept with flag).
#include "platform/ui/DialogTable.h"
#include "series/SeriesDialog.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace variants {

using Model = SeriesDialogCall;
using Row = vnk::ui::Control<Model>;
using Table = vnk::ui::DialogTable<Model>;
using vnk::ui::Kind;

// One control of a family's catalog.
struct Slot {
    std::string member;
    int id = 0;
    Kind kind = Kind::EditFloat;
    std::string label;
    std::string group;
    double lo = 0, hi = 0;
    std::string list; // lists and radios: the list name, or the button texts
    std::vector<std::string> buttons;
    std::vector<int> buttonIds; // radio buttons with ids of their own
};

struct Catalog {
    std::vector<Slot> slots; // in layout order

    // The catalog with further slots: a slot of a member already listed replaces it in place,
    // the others follow.
    Catalog With(const std::vector<Slot>& more) const;
    const Slot* Find(const std::string& member) const;
    int Rank(const std::string& member) const;
};

// Slot constructors.
Slot FloatSlot(std::string member, int id, std::string label, double lo, double hi,
               std::string group = {});
Slot IntSlot(std::string member, int id, std::string label, double lo, double hi,
             std::string group = {});
Slot CheckSlot(std::string member, int id, std::string label, std::string group = {});
Slot ListSlot(std::string member, int id, std::string label, std::string list,
              std::string group = {});
Slot RadioSlot(std::string member, int firstId, std::string label, std::vector<std::string> buttons,
               std::string group = {}, std::vector<int> ids = {});
Slot ButtonSlot(std::string name, int id, std::string label, std::string group = {});

// The shared layouts: the "Electrode 2" group (On, Potential, Sensitivity, Scan/Step with its
// id), the electrode 2 mode group, the eight-electrode block (with the Scan/Step/SSF label,
// the mode group caption), its gain variant.
std::vector<Slot> E2Group(const char* scanLabel = "Scan", int scanId = 538);
std::vector<Slot> E2ModeGroup();
std::vector<Slot> EightElectrodes(const char* scanLabel = "Scan",
                                  const char* modeGroup = "Scan Mode", const char* sensList = "S1");
// The real-time filter block: per row ("1st Filter", "2nd Filter") the type list, the cutoff and
// the points.
std::vector<Slot> FilterBlock();
std::vector<Slot> EightElectrodesGain(const char* scanLabel = "Scan",
                                      const char* modeGroup = "Scan Mode",
                                      const char* sensList = "S1");

struct Variant {
    Table table;
    std::vector<DialogMember> defaults;         // every member, declaration order
    std::map<std::string, std::string> aliases; // an opener's name -> the member
    std::vector<int> openedBy;                  // the series whose classes open it
    std::vector<std::string> errors;            // items the notation could not place
    std::map<int, std::string> memberOf;        // control id -> its member

    Variant() = default;
    Variant(int id, std::string caption, const Catalog& catalog, const std::string& members);

    // Handlers and attributes.
    // Kind A: the box toggles its member; each target is enabled while the box is set
    // (whileSet) or clear.
    Variant& Toggle(int box, std::vector<int> targets, bool whileSet);
    // Kind A on the eight-electrode block: the Scan (Step) boxes of electrodes 2 to `last`
    // and their potential edits.
    Variant& ElectrodeToggles(int last);
    // Kind B: the electrode 2 mode radios 201 to 204 with their flags.
    Variant& E2Mode();
    // Kinds C, D, F, G, H: a handler on the model after a click or selection; refresh names
    // the controls shown again from the model.
    Variant& On(int id, std::function<void(Model&, int)> handler, std::vector<int> refresh = {});
    // Kind E: a selection first runs the whole exchange with its checks; the target edit is
    // enabled while the list selects the position (or, atLeast, any later one).
    Variant& CheckThenEnable(int list, int target, int position, bool atLeast = false);
    // Kind C over a group: radio buttons (ids in order) that show a plain member when the
    // dialog opens and set it to their position when clicked.
    Variant& RadioSetter(const std::string& member, std::vector<int> ids,
                         std::vector<std::string> buttons, std::string group);
    // Kind I: a click sets the flag and then takes the OK path.
    Variant& AcceptWith(int button, const std::string& flag);
    // The sensitivity-list selector: the list of the control follows m_nSensScale (an empty
    // list name: the list stays empty).
    Variant& ListsBy(int id, std::vector<std::pair<int, std::string>> lists,
                     const std::string& selector = "m_nSensScale");
    // The caption while the flag is 1.
    Variant& Retitle(const std::string& flag, std::string caption);
    Variant& NoHelp();
    Variant& By(std::vector<int> series);
    Variant& Alias(std::string opener, std::string member);
    Variant& Aliases(const std::map<std::string, std::string>& names);
    // Adds a plain member (no control) after the others.
    Variant& Plain(const std::string& member, double value = 0);

    Row* FindRow(int id);
    // The member an opener's name stands for ("" when none).
    std::string Resolve(const std::string& name) const;
};

// Member orders and their words, put together from shared parts.
using Order = std::vector<std::string>;
using Attrs = std::map<std::string, std::string>;
Order Join(std::initializer_list<Order> parts);
// The words with those of `more` in place of the same members'.
Attrs With(Attrs a, const Attrs& more);

// A member list in the notation: the members in order, each followed by its words from attrs
// (where attrs has it).
std::string Compose(const std::vector<std::string>& order,
                    const std::map<std::string, std::string>& attrs);

// The entries a list row shows for the members it opens on (its selector applied).
std::vector<std::string> EntriesFor(const Row& row, const Model& members);

// The registry of every variant dialog.
void Register(Variant v);
const Variant* Find(int dialogId);
std::vector<int> Ids();

// The families.
void RegisterCvVariants();
void RegisterCaVariants();
void RegisterCcVariants();
void RegisterPulseVariants();
void RegisterAcVariants();
void RegisterItVariants();
void RegisterDpaVariants();
void RegisterDdpaVariants();
void RegisterBeVariants();
void RegisterCpVariants();
void RegisterImpVariants();

// Registers every family (once).
void RegisterAll();

} // namespace variants
