#pragma once
// The toolbar's customize dialog: the buttons of resource 360 with a check each (fixed ones
// cannot be cleared), and Reset for the default layout. True on OK with the new layout in ids.
#include <vector>

class QWidget;

bool RunToolbarCustomizeDlg(QWidget* parent, const std::vector<unsigned>& buttons,
                            std::vector<unsigned>& ids);
