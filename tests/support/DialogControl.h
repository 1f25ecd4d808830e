#pragma once
// A table dialog's control by its id: the child with objectName "ctl_<id>", or null.
#include <QString>
#include <QWidget>

namespace vnk::test {

template <class W = QWidget> W* Control(QWidget& dialog, int id)
{
    return dialog.findChild<W*>(QStringLiteral("ctl_%1").arg(id));
}

} // namespace vnk::test
