#pragma once
// Cell Control: the cell options the run applies around every run, and four immediate
// actions on the cell (stir, purge, cell on at a potential, mercury drops), each with its
// countdown prompt while it lasts.
#include "document/CellDialogHost.h"
#include "platform/ui/CTableDialog.h"

class CCellControlDlg131 : public vnk::ui::CTableDialog {
public:
    explicit CCellControlDlg131(SCellControlValues& values, QWidget* parent = nullptr);

    void OnStir();
    void OnPurge();
    void OnCellOn();
    void OnCollect();

    // clang-format off
    enum : int {
        kStir = 328, kPurge = 325, kCellOn = 352, kCollect = 337,
        kStirLevel = 201, kStabCap = 203, kStabCapAuto = 332,
    };
    // clang-format on

protected:
    void OnControlChanged(int id) override;

private:
    // The capacitor state the technique asks for in automatic mode: set A for "O&n", set B
    // for "O&ff" and for switching automatic on.
    static bool InCapacitorSetA(int technique);
    static bool InCapacitorSetB(int technique);
    void ShowCapacitor();
    void LinkFailed();
    // Stir or purge for the panel's time, the other one too when they go together.
    void StirOrPurge(bool stir);

    SCellControlValues& m_v;
    bool m_bBusy = false; // an action's prompt is up: the buttons wait for it
};
