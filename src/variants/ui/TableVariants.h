#pragma once
// The dialogs whose members are plain data tables (series/SeriesDialogMembers.h) shown on the
// variant frame: the tables give members, controls, ranges, lists and handlers; the texts the
// tables leave out (labels, group boxes, radio button texts) come from here.
#include <string>
#include <vector>

struct VariantDialog;
struct VariantMember;

namespace variants {

struct Texts {
    std::string label;
    std::string group;
    std::vector<std::string> buttons; // radio groups
};

// The label, group box and (for a radio group) button texts of a member of a tabled dialog.
// An empty label with no buttons for a radio group means the texts are unknown.
Texts TextsFor(const VariantDialog& dialog, const VariantMember& member);
// The texts of a radio group whose first button is `first`; buttons > 0 keeps that many.
Texts SetterTexts(const VariantDialog& dialog, const std::string& member, int first,
                  std::size_t buttons);

// Registers a variant for every tabled dialog that has none yet.
void RegisterTableVariants();

} // namespace variants
