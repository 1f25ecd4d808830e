#include "variants/ui/VariantRunner.h"

#include "platform/Prompt.h"
#include "platform/ui/CTableDialog.h"
#include "variants/ui/VariantTable.h"

#include <QApplication>

namespace variants {

SeriesDialogCall MembersFor(const SeriesDialogCall& call, std::vector<std::string>* unresolved)
{
    SeriesDialogCall m;
    m.dialogId = call.dialogId;
    const Variant* v = Find(call.dialogId);
    if (!v) return m;
    m.members = v->defaults;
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
    SeriesDialogCall members = MembersFor(call);
    vnk::ui::CTableDialog dlg(v->table, members, QApplication::activeWindow());
    const int result = dlg.DoModal();
    if (result == vnk::IDOK) CopyBack(members, call);
    return result;
}

void InstallVariantRunner()
{
    static VariantRunner runner;
    RegisterAll();
    seriesdlg::SetRunner(&runner);
}

} // namespace variants
