#pragma once
// Dialog 164 "Macro Command": the macro editor with Read, Save, Test, Run Macro and the
// Run on OK box. It never runs a macro: it checks the text and tells its caller through
// m_macro.m_bRun whether to run it.
#include "macro/CMacro.h"
#include "platform/ui/CTableDialog.h"

#include <functional>
#include <string>

class CMacroDlg : public vnk::ui::CTableDialog {
public:
    explicit CMacroDlg(QWidget* parent = nullptr);

    CMacro m_macro; // m_strMacro and m_strFolder in, and back after OK

    bool OnOK() override;
    void OnRunMacro();
    void OnTest();
    void OnRead();
    void OnSave();
    // The editor's text as the macro keeps it (lines end in CR LF).
    std::string EditorText() const;

    // The file chooser of Read and Save: the path chosen, or "" after Cancel; for Save also
    // the filter selected (0 macro files, 1 text files). Tests put their own in.
    using FileChooser = std::function<std::string(QWidget* parent, bool save,
                                                  const std::string& folder, int& filter)>;
    static FileChooser SetFileChooser(FileChooser chooser);

protected:
    void OnControlChanged(int id) override;
};

enum : int {
    IDC_MACRO_EDITOR = 308,
    IDC_MACRO_READ = 309,
    IDC_MACRO_SAVE = 310,
    IDC_MACRO_RUN = 312,
    IDC_MACRO_TEST = 1450,
    IDC_MACRO_RUN_ON_OK = 1713,
};
