#pragma once
// The toolbar images: our own SVG drawings (toolbar/*.svg, in the program's resources), one
// per button, drawn at 16 by 15 and at twice that.
#include <QIcon>
#include <QString>

namespace res {
// The icon of a toolbar command; a null icon for a command without a drawing.
QIcon ToolbarIcon(unsigned nID);
// The resource path of its drawing (":/toolbar/<name>.svg"); empty for none.
QString ToolbarDrawing(unsigned nID);
} // namespace res
