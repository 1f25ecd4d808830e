#pragma once
// Cell Control: the cell options the run applies around every run, and four immediate
// actions on the cell (stir, purge, cell on at a potential, mercury drops), each with its
// countdown prompt while it lasts.
//
// One class serves the panel of this configuration (131) and those of the other instrument
// configurations (503, 432, 431, 140, 300, 578): a panel is a row of the table in
// CCellControlDlg.cpp naming its controls, its potential range, its stabilising-capacitor
// rule and its path to the instrument (the shared command object, or for 300 and 578 an
// encoder of the panel's own). No command opens the other panels; an opener fills the values
// as the document does for 131 and reads them back after OK.
#include "document/CellDialogHost.h"
#include "platform/ui/CTableDialog.h"

#include <memory>
#include <vector>

class CCellPanelEncoder;
class CInstrumentCommand;

class CCellControlDlg : public vnk::ui::CTableDialog {
public:
    CCellControlDlg(int panelId, SCellControlValues& values, QWidget* parent = nullptr);
    ~CCellControlDlg() override;

    static const std::vector<int>& PanelIds();

    void OnStir();
    void OnPurge();
    void OnCellOn();
    void OnCollect();

    enum : int {
        kStir = 328,
        kPurge = 325,
        kCellOn = 352,
        kCollect = 337,
        kStirLevel = 201,
        kStabCap = 203,
        kStabCapAuto = 332,
        kE1On = 1016,
        kE2On = 1017,
    };

    struct Panel;

protected:
    void OnInitDialog() override;
    void OnControlChanged(int id) override;

private:
    void OnCapacitor(int id);
    void ShowCapacitor();
    void LinkFailed();
    bool NoPotentialEnabled();
    // Stir or purge for the panel's time, the other one too when they go together.
    void StirOrPurge(bool stir);
    void CellOnShared();
    void CellOnOwn();
    // A cell switch of an action: through the panel's own encoder where it has one for
    // every action (one try, no wait), else the shared command object (retries, settling).
    void Send(CInstrumentCommand& shared, unsigned code);
    bool Linked(const CInstrumentCommand& shared) const;
    bool OwnSwitches() const;

    const Panel& m_panel;
    SCellControlValues& m_v;
    std::unique_ptr<CCellPanelEncoder> m_encoder; // panels with an encoder of their own
    bool m_bBusy = false; // an action's prompt is up: the buttons wait for it
};

// The panel of this configuration, opened by Control > Cell.
class CCellControlDlg131 : public CCellControlDlg {
public:
    explicit CCellControlDlg131(SCellControlValues& values, QWidget* parent = nullptr)
        : CCellControlDlg(131, values, parent)
    {
    }
};
