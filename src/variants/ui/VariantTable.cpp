/*
 * Builds variants, the descriptions of parameter dialogs, and keeps them in a registry by dialog
 * id. A family's catalog of slots says how each member is shown, and a short member list text
 * picks the members of one dialog and overrides details; the Variant constructor merges both into
 * table rows, default values and a map from control id to member. The chained methods then change
 * those rows, so they must follow the constructor and name controls it has made. Mistakes in the
 * tables are collected in errors. Find fills the registry on its first call.
 */
#include "variants/ui/VariantTable.h"

#include "variants/ui/LiveVariants.h"
#include "variants/ui/TableVariants.h"
#include "variants/ui/VariantLists.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>

namespace variants {
namespace {

const char* const kElectrode2 = "Electrode 2";

// Names the openers use (their own field names) for members the dialogs name by role.
const std::map<std::string, std::string>& SharedAliases()
{
    // clang-format off
    static const std::map<std::string, std::string> a = {
        {"m_nPolarityIndex", "m_nInitPolarity"}, {"m_fInitPolarity", "m_nInitPolarity"},
        {"m_fSegments", "m_nSegments"},          {"m_nSteps", "m_nSegments"},
        {"m_bScanCompleteCycles", "m_bCompleteCycles"},
        {"m_nSensList", "m_nSensScale"},         {"m_nScanMode", "m_nMultiScanMode"},
        {"m_nScalesDuringRun", "m_nScalesIndex"}, {"m_nCycles", "m_nSegments"},
        {"m_nBiasDCIndex", "m_nBiasDCCurrent"},  {"m_nModulFrequency", "m_nFrequency"},
        {"m_bHarmonic", "m_bSecondHarmonic"},     {"m_fCycles", "m_nSegments"},
        {"m_fStorageInterval", "m_fSampleInterval"}, {"m_nPriority", "m_nSwitchPriority"},
    };
    // clang-format on
    return a;
}

// Array elements of the openers: the electrode flags from electrode 2, the constant potentials
// from element 1 (electrode 2), the gain options from electrode 5.
std::string ElementAlias(const std::string& name)
{
    // The index is shifted by the pattern's first electrode: m_bElectrodeScan[1] becomes
    // m_bE3Scan, m_fStepE[1] becomes m_fE2Potential and m_bGain10[0] becomes m_bE5Gain10. The
    // result may name a member the dialog lacks, so Resolve still checks it. A name without
    // brackets or with an unknown stem gives an empty string.
    const auto open = name.find('[');
    if (open == std::string::npos || name.back() != ']') return {};
    const std::string stem = name.substr(0, open);
    const int k = std::atoi(name.c_str() + open + 1);
    struct Pattern {
        const char* stem;
        int first;
        const char* before;
        const char* after;
    };
    // clang-format off
    static const Pattern patterns[] = {
        {"m_bElectrodeOn", 2, "m_bE", "On"},       {"m_bElectrodeScan", 2, "m_bE", "Scan"},
        {"m_fStepE", 1, "m_fE", "Potential"},      {"m_bGain10", 5, "m_bE", "Gain10"},
        {"m_bAcCoupling", 5, "m_bE", "AcCoupling"},
    };
    // clang-format on
    for (const Pattern& p : patterns)
        if (stem == p.stem) return p.before + std::to_string(k + p.first) + p.after;
    return {};
}

vnk::ui::Member<Model> ByName(const std::string& name)
{
    // Both functions capture their own copy of the name, since the row holding them outlives the
    // argument.
    vnk::ui::Member<Model> m;
    m.get = [name](const Model& x) { return x.Get(name); };
    m.set = [name](Model& x, double v) { x.Set(name, v); };
    return m;
}

// The items of a member list: split at commas outside quotes, words at blanks outside quotes.
std::vector<std::vector<std::string>> Items(const std::string& text)
{
    // Starts with one item so that endWord has somewhere to put the first word. The text m_a "x,
    // y" 1..5, m_b gives two items, the first with three words.
    std::vector<std::vector<std::string>> items(1);
    std::string word;
    bool quoted = false;
    auto endWord = [&] {
        if (!word.empty()) items.back().push_back(word);
        word.clear();
    };
    for (char ch : text) {
        if (ch == '"') {
            // The quotes stay in the word, because the constructor tells a label or a g"..." group
            // from other words by them.
            quoted = !quoted;
            word += ch;
        } else if (!quoted && ch == ',') {
            endWord();
            items.emplace_back();
        } else if (!quoted && (ch == ' ' || ch == '\t' || ch == '\n')) {
            endWord();
        } else {
            word += ch;
        }
    }
    endWord();
    // Empty items, as left by a trailing or doubled comma, are dropped, so each item returned has
    // a first word to serve as the member name.
    std::vector<std::vector<std::string>> out;
    for (auto& i : items)
        if (!i.empty()) out.push_back(std::move(i));
    return out;
}

std::string Unquoted(const std::string& w, std::size_t from)
{
    // from is the position of the opening quote: 0 for "Cell", 1 for g"Cell". With the latter, 7
    // characters long, substr(2, 4) gives Cell. A word too short to hold both quotes gives an
    // empty text.
    if (w.size() < from + 2) return {};
    return w.substr(from + 1, w.size() - from - 2);
}

bool ParseNumberWord(const std::string& w, double& v)
{
    // Without this test an empty word would pass as a number, since strtod would leave end on the
    // terminating zero. The whole word must be consumed, so "5x" is refused.
    if (w.empty()) return false;
    char* end = nullptr;
    v = std::strtod(w.c_str(), &end);
    return end && *end == 0;
}

bool ParseRange(const std::string& w, double& lo, double& hi)
{
    // "-10..10" splits into -10 and 10. If either side is missing or no number the result is
    // false, and lo may already have been written, so callers use the bounds only on true.
    const auto dots = w.find("..");
    if (dots == std::string::npos) return false;
    return ParseNumberWord(w.substr(0, dots), lo) && ParseNumberWord(w.substr(dots + 2), hi);
}

Row MakeRow(const Slot& s, const std::string& label, const std::vector<std::string>& entries)
{
    Row r;
    // clang-format off
    switch (s.kind) {
    case Kind::EditFloat: r = Row::Float(s.id, label, ByName(s.member), s.lo, s.hi); break;
    // The slot holds its bounds as doubles for both edit kinds; the casts drop any fraction for an
    // integer field.
    case Kind::EditInt: r = Row::Int(s.id, label, ByName(s.member), int32_t(s.lo), int32_t(s.hi)); break;
    case Kind::Check: r = Row::Check(s.id, label, ByName(s.member)); break;
    case Kind::List: r = Row::List(s.id, label, ByName(s.member), entries); break;
    case Kind::Radio:
        r = Row::Radio(s.id, label, ByName(s.member), s.buttons);
        // Explicit ids are passed on only when the slot has some; otherwise the row goes by its
        // first id.
        if (!s.buttonIds.empty()) r = r.ButtonIds(s.buttonIds);
        break;
    case Kind::Button: r = Row::Button(s.id, label); break;
    default: r = Row::Static(s.id, label); break;
    }
    // clang-format on
    r.group = s.group;
    r.storesNone = true;
    r.readLimit = 31;
    r.zeroNeedsDigit = true;
    return r;
}

std::map<int, Variant>& Registry()
{
    // A map keeps its elements in place when others are added, so the pointers Find returns stay
    // valid while more variants are registered.
    static std::map<int, Variant> r;
    return r;
}

} // namespace

Catalog Catalog::With(const std::vector<Slot>& more) const
{
    // Works on a copy, so the shared catalog stays unchanged. A slot for a known member replaces
    // the old one in place and keeps its rank, while a new member goes to the end.
    Catalog c = *this;
    for (const Slot& s : more) {
        bool replaced = false;
        for (Slot& old : c.slots)
            if (old.member == s.member) {
                old = s;
                replaced = true;
            }
        if (!replaced) c.slots.push_back(s);
    }
    return c;
}

const Slot* Catalog::Find(const std::string& member) const
{
    for (const Slot& s : slots)
        if (s.member == member) return &s;
    return nullptr;
}

int Catalog::Rank(const std::string& member) const
{
    for (std::size_t k = 0; k < slots.size(); ++k)
        if (slots[k].member == member) return int(k);
    // An absent member ranks after all those of the catalog.
    return int(slots.size());
}

Slot FloatSlot(std::string member, int id, std::string label, double lo, double hi,
               std::string group)
{
    Slot s;
    s.member = std::move(member);
    s.id = id;
    s.kind = Kind::EditFloat;
    s.label = std::move(label);
    s.lo = lo;
    s.hi = hi;
    s.group = std::move(group);
    return s;
}

Slot IntSlot(std::string member, int id, std::string label, double lo, double hi, std::string group)
{
    // The other slot kinds also start from FloatSlot to fill the common fields and then set their
    // kind. Those without a range pass 0, 0, which MakeRow does not read for them.
    Slot s = FloatSlot(std::move(member), id, std::move(label), lo, hi, std::move(group));
    s.kind = Kind::EditInt;
    return s;
}

Slot CheckSlot(std::string member, int id, std::string label, std::string group)
{
    Slot s = FloatSlot(std::move(member), id, std::move(label), 0, 0, std::move(group));
    s.kind = Kind::Check;
    return s;
}

Slot ListSlot(std::string member, int id, std::string label, std::string list, std::string group)
{
    Slot s = FloatSlot(std::move(member), id, std::move(label), 0, 0, std::move(group));
    s.kind = Kind::List;
    s.list = std::move(list);
    return s;
}

Slot RadioSlot(std::string member, int firstId, std::string label, std::vector<std::string> buttons,
               std::string group, std::vector<int> ids)
{
    Slot s = FloatSlot(std::move(member), firstId, std::move(label), 0, 0, std::move(group));
    s.kind = Kind::Radio;
    s.buttons = std::move(buttons);
    s.buttonIds = std::move(ids);
    return s;
}

Slot ButtonSlot(std::string name, int id, std::string label, std::string group)
{
    Slot s = FloatSlot(std::move(name), id, std::move(label), 0, 0, std::move(group));
    s.kind = Kind::Button;
    return s;
}

std::vector<Slot> E2Group(const char* scanLabel, int scanId)
{
    // Electrode 2 with separate On and Scan boxes. The scan box's label and id differ between
    // dialogs and are therefore parameters.
    return {CheckSlot("m_bE2On", 521, "On", kElectrode2),
            FloatSlot("m_fE2Potential", 522, "Potential (V)", -10, 10, kElectrode2),
            ListSlot("m_nSensIndex2", 510, "Sensitivity (A/V)", "S5", kElectrode2),
            CheckSlot("m_bE2Scan", scanId, scanLabel, kElectrode2)};
}

std::vector<Slot> E2ModeGroup()
{
    // Here a radio group takes the place of the On and Scan boxes. The order of its buttons is
    // fixed by E2Mode, which maps positions 0 to 3 to the electrode flags.
    return {
        FloatSlot("m_fE2Potential", 522, "Potential (V)", -10, 10, kElectrode2),
        FloatSlot("m_fDiffE", 1257, "Differential E (V)", -0.2, 0.2, kElectrode2),
        ListSlot("m_nSensIndex2", 510, "Sensitivity (A/V)", "S5", kElectrode2),
        RadioSlot("m_nE2Mode", 201, "", {"Off", "Constant E", "Scan", "Diff Scan"}, kElectrode2)};
}

std::vector<Slot> FilterBlock()
{
    const char* const group = "Real-Time Filter";
    // The list must be known by the time a Variant is constructed from these slots, because the
    // constructor looks it up by name.
    AddList("filter types", {"None", "Moving Avg", "Blackman", "Hamming"});
    return {ListSlot("m_nFilter1Type", 1637, "1st Filter Type", "filter types", group),
            FloatSlot("m_fFilter1Cutoff", 1641, "Cutoff Freq (Hz)", 0.0001, 10000, group),
            IntSlot("m_nFilter1Points", 1639, "Points", 3, 49, group),
            ListSlot("m_nFilter2Type", 1638, "2nd Filter Type", "filter types", group),
            FloatSlot("m_fFilter2Cutoff", 1642, "Cutoff Freq (Hz)", 0.0001, 10000, group),
            IntSlot("m_nFilter2Points", 1640, "Points", 3, 49, group)};
}

namespace {

struct ElectrodeIds {
    int on, potential, sens, scan;
};
// Entry k - 2 belongs to electrode k, from 2 to 8. The potential ids follow no regular step, so
// they cannot be computed from k.
constexpr ElectrodeIds kEight[7] = {
    {521, 522, 510, 1199}, {524, 535, 511, 1200}, {525, 532, 512, 1201}, {526, 523, 513, 1202},
    {527, 536, 514, 1203}, {528, 533, 515, 1204}, {530, 529, 516, 1205}};

// Electrodes 2 to full get a potential, a sensitivity and a scan box; those above get the gain and
// coupling boxes instead. full must be at least 4, because the ids of the latter count from
// electrode 5: with 3, the coupling box of electrode 4 would get 1700, the gain id of electrode 8.
std::vector<Slot> Eight(const char* scanLabel, const char* modeGroup, const char* sensList,
                        int full)
{
    std::vector<Slot> s{CheckSlot("m_bE1On", 1012, "E1 On")};
    for (int k = 2; k <= 8; ++k) {
        const ElectrodeIds& ids = kEight[k - 2];
        const std::string n = std::to_string(k);
        const std::string group = "Electrode " + n;
        s.push_back(CheckSlot("m_bE" + n + "On", ids.on, "On", group));
        if (k <= full) {
            s.push_back(FloatSlot("m_fE" + n + "Potential", ids.potential, "Potential (V)", -10, 10,
                                  group));
            s.push_back(
                ListSlot("m_nSensIndex" + n, ids.sens, "Sensitivity (A/V)", sensList, group));
            s.push_back(CheckSlot("m_bE" + n + "Scan", ids.scan, scanLabel, group));
        } else {
            // Electrode 5 gets ids 1697 and 1701, electrode 8 gets 1700 and 1704.
            s.push_back(CheckSlot("m_bE" + n + "Gain10", 1697 + k - 5, "Gain 10", group));
            s.push_back(CheckSlot("m_bE" + n + "AcCoupling", 1701 + k - 5, "AC Coupling", group));
        }
    }
    // E2ModeGroup uses control 201 too, so a dialog can take only one of the two groups: FindRow
    // stops at the first match and memberOf holds one member for an id.
    s.push_back(RadioSlot("m_nMultiScanMode", 201, "", {"Simultaneous", "Sequential"}, modeGroup));
    s.push_back(CheckSlot("m_bIndependentCell", 1449, "Independent Cell"));
    return s;
}

} // namespace

std::vector<Slot> EightElectrodes(const char* scanLabel, const char* modeGroup,
                                  const char* sensList)
{
    return Eight(scanLabel, modeGroup, sensList, 8);
}

std::vector<Slot> EightElectrodesGain(const char* scanLabel, const char* modeGroup,
                                      const char* sensList)
{
    return Eight(scanLabel, modeGroup, sensList, 4);
}

// Each item is a member name followed by optional words in any order: plain, shown, a quoted
// label, g"..." for the group, #id, =default, lo..hi or a list name. For example m_fX "Start (V)"
// -5..5 =1 relabels the slot, narrows its range and starts the member at 1.
Variant::Variant(int id, std::string caption, const Catalog& catalog, const std::string& members)
{
    table.templateId = id;
    table.caption = std::move(caption);
    for (const auto& item : Items(members)) {
        const std::string& name = item.front();
        const Slot* found = catalog.Find(name);
        // A copy, so the words below change the slot for this dialog only.
        Slot slot = found ? *found : Slot{};
        slot.member = name;
        std::string label = slot.label;
        std::string list = slot.list;
        bool plain = !found;
        bool shownOnly = false;
        bool hasDefault = false;
        double def = 0;
        for (std::size_t w = 1; w < item.size(); ++w) {
            const std::string& word = item[w];
            double lo = 0, hi = 0;
            if (word == "plain") {
                plain = true;
            } else if (word == "shown") {
                shownOnly = true;
            } else if (word.front() == '"') {
                label = Unquoted(word, 0);
            } else if (word.size() > 1 && word[0] == 'g' && word[1] == '"') {
                slot.group = Unquoted(word, 1);
            } else if (word.front() == '#') {
                slot.id = std::atoi(word.c_str() + 1);
            } else if (word.front() == '=') {
                hasDefault = ParseNumberWord(word.substr(1), def);
                // A default that is no number is reported, and the member falls back to the usual
                // start value below.
                if (!hasDefault) errors.push_back(table.caption + ": default " + word);
            } else if (ParseRange(word, lo, hi)) {
                slot.lo = lo;
                slot.hi = hi;
            } else {
                // Any word not recognised above is taken as a list name. It is looked up only if
                // the slot is a list, so on other kinds it has no effect.
                list = word;
            }
        }
        if (!found && !plain) errors.push_back(std::to_string(id) + ": no control for " + name);
        const bool indexed = !plain && (slot.kind == Kind::List || slot.kind == Kind::Radio);
        // A list or radio member without a default of its own starts at -1, which keeps an unset
        // choice apart from position 0; other members start at 0.
        defaults.push_back({name, hasDefault ? def : indexed ? -1.0 : 0.0});
        // Plain members end here: they have a value that Resolve can find, but no row and no
        // control id.
        if (plain) continue;
        std::vector<std::string> entries;
        if (slot.kind == Kind::List) {
            const auto l = List(list);
            if (l) entries = *l;
            else errors.push_back(std::to_string(id) + ": no list " + list + " for " + name);
        }
        // The rank follows the catalog, not the order in the member list.
        Row row = MakeRow(slot, label, entries).Rank(catalog.Rank(name));
        // Without a setter the row can show the member's value but has no way to write it.
        if (shownOnly) row.member.set = nullptr;
        table.controls.push_back(row);
        memberOf[slot.id] = name;
    }
}

// Skips group rows, so a group box that shares an id with a control is not returned in its place.
// A miss is recorded in errors and gives null, which the chained methods take as a reason to leave
// that control out.
Row* Variant::FindRow(int id)
{
    for (Row& r : table.controls)
        if (r.id == id && r.kind != Kind::Group) return &r;
    errors.push_back(std::to_string(table.templateId) + ": no control " + std::to_string(id));
    return nullptr;
}

// Writes the box into its member as soon as it changes and ties the targets to its state: with
// whileSet they are enabled while it is set, otherwise while it is clear. The member is looked up
// in memberOf now and captured, so the box must already be bound.
Variant& Variant::Toggle(int box, std::vector<int> targets, bool whileSet)
{
    Row* b = FindRow(box);
    if (!b) return *this;
    *b = b->OnChange([member = memberOf[box]](Model& m, int set) { m.Set(member, set); });
    for (int t : targets)
        if (Row* r = FindRow(t)) *r = r->EnabledIf(box, whileSet ? 1 : 0);
    return *this;
}

Variant& Variant::ElectrodeToggles(int last)
{
    // A scan box disables its electrode's potential while set: for electrode 3, box 1200 governs
    // field 535. last may be at most 8, the end of kEight.
    for (int k = 2; k <= last; ++k) Toggle(kEight[k - 2].scan, {kEight[k - 2].potential}, false);
    return *this;
}

Variant& Variant::E2Mode()
{
    // The handlers below read and write all three flags, so those the dialog lacks are added as
    // plain members. Being members, they also resolve when the values go back to the caller.
    for (const char* flag : {"m_bE2On", "m_bE2Scan", "m_bE2DiffScan"})
        if (Resolve(flag).empty()) Plain(flag);
    // Derives the radio position from the flags. The later tests win: with m_bE2On and m_bE2Scan
    // both set the mode is 2, and m_bE2DiffScan gives 3 whatever the others hold.
    table.prepare = [](Model& m) {
        int mode = 0;
        if (m.Get("m_bE2On") != 0) mode = 1;
        if (m.Get("m_bE2Scan") != 0) mode = 2;
        if (m.Get("m_bE2DiffScan") != 0) mode = 3;
        m.Set("m_nE2Mode", mode);
    };
    if (Row* r = FindRow(201))
        *r = r->OnChange([](Model& m, int mode) {
            // The reverse mapping leaves at most one flag set: position 2 sets m_bE2Scan and
            // clears the other two, position 0 clears all three.
            m.Set("m_nE2Mode", mode);
            m.Set("m_bE2On", mode == 1);
            m.Set("m_bE2Scan", mode == 2);
            m.Set("m_bE2DiffScan", mode == 3);
        });
    // The potential can be edited only at position 1 and the differential potential only at
    // position 3.
    if (Row* r = FindRow(522)) *r = r->EnabledIf(201, 1);
    if (Row* r = FindRow(1257)) *r = r->EnabledIf(201, 3);
    return *this;
}

Variant& Variant::On(int id, std::function<void(Model&, int)> handler, std::vector<int> refresh)
{
    if (Row* r = FindRow(id)) *r = r->OnChange(std::move(handler)).Refresh(std::move(refresh));
    return *this;
}

Variant& Variant::CheckThenEnable(int list, int target, int position, bool atLeast)
{
    if (Row* r = FindRow(list)) r->checkFirst = true;
    if (Row* r = FindRow(target)) {
        *r = r->EnabledIf(list, position);
        // Set after the assignment, which replaces the whole row.
        r->enableAtLeast = atLeast;
    }
    return *this;
}

Variant& Variant::RadioSetter(const std::string& member, std::vector<int> ids,
                              std::vector<std::string> buttons, std::string group)
{
    // The member is added even when there are no buttons, so its name still resolves.
    if (Resolve(member).empty()) Plain(member);
    if (ids.empty()) return *this;
    vnk::ui::Member<Model> shown;
    // The row gets a getter only; the change handler does the writing and stores the position in
    // ids, not the control id. With ids 300, 305 and 302, choosing 305 stores 1.
    shown.get = [member](const Model& m) { return m.Get(member); };
    Row r = Row::Radio(ids.front(), "", shown, std::move(buttons))
                .ButtonIds(ids)
                .OnChange([member](Model& m, int pos) { m.Set(member, pos); });
    r.group = std::move(group);
    r.storesNone = true;
    table.controls.push_back(r);
    // The group is bound under its first button's id, the same id its row carries.
    memberOf[ids.front()] = member;
    return *this;
}

Variant& Variant::AcceptWith(int button, const std::string& flag)
{
    // A flag added here starts at 0 and becomes 1 only when the button is pressed, so the caller
    // can tell this way of accepting from a plain OK.
    if (Resolve(flag).empty()) Plain(flag);
    if (Row* r = FindRow(button)) {
        *r = r->OnChange([flag](Model& m, int) { m.Set(flag, 1); });
        r->acceptAfter = true;
    }
    return *this;
}

Variant& Variant::ListsBy(int id, std::vector<std::pair<int, std::string>> lists,
                          const std::string& selector)
{
    Row* r = FindRow(id);
    if (!r) return *this;
    std::vector<std::pair<int, std::vector<std::string>>> choices;
    for (const auto& [key, name] : lists) {
        // An empty name is a deliberate choice of no entries and gives no error. An unknown name
        // is reported and also gets an empty list, so its key still matches and does not fall
        // through to the kOtherwise choice.
        const auto l = name.empty() ? std::optional<Entries>(Entries{}) : List(name);
        if (!l) errors.push_back(std::to_string(table.templateId) + ": no list " + name);
        choices.emplace_back(key, l ? *l : std::vector<std::string>{});
    }
    *r =
        r->ListsBy([selector](const Model& m) { return int(m.Get(selector)); }, std::move(choices));
    // With a selector set, EntriesFor uses the choices alone, so the fixed entries from the
    // constructor no longer apply.
    r->entries.clear();
    return *this;
}

Variant& Variant::Retitle(const std::string& flag, std::string caption)
{
    table.title = [flag, caption](const Model& m) {
        // Only a flag of exactly 1 gives the other caption; any other value gives an empty text.
        return m.Get(flag) == 1 ? caption : std::string();
    };
    return *this;
}

Variant& Variant::NoHelp()
{
    table.hasHelp = false;
    return *this;
}

Variant& Variant::By(std::vector<int> series)
{
    openedBy = std::move(series);
    return *this;
}

Variant& Variant::Alias(std::string opener, std::string member)
{
    // A second alias for the same opener name replaces the first.
    aliases[std::move(opener)] = std::move(member);
    return *this;
}

Variant& Variant::Aliases(const std::map<std::string, std::string>& names)
{
    for (const auto& [opener, member] : names) Alias(opener, member);
    return *this;
}

Variant& Variant::Plain(const std::string& member, double value)
{
    // Appends without looking for an existing entry, which is why the methods above ask Resolve
    // first.
    defaults.push_back({member, value});
    return *this;
}

// Tries the dialog's own aliases, the name itself, the shared aliases and then the array form. A
// candidate counts only if the dialog has that member, so m_nSteps gives m_nSegments in a dialog
// that has just the latter, but stays m_nSteps where that exists. An empty result means no match.
std::string Variant::Resolve(const std::string& name) const
{
    auto has = [this](const std::string& n) {
        for (const DialogMember& d : defaults)
            if (d.name == n) return true;
        return false;
    };
    // A dialog's own rename comes first: an opener may call a member by a name the dialog
    // gives another one.
    const auto a = aliases.find(name);
    if (a != aliases.end() && has(a->second)) return a->second;
    if (has(name)) return name;
    const auto s = SharedAliases().find(name);
    if (s != SharedAliases().end() && has(s->second)) return s->second;
    const std::string element = ElementAlias(name);
    if (!element.empty() && has(element)) return element;
    return {};
}

Order Join(std::initializer_list<Order> parts)
{
    Order o;
    for (const Order& p : parts) o.insert(o.end(), p.begin(), p.end());
    return o;
}

Attrs With(Attrs a, const Attrs& more)
{
    // On a shared key the text from more replaces the whole old one; the words of the two are not
    // merged.
    for (const auto& [k, v] : more) a[k] = v;
    return a;
}

std::string Compose(const std::vector<std::string>& order,
                    const std::map<std::string, std::string>& attrs)
{
    // Writes the text that the Variant constructor parses: the order m_a, m_b with "plain =2" for
    // m_b gives "m_a, m_b plain =2". Attributes of names missing from order are ignored.
    std::string s;
    for (const std::string& name : order) {
        if (!s.empty()) s += ", ";
        s += name;
        const auto it = attrs.find(name);
        if (it != attrs.end()) s += " " + it->second;
    }
    return s;
}

std::vector<std::string> EntriesFor(const Row& row, const Model& members)
{
    if (!row.listSelector) return row.entries;
    const int key = row.listSelector(members);
    // Exact keys are searched in full before kOtherwise, so the fallback may stand anywhere among
    // the choices. With neither, the list is empty.
    for (const auto& [k, entries] : row.listChoices)
        if (k == key) return entries;
    for (const auto& [k, entries] : row.listChoices)
        if (k == vnk::ui::kOtherwise) return entries;
    return {};
}

void Register(Variant v)
{
    // The id is read before v is moved from. A variant already registered under it is replaced.
    const int id = v.table.templateId;
    Registry()[id] = std::move(v);
}

const Variant* Find(int dialogId)
{
    // Registration happens on the first lookup, so callers need no setup step.
    RegisterAll();
    const auto it = Registry().find(dialogId);
    return it == Registry().end() ? nullptr : &it->second;
}

std::vector<int> Ids()
{
    RegisterAll();
    std::vector<int> ids;
    // The map is ordered, so the ids come out ascending.
    for (const auto& [id, v] : Registry()) ids.push_back(id);
    return ids;
}

void RegisterAll()
{
    static bool done = false;
    if (done) return;
    // Set before the calls below, because RegisterTableVariants calls Find, which comes back here;
    // set afterwards, the two would call each other without end.
    done = true;
    RegisterCvVariants();
    RegisterCaVariants();
    RegisterCcVariants();
    RegisterPulseVariants();
    RegisterAcVariants();
    RegisterItVariants();
    RegisterDpaVariants();
    RegisterDdpaVariants();
    RegisterBeVariants();
    RegisterCpVariants();
    RegisterImpVariants();
    // Skips ids that are already registered, so it has to follow the functions whose dialogs take
    // precedence over the tables.
    RegisterTableVariants();
    RegisterLiveVariants();
}

} // namespace variants
