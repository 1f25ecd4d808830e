#pragma once
// The data exchange between a dialog's controls and its model (the DDX/DDV stand-in).
//
// A bound control joins a table row to the widget that shows it and to closures over the
// model's member. Loading writes the member into the widget's USER property with the widget's
// signals blocked; saving reads the property, converts and range-checks it, and writes the
// member. Saving a whole dialog goes through the rows in table order, disabled controls
// included, and stops at the first bad value: its message goes through vnk::Prompt, the focus
// goes to that control and the caller keeps the dialog open.
#include "platform/ui/DialogTable.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace vnk::ui {

struct BoundControl {
    ControlSpec spec;
    QWidget* widget = nullptr; // holds the value (USER property)
    std::function<double()> get;
    std::function<void(double)> set;
    std::function<std::string()> getText;
    std::function<void(const std::string&)> setText;
    std::function<double()> hiOf; // the range's upper end as the model gives it now
};

// The framework's texts.
extern const char* const kEnterNumber;       // "Please enter a number."
extern const char* const kEnterInteger;      // "Please enter an integer."
extern const char* const kEnterNumberRange;  // "Please enter a number between %1 and %2."
extern const char* const kEnterIntegerRange; // "Please enter an integer between %1 and %2."
extern const char* const kEnterMaxChars;     // "Please enter no more than %1 characters."

// Text of a value as an edit shows it: float with 6 significant digits, double with 15,
// "%g" style.
std::string FormatFloat(float v);
std::string FormatDouble(double v);

// Parsing as the exchange does it: blanks around the number allowed, nothing else.
// Overflowing numbers parse as +-infinity (and then fail the range check).
std::optional<double> ParseNumber(const std::string& text);
std::optional<long long> ParseInteger(const std::string& text); // saturates beyond int64

// Checks one value text for a row: nullopt when it passes (the converted value in *out),
// else the message to show.
std::optional<std::string> CheckValue(const ControlSpec& spec, const std::string& text,
                                      double* out);

void LoadControl(const BoundControl& c);
// Reads, checks and stores one control; returns the message when the value is refused.
std::optional<std::string> SaveControl(const BoundControl& c);

// The whole dialog, members to controls.
void LoadAll(const std::vector<BoundControl>& controls);
// The whole dialog, controls to members, in order; false after showing the first refusal.
bool SaveAll(const std::vector<BoundControl>& controls);

// Current value of a control as an int: check state, list or radio position; 0 otherwise.
int ControlValue(const QWidget* widget);

} // namespace vnk::ui
