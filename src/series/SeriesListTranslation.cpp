#include "series/SeriesListTranslation.h"

#include "series/SeriesDialogMembers.h"

#include <cmath>

namespace listxlat {
namespace {

// The index of the entry nearest v by ratio (an equal value first); -1 when none has a value.
template <class Values> int32_t Nearest(double v, const Values& values, size_t count)
{
    int32_t best = -1;
    double distance = 0;
    for (size_t i = 0; i < count; ++i) {
        const double w = values(i);
        if (!(w > 0) || !(v > 0)) continue;
        if (float(w) == float(v)) return int32_t(i);
        const double d = std::fabs(std::log(w / v));
        if (best < 0 || d < distance) {
            best = int32_t(i);
            distance = d;
        }
    }
    return best;
}

bool SameAsScale(const std::vector<SensitivityEntry>& list, const SensScale& scale)
{
    bool same = int32_t(list.size()) <= scale.Size();
    for (size_t i = 0; same && i < list.size(); ++i) same = float(list[i].value) == scale.values[i];
    return same;
}

ShownList& Shown()
{
    static ShownList lists;
    return lists;
}

} // namespace

void SetShownLists(ShownList lists) { Shown() = std::move(lists); }

const std::vector<SensitivityEntry>*
ShownMismatch(const SeriesDialogCall& call, const std::string& openerMember, const SensScale& scale)
{
    if (!Shown() || variantdlg::Find(call.dialogId)) return nullptr;
    const std::vector<SensitivityEntry>* list = Shown()(call, openerMember);
    return list && !list->empty() && !SameAsScale(*list, scale) ? list : nullptr;
}

const std::vector<SensitivityEntry>* Mismatch(int32_t dialog, const std::string& member,
                                              int32_t selector, const SensScale& scale)
{
    const VariantDialog* d = variantdlg::Find(dialog);
    if (!d) return nullptr;
    const VariantMember* m = d->Find(member);
    if (!m) return nullptr;
    const std::vector<SensitivityEntry>& list =
        senslist::Get(member == "m_nSensIndex" ? d->ListFor(selector) : m->list);
    if (list.empty()) return nullptr;
    return SameAsScale(list, scale) ? nullptr : &list;
}

int32_t DefaultSelector(int32_t dialog)
{
    const VariantDialog* d = variantdlg::Find(dialog);
    return d ? d->selectorDefault : 0;
}

int32_t ToDialog(int32_t classIndex, const SensScale& scale,
                 const std::vector<SensitivityEntry>& list)
{
    if (!scale.Holds(classIndex)) return -1;
    return Nearest(
        double(scale.values[size_t(classIndex)]), [&](size_t i) { return list[i].value; },
        list.size());
}

int32_t FromDialog(int32_t dialogIndex, const SensScale& scale,
                   const std::vector<SensitivityEntry>& list)
{
    if (dialogIndex < 0 || size_t(dialogIndex) >= list.size() ||
        std::isnan(list[size_t(dialogIndex)].value))
        return -1;
    // The normal entries before the coulomb ones, which repeat some of their values.
    const size_t normal = scale.ccFirst >= 0 ? size_t(scale.ccFirst) : scale.values.size();
    return Nearest(
        list[size_t(dialogIndex)].value, [&](size_t i) { return double(scale.values[i]); }, normal);
}

} // namespace listxlat
