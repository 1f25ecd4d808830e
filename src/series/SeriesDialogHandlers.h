#pragma once
// What the controls of the series' parameter dialogs do while the dialog is open, from the
// dialogs' members: each "Scan", "Step" or "SSF" box of an electrode toggles its flag and enables
// that electrode's potential edit while the flag is clear; an "Open Circuit" box does the same
// for the first potential; the electrode-2 mode group sets its three flags; the probe dialogs'
// radios store their value in a plain member; "Create New Pattern" sets its flag and accepts.
// Dialogs that share a layout behave alike: a twin whose box had no handler gets the live one.
#include "series/SeriesDialogMembers.h"

#include <cstdint>
#include <string>
#include <vector>

enum class HandlerKind : uint8_t {
    Toggle,        // a check box inverts its member, dependents enabled while it is 0
    ModeGroup,     // the electrode-2 mode radios: index and three flags
    RadioSetter,   // a radio button stores its value in a plain member
    AcceptWithFlag // a push button sets a plain flag and presses OK
};

struct VariantHandler {
    HandlerKind kind;
    int32_t control;
    std::string member;
    int32_t value = 0;               // RadioSetter
    std::vector<int32_t> dependents; // Toggle, ModeGroup
};

namespace variantdlg {

std::vector<VariantHandler> Handlers(const VariantDialog& dialog);

} // namespace variantdlg
