#pragma once
// The colour picker: a modal colour dialog, fully open, started at a colour, with a row of 16
// custom colours that the user's edits are written back into.
#include "platform/GdiTypes.h"

class QWidget;

namespace vnk::ui {

// True on OK, with the chosen colour in colour; on Cancel colour stays. Custom colours are
// kept either way.
bool PickColor(QWidget* parent, vnk::COLORREF& colour, vnk::COLORREF (&custom)[16]);

// A widget filled with a colour (a swatch).
void FillWithColor(QWidget* w, vnk::COLORREF colour);

} // namespace vnk::ui
