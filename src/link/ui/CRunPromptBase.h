#pragma once
// Common frame of the run-time prompts: read-only value fields, the dialog's own buttons,
// and window timer 2 firing every 200 ms. Built by the shared form builder, so every field
// and button is "ctl_<id>". The caller fills the values and runs DoModal: IDOK or IDCANCEL.
#include "link/PromptClock.h"
#include "platform/ui/DialogTable.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QLineEdit;
class QTimer;

class CRunPromptBase : public QDialog {
public:
    struct Field {
        int id;
        const char* label;
    };
    struct Button {
        int id; // 1 closes with OK, 2 with Cancel, others are handled by OnButton
        const char* text;
    };

    CRunPromptBase(int templateId, const std::string& caption, const std::vector<Field>& fields,
                   const std::vector<Button>& buttons, QWidget* parent = nullptr);
    ~CRunPromptBase() override;

    int DoModal();
    int TemplateId() const { return m_templateId; }

    // Starts the prompt as the modal loop does (values shown, clock started, timer running);
    // tests call it and then Tick with their own tick values.
    void Begin();
    void Tick(uint32_t now);
    QLineEdit* FieldEdit(int id) const;
    std::string FieldText(int id) const;
    // The tick counter the timer reads (tests replace it).
    void SetClock(std::function<uint32_t()> clock) { m_clock = std::move(clock); }
    uint32_t Now() const { return m_clock(); }
    void Press(int id) { Clicked(id); }

    static constexpr int kTimerMs = 200;

protected:
    virtual void OnStart(uint32_t now) = 0;
    virtual void OnTick(uint32_t now) = 0;
    virtual void OnButton(int id) {}
    virtual void OnOK() { done(vnk::ui::IDC_OK); }
    virtual void OnCancel() { done(vnk::ui::IDC_CANCEL); }
    void SetField(int id, const std::string& text);
    void SetField(int id, long value);
    void CloseWith(int result) { done(result); }
    // A prompt that counts faster than the common 200 ms.
    void SetTimerInterval(int ms);
    // A countdown's tick: closes with OK at zero, else shows the remaining seconds in fieldId.
    void TickCountdown(CPromptCountdown& clock, int32_t& remaining, int fieldId, uint32_t now);

    void reject() override { OnCancel(); }

private:
    void Clicked(int id);

    int m_templateId;
    bool m_begun = false;
    std::map<int, QLineEdit*> m_fields;
    QTimer* m_timer = nullptr;
    std::function<uint32_t()> m_clock;
};
