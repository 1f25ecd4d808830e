#pragma once
// The font picker: a modal "Font" dialog on a logical font and its colour (face, style,
// point size, colour), for scalable fonts only.
#include "platform/GdiTypes.h"

class QWidget;

namespace vnk::ui {

// True on OK: lf holds the chosen face, weight, italic flag and height (screen units at 96
// per inch), colour the chosen colour and tenths the size in tenths of a point. On Cancel
// nothing changes. The colour button opens the colour picker with the custom colours.
bool PickFont(QWidget* parent, vnk::LOGFONT& lf, vnk::COLORREF& colour, int& tenths,
              vnk::COLORREF (&custom)[16]);

// Screen height of a point size in tenths (negative: character height) and back.
int32_t FontHeightOfTenths(int tenths);
int TenthsOfFontHeight(int32_t lfHeight);

} // namespace vnk::ui
