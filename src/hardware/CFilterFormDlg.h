#pragma once
// The list-based filter forms for other filter arrangements: one to four columns, each a
// read-only box showing the column's effective filter over a list of choices (automatic,
// none or a fixed cut-off). One class serves every form; a form is a row of the table in
// CFilterFormDlg.cpp naming its caption, its columns, their lists and their rules. No command
// opens these forms; an opener fills the selector inputs and reads the selections back after OK.
#include "platform/ui/CTableDialog.h"
#include "run/CFilterSelector.h"

#include <cstdint>
#include <string>
#include <vector>

struct SFilterFormValues {
    CFilterSelector selector;      // inputs: technique, sensitivities and time scales
    int32_t sel[4] = {0, 0, 0, 0}; // one selection per column
    int32_t notch = 0;             // "Line Freq Notch Filter", where the form has it
};

class CFilterFormDlg : public vnk::ui::CTableDialog {
public:
    // How a column's effective filter follows from its selection.
    enum class Rule {
        Potential,     // automatic potential rule; a fixed choice as picked
        Converter,     // automatic converter rule; a fixed choice coupled to the sensitivity
        WideConverter, // converter rule one decade up (the wide list); a fixed choice as picked
        Signal,        // automatic signal rule; a fixed choice as picked
        Converter2,    // second channel converter, coupled like the first
        LowRange,      // automatic low-range rule; a fixed choice as picked
        Stage2,        // second stage of the channel-1 converter, coupled
    };
    enum class ListKind { P, C, W, L };
    struct Column {
        int boxId, listId;
        std::string label;
        ListKind list;
        Rule rule;
    };
    struct Form {
        int id;
        std::string caption;
        std::vector<Column> columns;
        int notchId = 0;             // check box id, 0 when the form has none
        bool approachInputs = false; // the selector's approach option and probe time are loaded
    };

    static const std::vector<Form>& Forms();
    static const Form* FindForm(int id);
    static const std::vector<std::string>& Entries(ListKind list);

    CFilterFormDlg(int formId, SFilterFormValues& values, QWidget* parent = nullptr);

    // The selections reach the values only here; Cancel leaves them as they were.
    bool OnOK() override;

protected:
    void OnInitDialog() override;
    void OnControlChanged(int id) override;

private:
    int Effective(int column);
    void Show(int column, int k);

    const Form& m_form;
    SFilterFormValues& m_v;
    int32_t m_sel[4] = {0, 0, 0, 0}; // the selections while the form is open
    CFilterSelector m_selector;      // serves the display only
};
