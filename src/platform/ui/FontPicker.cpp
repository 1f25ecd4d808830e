/*
 * Edits a logical font through a modal dialog: the widgets and a local colour hold the choices,
 * and the font, colour and size arguments are written only after OK. The size travels in tenths of
 * a point, from which the font's height is derived.
 */
#include "platform/ui/FontPicker.h"

#include "platform/ui/ColorPicker.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QPushButton>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace vnk::ui {

int32_t FontHeightOfTenths(int tenths)
{
    // 720 is 72 points per inch times ten: 120 tenths (12 pt) gives -16.
    return -int32_t(std::lround(double(tenths) * 96.0 / 720.0));
}

int TenthsOfFontHeight(int32_t lfHeight)
{
    // The round trip is not exact: 100 tenths gives -13, which comes back as 98.
    return int(std::lround(std::abs(double(lfHeight)) * 720.0 / 96.0));
}

bool PickFont(QWidget* parent, vnk::LOGFONT& lf, vnk::COLORREF& colour, int& tenths,
              vnk::COLORREF (&custom)[16])
{
    QDialog dlg(parent);
    dlg.setWindowTitle(QStringLiteral("Font"));
    auto* form = new QFormLayout(&dlg);
    auto* face = new QFontComboBox(&dlg);
    face->setObjectName("font_face");
    face->setFontFilters(QFontComboBox::ScalableFonts);
    face->setEditable(true);
    face->setEditText(QString::fromLatin1(lf.lfFaceName));
    auto* style = new QComboBox(&dlg);
    style->setObjectName("font_style");
    style->addItems({"Regular", "Italic", "Bold", "Bold Italic"});
    // Bold counts 2 and italic 1, so both give 3, "Bold Italic". A weight of 600 shows as Regular
    // and is stored as 400 on OK.
    style->setCurrentIndex((lf.lfWeight >= 700 ? 2 : 0) + (lf.lfItalic ? 1 : 0));
    auto* size = new QDoubleSpinBox(&dlg);
    size->setObjectName("font_size");
    size->setRange(1, 999);
    size->setDecimals(1);
    size->setValue(tenths / 10.0);
    vnk::COLORREF chosen = colour;
    auto* pick = new QPushButton(QStringLiteral("Color..."), &dlg);
    pick->setObjectName("font_color");
    // The reference captures hold because clicks arrive while exec() runs below, with these locals
    // still alive.
    QObject::connect(pick, &QPushButton::clicked, &dlg, [&] {
        PickColor(&dlg, chosen, custom);
        FillWithColor(pick, chosen);
    });
    FillWithColor(pick, chosen);
    form->addRow(QStringLiteral("&Font:"), face);
    form->addRow(QStringLiteral("Font st&yle:"), style);
    form->addRow(QStringLiteral("&Size:"), size);
    form->addRow(QStringLiteral("&Color:"), pick);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    form->addRow(buttons);
    if (dlg.exec() != QDialog::Accepted) return false;

    // Cut one short of LF_FACESIZE so that the zero fill leaves a terminator after the longest
    // name.
    const QByteArray name = face->currentText().toLatin1().left(vnk::LF_FACESIZE - 1);
    std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
    std::memcpy(lf.lfFaceName, name.constData(), size_t(name.size()));
    const int s = style->currentIndex();
    lf.lfWeight = s >= 2 ? 700 : 400;
    lf.lfItalic = (s % 2) ? 1 : 0;
    tenths = int(std::lround(size->value() * 10));
    // Taken from the rounded tenths, so both outputs describe the same size.
    lf.lfHeight = FontHeightOfTenths(tenths);
    colour = chosen;
    return true;
}

} // namespace vnk::ui
