#pragma once
// The fixed lists of the variant parameter dialogs, by name: the sensitivity lists "S1" to
// "S19", the polarity list "polarity" and the "scales" list; a family adds its own with
// AddList. An unknown name gives no list.
#include <optional>
#include <string>
#include <vector>

namespace variants {

using Entries = std::vector<std::string>;

std::optional<Entries> List(const std::string& name);
void AddList(const std::string& name, Entries entries);

// The value in A/V (or C/V) of a sensitivity entry ("1.e-006", "5.e-2 A/V", "1.0e-1");
// nullopt for "Automatic" and for text that is no number.
std::optional<double> EntryValue(const std::string& entry);

} // namespace variants
