#pragma once
// The right-click popup of the plot: which of the six popups the state of the document and
// the view calls for, and the items added to it. Plain items; the view turns them into a
// menu whose commands go through the main window's routing.
#include "platform/GdiTypes.h"

#include <string>
#include <vector>

class CRoDoc;
class CViewMouse;

// The view's own commands of the popup.
enum : unsigned {
    ID_POPUP_HELP = 33120,
    ID_AXIS_OPTIONS = 33121,
    ID_RESCALE_AXIS = 33122,
    ID_INSERT_TEXT = 33123,
    ID_EXIT_CURSOR_LOCK = 33124,
};

struct ContextItem {
    unsigned id = 0;              // 0: a separator
    std::string text;             // with the & access key and, after a tab, the shortcut text
    std::vector<ContextItem> sub; // a popup of its own ("&File")
    int picture = 0; // 1: the command's small picture beside it; 2: only while it is checked
};

struct ContextMenuModel {
    int popup = 0; // 0 default, 1 before run, 2 during run, 3 after run, 4 parallel, 5 exit only
    std::vector<ContextItem> items;
    unsigned helpId = 0;     // command whose help topic "&Help" opens; 0 none
    vnk::POINT insertTextAt; // where "&Insert Text..." places its text
};

// No popup at all (fits, circuit editor, modes that take the right button's place, 3D).
bool IsContextMenuBlocked(const CRoDoc* doc, const CViewMouse& mouse, bool view3D);
// The popup for a right click at the logical point p of the plot mapping; sets the mouse's
// axis-zone flags for that point.
ContextMenuModel BuildContextMenu(const CRoDoc* doc, CViewMouse& mouse, vnk::POINT p);
