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

// Tells the user which values the record's rules changed after OK: called with the record as
// the dialog left it and as the run will use it. None installed: nothing is said.
using ChangeReporter =
    std::function<void(int templateId, const CTechParams& entered, const CTechParams& used)>;
ChangeReporter SetChangeReporter(ChangeReporter reporter);
void ReportChanges(int templateId, const CTechParams& entered, const CTechParams& used);

// Template of the technique's dialog for the record's technique, variant and model:
// > 0 a template; kNoModelDialog for a probe technique with a model of no probe family;
// kInvalidTechnique for a technique without a dialog.
constexpr int kNoModelDialog = 0;
constexpr int kInvalidTechnique = -1;
int ChooseTemplate(int technique, bool secondVariant, int model);

} // namespace paramdlg
