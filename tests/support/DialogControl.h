#pragma once
// A table dialog's control by its id: the child with objectName "ctl_<id>", or null.
#include <QFormLayout>
#include <QLabel>
#include <QString>
#include <QWidget>

#include <string>

namespace vnk::test {

template <class W = QWidget> W* Control(QWidget& dialog, int id)
{
    return dialog.findChild<W*>(QStringLiteral("ctl_%1").arg(id));
}

// The text that heads a control in its form row (its row label), or "" where none does.
inline std::string RowHeading(QWidget& control)
{
    QWidget* parent = control.parentWidget();
    for (auto* form : parent ? parent->findChildren<QFormLayout*>() : QList<QFormLayout*>())
        if (auto* label = qobject_cast<QLabel*>(form->labelForField(&control)))
            return label->text().toStdString();
    return "";
}

} // namespace vnk::test
