/*
 * Moves values between the controls and the model's getters and setters. Loading formats a value
 * and writes it to the widget; saving reads it back, passes edits through CheckValue and calls the
 * setter only when nothing was refused. A refusal travels up as its message text, so an empty
 * optional means the value passed, and SaveAll shows the first one and stops.
 */
#include "platform/ui/DataExchange.h"

#include "platform/Prompt.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMetaProperty>
#include <QSignalBlocker>
#include <QVariant>
#include <QWidget>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/ui/DialogWidgets.h"

namespace vnk::ui {

const char* const kEnterNumber = "Please enter a number.";
const char* const kEnterInteger = "Please enter an integer.";
const char* const kEnterNumberRange = "Please enter a number between %1 and %2.";
const char* const kEnterIntegerRange = "Please enter an integer between %1 and %2.";
const char* const kEnterMaxChars = "Please enter no more than %1 characters.";

namespace {

// The longest %.15g result, such as -1.23456789012345e-308, has 22 characters, so the buffer holds
// either format used here.
std::string Printf(const char* format, double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

// Replaces the first occurrence of each mark; a text without %2 is left as it is there. The
// character limit with 20 reads "Please enter no more than 20 characters."
std::string Fill(std::string text, const std::string& a, const std::string& b = {})
{
    for (auto [key, value] : {std::pair<const char*, const std::string*>{"%1", &a}, {"%2", &b}}) {
        const auto at = text.find(key);
        if (at != std::string::npos) text.replace(at, 2, *value);
    }
    return text;
}

// The number between leading and trailing blanks, or empty when there is none.
std::string_view Trimmed(const std::string& text)
{
    // The view points into text, so the caller's string must live as long as the result is used.
    std::string_view s(text);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// The USER property is the one a Qt class marks as its main value, such as the text of a QLineEdit
// or the checked state of a button, so one path serves all kinds of control.
QVariant Read(const QWidget* w) { return w->metaObject()->userProperty().read(w); }

void Write(QWidget* w, const QVariant& v)
{
    // Without this a load would be reported like a change made by the user.
    const QSignalBlocker block(w);
    w->metaObject()->userProperty().write(w, v);
}

// Counts the bytes that start a character and skips the continuation bytes (binary 10xxxxxx): an e
// with an acute accent takes two bytes and counts once.
std::size_t Utf8Length(const std::string& s)
{
    std::size_t n = 0;
    for (unsigned char ch : s)
        if ((ch & 0xC0) != 0x80) ++n;
    return n;
}

// The field a refusal is about, as its dialog labels it (group box first): the box is
// captioned so, the framework's text stays as it is. A field without a label leaves the
// program's name.
std::string FieldName(const ControlSpec& spec)
{
    // Label "&Rate:" in group "Scan" gives "Scan: Rate"; a doubled && leaves one &.
    std::string label;
    for (size_t i = 0; i < spec.label.size(); ++i) {
        if (spec.label[i] == '&' && i + 1 < spec.label.size()) ++i; // the access key's mark
        label += spec.label[i];
    }
    while (!label.empty() && (label.back() == ':' || label.back() == ' ')) label.pop_back();
    if (label.empty()) return "VNK";
    return spec.group.empty() ? label : spec.group + ": " + label;
}

void ShowRefusal(const BoundControl& c, const std::string& text)
{
    Prompt::MessageBox(text, FieldName(c.spec), MB_OK | MB_ICONEXCLAMATION);
    QWidget* focus = c.widget;
    // A radio group is focused through one of its buttons: the checked one, or the first when none
    // is.
    if (auto* group = qobject_cast<CRadioGroup*>(c.widget)) {
        const int k = group->CheckedIndex();
        focus = group->Button(k >= 0 ? k : 0);
    }
    if (!focus) return;
    focus->setFocus(Qt::OtherFocusReason);
    // The refused text is selected, so typing replaces it.
    if (auto* edit = qobject_cast<QLineEdit*>(focus)) edit->selectAll();
}

} // namespace

// Six digits hide what the float type adds: 0.1f is 0.100000001490116 as a double and shows as
// 0.1.
std::string FormatFloat(float v) { return Printf("%.6g", double(v)); }

std::string FormatDouble(double v) { return Printf("%.15g", v); }

// The whole trimmed text must be a number. from_chars ignores the locale and takes no leading
// plus, so the sign is handled here.
std::optional<double> ParseNumber(const std::string& text)
{
    std::string_view s = Trimmed(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // A second sign is refused here because from_chars accepts a minus itself and would read "--5"
    // as 5.
    if (s.empty() || s.front() == '+' || s.front() == '-') return std::nullopt;
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Text left over refuses the entry: "1.5 V" stops at the blank. This comes before the range
    // test, since from_chars passes over the whole number even when it is out of range.
    if (end != s.data() + s.size()) return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        // Too large gives infinity, too small (a negative exponent) zero.
        const auto e = s.find_first_of("eE");
        // "1e-999" becomes 0 and "1e999" infinity.
        const bool tiny = e != std::string_view::npos && e + 1 < s.size() && s[e + 1] == '-';
        v = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (ec != std::errc()) {
        return std::nullopt;
    }
    // from_chars also reads "nan", which would pass a range check because its comparisons are
    // false. Infinity goes on to the checks in CheckValue.
    if (std::isnan(v)) return std::nullopt;
    return negative ? -v : v;
}

// Takes one optional sign and then digits only, so "+7" gives 7 while "7.0" and "1e3" are refused.
std::optional<long long> ParseInteger(const std::string& text)
{
    std::string_view s = Trimmed(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return std::nullopt;
    long long v = 0;
    for (char ch : s) {
        if (ch < '0' || ch > '9') return std::nullopt;
        // Later digits are still checked but no longer added once another could overflow. The
        // value then stays near 9.2e17, far beyond 32 bits, so the limits of an integer without a
        // range still refuse it.
        if (v < std::numeric_limits<long long>::max() / 10 - 1) v = v * 10 + (ch - '0');
    }
    return negative ? -v : v;
}

namespace {

// A zero that the rules of the row refuse: one not written from the digit 0 (".0", "-0").
bool RefusedZero(const ControlSpec& spec, const std::string& text, double value)
{
    // The text decides, not the value: "0.0" passes, while "1e-999", which parses to zero, is
    // refused for starting with 1.
    if (!spec.zeroNeedsDigit || value != 0) return false;
    const std::string_view s = Trimmed(text);
    return s.empty() || s.front() != '0';
}

} // namespace

// Returns the message of a refusal, or nothing when the value passes. The result is written only
// for a numeric kind that passed; text kinds leave it untouched.
std::optional<std::string> CheckValue(const ControlSpec& spec, const std::string& full, double* out)
{
    const bool numeric =
        spec.kind == Kind::EditFloat || spec.kind == Kind::EditDouble || spec.kind == Kind::EditInt;
    // Numbers are read from the first readLimit bytes only: with a limit of 4, "12.345" is checked
    // and stored as 12.3. Texts stay whole, so that a long one is refused and not cut.
    const std::string text =
        numeric && spec.readLimit > 0 && full.size() > std::size_t(spec.readLimit)
            ? full.substr(0, std::size_t(spec.readLimit))
            : full;
    // clang-format off
    switch (spec.kind) {
    case Kind::EditFloat: {
        const auto d = ParseNumber(text);
        if (!d || RefusedZero(spec, text, *d)) return std::string(kEnterNumber);
        const float v = float(*d);
        if (spec.ranged) {
            // Value and limits are compared as floats. Against a double limit of 0.1 a typed 0.1
            // would be too large, since the float nearest to it lies slightly above.
            const float lo = float(spec.lo), hi = float(spec.hi);
            if (v < lo || v > hi)
                return Fill(kEnterNumberRange, FormatFloat(lo), FormatFloat(hi));
        } else if (!std::isfinite(v)) {
            return std::string(kEnterNumber);
        }
        *out = v;
        return std::nullopt;
    }
    case Kind::EditDouble: {
        const auto d = ParseNumber(text);
        if (!d || RefusedZero(spec, text, *d)) return std::string(kEnterNumber);
        if (spec.ranged) {
            if (*d < spec.lo || *d > spec.hi)
                return Fill(kEnterNumberRange, FormatDouble(spec.lo), FormatDouble(spec.hi));
        } else if (!std::isfinite(*d)) {
            return std::string(kEnterNumber);
        }
        *out = *d;
        return std::nullopt;
    }
    case Kind::EditInt: {
        const auto n = ParseInteger(text);
        // Without a range the limits are those of a 32-bit integer.
        const long long lo = spec.ranged ? (long long)spec.lo : std::numeric_limits<int32_t>::min();
        const long long hi = spec.ranged ? (long long)spec.hi : std::numeric_limits<int32_t>::max();
        if (!n || RefusedZero(spec, text, double(*n))) return std::string(kEnterInteger);
        if (*n < lo || *n > hi) {
            // There is no range to name here, so 3000000000 gets the plain integer message.
            if (!spec.ranged) return std::string(kEnterInteger);
            return Fill(kEnterIntegerRange, std::to_string(lo), std::to_string(hi));
        }
        *out = double(*n);
        return std::nullopt;
    }
    // The limit counts characters, not bytes. In EditLines a line break counts as two, because
    // SaveControl has already turned it into CR LF.
    case Kind::EditText:
    case Kind::EditLines:
        if (spec.maxChars > 0 && Utf8Length(text) > std::size_t(spec.maxChars))
            return Fill(kEnterMaxChars, std::to_string(spec.maxChars));
        return std::nullopt;
    default:
        return std::nullopt;
    }
    // clang-format on
}

// A control without a widget or a getter is left as it was built.
void LoadControl(const BoundControl& c)
{
    if (!c.widget) return;
    switch (c.spec.kind) {
    case Kind::EditFloat:
        if (c.get) Write(c.widget, QString::fromStdString(FormatFloat(float(c.get()))));
        break;
    case Kind::EditDouble:
        if (c.get) Write(c.widget, QString::fromStdString(FormatDouble(c.get())));
        break;
    case Kind::EditInt:
        if (c.get) Write(c.widget, QString::number(TruncToInt(c.get())));
        break;
    case Kind::EditText:
    case Kind::Static:
        if (c.getText) {
            const QString text = QString::fromStdString(c.getText());
            // A longer text than the edit takes (one read from a file) is shown whole; the
            // check on OK refuses it until it is shortened.
            if (auto* edit = qobject_cast<QLineEdit*>(c.widget))
                if (edit->maxLength() < text.size()) edit->setMaxLength(text.size());
            // The limit has to be raised before this, since QLineEdit cuts a text set beyond its
            // maxLength.
            Write(c.widget, text);
        }
        break;
    // The edit works with single line feeds; SaveControl puts the CR LF pairs back.
    case Kind::EditLines:
        if (c.getText)
            Write(c.widget, QString::fromStdString(c.getText())
                                .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        break;
    case Kind::Check:
        if (c.get) Write(c.widget, c.get() != 0);
        break;
    case Kind::Radio:
    case Kind::List:
    case Kind::ListBox:
    case Kind::ScrollBar:
        if (c.get) Write(c.widget, TruncToInt(c.get()));
        break;
    case Kind::Button:
    case Kind::Group: break;
    }
}

// A control without a widget counts as passed and its member stays unchanged.
std::optional<std::string> SaveControl(const BoundControl& c)
{
    if (!c.widget) return std::nullopt;
    const QVariant v = Read(c.widget);
    switch (c.spec.kind) {
    case Kind::EditFloat:
    case Kind::EditDouble:
    case Kind::EditInt: {
        double value = 0;
        // Checked against a copy because hiOf takes the upper limit from the model at this moment,
        // which includes what controls saved earlier in the same pass have stored.
        ControlSpec spec = c.spec;
        if (c.hiOf) spec.hi = c.hiOf();
        if (auto refusal = CheckValue(spec, v.toString().toStdString(), &value)) return refusal;
        if (c.set) c.set(value);
        return std::nullopt;
    }
    case Kind::EditText:
    case Kind::EditLines: {
        QString value = v.toString();
        if (c.spec.kind == Kind::EditLines)
            value.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        const std::string text = value.toStdString();
        double unused = 0;
        if (auto refusal = CheckValue(c.spec, text, &unused)) return refusal;
        if (c.setText) c.setText(text);
        return std::nullopt;
    }
    case Kind::Check:
        if (c.set) c.set(v.toBool() ? 1 : 0);
        return std::nullopt;
    // With storesNone an empty selection is stored too, as -1.
    case Kind::Radio:
    case Kind::List:
    case Kind::ListBox:
        // Nothing selected keeps the member as it was (a stored -1 would lose the value).
        if (c.set && (v.toInt() >= 0 || c.spec.storesNone)) c.set(v.toInt() >= 0 ? v.toInt() : -1);
        return std::nullopt;
    case Kind::ScrollBar:
        if (c.set) c.set(v.toInt());
        return std::nullopt;
    case Kind::Static:
    case Kind::Button:
    case Kind::Group: return std::nullopt;
    }
    return std::nullopt;
}

void LoadAll(const std::vector<BoundControl>& controls)
{
    for (const auto& c : controls) LoadControl(c);
}

// Saves in the order of the list. At the first refusal the controls before it are already in the
// model, and those after it are not read, so a caller that may still cancel works on a copy of its
// record.
bool SaveAll(const std::vector<BoundControl>& controls)
{
    for (const auto& c : controls) {
        if (auto refusal = SaveControl(c)) {
            ShowRefusal(c, *refusal);
            return false;
        }
    }
    return true;
}

// Only bool and int values count. An edit's value is a string, so it gives 0 even when it shows
// "5".
int ControlValue(const QWidget* widget)
{
    if (!widget) return 0;
    const QVariant v = Read(widget);
    if (v.userType() == QMetaType::Bool) return v.toBool() ? 1 : 0;
    if (v.userType() == QMetaType::Int) return v.toInt();
    return 0;
}

} // namespace vnk::ui
