/*
 * Shows Qt's colour dialog and fills swatches, converting between COLORREF and QColor. Qt keeps
 * custom colours for the application, not for one dialog, so PickColor loads the caller's 16
 * before opening and reads them back after closing, whatever the answer.
 */
#include "platform/ui/ColorPicker.h"

#include <QColorDialog>
#include <QPalette>
#include <QWidget>

namespace vnk::ui {

namespace {
QColor ToQColor(vnk::COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
vnk::COLORREF FromQColor(const QColor& c)
{
    return vnk::RGB(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()));
}
} // namespace

bool PickColor(QWidget* parent, vnk::COLORREF& colour, vnk::COLORREF (&custom)[16])
{
    for (int i = 0; i < 16; ++i) QColorDialog::setCustomColor(i, ToQColor(custom[i]));
    QColorDialog dlg(ToQColor(colour), parent);
    dlg.setWindowTitle(QStringLiteral("Color"));
    dlg.setOption(QColorDialog::DontUseNativeDialog);
    const bool ok = dlg.exec() == QDialog::Accepted;
    for (int i = 0; i < 16; ++i) custom[i] = FromQColor(QColorDialog::customColor(i));
    if (ok) colour = FromQColor(dlg.currentColor());
    return ok;
}

void FillWithColor(QWidget* w, vnk::COLORREF colour)
{
    if (!w) return;
    QPalette p = w->palette();
    p.setColor(QPalette::Window, ToQColor(colour));
    w->setPalette(p);
    // A plain child widget does not paint its Window colour unless this is on.
    w->setAutoFillBackground(true);
    w->setMinimumSize(32, 16);
    w->update();
}

} // namespace vnk::ui
