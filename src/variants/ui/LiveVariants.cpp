#include "variants/ui/LiveVariants.h"

#include "params/CTechParams.h"
#include "params/ui/ParamDialogRegistry.h"
#include "series/SeriesCatalog.h"
#include "variants/ui/VariantTable.h"

#include <map>
#include <memory>
#include <set>

namespace variants {
namespace {

// One element of the working record, by the name a dialog member copying it bears.
struct Field {
    std::string name;
    std::function<double(const CTechParams&)> get;
    std::function<void(CTechParams&, double)> set;
};

template <class T> void AddField(std::vector<Field>& out, const char* name, T CTechParams::*p)
{
    out.push_back({name, [p](const CTechParams& t) { return double(t.*p); },
                   [p](CTechParams& t, double v) { t.*p = T(v); }});
}

template <class T, std::size_t N>
void AddField(std::vector<Field>& out, const char* name, T (CTechParams::*p)[N])
{
    for (std::size_t i = 0; i < N; ++i)
        out.push_back({std::string(name) + "[" + std::to_string(i) + "]",
                       [p, i](const CTechParams& t) { return double((t.*p)[i]); },
                       [p, i](CTechParams& t, double v) { (t.*p)[i] = T(v); }});
}

const std::vector<Field>& Fields()
{
    static const std::vector<Field> fields = [] {
        std::vector<Field> out;
#define VNK_LIVE_FIELD(type, name, dims, ...) AddField(out, #name, &CTechParams::name);
        VNK_TECH_PARAM_FIELDS(VNK_LIVE_FIELD)
#undef VNK_LIVE_FIELD
        return out;
    }();
    return fields;
}

const Field* FieldNamed(const std::string& name)
{
    static const std::map<std::string, const Field*> byName = [] {
        std::map<std::string, const Field*> m;
        for (const Field& f : Fields()) m[f.name] = &f;
        return m;
    }();
    const auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
}

CTechParams Zeroed()
{
    CTechParams t;
    for (const Field& f : Fields()) f.set(t, 0);
    return t;
}

// The element of the record a control's member writes: found by writing a value into a
// cleared record and seeing which element changed. Empty for a control that writes nothing.
std::string WrittenField(const vnk::ui::Member<CTechParams>& member)
{
    if (!member.set) return {};
    for (double probe : {1.0, 3.0}) {
        CTechParams t = Zeroed();
        member.set(t, probe);
        for (const Field& f : Fields())
            if (f.get(t) != 0) return f.name;
    }
    return {};
}

// The element of the record a series binding element stands for in dialog `id`: the dialog's
// own name for it where the two differ, else the series field's element where the record has
// it, else the member's own name where that is a field of the record, else the series field's
// element under the record's name for it (the per-channel sensitivities are the record's
// channel 1 and channel 2 lists; the second bank of steps is the record's sweep blocks).
std::string RecordField(int id, const std::string& member, SeriesField field, int element)
{
    struct Differs {
        std::vector<int> dialogs;
        const char* member;
        const char* field;
    };
    static const Differs differs[] = {
        {{642, 643}, "m_nSensIndex", "m_nBandSensIndex[1]"},
        {{642, 643}, "m_nCyclesBelow10Hz", "m_fBandCycles[5]"},
        {{728}, "m_fSampleInterval", "m_fTimeSampleInterval"},
    };
    for (const Differs& d : differs)
        for (int dialog : d.dialogs)
            if (dialog == id && member == d.member) return d.field;
    const std::string own = seriesfield::ElementName(field, element);
    if (FieldNamed(own)) return own;
    if (FieldNamed(member)) return member;
    if (field == F_m_nSensIndex && element <= 1)
        return element == 0 ? "m_nSensIndex" : "m_nSensIndex2";
    // clang-format off
    static const std::map<SeriesField, std::string> recordNames = {
        {F_m_fStepE2, "m_fSweepInitE"},   {F_m_fStepTime2, "m_fSweepFinalE"}, {F_m_fStepRate, "m_fSweepScanRate"},
        {F_m_nGain, "m_nGainIndex"},      {F_m_nBiasDCIndex, "m_bBiasDCCurrent"},
        {F_m_fE2Potential, "m_fSubstrateE2"},
    };
    // clang-format on
    const auto r = recordNames.find(field);
    if (r == recordNames.end()) return {};
    const std::string name = seriesfield::Describe(field).size > 1
                                 ? r->second + "[" + std::to_string(element) + "]"
                                 : r->second;
    return FieldNamed(name) ? name : std::string();
}

// What the series classes exchange with one dialog: for each record element the members that
// name it, the first one first; and the series that open it.
struct Openers {
    std::map<std::string, std::vector<std::string>> namesOf; // record element -> member names
    std::vector<std::string> order;                          // record elements, first seen first
    std::vector<std::string> unknown;                        // member names with no element
    std::set<int> series;
};

void Note(Openers& o, int id, const std::string& member, SeriesField field, int element)
{
    const std::string f = RecordField(id, member, field, element);
    if (f.empty()) {
        o.unknown.push_back(member + " (" + seriesfield::ElementName(field, element) + ")");
        return;
    }
    auto& names = o.namesOf[f];
    if (names.empty()) o.order.push_back(f);
    for (const std::string& n : names)
        if (n == member) return;
    names.push_back(member);
}

void NoteBindings(Openers& o, int id, const std::vector<Binding>& bindings)
{
    for (const Binding& b : bindings)
        for (int i = 0; i < b.range.count; ++i)
            Note(o, id, b.MemberName(i), b.range.field, b.range.first + i);
}

std::map<int, Openers> AllOpeners()
{
    std::map<int, Openers> out;
    auto scan = [&out](const SeriesDescriptor& s) {
        for (const DialogCase& c : s.cases) {
            if (c.dialog) {
                Openers& o = out[c.dialog];
                o.series.insert(s.series);
                NoteBindings(o, c.dialog, c.bindings);
            }
            if (c.dialog2) {
                Openers& o = out[c.dialog2];
                o.series.insert(s.series);
                NoteBindings(o, c.dialog2, c.bindings);
                NoteBindings(o, c.dialog2, c.second);
            }
        }
    };
#define VNK_SCAN_SERIES(nn) scan(Series##nn());
    VNK_SERIES_LIST(VNK_SCAN_SERIES)
#undef VNK_SCAN_SERIES
    return out;
}

// The dialog's members and the record elements they copy, both ways.
struct Names {
    std::map<std::string, std::string> memberOf; // record element -> member
    std::map<std::string, std::string> fieldOf;  // member -> record element
};

// The working record the live table's handlers and derived values see: every member in its
// record element.
CTechParams Image(const Model& m, const Names& names)
{
    CTechParams t;
    for (const DialogMember& d : m.members) {
        const auto f = names.fieldOf.find(d.name);
        if (f != names.fieldOf.end()) FieldNamed(f->second)->set(t, d.value);
    }
    return t;
}

void Back(const CTechParams& t, Model& m, const Names& names)
{
    for (DialogMember& d : m.members) {
        const auto f = names.fieldOf.find(d.name);
        if (f != names.fieldOf.end()) d.value = FieldNamed(f->second)->get(t);
    }
}

Variant FromLive(const paramrows::Table& live, const Openers& openers)
{
    Variant v;
    auto names = std::make_shared<Names>();
    auto name = [&](const std::string& field) {
        const auto it = names->memberOf.find(field);
        if (it != names->memberOf.end()) return it->second;
        const auto o = openers.namesOf.find(field);
        const std::string member = o == openers.namesOf.end() ? field : o->second.front();
        names->memberOf[field] = member;
        names->fieldOf[member] = field;
        return member;
    };
    const int id = live.templateId;
    v.table.templateId = id;
    v.table.caption = live.caption;
    v.table.hasHelp = live.hasHelp;
    for (const auto& c : live.controls) {
        Row r;
        static_cast<vnk::ui::ControlSpec&>(r) = c;
        const std::string field = WrittenField(c.member);
        if (!field.empty()) {
            const std::string member = name(field);
            r.member.get = [member](const Model& m) { return m.Get(member); };
            r.member.set = [member](Model& m, double x) { m.Set(member, x); };
            v.memberOf[r.id] = member;
            bool listed = false;
            for (const DialogMember& d : v.defaults) listed = listed || d.name == member;
            const bool indexed = r.kind == Kind::List || r.kind == Kind::Radio;
            if (!listed) v.defaults.push_back({member, indexed ? -1.0 : 0.0});
        } else if (c.member.get) {
            // Shown from other members, never read back.
            const auto get = c.member.get;
            r.member.get = [get, names](const Model& m) { return get(Image(m, *names)); };
        } else if (c.member.Bound() || c.member.set) {
            v.errors.push_back(std::to_string(id) + ": no record element for control " +
                               std::to_string(c.id));
        }
        if (c.onChange) {
            const auto change = c.onChange;
            r.onChange = [change, names](Model& m, int x) {
                CTechParams t = Image(m, *names);
                change(t, x);
                Back(t, m, *names);
            };
        }
        if (c.listSelector) {
            const auto select = c.listSelector;
            r.listSelector = [select, names](const Model& m) { return select(Image(m, *names)); };
        }
        v.table.controls.push_back(std::move(r));
    }
    // The members the series exchange that no control shows are carried as they came.
    for (const std::string& field : openers.order) {
        const std::string member = name(field);
        bool listed = false;
        for (const DialogMember& d : v.defaults) listed = listed || d.name == member;
        if (!listed) v.Plain(member);
        for (const std::string& other : openers.namesOf.at(field))
            if (other != member) v.Alias(other, member);
    }
    for (const std::string& n : openers.unknown)
        v.errors.push_back(std::to_string(id) + ": the series name " + n +
                           " copies no record element");
    if (live.prepare) {
        const auto prepare = live.prepare;
        v.table.prepare = [prepare, names](Model& m) {
            CTechParams t = Image(m, *names);
            prepare(t);
            Back(t, m, *names);
        };
    }
    if (live.title) {
        const auto title = live.title;
        v.table.title = [title, names](const Model& m) { return title(Image(m, *names)); };
    }
    v.By(std::vector<int>(openers.series.begin(), openers.series.end()));
    return v;
}

std::vector<int>& Shared()
{
    static std::vector<int> ids;
    return ids;
}

} // namespace

void RegisterLiveVariants()
{
    for (const auto& [id, openers] : AllOpeners()) {
        if (Find(id)) continue;
        if (const paramrows::Table* live = paramdlg::FindTable(id)) {
            Register(FromLive(*live, openers));
            Shared().push_back(id);
        }
    }
}

std::vector<int> LiveVariantIds()
{
    RegisterAll();
    return Shared();
}

} // namespace variants
