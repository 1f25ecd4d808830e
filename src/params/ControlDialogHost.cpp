#include "params/ControlDialogHost.h"

#include "platform/Prompt.h"

namespace controldlg {
namespace {

StepFunctionsRunner& StepRunner()
{
    static StepFunctionsRunner r;
    return r;
}

StrippingRunner& StripRunner()
{
    static StrippingRunner r;
    return r;
}

} // namespace

void SetStepFunctionsRunner(StepFunctionsRunner runner) { StepRunner() = std::move(runner); }
void SetStrippingRunner(StrippingRunner runner) { StripRunner() = std::move(runner); }

int RunStepFunctions(SStepFunctionValues& values)
{
    return StepRunner() ? StepRunner()(values) : vnk::IDCANCEL;
}

int RunStripping(SStrippingValues& values)
{
    return StripRunner() ? StripRunner()(values) : vnk::IDCANCEL;
}

} // namespace controldlg
