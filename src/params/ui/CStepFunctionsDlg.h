#pragma once
// The Step Functions tool: a start potential held for a while, then steps between two
// levels for a number of steps, output by the instrument on its own. "&Run" sends the
// sequence and shows the countdown until the last step or "&Stop"; the dialog stays open
// for another run, and OK keeps the values.
#include "params/ControlDialogHost.h"
#include "platform/ui/CTableDialog.h"

class CStepFunctionsDlg : public vnk::ui::CTableDialog {
public:
    explicit CStepFunctionsDlg(SStepFunctionValues& values, QWidget* parent = nullptr);

    bool OnOK() override;
    void OnRun();
    void OnGalvanostaticMode();
    // Error 1 to 4: beep and the numbered text in a box titled "Error".
    static void ShowStepError(int number);

    static constexpr int kRun = 361;
    static constexpr int kGalvanostatic = 450;

protected:
    void OnControlChanged(int id) override;

private:
    bool CurrentsWithinLimit();
    SStepFunctionValues& m_values;
};

// Stripping Control (template 249) on the deposition settings.
int RunStrippingControlDialog(SStrippingValues& values);
