#include "params/ui/ParamDialogRegistry.h"

#include "params/ParamDialogHost.h"

#include <map>

namespace paramdlg {
namespace {

std::map<int, Factory>& Factories()
{
    static std::map<int, Factory> f;
    return f;
}

} // namespace

void Register(int templateId, Factory factory)
{
    Factories()[templateId] = std::move(factory);
}

void Register(paramrows::Table table)
{
    auto kept = std::make_shared<const paramrows::Table>(std::move(table));
    Register(kept->templateId, [kept](CTechParams& work) {
        return std::make_unique<vnk::ui::CTableDialog>(*kept, work);
    });
}

std::unique_ptr<vnk::ui::CTableDialog> Create(int templateId, CTechParams& work)
{
    const auto it = Factories().find(templateId);
    return it == Factories().end() ? nullptr : it->second(work);
}

void InstallParamDialogs()
{
    RegisterSweepParamDialogs();
    RegisterPulseParamDialogs();
    RegisterImpedanceParamDialogs();
    SetRunner([](int templateId, CTechParams& work) {
        auto dialog = Create(templateId, work);
        return dialog ? dialog->DoModal() : kNoDialog;
    });
}

} // namespace paramdlg
