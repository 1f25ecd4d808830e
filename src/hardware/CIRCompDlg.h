#pragma once
// iR Compensation: compensation for the next run or every run, automatic (the resistance the
// test found, times the level reached) or manual (a typed resistance), and the step-response
// test that measures what to compensate.
#include "document/CellDialogHost.h"
#include "platform/ui/CTableDialog.h"

class CIRCompDlg : public vnk::ui::CTableDialog {
public:
    explicit CIRCompDlg(SIrCompValues& values, QWidget* parent = nullptr);

    bool OnOK() override;
    void OnCancel() override;
    void OnTest();
    bool Testing() const { return m_bTesting; }

    enum : int { kTest = 367, kNextRun = 372, kMode = 201, kEnable = 203 };

protected:
    void OnInitDialog() override;
    void OnControlChanged(int id) override;

private:
    void ShowNextRun();
    void ShowResults(bool rcCapped);

    SIrCompValues& m_v;
    bool m_bTesting = false; // the test pumps messages: no second test, no OK or Cancel
};
