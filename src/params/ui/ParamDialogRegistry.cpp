#include "params/ui/ParamDialogRegistry.h"

#include "hardware/CellDialogs.h"
#include "params/ControlDialogHost.h"
#include "params/ParamDialogHost.h"
#include "params/ui/CStepFunctionsDlg.h"
#include "platform/Prompt.h"
#include "platform/ui/DataExchange.h"
#include "variants/ui/VariantRunner.h"

#include <map>
#include <string>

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

// A numeric edit's value as the dialog shows it; empty for the other controls.
std::string EditText(const paramrows::R& c, const CTechParams& p)
{
    if (!c.member.get) return {};
    switch (c.kind) {
    case vnk::ui::Kind::EditFloat: return vnk::ui::FormatFloat(float(c.member.get(p)));
    case vnk::ui::Kind::EditDouble: return vnk::ui::FormatDouble(c.member.get(p));
    case vnk::ui::Kind::EditInt: return std::to_string(vnk::ui::TruncToInt(c.member.get(p)));
    default: return {};
    }
}

std::string WithoutAccessKey(const std::string& label)
{
    std::string out;
    for (size_t i = 0; i < label.size(); ++i) {
        if (label[i] == '&' && i + 1 < label.size()) ++i;
        out += label[i];
    }
    return out;
}

// The edits of the dialog whose values the rules changed, each with what the run will use
// and what was entered; nothing when the run uses what was entered.
void SayChangedValues(int templateId, const CTechParams& entered, const CTechParams& used)
{
    const paramrows::Table* table = FindTable(templateId);
    if (!table) return;
    std::string lines;
    for (const auto& c : table->controls) {
        const std::string was = EditText(c, entered), now = EditText(c, used);
        if (was == now) continue;
        lines += "\n" + (c.group.empty() ? "" : c.group + ", ") + WithoutAccessKey(c.label) + ": " +
                 now + " (entered " + was + ")";
    }
    if (lines.empty()) return;
    vnk::Prompt::MessageBox("The run will use these values in place of those entered:\n" + lines,
                            table->caption.c_str(), vnk::MB_OK | vnk::MB_ICONINFORMATION);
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
    SetChangeReporter(SayChangedValues);
    controldlg::SetStepFunctionsRunner([](SStepFunctionValues& values) {
        CStepFunctionsDlg dlg(values);
        return dlg.DoModal();
    });
    controldlg::SetStrippingRunner(RunStrippingControlDialog);
    InstallCellDialogs();             // the cell tools of the Control menu
    variants::InstallVariantRunner(); // the series classes' dialogs
}

} // namespace paramdlg
