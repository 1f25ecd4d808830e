#pragma once
// Filter Selection: for each of the five analogue filters automatic choice, no filter or a
// fixed cut-off, with the filter the selection rules give for the present parameters shown
// beside each choice. A fixed converter cut-off is kept as the index that can take effect
// with the present sensitivity.
#include "document/CellDialogHost.h"
#include "platform/ui/CTableDialog.h"

#include <string>

class CFilterSelectionDlg521 : public vnk::ui::CTableDialog {
public:
    explicit CFilterSelectionDlg521(SFilterValues& values, QWidget* parent = nullptr);

    // Columns: potential, i/E converter, signal, second i/E converter, second signal.
    static constexpr int kColumns = 5;
    static const int kBoxIds[kColumns];
    static const int kListIds[kColumns];
    // Entry k of a column's list.
    static const std::string& EntryText(int column, int k);

protected:
    void OnInitDialog() override;
    void OnControlChanged(int id) override;

private:
    int32_t& Selection(int column);
    // The effective filter index of a column by its selection.
    int Effective(int column);
    void Show(int column, int k);

    SFilterValues& m_v;
    CFilterSelector m_selector; // serves the display only
};
