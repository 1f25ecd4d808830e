#pragma once
// Base of every table-driven dialog: builds the form from the table, exchanges the values
// with the model and runs modally. A dialog with handlers derives from it and overrides
// OnInitDialog / OnControlChanged; a dialog without handlers is the table alone.
//
//   CTechParams work = record;
//   CTableDialog dlg(kCvParamDlg820, work);
//   if (dlg.DoModal() == IDOK) record = work;
//
// Tests drive a dialog without a modal loop: find "ctl_<id>", type, call OnOK().
#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogTable.h"

#include <QDialog>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vnk::ui {

class CTableDialog : public QDialog {
    Q_OBJECT
public:
    template <class M>
    CTableDialog(const DialogTable<M>& table, M& model, QWidget* parent = nullptr);
    ~CTableDialog() override;

    // Runs the dialog modally; IDOK (1) or IDCANCEL (2).
    int DoModal();
    // The OK path: exchange with checks; ends the dialog with OK only when every value passes.
    // A dialog with checks of its own overrides it and calls this one.
    virtual bool OnOK();
    // The Cancel path: ends the dialog, reads nothing.
    virtual void OnCancel();
    // Loads the controls and runs OnInitDialog once (DoModal and OnOK do it when needed).
    void InitDialog();

    int TemplateId() const { return m_templateId; }
    // The control "ctl_<id>" (for a radio group: its first button).
    QWidget* Item(int id) const;
    // Control value as an int: check state, list or radio position.
    int ItemValue(int id) const;
    // Re-evaluates the enable rules of the table.
    void UpdateEnables();
    // Controls to model with the checks (true when every value passed), or model to controls
    // (after a handler changed the model).
    bool UpdateData(bool save);
    // Text of a control's USER property (edits, static texts).
    void SetItemText(int id, const std::string& text);
    std::string ItemText(int id) const;
    // Sets a control's value (check state, list, radio or scroll-bar position) without
    // reporting a change.
    void SetItemValue(int id, int value);

    // Window timers: OnTimer(id) every ms milliseconds until KillTimer(id) or the window
    // goes; setting an id again restarts it with the new period.
    void SetTimer(int id, int ms);
    void KillTimer(int id);

    // Help: the application shows the topic of this context (resource-help base + template id).
    static void SetHelpHandler(std::function<void(int context)> handler);
    static constexpr int kHelpBase = 0x20000;

protected:
    virtual void OnInitDialog() {}
    virtual void OnControlChanged(int id) {}
    virtual void OnTimer(int id) {}

    void accept() override;
    void reject() override;
    void showEvent(QShowEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    struct Row {
        BoundControl bound;
        std::function<void(int)> onChange;
        std::function<int()> listSelector;
    };
    void Setup(const std::string& caption, bool help, std::vector<Row> rows);
    void FillChosenLists();
    void Changed(int id);
    void OnHelp();

    int m_templateId = 0;
    bool m_initialised = false;
    std::vector<Row> m_rows;
    std::vector<BoundControl> m_bound;
    std::map<int, QWidget*> m_value;
    std::map<int, int> m_timers; // window timer id -> Qt's timer id
    std::function<void()> m_prepare;
    std::function<std::string()> m_title;
};

template <class M>
CTableDialog::CTableDialog(const DialogTable<M>& table, M& model, QWidget* parent)
    : QDialog(parent), m_templateId(table.templateId)
{
    std::vector<Row> rows;
    rows.reserve(table.controls.size());
    M* m = &model;
    for (const Control<M>& c : table.controls) {
        Row r;
        r.bound.spec = c;
        if (c.member.get) r.bound.get = [m, f = c.member.get] { return f(*m); };
        if (c.member.set) r.bound.set = [m, f = c.member.set](double v) { f(*m, v); };
        if (c.member.getText) r.bound.getText = [m, f = c.member.getText] { return f(*m); };
        if (c.member.setText)
            r.bound.setText = [m, f = c.member.setText](const std::string& v) { f(*m, v); };
        if (c.hiOf) r.bound.hiOf = [m, f = c.hiOf] { return f(*m); };
        if (c.onChange) r.onChange = [m, f = c.onChange](int v) { f(*m, v); };
        if (c.listSelector) r.listSelector = [m, f = c.listSelector] { return f(*m); };
        rows.push_back(std::move(r));
    }
    if (table.prepare) m_prepare = [m, f = table.prepare] { f(*m); };
    if (table.title) m_title = [m, f = table.title] { return f(*m); };
    Setup(table.caption, table.hasHelp, std::move(rows));
}

} // namespace vnk::ui
