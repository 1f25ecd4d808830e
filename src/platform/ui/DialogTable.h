#pragma once
// A dialog given as a table of controls.
//
// Each row names one control: its id (the widget's objectName is "ctl_<id>"), its kind, its
// label with the & access key, the member of the model it exchanges, its range and list
// entries, the group box it sits in and when it is enabled. The rows are in exchange order:
// on OK the values are read and checked in this order and the first bad one is reported.
//
//   using R = vnk::ui::Control<CTechParams>;
//   const vnk::ui::DialogTable<CTechParams> kCvParamDlg820{820, "Cyclic Voltammetry Parameters", {
//       R::Int(128, "S&weep Segments", Trunc(&CTechParams::m_fSegments), 1, 1000000),
//       R::Float(149, "&High E (V)", &CTechParams::m_fHighE, -10, 10).Unit("V"),
//       R::List(321, "&Sensitivity (A/V)", &CTechParams::m_nSensIndex, kSensitivityList),
//       R::Check(523, "&Auto Sens if Scan Rate <= 0.01 V/s", &CTechParams::m_bAutoSens),
//   }};
//
// The table itself needs no Qt; DialogBuilder turns it into widgets and CTableDialog runs it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace vnk::ui {

enum class Kind {
    EditFloat,  // numeric edit, float member, float range check
    EditDouble, // numeric edit, double member, double range check
    EditInt,    // numeric edit, integer member, integer range check
    EditText,   // text edit, string member, optional length limit
    EditLines,  // multi-line text edit (lines end in CR LF in the member), optional limit
    Check,      // automatic check box, 0/1 member
    Radio,      // radio group: buttons id, id + 1, ...; member is the checked position or -1
    List,       // drop-down list (no free text); member is the position or -1
    ListBox,    // list box; member is the position or -1
    Static,     // static text; optional string member shown (never read back)
    Button,     // push button; handled by the dialog
    Group,      // group box: the caption named by rows' group
    ScrollBar,  // horizontal scroll bar; member is the position within lo..hi
};

// Where a control's value lives in the model M and how it is converted. Numbers travel as
// double (exact for float and int32); text as std::string. An empty setter makes the member
// load-only: the control is shown and checked but nothing is written back.
template <class M> struct Member {
    std::function<double(const M&)> get;
    std::function<void(M&, double)> set;
    std::function<std::string(const M&)> getText;
    std::function<void(M&, const std::string&)> setText;

    Member() = default;
    Member(std::nullptr_t) {}
    Member(float M::*p)
        : get([p](const M& m) { return double(m.*p); }),
          set([p](M& m, double v) { m.*p = float(v); })
    {
    }
    Member(double M::*p)
        : get([p](const M& m) { return m.*p; }), set([p](M& m, double v) { m.*p = v; })
    {
    }
    Member(int32_t M::*p)
        : get([p](const M& m) { return double(m.*p); }),
          set([p](M& m, double v) { m.*p = int32_t(v); })
    {
    }
    Member(std::string M::*p)
        : getText([p](const M& m) { return m.*p; }),
          setText([p](M& m, const std::string& v) { m.*p = v; })
    {
    }

    bool Bound() const { return bool(get) || bool(getText); }
};

// Truncation toward zero that stays defined for any float.
inline int32_t TruncToInt(double v)
{
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}

// Element i of an array member.
template <class M, class T, std::size_t N> Member<M> Elem(T (M::*p)[N], std::size_t i)
{
    Member<M> m;
    m.get = [p, i](const M& x) { return double((x.*p)[i]); };
    m.set = [p, i](M& x, double v) { (x.*p)[i] = T(v); };
    return m;
}

// Integer copy of a float field: truncated toward zero into the dialog, the integer as float
// back (segment counts, list positions held in float fields).
template <class M> Member<M> Trunc(float M::*p)
{
    Member<M> m;
    m.get = [p](const M& x) { return double(TruncToInt(x.*p)); };
    m.set = [p](M& x, double v) { x.*p = float(v); };
    return m;
}

template <class M, std::size_t N> Member<M> Trunc(float (M::*p)[N], std::size_t i)
{
    Member<M> m;
    m.get = [p, i](const M& x) { return double(TruncToInt((x.*p)[i])); };
    m.set = [p, i](M& x, double v) { (x.*p)[i] = float(v); };
    return m;
}

// List position of an integer field shown with an offset (position = value + offset).
template <class M> Member<M> Shifted(int32_t M::*p, int32_t offset)
{
    Member<M> m;
    m.get = [p, offset](const M& x) { return double(x.*p) + offset; };
    m.set = [p, offset](M& x, double v) { x.*p = int32_t(v) - offset; };
    return m;
}

// List position of a coded float: the value equal to codes[k] shows position k, any other
// value no selection; position k stores codes[k], any other position leaves the field.
template <class M> Member<M> Coded(float M::*p, std::vector<float> codes)
{
    Member<M> m;
    m.get = [p, codes](const M& x) {
        for (std::size_t k = 0; k < codes.size(); ++k)
            if (x.*p == codes[k]) return double(k);
        return -1.0;
    };
    m.set = [p, codes](M& x, double v) {
        const auto k = std::size_t(v);
        if (v >= 0 && k < codes.size()) x.*p = codes[k];
    };
    return m;
}

// A value the dialog derives and shows but never writes back.
template <class M> Member<M> Derived(std::function<double(const M&)> get)
{
    Member<M> m;
    m.get = std::move(get);
    return m;
}

// The part of a row that the form builder needs (no model type).
struct ControlSpec {
    int id = 0;
    Kind kind = Kind::Static;
    std::string label;                // with & access key; check box / button text
    std::string unit;                 // metadata: shown as the edit's tool tip
    double lo = 0, hi = 0;            // inclusive range of numeric edits
    bool ranged = false;              // lo/hi apply
    int maxChars = 0;                 // text edits: 0 = no limit
    std::vector<std::string> entries; // list entries, radio button texts
    std::vector<int> buttonIds;       // radio buttons with ids of their own (else id, id + 1, ...)
    std::string group;                // caption of the group box the control sits in
    std::string heading;              // statics: the text that heads the control in its row
    int enableIf = 0;                 // enabled only while control enableIf ...
    int enableValue = 0;              // ... has this value (check state or position)
    bool enableAtLeast = false;       // ... or any greater value
    int layoutRank = 0;               // place in the form: rows are laid out by rank (stable),
                                      // exchanged in table order
    std::vector<int> refresh{};       // controls shown again from the model after onChange
    bool checkFirst = false;          // a change first runs the whole exchange with its checks;
                                      // a refusal stops it there
    bool acceptAfter = false;         // a click ends with the OK path (its checks included)
    bool storesNone = false;          // lists and radios: no selection stores -1
    int readLimit = 0;                // numeric edits: only the first readLimit characters count
    int lineStep = 1, pageStep = 10;  // scroll bars: the arrow and the page steps
    bool zeroNeedsDigit = false;      // numeric edits: a zero must be written from the digit 0
    // Lists filled when the dialog opens (see Control::ListsBy): key -> entries.
    std::vector<std::pair<int, std::vector<std::string>>> listChoices{};
};

template <class M> struct Control : ControlSpec {
    Member<M> member;
    // Runs when the user changes the control (click, selection, typing), with the
    // control's new value (check state, position; 0 for edits).
    std::function<void(M&, int)> onChange;
    // Numeric edits whose upper end the model gives (see Control::UpTo): read at each check.
    std::function<double(const M&)> hiOf{};
    // Lists whose entries the model chooses when the dialog opens: the entries of the key
    // listSelector gives (or of kOtherwise); a key without entries leaves the list empty.
    std::function<int(const M&)> listSelector{};

    static Control Make(int id, Kind kind, std::string label, Member<M> member)
    {
        Control c;
        c.id = id;
        c.kind = kind;
        c.label = std::move(label);
        c.member = std::move(member);
        return c;
    }
    static Control Float(int id, std::string label, Member<M> member, double lo, double hi)
    {
        Control c = Make(id, Kind::EditFloat, std::move(label), std::move(member));
        c.lo = lo;
        c.hi = hi;
        c.ranged = true;
        return c;
    }
    static Control Double(int id, std::string label, Member<M> member, double lo, double hi)
    {
        Control c = Float(id, std::move(label), std::move(member), lo, hi);
        c.kind = Kind::EditDouble;
        return c;
    }
    static Control Int(int id, std::string label, Member<M> member, int32_t lo, int32_t hi)
    {
        Control c = Float(id, std::move(label), std::move(member), lo, hi);
        c.kind = Kind::EditInt;
        return c;
    }
    static Control Text(int id, std::string label, Member<M> member, int maxChars = 0)
    {
        Control c = Make(id, Kind::EditText, std::move(label), std::move(member));
        c.maxChars = maxChars;
        return c;
    }
    static Control Lines(int id, std::string label, Member<M> member, int maxChars = 0)
    {
        Control c = Text(id, std::move(label), std::move(member), maxChars);
        c.kind = Kind::EditLines;
        return c;
    }
    static Control Check(int id, std::string text, Member<M> member)
    {
        return Make(id, Kind::Check, std::move(text), std::move(member));
    }
    static Control Radio(int firstId, std::string label, Member<M> member,
                         std::vector<std::string> buttons)
    {
        Control c = Make(firstId, Kind::Radio, std::move(label), std::move(member));
        c.entries = std::move(buttons);
        return c;
    }
    static Control List(int id, std::string label, Member<M> member,
                        std::vector<std::string> entries)
    {
        Control c = Make(id, Kind::List, std::move(label), std::move(member));
        c.entries = std::move(entries);
        return c;
    }
    static Control ListBox(int id, std::string label, Member<M> member,
                           std::vector<std::string> entries)
    {
        Control c = List(id, std::move(label), std::move(member), std::move(entries));
        c.kind = Kind::ListBox;
        return c;
    }
    static Control Static(int id, std::string text, Member<M> member = nullptr)
    {
        return Make(id, Kind::Static, std::move(text), std::move(member));
    }
    // A scroll bar reports a new position once it is settled: at once for an arrow or a
    // page click, at the release for a drag of the thumb.
    static Control Scroll(int id, std::string label, Member<M> member, int32_t lo, int32_t hi,
                          int32_t lineStep, int32_t pageStep)
    {
        Control c = Make(id, Kind::ScrollBar, std::move(label), std::move(member));
        c.lo = lo;
        c.hi = hi;
        c.ranged = true;
        c.lineStep = lineStep;
        c.pageStep = pageStep;
        return c;
    }
    static Control Button(int id, std::string text)
    {
        return Make(id, Kind::Button, std::move(text), nullptr);
    }
    static Control Group(int id, std::string caption)
    {
        Control c = Make(id, Kind::Group, caption, nullptr);
        c.group = std::move(caption);
        return c;
    }

    Control In(std::string groupCaption) const
    {
        Control c = *this;
        c.group = std::move(groupCaption);
        return c;
    }
    Control Headed(std::string text) const
    {
        Control c = *this;
        c.heading = std::move(text);
        return c;
    }
    Control Unit(std::string u) const
    {
        Control c = *this;
        c.unit = std::move(u);
        return c;
    }
    Control ButtonIds(std::vector<int> ids) const
    {
        Control c = *this;
        c.buttonIds = std::move(ids);
        return c;
    }
    Control EnabledIf(int otherId, int value) const
    {
        Control c = *this;
        c.enableIf = otherId;
        c.enableValue = value;
        return c;
    }
    // The upper end of the range is the model's value when the check runs (a limit that
    // follows another setting); hi stays the widest it can be.
    Control UpTo(std::function<double(const M&)> f) const
    {
        Control c = *this;
        c.hiOf = std::move(f);
        return c;
    }
    Control OnChange(std::function<void(M&, int)> f) const
    {
        Control c = *this;
        c.onChange = std::move(f);
        return c;
    }
    Control Refresh(std::vector<int> ids) const
    {
        Control c = *this;
        c.refresh = std::move(ids);
        return c;
    }
    Control Rank(int rank) const
    {
        Control c = *this;
        c.layoutRank = rank;
        return c;
    }
    Control ListsBy(std::function<int(const M&)> selector,
                    std::vector<std::pair<int, std::vector<std::string>>> choices) const
    {
        Control c = *this;
        c.listSelector = std::move(selector);
        c.listChoices = std::move(choices);
        return c;
    }
};

// The key of Control::ListsBy's choice for every key not listed.
constexpr int kOtherwise = std::numeric_limits<int>::min();

// Ids every dialog has.
enum : int { IDC_OK = 1, IDC_CANCEL = 2, IDC_HELP = 57670 };

template <class M> struct DialogTable {
    int templateId = 0;
    std::string caption;
    std::vector<Control<M>> controls;
    bool hasHelp = true; // "&Help" button (id 57670) beside OK and Cancel
    // Runs on the model before the controls are loaded (members derived from others).
    std::function<void(M&)> prepare{};
    // A caption chosen by the model when the dialog opens; empty keeps the table's.
    std::function<std::string(const M&)> title{};

    const Control<M>* Find(int id) const
    {
        for (const auto& c : controls)
            if (c.id == id) return &c;
        return nullptr;
    }
};

} // namespace vnk::ui
