#pragma once
// The menus, accelerators, toolbars and command strings of the main window as tables: the
// frame builds its menu bar and bars from them, the router looks texts and prompts up here.
#include <string>
#include <vector>

namespace res {

// A menu item: a command id and its text ("&" marks the access key, "\t" the shortcut);
// id 0 is a separator.
struct SMenuItem {
    unsigned nID;
    const char* pszText;
};

struct SMenuPopup {
    const char* pszTitle;
    std::vector<SMenuItem> items;
};

// Menu 128, the main window's menu bar.
const std::vector<SMenuPopup>& MainMenu();

// Main toolbar, resource 360: command ids in order, 0 for a separator.
const std::vector<unsigned>& MainToolbar();
// Circuit-editor toolbar, resource 412.
const std::vector<unsigned>& CircuitToolbar();
// The drop-down menu of a toolbar button (resources 414, 415, 785); empty for none.
const std::vector<SMenuItem>& DropDownMenu(unsigned nButtonID);

// The string resource of a command: status prompt, then after a line break the tool tip
// (and after a last line break the customize text); nullptr when the id has none.
const char* CommandString(unsigned nID);
// Its parts: the prompt (up to the first line break), the tool tip (after it, up to a
// second one) and the customize text (after the last line break, all of it without one).
std::string CommandPrompt(unsigned nID);
std::string CommandToolTip(unsigned nID);
std::string CommandCustomizeText(unsigned nID);

// Accelerators: key sequence text (Qt's portable form) to command id.
struct SAccelerator {
    const char* pszKeys;
    unsigned nID;
};
const std::vector<SAccelerator>& Accelerators();

} // namespace res
