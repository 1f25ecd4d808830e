/*
 * Carries one parameter edit through the series descriptor's tables. Bindings copy record fields
 * into named dialog members, rules adjust the record before and after the dialog, and confirmed
 * members return through the reverse conversions. Where a dialog's sensitivity list differs from
 * the channel's scale, its index is translated on the way in and again on the way out. Indexes
 * then become sensitivity values before validation runs, so the validation rules see the
 * sensitivity that was picked. SnapChannel works the other way, from a free value to an index.
 */
#include "series/CTechParamsSeries.h"

#include "document/TechniqueId.h"
#include "platform/Prompt.h"
#include "series/SeriesDialog.h"
#include "series/SeriesDialogMembers.h"
#include "series/SeriesListTranslation.h"
#include "series/SeriesNumerics.h"
#include "settings/ProcessGlobals.h"

#include <cstdio>
#include <string>

namespace {

double In(const SeriesParams& p, const Binding& b, int i)
{
    const double v = seriesfield::Get(p, b.range.field, b.range.first + i);
    double n;
    switch (b.conv) {
    case Conv::Plain:
    case Conv::InOnly: return v;
    // A count that does not fit an integer goes to the dialog as it is.
    case Conv::Whole: return seriesnum::TruncInt(v, n) ? n : v;
    // The bias is narrowed to float before it is added, and the sum is then truncated: 2.7 with a
    // bias of 0.5 gives 3. If the sum does not fit an integer, v goes out without the bias.
    case Conv::WholeBias: return seriesnum::TruncInt(v + double(float(b.param)), n) ? n : v;
    case Conv::MinusOne: return v - 1;
    case Conv::ValueList:
        for (size_t k = 0; k < b.list.size(); ++k)
            if (v == b.list[k]) return double(k);
        // The match above is exact, so a value that is not in the list becomes -1. Back ignores a
        // negative position, and the field keeps its unlisted value unless the user picks an
        // entry.
        return -1;
    case Conv::TechFlag: return p.m_nTechnique == int32_t(b.param) ? 1 : 0;
    case Conv::Constant: return b.param;
    case Conv::OutOnly: return 0;
    }
    return v;
}

// Reverse of In for one element. Conversions that only feed the dialog leave the record alone, and
// a bias added by WholeBias is not taken off again.
void Back(SeriesParams& p, const Binding& b, int i, double member)
{
    const SeriesField field = b.range.field;
    const int element = b.range.first + i;
    double n;
    switch (b.conv) {
    case Conv::Plain:
    case Conv::OutOnly: seriesfield::Set(p, field, element, member); return;
    case Conv::Whole:
    case Conv::WholeBias:
        if (seriesnum::TruncInt(member, n)) seriesfield::Set(p, field, element, n);
        return;
    case Conv::MinusOne: seriesfield::Set(p, field, element, member + 1); return;
    case Conv::ValueList:
        // The range is checked before the cast to size_t, because -1 (nothing chosen) would
        // otherwise become a huge subscript. NaN fails the comparisons too.
        if (member >= 0 && member < double(b.list.size()))
            seriesfield::Set(p, field, element, b.list[size_t(member)]);
        return;
    case Conv::TechFlag:
    case Conv::Constant:
    case Conv::InOnly: return;
    }
}

// The sensitivity combos whose list is not the channel's scale, with that list.
struct Carried {
    // All three pointers are borrowed, so an entry is good only while the descriptor and the lists
    // it points to exist.
    const Binding* binding;
    const SensScale* scale;
    const std::vector<SensitivityEntry>* list;
};

std::vector<Carried> CarriedByValue(const SeriesDescriptor& d,
                                    const std::vector<const Binding*>& bindings,
                                    const SeriesDialogCall& call)
{
    // The selector under the opener's name for it, or the dialog's own default.
    int32_t selector = listxlat::DefaultSelector(call.dialogId);
    // There is no break, so the last member that maps to m_nSensScale decides.
    for (const DialogMember& m : call.members)
        if (variantdlg::MemberFor(call.dialogId, m.name) == "m_nSensScale")
            selector = int32_t(m.value);
    std::vector<Carried> out;
    for (const Binding* b : bindings) {
        // Only single-element index bindings that are read back qualify; the others keep their
        // index untranslated.
        if (b->range.field != F_m_nSensIndex || b->range.count != 1 || !b->ReadBack()) continue;
        const SensScale& scale = b->range.first == 0 ? d.scale1 : d.scale2;
        const std::string member = variantdlg::MemberFor(call.dialogId, b->MemberName(0));
        const auto* list = listxlat::Mismatch(call.dialogId, member, selector, scale);
        // The second lookup, made on the call itself, is tried only when the first finds no
        // differing list.
        if (!list) list = listxlat::ShownMismatch(call, b->MemberName(0), scale);
        if (list) out.push_back({b, &scale, list});
    }
    return out;
}

// Called twice per edit: early bindings are copied before the "before" rules and late ones after
// them, so a late member shows what those rules changed while an early one shows the record as it
// was.
void CopyIn(const SeriesParams& p, const std::vector<const Binding*>& bindings, bool late,
            SeriesDialogCall& call)
{
    for (const Binding* b : bindings) {
        if (b->late != late) continue;
        for (int i = 0; i < b->range.count; ++i)
            call.members.push_back({b->MemberName(i), In(p, *b, i)});
    }
}

} // namespace

// The descriptor is kept by pointer and must outlive this object. Model and technique are set
// after the defaults, so they override whatever the defaults put there.
CTechParamsSeries::CTechParamsSeries(const SeriesDescriptor& series) : m_series(&series)
{
    if (series.defaults) series.defaults(*this);
    m_nModel = series.model;
    m_nTechnique = TECH_CV;
}

int CTechParamsSeries::EditParameters()
{
    const SeriesDescriptor& d = *m_series;
    const DialogCase* c = d.Find(m_nTechnique);
    if (!c) {
        // Without a dialog the record is still brought in line and validated, and the caller gets
        // 1 as after OK.
        if (d.unknownTechniqueMessage) ShowInvalidTechnique();
        IndexesToValues();
        ValidateParameters();
        return 1;
    }
    const bool second =
        c->dialog2 != 0 && (c->picksSecond ? c->picksSecond(*this) : m_bElectrode2 != 0);
    std::vector<const Binding*> bindings;
    // Drops a single-element binding when the second table binds the same field element, so that
    // one member carries it. Flags and constants are exempt since their member value does not come
    // from the bound field.
    auto replaced = [&](const Binding& b) {
        if (!second || b.range.count != 1 || b.conv == Conv::TechFlag || b.conv == Conv::Constant)
            return false;
        for (const Binding& s : c->second)
            if (s.conv != Conv::TechFlag && s.conv != Conv::Constant &&
                s.range.field == b.range.field && s.range.first == b.range.first &&
                s.range.count == 1)
                return true;
        return false;
    };
    for (const Binding& b : c->bindings)
        if (!replaced(b)) bindings.push_back(&b);
    // Added last, so where both tables still write one element, the second table's value is the
    // one that stays.
    if (second)
        for (const Binding& b : c->second) bindings.push_back(&b);

    SeriesDialogCall call;
    call.dialogId = second ? c->dialog2 : c->dialog;
    CopyIn(*this, bindings, false, call);
    RuleContext context;
    context.dataLength = g_nDataLength;
    for (const Rule& r : c->before) r.apply(*this, context);
    CopyIn(*this, bindings, true, call);
    // A list that is not the scale shows the entry of the index's value, and its pick comes back
    // as the index of that value.
    const std::vector<Carried> carried = CarriedByValue(d, bindings, call);
    for (const Carried& k : carried) {
        const std::string member = k.binding->MemberName(0);
        // Only the member in the call is translated; the record keeps its scale index.
        call.Set(member, listxlat::ToDialog(int32_t(call.Get(member)), *k.scale, *k.list));
    }

    SeriesDialogRunner* runner = seriesdlg::Runner();
    // With no runner installed the result counts as a failed dialog and takes the same exit as
    // Cancel.
    const int result = runner ? runner->DoModal(call) : seriesdlg::kDialogFailed;
    // A dialog that could not be shown was not confirmed either.
    if (result == vnk::IDCANCEL || result == seriesdlg::kDialogFailed) return 0;
    // This has to come before the read-back, which would otherwise store a position in the
    // dialog's list as an index on the scale.
    for (const Carried& k : carried) {
        const std::string member = k.binding->MemberName(0);
        call.Set(member, listxlat::FromDialog(int32_t(call.Get(member)), *k.scale, *k.list));
    }

    for (const Binding* b : bindings) {
        if (!b->ReadBack()) continue;
        for (int i = 0; i < b->range.count; ++i) Back(*this, *b, i, call.Get(b->MemberName(i)));
    }
    for (const Rule& r : c->after) r.apply(*this, context);
    IndexesToValues();
    ValidateParameters();
    return 1;
}

void CTechParamsSeries::IndexesToValues()
{
    const SeriesDescriptor& d = *m_series;
    if (!d.indexToValue) return;
    for (int32_t ch = 0; ch < d.channels && ch < 8; ++ch) {
        const SensScale& scale = ch == 0 ? d.scale1 : d.scale2;
        // An index outside the scale leaves the channel's value as it was.
        if (scale.Holds(m_nSensIndex[ch]))
            m_fSensitivity[ch] = scale.values[size_t(m_nSensIndex[ch])];
    }
}

// Applies the descriptor's rules in table order, each on the result of the one before, skipping
// those not meant for the current technique. Only here is the context given a warn callback, so a
// rule can open a message box in the middle of the pass.
void CTechParamsSeries::ValidateParameters()
{
    RuleContext context;
    context.dataLength = g_nDataLength;
    context.warn = [this](int code) { ShowWarning(code); };
    for (const Rule& r : m_series->validation)
        if (r.techniques.Has(m_nTechnique)) r.apply(*this, context);
}

// Channels count from 1 here but from 0 in the arrays; a number out of range does nothing. Channel
// 1 has its own scale and the others share scale2.
void CTechParamsSeries::SnapChannel(int channel)
{
    const SeriesDescriptor& d = *m_series;
    if (channel < 1 || channel > d.channels || channel > 8) return;
    const SensScale& scale = channel == 1 ? d.scale1 : d.scale2;
    int32_t& index = m_nSensIndex[channel - 1];
    float& value = m_fSensitivity[channel - 1];
    // Entries appended by sensscale::WithCc have no thresholds, so the walk below cannot choose
    // them. For these the index decides and the value follows it.
    if (channel == 1 && m_nTechnique == TECH_CC && scale.IsCc(index)) {
        value = scale.values[size_t(index)];
        return;
    }
    const int i = seriesnum::SnapWalk(double(value), scale.thresholds.data(),
                                      int(scale.thresholds.size()), scale.floorToLast);
    // When the walk yields no entry, both value and index stay unchanged, so they never get out of
    // step here.
    if (i < 0 || i >= scale.Size()) return;
    value = scale.values[size_t(i)];
    index = i;
}

void CTechParamsSeries::ShowWarning(int code) const
{
    const auto it = m_series->warnings.find(code);
    const std::string text = it == m_series->warnings.end() ? std::string() : it->second;
    vnk::Prompt::BeepAndShow(text, vnk::MB_OK | vnk::MB_ICONWARNING, "Warning");
}

void CTechParamsSeries::ShowInvalidTechnique() const
{
    char text[160];
    std::snprintf(text, sizeof text,
                  "Invalid technique ID = %d.\n\nPlease report this error to your instrument's "
                  "supplier.",
                  int(m_nTechnique));
    vnk::Prompt::MessageBox(text, "VNK", vnk::MB_OK);
}
