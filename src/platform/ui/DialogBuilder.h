#pragma once
// Turns the rows of a dialog table into a Qt form: labelled edits and lists in a form layout,
// group boxes beside it, OK / Cancel / Help below. Every control is named "ctl_<id>" (a radio
// group's buttons "ctl_<first id + k>", their container "grp_<first id>"); the widget that
// holds the form above the buttons is "formContent", for a dialog that lays it out anew.
#include "platform/ui/DialogTable.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class QDialog;
class QWidget;
class QString;

namespace vnk::ui {

struct BuiltForm {
    std::map<int, QWidget*> value; // row id -> the widget whose USER property holds the value
};

// onChanged(id) runs when the user changes a control's value or clicks a push button
// (ids 1, 2 and 57670 included).
BuiltForm BuildForm(QDialog& dialog, const std::string& caption,
                    const std::vector<ControlSpec>& rows, bool help,
                    const std::function<void(int)>& onChanged);

QString ControlName(int id);

// Widens the dialog so the window frame shows its whole title (within the screen's width).
void FitTitle(QDialog& dialog);
// Tab moves through the controls as the dialog shows them: down each column, a box's rows in
// turn, the columns from left to right, then the buttons. For a dialog that moves its rows.
void FollowLayoutInTabOrder(QDialog& dialog);
// The columns of a built dialog packed again from the sizes its forms and boxes have now:
// for a dialog that hid rows after it was built.
void RepackColumns(QDialog& dialog);

} // namespace vnk::ui
