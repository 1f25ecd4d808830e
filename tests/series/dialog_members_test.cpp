// The two halves against each other: every binding of the series classes names a member of its
// dialog, of a kind that can hold it; every dialog is opened by exactly the series its table
// names; every member with a control is exchanged by each opener or known to be left alone.
#include "ScriptedRunner.h"
#include "document/TechniqueId.h"
#include "series/SensitivityLists.h"
#include "series/SeriesCatalog.h"
#include "series/SeriesDialogHandlers.h"
#include "series/SeriesDialogMembers.h"
#include "series/SeriesListTranslation.h"
#include "support/ScaleGaps.h"
#include "variants/ui/VariantRunner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

struct Opened {
    int32_t series;
    std::set<std::string> exchanged; // dialog member names
};

std::vector<const SeriesDescriptor*> AllSeries()
{
#define VNK_SERIES_ADDRESS(nn) &Series##nn(),
    return {VNK_SERIES_LIST(VNK_SERIES_ADDRESS)};
#undef VNK_SERIES_ADDRESS
}

// The bindings a dialog of the case exchanges (the second dialog's own binding of a field takes
// the shared one's place).
std::vector<const Binding*> BindingsOf(const DialogCase& c, bool second)
{
    std::vector<const Binding*> out;
    for (const Binding& b : c.bindings) {
        bool replaced = false;
        if (second && b.range.count == 1 && b.conv != Conv::Constant && b.conv != Conv::TechFlag)
            for (const Binding& s : c.second)
                replaced |= s.conv != Conv::Constant && s.conv != Conv::TechFlag &&
                            s.range.field == b.range.field && s.range.first == b.range.first &&
                            s.range.count == 1;
        if (!replaced) out.push_back(&b);
    }
    if (second)
        for (const Binding& b : c.second) out.push_back(&b);
    return out;
}

bool FitsKind(const Binding& b, const VariantMember& m)
{
    if (b.conv == Conv::Constant || b.conv == Conv::TechFlag) return m.kind == MemberKind::Plain;
    const bool floatField = seriesfield::Describe(b.range.field).isFloat;
    const bool floatMember = m.name.compare(0, 3, "m_f") == 0;
    const bool carriedAsFloat =
        floatField && (b.conv == Conv::Plain || b.conv == Conv::InOnly || b.conv == Conv::OutOnly);
    return carriedAsFloat == floatMember;
}

std::map<int32_t, std::vector<Opened>> OpenedDialogs()
{
    std::map<int32_t, std::vector<Opened>> opened;
    for (const SeriesDescriptor* s : AllSeries())
        for (const DialogCase& c : s->cases)
            for (const bool second : {false, true}) {
                const int32_t id = second ? c.dialog2 : c.dialog;
                if (id == 0 || (!second && c.dialog2 == id)) continue;
                const VariantDialog* d = variantdlg::Find(id);
                if (!d) continue;
                Opened o{s->series, {}};
                for (const Binding* b : BindingsOf(c, second))
                    for (int i = 0; i < b->range.count; ++i) {
                        const std::string name = variantdlg::MemberFor(id, b->MemberName(i));
                        const VariantMember* m = d->Find(name);
                        EXPECT_TRUE(m) << "series " << s->series << " dialog " << id
                                       << " has no member " << name;
                        if (!m) continue;
                        EXPECT_TRUE(FitsKind(*b, *m))
                            << "series " << s->series << " dialog " << id << " " << name;
                        o.exchanged.insert(name);
                    }
                opened[id].push_back(o);
            }
    return opened;
}

} // namespace

TEST(SeriesDialogMembers, TheTablesParse)
{
    const VariantDialog* d = variantdlg::Find(524);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->members.size(), 17u);
    const VariantMember* rate = d->Find("m_fScanRate");
    ASSERT_TRUE(rate);
    EXPECT_EQ(rate->kind, MemberKind::Float);
    EXPECT_EQ(rate->control, 137);
    EXPECT_TRUE(rate->ranged);
    EXPECT_EQ(rate->min, 0.000001);
    EXPECT_EQ(rate->max, 20000);
    EXPECT_EQ(d->Find("m_nSensIndex")->kind, MemberKind::Combo);
    EXPECT_EQ(d->Find("m_nSensIndex")->list, "S3");
    EXPECT_EQ(d->Find("m_nE2Mode")->kind, MemberKind::Radio);
    EXPECT_EQ(d->Find("m_nE2Mode")->control, 201);
    EXPECT_EQ(d->Find("m_bE2DiffScan")->kind, MemberKind::Plain);
    EXPECT_EQ(variantdlg::Find(342)->Find("m_nSegments")->kind, MemberKind::Int);
    EXPECT_EQ(variantdlg::MemberFor(559, "m_fCathodicCurrent"), "m_fStrippingCurrent");
    EXPECT_EQ(variantdlg::MemberFor(517, "m_fCathodicCurrent"), "m_fCathodicCurrent");
    EXPECT_FALSE(variantdlg::Find(666)->help);
    EXPECT_TRUE(variantdlg::Find(587)->help);
    std::set<int32_t> ids;
    for (const VariantDialog& v : variantdlg::Dialogs()) {
        EXPECT_TRUE(ids.insert(v.id).second) << v.id;
        EXPECT_EQ(v.cls.substr(v.cls.size() - std::to_string(v.id).size()), std::to_string(v.id));
        EXPECT_FALSE(v.members.empty()) << v.id;
    }
}

TEST(SeriesDialogMembers, EveryBindingResolvesAndEveryDialogHasItsOpeners)
{
    const auto opened = OpenedDialogs();
    // Members with a control that no opener writes: the electrode-2 mode the dialog derives
    // from the three flags it is handed.
    // And the aux recording box of the sweep-step dialog, which series without aux recording
    // leave clear.
    const std::set<std::pair<int32_t, std::string>> leftAlone = {
        {524, "m_nE2Mode"}, {555, "m_nE2Mode"}, {647, "m_nE2Mode"},
        {746, "m_nE2Mode"}, {830, "m_nE2Mode"}, {343, "m_bAuxRecording"}};
    for (const VariantDialog& d : variantdlg::Dialogs()) {
        std::set<int32_t> by;
        const auto it = opened.find(d.id);
        if (it != opened.end())
            for (const Opened& o : it->second) {
                by.insert(o.series);
                for (const VariantMember& m : d.members)
                    if (m.kind != MemberKind::Plain && !o.exchanged.count(m.name) &&
                        !leftAlone.count({d.id, m.name}))
                        ADD_FAILURE() << "series " << o.series << " leaves " << m.name
                                      << " of dialog " << d.id;
            }
        EXPECT_EQ(by, std::set<int32_t>(d.openers.begin(), d.openers.end())) << "dialog " << d.id;
    }
}

namespace {

std::vector<double> ValuesOf(const std::vector<SensitivityEntry>& list)
{
    std::vector<double> values;
    for (const SensitivityEntry& e : list) values.push_back(e.value);
    return values;
}

// Where an entry of a dialog's sensitivity list stands for another value than the class reads its
// index as: the dialog, the member and the series. Into gaps: where the list leaves out a value
// of the scale, among them the dialogs of the window layer's tables (the lists they show for
// the selectors the series hands them).
std::set<std::string> ListScaleMismatches(std::set<std::string>& gaps)
{
    std::set<std::string> out;
    for (const SeriesDescriptor* s : AllSeries())
        for (const DialogCase& c : s->cases)
            for (const bool second : {false, true}) {
                const int32_t id = second ? c.dialog2 : c.dialog;
                const VariantDialog* d = id ? variantdlg::Find(id) : nullptr;
                const std::string where = " series " + std::to_string(s->series);
                if (id && !d) {
                    SeriesParams defaults;
                    if (s->defaults) s->defaults(defaults);
                    SeriesDialogCall call;
                    call.dialogId = id;
                    for (const Binding* b : BindingsOf(c, second)) {
                        if (b->conv == Conv::Constant)
                            call.members.push_back({b->MemberName(0), double(b->param)});
                        else if (b->range.field == F_m_nSensScale)
                            call.members.push_back(
                                {b->MemberName(0), double(defaults.m_nSensScale)});
                    }
                    for (const Binding* b : BindingsOf(c, second)) {
                        if (b->range.field != F_m_nSensIndex) continue;
                        const SensScale& scale = b->range.first == 0 ? s->scale1 : s->scale2;
                        const auto* list = listxlat::ShownMismatch(call, b->MemberName(0), scale);
                        if (list && vnk::test::LeavesOutAScaleValue(ValuesOf(*list), scale))
                            gaps.insert(std::to_string(id) + " " + b->MemberName(0) + where);
                    }
                }
                if (!d) continue;
                // The selector the series hands in: a constant, its own field, or the dialog's
                // default.
                int32_t selector = d->selectorDefault;
                SeriesParams defaults;
                if (s->defaults) s->defaults(defaults);
                for (const Binding* b : BindingsOf(c, second))
                    if (variantdlg::MemberFor(id, b->MemberName(0)) == "m_nSensScale")
                        selector =
                            b->conv == Conv::Constant ? int32_t(b->param) : defaults.m_nSensScale;
                for (const Binding* b : BindingsOf(c, second)) {
                    if (b->range.field != F_m_nSensIndex) continue;
                    const VariantMember* m = d->Find(variantdlg::MemberFor(id, b->MemberName(0)));
                    if (!m) continue;
                    const auto& list =
                        senslist::Get(m->name == "m_nSensIndex" ? d->ListFor(selector) : m->list);
                    if (list.empty()) continue;
                    const SensScale& scale = b->range.first == 0 ? s->scale1 : s->scale2;
                    // Every entry the dialog can return stands for the value the class reads.
                    bool same = int32_t(list.size()) <= scale.Size();
                    for (size_t i = 0; same && i < list.size(); ++i)
                        same = float(list[i].value) == scale.values[i];
                    if (!same) out.insert(std::to_string(id) + " " + m->name + where);
                    if (vnk::test::LeavesOutAScaleValue(ValuesOf(list), scale))
                        gaps.insert(std::to_string(id) + " " + m->name + where);
                }
            }
    return out;
}

} // namespace

TEST(SeriesDialogMembers, SensitivityListsAreTheScalesTheClassesReadTheIndexOn)
{
    EXPECT_EQ(senslist::Get("S3").size(), 34u);
    EXPECT_EQ(senslist::Get("S3")[1].text, "5.e-002");
    EXPECT_EQ(senslist::Get("S7")[4].text, "5.e-003");
    EXPECT_EQ(senslist::Get("S16").size(), 44u);
    EXPECT_EQ(senslist::Get("S16")[34].text, "1.e-6 C/V");
    EXPECT_EQ(senslist::Get("S19")[0].text, "1.0e+1");
    EXPECT_EQ(senslist::Get("S10")[1].text, "1.e-000");
    for (const char* name : {"S9", "S10", "S15", "S17"})
        EXPECT_TRUE(std::isnan(senslist::Get(name)[0].value));
    // Dialogs whose list is not their opener's scale (the same index would stand for another
    // value): there the index travels by value, below.
    std::set<std::string> known = {"237 m_nSensIndex series 3", "439 m_nSensIndex series 13",
                                   "439 m_nSensIndex series 17", "439 m_nSensIndex series 21",
                                   "858 m_nSensIndex series 9"};
    // The sweep-step dialog lists decades from 0.1 for every series but 05, whose list from 0.2
    // is its scale.
    for (int series : {3, 4, 7, 10, 11, 14, 15, 16, 20, 23, 24, 25, 26})
        known.insert("343 m_nSensIndex series " + std::to_string(series));
    variants::InstallVariantRunner(); // the lists of the window layer's dialogs
    std::set<std::string> gaps;
    EXPECT_EQ(ListScaleMismatches(gaps), known);
    seriesdlg::SetRunner(nullptr);
    listxlat::SetShownLists(nullptr);
    // Every value of the opener's scale has an entry, but where the dialog's list is given
    // otherwise: the sweep-step dialog's decades from 0.1, and the sampling scheme's own
    // thirteen decades from 1 A/V under series 05's 0.2 A/V.
    std::set<std::string> given = {"728 m_nSensIndex series 5"};
    for (int series : {4, 10, 11, 14, 15, 16, 20})
        given.insert("343 m_nSensIndex series " + std::to_string(series));
    EXPECT_EQ(gaps, given);
}

TEST(SeriesDialogMembers, AListThatIsNotTheScaleCarriesTheIndexByValue)
{
    using vnk::test::ScriptedRunner;
    // Series 13 reads special steps on decades from 0.1; the dialog lists 1-2-5 steps.
    {
        ScriptedRunner dialogs;
        dialogs.Next().Edit("m_nSensIndex", 6); // "1.e-003"
        CTechParamsSeries13 p;
        p.m_nTechnique = TECH_SSTEP;
        p.m_nSensIndex[0] = 1; // 0.01
        EXPECT_EQ(p.EditParameters(), 1);
        EXPECT_EQ(dialogs.Calls().at(0).Get("m_nSensIndex"), 3); // "1.e-002"
        EXPECT_EQ(p.m_nSensIndex[0], 2);
        EXPECT_FLOAT_EQ(p.m_fSensitivity[0], 1e-3f);
    }
    // Between two decades a 1-2-5 pick comes back as the nearer one.
    {
        ScriptedRunner dialogs;
        dialogs.Next().Edit("m_nSensIndex", 8); // "2.e-004"
        CTechParamsSeries21 p;
        p.m_nTechnique = TECH_SSTEP;
        EXPECT_EQ(p.EditParameters(), 1);
        EXPECT_EQ(p.m_nSensIndex[0], 3); // 1e-4
    }
    // Series 09's sweep dialog starts at 10 A/V.
    {
        ScriptedRunner dialogs;
        CTechParamsSeries09 p;
        p.m_nTechnique = TECH_LSV;
        p.m_nSensIndex[0] = 0; // 0.1
        EXPECT_EQ(p.EditParameters(), 1);
        EXPECT_EQ(dialogs.Calls().at(0).Get("m_nSensIndex"), 2); // "1.0e-1"
        EXPECT_EQ(p.m_nSensIndex[0], 0);
    }
    // No selection stays none; an index off the scale is shown as none.
    {
        ScriptedRunner dialogs;
        dialogs.Next().Edit("m_nSensIndex", -1);
        CTechParamsSeries13 p;
        p.m_nTechnique = TECH_SSTEP;
        p.m_nSensIndex[0] = 40;
        p.m_fSensitivity[0] = 3e-3f;
        EXPECT_EQ(p.EditParameters(), 1);
        EXPECT_EQ(dialogs.Calls().at(0).Get("m_nSensIndex"), -1);
        EXPECT_FLOAT_EQ(p.m_fSensitivity[0], 3e-3f);
    }
    // The sweep-step dialog's decades from 0.1 on a series whose decades start at 1e-3: the
    // entry "1.e-006" is 1e-6 A/V, not the class's seventh position.
    {
        ScriptedRunner dialogs;
        dialogs.Next().Edit("m_nSensIndex", 5);
        CTechParamsSeries25 p;
        p.m_nTechnique = TECH_SSF;
        p.m_nSensIndex[0] = 7; // 1e-10
        EXPECT_EQ(p.EditParameters(), 1);
        EXPECT_EQ(dialogs.Calls().at(0).Get("m_nSensIndex"), 9); // "1.e-010"
        EXPECT_EQ(p.m_nSensIndex[0], 3);
        EXPECT_FLOAT_EQ(p.m_fSensitivity[0], 1e-6f);
    }
    // A selector handed under the opener's own name picks the list it translates on: series 05's
    // list starts at 0.2, then 0.01.
    {
        ScriptedRunner dialogs;
        dialogs.Next().Edit("m_nSensIndex", 1); // "1.e-002"
        CTechParamsSeries05 p;
        p.m_nTechnique = TECH_SSF;
        EXPECT_EQ(p.EditParameters(), 1);
        EXPECT_FLOAT_EQ(p.m_fSensitivity[0], 1e-2f);
    }
    // A list that is the scale is handed the index as it is.
    {
        ScriptedRunner dialogs;
        CTechParamsSeries25 p;
        p.m_nTechnique = TECH_PSC;
        p.m_fXDistance = 10;
        p.m_nSensIndex[0] = 7;
        p.EditParameters();
        EXPECT_EQ(dialogs.Calls().at(0).Get("m_nSensIndex"), 7);
    }
}

TEST(SeriesDialogMembers, HandlersFollowTheLayouts)
{
    auto handlers = [](int32_t id) { return variantdlg::Handlers(*variantdlg::Find(id)); };
    // An electrode-2 "Scan" box, in the dialog that has its handler and in its twin without one.
    for (int32_t id : {609, 483, 561, 565}) {
        const auto h = handlers(id);
        ASSERT_EQ(h.size(), 1u) << id;
        EXPECT_EQ(h[0].kind, HandlerKind::Toggle);
        EXPECT_EQ(h[0].control, 538);
        EXPECT_EQ(h[0].member, "m_bE2Scan");
        EXPECT_EQ(h[0].dependents, std::vector<int32_t>{522});
    }
    EXPECT_EQ(handlers(686).size(), 7u);
    EXPECT_EQ(handlers(852).size(), 3u); // electrodes 2 to 4 follow in the gain layout
    EXPECT_EQ(handlers(852)[2].dependents, std::vector<int32_t>{532});
    for (int32_t id : {217, 468, 570}) {
        const auto h = handlers(id);
        ASSERT_EQ(h.size(), 1u) << id;
        EXPECT_EQ(h[0].control, 450);
        EXPECT_EQ(h[0].dependents, std::vector<int32_t>{531});
    }
    const auto modes = handlers(830);
    ASSERT_EQ(modes.size(), 4u);
    EXPECT_EQ(modes[3].control, 204);
    EXPECT_EQ(modes[3].dependents, (std::vector<int32_t>{522, 1257}));
    EXPECT_EQ(handlers(327).size(), 5u);
    EXPECT_EQ(handlers(298).size(), 9u);
    EXPECT_EQ(handlers(542).at(0).kind, HandlerKind::AcceptWithFlag);
    EXPECT_TRUE(handlers(482).empty());
    EXPECT_TRUE(handlers(508).empty());
}
