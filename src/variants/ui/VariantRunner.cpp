/*
 * Runs a series dialog on the variant registered for its id. The call's members are translated to
 * the dialog's own names in a working copy, the dialog edits that copy, and CopyBack translates
 * the values back only after OK. Variant::Resolve does the name matching in both directions, so
 * the two stay consistent.
 */
#include "variants/ui/VariantRunner.h"

#include "platform/Prompt.h"
#include "platform/ui/CTableDialog.h"
#include "series/SeriesListTranslation.h"
#include "variants/ui/VariantLists.h"
#include "variants/ui/VariantTable.h"

#include <QApplication>

#include <cmath>
#include <map>

namespace variants {
namespace {

// The sensitivity list a dialog shows for an opener's member, with the values of its entries.
const std::vector<SensitivityEntry>* ShownList(const SeriesDialogCall& call,
                                               const std::string& opener)
{
    const Variant* v = Find(call.dialogId);
    const std::string member = v ? v->Resolve(opener) : std::string();
    if (member.empty()) return nullptr;
    const SeriesDialogCall members = MembersFor(call);
    for (const Row& r : v->table.controls) {
        const auto bound = v->memberOf.find(r.id);
        if (r.kind != Kind::List || bound == v->memberOf.end() || bound->second != member) continue;
        // The caller receives a pointer, so the lists live in a static map, whose elements do not
        // move when others are added. The key is the entry texts, so dialogs showing the same
        // entries share one list, filled the first time. Entries without a number, such as
        // "Automatic", get NaN.
        static std::map<std::vector<std::string>, std::vector<SensitivityEntry>> lists;
        const std::vector<std::string> entries = EntriesFor(r, members);
        std::vector<SensitivityEntry>& list = lists[entries];
        if (list.empty())
            for (const std::string& e : entries)
                list.push_back({e, EntryValue(e).value_or(std::nan(""))});
        return &list;
    }
    return nullptr;
}

} // namespace

SeriesDialogCall MembersFor(const SeriesDialogCall& call, std::vector<std::string>* unresolved)
{
    SeriesDialogCall m;
    m.dialogId = call.dialogId;
    const Variant* v = Find(call.dialogId);
    if (!v) return m;
    m.members = v->defaults;
    // Two names of the call can resolve to one member, as m_nSteps and m_nCycles both may to
    // m_nSegments; they are set in the call's order.
    for (const DialogMember& d : call.members) {
        const std::string name = v->Resolve(d.name);
        if (name.empty()) {
            if (unresolved) unresolved->push_back(d.name);
            continue;
        }
        m.Set(name, d.value);
    }
    return m;
}

void CopyBack(const SeriesDialogCall& members, SeriesDialogCall& call)
{
    const Variant* v = Find(call.dialogId);
    if (!v) return;
    // Walks the call's own names, so members that exist only in the dialog are not added to the
    // call, and names that do not resolve keep their values.
    for (DialogMember& d : call.members) {
        const std::string name = v->Resolve(d.name);
        if (!name.empty()) d.value = members.Get(name);
    }
}

int VariantRunner::DoModal(SeriesDialogCall& call)
{
    const Variant* v = Find(call.dialogId);
    if (!v) {
        vnk::Prompt::MessageBox("The parameter dialog of this technique is not available in "
                                "this version of the program.",
                                "Parameters", vnk::MB_OK | vnk::MB_ICONINFORMATION);
        return seriesdlg::kDialogFailed;
    }
    // The dialog works on this copy, so any result other than IDOK leaves the call as it was.
    SeriesDialogCall members = MembersFor(call);
    vnk::ui::CTableDialog dlg(v->table, members, QApplication::activeWindow());
    const int result = dlg.DoModal();
    if (result == vnk::IDOK) CopyBack(members, call);
    return result;
}

void InstallVariantRunner()
{
    // The tables themselves are built when a series dialog is first looked up.
    static VariantRunner runner;
    // The runner is static because SetRunner is given its address and the runner must outlive this
    // function.
    listxlat::SetShownLists(ShownList);
    seriesdlg::SetRunner(&runner);
}

} // namespace variants
