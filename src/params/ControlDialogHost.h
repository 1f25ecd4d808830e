#pragma once
// How the document's Control-menu tools reach their dialogs: the Step Functions tool and
// Stripping Control. The GUI installs the runners at start (with the parameter dialogs);
// without them both answer Cancel and change nothing.
#include <cstdint>
#include <functional>

// What the Step Functions dialog edits and what its "&Run" needs.
struct SStepFunctionValues {
    float startE = 0;   // V
    float duration = 0; // s, the start potential's hold
    float level1 = 0;   // V, or A in galvanostatic mode
    float time1 = 0;    // s
    float level2 = 0;   // V or A
    float time2 = 0;    // s
    int32_t steps = 0;
    int32_t galvanostatic = 0;
    int32_t galvanostatAvailable = 0;
    int32_t model = 0;
    float windowLimit = 6.552f; // V: the widest span of the three potentials
};

// The deposition settings Stripping Control edits.
struct SStrippingValues {
    int32_t purge = 0;
    int32_t stir = 0;
    int32_t stripping = 0;
    float depositionE = 0;
    float depositionTime = 0;
    int32_t depositionPotential = -1; // 0 Initial E, 1 Deposition E
    int32_t quietPotential = -1;      // 0 Initial E, 1 Quiet E
    float quietE = 0;
};

namespace controldlg {

using StepFunctionsRunner = std::function<int(SStepFunctionValues&)>;
using StrippingRunner = std::function<int(SStrippingValues&)>;

void SetStepFunctionsRunner(StepFunctionsRunner runner);
void SetStrippingRunner(StrippingRunner runner);

// IDOK (1) or IDCANCEL (2).
int RunStepFunctions(SStepFunctionValues& values);
int RunStripping(SStrippingValues& values);

} // namespace controldlg
