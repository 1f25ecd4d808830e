#include "params/ui/ParamDialogRegistry.h"

#include "hardware/CellDialogs.h"
#include "params/ControlDialogHost.h"
#include "params/ParamDialogHost.h"
#include "params/ui/CStepFunctionsDlg.h"
#include "platform/Prompt.h"
#include "variants/ui/VariantRunner.h"

#include <map>

namespace paramdlg {
namespace {

std::map<int, Factory>& Factories()
{
    static std::map<int, Factory> f;
    return f;
}

std::map<int, std::shared_ptr<const paramrows::Table>>& Tables()
{
    static std::map<int, std::shared_ptr<const paramrows::Table>> t;
    return t;
}

void RegisterFamilies()
{
    static bool done = false;
    if (done) return;
    done = true;
    RegisterSweepParamDialogs();
    RegisterPulseParamDialogs();
    RegisterAcParamDialogs();
    RegisterSchemeParamDialogs();
    RegisterStepParamDialogs();
    RegisterPulseAmpParamDialogs();
    RegisterPotentiometricParamDialogs();
    RegisterProbeParamDialogs();
    RegisterSurfaceParamDialogs();
    RegisterImpedanceParamDialogs();
}

} // namespace

void Register(int templateId, Factory factory) { Factories()[templateId] = std::move(factory); }

void Register(paramrows::Table table)
{
    auto kept = std::make_shared<const paramrows::Table>(std::move(table));
    Tables()[kept->templateId] = kept;
    Register(kept->templateId, [kept](CTechParams& work) {
        return std::make_unique<vnk::ui::CTableDialog>(*kept, work);
    });
}

const paramrows::Table* FindTable(int templateId)
{
    RegisterFamilies();
    const auto it = Tables().find(templateId);
    return it == Tables().end() ? nullptr : it->second.get();
}

std::unique_ptr<vnk::ui::CTableDialog> Create(int templateId, CTechParams& work)
{
    const auto it = Factories().find(templateId);
    return it == Factories().end() ? nullptr : it->second(work);
}

void InstallParamDialogs()
{
    RegisterFamilies();
    SetRunner([](int templateId, CTechParams& work) {
        auto dialog = Create(templateId, work);
        if (dialog) return dialog->DoModal();
        // A technique whose dialog is still to come says so instead of going on as edited.
        vnk::Prompt::MessageBox("The parameter dialog of this technique is not available in "
                                "this version of the program.",
                                "Parameters", vnk::MB_OK | vnk::MB_ICONINFORMATION);
        return int(vnk::IDCANCEL);
    });
    controldlg::SetStepFunctionsRunner([](SStepFunctionValues& values) {
        CStepFunctionsDlg dlg(values);
        return dlg.DoModal();
    });
    controldlg::SetStrippingRunner(RunStrippingControlDialog);
    InstallCellDialogs();             // the cell tools of the Control menu
    variants::InstallVariantRunner(); // the series classes' dialogs
}

} // namespace paramdlg
