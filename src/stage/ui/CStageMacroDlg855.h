#pragma once
// Macro Command: the stage macro editor and runner. Read and Save move the text through
// ".mcr" and ".txt" files; Run Macro checks and runs it, each stage line through a stage
// driver of its own; Stop Macro ends it after the present line.
#include "platform/ui/CTableDialog.h"
#include "stage/StageMacro.h"

#include <cstdint>
#include <string>

struct SStageMacroValues {
    std::string m_strMacro;
};

class CStageMacroDlg855 : public vnk::ui::CTableDialog, private CStageMacroHost {
public:
    explicit CStageMacroDlg855(QWidget* parent = nullptr);

    enum : int {
        kEditor = 308,
        kRead = 309,
        kSave = 310,
        kRun = 312,
        kStop = 1376,
        kStatus = 349,
        kLoopLeft = 1709
    };

    bool OnOK() override;
    void OnCancel() override;
    void OnRead();
    void OnSave();
    void OnRunMacro();

    SStageMacroValues m_v;
    CStageMacro m_macro;
    int32_t m_nModel;

protected:
    void OnControlChanged(int id) override;

private:
    bool MoveBy(int axis, float um, float speed) override;
    bool MoveTo(int axis, float um, float speed) override;
    bool Home(int axis) override;
    bool Reset(int axis) override;
    void Beep() override;
    void ShowStatus(const std::string& text) override;
    void ShowLoopLeft(const std::string& text) override;
    void PumpMessages() override;
};

// Opens the panel with the model its stage drivers use (service use: no menu command).
void OpenStageMacroPanel(QWidget* parent, int32_t model);
