#pragma once
// How the headless parameter editor reaches the technique dialogs: the GUI installs a runner
// at start that shows the dialog of a template id on a working copy of the record. Without a
// runner (or for a template the runner does not know) the editor goes on as if the technique
// had no dialog.
#include <functional>

class CTechParams;

namespace paramdlg {

constexpr int kNoDialog = -1;

// Shows dialog templateId modally on work: IDOK (1), IDCANCEL (2) or kNoDialog.
using Runner = std::function<int(int templateId, CTechParams& work)>;

// Installs the runner; returns the previous one.
Runner SetRunner(Runner runner);
int Run(int templateId, CTechParams& work);

// Template of the technique's dialog for the record's technique, variant and model:
// > 0 a template; kNoModelDialog for a probe technique with a model of no probe family;
// kInvalidTechnique for a technique without a dialog.
constexpr int kNoModelDialog = 0;
constexpr int kInvalidTechnique = -1;
int ChooseTemplate(int technique, bool secondVariant, int model);

} // namespace paramdlg
