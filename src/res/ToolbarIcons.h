#pragma once
// Small toolbar images (16 by 15), drawn here with QPainter.
#include <QIcon>

namespace res {
QIcon ToolbarIcon(unsigned nID);
}
