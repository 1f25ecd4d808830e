/*
 * Turns the tabled dialogs into variants and registers them. Each member becomes either a catalog
 * slot or a plain name, and the Variant constructor makes the rows from these. List choices and
 * handlers are applied afterwards, because they look up rows by control id and need them to exist.
 * Problems found on the way go into the variant's errors and do not stop the registration.
 */
#include "variants/ui/TableVariants.h"

#include "series/SeriesDialogHandlers.h"
#include "series/SeriesDialogMembers.h"
#include "variants/ui/VariantLists.h"
#include "variants/ui/VariantTable.h"

#include <map>

namespace variants {
namespace {

// The tables' list names as the frame knows them.
std::string ListName(const std::string& name)
{
    if (name == "Scales") return "scales";
    if (name == "BiasDC") {
        // AddList overwrites by name, so running this again for another dialog just stores the
        // same five entries.
        AddList("bias DC", {"Off", "Below 0.01 Hz", "Below 1 Hz", "Below 100 Hz", "On"});
        return "bias DC";
    }
    return name;
}

Slot SlotFor(const VariantDialog& d, const VariantMember& m)
{
    const Texts t = TextsFor(d, m);
    switch (m.kind) {
    case MemberKind::Float: return FloatSlot(m.name, m.control, t.label, m.min, m.max, t.group);
    case MemberKind::Int: return IntSlot(m.name, m.control, t.label, m.min, m.max, t.group);
    case MemberKind::Check: return CheckSlot(m.name, m.control, t.label, t.group);
    case MemberKind::Combo: return ListSlot(m.name, m.control, t.label, ListName(m.list), t.group);
    case MemberKind::Radio: return RadioSlot(m.name, m.control, t.label, t.buttons, t.group);
    case MemberKind::Plain: break;
    }
    return {};
}

Variant FromTable(const VariantDialog& d)
{
    Catalog catalog;
    std::vector<std::string> order;
    std::map<std::string, std::string> attrs;
    for (const VariantMember& m : d.members) {
        order.push_back(m.name);
        if (m.kind == MemberKind::Plain) {
            // The Variant constructor reads these words back: "plain =2" keeps the member without
            // a control and starts it at 2, "plain" alone starts it at 0.
            attrs[m.name] =
                m.name == "m_nSensScale" ? "plain =" + std::to_string(d.selectorDefault) : "plain";
            continue;
        }
        catalog.slots.push_back(SlotFor(d, m));
    }
    Variant v(d.id, d.caption, catalog, Compose(order, attrs));
    for (const Slot& s : catalog.slots)
        if (s.kind == Kind::Radio ? s.buttons.empty() : s.label.empty())
            v.errors.push_back(std::to_string(d.id) + ": no text for " + s.member);
    if (!d.help) v.NoHelp();
    if (!d.lists.empty()) {
        std::vector<std::pair<int, std::string>> lists;
        // A selector of -1 marks the choice for all other values, which EntriesFor tries last.
        for (const ListChoice& c : d.lists)
            lists.emplace_back(c.selector == -1 ? vnk::ui::kOtherwise : c.selector, c.list);
        v.ListsBy(321, lists);
    }

    // The handlers: toggles, the electrode 2 mode, radio groups kept in plain members, the
    // button that accepts with a flag.
    std::map<std::string, std::vector<std::pair<int, int>>> setters; // member -> (control, value)
    bool mode = false;
    for (const VariantHandler& h : variantdlg::Handlers(d)) {
        switch (h.kind) {
        case HandlerKind::Toggle: v.Toggle(h.control, h.dependents, false); break;
        case HandlerKind::ModeGroup: mode = true; break;
        case HandlerKind::RadioSetter: setters[h.member].emplace_back(h.control, h.value); break;
        case HandlerKind::AcceptWithFlag:
            // The button's row must be added first, since AcceptWith finds it by control id.
            v.table.controls.push_back(Row::Button(h.control, "Create New Pattern"));
            v.AcceptWith(h.control, h.member);
            break;
        }
    }
    if (mode) v.E2Mode();
    for (const auto& [member, buttons] : setters) {
        // The ids keep the handlers' order, and RadioSetter stores a button's position in it. The
        // front exists, as a member enters the map together with its first button.
        std::vector<int> ids;
        for (const auto& b : buttons) ids.push_back(b.first);
        const Texts t = SetterTexts(d, member, ids.front(), ids.size());
        v.RadioSetter(member, ids, t.buttons, t.group);
    }
    for (const auto& [binding, member] : variantdlg::RenamesOf(d.id)) v.Alias(binding, member);
    v.By(d.openers);
    return v;
}

} // namespace

void RegisterTableVariants()
{
    // Find calls RegisterAll. When that is what runs this function, its done flag is already set,
    // so the nested call returns at once instead of recursing.
    for (const VariantDialog& d : variantdlg::Dialogs())
        if (!Find(d.id)) Register(FromTable(d));
}

} // namespace variants
